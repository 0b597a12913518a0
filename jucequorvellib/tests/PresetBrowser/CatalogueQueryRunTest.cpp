// The browser query as one call: every statement has run and every row is read
// when it returns, each query replaces the rows of the one before, the rows
// hold what the catalogue held at the query (a preset renamed or deleted since
// keeps its row until the next query), and the rows' cells read as the row
// callback reads them.

#include "FilledCatalogueFixture.h"

#include <gtest/gtest.h>

namespace Quorvel
{
namespace JuceQuorvelLib
{
namespace
{
using namespace CatalogueTestSupport;
using namespace std::chrono_literals;
using Names = std::vector<std::string>;

using CatalogueQueryRun = FilledCatalogue;

TEST_F (CatalogueQueryRun, TheQueryHasRunAndItsRowsAreCompleteWhenItReturns)
{
    queryByName ("Gamma");
    queryByName ("o'n");

    EXPECT_EQ (controller->getLastQuery().searchText, "o'n");
    EXPECT_EQ (resultNames (*controller), Names{"O'Neil"});
    const auto& row = controller->getModel().getResultList()[0];
    EXPECT_EQ (row.pack, "Rock'n");
    EXPECT_EQ (row.getPresetPath(), std::filesystem::canonical (paths["O'Neil"]).string());
    EXPECT_EQ (widgets->userPacks.matching, Names{"Rock'n"});
    EXPECT_EQ (widgets->types.matching, Names{"Pad"});

    // Nothing of it is left to arrive later.
    pumpFor (100ms);
    EXPECT_EQ (resultNames (*controller), Names{"O'Neil"});
    EXPECT_EQ (widgets->types.matching, Names{"Pad"});
}

TEST_F (CatalogueQueryRun, EachQueryReplacesTheRowsOfTheOneBefore)
{
    queryByName ("Alpha");
    queryByName ("Beta");
    EXPECT_EQ (resultNames (*controller), Names{"Beta"});
    EXPECT_EQ (controller->getModel().GetResultHighlightedIndex(), -1);

    controller->getModel().SetResultHighlightedIndex (0);
    queryByName ("no such preset");
    EXPECT_EQ (controller->getModel().getValidResultSize(), 0u);
    EXPECT_EQ (controller->getModel().GetResultHighlightedIndex(), -1);

    // Without its widgets the query has no condition: every preset, hidden ones too.
    controller->SetColumnForAllPresets ({keyOf ("Gamma")}, "hide_in_browser", "1");
    controller->ClearUglyUIData();
    queryByName ("Delta");
    EXPECT_EQ (resultNames (*controller), (Names{"abC", "Alpha", "Beta", "Delta", "Gamma", "O'Neil", "Xabc"}));
}

TEST_F (CatalogueQueryRun, APresetRenamedOrDeletedAfterTheQueryKeepsItsRowUntilTheNext)
{
    queryByName();
    ASSERT_EQ (resultNames (*controller), (Names{"abC", "Alpha", "Beta", "Delta", "Gamma", "O'Neil", "Xabc"}));
    const auto& database = controller->getDatabase();
    const std::string gammaKey = keyOf ("Gamma");
    ASSERT_EQ (database.execute ("UPDATE Preset_Id SET name = 'Aaron' WHERE name = 'Xabc'"), 0);
    ASSERT_EQ (database.execute ("DELETE FROM Preset_Characteristics WHERE preset_key = " + gammaKey), 0);
    ASSERT_EQ (database.execute ("DELETE FROM Preset_Id WHERE key_id = " + gammaKey), 0);

    // The rows are the query's: Gamma still shows whole, Xabc under its old name.
    EXPECT_EQ (resultNames (*controller), (Names{"abC", "Alpha", "Beta", "Delta", "Gamma", "O'Neil", "Xabc"}));
    const auto& gamma = controller->getModel().getResultList()[4];
    EXPECT_EQ (gamma.pack, "Vintage");
    EXPECT_EQ (gamma.type, "Pad");
    EXPECT_EQ (gamma.getPresetPath(), std::filesystem::canonical (paths["Gamma"]).string());
    EXPECT_EQ (std::to_string (gamma.getDBId()), gammaKey);

    // The next query lists the catalogue as it is now, in its order.
    queryByName();
    EXPECT_EQ (resultNames (*controller), (Names{"Aaron", "abC", "Alpha", "Beta", "Delta", "O'Neil"}));
}

TEST_F (CatalogueQueryRun, TheRowsCellsReadAsTheRowCallbackReadsThem)
{
    // Odd values a catalogue written by another build may hold, in the columns
    // read as numbers and flags.
    struct Case
    {
        const char* update;
        bool favourite, featured, factory;
        PresetDataId::Mode mode;
    };
    const Case cases[] = {
        {"UPDATE Preset_Id SET favorite = 1", true, false, true, PresetDataId::Single},
        {"UPDATE Preset_Id SET favorite = '1'", true, false, true, PresetDataId::Single},
        {"UPDATE Preset_Id SET favorite = 2", false, false, true, PresetDataId::Single},
        {"UPDATE Preset_Id SET favorite = 'yes'", false, false, true, PresetDataId::Single},
        {"UPDATE Preset_Id SET favorite = ''", false, false, true, PresetDataId::Single},
        {"UPDATE Preset_Id SET favorite = NULL", false, false, true, PresetDataId::Single},
        {"UPDATE Preset_Id SET featured_idx = 0", false, true, true, PresetDataId::Single},
        {"UPDATE Preset_Id SET featured_idx = 3", false, true, true, PresetDataId::Single},
        {"UPDATE Preset_Id SET featured_idx = NULL", false, false, true, PresetDataId::Single},
        {"UPDATE Preset_Id SET featured_idx = 'none'", false, true, true, PresetDataId::Single},
        {"UPDATE Preset_Id SET mode = 1", false, false, true, PresetDataId::Multi},
        {"UPDATE Preset_Id SET mode = '1x'", false, false, true, PresetDataId::Multi},
        {"UPDATE Preset_Id SET mode = NULL", false, false, true, PresetDataId::Single},
        {"UPDATE Packs SET factory = NULL", false, false, false, PresetDataId::Single},
        {"UPDATE Packs SET factory = 'true'", false, false, false, PresetDataId::Single},
    };
    const auto& database = controller->getDatabase();
    const std::string key = keyOf ("Beta");
    const std::string restore[] = {
        "UPDATE Preset_Id SET favorite = 0, featured_idx = 10000, mode = 0 WHERE key_id = " + key,
        "UPDATE Packs SET factory = 1 WHERE name = 'Core'"};
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.update);
        for (const auto& statement : restore)
            ASSERT_EQ (database.execute (statement), 0);
        const std::string where = std::string (c.update).find ("Packs") != std::string::npos ? " WHERE name = 'Core'"
                                                                                             : " WHERE key_id = " + key;
        ASSERT_EQ (database.execute (c.update + where), 0);

        queryByName ("Beta");
        ASSERT_EQ (controller->getModel().getValidResultSize(), 1u);
        const auto& listed = controller->getModel().getResultList()[0];
        EXPECT_EQ (listed.favorite, c.favourite);
        EXPECT_EQ (listed.IsFeatured(), c.featured);
        EXPECT_EQ (listed.factory, c.factory);
        EXPECT_EQ (listed.mode, c.mode);

        std::vector<ResultListData> read;
        ASSERT_EQ (database.execute (PresetBrowserController::sFilterResultQuery + PresetBrowserController::sFilterResultJoinQuery
                                         + "WHERE pi.key_id = " + key,
                                     &PresetBrowserController::dbFilterRowsFunc, &read),
                   0);
        ASSERT_EQ (read.size(), 1u);
        EXPECT_EQ (read[0].favorite, listed.favorite);
        EXPECT_EQ (read[0].IsFeatured(), listed.IsFeatured());
        EXPECT_EQ (read[0].factory, listed.factory);
        EXPECT_EQ (read[0].mode, listed.mode);
        EXPECT_EQ (read[0].instrument, listed.instrument);
        EXPECT_EQ (read[0].getDBId(), listed.getDBId());
        EXPECT_EQ (read[0].ToString(), listed.ToString());
    }
}

} // namespace
} // namespace JuceQuorvelLib
} // namespace Quorvel
