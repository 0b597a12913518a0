/*
 * Holds the presets selected in the result list as one record and runs the editor's reads and
 * writes for them. queryPresetData fills mInfo from the catalogue, and its mPresetKeys then decide
 * which presets the later saves, deletions and characteristic lookups touch, so it has to run
 * first. Reads go straight to the database with the keys bound as values, while changes go through
 * the PresetBrowserController. IsControllerInitialized tells whether the database is ready. The
 * refusal checks only answer a question: saveChange does not call them, so a caller has to ask
 * before saving.
 */
#include "PresetBrowser/PresetInfoController.h"

#include "CLog.h"
#include "PresetBrowser/ICatalogueNameChoice.h"
#include "PresetBrowser/PresetBrowserController.h"

#include <algorithm>
#include <set>
#include <tuple>

namespace Quorvel
{
namespace JuceQuorvelLib
{
// The order of the eleven columns is a contract with the callback in queryPresetData, which reads
// them by position. The inner joins drop a preset whose type, instrument, sound designer or pack
// row is missing; its key then never enters the record.
const std::string PresetInfoController::sSQLselectData =
    "SELECT pi.key_id, pi.comment, pi.name, pi.pack, i.name, sd.name, pi.type, t.name, p.name, pi.favorite, "
    "pi.file_path FROM Preset_Id pi INNER JOIN Types t ON t.key_id = pi.type "
    "INNER JOIN Instruments i ON i.key_id = pi.instrument_key "
    "INNER JOIN Sound_Designers sd ON sd.key_id = pi.sound_designer INNER JOIN Packs p ON p.key_id = pi.pack "
    "WHERE pi.key_id IN ";
const std::string PresetInfoController::sSQLselectActiveCharacs =
    "SELECT DISTINCT c.name FROM Characteristics c INNER JOIN Preset_Characteristics pc "
    "ON pc.characteristic_key = c.key_id WHERE pc.preset_key IN ";

namespace
{
// Goes through the pack because the factory flag belongs to Packs, not to the preset. It gives one
// value per preset found.
const std::string kFactoryQuery =
    "SELECT p.factory FROM Packs p INNER JOIN Preset_Id pi ON pi.pack = p.key_id WHERE pi.key_id IN ";

// Eighteen digits is the longest length at which any number fits a signed 64-bit integer, so
// std::stoll cannot overflow on a text accepted here. Signs and spaces are refused too.
bool isKey (const std::string& key)
{
    return ! key.empty() && key.size() <= 18 && std::all_of (key.begin(), key.end(), [] (char c)
                                                             { return c >= '0' && c <= '9'; });
}

/** "( ?, ? )" for the keys, which are bound in order. */
std::string placeholders (std::size_t count)
{
    // A count of 3 gives "( ?, ?, ? )". Both users return early when they have no keys, so the
    // empty form "( )" does not reach the database.
    std::string text = "(";
    for (std::size_t i = 0; i < count; ++i)
        text += i == 0 ? " ?" : ", ?";
    return text + " )";
}

std::vector<SqlValue> boundKeys (const std::vector<std::string>& keys)
{
    std::vector<SqlValue> values;
    // A text that is not a key still yields a value, -1, because the number of values must match
    // the number of placeholders; leaving it out would shift or unbind the ones behind it.
    for (const auto& key : keys)
        values.emplace_back (static_cast<std::int64_t> (isKey (key) ? std::stoll (key) : -1));
    return values;
}

// An SQL NULL arrives as a null pointer, from which a std::string must not be built.
std::string columnText (char** values, int column)
{
    return values[column] != nullptr ? values[column] : "";
}
} // namespace

// Only a reference is kept, so the controller has to outlive this object.
PresetInfoController::PresetInfoController (PresetBrowserController& controller)
    : mController (controller)
{
}

PresetBrowserModel& PresetInfoController::getModel()
{
    return mController.getModel();
}

bool PresetInfoController::IsControllerInitialized() const
{
    return mController.IsDbInitialized();
}

//==============================================================================
void PresetInfoController::queryPresetData (const std::vector<int>& rows)
{
    const auto& results = mController.getModel().getResultList();
    // Leaving before the clear keeps the earlier record when there is nothing to load. Once past
    // this line the old record is gone, even if every row turns out to be out of range.
    if (rows.empty() || results.empty())
        return;
    mInfo.clear();

    std::vector<std::string> keys;
    // Row numbers come from outside and keyAt does no range check, so each one is tested first.
    // With 10 results, rows 3 and 12 give only the key of row 3.
    for (int row : rows)
        if (row >= 0 && row < static_cast<int> (results.size()))
            keys.push_back (std::to_string (results.keyAt (static_cast<std::size_t> (row))));
    if (keys.empty())
        return;

    const auto& database = mController.getDatabase();
    const auto values = boundKeys (keys);
    database.execute (sSQLselectData + placeholders (keys.size()), values,
                      [this] (int columns, char** row, char**)
                      {
                          // Reading a shorter row by position would run past its end, so a row of
                          // any other width is skipped. Returning 0 follows the sqlite3_exec
                          // convention for going on to the next row.
                          if (columns != 11)
                              return 0;
                          mInfo.mPresetKeys.push_back (columnText (row, 0));
                          // Entry i belongs to column i + 1, since column 0, the key, has been
                          // stored already: order[0] takes pi.comment and order[9] takes
                          // pi.file_path. A column added to the query needs its place here, and
                          // both the 10 and the 11 changed.
                          const PresetDBInfo::InfoIndex order[] = {
                              PresetDBInfo::kComment, PresetDBInfo::kName, PresetDBInfo::kPackId,
                              PresetDBInfo::kInstrumentName, PresetDBInfo::kSoundDesigner, PresetDBInfo::kTypeId,
                              PresetDBInfo::kTypeName, PresetDBInfo::kPackName, PresetDBInfo::kFavorite,
                              PresetDBInfo::kFilePath};
                          // set runs for every selected preset on the same record, so this is
                          // where several presets are merged into one.
                          for (int i = 0; i < 10; ++i)
                              mInfo.set (order[i], columnText (row, i + 1));
                          return 0;
                      });

    std::vector<std::string> factory;
    database.getResultsAsVector (kFactoryQuery + placeholders (keys.size()), values, factory);
    // One factory preset among many is enough to set the flag, which CheckDeletePresetCredentials
    // reads later without another query.
    mInfo.mHasFactoryPreset = std::find (factory.begin(), factory.end(), "1") != factory.end();
}

bool PresetInfoController::CheckDeletePresetCredentials() const
{
    // The answer is as fresh as the last queryPresetData; DeleteSelectedPresets does not ask
    // again.
    return mController.IsSoundDesignModeActive() || ! mInfo.mHasFactoryPreset;
}

void PresetInfoController::DeleteSelectedPresets()
{
    // The path is looked up while the catalogue still has the preset, as the argument is evaluated
    // before DeletePreset starts. The keys stay in mInfo afterwards.
    for (const auto& key : mInfo.mPresetKeys)
        mController.DeletePreset (key, mController.GetPresetPath (key));
}

void PresetInfoController::CleanUnusedTags()
{
    mController.cleanUnusedTags (true);
}

std::string PresetInfoController::getInParam() const
{
    // Keys 12 and 40 give "(12, 40)"; an empty selection gives "()".
    std::string text = "(";
    for (std::size_t i = 0; i < mInfo.mPresetKeys.size(); ++i)
        text += (i == 0 ? "" : ", ") + mInfo.mPresetKeys[i];
    return text + ")";
}

void PresetInfoController::getActiveCharacteristics (std::vector<std::string>& out) const
{
    if (mInfo.mPresetKeys.empty())
        return;
    // DISTINCT in the query makes a characteristic shared by several presets appear once.
    mController.getDatabase().getResultsAsVector (sSQLselectActiveCharacs + placeholders (mInfo.mPresetKeys.size())
                                                      + " ORDER BY c.name ASC",
                                                  boundKeys (mInfo.mPresetKeys), out);
}

bool PresetInfoController::saveCharacteristics (const std::vector<std::string>& names)
{
    // The names are added to the catalogue before the loop links presets to them.
    mController.addCharacteristics (names);
    for (const auto& key : mInfo.mPresetKeys)
        mController.linkPresetToCharacteristics (names, key, true);
    return true;
}

void PresetInfoController::saveListChange (ICatalogueNameChoice& choice, const std::string& table)
{
    const std::string text = choice.GetSelectedText();
    // Goes on only for index 0 with a text, which is how a typed name is told from a picked entry.
    if (choice.GetSelectedIdx() != 0 || text.empty())
        return;

    if (table == "Packs")
    {
        if (mController.getDatabase().count ("SELECT COUNT(*) FROM Packs WHERE name = ?", {SqlValue (text)}) == 0)
            mController.addPack (text, mController.IsSoundDesignModeActive());
    }
    else if (table == "Types")
        mController.addType (text);
    else
        return;

    // The refresh reloads the choice after the addition. If the list still lacks the name, the
    // typed text is put back so that the user does not lose it.
    choice.RefreshAll();
    const auto& items = choice.GetItems();
    if (items.empty() || std::find (items.begin(), items.end(), text) == items.end())
        choice.SetText (text);
}

bool PresetInfoController::shouldUpdateComments (const PresetDBInfo& info) const
{
    // Presets with differing comments show an empty field, so with several selected an empty
    // comment must not be written over theirs. With a single preset, empty means that the user
    // erased it.
    return mInfo.mPresetKeys.size() == 1 || ! info.mComment.empty();
}

void PresetInfoController::saveChange (const PresetDBInfo& info, bool characteristics)
{
    // The decision depends on the whole selection, not on one preset, so it is taken once before
    // the loop.
    const bool comment = shouldUpdateComments (info);
    for (const auto& key : mInfo.mPresetKeys)
        mController.updatePreset (info, key, comment, characteristics);
    // Tags are cleaned after the last update, since only then is it known which ones no preset
    // uses any more.
    mController.cleanUnusedTags (false);
    mController.UpdateSmartFilledComponents();
    // A renamed preset has a new path: the playlists must follow it.
    mController.UpdatePlaylistFile();
}

void PresetInfoController::SaveFavorite (bool favorite)
{
    mController.SetFavorite (mInfo.mPresetKeys, favorite);
}

std::string PresetInfoController::getTypeId (const std::string& name) const
{
    // An empty name skips the query and gives an empty key.
    std::string key;
    if (! name.empty())
        mController.getDatabase().getCell ("SELECT key_id FROM Types WHERE name = ?", {SqlValue (name)}, key);
    return key;
}

std::string PresetInfoController::getPackId (const std::string& name) const
{
    std::string key;
    if (! name.empty())
        mController.getDatabase().getCell ("SELECT key_id FROM Packs WHERE name = ?", {SqlValue (name)}, key);
    return key;
}

//==============================================================================
bool PresetInfoController::IsDotsOnly (const std::string& text)
{
    // The empty test is needed because find_first_not_of returns npos for an empty text as well.
    // ".." is true, "..a" is false.
    return ! text.empty() && text.find_first_not_of ('.') == std::string::npos;
}

std::string PresetInfoController::FindRefusedName (const PresetDBInfo& info)
{
    // The order of the fields decides which one is returned when several are refused: name, then
    // sound designer, then pack.
    for (const auto* field : {&info.mName, &info.mSoundDesigner, &info.mPackName})
        if (IsDotsOnly (*field))
            return *field;
    return {};
}

bool PresetInfoController::WouldTakeAnotherPresetsPlace (const PresetDBInfo& info) const
{
    // With neither a name nor a pack to write, no preset can move.
    if (info.mName.empty() && info.mPackName.empty())
        return false;

    const auto& database = mController.getDatabase();
    // Name, pack and instrument each selected preset would end up with.
    std::set<std::tuple<std::string, std::string, std::string>> targets;
    for (const auto& key : mInfo.mPresetKeys)
    {
        // Tested before std::stoll, which throws on a text without digits.
        if (! isKey (key))
            continue;
        const SqlValue presetKey (static_cast<std::int64_t> (std::stoll (key)));
        std::vector<std::string> row;
        database.getResultsAsVector ("SELECT pi.name, p.name, pi.instrument_key FROM Preset_Id pi "
                                     "INNER JOIN Packs p ON p.key_id = pi.pack WHERE pi.key_id = ?",
                                     {presetKey}, row);
        // The vector holds the three cells of one row; any other size means that the preset was
        // not found.
        if (row.size() != 3)
            continue;
        // An empty field keeps the preset's present value, so the comparison uses what the preset
        // would really be called after the save.
        const std::string name = info.mName.empty() ? row[0] : info.mName;
        const std::string pack = info.mPackName.empty() ? row[1] : info.mPackName;
        if (name == row[0] && pack == row[1])
            continue;
        // Catches clashes within the selection, which the catalogue cannot show yet. Renaming
        // presets 5 and 7 of one pack and instrument to "Lead" stores the target for 5, and the
        // second emplace fails for 7.
        if (! targets.emplace (name, pack, row[2]).second)
            return true;
        // Compares with the catalogue as it stands, leaving out the preset itself. A selected
        // preset that keeps its name was skipped above without entering targets, but it is still
        // found here.
        if (database.count ("SELECT COUNT(*) FROM Preset_Id pi INNER JOIN Packs p ON p.key_id = pi.pack "
                            "WHERE pi.name = ? AND p.name = ? AND pi.instrument_key = ? AND pi.key_id <> ?",
                            {SqlValue (name), SqlValue (pack), SqlValue (static_cast<std::int64_t> (std::stoll (row[2]))),
                             presetKey})
            > 0)
            return true;
    }
    return false;
}

} // namespace JuceQuorvelLib
} // namespace Quorvel
