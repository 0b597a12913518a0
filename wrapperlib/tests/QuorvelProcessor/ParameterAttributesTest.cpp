/*
 * Feeds single param elements to ContentLoader::ReadOneParamTag and compares the descriptor that
 * comes back with what the attributes ask for. The readParam helper wraps an attribute string into
 * an element, parses it and reads it with freshly built predefined data. Its vstList argument
 * picks the host-visible or the internal list, and several attributes accepted in one are refused
 * in the other. Rejected input is checked by the start of the thrown message. One test leaves the
 * parser aside and pins the byte layout of an empty FilePathIndexer archive, the default content
 * of an indexer parameter.
 */
#include "DescriptionTestSupport.h"

#include "actions/FilePathIndexer.h"
#include "math/mapping/MappingTools.h"

#include <cmath>
#include <cstring>

namespace Quorvel::WrapperLib::DescriptionTesting
{
namespace
{
using ParameterAttributes = DescriptionTest;

// Has no space at either end, so callers put one between it and further attributes. With
// SAME_AS_VST_NAME the engine name follows the parameter's own prefixed name; tests about engine
// names write their binding out instead.
constexpr const char* kBinding = "processor_instance=\"main\" processor_paramname=\"SAME_AS_VST_NAME\"";

/** Reads one parameter element outside any block. */
ParameterDescriptor readParam (const std::string& attributes, bool vstList = true, const std::string& children = "",
                               const std::string& namePrefix = "", const std::string& displayPrefix = "",
                               bool underscore = true)
{
    // Without children the element closes itself; otherwise the children sit between an opening
    // and a closing tag.
    ParsedSnippet snippet ("<param " + attributes + (children.empty() ? "/>" : ">" + children + "</param>"));
    ContentLoader::SPredefinedInfo info;
    // The descriptor is returned by value while the parsed snippet dies here, so the checks in the
    // tests rely on nothing in it pointing into the XML.
    return ContentLoader::ReadOneParamTag (snippet.root(), info, vstList, namePrefix, displayPrefix, underscore);
}

TEST_F (ParameterAttributes, SmallestParametersKeepTheDefaults)
{
    // Name and binding are all that is given, so each value below that isn't a name or a binding
    // is a default. The display name falls back to the name.
    const auto vst = readParam (std::string ("name=\"Gain\" ") + kBinding);
    EXPECT_EQ (vst.Name(), "Gain");
    EXPECT_EQ (vst.DisplayName(), "Gain");
    EXPECT_EQ (vst.mData.GetType(), kType_Float);
    EXPECT_FLOAT_EQ (vst.mData.GetValue(), 0.5f);
    // With neither defaultvalnorm nor resetvalnorm given, the reset value equals the default value
    // of 0.5.
    EXPECT_FLOAT_EQ (vst.mResetValueNormalized, 0.5f);
    EXPECT_EQ (vst.mVstFlags, 1);
    EXPECT_TRUE (vst.mMidiAssignable);
    EXPECT_EQ (vst.mFlags, 0xBu);
    EXPECT_EQ (vst.mBinding.mProcessorId, 0);
    EXPECT_EQ (vst.mBinding.mProcessorParamName, "Gain");
    EXPECT_EQ (vst.mBinding.mEngineParamId, -1);
    EXPECT_TRUE (vst.mBinding.mTransmitToEngine);
    EXPECT_EQ (vst.mUnit, ParameterUnits::kNoUnit);
    EXPECT_EQ (vst.mSingleId, -1);
    EXPECT_FALSE (vst.mMappable);

    // The same element read for the internal list loses both host-side defaults: no MIDI
    // assignment and no VST flag.
    const auto internal = readParam (std::string ("name=\"Gain\" ") + kBinding, false);
    EXPECT_FALSE (internal.mMidiAssignable);
    EXPECT_EQ (internal.mVstFlags, 0);
}

TEST_F (ParameterAttributes, AHostVisibleParameterLearnsUnlessItsDescriptionSaysNo)
{
    // Leaving the attribute out means the same as "1" in the host-visible list. Each non-empty
    // string ends with a space because kBinding is appended directly after it.
    const struct
    {
        const char* attribute;
        bool assignable;
    } cases[] = {
        {"", true},
        {"midiassignable=\"1\" ", true},
        {"midiassignable=\"0\" ", false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.attribute);
        const auto descriptor = readParam (std::string ("name=\"Cutoff\" ") + c.attribute + kBinding);
        EXPECT_EQ (descriptor.mMidiAssignable, c.assignable);
    }
}

TEST_F (ParameterAttributes, NamesAndEngineNamesInsideBlocks)
{
    // Three joining rules meet here: with underscore false the name joins bare, the display name
    // still joins with a space, and the engine name ignores the setting.
    const auto joined = readParam ("name=\"Cutoff\" processor_instance=\"main\" processor_paramname=\"Cutoff\"", true, "",
                                   "Osc2", "Oscillator 2", false);
    EXPECT_EQ (joined.Name(), "Osc2Cutoff");
    EXPECT_EQ (joined.DisplayName(), "Oscillator 2 Cutoff");
    EXPECT_EQ (joined.mBinding.mProcessorParamName, "Osc2_Cutoff"); // engine names always join with "_"

    const auto same = readParam (std::string ("name=\"Cutoff\" ") + kBinding, true, "", "Osc2", "Osc2");
    EXPECT_EQ (same.mBinding.mProcessorParamName, "Osc2_Cutoff");

    // transmittedtoprocessor="0" overrides the engine name "X" with the marker and also clears bit
    // 0x8 of the flag word: 0xB without 0x8 is 0x3.
    const auto notTransmitted =
        readParam ("name=\"Cutoff\" processor_instance=\"main\" transmittedtoprocessor=\"0\" processor_paramname=\"X\"");
    EXPECT_EQ (notTransmitted.mFlags, 0x3u);
    EXPECT_EQ (notTransmitted.mBinding.mProcessorParamName, "DONT_TRANSMIT_TO_ENGINE");
    EXPECT_FALSE (notTransmitted.mBinding.mTransmitToEngine);

    // Writing the marker as the engine name stops transmission too, but keeps bit 0x8 set. The two
    // spellings are therefore not interchangeable for code that looks at mFlags.
    const auto processorOnly =
        readParam ("name=\"Cutoff\" processor_instance=\"main\" processor_paramname=\"DONT_TRANSMIT_TO_ENGINE\"");
    EXPECT_EQ (processorOnly.mFlags, 0xBu);
    EXPECT_FALSE (processorOnly.mBinding.mTransmitToEngine);
}

TEST_F (ParameterAttributes, FlagWordsAndVst3Flags)
{
    struct Case
    {
        const char* attributes;
        std::uint64_t flagWord;
        std::int32_t vstFlags;
    };
    // Flag words build on the default 0xB. savedinpreffile="1" swaps bits 0x1 and 0x2 for 0x4 and
    // 0x10, giving 0x1C, and an explicit savedinstate="1" puts 0x1 back for 0x1D.
    // notsetmodified="1" also drops 0x1 and 0x2, while savedinpreset="0" drops 0x2 alone. On the
    // VST side bypass adds 0x10000 to the default 1, whereas automatable="0", vstnoflag, midicc
    // and isprogramchange replace that 1. isprogramchange="0" is accepted and leaves the default.
    const Case cases[] = {
        {"", 0xB, 1},
        {"savedinpreffile=\"1\"", 0x1C, 1},
        {"savedinpreffile=\"1\" savedinstate=\"1\"", 0x1D, 1},
        {"savedinpreffile=\"0\"", 0xB, 1},
        {"notsetmodified=\"1\"", 0x18, 1},
        {"notsetmodified=\"0\" savedinpreset=\"0\"", 0x9, 1},
        {"ignoreonload=\"1\" resetonload=\"1\"", 0x22B, 1},
        {"bypass=\"1\"", 0xB, 0x10001},
        {"automatable=\"0\"", 0xB, 2},
        {"vstnoflag=\"1\"", 0xB, 0},
        {"midicc=\"yes\"", 0xB, 0x10},
        {"isprogramchange=\"1\"", 0xB, 0x8000},
        {"isprogramchange=\"0\"", 0xB, 1},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.attributes);
        const auto d = readParam (std::string ("name=\"P\" ") + kBinding + " " + c.attributes);
        EXPECT_EQ (d.mFlags, c.flagWord);
        EXPECT_EQ (d.mVstFlags, c.vstFlags);
    }
}

TEST_F (ParameterAttributes, ValuesMappingsAndUnits)
{
    // datasize turns the parameter into a data parameter, and its item child is then skipped
    // without an error instead of making it discrete. It is read as internal because the
    // host-visible list refuses data parameters.
    const auto data = readParam (std::string ("name=\"P\" ") + kBinding + " datasize=\"32\"", false,
                                 "<item text=\"ignored\"/>");
    EXPECT_EQ (data.mData.GetType(), kType_Data);
    EXPECT_EQ (data.mData.GetDataSize(), 32u);
    EXPECT_FALSE (data.mIsDiscrete);

    // A normalized default wins over datasize and makes the parameter a float again; the reset
    // value follows it to 0.25.
    const auto backToFloat =
        readParam (std::string ("name=\"P\" ") + kBinding + " datasize=\"8\" defaultvalnorm=\"0.25\"", false);
    EXPECT_EQ (backToFloat.mData.GetType(), kType_Float);
    EXPECT_FLOAT_EQ (backToFloat.mData.GetValue(), 0.25f);
    EXPECT_FLOAT_EQ (backToFloat.mResetValueNormalized, 0.25f);

    // The reset value takes the leading number of "0.75x" and drops the rest. Being explicit, it
    // also takes precedence over the default of 0.25.
    const auto reset = readParam (std::string ("name=\"P\" ") + kBinding
                                  + " defaultvalnorm=\"0.25\" resetvalnorm=\"0.75x\" resetable=\"1\" vstunitid=\"3\" "
                                    "singleid=\"7\"");
    EXPECT_FLOAT_EQ (reset.mResetValueNormalized, 0.75f);
    EXPECT_TRUE (reset.mResetable);
    EXPECT_EQ (reset.mVstUnitId, 3);
    EXPECT_EQ (reset.mSingleId, 7);

    // A range without a mapping attribute gets the linear mapping, and the precision stays at -1
    // as none is given.
    const auto range = readParam (std::string ("name=\"P\" ") + kBinding + " mapping-min=\"20\" mapping-max=\"20000\"");
    EXPECT_FLOAT_EQ (range.mMapping.mMin, 20.0f);
    EXPECT_FLOAT_EQ (range.mMapping.mMax, 20000.0f);
    EXPECT_EQ (range.mMapping.mPotardMapping->GetKind(), "linear");
    EXPECT_EQ (range.mMapping.mPrecision, -1);

    const auto first = readParam (std::string ("name=\"P\" ") + kBinding + " mapping=\"Exp(3)\" mapping-min=\"0\" mapping-max=\"1\"");
    const auto second = readParam (std::string ("name=\"Q\" ") + kBinding + " mapping=\"Exp(3)\" mapping-min=\"0\" mapping-max=\"1\"");
    // Compares the mapping pointers: two reads of the same mapping text share one object, so a
    // change made through one descriptor would show in the other.
    EXPECT_EQ (first.mMapping.mPotardMapping, second.mMapping.mPotardMapping);
    EXPECT_NEAR (first.mMapping.mPotardMapping->GetMappedValue (1.0f), 1.0f, 1e-5f);

    // A table mapping is accepted without mapping-min and mapping-max, and the range stays 0 to 0.
    // A mapping such as X(2) throws when its minimum is left out.
    const auto table = readParam (std::string ("name=\"P\" ") + kBinding + " mapping=\"HarmonelleTable(Harm50Herz)\"");
    EXPECT_TRUE (table.mMapping.mPotardMapping->UsesTables());
    EXPECT_FLOAT_EQ (table.mMapping.mMin, 0.0f);
    EXPECT_FLOAT_EQ (table.mMapping.mMax, 0.0f);

    // Unit names are matched by exact case: "Hz" works here, and "hz" is refused in the test of
    // invalid attributes. noUnit is a valid name whose text is empty.
    const auto hertz = readParam (std::string ("name=\"P\" ") + kBinding + " unit=\"Hz\"");
    EXPECT_EQ (hertz.mUnit, ParameterUnits::kHz);
    EXPECT_EQ (hertz.UnitText(), "Hz");
    const auto none = readParam (std::string ("name=\"P\" ") + kBinding + " unit=\"noUnit\"");
    EXPECT_EQ (none.mUnit, ParameterUnits::kNoUnit);
    EXPECT_EQ (none.UnitText(), "");
}

TEST_F (ParameterAttributes, MacroMappingAttributes)
{
    // The IDX_Osc placeholders are resolved against the parameter's full name, Osc3_Cutoff, so
    // each becomes 3: Map_IDX_Osc gives Map_3. A literal singleid, unlike the placeholder form, is
    // stored as written.
    const auto mappable = readParam (std::string ("name=\"Cutoff\" ") + kBinding
                                         + " mappable=\"1\" mapping_param=\"Map_IDX_Osc\" amount_param=\"Amt_IDX_Osc\" "
                                           "nb_mapping=\"4\" mapped_slot=\"IDX_Osc\" singleid=\"IDX_Osc\"",
                                     true, "", "Osc3", "Osc3");
    EXPECT_TRUE (mappable.mMappable);
    EXPECT_EQ (mappable.MappingParamName(), "Map_3");
    EXPECT_EQ (mappable.AmountParamName(), "Amt_3");
    EXPECT_EQ (mappable.mNbMapping, 4);
    EXPECT_EQ (mappable.mMappedSlot, 3);
    EXPECT_EQ (mappable.mSingleId, 2); // the repetition number minus one
    EXPECT_TRUE (mappable.mMapAssignable);

    // is_mapping_param brings its own four data bytes without a datasize. The size is asserted
    // first because the byte reads below need all four.
    const auto target = readParam (std::string ("name=\"T\" ") + kBinding + " is_mapping_param=\"1\"", false);
    ASSERT_EQ (target.mData.GetDataSize(), 4u);
    const auto* bytes = static_cast<const std::uint8_t*> (target.mData.GetData());
    // The AND of the four bytes is 0xFF only if each of them is 0xFF, which read as a 32-bit
    // integer is -1.
    EXPECT_EQ (bytes[0] & bytes[1] & bytes[2] & bytes[3], 0xFF);
    EXPECT_EQ (target.mFlags, 0xBu);

    // A macro name has to be a data parameter, so datasize is required along with the attribute.
    const auto macroName =
        readParam (std::string ("name=\"M\" ") + kBinding + " is_macro_name_param=\"1\" datasize=\"64\"", false);
    EXPECT_TRUE (macroName.mIsMacroNameParam);
}

TEST_F (ParameterAttributes, SampleAndIndexerParametersBecomeDataParameters)
{
    struct Case
    {
        const char* attributes;
        std::uint64_t size;
        std::uint64_t flagWord;
    };
    // The presence of is_audio_sample_path or is_file_indexer makes a data parameter even with the
    // value "0"; the value decides whether the extra flag bit is set. An indexer takes 83 bytes
    // plus 272 per path: 83 + 16 * 272 = 4435 by default, and 83 + 2 * 272 = 627 when the count is
    // 2.
    const Case cases[] = {
        {"is_audio_sample_object=\"1\"", 268, 0xB | 0x80},
        {"is_audio_sample_path=\"0\"", 260, 0xB},
        {"is_audio_sample_path=\"1\"", 260, 0xB | 0x100},
        {"is_file_indexer=\"1\"", 4435, 0xB | 0x40},
        {"is_file_indexer=\"0\" indexer_max_paths_count=\"2\"", 83 + 2 * 272, 0xB},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.attributes);
        const auto d = readParam (std::string ("name=\"S\" ") + kBinding + " " + c.attributes, false);
        EXPECT_EQ (d.mData.GetType(), kType_Data);
        EXPECT_EQ (d.mData.GetDataSize(), c.size);
        EXPECT_EQ (d.mFlags, c.flagWord);
    }

    // The default data must match a freshly serialized empty indexer with 16 paths byte for byte.
    // Asserting equal sizes first keeps memcmp inside both buffers.
    const auto indexer = readParam (std::string ("name=\"S\" ") + kBinding + " is_file_indexer=\"1\"", false);
    const std::string expected = FilePathIndexer (-1, -1, 16).Serialize();
    ASSERT_EQ (indexer.mData.GetDataSize(), expected.size());
    EXPECT_EQ (std::memcmp (indexer.mData.GetData(), expected.data(), expected.size()), 0);

    const auto listener = readParam (std::string ("name=\"S\" ") + kBinding + " enginelistener=\"1\"");
    EXPECT_TRUE (listener.mEngineListener);
}

TEST_F (ParameterAttributes, EmptyIndexerArchiveHasTheIndexerLayout)
{
    // Asking for 0 paths gives the same size as 16, so 0 stands for the default capacity.
    const std::string archive = FilePathIndexer (-1, -1, 0).Serialize();
    ASSERT_EQ (archive.size(), 4435u);
    // Eight bytes come before this 22-character signature, which puts the version byte at 8 + 22 =
    // 30.
    EXPECT_EQ (archive.substr (8, 22), "serialization::archive");
    // Fields lie at odd offsets such as 45, so the value is copied out with memcpy rather than
    // read through a cast pointer, which could be misaligned.
    const auto readInt32 = [&archive] (std::size_t offset)
    {
        std::int32_t value = 0;
        std::memcpy (&value, archive.data() + offset, sizeof (value));
        return value;
    };
    EXPECT_EQ (archive[30], 10); // library version
    EXPECT_EQ (readInt32 (45), 0); // used count
    EXPECT_EQ (readInt32 (49), -1); // id
    EXPECT_EQ (readInt32 (53), -1); // parent id
    EXPECT_EQ (readInt32 (57), 16); // capacity
    EXPECT_EQ (archive[66], 16); // node count
    EXPECT_EQ (readInt32 (83), -1); // node 0's parent
    EXPECT_EQ (archive[87], 4); // path field length 260 = 0x104
    EXPECT_EQ (archive[88], 1);
    // Nodes are 272 bytes apart, so the last of the 16 starts at 83 + 272 * 15 = 4163 and ends at
    // 4435, exactly the archive size.
    EXPECT_EQ (readInt32 (83 + 272 * 15), -1);
}

TEST_F (ParameterAttributes, InvalidAttributesFailWithTheirReason)
{
    // A complete, valid start of an element, so in the rows that use it the failure comes from the
    // attributes appended to it.
    const std::string named = std::string ("name=\"P\" ") + kBinding + " ";
    struct Case
    {
        std::string attributes;
        bool vstList;
        std::string message;
    };
    // Some rows fail on presence, not value: mappable="0" still demands mapping_param, and
    // bypass="0" is refused because it merely restates the default. Sizes are checked against a
    // limit, and the indexer row asks for 100000000 * 272 bytes, a product that no longer fits in
    // 32 bits. The rows expecting "stoi" see the standard library's own exception text, for a
    // value without digits as well as for one out of range.
    const Case cases[] = {
        {"processor_instance=\"main\"", true, "Attribute (name) required not defined("},
        {"name=\"P\" processor_paramname=\"X\"", true, "Attribute (processor_instance) required not defined("},
        {"name=\"P\" processor_instance=\"ghost\" processor_paramname=\"X\"", true, "Processor name not defined ghost("},
        {"name=\"P\" processor_instance=\"main\"", true,
         "Param P] A ProcessorParamName is mandatory, with one of the following choice: SAME_AS_VST_NAME, "
         "DONT_TRANSMIT_TO_ENGINE, engine param name("},
        {named + "datasize=\"32\"", true, "Param Data not allowed in vst params P("},
        {named + "datasize=\"-4\"", false, "negative datasize"},
        {named + "datasize=\"2000000000\"", false, "Param P datasize 2000000000 exceeds the largest data parameter"},
        {named + "is_file_indexer=\"1\" indexer_max_paths_count=\"100000000\"", false,
         "Param P indexer_max_paths_count 100000000 exceeds the largest data parameter"},
        {named + "midiassignable=\"1\"", false, "An internal parameter cannot be midiassignable : P("},
        {named + "midiassignable=\"true\"", true, "Invalid argument for attribute midiassignable in node P: required 0 or 1"},
        {named + "mappable=\"0\"", true, "Attribute (mapping_param) required not defined("},
        {named + "mappable=\"1\" mapping_param=\"M\" nb_mapping=\"x\"", true, "stoi"},
        {named + "singleid=\"99999999999\"", true, "stoi"},
        {named + "is_mapping_param=\"1\" is_mapping_amount_param=\"1\"", false,
         "Param P can't have is_mapping_param and is_mapping_amount_param at the same time.("},
        {named + "is_mapping_param=\"1\" is_macro_name_param=\"1\"", false,
         "Param P can't have is_macro_name_param and is_mapping_param or is_mapping_amount_param at the same time.("},
        {named + "is_macro_name_param=\"1\"", false,
         "Parameter with is_macro_name_param must be a data parameter. (requires attribute datasize)("},
        {named + "mapping=\"Linear\" mapping-min=\"0\" mapping-max=\"1\"", true, "Potard Mapping not found Linear("},
        {named + "mapping=\"X(q)\" mapping-min=\"0\" mapping-max=\"1\"", true, "Not well formed mapping tag X(q) - Expected"},
        {named + "mapping=\"X(2)\" mapping-max=\"1\"", true, "Attribute (mapping-min) required not defined("},
        {named + "bypass=\"0\"", true, "Useless parameters bypass("},
        {named + "automatable=\"1\"", true, "Useless parameters CanAutomate("},
        {named + "vstnoflag=\"0\"", true, "Useless parameters vstnoflag("},
        {named + "midicc=\"0\"", true, "Useless parameters IsMidiCCHelper("},
        {named + "bypass=\"1\" midicc=\"1\"", true,
         "Attributes vstnoflag, bypass, automatable, midicc, and isprogramchange are exclusive.("},
        {named + "vstnoflag=\"1\"", false, "Internal parameter P can't have vst flags.("},
        {named + "unit=\"hz\"", true, "Unit not defined hz for param P("},
        {named + "savedinstate=\"true\"", true, "Invalid argument for attribute savedinstate in node P: required 0 or 1"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.attributes);
        const auto message = thrownMessage ([&]
                                            { readParam (c.attributes, c.vstList); });
        // Compares just the beginning, since many messages go on after the opening parenthesis
        // with text the table doesn't spell out. The full message is printed on failure.
        EXPECT_TRUE (startsWith (message, c.message)) << message;
    }
}

} // namespace
} // namespace Quorvel::WrapperLib::DescriptionTesting
