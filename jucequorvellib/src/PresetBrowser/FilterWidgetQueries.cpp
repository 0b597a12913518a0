#include "PresetBrowser/FilterWidgetQueries.h"

#include "CLog.h"
#include "PresetBrowser/Database.h"
#include "PresetBrowser/PresetBrowserModel.h"

#include <algorithm>
#include <cctype>

namespace Quorvel
{
namespace JuceQuorvelLib
{
const std::string FilterWidgetQueries::sCharacteristicsJoin =
    " JOIN Preset_Characteristics pc0 ON pi.key_id = pc0.preset_key JOIN Characteristics c0 ON "
    "pc0.characteristic_key = c0.key_id ";

namespace
{
/** The Preset_Id column a widget's condition tests, with or without its "pi." alias. */
bool isPresetColumn (const std::string& column)
{
    const std::string bare = FilterWidgetQueries::bareColumn (column);
    return ! bare.empty() && PresetBrowserModel::IsSchemaIdentifier ("Preset_Id", bare);
}

/** The keys of rows of table whose name is one of names, looked up with the names
    bound (they are the user's own tags), each a catalogue integer. */
std::vector<std::string> keysOfNames (const Database& database, const std::string& table,
                                      const std::vector<std::string>& names, const std::string& extraCondition,
                                      std::vector<SqlValue> values)
{
    std::string sql = "SELECT key_id FROM " + table + " WHERE name IN (";
    std::vector<SqlValue> bound;
    for (const auto& name : names)
    {
        sql += bound.empty() ? "?" : ", ?";
        bound.emplace_back (name);
    }
    sql += ")" + extraCondition;
    bound.insert (bound.end(), values.begin(), values.end());

    std::vector<std::string> keys;
    database.execute (sql, bound,
                      [&keys] (int columns, char** cells, char**)
                      {
                          if (columns != 1)
                              return 1;
                          // Only integers go back into a statement.
                          if (cells[0] != nullptr && PresetBrowserModel::IsDecimalLiteral (cells[0]))
                              keys.emplace_back (cells[0]);
                          return 0;
                      });
    return keys;
}
} // namespace

bool FilterWidgetQueries::isAlias (const std::string& alias)
{
    if (alias.empty() || alias.size() > 64 || std::isdigit (static_cast<unsigned char> (alias.front())) != 0)
        return false;
    return std::all_of (alias.begin(), alias.end(),
                        [] (char c)
                        { return std::isalnum (static_cast<unsigned char> (c)) != 0 || c == '_'; });
}

bool FilterWidgetQueries::isUsable (const Binding& binding)
{
    if (! PresetBrowserModel::IsSchemaIdentifier (binding.table, "") || ! isPresetColumn (binding.column))
        return false;
    if (binding.filterColumn.empty())
        return true;
    return PresetBrowserModel::IsSchemaIdentifier (binding.table, binding.filterColumn)
        && PresetBrowserModel::IsDecimalLiteral (binding.filterValue);
}

std::string FilterWidgetQueries::buildNameFilter (const Database& database, const Binding& binding,
                                                  const std::vector<std::string>& names,
                                                  const std::string& separator)
{
    if (names.empty() && binding.filterColumn.empty())
        return {};
    if (! isUsable (binding))
    {
        logger().buildLog ("database", eLogError, QUORVEL_HERE, "Filter refused: table ", binding.table,
                           ", column ", binding.column, ", filter ", binding.filterColumn, " = ",
                           binding.filterValue);
        return {};
    }

    // The names are bound: they are the user's pack and type names.
    std::vector<SqlValue> values;
    std::string extra;
    if (! binding.filterColumn.empty())
    {
        extra = " AND " + binding.filterColumn + " = ?";
        values.emplace_back (static_cast<std::int64_t> (std::stoll (binding.filterValue)));
    }
    const auto keys = keysOfNames (database, binding.table, names, extra, values);
    if (keys.empty())
        return {};

    std::string condition = "(";
    for (std::size_t i = 0; i < keys.size(); ++i)
        condition += (i == 0 ? "" : separator) + binding.column + "=" + keys[i];
    return condition + ")";
}

std::string FilterWidgetQueries::buildNameMatchingQuery (const Binding& binding, const std::string& joinText,
                                                         const std::string& whereText, const std::string& alias)
{
    if (! isUsable (binding) || ! isAlias (alias))
    {
        logger().buildLog ("database", eLogError, QUORVEL_HERE, "Name query refused: alias ", alias, ", table ",
                           binding.table,
                           ", column ", binding.column, ", filter ", binding.filterColumn, " = ",
                           binding.filterValue);
        return {};
    }
    // Each name of the table is kept when one preset that passes the conditions
    // refers to it: with the catalogue's index on the column that stops at the
    // first such preset, instead of joining every passing preset to find the few
    // distinct names. The table's own alias is one the conditions never use.
    const std::string bare = bareColumn (binding.column);
    const std::string table = "facet_" + alias;
    std::string sql = "SELECT DISTINCT " + table + ".name FROM " + binding.table + " " + table
        + " WHERE EXISTS (SELECT 1 FROM Preset_Id pi " + joinText + whereText + (whereText.empty() ? " WHERE " : " AND ")
        + "pi." + bare + " = " + table + ".key_id)";
    if (! binding.filterColumn.empty())
        sql += " AND " + table + "." + binding.filterColumn + " = " + std::to_string (std::stoll (binding.filterValue));
    if (binding.filterOrder)
        sql += " ORDER BY LOWER(" + table + ".name) ASC";
    return sql;
}

FilterWidgetQueries::KeyedNamesQuery FilterWidgetQueries::buildKeyedNamesQuery (const Binding& binding)
{
    if (! isUsable (binding))
    {
        logger().buildLog ("database", eLogError, QUORVEL_HERE, "Keyed names refused: table ", binding.table,
                           ", column ", binding.column, ", filter ", binding.filterColumn, " = ",
                           binding.filterValue);
        return {};
    }
    KeyedNamesQuery query;
    query.column = bareColumn (binding.column);
    query.statement = "SELECT key_id, name FROM " + binding.table;
    if (! binding.filterColumn.empty())
        query.statement += " WHERE " + binding.filterColumn + " = " + std::to_string (std::stoll (binding.filterValue));
    if (binding.filterOrder)
        query.statement += " ORDER BY LOWER(name) ASC";
    return query;
}

std::string FilterWidgetQueries::buildCharacteristicsFilter (const Database& database,
                                                             const std::vector<std::string>& names,
                                                             std::string& joins)
{
    if (names.empty())
        return {};
    joins += sCharacteristicsJoin;
    // A name the catalogue does not hold matches no preset, as before: the key
    // list is then "NULL", which no key equals.
    const auto keys = keysOfNames (database, "Characteristics", names, "", {});
    std::string condition = "c0.key_id IN ( ";
    for (std::size_t i = 0; i < keys.size(); ++i)
        condition += (i == 0 ? "" : " , ") + keys[i];
    return condition + (keys.empty() ? "NULL )" : " )");
}

std::string FilterWidgetQueries::buildCharacteristicsMatchingQuery (const std::string& joinText,
                                                                    const std::string& whereText,
                                                                    const std::string& alias)
{
    if (! isAlias (alias))
    {
        logger().buildLog ("database", eLogError, QUORVEL_HERE, "Characteristics query refused: alias ", alias);
        return {};
    }
    // As for the other grids, each characteristic is kept at its first preset that
    // passes, found through the index by characteristic, instead of joining every
    // passing preset to its characteristics and folding the names again.
    return "SELECT " + alias + ".name FROM Characteristics " + alias
        + " WHERE EXISTS (SELECT 1 FROM Preset_Characteristics facet_pc JOIN Preset_Id pi ON pi.key_id = "
          "facet_pc.preset_key "
        + joinText + whereText + (whereText.empty() ? " WHERE " : " AND ") + "facet_pc.characteristic_key = " + alias
        + ".key_id) ORDER BY LOWER(" + alias + ".name) ASC";
}

} // namespace JuceQuorvelLib
} // namespace Quorvel
