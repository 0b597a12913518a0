/*
 * Checks how ParamMappingMgr turns a mapping XML into a list of named records. Each load writes
 * the text into a folder of its own, points the Resources singleton there while LoadConfig runs,
 * and the result is then read back through GetMappingParamInfos. The first test runs many small
 * descriptions through this path and compares the return value, the record names and the logged
 * text. The second loads one larger description and looks into the fields and page tables of its
 * records.
 */
#include "Mapping/MappingFixture.h"

#include "TestSupport/LogCapture.h"

#include <functional>

namespace Quorvel
{
namespace MappingTests
{
namespace
{
using TestSupport::LogCapture;

/** Reads one mapping description through a manager whose resources folder holds it. */
class MappingDescriptionTest : public ::testing::Test
{
protected:
    MappingDescriptionTest()
    {
        // Runs before any capture is made, because it writes and parses the configuration that
        // sets both log categories to debug. Further calls in the same process do nothing.
        EnableMappingLogs();
        mStore.Resize (1);
        DescriptionBuilder (true).AddVst (DescriptionBuilder::Float ("Cutoff")).BuildInto (mStore.At (0));
        mController = std::make_unique<FakeController> (mStore);
        mManager = std::make_unique<ParamMappingMgr> (*mController, mController->GetInstrumentParamDescProxy());
    }

    /** Writes text (unless null) as the file of a folder of its own and loads it. */
    bool Load (const std::string& caseName, const char* text)
    {
        // The folder is emptied first, so a mapping file left by an earlier run cannot be found by
        // the case that expects none. Case names must differ, or two cases would share a folder.
        const auto folder = std::filesystem::path (TF_TEST_BINARY_DIR) / "mapping-description" / caseName;
        std::filesystem::remove_all (folder);
        std::filesystem::create_directories (folder);
        // Null leaves the folder without a file, while an empty string still creates one of zero
        // bytes; the "missing" and "empty" cases rest on that difference. The temporary stream is
        // closed at the end of the statement, so the text is written before it is loaded.
        if (text != nullptr)
            std::ofstream (folder / "mapping.pref.xml") << text;

        // Must live until LoadConfig has returned; its destructor then puts the previous folder
        // back.
        ScopedResourcesFolder resources (folder.string());
        return mManager->LoadConfig();
    }

    // Keeps the order of the records, so comparisons check the order as well as the names.
    std::vector<std::string> Names() const
    {
        std::vector<std::string> names;
        for (const auto& record : mManager->GetMappingParamInfos())
            names.push_back (record.mName);
        return names;
    }

    // Members are destroyed in reverse order: the manager goes before the controller it refers to,
    // and the controller before the store it was built on. Keep this order.
    InstrumentParamDescArray mStore;
    std::unique_ptr<FakeController> mController;
    std::unique_ptr<ParamMappingMgr> mManager;
};

TEST_F (MappingDescriptionTest, EntriesBecomeNamedFamilies)
{
    struct Case
    {
        const char* name;
        const char* xml;
        bool ok;
        // Names expected even when the load fails, since records read before the error stay. In
        // "two-kinds" A remains, while B, which breaks the rule, and C after it are absent.
        std::vector<std::string> names;
        // Part of a message the load must log, or null where the case checks no message.
        const char* logged;
    };

    // Blocks repeat their content and number it from 1, the inner block counting fastest: A and B
    // with two repeats each give A1_B1_x, A1_B2_x, A2_B1_x, A2_B2_x. A block with one repeat adds
    // its bare name (Tab_Knob), one with zero yields nothing, and a parameter with an empty name
    // takes the block's name and number alone (K1).
    const Case cases[] = {
        {"empty", "", false, {}, " Error on opening mapping XML file : "},
        {"no-rootnode", "<other><param name=\"A\" dest_slot=\"0\"><dest name=\"x\"/></param></other>", false, {}, " Error on opening mapping XML file : "},
        {"missing", nullptr, false, {}, " Cannot open file : "},
        {"skipped-block",
         "<rootnode><block name=\"K\" nbblock=\"0\"><param/></block>"
         "<param name=\"P\" dest_slot=\"0\"><dest name=\"x\"/></param></rootnode>",
         true,
         {"P"},
         nullptr},
        {"unnamed-in-block",
         "<rootnode><block name=\"K\" nbblock=\"3\"><param name=\"\" dest_slot=\"0\"><dest name=\"x\"/></param></block></rootnode>",
         true,
         {"K1", "K2", "K3"},
         nullptr},
        {"nested-blocks",
         "<rootnode><block name=\"A\" nbblock=\"2\"><block name=\"B\" nbblock=\"2\">"
         "<param name=\"x\" dest_slot=\"0\"><dest name=\"d\"/></param></block></block>"
         "<block name=\"Tab\" nbblock=\"1\"><param name=\"Knob\" dest_slot=\"0\"><dest name=\"d\"/></param></block>"
         "<comment name=\"ignored\"/></rootnode>",
         true,
         {"A1_B1_x", "A1_B2_x", "A2_B1_x", "A2_B2_x", "Tab_Knob"},
         nullptr},
        {"two-kinds",
         "<rootnode><param name=\"A\" dest_slot=\"0\"><dest name=\"x\"/></param>"
         "<param name=\"B\" dest_slot=\"0\"><dest name=\"x\"/><slot id=\"0\"><dest name=\"y\"/></slot></param>"
         "<param name=\"C\" dest_slot=\"0\"><dest name=\"x\"/></param></rootnode>",
         false,
         {"A"},
         "needs exactly one kind"},
        {"no-kind", "<rootnode><param name=\"A\" dest_slot=\"0\"/></rootnode>", false, {}, "needs exactly one kind"},
        {"bad-dest-slot", "<rootnode><param name=\"A\" dest_slot=\"two\"><dest name=\"x\"/></param></rootnode>", false, {}, "[XML] Error on parse mapping file "},
        {"bad-selectable",
         "<rootnode><param name=\"A\" dest_slot=\"0\"><dest name=\"x\" selectable=\"true\"/></param></rootnode>",
         false,
         {"A"},
         "Invalid argument for attribute selectable"},
        {"missing-name", "<rootnode><param dest_slot=\"0\"><dest name=\"x\"/></param></rootnode>", false, {}, "Attribute (name) required not defined"},
        {"negative-block", "<rootnode><block name=\"K\" nbblock=\"-1\"/></rootnode>", false, {}, "[XML] Error on parse mapping file "},
        {"malformed", "<rootnode><param name=\"A\"", false, {}, "[XML] Error on parse mapping file "},
    };

    for (const auto& c : cases)
    {
        // A new manager for each case, so that no record of the case before can appear in Names.
        mManager = std::make_unique<ParamMappingMgr> (*mController, mController->GetInstrumentParamDescProxy());
        // A missing file is told at info level, which an earlier test of the process may have turned off.
        LogCapture::EnableCategory ("parameters", eLogInfo);
        // Created ahead of the load so that its messages fall within the capture, and anew for
        // each case so that an earlier message cannot satisfy this one.
        LogCapture log;
        EXPECT_EQ (c.ok, Load (c.name, c.xml)) << c.name;
        EXPECT_EQ (c.names, Names()) << c.name;
        if (c.logged != nullptr)
        {
            EXPECT_TRUE (log.Contains (c.logged)) << c.name;
        }
    }
}

TEST_F (MappingDescriptionTest, RecordFieldsAndPages)
{
    // Taken from the library, so both entries below name the same instrument however it is
    // spelled.
    const auto pellane = JuceQuorvelLib::GetInstrumentName (JuceQuorvelLib::kInstrumentPellane);
    const std::string xml =
        "<rootnode>"
        "<param name=\"Cur\" dest_slot=\"current\" default_mapping=\"0\" allow_empty=\"0\" prefix_slot1=\"One \">"
        "<dest name=\"a\"/><dest name=\"b\" selectable=\"0\"/></param>"
        "<param name=\"Any\" dest_slot=\"any\"><dest name=\"a\"/></param>"
        "<param name=\"Slots\" dest_slot=\"2\"><slot id=\"0\"><dest name=\"s0\"/></slot><slot id=\"2\"><dest name=\"s2\"/></slot></param>"
        "<param name=\"Inst\" dest_slot=\"current\">"
        "<instrument name=\""
        + pellane + "\"><dest name=\"old\"/></instrument>"
                    "<instrument name=\""
        + pellane + "\"><dest name=\"new\"/></instrument>"
                    "<instrument name=\"\"><dest name=\"none\"/></instrument>"
                    "<instrument name=\"No Such Thing\"><dest name=\"unknown\"/></instrument>"
                    "</param></rootnode>";

    ASSERT_TRUE (Load ("fields", xml.c_str()));
    const auto& records = mManager->GetMappingParamInfos();
    ASSERT_EQ (4u, records.size());

    const auto& cur = records[0];
    EXPECT_EQ (SMappingParamInfo::kMappingDefault, cur.mMappingType);
    // The words are stored as negative numbers, "current" as -1 and "any" as -2; a number such as
    // "2" is stored as itself.
    EXPECT_EQ (-1, cur.mDestSlot);
    EXPECT_FALSE (cur.mDefaultMapping);
    EXPECT_FALSE (cur.mAllowEmpty);
    // Only prefix_slot1 is given, so entry 1 of the three is filled and the others stay empty.
    EXPECT_EQ ((std::vector<std::string>{"", "One ", ""}), cur.mSlotPrefixes);
    // Each page entry pairs a destination name with its selectable flag, which is true when the
    // attribute is left out.
    const SMappingParamInfo::Page page{{"a", true}, {"b", false}};
    ASSERT_EQ (1u, cur.mPages.size());
    EXPECT_EQ (page, cur.mPages[0]);

    EXPECT_EQ (-2, records[1].mDestSlot);
    EXPECT_TRUE (records[1].mDefaultMapping);
    EXPECT_TRUE (records[1].mAllowEmpty);

    const auto& slots = records[2];
    EXPECT_EQ (SMappingParamInfo::kMappingSlot, slots.mMappingType);
    EXPECT_EQ (2, slots.mDestSlot);
    // Pages are indexed by slot id up to the highest one given: ids 0 and 2 make three pages, with
    // page 1 empty.
    ASSERT_EQ (3u, slots.mPages.size());
    EXPECT_TRUE (slots.mPages[1].empty());
    EXPECT_EQ ("s2", slots.mPages[2][0].first);

    const auto& inst = records[3];
    EXPECT_EQ (SMappingParamInfo::kMappingInstrument, inst.mMappingType);
    ASSERT_EQ (static_cast<std::size_t> (JuceQuorvelLib::kInstrumentIdCount), inst.mPages.size());
    // A second entry for the same instrument replaces the first one's page instead of adding to
    // it, so "old" is gone.
    EXPECT_EQ ((SMappingParamInfo::Page{{"new", true}}), inst.mPages[JuceQuorvelLib::kInstrumentPellane]);
    // A name that matches no instrument lands on page 0, which holds nothing of the empty-named
    // entry written before it.
    EXPECT_EQ ((SMappingParamInfo::Page{{"unknown", true}}), inst.mPages[0]);
}

} // namespace
} // namespace MappingTests
} // namespace Quorvel
