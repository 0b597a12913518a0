/*
 * Answers read-only questions about the preset catalogue: which packs, types and characteristics
 * exist, and which presets match a filter. Each lookup assembles a SELECT from fixed parts and
 * optional conditions, then collects the rows into names or into PresetDataId records. Free text
 * such as a pack name is bound as a value, while numbers and table names are spelled into the
 * statement and therefore come from numeric types or pass a check first. The order of the selected
 * columns ties the shared preset query to the code that reads its rows by position.
 */
#include "PresetBrowser/PresetBrowserController.h"

#include "CLog.h"

#include <cstdlib>
#include <sstream>

namespace Quorvel
{
namespace JuceQuorvelLib
{
// The column order is a contract: FillPresetDataId reads these eleven columns by index, from 0 for
// key_id to 10 for mode. Adding or moving one means changing the indices there and the column
// count tested by both row callbacks.
const std::string PresetBrowserController::sExtractPresetDataIdQuerySelectPart =
    "SELECT pi.key_id, pi.name AS presetName, i.key_id AS instruID, i.version AS instruVers, sd.name AS sdName, "
    "t.name AS typeName, p.name AS pkName, pi.favorite AS pFav, p.factory as pkFactory, pi.comment, pi.mode ";
const std::string PresetBrowserController::sExtractPresetDataIdQueryTablePart = " FROM Preset_Id pi ";
// Inner joins: a preset whose instrument, type, sound designer or pack has no row is left out. The
// counting queries use the same joins, so their number matches the rows listed.
const std::string PresetBrowserController::sExtractPresetDataIdQueryJoinPart =
    " INNER JOIN Instruments i ON i.key_id = pi.instrument_key INNER JOIN Types t ON t.key_id = pi.type INNER JOIN "
    "Sound_Designers sd ON sd.key_id = pi.sound_designer INNER JOIN Packs p ON p.key_id = pi.pack ";
// Has to stay below its three parts. Statics of one source file are initialised in order of
// definition, so placed higher it would join strings that are not yet built.
const std::string PresetBrowserController::sExtractPresetDataIdQuery =
    PresetBrowserController::sExtractPresetDataIdQuerySelectPart
    + PresetBrowserController::sExtractPresetDataIdQueryTablePart
    + PresetBrowserController::sExtractPresetDataIdQueryJoinPart;

namespace
{
const std::string kInstrumentJoin = " INNER JOIN Instruments i ON i.key_id = pi.instrument_key ";

std::string decimal (std::int64_t value)
{
    return std::to_string (value);
}

/** Digits separated by commas, blanks allowed around them: a list of keys. */
bool isKeyList (const std::string& keys)
{
    // At least one digit is required: "12, 15" passes, while ", ," and the empty text are refused.
    // A bracket, quote or letter ends the check at once, so no SQL can be carried in the list.
    bool digitSeen = false;
    for (char c : keys)
    {
        if (c >= '0' && c <= '9')
            digitSeen = true;
        else if (c != ',' && c != ' ')
            return false;
    }
    return digitSeen;
}

// SQLite hands over NULL as a null pointer, from which a std::string must not be built.
std::string cellText (char** values, int column)
{
    return values[column] != nullptr ? std::string (values[column]) : std::string();
}

/** The conditions of a pack lookup; text values are bound, in order. */
void addPackConditions (std::ostringstream& where, std::vector<SqlValue>& values, const std::string& pack,
                        PresetBrowserController::PacksFilter filter)
{
    // Each "?" is added together with its value. A caller with further bound conditions must
    // append them afterwards in the same way, or the values shift to the wrong placeholders.
    if (! pack.empty())
    {
        PresetBrowserController::whereAndCase (where, " p.name = ?");
        values.emplace_back (pack);
    }
    // With kAllPacks no condition is added; kUserPacks asks for factory = 0 and what remains for
    // factory = 1.
    if (filter != PresetBrowserController::kAllPacks)
        PresetBrowserController::whereAndCase (where, std::string (" p.factory = ") + (filter == PresetBrowserController::kUserPacks ? "0" : "1"));
}

// Adds nothing for kAnyMode and kAnyInstrument, so with both the statement is not narrowed at all.
// The numbers are written as digits and need no binding.
void addModeAndInstrument (std::ostringstream& where, PresetDataId::Mode mode, InstrumentId instrument,
                           const char* modeCondition)
{
    if (mode != PresetBrowserController::kAnyMode)
        PresetBrowserController::whereAndCase (where, modeCondition + decimal (mode));
    if (instrument != PresetBrowserController::kAnyInstrument)
        PresetBrowserController::whereAndCase (where, " pi.instrument_key =" + decimal (instrument));
}
} // namespace

//==============================================================================
std::vector<std::string> PresetBrowserController::GetPacks (PacksFilter filter) const
{
    // Reads the Packs table alone, so packs without a single preset are listed too. The overload
    // with mode and instrument joins the presets and leaves such packs out.
    std::string sql = "SELECT name FROM Packs ";
    if (filter == kFactoryPacks)
        sql += "WHERE factory = 1";
    else if (filter == kUserPacks)
        sql += "WHERE factory = 0";
    std::vector<std::string> names;
    getDatabase().getResultsAsVector (sql, names);
    return names;
}

std::vector<std::string> PresetBrowserController::getPresetTypes() const
{
    std::vector<std::string> names;
    getDatabase().getResultsAsVector ("SELECT name FROM Types", names);
    return names;
}

// Sorting on the lower-case name puts "bright" before "Dark"; a plain sort would place capitals
// first.
void PresetBrowserController::getAllCharacteristics (std::vector<std::string>& out) const
{
    getDatabase().getResultsAsVector ("SELECT name FROM Characteristics ORDER BY LOWER(name) ASC", out);
}

// The keys are those of presets. The result is the union of their characteristics: for "12,15" a
// characteristic that both presets carry is listed once, because the outer query runs over
// Characteristics. An empty list leaves the output as it was.
void PresetBrowserController::getFilteredCharacteristics (const std::string& keys, std::vector<std::string>& out) const
{
    if (keys.empty())
        return;
    // The keys are spelled into the statement: only decimal keys may pass.
    if (! isKeyList (keys))
    {
        logger().buildLog ("database", eLogError, QUORVEL_HERE, "Refused characteristic keys ", keys);
        return;
    }
    getDatabase().getResultsAsVector ("SELECT name FROM Characteristics WHERE key_id IN (SELECT Characteristic_key "
                                      "FROM Preset_Characteristics WHERE preset_key IN ("
                                          + keys + ") )",
                                      out);
}

std::string PresetBrowserController::getInstrumentNameFromId (InstrumentId id) const
{
    std::string name;
    getDatabase().getCell ("SELECT name FROM Instruments WHERE key_id = " + decimal (id), name);
    return name;
}

//==============================================================================
std::string PresetBrowserController::BuildDataFromTableByModeQuery (const std::string& table, PresetDataId::Mode mode,
                                                                    InstrumentId instrument, const std::string& column,
                                                                    const std::string& tableColumn,
                                                                    const std::string& tableValue)
{
    // The extra condition needs both a column and a value; with one of them empty it is dropped,
    // not refused.
    const bool tableCondition = ! tableColumn.empty() && ! tableValue.empty();
    // Table and column names cannot be bound in SQL, so they are checked against the schema before
    // they are joined into the text. The value is written without quotes and must be a decimal
    // number. An empty column is the form used to check a table alone, hence the separate test for
    // it. An empty result tells the caller that the lookup was refused.
    if (! PresetBrowserModel::IsSchemaIdentifier (table, "") || ! PresetBrowserModel::IsSchemaIdentifier ("Preset_Id", column)
        || column.empty()
        || (tableCondition && (! PresetBrowserModel::IsSchemaIdentifier (table, tableColumn) || ! PresetBrowserModel::IsDecimalLiteral (tableValue))))
        return {};

    std::ostringstream where;
    addModeAndInstrument (where, mode, instrument, " pi.mode =");
    if (tableCondition)
        whereAndCase (where, "t." + tableColumn + " = " + tableValue);

    // The join gives one row per preset, so DISTINCT is needed: a type used by five presets is
    // named once. For Packs with column "pack", "factory" and "1", the text joins on pi.pack =
    // t.key_id and asks for t.factory = 1.
    return "SELECT DISTINCT(t.name) FROM " + table + " t  INNER JOIN Preset_Id pi ON pi." + column + " = t.key_id "
        + (instrument != kAnyInstrument ? kInstrumentJoin : std::string()) + where.str()
        + " ORDER BY LOWER(t.name) ASC";
}

std::vector<std::string> PresetBrowserController::GetDataFromTableByMode (const std::string& table,
                                                                          PresetDataId::Mode mode,
                                                                          InstrumentId instrument,
                                                                          const std::string& column,
                                                                          const std::string& tableColumn,
                                                                          const std::string& tableValue) const
{
    std::vector<std::string> names;
    const std::string sql = BuildDataFromTableByModeQuery (table, mode, instrument, column, tableColumn, tableValue);
    // A refusal is logged and returns an empty list, which the caller cannot tell from a lookup
    // without matches.
    if (sql.empty())
    {
        logger().buildLog ("database", eLogError, QUORVEL_HERE, "Refused name lookup on ", table, ".", column,
                           " with ", tableColumn, " = ", tableValue);
        return names;
    }
    getDatabase().getResultsAsVector (sql, names);
    return names;
}

std::vector<std::string> PresetBrowserController::GetPacks (PacksFilter filter, PresetDataId::Mode mode,
                                                            InstrumentId instrument) const
{
    // For kUserPacks this passes "factory" and "0"; for a filter that is neither factory nor user
    // both texts are empty, and the condition falls away.
    const bool byFactory = filter == kFactoryPacks || filter == kUserPacks;
    return GetDataFromTableByMode ("Packs", mode, instrument, "pack", byFactory ? "factory" : "",
                                   byFactory ? (filter == kFactoryPacks ? "1" : "0") : "");
}

std::vector<std::string> PresetBrowserController::GetTypes (PresetDataId::Mode mode, InstrumentId instrument) const
{
    return GetDataFromTableByMode ("Types", mode, instrument, "type", "", "");
}

std::vector<std::string> PresetBrowserController::GetTypesByPack (PresetDataId::Mode mode, const std::string& pack,
                                                                  PacksFilter filter, InstrumentId instrument) const
{
    // Does not go through BuildDataFromTableByModeQuery, which takes only decimal values: the pack
    // name is free text and has to be bound.
    std::ostringstream where;
    std::vector<SqlValue> values;
    addPackConditions (where, values, pack, filter);
    addModeAndInstrument (where, mode, instrument, "  pi.mode =");

    // The join with Packs is always present because the pack conditions refer to p.
    const std::string sql = "SELECT DISTINCT(t.name) FROM Types t INNER JOIN Preset_Id pi ON pi.type = t.key_id "
                            "INNER JOIN Packs p ON pi.pack = p.key_id "
        + (instrument != kAnyInstrument ? kInstrumentJoin : std::string()) + where.str()
        + " ORDER BY LOWER(t.name) ASC";
    std::vector<std::string> names;
    getDatabase().getResultsAsVector (sql, values, names);
    return names;
}

//==============================================================================
std::vector<PresetDataId> PresetBrowserController::GetPresetsByTypesAndPacks (PresetDataId::Mode mode,
                                                                              const std::string& pack,
                                                                              PacksFilter filter,
                                                                              const std::string& type,
                                                                              InstrumentId instrument) const
{
    // Conditions and values grow in step. With pack "Bass" and type "Lead" the values are "Bass",
    // "Lead", in the order of their placeholders.
    std::ostringstream where;
    std::vector<SqlValue> values;
    addPackConditions (where, values, pack, filter);
    if (! type.empty())
    {
        whereAndCase (where, "t.name = ? ");
        values.emplace_back (type);
    }
    addModeAndInstrument (where, mode, instrument, "  pi.mode =");

    std::vector<PresetDataId> presets;
    const auto& database = getDatabase();
    // Counts with the same joins, conditions and values as the query below, so the vector gets its
    // full size once instead of growing row by row.
    presets.reserve (database.count ("SELECT COUNT(pi.key_id) " + sExtractPresetDataIdQueryTablePart
                                         + sExtractPresetDataIdQueryJoinPart + where.str(),
                                     values));
    database.execute (sExtractPresetDataIdQuery + where.str() + " ORDER BY LOWER(t.name) ASC", values,
                      &PresetBrowserController::DatabaseToPresetDataId, &presets);
    return presets;
}

// Needs no bound values, since mode and instrument are its only conditions. Unlike the lookup by
// type and pack, it sorts by preset name.
std::vector<PresetDataId> PresetBrowserController::GetPresets (PresetDataId::Mode mode, InstrumentId instrument) const
{
    std::ostringstream where;
    addModeAndInstrument (where, mode, instrument, "  pi.mode =");

    std::vector<PresetDataId> presets;
    const auto& database = getDatabase();
    presets.reserve (database.count ("SELECT COUNT(pi.key_id) " + sExtractPresetDataIdQueryTablePart
                                     + sExtractPresetDataIdQueryJoinPart + where.str()));
    database.execute (sExtractPresetDataIdQuery + where.str() + " ORDER BY LOWER(pi.name) ASC",
                      &PresetBrowserController::DatabaseToPresetDataId, &presets);
    return presets;
}

// An unknown key gives a default PresetDataId, because the callback then never runs.
PresetDataId PresetBrowserController::getPresetDataIdFromRow (std::uint32_t key) const
{
    PresetDataId id;
    getDatabase().execute (sExtractPresetDataIdQuery + " WHERE pi.key_id=" + decimal (key),
                           [&id] (int columns, char** cells, char**)
                           {
                               if (columns == 11)
                                   FillPresetDataId (id, cells);
                               // Zero tells SQLite to go on; another value would abort the query.
                               return 0;
                           });
    // The joined query yields no characteristics, so they take a second one. The list lookups skip
    // this step and leave that field empty.
    getFilteredCharacteristics (decimal (key), id.characteristics);
    return id;
}

// Row callback for the list lookups: the context must point to a std::vector<PresetDataId>. A row
// of another width is skipped without stopping the query.
int PresetBrowserController::DatabaseToPresetDataId (void* context, int columnCount, char** values, char**)
{
    if (context == nullptr || columnCount != 11)
        return 0;
    PresetDataId id;
    FillPresetDataId (id, values);
    static_cast<std::vector<PresetDataId>*> (context)->push_back (std::move (id));
    return 0;
}

// Reads up to index 10 without a check, so the caller must have made sure of eleven columns. NULL
// cells become empty text, 0 or false.
void PresetBrowserController::FillPresetDataId (PresetDataId& id, char** values)
{
    id.name = cellText (values, 1);
    id.instrument = static_cast<InstrumentId> (std::atoi (cellText (values, 2).c_str()));
    id.instrumentVersion = cellText (values, 3);
    id.soundDesigner = cellText (values, 4);
    id.type = cellText (values, 5);
    id.pack = cellText (values, 6);
    id.factory = cellText (values, 8) == "1";
    id.comment = cellText (values, 9);
    id.favorite = cellText (values, 7) == "1";
    id.mode = static_cast<PresetDataId::Mode> (std::strtol (cellText (values, 10).c_str(), nullptr, 10));
    // Generated at the time of reading; the query selects no time column.
    id.timestamp = PresetDataId::GenerateTimestamp();
}

} // namespace JuceQuorvelLib
} // namespace Quorvel
