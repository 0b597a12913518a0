/*
 * Carries one edit of a preset's details through to its file in the presets tree, its row in the
 * catalogue and the current selection. The path and the names are checked first, so a refusal
 * leaves file and row as they were. After the checks the new file is written, then the row is
 * updated, and only then is the old file removed, so a readable preset exists at each step. The
 * helpers above the method decide which keys, names and paths may pass. Several steps share one
 * error code, which has to be tested before the next call overwrites it.
 */
#include "PresetBrowser/PresetBrowserController.h"

#include "CLog.h"
#include "jucequorvellib/src/Preset/PresetData.h"
#include "jucequorvellib/src/Preset/PresetFolders.h"
#include "PresetManager/IPresetManager.h"
#include "Resources.h"

#include <filesystem>
#include <sys/stat.h>

namespace Quorvel
{
namespace JuceQuorvelLib
{
// Ends in an open comparison: the caller appends the key as plain text, so it must have passed
// isKey first.
const std::string PresetBrowserController::sPresetCharacteristicsQuery =
    "SELECT c.name FROM Characteristics c INNER JOIN Preset_Characteristics pc ON pc.characteristic_key = c.key_id "
    "WHERE pc.preset_key = ";

namespace
{
namespace fs = std::filesystem;

// At most 18 digits, so the largest key is 999999999999999999, which fits a signed 64-bit integer.
// This is what lets std::stoll run without an out-of-range exception; 19 digits could overflow.
bool isKey (const std::string& key)
{
    if (key.empty() || key.size() > 18)
        return false;
    for (char c : key)
        if (c < '0' || c > '9')
            return false;
    return true;
}

/** A name that becomes a file or folder name inside the presets tree: no path
    element of its own, no hidden file. */
bool isUsableFileName (const std::string& name)
{
    return IsSafePathElement (name) && name[0] != '.';
}

/** Whether path lies below root; both canonical. */
bool isInside (const fs::path& path, const fs::path& root)
{
    // With root /a/presets, /a/presets/User/x gives "User/x" and passes, /a/other gives "../other"
    // and fails, and the root itself gives "." and fails. Comparing whole path elements keeps
    // /a/presets2 from counting as inside, which a plain prefix test would let through.
    const fs::path relative = path.lexically_relative (root);
    return ! relative.empty() && relative != "." && *relative.begin() != "..";
}

/** The preset file of a stored path: the path itself when it is there, else
    the first resource folder that holds it. Empty when none. */
std::string findPresetFile (const std::string& stored)
{
    if (stored.empty())
        return {};
    std::error_code error;
    if (fs::path (stored).is_absolute() && fs::is_regular_file (stored, error))
        return stored;
    // The folder is put in front of the stored text as it is; no separator is added here.
    std::string folder;
    if (CSingleton<Resources>::getInstance()->GetAbsoluteFolder (stored, folder, false))
        return folder + stored;
    return {};
}

// Modification time in whole seconds; the fallback is returned when the file cannot be queried.
std::uint64_t lastWriteSeconds (const fs::path& path, std::uint64_t fallback)
{
    struct stat info;
    if (::stat (path.c_str(), &info) != 0)
        return fallback;
    return static_cast<std::uint64_t> (info.st_mtime);
}

void logRefusal (const std::string& presetKey, const std::string& why)
{
    logger().buildLog ("preset", eLogError, QUORVEL_HERE, "Preset information not saved. key_id=", presetKey, ": ",
                       why);
}
} // namespace

void PresetBrowserController::updatePreset (PresetDBInfo info, const std::string& presetKey, bool updateComment,
                                            bool writeCharacteristics)
{
    const auto& database = getDatabase();

    // Stays empty for a malformed key as well as for an unknown one, so the size test below covers
    // both. On success row[0] is the stored path and row[1] the sound designer's key.
    std::vector<std::string> row;
    if (isKey (presetKey))
        database.getResultsAsVector ("SELECT file_path, sound_designer FROM Preset_Id WHERE key_id = ?",
                                     {SqlValue (static_cast<std::int64_t> (std::stoll (presetKey)))}, row);
    if (row.size() != 2)
    {
        logger().buildLog ("preset", eLogError, QUORVEL_HERE, "Preset not found in DB. key_id=", presetKey);
        return;
    }

    std::error_code error;
    const std::string found = findPresetFile (row[0]);
    // Canonical form resolves links and "..", so the later comparisons of paths work on the real
    // location of the file.
    const fs::path current = found.empty() ? fs::path() : fs::canonical (found, error);
    if (found.empty() || error)
    {
        logger().buildLog ("preset", eLogError, QUORVEL_HERE, "Preset path not exiting. key_id=", presetKey);
        return;
    }

    // Every file this edit writes or removes stays inside the presets tree.
    const fs::path root = fs::canonical (mModel.GetDatabaseDir(), error);
    if (error || ! isInside (current, root))
    {
        logRefusal (presetKey, "the file " + current.string() + " is outside the presets folder");
        return;
    }

    // Names become file and folder names: refused before anything changes.
    const std::string currentName = current.filename().string();
    // Compared with the file name, not with the name held in the preset data. The file name is the
    // whole preset name: nothing is appended to it when the target is built.
    const bool renaming = ! info.mName.empty() && info.mName != currentName;
    if (renaming && ! isUsableFileName (info.mName))
    {
        logRefusal (presetKey, "the name \"" + info.mName + "\" cannot be a file name");
        return;
    }
    if (! info.mPackName.empty() && ! isUsableFileName (info.mPackName))
    {
        logRefusal (presetKey, "the pack \"" + info.mPackName + "\" cannot be a folder name");
        return;
    }

    std::vector<std::string> characteristics;
    database.getResultsAsVector (sPresetCharacteristicsQuery + presetKey, characteristics);

    PresetData data;
    if (! PresetData::ReadPresetFile (current.string(), data, true))
        return;
    // Kept to write the old content back if the row cannot be updated after the file has been
    // overwritten in place.
    const PresetData original = data;

    // Worked out before any file is moved, because canonical fails on a path that no longer
    // exists.
    std::string selectedPath;
    if (! mModel.mSelectedPresetPath.empty())
        selectedPath = fs::canonical (mModel.mSelectedPresetPath, error).string();
    const bool wasSelected = ! error && selectedPath == current.string();

    // An empty field means "leave as it is". The comment has its own flag, since an empty comment
    // is a valid new value.
    if (! info.mName.empty())
        data.id.name = info.mName;
    if (! info.mSoundDesigner.empty())
        data.id.soundDesigner = info.mSoundDesigner;
    if (! info.mTypeName.empty())
        data.id.type = info.mTypeName;
    // Must be decided before the next assignment overwrites the old pack name.
    const bool packChanged = ! info.mPackName.empty() && info.mPackName != data.id.pack;
    if (! info.mPackName.empty())
        data.id.pack = info.mPackName;
    if (writeCharacteristics)
        data.id.characteristics = characteristics;
    data.id.timestamp = PresetDataId::GenerateTimestamp();
    if (updateComment)
        data.id.comment = info.mComment;

    // Only a change of pack moves the preset to another folder, built from instrument, factory or
    // user branch, and pack. Otherwise it stays where it is, even if its folder does not follow
    // that layout.
    const fs::path folder = packChanged ? root / GetStandardFolderName (data.id.instrument)
            / (data.id.factory ? kPresetFactoryFolder : kPresetUserFolder)
            / info.mPackName
                                        : current.parent_path();
    // The target may not exist yet, which canonical would report as an error; the weak form
    // resolves the part that exists and keeps the rest.
    const fs::path target = fs::weakly_canonical (folder / (renaming ? info.mName : currentName), error);
    if (error || ! isInside (target, root))
    {
        logRefusal (presetKey, "the target in " + folder.string() + " is outside the presets folder");
        return;
    }

    // Never over another preset's file, nor onto a path another row holds. The
    // same file under another letter case (a folder that ignores case) is this one.
    const bool moves = target != current;
    if (moves && fs::exists (target, error) && ! fs::equivalent (target, current, error))
    {
        logRefusal (presetKey, "the file " + target.string() + " already exists");
        return;
    }
    std::string holder;
    database.getCell ("SELECT key_id FROM Preset_Id WHERE file_path = ? AND key_id <> ?",
                      {SqlValue (target.string()), SqlValue (static_cast<std::int64_t> (std::stoll (presetKey)))},
                      holder);
    if (! holder.empty())
    {
        logRefusal (presetKey, "the path " + target.string() + " belongs to preset " + holder);
        return;
    }

    // These lookups may add rows, so they come after the refusals above. Without a new designer
    // the key already in the row is used again.
    const std::string soundDesignerKey =
        info.mSoundDesigner.empty() ? row[1] : std::to_string (addSoundDesigner (info.mSoundDesigner));
    if (packChanged && info.mPackId.empty())
        info.mPackId = std::to_string (addPack (info.mPackName, data.id.factory));

    // A failure here is only logged; the result of the write below decides whether the edit goes
    // on.
    if (packChanged && ! fs::is_directory (folder, error))
    {
        fs::create_directories (folder, error);
        if (error)
            logger().buildLog ("preset", eLogError, QUORVEL_HERE, "Cannot create the folder ", folder.string(), ": ",
                               error.message());
    }

    if (! PresetData::WritePresetFile (target.string(), data))
    {
        logRefusal (presetKey, "the file " + target.string() + " could not be written");
        return;
    }

    // A favourite flag on which the selected presets disagree is empty: each row keeps its own.
    const std::uint64_t timestamp = lastWriteSeconds (target, data.id.timestamp);
    // A favourite of "1" sets the flag and "0" clears it, while an empty text switches the
    // favourite update off. A result other than 0 means the row was not changed.
    const int updated = updatePreset (presetKey, soundDesignerKey, info.mFavorite == "1", info.mComment, timestamp,
                                      std::to_string (static_cast<int> (data.id.mode)), info.mTypeId, info.mPackId,
                                      info.mVariationId, info.mName, target.string(), updateComment,
                                      ! info.mFavorite.empty(), false);
    // Asked after the write, when both paths exist. If they name one file, removing the old path
    // would delete the preset just written.
    const bool sameFile = ! moves || fs::equivalent (target, current, error);
    if (updated != 0)
    {
        // The row keeps the old file: so must the tree.
        if (sameFile)
            PresetData::WritePresetFile (current.string(), original);
        else
            fs::remove (target, error);
        logRefusal (presetKey, "the catalogue row could not be updated");
        return;
    }

    // The row already names the new path, so a failed removal leaves a stray file and is only
    // logged.
    if (! sameFile)
    {
        fs::remove (current, error);
        if (error)
            logger().buildLog ("preset", eLogError, QUORVEL_HERE, "Cannot remove the old file ", current.string(),
                               ": ", error.message());
    }

    // The selection still points to the old path; its data and path are replaced together so that
    // they describe the same file.
    if (wasSelected)
    {
        mModel.mSelectedPreset = data.id;
        mModel.mSelectedPresetPath = target.string();
        mModel.mSelectedPresetIdx = -1;
        if (mPresetBrowser != nullptr && mPresetManager != nullptr)
            mPresetManager->UpdateCurrentPresetDataId (data.id, GetInstrumentIdFromApplicationName());
    }
}

} // namespace JuceQuorvelLib
} // namespace Quorvel
