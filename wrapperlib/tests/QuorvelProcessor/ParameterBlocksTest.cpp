#include "DescriptionTestSupport.h"

namespace Quorvel::WrapperLib::DescriptionTesting
{
namespace
{
using ParameterBlocks = DescriptionTest;

/** A minimal parameter element. */
std::string param (const std::string& name, const std::string& extra = "")
{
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
        mSection = InstrumentParamDesc();
        readSection (c.section);
        EXPECT_EQ (sectionNames(), c.names);
        std::vector<std::string> displayNames;
        for (std::uint32_t i = 0; i < mSection.GetVstParametersSize(); ++i)
            displayNames.push_back (mSection.GetDescriptor (i).mDisplayName);
        EXPECT_EQ (displayNames, c.displayNames);
    }
}

TEST_F (ParameterBlocks, CountsCoverOneRepetitionWithNestedBlocks)
{
    ParsedSnippet snippet ("<vst>" + param ("X") + "<block name=\"A\" nbblock=\"2\"><block name=\"B\" nbblock=\"2\">"
                           + param ("P") + "</block></block><block name=\"E\" nbblock=\"-3\">" + param ("Q")
                           + "</block></vst>");
    ContentLoader::BlockCountMap counts;
    EXPECT_EQ (ContentLoader::ComputeNumberOfParametersForEachBlock (snippet.root(), counts), 5u);

    const XmlNode* a = snippet.root().first_node ("block");
    const XmlNode* e = a->next_sibling ("block");
    EXPECT_EQ (counts.at (&snippet.root()), 5u);
    EXPECT_EQ (counts.at (a), 2u);
    EXPECT_EQ (counts.at (a->first_node ("block")), 1u);
    EXPECT_EQ (counts.at (e), 1u); // one repetition holds one, but no repetition is made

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
        mSection = InstrumentParamDesc();
        const std::string message = thrownMessage ([&]
                                                   { readSection (c.section); });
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
    readSection ("<vst>" + param ("A") + "<block name=\"O\" nbblock=\"2\">" + param ("P") + param ("Q") + "</block>"
                 + param ("Z") + "</vst>");
    std::uint32_t id = 0;
    ASSERT_TRUE (mSection.GetParamIdFromName ("O2_P", id));
    EXPECT_EQ (id, 3u);
    ASSERT_TRUE (mSection.GetParamIdFromName ("Z", id));
    EXPECT_EQ (id, 5u);
}

TEST_F (ParameterBlocks, EmptyBlocksAskingForManyRepetitionsStayCheap)
{
    // No parameter inside: the read must neither take long nor add anything.
    readSection ("<vst><block name=\"A\" nbblock=\"2000000000\"><block name=\"B\" nbblock=\"2000000000\"/></block>"
                 + param ("P") + "</vst>");
    EXPECT_EQ (sectionNames(), (std::vector<std::string>{"P"}));
}

TEST_F (ParameterBlocks, ReplaceBlockIdxTakesTheRepetitionNumber)
{
    struct Case
    {
        const char* text;
        const char* paramName;
        int offset;
        std::string expected; // a result, or the start of the error
        bool fails;
    };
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
        SCOPED_TRACE (c.text + std::string (" / ") + c.paramName);
        if (c.fails)
        {
            const auto message = thrownMessage ([&]
                                                { ContentLoader::ReplaceBlockIdx (c.text, c.paramName, c.offset); });
            EXPECT_TRUE (startsWith (message, c.expected)) << message;
        }
        else
        {
            EXPECT_EQ (ContentLoader::ReplaceBlockIdx (c.text, c.paramName, c.offset), c.expected);
        }
    }
}

} // namespace
} // namespace Quorvel::WrapperLib::DescriptionTesting
