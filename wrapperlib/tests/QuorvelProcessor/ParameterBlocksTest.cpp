/*
 * Reads whole vst sections and checks how nested blocks expand into a flat, ordered parameter list
 * with prefixed names and consecutive ids. Sections go through the fixture's readSection into the
 * shared mSection, which the table-driven tests replace with an empty one before each case. The
 * expansion is also compared with reading each element directly through
 * ContentLoader::ReadOneParamTag under the prefix its repetition should have. Two further tests
 * call the parameter counting and the IDX_ placeholder replacement on their own.
 */
#include "DescriptionTestSupport.h"

namespace Quorvel::WrapperLib::DescriptionTesting
{
namespace
{
using ParameterBlocks = DescriptionTest;

/** A minimal parameter element. */
std::string param (const std::string& name, const std::string& extra = "")
{
    // The extra attributes follow a space, so callers pass them without one, and an empty string
    // still gives a valid element.
    return "<param name=\"" + name + "\" processor_instance=\"main\" processor_paramname=\"SAME_AS_VST_NAME\" " + extra
        + "/>";
}

TEST_F (ParameterBlocks, BlocksExpandIntoNumberedNames)
{
    struct Case
    {
        const char* label;
        std::string section;
        std::vector<std::string> names;
        std::vector<std::string> displayNames;
    };
    // Repetitions are numbered from firstblock, but blockN_name and blockN_displayname count them
    // from 1: with firstblock="0", block1_name renames number 0 and block3_displayname touches
    // number 2. A block name replaces the display name as well, while a display name leaves the
    // name alone, hence Osc2_Wave shown as "Last Wave". underscore="0" acts on the block's direct
    // children only: Osc1 and Env join bare into Osc1Env, and Env then joins Attack with its own
    // underscore. A single repetition gets no number, and nbblock="0" adds nothing.
    const Case cases[] = {
        {"empty section", "<vst/>", {}, {}},
        {"one repetition has no suffix", "<vst><block name=\"Env\" nbblock=\"1\">" + param ("Attack") + "</block></vst>", {"Env_Attack"}, {"Env Attack"}},
        {"first block 0 and a renamed repetition",
         "<vst><block name=\"Osc\" nbblock=\"3\" firstblock=\"0\" block1_name=\"Main\" block3_displayname=\"Last\">"
             + param ("Wave") + "</block></vst>",
         {"Main_Wave", "Osc1_Wave", "Osc2_Wave"},
         {"Main Wave", "Osc1 Wave", "Last Wave"}},
        {"display name of the block",
         "<vst><block name=\"Osc\" display_name=\"Oscillator \" nbblock=\"2\">" + param ("Wave", "display_name=\"Shape\"")
             + "</block></vst>",
         {"Osc1_Wave", "Osc2_Wave"},
         {"Oscillator 1 Shape", "Oscillator 2 Shape"}},
        {"underscore 0",
         "<vst><block name=\"Osc\" nbblock=\"2\" underscore=\"0\">" + param ("Cutoff")
             + "<block name=\"Env\" nbblock=\"1\">" + param ("Attack") + "</block></block></vst>",
         {"Osc1Cutoff", "Osc1Env_Attack", "Osc2Cutoff", "Osc2Env_Attack"},
         {"Osc1 Cutoff", "Osc1Env Attack", "Osc2 Cutoff", "Osc2Env Attack"}},
        {"nested blocks",
         "<vst>" + param ("Before") + "<block name=\"A\" nbblock=\"2\"><block name=\"B\" nbblock=\"2\">" + param ("P")
             + "</block></block>" + param ("After") + "</vst>",
         {"Before", "A1_B1_P", "A1_B2_P", "A2_B1_P", "A2_B2_P", "After"},
         {"Before", "A1 B1 P", "A1 B2 P", "A2 B1 P", "A2 B2 P", "After"}},
        {"empty parameter name takes the prefix alone",
         "<vst><block name=\"Slot\" nbblock=\"2\">" + param ("") + "</block></vst>",
         {"Slot1", "Slot2"},
         {"Slot1", "Slot2"}},
        {"no repetitions", "<vst><block name=\"X\" nbblock=\"0\">" + param ("P") + "</block>" + param ("Q") + "</vst>", {"Q"}, {"Q"}},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.label);
        // Starts each case from an empty section, so that names from the previous case can't
        // appear in the lists compared below.
        mSection = InstrumentParamDesc();
        readSection (c.section);
        // The order counts too: a repetition is finished, nested blocks included, before the next
        // one starts.
        EXPECT_EQ (sectionNames(), c.names);
        std::vector<std::string> displayNames;
        for (std::uint32_t i = 0; i < mSection.GetVstParametersSize(); ++i)
            displayNames.push_back (mSection.GetDescriptor (i).DisplayName());
        EXPECT_EQ (displayNames, c.displayNames);
    }
}

TEST_F (ParameterBlocks, CountsCoverOneRepetitionWithNestedBlocks)
{
    // X counts 1, P counts 2 * 2 = 4 through A and B, and E adds nothing because a negative
    // nbblock makes no repetition. The total is 5.
    ParsedSnippet snippet ("<vst>" + param ("X") + "<block name=\"A\" nbblock=\"2\"><block name=\"B\" nbblock=\"2\">"
                           + param ("P") + "</block></block><block name=\"E\" nbblock=\"-3\">" + param ("Q")
                           + "</block></vst>");
    // Keyed by node address, so the entries mean something only as long as the parsed snippet
    // lives.
    ContentLoader::BlockCountMap counts;
    EXPECT_EQ (ContentLoader::ComputeNumberOfParametersForEachBlock (snippet.root(), counts), 5u);

    // Looking up by element name steps over the X parameter in front of the first block.
    const XmlNode* a = snippet.root().first_node ("block");
    const XmlNode* e = a->next_sibling ("block");
    // The section node gets an entry as well, equal to the returned total.
    EXPECT_EQ (counts.at (&snippet.root()), 5u);
    // An entry covers one repetition of its own block, with nested repetitions multiplied in: one
    // A holds two Bs with one P each. Its own nbblock of 2 is not applied here.
    EXPECT_EQ (counts.at (a), 2u);
    EXPECT_EQ (counts.at (a->first_node ("block")), 1u);
    EXPECT_EQ (counts.at (e), 1u); // one repetition holds one, but no repetition is made

    // nbblock has no default: leaving it out throws during counting already.
    ParsedSnippet missing ("<vst><block name=\"A\">" + param ("P") + "</block></vst>");
    EXPECT_TRUE (startsWith (thrownMessage ([&]
                                            { ContentLoader::ComputeNumberOfParametersForEachBlock (missing.root(), counts); }),
                             "Attribute (nbblock) required not defined("));
}

TEST_F (ParameterBlocks, ExplicitIdsAreChecked)
{
    struct Case
    {
        const char* label;
        std::string section;
        std::string message; // empty: accepted
    };
    // An explicit id doesn't assign anything; it has to equal the position the parameter gets
    // anyway, and "next" accepts any position. A value above the position is reported as a missing
    // id, one below it as a duplicate. Inside a block, ids are relative to the start of the
    // repetition, so the same 0 and 1 hold for both repetitions of O. That block starts at 1 and
    // takes 2 * 2 ids, which puts Z at 5.
    const Case cases[] = {
        {"ids in order and next", "<vst>" + param ("A", "paramid=\"0\"") + param ("B", "paramid=\"next\"") + param ("C", "paramid=\"2\"") + "</vst>", ""},
        {"first id 5", "<vst>" + param ("A", "paramid=\"5\"") + "</vst>", "Missing param id 0 (A has id 5)("},
        {"repeated id", "<vst>" + param ("A") + param ("B", "paramid=\"0\"") + "</vst>", "Duplicate param id 0 in B("},
        {"relative inside each repetition",
         "<vst>" + param ("A") + "<block name=\"O\" nbblock=\"2\" paramid=\"1\">" + param ("P", "paramid=\"0\"")
             + param ("Q", "paramid=\"1\"") + "</block>" + param ("Z", "paramid=\"5\"") + "</vst>",
         ""},
        {"block id that disagrees", "<vst>" + param ("A") + "<block name=\"O\" nbblock=\"2\" paramid=\"3\">" + param ("P") + "</block></vst>", "Missing param id 1 (Block O has id 3)("},
        {"child other than param or block", "<vst><item text=\"x\"/></vst>", "Node not enabled item under parent vst("},
        {"block without name", "<vst><block nbblock=\"1\">" + param ("P") + "</block></vst>",
         "Attribute (name) required not defined("},
        {"bad underscore", "<vst><block name=\"O\" nbblock=\"1\" underscore=\"true\">" + param ("P") + "</block></vst>",
         "Invalid argument for attribute underscore in node block: required 0 or 1("},
        {"bad first block", "<vst><block name=\"O\" nbblock=\"2\" firstblock=\"one\">" + param ("P") + "</block></vst>",
         "stoul"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.label);
        // A rejected section may have thrown partway through the read, so every case starts from a
        // new one.
        mSection = InstrumentParamDesc();
        const std::string message = thrownMessage ([&]
                                                   { readSection (c.section); });
        // thrownMessage yields an empty string when nothing is thrown, so an accepted section is
        // checked by equality. An empty prefix would match any message and prove nothing.
        if (c.message.empty())
        {
            EXPECT_EQ (message, "");
        }
        else
        {
            EXPECT_TRUE (startsWith (message, c.message)) << message;
        }
    }
}

TEST_F (ParameterBlocks, ParameterIndexIsItsPositionInTheList)
{
    // The expanded list is A, O1_P, O1_Q, O2_P, O2_Q, Z, so O2_P has index 3 and Z index 5.
    readSection ("<vst>" + param ("A") + "<block name=\"O\" nbblock=\"2\">" + param ("P") + param ("Q") + "</block>"
                 + param ("Z") + "</vst>");
    std::uint32_t id = 0;
    // Asserted rather than expected, because id says nothing about the parameter if the lookup
    // fails.
    ASSERT_TRUE (mSection.GetParamIdFromName ("O2_P", id));
    EXPECT_EQ (id, 3u);
    ASSERT_TRUE (mSection.GetParamIdFromName ("Z", id));
    EXPECT_EQ (id, 5u);
}

// Walking both loops would take 2000000000 * 2000000000 = 4e18 steps. The number of parameters
// inside is zero, though, so the repetitions can be skipped.
TEST_F (ParameterBlocks, EmptyBlocksAskingForManyRepetitionsStayCheap)
{
    // No parameter inside: the read must neither take long nor add anything.
    readSection ("<vst><block name=\"A\" nbblock=\"2000000000\"><block name=\"B\" nbblock=\"2000000000\"/></block>"
                 + param ("P") + "</vst>");
    EXPECT_EQ (sectionNames(), (std::vector<std::string>{"P"}));
}

/** Every field a description sets, one per line, to compare two descriptors. */
std::string everyField (const ParameterDescriptor& d)
{
    // Fields are separated by bars and list entries by spaces, so a mismatch shows up in the
    // printed strings near the field that differs.
    std::string text = d.Name() + "|" + d.DisplayName() + "|" + d.mBinding.mProcessorParamName + "|"
        + std::to_string (d.mBinding.mTransmitToEngine) + "|" + std::to_string (d.mBinding.mProcessorId) + "|items";
    for (const auto& item : d.Items())
        text += " " + item;
    text += "|values";
    for (const auto value : d.ItemProcessorValues())
        text += " " + std::to_string (value);
    text += "|" + std::to_string (static_cast<int> (d.mData.GetType())) + " " + std::to_string (d.mData.GetDataSize());
    // A data parameter is described by type and size alone; its numeric value is read just for the
    // other types.
    if (d.mData.GetType() != kType_Data)
        text += " " + std::to_string (d.mData.GetValue());
    // std::to_string prints floating-point values with six decimals, so smaller differences pass
    // as equal. The mapping function goes in as present or absent, next to its range.
    text += "|" + std::to_string (d.mResetValueNormalized) + " " + std::to_string (d.mResetable) + "|"
        + std::to_string (d.mVstFlags) + " " + std::to_string (d.mFlags) + " " + std::to_string (d.mVstUnitId) + "|"
        + std::to_string (static_cast<int> (d.mUnit)) + " " + d.UnitText() + "|" + std::to_string (d.mMapping.mMin) + " "
        + std::to_string (d.mMapping.mMax) + " " + std::to_string (d.mMapping.mPotardMapping != nullptr) + "|"
        + std::to_string (d.mSingleId) + "|" + std::to_string (d.mMappable) + " " + d.MappingParamName() + " "
        + d.AmountParamName() + " " + std::to_string (d.mMappedSlot) + " " + std::to_string (d.mNbMapping) + "|"
        + std::to_string (d.mMidiAssignable) + std::to_string (d.mIsDiscrete)
        + std::to_string (d.mEngineListener);
    return text;
}

TEST_F (ParameterBlocks, RepetitionsHoldWhatReadingEachElementUnderItsOwnPrefixGives)
{
    // Later repetitions take the previous one's descriptors again: whatever
    // depends on the repetition (names, engine names, IDX_ placeholders) must
    // still come out as a read of the element under that repetition's prefix.
    mInfo.mItemLists["Waves"] = std::make_shared<const DiscreteItems> (DiscreteItems{{"Sine", "Saw"}, {0, 1}});
    // The raw strings need the x delimiter because mapping="X(2)" contains a closing parenthesis
    // followed by a quote, which would end a plain raw string early. The Numbered and Macro
    // elements hold IDX_Voice placeholders, so their fields change with the repetition: under
    // Voice2 the mapping name becomes M_2. The last element has no name of its own and takes the
    // prefix alone.
    const std::string elements[] = {
        R"x(<param name="Cut" display_name="Cut-off" processor_instance="main" processor_paramname="SAME_AS_VST_NAME" unit="Hz" mapping="X(2)" mapping-min="20" mapping-max="20000" defaultvalnorm="0.25"/>)x",
        R"x(<param name="Gain" processor_instance="main" processor_paramname="EngineGain" resetable="1" resetvalnorm="0.8" midiassignable="1"/>)x",
        R"x(<param name="Wave" processor_instance="main" processor_paramname="SAME_AS_VST_NAME" default_item="1"><item_list name="Waves"/></param>)x",
        R"x(<param name="Mode" processor_instance="main" processor_paramname="DONT_TRANSMIT_TO_ENGINE" savedinpreffile="1"><item text="Off"/><item text="On" processorvalue="5"/></param>)x",
        R"x(<param name="Quiet" processor_instance="main" transmittedtoprocessor="0" vstunitid="3"/>)x",
        R"x(<param name="Numbered" processor_instance="main" processor_paramname="SAME_AS_VST_NAME" singleid="IDX_Voice"/>)x",
        R"x(<param name="Macro" processor_instance="main" processor_paramname="SAME_AS_VST_NAME" mappable="1" mapping_param="M_IDX_Voice" amount_param="A_IDX_Voice" mapped_slot="IDX_Voice"/>)x",
        R"x(<param name="" processor_instance="main" processor_paramname="Bare"/>)x",
    };
    // All eight elements in a row form the content of one repetition.
    std::string body;
    for (const auto& element : elements)
        body += element;

    struct Case
    {
        const char* label;
        std::string section;
        // Per parameter of the list in order: the name and display prefixes it is read under, and its element.
        std::vector<std::pair<std::pair<std::string, std::string>, int>> reads;
    };
    // Expected reads, written in the order the expansion must produce: repetitions outside,
    // elements inside. Three voices of eight elements give 24 entries for flat.
    std::vector<std::pair<std::pair<std::string, std::string>, int>> flat, nested, unjoined;
    for (int voice = 1; voice <= 3; ++voice)
        for (int e = 0; e < static_cast<int> (std::size (elements)); ++e)
            flat.push_back ({{"Voice" + std::to_string (voice), "Voice" + std::to_string (voice)}, e});
    for (int voice = 1; voice <= 2; ++voice)
    {
        // Each voice first holds its own parameter, then three layers with all the elements, so
        // nested has 2 * (1 + 3 * 8) = 50 entries. The name and display prefixes differ here:
        // Voice1_L2 against "Voice1 Layer 2".
        const std::string v = "Voice" + std::to_string (voice);
        nested.push_back ({{v, v}, 0});
        for (int layer = 1; layer <= 3; ++layer)
            for (int e = 0; e < static_cast<int> (std::size (elements)); ++e)
                nested.push_back ({{v + "_L" + std::to_string (layer), v + " Layer " + std::to_string (layer)}, e});
    }
    // Each repetition named on its own: longer than the one before (past the
    // string's inline buffer too), then shorter.
    std::vector<std::pair<std::pair<std::string, std::string>, int>> renamed;
    for (const std::string v : {"Voice1", "Voice2WithALongerName", "Voice3"})
        for (int e = 0; e < static_cast<int> (std::size (elements)); ++e)
            renamed.push_back ({{v, v}, e});
    // The prefixes equal those of the joined case; the missing underscore is handled when the
    // expected descriptor is read.
    for (int voice = 1; voice <= 2; ++voice)
        for (int e = 0; e < static_cast<int> (std::size (elements)); ++e)
            unjoined.push_back ({{"Voice" + std::to_string (voice), "Voice" + std::to_string (voice)}, e});

    // The sections repeat the prefixes built above, and block2_name gives the second voice its
    // longer name while the others keep their numbers.
    const Case cases[] = {
        {"one block", "<vst><block name=\"Voice\" nbblock=\"3\">" + body + "</block></vst>", flat},
        {"a block in a block",
         "<vst><block name=\"Voice\" nbblock=\"2\">" + elements[0]
             + "<block name=\"L\" display_name=\"Layer \" nbblock=\"3\">" + body + "</block></block></vst>",
         nested},
        {"repetitions named on their own",
         "<vst><block name=\"Voice\" nbblock=\"3\" block2_name=\"Voice2WithALongerName\">" + body
             + "</block></vst>",
         renamed},
        {"names joined without underscore", "<vst><block name=\"Voice\" nbblock=\"2\" underscore=\"0\">" + body + "</block></vst>",
         unjoined},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.label);
        mSection = InstrumentParamDesc();
        readSection (c.section);
        // Must stop the test on a mismatch, since the loop below indexes the section by positions
        // in reads.
        ASSERT_EQ (mSection.GetVstParametersSize(), c.reads.size());

        // Taken from the section text itself, so the table needs no separate column for it.
        const bool underscore = c.section.find ("underscore=\"0\"") == std::string::npos;
        for (std::size_t i = 0; i < c.reads.size(); ++i)
        {
            const auto& [prefixes, element] = c.reads[i];
            // The element is parsed again on its own, without any block around it, so the expected
            // descriptor owes nothing to an earlier repetition.
            ParsedSnippet snippet (elements[element]);
            // The block's underscore joins the names of its own children only.
            const bool joined = underscore || prefixes.first.find ("_L") != std::string::npos;
            // Uses the fixture's mInfo rather than an empty one, because the Wave element refers
            // to the Waves item list stored there.
            const auto expected =
                ContentLoader::ReadOneParamTag (snippet.root(), mInfo, true, prefixes.first, prefixes.second, joined);
            // Comparing one string per descriptor shows all differing fields in a single failure,
            // and the index added to it tells which parameter is affected.
            EXPECT_EQ (everyField (mSection.GetDescriptor (static_cast<std::uint32_t> (i))), everyField (expected))
                << "parameter " << i;
        }
    }
}

TEST_F (ParameterBlocks, ReplaceBlockIdxTakesTheRepetitionNumber)
{
    struct Case
    {
        const char* text;
        const char* paramName;
        int offset;
        // For failing rows just the beginning is given, as the message goes on after the
        // parenthesis.
        std::string expected; // a result, or the start of the error
        bool fails;
    };
    // IDX_ is followed by a block name that ends at the next underscore or the next IDX, which is
    // why IDX_OscIDX_Env gives "32" for Osc3 and Env2. The number is the digits behind that block
    // name in the parameter name, plus the offset: 2 with -1 gives Mod_1_Amount. OscA is passed
    // over in favour of Osc4 because no digit follows the name. IDX without an underscore is
    // ordinary text. A block that isn't found, an empty block name, absent digits and a number too
    // large to convert all throw.
    const Case cases[] = {
        {"Mod_IDX_Osc_Amount", "Osc2_Cutoff", 0, "Mod_2_Amount", false},
        {"Mod_IDX_Osc_Amount", "Osc2_Cutoff", -1, "Mod_1_Amount", false},
        {"IDX_Osc", "Osc12_Wave", 0, "12", false},
        {"IDX_OscIDX_Env", "Osc3_Env2_Attack", 0, "32", false},
        {"M_IDX_Osc_IDX_Env_X", "Osc3_Env2_Attack", 0, "M_3_2_X", false},
        {"IDX_Osc", "OscA_Osc4_Wave", 0, "4", false},
        {"no placeholder", "Osc1", 0, "no placeholder", false},
        {"IDX", "Osc1", 0, "IDX", false},
        {"IDX_Env", "Osc12_Wave", 0, "Couldn't find idx in block Env for parameter Osc12_Wave(", true},
        {"IDX__x", "Osc1", 0, "Empty block name in 'IDX__x' for parameter Osc1(", true},
        {"IDX_Osc", "Osc", 0, "Bad block index for parameter Osc: (", true},
        {"IDX_Osc", "Osc99999999999_A", 0, "Bad block index for parameter Osc99999999999_A: 99999999999(", true},
    };
    for (const auto& c : cases)
    {
        // The std::string in the middle is needed because two C strings can't be added with +.
        SCOPED_TRACE (c.text + std::string (" / ") + c.paramName);
        if (c.fails)
        {
            const auto message = thrownMessage ([&]
                                                { ContentLoader::ReplaceBlockIdx (c.text, c.paramName, c.offset); });
            EXPECT_TRUE (startsWith (message, c.expected)) << message;
        }
        else
        {
            // Successful results are compared whole, so text around the placeholder must survive
            // unchanged as well.
            EXPECT_EQ (ContentLoader::ReplaceBlockIdx (c.text, c.paramName, c.offset), c.expected);
        }
    }
}

} // namespace
} // namespace Quorvel::WrapperLib::DescriptionTesting
