/*
 * Turns the selections of the browser's filter widgets, the search text and the sort order into
 * SQL, runs it and hands the outcome back to the widgets. BuildFilterQueryParts collects one
 * condition per filter, with its values bound. BuildFilterStatements combines them into a main
 * statement for the list and one facet statement per widget for the names that remain available.
 * runFilterStatements reads the rows and names without calling a widget, and applyFilterResult
 * then updates the widgets. filterPresetList runs these steps in that order and keeps its
 * arguments in mLastQuery, from which later refreshes start.
 */
#include "PresetBrowser/PresetBrowserController.h"

#include "CLog.h"
#include "CTiming.h"
#include "PresetBrowser/FilterWidgetQueries.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <optional>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string_view>
#include <utility>

namespace Quorvel
{
namespace JuceQuorvelLib
{
// These strings are built from one another at static initialisation, which follows their order in
// the file, so a string must stay below those it uses. The 15 columns here, after the leading
// key_id of the SELECT, make 16; kResultColumns has to agree, because facet key columns are
// appended from that index on.
const std::string PresetBrowserController::sFilterSelectParam =
    " pi.name AS pName, t.name AS tName, p.name AS pkName, pi.key_id AS pKey, pi.file_path AS pPath, sd.name AS "
    "sdName, p.name AS packName, t.name AS typeName, i.name AS iName, pi.key_id AS pID, pi.instrument_key, "
    "pi.favorite, p.factory, pi.mode, pi.featured_idx ";
// Every join of the result statement follows a primary key, so each preset is
// one row already: a DISTINCT would sort every row of a full list once more.
const std::string PresetBrowserController::sFilterResultSelectDistinct =
    "SELECT pi.key_id," + PresetBrowserController::sFilterSelectParam;
const std::string PresetBrowserController::sFilterResultQuery =
    PresetBrowserController::sFilterResultSelectDistinct + " FROM Preset_Id pi ";
// The aliases t, i, p, v and sd are used by the sort expressions, the widget conditions and the
// facets. As these are inner joins, a preset whose type, instrument, pack, variation or designer
// key has no row in its table does not appear in the list.
const std::string PresetBrowserController::sFilterResultJoinQuery =
    "INNER JOIN Types t ON t.key_id = pi.type INNER JOIN Instruments i ON i.key_id = pi.instrument_key INNER JOIN "
    "Packs p ON p.key_id = pi.pack INNER JOIN Variations v ON v.key_id = pi.instrument_variation_key_id INNER JOIN "
    "Sound_Designers sd ON sd.key_id = pi.sound_designer ";

namespace
{
/** Puts a filter widget in its place. A missing widget is a UI description
    without a mandatory filter. */
void installWidget (ISmartFilledComponent*& place, ISmartFilledComponent* widget, const std::string& message)
{
    // Checked before the assignment, so a failed call leaves the widget installed earlier in
    // place.
    if (widget == nullptr)
        throw std::runtime_error (message);
    place = widget;
}
} // namespace

//==============================================================================
std::string PresetBrowserController::GetOderByTableAlias (PresetOrderResult order)
{
    switch (order)
    {
        case kOrderName:
            return "LOWER(pi.name)";
        case kOrderType:
            return "LOWER(t.name)";
        case kOrderSoundDesigner:
            return "LOWER(sd.name)";
        case kOrderFavorite:
            return "pi.favorite";
        case kOrderInstrument:
            return "LOWER(i.name)";
        case kOrderPack:
            return "LOWER(p.name)";
        case kOrderFeatured:
            // Two sort terms in one expression: presets that share a place, such as all those not
            // featured, are sorted by name. The direction added later follows the second term, so
            // featured_idx itself stays ascending.
            return "pi.featured_idx, LOWER(pi.name)";
        case kOrderNone:
        default:
            // Empty text stands for "no order" and is tested by both overloads of
            // BuildOrderByQueryPart.
            return {};
    }
}

std::string PresetBrowserController::BuildOrderByQueryPart (bool descending, const std::string& expression)
{
    if (expression.empty())
        return {};
    return expression + (descending ? " DESC " : " ASC ");
}

std::string PresetBrowserController::BuildOrderByQueryPart (PresetOrderResult order, bool orderDescending,
                                                            PresetOrderResult secondOrder,
                                                            bool secondOrderDescending)
{
    const std::string first = BuildOrderByQueryPart (orderDescending, GetOderByTableAlias (order));
    // Without a first order the second is ignored and the statement gets no ORDER BY at all.
    if (first.empty())
        return {};
    const std::string second = BuildOrderByQueryPart (secondOrderDescending, GetOderByTableAlias (secondOrder));
    // For example, kOrderType descending followed by kOrderName ascending gives " ORDER BY
    // LOWER(t.name) DESC , LOWER(pi.name) ASC ".
    return second.empty() ? " ORDER BY " + first : " ORDER BY " + first + ", " + second;
}

void PresetBrowserController::whereAndCase (std::ostream& stream, const std::string& condition)
{
    if (condition.empty())
        return;
    // Decides by position alone: at 0 the condition opens the WHERE, anywhere else it is added
    // with AND. Whatever was written to the stream before must therefore have opened a WHERE
    // already.
    if (stream.fail() || stream.tellp() != std::streampos (0))
        stream << " AND ";
    else
        stream << " WHERE ";
    stream << condition;
}

std::string PresetBrowserController::GetHiddenPresetsFilter (bool) const
{
    return "(pi.hide_in_browser = 0)";
}

//==============================================================================
namespace
{
/** The names of a facet's table by key, and which of them the main rows
    referred to. Catalogue keys are small and dense, so the keys index a plain
    array and a row costs one lookup. */
class NamesByKey
{
public:
    /** Reads the "key, name" rows of statement; false when they failed or their
        keys are too far apart to be indexed (the facet then runs its own statement). */
    bool load (const Database& database, const std::string& statement)
    {
        // The rows are held back first, because the size of the index array depends on the largest
        // key, known only at the end.
        std::vector<std::pair<std::int64_t, std::string>> rows;
        // Starting at -1 makes an empty table valid: the index array then has length 0 and see
        // ignores every key.
        std::int64_t largest = -1;
        bool usable = true;
        const int status = database.forEachRow (statement,
                                                [&] (const Database::Row& row)
                                                {
                                                    const auto key = row.integer (0);
                                                    const char* name = row.text (1);
                                                    // One missing or negative key spoils the whole load,
                                                    // since presets pointing to it could not be counted.
                                                    // The flag is examined after the walk, which still
                                                    // runs to its end.
                                                    if (! key || *key < 0)
                                                    {
                                                        usable = false;
                                                        return;
                                                    }
                                                    // A row without a name is skipped and does not fail
                                                    // the load; its key then has no index and see passes
                                                    // over it.
                                                    if (name != nullptr)
                                                    {
                                                        largest = std::max (largest, *key);
                                                        rows.emplace_back (*key, name);
                                                    }
                                                });
        // Bounds the memory by the number of rows. With 10 rows the limit is 16 * 10 + 65536 =
        // 65696: a largest key of 65695 is accepted, 65696 is refused. Returning here leaves
        // mLoaded false, which sends the facet to its own statement.
        if (status != 0 || ! usable || largest >= static_cast<std::int64_t> (16 * rows.size() + 65536))
            return false;
        // -1 marks a key without a name. Rows (5, "A") and (2, "B") give an array of 6 entries
        // with 0 at key 5, 1 at key 2 and -1 elsewhere.
        mIndexOfKey.assign (static_cast<std::size_t> (largest + 1), -1);
        mNames.clear();
        for (auto& [key, name] : rows)
        {
            // The index is taken before the name is pushed, so it points to the entry about to be
            // added. If a key came twice, the later row would win.
            mIndexOfKey[static_cast<std::size_t> (key)] = static_cast<int> (mNames.size());
            mNames.push_back (std::move (name));
        }
        mSeen.assign (mNames.size(), 0);
        mLoaded = true;
        return true;
    }

    /** Whether load gave the names: the facet's names are then those seen. */
    bool loaded() const noexcept { return mLoaded; }

    void see (std::optional<std::int64_t> key)
    {
        // A null key, a key beyond the table or a key without a name is ignored. The bounds test
        // also makes the call harmless before load, when the array is empty.
        if (key && *key >= 0 && *key < static_cast<std::int64_t> (mIndexOfKey.size()))
            if (const int index = mIndexOfKey[static_cast<std::size_t> (*key)]; index >= 0)
                mSeen[static_cast<std::size_t> (index)] = 1;
    }

    /** The names seen, each once, in the order of the statement's rows. */
    std::vector<std::string> seenNames() const
    {
        std::vector<std::string> names;
        // Two keys may carry the same name, which must be shown once. The views point into mNames,
        // which stays unchanged while they live, so no name is copied just for the comparison.
        std::set<std::string_view> distinct;
        for (std::size_t i = 0; i < mNames.size(); ++i)
            if (mSeen[i] != 0 && distinct.insert (mNames[i]).second)
                names.push_back (mNames[i]);
        return names;
    }

private:
    // Position in mNames for each key, or -1.
    std::vector<int> mIndexOfKey;
    std::vector<std::string> mNames;
    // Runs parallel to mNames: nonzero once a main row has referred to that name.
    std::vector<char> mSeen;
    bool mLoaded = false;
};
} // namespace

//==============================================================================
PresetBrowserController::FilterQueryParts PresetBrowserController::BuildFilterQueryParts (
    const std::string& searchText, bool favoritesOnly, bool withoutWidgetFilters) const
{
    FilterQueryParts parts;
    BoundSql characteristics, factory, user;
    if (! withoutWidgetFilters)
    {
        // The characteristics condition is built here from the selected names, so
        // that they are bound: they come from preset files and imports.
        if (mCharacteristicsComponent != nullptr)
        {
            // The same names give two conditions. The first matches presets with any of them and
            // needs the characteristics join; the second matches presets with all of them through
            // a subquery on pi.key_id and needs no join.
            const auto names = mCharacteristicsComponent->GetSelectedNames();
            characteristics = characteristicsCondition (names);
            parts.allCharacteristics = allCharacteristicsCondition (names);
            if (! characteristics.empty())
            {
                parts.joins += FilterWidgetQueries::sCharacteristicsJoin;
                parts.characteristicsCount = static_cast<int> (names.size());
            }
        }
        factory = widgetCondition (mFactoryPacksComponent);
        user = widgetCondition (mUserPacksComponent);
        parts.types = widgetCondition (mTypesComponent);
        parts.instruments = widgetCondition (mInstrumentsComponent);
    }

    // Factory and user packs come from two widgets but filter the same pi.pack. A preset has one
    // pack, so joining the two selections with AND would match nothing; OR lets either widget's
    // choice through. The brackets keep that OR apart from the conditions added around it.
    if (! factory.empty() && ! user.empty())
    {
        parts.packs.text = "( ";
        parts.packs.append (factory);
        parts.packs.text += " OR ";
        parts.packs.append (user);
        parts.packs.text += " )";
    }
    else
    {
        parts.packs = factory.empty() ? user : factory;
    }

    // With no instrument chosen a product sees only the instruments it serves.
    if (parts.instruments.empty() && mModel.hasInstrumentIds())
    {
        // One placeholder is added per value, in the same order: two instruments give "?,?" and
        // two bound integers. std::stoll throws if an id is not a number.
        std::string placeholders;
        for (const auto& id : mModel.getInstrumentIds())
        {
            placeholders += placeholders.empty() ? "?" : ",?";
            parts.instruments.values.emplace_back (static_cast<std::int64_t> (std::stoll (id)));
        }
        // The served instruments hold most of the catalogue: the unary plus keeps
        // SQLite from reading the presets through their index when a filter's
        // own index finds far fewer.
        parts.instruments.text = "(+pi.instrument_key IN (" + placeholders + "))";
    }

    // An instrument whose variations are not filtered lets all its presets through.
    if (! withoutWidgetFilters)
    {
        // One alternative per instrument: either its chosen variation keys or, without such a
        // choice, its name. If only the first of two instruments has variations selected, the
        // result reads "( (column=?) OR (i.name = ?) )", which narrows the first and keeps the
        // second whole. A missing widget and a refused condition count as no choice.
        parts.variations.text = "( ";
        for (std::uint32_t i = 0; i < kInstrumentIdCount; ++i)
        {
            BoundSql condition = widgetCondition (mVariationsComponents[i]);
            if (condition.empty())
                condition = {"(i.name = ?)", {SqlValue (GetInstrumentName (static_cast<InstrumentId> (i)))}};
            // The index is enough to place the separator, because each turn appends a condition
            // that is not empty.
            if (i != 0)
                parts.variations.text += " OR ";
            parts.variations.append (condition);
        }
        parts.variations.text += " )";
    }

    // base and baseAll differ in the characteristics condition alone. base refers to the joined
    // alias c0, so it must go into a statement that also carries parts.joins.
    parts.base.addCondition (characteristics);
    parts.baseAll.addCondition (parts.allCharacteristics);
    for (auto* base : {&parts.base, &parts.baseAll})
    {
        base->addCondition ({favoritesOnly ? "(favorite='1')" : "", {}});
        base->addCondition ({GetHiddenPresetsFilter (withoutWidgetFilters), {}});
    }

    // "%" and "_" typed by the user keep their pattern meaning, so a search for
    // a_c finds "abc"; the text itself is bound. LIKE already matches ASCII
    // letters without regard to case, as LOWER on both sides would, without
    // lowering every name of the catalogue first.
    if (! searchText.empty())
        parts.search = {" pi.name LIKE ? ", {SqlValue ("%" + searchText + "%")}};
    return parts;
}

BoundSql PresetBrowserController::characteristicsCondition (const std::vector<std::string>& names)
{
    BoundSql condition;
    if (names.empty())
        return condition;
    // c0 is the alias brought in by sCharacteristicsJoin, so this condition cannot stand in a
    // statement without that join. Two names give "c0.name IN ( ? , ? )". As it matches one joined
    // row per name, a preset carrying both comes out twice.
    condition.text = "c0.name IN ( ";
    for (std::size_t i = 0; i < names.size(); ++i)
    {
        condition.text += i == 0 ? "?" : " , ?";
        condition.values.emplace_back (names[i]);
    }
    condition.text += " )";
    return condition;
}

BoundSql PresetBrowserController::allCharacteristicsCondition (const std::vector<std::string>& names)
{
    BoundSql condition;
    if (names.empty())
        return condition;
    // Adds the value and returns its placeholder text together. Calls must therefore follow the
    // order in which the texts stand in the statement, or the names would be bound to the wrong
    // places.
    auto keyOf = [&condition] (const std::string& name)
    {
        condition.values.emplace_back (name);
        // A name not in the table makes this subquery NULL. A comparison with NULL is not true, so
        // the condition then matches no preset.
        return std::string ("(SELECT key_id FROM Characteristics WHERE name = ?)");
    };

    // The presets of the first name that also carry each further one: one pass
    // over the index of one characteristic, without grouping all their rows.
    // A name given twice can never be carried twice, so such a list keeps the
    // counting form, which then matches no preset.
    const std::set<std::string> distinct (names.begin(), names.end());
    if (distinct.size() == names.size())
    {
        condition.text = "pi.key_id IN (SELECT pca0.preset_key FROM Preset_Characteristics pca0 WHERE "
                         "pca0.characteristic_key = "
            + keyOf (names.front());
        // The first name drives the subquery, so the loop begins at 1. Names A, B and C give pca0
        // for A plus two EXISTS tests, pca1 for B and pca2 for C, with the values bound as A, B,
        // C.
        for (std::size_t i = 1; i < names.size(); ++i)
        {
            const std::string alias = "pca" + std::to_string (i);
            condition.text += " AND EXISTS (SELECT 1 FROM Preset_Characteristics " + alias + " WHERE " + alias
                + ".preset_key = pca0.preset_key AND " + alias + ".characteristic_key = " + keyOf (names[i]) + ")";
        }
        condition.text += ")";
        return condition;
    }

    condition.text = "pi.key_id IN (SELECT pca.preset_key FROM Preset_Characteristics pca JOIN Characteristics ca ON "
                     "pca.characteristic_key = ca.key_id WHERE ca.name IN (";
    for (std::size_t i = 0; i < names.size(); ++i)
    {
        condition.text += i == 0 ? "?" : ", ?";
        condition.values.emplace_back (names[i]);
    }
    condition.text += ") GROUP BY pca.preset_key HAVING COUNT(*) = ?)";
    // Bound last because its placeholder comes after those of the names. It counts the list with
    // its repeats: for A, A it is 2, while the IN list finds the link to A once.
    condition.values.emplace_back (static_cast<std::int64_t> (names.size()));
    return condition;
}

BoundSql PresetBrowserController::widgetCondition (ISmartFilledComponent* widget) const
{
    if (widget == nullptr)
        return {};
    std::string condition, unusedJoins;
    // The widget returns finished text with the keys written into it, joined by OR because a
    // preset needs to match just one selected name. The joins it offers are dropped, as
    // sFilterResultJoinQuery already joins the tables.
    widget->buildFilter (" OR ", condition, unusedJoins);
    BoundSql bound;
    if (! condition.empty() && ! bindKeyCondition (condition, bound))
    {
        // A condition of another form would be spliced into the statement unchecked.
        logger().buildLog ("database", eLogError, QUORVEL_HERE, "Filter condition refused: ", condition);
        // The filter is treated as unset, so the list shows more presets instead of the query
        // failing. Anything bindKeyCondition had put into bound before refusing is discarded.
        return {};
    }
    return bound;
}

bool PresetBrowserController::bindKeyCondition (const std::string& condition, BoundSql& bound)
{
    // "(" column "=" key, then separator column "=" key ..., then ")": the form a
    // filter widget gives for the keys of its selected names.
    bound = {};
    if (condition.size() < 2 || condition.front() != '(' || condition.back() != ')')
        return false;
    // Index of the closing bracket. Each scan below stops there, so the bracket is not read as
    // part of a column or a key.
    const std::size_t end = condition.size() - 1;
    std::size_t at = 1;
    bound.text = "(";
    for (;;)
    {
        const std::size_t columnStart = at;
        while (at < end && (std::isalnum (static_cast<unsigned char> (condition[at])) != 0 || condition[at] == '_' || condition[at] == '.'))
            ++at;
        const std::string column = condition.substr (columnStart, at - columnStart);
        // A column name cannot be bound, so it is kept as text; that is why it must be a known
        // column of Preset_Id. The test of at refuses text that ends before "=", such as "()".
        const std::string bare = FilterWidgetQueries::bareColumn (column);
        if (bare.empty() || ! PresetBrowserModel::IsSchemaIdentifier ("Preset_Id", bare) || at >= end
            || condition[at] != '=')
            return false;
        // Steps over "=". The scan takes an optional minus and then digits; a lone minus or an
        // empty key is left for IsDecimalLiteral to judge.
        const std::size_t keyStart = ++at;
        if (at < end && condition[at] == '-')
            ++at;
        while (at < end && std::isdigit (static_cast<unsigned char> (condition[at])) != 0)
            ++at;
        const std::string key = condition.substr (keyStart, at - keyStart);
        if (! PresetBrowserModel::IsDecimalLiteral (key))
            return false;
        // If its column is accepted, "(type=4 OR type=9)" becomes "(type=? OR type=?)" with the
        // values 4 and 9.
        bound.text += column + "=?";
        bound.values.emplace_back (static_cast<std::int64_t> (std::stoll (key)));
        // The key must end exactly at the closing bracket. Otherwise a separator has to follow,
        // and any other character refuses the whole condition.
        if (at == end)
            break;
        std::string separator;
        for (const char* candidate : {" OR ", " AND "})
            if (condition.compare (at, std::strlen (candidate), candidate) == 0)
                separator = candidate;
        if (separator.empty())
            return false;
        bound.text += separator;
        // After a separator the loop demands another column, so a condition ending in " OR )" is
        // refused.
        at += separator.size();
    }
    bound.text += ")";
    return true;
}

BoundSql PresetBrowserController::BuildFilterStatement (const std::string& searchText, bool favoritesOnly,
                                                        bool withoutWidgetFilters) const
{
    auto parts = BuildFilterQueryParts (searchText, favoritesOnly, withoutWidgetFilters);
    // Uses base, the form that accepts any selected characteristic, and so needs parts.joins. The
    // list's own statement in BuildFilterStatements uses baseAll instead. The result starts at the
    // joins: a caller has to put its SELECT and FROM in front.
    BoundSql statement{sFilterResultJoinQuery + parts.joins, {}};
    BoundSql where = parts.base;
    for (const auto* part : {&parts.packs, &parts.types, &parts.instruments, &parts.variations, &parts.search})
        where.addCondition (*part);
    statement.append (where);
    return statement;
}

std::string PresetBrowserController::BuildFilterQuery (const std::string& searchText, bool favoritesOnly,
                                                       bool withoutWidgetFilters) const
{
    // The text keeps its "?" placeholders while the values are dropped, so it cannot be run with
    // its filters as it stands.
    return BuildFilterStatement (searchText, favoritesOnly, withoutWidgetFilters).text;
}

PresetBrowserController::FilterStatements PresetBrowserController::BuildFilterStatements (
    const std::string& searchText, bool favoritesOnly, PresetOrderResult order, bool orderDescending,
    PresetOrderResult secondOrder, bool secondOrderDescending) const
{
    FilterStatements statements;
    FilterQueryParts parts;
    // Until these five widgets are set, parts stays as constructed and no search or widget
    // condition is built. The variation and playlist widgets are not required.
    const bool widgetsRegistered = mCharacteristicsComponent != nullptr && mTypesComponent != nullptr
        && mFactoryPacksComponent != nullptr && mUserPacksComponent != nullptr
        && mInstrumentsComponent != nullptr;
    if (widgetsRegistered)
        parts = BuildFilterQueryParts (searchText, favoritesOnly, false);

    // Each facet leaves its own widget's condition out, so a widget shows which
    // of its other names would still give presets.
    auto withParts = [&parts] (std::initializer_list<const BoundSql*> list)
    {
        BoundSql where = parts.base;
        for (const auto* part : list)
            where.addCondition (*part);
        return where;
    };
    // Leaves the variations out as well, since their condition also names instruments and would
    // hide the others. The instrument facet and the variation facets both use it.
    const BoundSql withoutInstruments = withParts ({&parts.packs, &parts.types, &parts.search});
    const BoundSql withoutTypes = withParts ({&parts.packs, &parts.instruments, &parts.variations, &parts.search});
    // Serves both pack widgets, whose selections form the single condition parts.packs. A choice
    // in one therefore does not shrink the names offered by the other.
    const BoundSql withoutPacks = withParts ({&parts.types, &parts.instruments, &parts.variations, &parts.search});

    // The main statement and the characteristics facet list the presets that
    // carry every selected characteristic, found as a set of keys beside the
    // other conditions rather than by grouping the rows of the characteristics
    // join. The other facets count a preset that carries any one of them, so
    // they keep that join: DISTINCT folds the rows it repeats.
    BoundSql where = parts.baseAll;
    for (const auto* part : {&parts.packs, &parts.types, &parts.instruments, &parts.variations, &parts.search})
        where.addCondition (*part);

    // The main statement does without the characteristics join because baseAll tests pi.key_id.
    // The facets built on base need joinText, without which c0 would be unknown.
    const std::string mainJoinText = sFilterResultJoinQuery;
    const std::string joinText = sFilterResultJoinQuery + parts.joins;

    // A facet that leaves out only conditions that are empty lists the presets
    // of the main statement (a preset that carries the one selected
    // characteristic carries all of them): its names are read off the main rows,
    // which then carry the column of their keys after the result columns,
    // instead of a statement of its own that visits the presets of every name again.
    const bool anyIsAll = parts.characteristicsCount <= 1;
    std::vector<std::string> mainColumns;
    auto facet = [&statements, &mainColumns] (ISmartFilledComponent* widget, const std::string& facetJoins,
                                              const BoundSql& facetWhere, const char* alias, bool sameAsMain)
    {
        if (widget == nullptr)
            return;
        FacetStatement statement;
        statement.widget = widget;
        // Built even when the names may be read off the main rows, because runFilterStatements
        // falls back on it if the keyed names cannot be loaded.
        statement.statement = {widget->BuildMatchingQuery (facetJoins, facetWhere.text, alias), facetWhere.values};
        if (const auto keyed = sameAsMain ? widget->BuildKeyedNamesQuery() : FilterWidgetQueries::KeyedNamesQuery{};
            ! keyed.empty())
        {
            // Facets on the same column share one added column, so two pack widgets naming the
            // same one make the main rows a single column wider.
            auto column = std::find (mainColumns.begin(), mainColumns.end(), keyed.column);
            if (column == mainColumns.end())
                column = mainColumns.insert (mainColumns.end(), keyed.column);
            // The first added column has index kResultColumns, the second kResultColumns + 1. The
            // order of mainColumns must thus be the order in which they are appended to the SELECT
            // below.
            statement.mainColumn = kResultColumns + static_cast<int> (column - mainColumns.begin());
            statement.keyedNames = keyed.statement;
        }
        statements.facets.push_back (std::move (statement));
    };
    // Takes the main statement's conditions, own selection included: it offers the characteristics
    // found on presets that already carry all the selected ones, so each further choice narrows
    // the list.
    facet (mCharacteristicsComponent, mainJoinText, where, "c", false);
    facet (mInstrumentsComponent, joinText, withoutInstruments, "i", false);
    if (mTypesComponent != nullptr && mFactoryPacksComponent != nullptr && mUserPacksComponent != nullptr)
    {
        // With no pack chosen, leaving the packs condition out changes nothing, so the main rows
        // hold the same presets. With two or more characteristics that fails: the facet accepts
        // any of them, the main rows need all.
        facet (mFactoryPacksComponent, joinText, withoutPacks, "p", anyIsAll && parts.packs.empty());
        facet (mUserPacksComponent, joinText, withoutPacks, "p", anyIsAll && parts.packs.empty());
        facet (mTypesComponent, joinText, withoutTypes, "t", anyIsAll && parts.types.empty());
    }
    for (auto* widget : mVariationsComponents)
        facet (widget, joinText, withoutInstruments, "v", false);

    // The rows come whole and in the list's order: nothing is read again or sorted later.
    std::string select = sFilterResultSelectDistinct;
    for (const auto& column : mainColumns)
        select += ", pi." + column;
    statements.main = {select + " FROM Preset_Id pi " + mainJoinText, {}};
    // The conditions must be appended before the ORDER BY text, which has to close the statement
    // and binds no value.
    statements.main.append (where);
    statements.main.text += BuildOrderByQueryPart (order, orderDescending, secondOrder, secondOrderDescending);

    // The variation widgets follow the instrument selection of this query.
    statements.followInstruments = mInstrumentId == kInstrumentToneField;
    // The selection is copied along with the statements, so applyFilterResult works with the one
    // they were built from, even if the widget has changed by then.
    if (statements.followInstruments && mInstrumentsComponent != nullptr)
        statements.selectedInstruments = mInstrumentsComponent->GetSelectedNames();
    return statements;
}

void PresetBrowserController::filterPresetList (const std::string& searchText, bool favoritesOnly,
                                                PresetOrderResult order, bool orderDescending,
                                                PresetOrderResult secondOrder, bool secondOrderDescending)
{
    // The final -1, like the reset of mLastPlaylistIndex below, records that this list does not
    // come from a playlist.
    mLastQuery = {searchText, favoritesOnly, order, orderDescending, secondOrder, secondOrderDescending, -1};
    CTiming timing ("Time to filterPresetList");
    mLastPlaylistIndex = -1;

    const auto statements =
        BuildFilterStatements (searchText, favoritesOnly, order, orderDescending, secondOrder, secondOrderDescending);
    // Has to precede the run, which adds its rows to mResultList one by one.
    mModel.resetValidResultSize();
    const auto result = runFilterStatements (getDatabase(), statements, mModel.mResultList);
    applyFilterResult (statements, result);
}

PresetBrowserController::FilterResult PresetBrowserController::runFilterStatements (
    const Database& database, const FilterStatements& statements, ResultList& rows)
{
    logger().buildLog ("database", eLogDebug, "[Filter Query] ", statements.main.text);

    // The names of the facets read off the main rows, before the rows come.
    std::vector<NamesByKey> keyedNames (statements.facets.size());
    std::vector<std::size_t> rowFacets;
    // The names must be loaded before the main statement runs, as its rows are seen once. A failed
    // load keeps the facet out of rowFacets and leaves it to its own statement below.
    for (std::size_t i = 0; i < statements.facets.size(); ++i)
        if (statements.facets[i].mainColumn > 0 && keyedNames[i].load (database, statements.facets[i].keyedNames))
            rowFacets.push_back (i);

    database.forEachRow (statements.main.text, statements.main.values,
                         [&rows, &keyedNames, &rowFacets, &statements] (const Database::Row& row)
                         {
                             // Each row is read straight into a new entry of the list, and the
                             // same visit marks the names its keys refer to.
                             readResultRow (row, rows.emplace_back());
                             for (const auto i : rowFacets)
                                 keyedNames[i].see (row.integer (statements.facets[i].mainColumn));
                         });

    FilterResult result;
    result.matchingNames.reserve (statements.facets.size());
    for (std::size_t i = 0; i < statements.facets.size(); ++i)
    {
        const auto& facet = statements.facets[i];
        std::vector<std::string> names;
        // Tested by loaded, not by whether names were found: an empty result after a successful
        // load is a valid answer and must not start the second query.
        if (keyedNames[i].loaded())
            names = keyedNames[i].seenNames();
        // A widget bound to no table gives no statement, and so no names.
        else if (! facet.statement.text.empty())
            database.execute (facet.statement.text, facet.statement.values,
                              [&names] (int columns, char** cells, char**)
                              {
                                  if (columns >= 1 && cells[0] != nullptr)
                                      names.emplace_back (cells[0]);
                                  return 0;
                              });
        // One entry is added per facet, even an empty one, because applyFilterResult pairs names
        // and widgets by index.
        result.matchingNames.push_back (std::move (names));
    }
    return result;
}

void PresetBrowserController::applyFilterResult (const FilterStatements& statements, const FilterResult& result)
{
    for (std::size_t i = 0; i < statements.facets.size() && i < result.matchingNames.size(); ++i)
        statements.facets[i].widget->SetMatchingNames (result.matchingNames[i]);

    // Without this, a product that serves its own instrument would have its variation widgets
    // hidden whenever no instrument name is selected.
    if (! statements.followInstruments)
        return;
    for (std::uint32_t i = 0; i < kInstrumentIdCount; ++i)
    {
        auto* widget = mVariationsComponents[i];
        if (widget == nullptr)
            continue;
        const std::string name = GetInstrumentName (static_cast<InstrumentId> (i));
        const auto& selected = statements.selectedInstruments;
        // Instruments are matched by name, as the widget reports its selection in names. With
        // nothing selected, all variation widgets are hidden.
        const bool shown = std::find (selected.begin(), selected.end(), name) != selected.end();
        widget->setFilterVisible (shown);
        if (! shown)
        {
            // A hidden widget must not keep filtering the next query.
            widget->SetSelected ({});
            // The old highlight is read before it is cleared, so that just that item is refreshed;
            // -1 means there was none.
            const int highlighted = widget->getHighlightedIndex();
            widget->setHighlightedIndex (-1);
            if (highlighted >= 0)
                widget->updateComponent (highlighted);
        }
    }
}

//==============================================================================
void PresetBrowserController::FilterSelected()
{
    // Choosing a filter leaves playlist mode. With a browser attached the query is left to it;
    // otherwise the last query runs again with the new selections.
    mPlaylistMode = false;
    if (mPresetBrowser != nullptr)
        mPresetBrowser->filterResultList (true);
    else
        filterPresetListFromLastQuery();
}

void PresetBrowserController::filterPresetListFromLastQuery()
{
    // A copy is needed: filterPresetList takes the search text by reference and overwrites
    // mLastQuery as its first step.
    const LastQuery last = mLastQuery;
    filterPresetList (last.searchText, last.favoritesOnly, last.order, last.orderDescending, last.secondOrder,
                      last.secondOrderDescending);
}

void PresetBrowserController::ClearFilterPresetListKeepSort()
{
    if (mPresetBrowser != nullptr)
        mPresetBrowser->clearSearchBarText();

    // Gathers every filter widget, including hidden ones and the playlists, which
    // GetAllVisitableFilters leaves out. Some may not be set, hence the null test in the loop.
    std::vector<ISmartFilledComponent*> widgets{mFactoryPacksComponent, mUserPacksComponent, mTypesComponent,
                                                mCharacteristicsComponent};
    widgets.insert (widgets.end(), mVariationsComponents.begin(), mVariationsComponents.end());
    widgets.push_back (mPlaylistsComponent);
    widgets.push_back (mInstrumentsComponent);
    for (auto* widget : widgets)
        if (widget != nullptr)
            widget->clearSelection();

    // The selections are cleared by now, so the new statements find none. The search text and the
    // favourites flag are reset too, and just the two sort orders are carried over.
    const LastQuery last = mLastQuery;
    filterPresetList ("", false, last.order, last.orderDescending, last.secondOrder, last.secondOrderDescending);
    if (mPresetBrowser != nullptr)
    {
        mPresetBrowser->filterResultList (false);
        mPresetBrowser->setSelectedPreset (mModel.mSelectedPreset, mModel.mSelectedPresetPath);
    }
}

void PresetBrowserController::clearFilterPresetList (const std::string& searchText, bool favoritesOnly,
                                                     PresetOrderResult order, bool orderDescending,
                                                     PresetOrderResult secondOrder, bool secondOrderDescending)
{
    std::vector<ISmartFilledComponent*> widgets{mFactoryPacksComponent, mUserPacksComponent, mTypesComponent,
                                                mCharacteristicsComponent};
    widgets.insert (widgets.end(), mVariationsComponents.begin(), mVariationsComponents.end());
    widgets.push_back (mPlaylistsComponent);
    widgets.push_back (mInstrumentsComponent);
    for (auto* widget : widgets)
        if (widget != nullptr)
            widget->clearSelection();

    // Runs after the clearing, since the statements read the widgets' selections at the time they
    // are built. Unlike ClearFilterPresetListKeepSort, it takes search text, favourites flag and
    // order from the caller and leaves the browser alone.
    filterPresetList (searchText, favoritesOnly, order, orderDescending, secondOrder, secondOrderDescending);
}

void PresetBrowserController::ClearAllFilters()
{
    // The list holds no null entry, so no test is needed. No query is started: the caller has to
    // refresh the results.
    for (auto* widget : GetAllVisitableFilters())
        widget->clearSelection();
}

std::vector<ISmartFilledComponent*> PresetBrowserController::GetAllVisitableFilters() const
{
    // Types and packs are listed whenever they are set. Characteristics and instruments also need
    // a visible parent, and a variation widget must be visible itself, which applyFilterResult
    // decides where it follows the instruments.
    std::vector<ISmartFilledComponent*> filters;
    for (auto* widget : {mTypesComponent, mFactoryPacksComponent, mUserPacksComponent})
        if (widget != nullptr)
            filters.push_back (widget);
    if (mCharacteristicsComponent != nullptr && mCharacteristicsComponent->isFilterParentVisible())
        filters.push_back (mCharacteristicsComponent);
    if (mInstrumentsComponent != nullptr && mInstrumentsComponent->isFilterParentVisible())
        filters.push_back (mInstrumentsComponent);
    for (auto* widget : mVariationsComponents)
        if (widget != nullptr && widget->isFilterVisible())
            filters.push_back (widget);
    return filters;
}

void PresetBrowserController::ClearUglyUIData()
{
    // Forgets the pointers without deleting anything. The null tests throughout this code then
    // skip the widgets, and BuildFilterStatements builds no widget conditions until they are set
    // again.
    mPresetBrowser = nullptr;
    mFactoryPacksComponent = nullptr;
    mUserPacksComponent = nullptr;
    mTypesComponent = nullptr;
    mCharacteristicsComponent = nullptr;
    mVariationsComponents.fill (nullptr);
    mPlaylistsComponent = nullptr;
    mInstrumentsComponent = nullptr;
}

//==============================================================================
void PresetBrowserController::setPacksComponents (ISmartFilledComponent* factoryPacks,
                                                  ISmartFilledComponent* userPacks)
{
    // Both are tested before either is stored, so a failure cannot leave one new widget beside an
    // old one.
    if (factoryPacks == nullptr || userPacks == nullptr)
        throw std::runtime_error ("Failed to load mandatory banks filters");
    mFactoryPacksComponent = factoryPacks;
    mUserPacksComponent = userPacks;
}

void PresetBrowserController::setTypesComponent (ISmartFilledComponent* types)
{
    installWidget (mTypesComponent, types, "Failed to load mandatory types filters");
}

void PresetBrowserController::setCharacteristicsComponent (ISmartFilledComponent* characteristics)
{
    installWidget (mCharacteristicsComponent, characteristics,
                   "Failed to load mandatory characteristcs filter");
}

void PresetBrowserController::setVariationsComponent (ISmartFilledComponent* variations, InstrumentId instrument)
{
    // The array is indexed by instrument value; at throws std::out_of_range for a value beyond it,
    // before the widget is looked at.
    installWidget (mVariationsComponents.at (static_cast<std::size_t> (instrument)), variations,
                   "Failed to load mandatory variations filter for instrument " + GetInstrumentName (instrument) + ". You should probably increment VARIATIONS_NB on "
                                                                                                                   "JQL/data/resources/gui_xml/gui-preset-browser.xml");
}

void PresetBrowserController::setPlaylistsComponent (ISmartFilledComponent* playlists)
{
    installWidget (mPlaylistsComponent, playlists, "Failed to load mandatory playlists filter");
}

void PresetBrowserController::setInstrumentsComponent (ISmartFilledComponent* instruments)
{
    installWidget (mInstrumentsComponent, instruments, "Failed to load mandatory instrument filter");
}

} // namespace JuceQuorvelLib
} // namespace Quorvel
