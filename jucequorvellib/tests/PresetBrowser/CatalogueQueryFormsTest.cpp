// The browser statements' forms: the list finds the presets carrying every
// selected characteristic as a set of keys, the filter grids ask for their names
// by existence, and every value is bound. The list's rows must be those of the
// form that tested the conditions after the grouping, and each grid's names
// those of the form that joined every passing preset, on a generated catalogue.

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
    // The standard fixes the output of mt19937, and the draws use % instead of the library's
    // distributions, whose results may differ between implementations. A seed therefore gives the
    // same catalogue anywhere.
    std::mt19937 random (seed);
    const auto& database = controller.getDatabase();
    // One transaction around the whole fill, so that the many inserts don't each pay for their own
    // commit.
    ScopedTransaction transaction (database);
    // The insert further down names no variation. OR IGNORE leaves a row that already has this key
    // as it is.
    database.execute ("INSERT OR IGNORE INTO Variations (key_id, name, variation_idx, instrument_id) VALUES (1, 'Undefined', 0, 0)");
    const Names types = {"Lead", "Bass", "Pad", "Keys", "Arp", "F'X"};
    const Names characteristics = {"Bright", "Dark", "Soft", "Hard", "Acid", "Long"};
    controller.addCharacteristics (characteristics);
    const int designer = controller.addSoundDesigner ("Ann");
    const InstrumentId instruments[] = {kInstrumentToneField, kInstrumentPellane};
    for (int i = 0; i < count; ++i)
    {
        // With 1200 presets this gives packs 0 to 29. Those divisible by three (0, 3, 6 and so on)
        // are user packs, which the cases of the tests rely on when they name packs.
        const int packIndex = i / 40;
        const int pack = controller.addPack ("Pack " + std::to_string (packIndex), packIndex % 3 != 0);
        const int type = controller.addType (types[random() % types.size()]);
        const std::string path = "/generated/" + std::to_string (i);
        // The values stand in braces, which are evaluated from left to right, so the draws for
        // instrument, favourite and hidden keep their order with every compiler.
        database.execute ("INSERT INTO Preset_Id (name, type, instrument_key, sound_designer, pack, file_path, time_last_save, "
                          "comment, favorite, hide_in_browser) VALUES (?, ?, ?, ?, ?, ?, '0', '', ?, ?)",
                          {SqlValue ("Preset " + std::to_string (i)), SqlValue (std::int64_t (type)),
                           SqlValue (std::int64_t (instruments[random() % 2])), SqlValue (std::int64_t (designer)),
                           SqlValue (std::int64_t (pack)), SqlValue (path), SqlValue (std::int64_t (random() % 5 == 0)),
                           SqlValue (std::int64_t (random() % 17 == 0))});
        // Each characteristic is drawn by itself with a chance of one in three, so a preset
        // carries two on average.
        Names carried;
        for (const auto& name : characteristics)
            if (random() % 3 == 0)
                carried.push_back (name);
        std::string key;
        // The path is unique for each preset, so it leads back to the key the insert has just
        // made.
        database.getCell ("SELECT key_id FROM Preset_Id WHERE file_path = ?", {SqlValue (path)}, key);
        controller.linkPresetToCharacteristics (carried, key, false);
    }
    transaction.commit();
}

/** The statement of the older form: the filter conditions after the grouping,
    and the search lowering both sides. */
BoundSql conditionsAfterGrouping (const PresetBrowserController& controller, const std::string& search, bool favourites)
{
    // The parts follow what the widgets have selected at this moment, so the selection has to be
    // set before the call.
    const auto parts = controller.BuildFilterQueryParts (search, favourites, false);
    BoundSql statement{PresetBrowserController::sFilterResultQuery + PresetBrowserController::sFilterResultJoinQuery + parts.joins, {}};
    BoundSql where = parts.base;
    // The join gives one row per selected characteristic a preset carries. With "Bright" and
    // "Dark" selected, just the groups of two rows have both.
    if (parts.characteristicsCount > 0)
        where.text += " GROUP BY pi.key_id  HAVING COUNT(pi.key_id) = " + std::to_string (parts.characteristicsCount) + " ";
    BoundSql lowered;
    if (! search.empty())
        lowered = {" LOWER(pi.name) LIKE LOWER(?) ", {SqlValue ("%" + search + "%")}};
    // With characteristics selected these conditions continue the HAVING, otherwise the WHERE that
    // parts.base has to open. The cast is needed because lowered is not const, and a braced list
    // must have one pointer type.
    for (const BoundSql* part : {&parts.packs, &parts.types, &parts.instruments, &parts.variations, static_cast<const BoundSql*> (&lowered)})
    {
        if (part->empty())
            continue;
        where.text += " AND ";
        where.append (*part);
    }
    statement.append (where);
    // The same order that the test asks of filterPresetList, so the two lists can be compared row
    // by row.
    statement.text += PresetBrowserController::BuildOrderByQueryPart (kOrderName, false, kOrderNone, false);
    return statement;
}

/** The conditions of the form before the key sets: the characteristics join with
    every condition before the grouping. */
BoundSql groupedConditions (const PresetBrowserController::FilterQueryParts& parts,
                            std::initializer_list<const BoundSql*> list, bool grouped)
{
    BoundSql where = parts.base;
    for (const auto* part : list)
        where.addCondition (*part);
    // With grouped false the count is left out, so a preset need not carry every selected
    // characteristic.
    if (grouped && parts.characteristicsCount > 0)
    {
        where.text += " GROUP BY pi.key_id  HAVING COUNT(pi.key_id) = ? ";
        where.values.emplace_back (std::int64_t (parts.characteristicsCount));
    }
    return where;
}

/** A name facet of the joining form: every passing preset joined, its names folded. */
BoundSql joiningNameFacet (const BoundSql& where, const std::string& joins, const std::string& alias,
                           const std::string& fixedCondition)
{
    // alias, joins and fixedCondition become statement text, so they have to come from the test
    // itself; values travel bound in where.
    BoundSql facet{"SELECT DISTINCT " + alias + ".name FROM Preset_Id pi " + joins, {}};
    facet.append (where);
    // The fixed condition opens the WHERE if there is none yet. "p" and "factory = 1" become
    // p.factory = 1.
    if (! fixedCondition.empty())
        facet.text += (where.text.empty() ? " WHERE " : " AND ") + alias + "." + fixedCondition;
    facet.text += " ORDER BY LOWER(" + alias + ".name) ASC";
    return facet;
}

/** The characteristics facet of the joining form: every passing preset joined
    to its characteristics, the names folded. */
BoundSql joiningCharacteristicsFacet (const BoundSql& where, const std::string& joins)
{
    // The inner select finds the passing presets, the outer one all their characteristics. With
    // "Bright" selected, "Soft" is listed too if a passing preset carries both.
    return {"SELECT DISTINCT c.name FROM (SELECT pi.key_id AS pKey FROM Preset_Id pi " + joins + where.text
                + ") AS res JOIN Preset_Characteristics pc ON res.pKey = pc.preset_key JOIN Characteristics c ON "
                  "pc.characteristic_key = c.key_id ORDER BY LOWER(c.name) ASC",
            where.values};
}

std::vector<std::string> namesOf (const Database& database, const BoundSql& statement)
{
    std::vector<std::string> names;
    // Zero means that the statement ran. A failing one is reported with its text, and the
    // comparison then goes on with whatever was read.
    EXPECT_EQ (database.getResultsAsVector (statement.text, statement.values, names), 0) << statement.text;
    return names;
}

// Key, name, type and pack in one text make a mismatch readable; the other columns are not
// compared.
std::vector<std::string> rowsOf (const std::vector<ResultListData>& rows)
{
    std::vector<std::string> described;
    for (const auto& row : rows)
        described.push_back (std::to_string (row.getDBId()) + " " + row.name + " " + row.type + " " + row.pack);
    return described;
}

std::vector<std::string> rowsOf (const ResultList& rows)
{
    return rowsOf (rows.rows());
}

class CatalogueQueryForms : public CatalogueFixture
{
protected:
    void SetUp() override
    {
        CatalogueFixture::SetUp();
        // Opened without a fill, so that the catalogue holds what the test generates.
        controller = openOnly();
        widgets = std::make_unique<FakeFilterWidgets> (controller->getDatabase());
        widgets->registerWith (*controller);
    }

    void TearDown() override
    {
        // The widgets were given the controller's database, so they go first.
        widgets.reset();
        controller.reset();
        CatalogueFixture::TearDown();
    }

    std::unique_ptr<PresetBrowserController> controller;
    std::unique_ptr<FakeFilterWidgets> widgets;
};

TEST_F (CatalogueQueryForms, ConditionsBeforeTheGroupingGiveTheRowsOfConditionsAfterIt)
{
    // A new catalogue on every run; the trace prints the seed with a failure, and putting it here
    // brings the same one back.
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
    // "1_" and "%3" use the wildcards of LIKE. "Nowhere" is carried by no preset and "zzz" is in
    // no name. The packs fit the generator: 0, 3, 6 and 9 are user packs, 1, 2, 4 and 7 factory
    // packs.
    const Case cases[] = {
        {{"Bright", "Dark"}, {}, {}, {}, {}, "", false},
        {{"Bright", "Dark"}, {"Lead", "F'X"}, {}, {}, {}, "", false},
        {{"Soft"}, {"Pad"}, {"Pack 1", "Pack 2"}, {"Pack 3"}, {}, "", false},
        {{"Bright", "Dark", "Hard"}, {}, {}, {"Pack 0", "Pack 6"}, {pellane}, "", true},
        {{"Acid", "Long"}, {"Keys"}, {}, {}, {}, "1_", false},
        {{}, {"Bass"}, {"Pack 4"}, {}, {pellane}, "%3", true},
        {{"Bright"}, {}, {}, {}, {}, "preset 1", false},
        {{}, {}, {}, {}, {}, "", false},
        {{"Soft", "Hard", "Acid", "Long"}, {}, {}, {}, {}, "", false},
        {{"Dark", "Nowhere"}, {"Lead"}, {}, {}, {}, "", false},
        {{}, {"Arp", "Keys"}, {}, {"Pack 3", "Pack 9"}, {pellane}, "", false},
        {{"Hard"}, {}, {"Pack 7"}, {}, {}, "zzz", false},
    };
    const auto& database = controller->getDatabase();
    // Counts the cases that list presets. Fewer than twelve are asked for at the end, since some
    // cases can't list anything and narrow ones depend on the seed.
    int listing = 0;
    for (const auto& c : cases)
    {
        // All five grids are set in every case, the unused ones to nothing, so no selection is
        // left from the case before.
        widgets->characteristics.SetSelected (c.characteristics);
        widgets->types.SetSelected (c.types);
        widgets->factoryPacks.SetSelected (c.factoryPacks);
        widgets->userPacks.SetSelected (c.userPacks);
        widgets->instruments.SetSelected (c.instruments);

        // One call fills both the model's rows and the names each widget gets as matching, so it
        // has to run before either is compared.
        controller->filterPresetList (c.search, c.favourites, kOrderName, false, kOrderNone, false);
        const auto listed = rowsOf (controller->getModel().getResultList());

        const auto older = conditionsAfterGrouping (*controller, c.search, c.favourites);
        std::vector<ResultListData> rows;
        // The rows are collected in a vector of their own, which leaves the model's list alone.
        ASSERT_EQ (controller->getDatabase().execute (older.text, older.values, &PresetBrowserController::dbFilterRowsFunc, &rows), 0);
        EXPECT_EQ (listed, rowsOf (rows)) << older.text;
        listing += listed.empty() ? 0 : 1;

        // Each facet gives the names, in their order, of the form that joined
        // every passing preset and grouped the characteristics join.
        const auto parts = controller->BuildFilterQueryParts (c.search, c.favourites, false);
        const std::string joins = PresetBrowserController::sFilterResultJoinQuery + parts.joins;
        // The characteristics grid applies every condition, its own selection included, and is the
        // one facet that keeps the grouping.
        const auto everything = groupedConditions (parts, {&parts.packs, &parts.types, &parts.instruments, &parts.variations, &parts.search}, true);
        // Each of the other grids leaves its own selection out. Otherwise choosing "Lead" would
        // leave "Lead" as the only type on offer. The instrument grid drops the variations as
        // well.
        const auto withoutInstruments = groupedConditions (parts, {&parts.packs, &parts.types, &parts.search}, false);
        const auto withoutTypes = groupedConditions (parts, {&parts.packs, &parts.instruments, &parts.variations, &parts.search}, false);
        const auto withoutPacks = groupedConditions (parts, {&parts.types, &parts.instruments, &parts.variations, &parts.search}, false);
        const BoundSql characteristicsFacet = joiningCharacteristicsFacet (everything, joins);
        // Both pack grids share one condition and differ in the factory flag alone.
        const std::pair<const FakeFilterWidget*, BoundSql> facets[] = {
            {&widgets->characteristics, characteristicsFacet},
            {&widgets->instruments, joiningNameFacet (withoutInstruments, joins, "i", "")},
            {&widgets->types, joiningNameFacet (withoutTypes, joins, "t", "")},
            {&widgets->factoryPacks, joiningNameFacet (withoutPacks, joins, "p", "factory = 1")},
            {&widgets->userPacks, joiningNameFacet (withoutPacks, joins, "p", "factory = 0")},
        };
        for (const auto& [widget, older] : facets)
            EXPECT_EQ (widget->matching, namesOf (database, older)) << older.text;
    }
    // Cases that list nothing would compare nothing.
    EXPECT_GE (listing, 5);

    // A list of characteristics that names one twice can never be carried whole,
    // as the counting form had it; a distinct list finds the presets it counted.
    auto carrying = [&database] (const BoundSql& condition)
    {
        // Counts the presets a condition lets through, with the condition as the whole WHERE.
        BoundSql count{"SELECT COUNT(*) FROM Preset_Id pi WHERE ", {}};
        count.append (condition);
        return database.count (count.text, count.values);
    };
    auto counted = [&database] (const Names& names)
    {
        std::string placeholders;
        std::vector<SqlValue> values;
        for (const auto& name : names)
        {
            placeholders += placeholders.empty() ? "?" : ", ?";
            values.emplace_back (name);
        }
        // The last placeholder is the number of names asked for, repeats included. For "Bright"
        // twice, IN finds one row per preset and the count wanted is 2; for "Soft", "Dark", "Soft"
        // it finds at most two of 3. Both give no preset.
        values.emplace_back (std::int64_t (names.size()));
        return database.count ("SELECT COUNT(*) FROM (SELECT pc.preset_key FROM Preset_Characteristics pc JOIN Characteristics c ON "
                               "pc.characteristic_key = c.key_id WHERE c.name IN ("
                                   + placeholders + ") GROUP BY pc.preset_key HAVING COUNT(*) = ?)",
                               values);
    };
    for (const Names& names : {Names{"Bright", "Bright"}, Names{"Soft", "Dark", "Soft"}, Names{"Bright", "Dark"}, Names{"Long"}})
        EXPECT_EQ (carrying (PresetBrowserController::allCharacteristicsCondition (names)), counted (names)) << names.size();
    // The loop shows that both forms agree; this line states the zero itself.
    EXPECT_EQ (carrying (PresetBrowserController::allCharacteristicsCondition ({"Bright", "Bright"})), 0u);
}

TEST (CatalogueKeyConditions, OnlyKeyComparisonsOfPresetColumnsAreTakenAndTheirKeysBound)
{
    // Refused conditions leave bound and keys empty, and the loop doesn't look at them.
    struct Case
    {
        std::string condition;
        bool taken;
        std::string bound;
        std::vector<std::int64_t> keys;
    };
    // Taken are one or more comparisons of a known column with a whole number, joined by OR or
    // AND, inside a single pair of parentheses. The last refused row has a key of twenty digits,
    // more than 64 bits hold (the largest signed value has nineteen).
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
        // Also covers the refusals; the text and keys are compared for taken conditions alone.
        ASSERT_EQ (PresetBrowserController::bindKeyCondition (c.condition, bound), c.taken);
        if (! c.taken)
            continue;
        EXPECT_EQ (bound.text, c.bound);
        std::vector<SqlValue> keys (c.keys.begin(), c.keys.end());
        // The keys have to come in the order of their placeholders: 12, then -4.
        EXPECT_EQ (bound.values, keys);
    }
}

class CatalogueBoundValues : public FilledCatalogue
{
};

TEST_F (CatalogueBoundValues, NamesAndSearchTextNeverBecomeStatementText)
{
    // The statements are logged at debug level, and the loop over the "[execute] " lines needs
    // them.
    LogCapture::EnableCategory ("database", eLogDebug);
    const std::string hostile = "x' OR '1'='1";
    // One text arrives as a widget's selection, the other as the search, so both ways into the
    // statement are covered.
    widgets->characteristics.SetSelected ({hostile});
    queryByName ("'); DROP TABLE Preset_Id; --");
    EXPECT_TRUE (resultNames (*controller).empty());

    for (const auto& line : mSink.GetLinesWith ("[execute] "))
    {
        EXPECT_EQ (line.find ("DROP TABLE"), std::string::npos) << line;
        EXPECT_EQ (line.find ("'1'='1"), std::string::npos) << line;
    }
    // All seven presets of the fill are still there.
    EXPECT_EQ (controller->getDatabase().count ("SELECT COUNT(*) FROM Preset_Id"), 7u);

    // The same statement text serves another search: only the values change.
    widgets->characteristics.SetSelected ({"Soft"});
    // Matches "O'Neil" inside the name and without regard to case, quote included.
    queryByName ("o'n");
    EXPECT_EQ (resultNames (*controller), Names{"O'Neil"});

    // A widget condition of another form is refused and logged, not spliced.
    class SplicingWidget : public FakeFilterWidget
    {
    public:
        using FakeFilterWidget::FakeFilterWidget;
        // Begins and ends with a parenthesis, so looking at the outer characters alone would not
        // be enough to refuse it.
        void buildFilter (const std::string&, std::string& condition, std::string&) override { condition = "(1=1) OR (pi.type=1)"; }
    };
    SplicingWidget splicing (controller->getDatabase(), {"Types", "pi.type", "", "", true});
    controller->setTypesComponent (&splicing);
    // No characteristic is selected any more, so the refused condition is the only thing left that
    // could narrow the list.
    widgets->characteristics.SetSelected ({});
    queryByName();
    // The refused condition drops out and the rest of the query runs, which gives all seven
    // presets. Spliced in, it would lead to (1=1) OR, and the log line below shows that it was
    // not.
    EXPECT_EQ (resultNames (*controller).size(), 7u);
    EXPECT_FALSE (mSink.GetLinesWith ("Filter condition refused: (1=1) OR (pi.type=1)").empty());
    // Puts the fixture's widget back before the local one goes out of scope, so the controller is
    // not left pointing at it.
    controller->setTypesComponent (&widgets->types);
}

} // namespace
} // namespace JuceQuorvelLib
} // namespace Quorvel
