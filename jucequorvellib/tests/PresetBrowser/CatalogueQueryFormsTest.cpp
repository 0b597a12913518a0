// The browser statement's form: every condition sits before the grouping and
// every value is bound. The rows must be those of the form that tested the
// conditions after the grouping, on a generated catalogue.

#include "FilledCatalogueFixture.h"

#include <gtest/gtest.h>

#include <random>

namespace Quorvel
{
namespace JuceQuorvelLib
{
namespace
{
using namespace CatalogueTestSupport;
using Names = std::vector<std::string>;

/** count presets written straight into the catalogue from a logged seed: two
    instruments, 6 types, packs of 40 (two in three factory), one to four of six
    characteristics, some favourites and some hidden. */
void generateCatalogue (const PresetBrowserController& controller, int count, std::uint32_t seed)
{
    std::mt19937 random (seed);
    const auto& database = controller.getDatabase();
    ScopedTransaction transaction (database);
    database.execute ("INSERT OR IGNORE INTO Variations (key_id, name, variation_idx, instrument_id) VALUES (1, 'Undefined', 0, 0)");
    const Names types = {"Lead", "Bass", "Pad", "Keys", "Arp", "F'X"};
    const Names characteristics = {"Bright", "Dark", "Soft", "Hard", "Acid", "Long"};
    controller.addCharacteristics (characteristics);
    const int designer = controller.addSoundDesigner ("Ann");
    const InstrumentId instruments[] = {kInstrumentToneField, kInstrumentPellane};
    for (int i = 0; i < count; ++i)
    {
        const int packIndex = i / 40;
        const int pack = controller.addPack ("Pack " + std::to_string (packIndex), packIndex % 3 != 0);
        const int type = controller.addType (types[random() % types.size()]);
        const std::string path = "/generated/" + std::to_string (i);
        database.execute ("INSERT INTO Preset_Id (name, type, instrument_key, sound_designer, pack, file_path, time_last_save, "
                          "comment, favorite, hide_in_browser) VALUES (?, ?, ?, ?, ?, ?, '0', '', ?, ?)",
                          {SqlValue ("Preset " + std::to_string (i)), SqlValue (std::int64_t (type)),
                           SqlValue (std::int64_t (instruments[random() % 2])), SqlValue (std::int64_t (designer)),
                           SqlValue (std::int64_t (pack)), SqlValue (path), SqlValue (std::int64_t (random() % 5 == 0)),
                           SqlValue (std::int64_t (random() % 17 == 0))});
        Names carried;
        for (const auto& name : characteristics)
            if (random() % 3 == 0)
                carried.push_back (name);
        std::string key;
        database.getCell ("SELECT key_id FROM Preset_Id WHERE file_path = ?", {SqlValue (path)}, key);
        controller.linkPresetToCharacteristics (carried, key, false);
    }
    transaction.commit();
}

/** The statement of the older form: the filter conditions after the grouping,
    and the search lowering both sides. */
BoundSql conditionsAfterGrouping (const PresetBrowserController& controller, const std::string& search, bool favourites)
{
    const auto parts = controller.BuildFilterQueryParts (search, favourites, false);
    BoundSql statement{PresetBrowserController::sFilterResultQuery + PresetBrowserController::sFilterResultJoinQuery + parts.joins, {}};
    BoundSql where = parts.base;
    if (parts.characteristicsCount > 0)
        where.text += " GROUP BY pi.key_id  HAVING COUNT(pi.key_id) = " + std::to_string (parts.characteristicsCount) + " ";
    BoundSql lowered;
    if (! search.empty())
        lowered = {" LOWER(pi.name) LIKE LOWER(?) ", {SqlValue ("%" + search + "%")}};
    for (const BoundSql* part : {&parts.packs, &parts.types, &parts.instruments, &parts.variations, static_cast<const BoundSql*> (&lowered)})
    {
        if (part->empty())
            continue;
        where.text += " AND ";
        where.append (*part);
    }
    statement.append (where);
    statement.text += PresetBrowserController::BuildOrderByQueryPart (kOrderName, false, kOrderNone, false);
    return statement;
}

std::vector<std::string> rowsOf (const std::vector<ResultListData>& rows)
{
    std::vector<std::string> described;
    for (const auto& row : rows)
        described.push_back (std::to_string (row.getDBId()) + " " + row.name + " " + row.type + " " + row.pack);
    return described;
}

class CatalogueQueryForms : public CatalogueFixture
{
protected:
    void SetUp() override
    {
        CatalogueFixture::SetUp();
        controller = openOnly();
        widgets = std::make_unique<FakeFilterWidgets> (controller->getDatabase());
        widgets->registerWith (*controller);
    }

    void TearDown() override
    {
        widgets.reset();
        controller.reset();
        CatalogueFixture::TearDown();
    }

    std::unique_ptr<PresetBrowserController> controller;
    std::unique_ptr<FakeFilterWidgets> widgets;
};

TEST_F (CatalogueQueryForms, ConditionsBeforeTheGroupingGiveTheRowsOfConditionsAfterIt)
{
    const std::uint32_t seed = std::random_device{}();
    SCOPED_TRACE ("seed " + std::to_string (seed));
    generateCatalogue (*controller, 1200, seed);

    struct Case
    {
        Names characteristics, types, factoryPacks, userPacks, instruments;
        std::string search;
        bool favourites;
    };
    const std::string pellane = GetInstrumentName (kInstrumentPellane);
    const Case cases[] = {
        {{"Bright", "Dark"}, {}, {}, {}, {}, "", false},
        {{"Bright", "Dark"}, {"Lead", "F'X"}, {}, {}, {}, "", false},
        {{"Soft"}, {"Pad"}, {"Pack 1", "Pack 2"}, {"Pack 3"}, {}, "", false},
        {{"Bright", "Dark", "Hard"}, {}, {}, {"Pack 0", "Pack 6"}, {pellane}, "", true},
        {{"Acid", "Long"}, {"Keys"}, {}, {}, {}, "1_", false},
        {{}, {"Bass"}, {"Pack 4"}, {}, {pellane}, "%3", true},
        {{"Bright"}, {}, {}, {}, {}, "preset 1", false},
    };
    int listing = 0;
    for (const auto& c : cases)
    {
        widgets->characteristics.SetSelected (c.characteristics);
        widgets->types.SetSelected (c.types);
        widgets->factoryPacks.SetSelected (c.factoryPacks);
        widgets->userPacks.SetSelected (c.userPacks);
        widgets->instruments.SetSelected (c.instruments);

        controller->filterPresetList (c.search, c.favourites, kOrderName, false, kOrderNone, false);
        const auto listed = rowsOf (controller->getModel().getResultList());

        const auto older = conditionsAfterGrouping (*controller, c.search, c.favourites);
        std::vector<ResultListData> rows;
        ASSERT_EQ (controller->getDatabase().execute (older.text, older.values, &PresetBrowserController::dbFilterRowsFunc, &rows), 0);
        EXPECT_EQ (listed, rowsOf (rows)) << older.text;
        listing += listed.empty() ? 0 : 1;
    }
    // Cases that list nothing would compare nothing.
    EXPECT_GE (listing, 5);
}

TEST (CatalogueKeyConditions, OnlyKeyComparisonsOfPresetColumnsAreTakenAndTheirKeysBound)
{
    struct Case
    {
        std::string condition;
        bool taken;
        std::string bound;
        std::vector<std::int64_t> keys;
    };
    const Case cases[] = {
        {"(pi.type=3)", true, "(pi.type=?)", {3}},
        {"(pi.pack=12 OR pi.pack=-4)", true, "(pi.pack=? OR pi.pack=?)", {12, -4}},
        {"(instrument_key=1 AND instrument_key=2)", true, "(instrument_key=? AND instrument_key=?)", {1, 2}},
        {"pi.type=3", false, "", {}},
        {"(pi.type=3) OR (1=1)", false, "", {}},
        {"(pi.type='3')", false, "", {}},
        {"(pi.nothing=3)", false, "", {}},
        {"(pi.type=3 OR 1=1)", false, "", {}},
        {"(pi.type=3; DROP TABLE Preset_Id)", false, "", {}},
        {"(pi.type=3 OR pi.type=)", false, "", {}},
        {"(pi.type=99999999999999999999)", false, "", {}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.condition);
        BoundSql bound;
        ASSERT_EQ (PresetBrowserController::bindKeyCondition (c.condition, bound), c.taken);
        if (! c.taken)
            continue;
        EXPECT_EQ (bound.text, c.bound);
        std::vector<SqlValue> keys (c.keys.begin(), c.keys.end());
        EXPECT_EQ (bound.values, keys);
    }
}

class CatalogueBoundValues : public FilledCatalogue
{
};

TEST_F (CatalogueBoundValues, NamesAndSearchTextNeverBecomeStatementText)
{
    LogCapture::EnableCategory ("database", eLogDebug);
    const std::string hostile = "x' OR '1'='1";
    widgets->characteristics.SetSelected ({hostile});
    queryByName ("'); DROP TABLE Preset_Id; --");
    EXPECT_TRUE (resultNames (*controller).empty());

    for (const auto& line : mSink.GetLinesWith ("[execute] "))
    {
        EXPECT_EQ (line.find ("DROP TABLE"), std::string::npos) << line;
        EXPECT_EQ (line.find ("'1'='1"), std::string::npos) << line;
    }
    EXPECT_EQ (controller->getDatabase().count ("SELECT COUNT(*) FROM Preset_Id"), 7u);

    // The same statement text serves another search: only the values change.
    widgets->characteristics.SetSelected ({"Soft"});
    queryByName ("o'n");
    EXPECT_EQ (resultNames (*controller), Names{"O'Neil"});

    // A widget condition of another form is refused and logged, not spliced.
    class SplicingWidget : public FakeFilterWidget
    {
    public:
        using FakeFilterWidget::FakeFilterWidget;
        void buildFilter (const std::string&, std::string& condition, std::string&) override { condition = "(1=1) OR (pi.type=1)"; }
    };
    SplicingWidget splicing (controller->getDatabase(), {"Types", "pi.type", "", "", true});
    controller->setTypesComponent (&splicing);
    widgets->characteristics.SetSelected ({});
    queryByName();
    EXPECT_EQ (resultNames (*controller).size(), 7u);
    EXPECT_FALSE (mSink.GetLinesWith ("Filter condition refused: (1=1) OR (pi.type=1)").empty());
    controller->setTypesComponent (&widgets->types);
}

} // namespace
} // namespace JuceQuorvelLib
} // namespace Quorvel
