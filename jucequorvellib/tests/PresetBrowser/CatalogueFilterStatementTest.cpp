// The statement texts of the browser query: sort clauses, condition glue, the
// statements of the filter widgets, and whole browser statements compared as the
// database receives them.

#include "CatalogueTestSupport.h"
#include "FilterWidgetDoubles.h"

#include <gtest/gtest.h>

#include <sstream>

namespace Quorvel
{
namespace JuceQuorvelLib
{
namespace
{
using namespace CatalogueTestSupport;
using Controller = PresetBrowserController;

// Each row gives a primary and a secondary key with a direction for each, and the exact text
// expected back. The text starts and ends with a space, so it can be appended straight after a
// condition. An unusable primary key gives no clause at all, while an unusable secondary key is
// dropped and the primary one stays.
TEST (CatalogueFilterStatement, OrderByClauses)
{
    struct Case
    {
        // Plain ints, so that a row can also hold numbers outside the named orders, such as 8 and
        // -1; the loop casts them to the enum.
        int order;
        bool descending;
        int secondOrder;
        bool secondDescending;
        const char* expected;
    };
    const Case cases[] = {
        {kOrderName, false, kOrderNone, false, " ORDER BY LOWER(pi.name) ASC "},
        {kOrderType, true, kOrderName, false, " ORDER BY LOWER(t.name) DESC , LOWER(pi.name) ASC "},
        // The direction follows the whole expression: featured presets stay first.
        {kOrderFeatured, true, kOrderNone, false, " ORDER BY pi.featured_idx, LOWER(pi.name) DESC "},
        {kOrderSoundDesigner, false, kOrderFavorite, true, " ORDER BY LOWER(sd.name) ASC , pi.favorite DESC "},
        {kOrderInstrument, false, kOrderPack, false, " ORDER BY LOWER(i.name) ASC , LOWER(p.name) ASC "},
        // A secondary key alone sorts nothing.
        {kOrderNone, false, kOrderName, false, ""},
        {8, false, kOrderName, false, ""},
        {-1, true, kOrderName, false, ""},
        {kOrderName, false, 8, true, " ORDER BY LOWER(pi.name) ASC "},
    };
    for (const auto& c : cases)
        EXPECT_EQ (Controller::BuildOrderByQueryPart (static_cast<PresetOrderResult> (c.order), c.descending,
                                                      static_cast<PresetOrderResult> (c.secondOrder),
                                                      c.secondDescending),
                   c.expected)
            << "order " << c.order << " then " << c.secondOrder;
}

// The stream itself is the state: the glue depends on what it already holds. The first empty
// condition must leave it untouched, or "(a)" would be introduced by " AND " instead of " WHERE ".
// Traced: "" stays "", then " WHERE (a)", then unchanged, then " WHERE (a) AND (b)".
TEST (CatalogueFilterStatement, WhereAndCaseOpensTheClauseOnceAndSkipsEmptyConditions)
{
    std::ostringstream where;
    Controller::whereAndCase (where, "");
    Controller::whereAndCase (where, "(a)");
    Controller::whereAndCase (where, "");
    Controller::whereAndCase (where, "(b)");
    EXPECT_EQ (where.str(), " WHERE (a) AND (b)");

    // Whatever was written before counts: a GROUP BY clause is followed by " AND ".
    std::ostringstream grouped;
    // The trailing space here and the leading space of " AND " are both kept, hence the two spaces
    // in the expected text.
    grouped << " GROUP BY x ";
    Controller::whereAndCase (grouped, "(c)");
    EXPECT_EQ (grouped.str(), " GROUP BY x  AND (c)");
}

// The caller's joins and conditions go inside the EXISTS subquery, which is tied to the outer row
// by the binding's column. The alias "t" turns into facet_t, which keeps it apart from the t that
// the joins use for Types.
TEST (CatalogueFilterStatement, WidgetNameQueries)
{
    using Binding = FilterWidgetQueries::Binding;
    struct Case
    {
        // Table, preset column, an optional extra column of the table with its value, and whether
        // the names are sorted. The extra pair lands outside the EXISTS, as in "facet_t.factory =
        // 1". The column may come with or without "pi."; the statement spells the prefix once
        // either way.
        Binding binding;
        // Passed with its own " WHERE ". When it is empty, the tie to the outer row has to open
        // the clause itself, as the Variations row shows.
        const char* where;
        const char* expected;
    };
    const Case cases[] = {
        {{"Types", "pi.type", "", "", true}, " WHERE (x)", "SELECT DISTINCT facet_t.name FROM Types facet_t WHERE EXISTS (SELECT 1 FROM Preset_Id pi  J WHERE (x) AND pi.type = facet_t.key_id) ORDER BY LOWER(facet_t.name) ASC"},
        {{"Packs", "pi.pack", "factory", "1", true}, " WHERE (x)", "SELECT DISTINCT facet_t.name FROM Packs facet_t WHERE EXISTS (SELECT 1 FROM Preset_Id pi  J WHERE (x) AND pi.pack = facet_t.key_id) AND facet_t.factory = 1 ORDER BY LOWER(facet_t.name) ASC"},
        {{"Variations", "instrument_variation_key_id", "instrument_id", "7", false}, "", "SELECT DISTINCT facet_t.name FROM Variations facet_t WHERE EXISTS (SELECT 1 FROM Preset_Id pi  J WHERE pi.instrument_variation_key_id = facet_t.key_id) AND facet_t.instrument_id = 7"},
        // Identifiers from a UI description that are not the schema's are never spelled into SQL.
        {{"Packs; DROP TABLE Packs", "pi.pack", "", "", true}, "", ""},
        {{"Packs", "pi.pack) OR (1=1", "", "", true}, "", ""},
        {{"Packs", "pi.pack", "name", "1 OR 1=1", true}, "", ""},
        {{"Packs", "pi.pack", "nothere", "1", true}, "", ""},
    };
    // A refused binding yields an empty string for the whole statement, not a statement with the
    // bad part left out. The value is checked as well as the names: "1 OR 1=1" is refused although
    // the column before it is accepted.
    for (const auto& c : cases)
        EXPECT_EQ (FilterWidgetQueries::buildNameMatchingQuery (c.binding, " J", c.where, "t"), c.expected)
            << c.binding.table << " / " << c.binding.column;
}

TEST (CatalogueFilterStatement, CharacteristicsMatchingQueryRefusesAnAliasThatIsNoIdentifier)
{
    // The alias is used here as given, without the facet_ prefix of the name queries. The
    // condition text " W" is followed directly by " AND ", so it stands for a clause that is
    // already open.
    EXPECT_EQ (FilterWidgetQueries::buildCharacteristicsMatchingQuery (" J", " W", "c"),
               "SELECT c.name FROM Characteristics c WHERE EXISTS (SELECT 1 FROM Preset_Characteristics facet_pc JOIN "
               "Preset_Id pi ON pi.key_id = facet_pc.preset_key  J W AND facet_pc.characteristic_key = c.key_id) "
               "ORDER BY LOWER(c.name) ASC");
    // The empty alias, one with a statement separator, one with a dot, one starting with a digit
    // and one with a space.
    for (const char* alias : {"", "c; DROP TABLE Packs", "c.x", "1c", "c name"})
    {
        EXPECT_EQ (FilterWidgetQueries::buildCharacteristicsMatchingQuery (" J", " W", alias), "") << alias;
        // This binding is accepted with the alias "t" in the test above, so the empty result here
        // comes from the alias alone.
        EXPECT_EQ (FilterWidgetQueries::buildNameMatchingQuery ({"Types", "pi.type", "", "", true}, " J", " W", alias),
                   "")
            << alias;
    }
}

//==============================================================================
/** A catalogue with every widget registered; the statements come from the log. */
class CatalogueBrowserStatement : public CatalogueFixture
{
protected:
    // lastFilterQuery reads statements back from the log, so the database category is opened at
    // debug level before a test body filters anything.
    void SetUp() override
    {
        CatalogueFixture::SetUp();
        LogCapture::EnableCategory ("database", eLogDebug);
    }

    // Returns the newest logged statement without its marker and line ending. With nothing logged
    // it returns an empty string, so a comparison fails plainly instead of calling back() on an
    // empty list.
    std::string lastFilterQuery() const
    {
        const auto lines = mSink.GetLinesWith ("[Filter Query] ");
        if (lines.empty())
            return {};
        // 15 is the length of the marker, including its trailing space.
        std::string statement = lines.back().substr (lines.back().find ("[Filter Query] ") + 15);
        // The empty check has to come first, because back() on an empty string is undefined.
        while (! statement.empty() && (statement.back() == '\n' || statement.back() == '\r'))
            statement.pop_back();
        return statement;
    }

    /** The 27 instrument-name conditions; their names are bound. */
    static std::string everyInstrumentByName()
    {
        std::string joined;
        // The std::string is needed for the concatenation, since two plain literals cannot be
        // added. Two instruments would give "( (i.name = ?) OR (i.name = ?) )".
        for (std::uint32_t i = 0; i < kInstrumentIdCount; ++i)
            joined += (i == 0 ? "" : " OR ") + std::string ("(i.name = ?)");
        return "( " + joined + " )";
    }

    // The values for the placeholders of everyInstrumentByName, in ascending id order. Both loops
    // run to the same count, so placeholders and names stay equal in number.
    static std::vector<SqlValue> everyInstrumentName()
    {
        std::vector<SqlValue> names;
        for (std::uint32_t i = 0; i < kInstrumentIdCount; ++i)
            names.emplace_back (GetInstrumentName (static_cast<InstrumentId> (i)));
        return names;
    }

    // Concatenates the lists in the order given. Callers list them in the order in which their
    // placeholders appear in the statement, because values are bound by position.
    static std::vector<SqlValue> join (std::initializer_list<std::vector<SqlValue>> lists)
    {
        std::vector<SqlValue> joined;
        for (const auto& list : lists)
            joined.insert (joined.end(), list.begin(), list.end());
        return joined;
    }

    // The defaults match filterPresetList called with no search, no favourites and name ascending,
    // so the built statement can be compared with the logged one.
    static PresetBrowserController::FilterStatements statementsByName (const PresetBrowserController& controller,
                                                                       const std::string& search = "",
                                                                       bool favourites = false,
                                                                       PresetOrderResult order = kOrderName)
    {
        return controller.BuildFilterStatements (search, favourites, order, false, kOrderNone, false);
    }

    static const std::string kResultQuery;
    static const std::string kJoins;
};

// The statement pieces spelled out, so that a changed constant shows.
const std::string CatalogueBrowserStatement::kResultQuery =
    "SELECT pi.key_id, pi.name AS pName, t.name AS tName, p.name AS pkName, pi.key_id AS pKey, pi.file_path AS pPath, "
    "sd.name AS sdName, p.name AS packName, t.name AS typeName, i.name AS iName, pi.key_id AS pID, "
    "pi.instrument_key, pi.favorite, p.factory, pi.mode, pi.featured_idx  FROM Preset_Id pi ";
// These are inner joins, so a preset without a matching row in one of the five tables drops out of
// the result. The aliases t, i, p and sd are the ones the select list and the sort clauses refer
// to.
const std::string CatalogueBrowserStatement::kJoins =
    "INNER JOIN Types t ON t.key_id = pi.type INNER JOIN Instruments i ON i.key_id = pi.instrument_key INNER JOIN "
    "Packs p ON p.key_id = pi.pack INNER JOIN Variations v ON v.key_id = pi.instrument_variation_key_id INNER JOIN "
    "Sound_Designers sd ON sd.key_id = pi.sound_designer ";

TEST_F (CatalogueBrowserStatement, NoFilterOnAProductServingTwoInstruments)
{
    PresetBrowserController controller (dbPath, nullptr,
                                        {GetInstrumentName (kInstrumentPellane), GetInstrumentName (kInstrumentKestrin3100)},
                                        "MULTI", false, false);
    // The widgets work on the controller's own database, so the controller has to exist first.
    FakeFilterWidgets widgets (controller.getDatabase());
    widgets.registerWith (controller);

    controller.filterPresetList ("", false, kOrderName, false, kOrderNone, false);

    // The test selects nothing, yet the statement still names every instrument. The unary plus
    // leaves the key's value unchanged; in SQLite it also keeps that term from using an index.
    const std::string statement = kResultQuery + kJoins + " WHERE (pi.hide_in_browser = 0) AND (+pi.instrument_key IN (?,?)) AND "
        + everyInstrumentByName() + " ORDER BY LOWER(pi.name) ASC ";
    EXPECT_EQ (lastFilterQuery(), statement);
    const auto statements = statementsByName (controller);
    // The rows come whole and in the list's order.
    EXPECT_EQ (statements.main.text, statement);
    // The two served instruments are bound as keys 3 and 5, ahead of the names, because the IN
    // list comes first in the text: 2 + 27 = 29 values.
    EXPECT_EQ (statements.main.values, join ({{std::int64_t (3), std::int64_t (5)}, everyInstrumentName()}));
}

// The list needs presets with both characteristics, which a single joined row cannot express, so
// it uses nested subqueries on the key. The other facets use a join and an IN list instead.
TEST_F (CatalogueBrowserStatement, TwoCharacteristicsAreASetOfKeysForTheListAndAJoinForTheOtherFacets)
{
    auto controller = openOnly();
    FakeFilterWidgets widgets (controller->getDatabase());
    widgets.registerWith (*controller);
    widgets.characteristics.SetSelected ({"Bright", "Dark"});

    controller->filterPresetList ("", false, kOrderName, false, kOrderNone, false);

    // The presets that carry both, beside the other conditions: no grouping.
    const std::string carryingBoth =
        "pi.key_id IN (SELECT pca0.preset_key FROM Preset_Characteristics pca0 WHERE pca0.characteristic_key = "
        "(SELECT key_id FROM Characteristics WHERE name = ?) AND EXISTS (SELECT 1 FROM Preset_Characteristics pca1 "
        "WHERE pca1.preset_key = pca0.preset_key AND pca1.characteristic_key = (SELECT key_id FROM Characteristics "
        "WHERE name = ?)))";
    // The characteristics condition comes first, so its two names must be the first bound values,
    // before the instrument keys and names.
    const std::string where = " WHERE " + carryingBoth + " AND (pi.hide_in_browser = 0) AND (+pi.instrument_key IN (?,?)) AND "
        + everyInstrumentByName();
    EXPECT_EQ (lastFilterQuery(), kResultQuery + kJoins + where + " ORDER BY LOWER(pi.name) ASC ");
    const std::vector<SqlValue> base = {std::string ("Bright"), std::string ("Dark")};
    const std::vector<SqlValue> served = {std::int64_t (1), std::int64_t (3)};
    const auto statements = statementsByName (*controller);
    EXPECT_EQ (statements.main.values, join ({base, served, everyInstrumentName()}));

    // The characteristics facet sees the main statement's conditions; the others
    // leave their own out and count a preset that carries either.
    const std::string joins = kJoins + FilterWidgetQueries::sCharacteristicsJoin;
    // Built from the plain joins, without the characteristics join, since this condition brings
    // its own subqueries.
    EXPECT_EQ (widgets.characteristics.lastMatchingQuery(),
               FilterWidgetQueries::buildCharacteristicsMatchingQuery (kJoins, where, "c"));
    // Both instrument conditions are missing here, the key list and the names, so the other
    // instruments stay on offer after one is picked. Only the two characteristic names remain to
    // be bound.
    EXPECT_EQ (widgets.instruments.lastMatchingQuery(),
               "SELECT DISTINCT facet_i.name FROM Instruments facet_i WHERE EXISTS (SELECT 1 FROM Preset_Id pi " + joins
                   + " WHERE c0.name IN ( ? , ? ) AND (pi.hide_in_browser = 0) AND pi.instrument_key = facet_i.key_id) "
                     "ORDER BY LOWER(facet_i.name) ASC");
    EXPECT_EQ (widgets.types.lastMatchingQuery(),
               "SELECT DISTINCT facet_t.name FROM Types facet_t WHERE EXISTS (SELECT 1 FROM Preset_Id pi " + joins
                   + " WHERE c0.name IN ( ? , ? ) AND (pi.hide_in_browser = 0) AND (+pi.instrument_key IN (?,?)) AND "
                   + everyInstrumentByName() + " AND pi.type = facet_t.key_id) ORDER BY LOWER(facet_t.name) ASC");
    // The factory test applies to the pack row and stands outside the EXISTS, after the tie to the
    // preset.
    EXPECT_EQ (widgets.factoryPacks.lastMatchingQuery(),
               "SELECT DISTINCT facet_p.name FROM Packs facet_p WHERE EXISTS (SELECT 1 FROM Preset_Id pi " + joins
                   + " WHERE c0.name IN ( ? , ? ) AND (pi.hide_in_browser = 0) AND (+pi.instrument_key IN (?,?)) AND "
                   + everyInstrumentByName()
                   + " AND pi.pack = facet_p.key_id) AND facet_p.factory = 1 ORDER BY LOWER(facet_p.name) ASC");

    // Each facet carries the values of its own conditions, in their order.
    std::vector<std::vector<SqlValue>> facetValues;
    for (const auto& facet : statements.facets)
        facetValues.push_back (facet.statement.values);
    // The second entry is the short one: two names, matching the two placeholders of the
    // instruments statement. The other four bind 2 + 2 + 27 = 31 values each.
    const std::vector<std::vector<SqlValue>> expected = {
        join ({base, served, everyInstrumentName()}), base, join ({base, served, everyInstrumentName()}),
        join ({base, served, everyInstrumentName()}), join ({base, served, everyInstrumentName()})};
    EXPECT_EQ (facetValues, expected);
}

TEST_F (CatalogueBrowserStatement, SearchTextIsBoundIntoThePatternAndFavouritesComeBeforeHidden)
{
    auto controller = openOnly();
    FakeFilterWidgets widgets (controller->getDatabase());
    widgets.registerWith (*controller);

    const auto statements = statementsByName (*controller, "it's", true, kOrderNone);
    // Favourites are compared with a literal and add no bound value. The search condition is the
    // last one, and kOrderNone leaves no sort clause after it.
    EXPECT_EQ (statements.main.text, kResultQuery + kJoins + " WHERE (favorite='1') AND (pi.hide_in_browser = 0) AND (+pi.instrument_key IN (?,?)) AND " + everyInstrumentByName() + " AND  pi.name LIKE ? ");
    // The wildcards are part of the bound value, and the quote in "it's" stays single because the
    // text is never spelled into the statement.
    EXPECT_EQ (statements.main.values.back(), SqlValue (std::string ("%it's%")));
}

TEST_F (CatalogueBrowserStatement, WithoutEveryWidgetNoConditionIsBuilt)
{
    auto controller = openOnly();
    FakeFilterWidgets widgets (controller->getDatabase());
    // Packs, types and characteristics are set one by one, but no instruments component is.
    controller->setPacksComponents (&widgets.factoryPacks, &widgets.userPacks);
    controller->setTypesComponent (&widgets.types);
    controller->setCharacteristicsComponent (&widgets.characteristics);
    widgets.characteristics.SetSelected ({"Bright", "Dark"});

    // The search text, the favourites flag and the two selected characteristics all leave no trace
    // in the statement; the sort clause is still written.
    controller->filterPresetList ("x", true, kOrderName, false, kOrderNone, false);

    // No WHERE, and no count rule without the join it counts.
    EXPECT_EQ (lastFilterQuery(), kResultQuery + kJoins + " ORDER BY LOWER(pi.name) ASC ");
}

TEST_F (CatalogueBrowserStatement, FilterQueryForFillingTheWidgetsKeepsOnlyTheBaseConditions)
{
    auto controller = openOnly();
    FakeFilterWidgets widgets (controller->getDatabase());
    widgets.registerWith (*controller);
    widgets.characteristics.SetSelected ({"Bright"});
    widgets.types.SetSelected ({"Lead"});

    // With the last argument true, the selections "Bright" and "Lead" and the instrument names are
    // left out, and so is the characteristics join. The text starts at the joins, without a
    // SELECT.
    EXPECT_EQ (controller->BuildFilterQuery ("", false, true),
               kJoins + " WHERE (pi.hide_in_browser = 0) AND (+pi.instrument_key IN (?,?))");
    // The extra parentheses are required: the preprocessor does not treat braces as grouping and
    // would split the macro argument at the comma.
    EXPECT_EQ (controller->BuildFilterStatement ("", false, true).values,
               (std::vector<SqlValue>{std::int64_t (1), std::int64_t (3)}));
}

} // namespace
} // namespace JuceQuorvelLib
} // namespace Quorvel
