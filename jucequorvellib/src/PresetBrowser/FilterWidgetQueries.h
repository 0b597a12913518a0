#pragma once

#include <string>
#include <vector>

namespace Quorvel
{
namespace JuceQuorvelLib
{
class Database;

/** The statements a filter widget hands the catalogue: the condition of its
    selected names and the query of its names that still have presets. The
    browser's filter widgets call these from their query hooks, so the forms live
    in one place beside the catalogue they address.

    Table and column names come from a widget's UI description; they are checked
    against the catalogue's schema before they are spelled into SQL. Names and
    values never are: names are looked up with bound parameters, and only the
    integer keys found (or a checked integer) reach the statements. */
class FilterWidgetQueries
{
public:
    /** Where a widget's names come from: its "table", the Preset_Id "column" that
        holds their keys, and a fixed "filter-column" = "filter-value" condition on
        the table (none when the column is empty). filterOrder sorts its name query. */
    struct Binding
    {
        std::string table;
        std::string column;
        std::string filterColumn;
        std::string filterValue;
        bool filterOrder = true;
    };

    /** What a facet needs to read its names off the rows of the browser's main
        statement instead of running a statement of its own: the bare Preset_Id
        column that holds the keys of its names, and "SELECT key_id, name FROM "
        its table, with the fixed condition, in name order when the binding asks for it. */
    struct KeyedNamesQuery
    {
        std::string column;
        std::string statement;

        bool empty() const { return column.empty() || statement.empty(); }
    };

    /** The join the characteristics condition needs. */
    static const std::string sCharacteristicsJoin;

    /** column without its "pi." alias, as Preset_Id names it. */
    static std::string bareColumn (const std::string& column)
    {
        return column.rfind ("pi.", 0) == 0 ? column.substr (3) : column;
    }

    /** Whether alias can stand in a statement as a table alias: a plain identifier. */
    static bool isAlias (const std::string& alias);

    /** Whether the binding names a catalogue table, a Preset_Id column, a column
        of the table for the fixed condition and a decimal value for it. */
    static bool isUsable (const Binding& binding);

    /** Looks the keys of names up in the binding's table and gives
        "(" + column + "=" + key, separator + column + "=" + key ..., ")"; empty
        when nothing is selected, no key is found or the binding is unusable (logged). */
    static std::string buildNameFilter (const Database& database, const Binding& binding,
                                        const std::vector<std::string>& names, const std::string& separator);

    /** The names of the binding's table (under the alias "facet_" + alias) that
        a preset passing joinText and whereText refers to through the binding's
        column, with the fixed condition, in name order when the binding asks for
        it: the names "SELECT DISTINCT " + alias + ".name FROM Preset_Id pi " +
        joinText + whereText gives, found by existence. Empty when the binding is
        unusable or alias is not a plain identifier. */
    static std::string buildNameMatchingQuery (const Binding& binding, const std::string& joinText,
                                               const std::string& whereText, const std::string& alias);

    /** The keyed names of the binding's table with the fixed condition, for a
        facet whose presets are those of the main statement; empty when the
        binding is unusable (logged). */
    static KeyedNamesQuery buildKeyedNamesQuery (const Binding& binding);

    /** "c0.key_id IN ( " + the keys of names, looked up bound, + " )" ("NULL" when
        none is known, so that nothing matches), and the join appended to joins;
        nothing when no name is selected. */
    static std::string buildCharacteristicsFilter (const Database& database, const std::vector<std::string>& names,
                                                   std::string& joins);

    /** The characteristics of the presets that pass joinText and whereText, by
        name; empty when alias is not a plain identifier. */
    static std::string buildCharacteristicsMatchingQuery (const std::string& joinText, const std::string& whereText,
                                                          const std::string& alias);
};

} // namespace JuceQuorvelLib
} // namespace Quorvel
