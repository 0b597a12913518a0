#include "PresetBrowser/PresetBrowserController.h"

#include "CLog.h"
#include "CTiming.h"
#include "jucequorvellib/src/Preset/PresetData.h"
#include "jucequorvellib/src/Preset/PresetDataFactoryModified.h"
#include "jucequorvellib/src/Preset/PresetFolders.h"
#include "PresetBrowser/CatalogueReferences.h"
#include "PresetBrowser/PlaylistFile.h"
#include "stlutils.h"

#include <cerrno>
#include <charconv>
#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>
#include <string_view>
#include <unordered_map>
#include <filesystem>
#include <optional>
#include <sys/stat.h>
#include <thread>

namespace fs = std::filesystem;

namespace Quorvel
{
namespace JuceQuorvelLib
{
namespace
{
// Each commit makes the presets written so far visible to the other instances,
// so that a long first fill shows its rows as it goes, and keeps the write lock
// they wait for short.
constexpr int kPresetsPerTransaction = 31;

/** Dot-files are never presets: they include the preset writer's temporary files. */
bool isHiddenName (const std::string& name)
{
    return name.size() >= 2 && name[0] == '.';
}

bool equalsIgnoringCase (const std::string& a, const std::string& b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower (static_cast<unsigned char> (a[i])) != std::tolower (static_cast<unsigned char> (b[i])))
            return false;
    return true;
}

/** Only "no such file" counts as gone: a volume that is not mounted, a loop or
    a permission problem must not empty the catalogue. */
bool isCertainlyMissing (const std::string& path)
{
    struct stat info;
    if (::stat (path.c_str(), &info) == 0)
        return false;
    return errno == ENOENT;
}

/** The regular files of one pack folder, with their last-write times in whole
    seconds (links followed) and whether the entry is itself a link. Each file is
    examined relative to its open folder rather than by its whole path. Dot-files
    (the preset writer's temporary files among them) are left out. The names
    come from the listing taken earlier in the same fill when the folder has
    not changed since, else from the directory. */
struct PackFile
{
    std::string name;
    std::uint64_t time = 0;
    bool link = false;
};

std::vector<PackFile> listPackFiles (const fs::path& folder, const std::string& canonicalFolder,
                                     const FolderListings* listings)
{
    std::vector<PackFile> files;
    DIR* directory = ::opendir (folder.c_str());
    if (directory == nullptr)
        return files;
    const int descriptor = ::dirfd (directory);
    auto examine = [&files, descriptor] (const char* entryName, unsigned char type)
    {
        const std::string name = entryName;
        if (name == "." || isHiddenName (name))
            return;
        struct stat info;
        if (::fstatat (descriptor, entryName, &info, 0) != 0 || ! S_ISREG (info.st_mode))
            return;
        files.push_back ({name, static_cast<std::uint64_t> (info.st_mtime), type == DT_LNK || type == DT_UNKNOWN});
    };

    struct stat status;
    const std::vector<FolderListings::Entry>* listed = nullptr;
    if (listings != nullptr && ! canonicalFolder.empty() && ::fstat (descriptor, &status) == 0)
        listed = listings->unchanged (canonicalFolder, status);
    if (listed != nullptr)
    {
        for (const auto& entry : *listed)
            examine (entry.name.c_str(), entry.type);
    }
    else
    {
        while (const dirent* entry = ::readdir (directory))
            examine (entry->d_name, entry->d_type);
    }
    ::closedir (directory);
    return files;
}

/** The canonical path of a directory entry found in the folder whose canonical
    path is parentKey, without asking the file system again; empty when the
    entry is a link (or its kind is unknown) and must be resolved itself. */
std::string childKey (const std::string& parentKey, const fs::directory_entry& entry, const std::string& name)
{
    std::error_code error;
    if (parentKey.empty() || entry.is_symlink (error) || error || name.empty() || name == "." || name == "..")
        return {};
    return parentKey == "/" ? parentKey + name : parentKey + "/" + name;
}

/** Answers whether catalogued files still exist, listing each folder once
    instead of asking for every file; a file missing from its folder's listing
    is confirmed with its own status, and only "no such file" counts. */
bool isCertainlyMissing (FolderListings& listings, std::string_view path)
{
    const auto slash = path.rfind ('/');
    if (slash != std::string_view::npos && listings.contains (path.substr (0, slash), path.substr (slash + 1)))
        return false;
    return isCertainlyMissing (std::string (path));
}

struct FolderChanges
{
    std::set<InstrumentId> instruments;
    std::set<std::pair<std::string, bool>> packs;
    std::set<std::string> types, designers, characteristics;
    std::vector<std::tuple<PresetDataId, std::string, std::uint64_t>> changes;
    std::vector<std::tuple<PresetDataId, std::string, std::uint64_t>> additions;

    void collect (const PresetDataId& id)
    {
        instruments.insert (id.instrument);
        packs.insert ({id.pack, id.factory});
        types.insert (id.type);
        characteristics.insert (id.characteristics.begin(), id.characteristics.end());
        designers.insert (id.soundDesigner);
    }
};

} // namespace

void PresetBrowserController::populateDatabase (bool noWait, bool skipOtherFolders)
{
    CTiming timing ("complete Database update");
    if (mAbortDbUpdate)
    {
        FinishDbUpdate();
        return;
    }

    mFillRunning = true;
    try
    {
        std::set<std::int64_t> instrumentsWithVariations;
        for (const auto& entry : sInstrumentVariationMap)
            instrumentsWithVariations.insert (static_cast<std::int64_t> (entry.first));
        KnownFiles knownFiles;
        CatalogueReferences references (std::move (instrumentsWithVariations),
                                        PresetBrowserModel::sGetDefaultVariationsKeyId);
        scanCatalogue (knownFiles, references);
        cleanUnusedTags (true, &references);
        // Other instances take the counter's move as the sign a fill is under way.
        IncrementDbUpdateCounter();

        const std::string root = mModel.GetDatabaseDir();
        for (const auto& [instrument, variation] : sInstrumentVariationMap)
            for (std::size_t index = 0; index < variation.choices.size(); ++index)
                getAndAddVariation (static_cast<int> (index), instrument, true);

        // Rows waiting for their variation come only from additions and
        // changes, or from a fill that stopped before its variation pass.
        bool variationsMayBeMissing = references.variationsMayBeMissing();
        const std::string productFolderName = GetStandardFolderName (kInstrumentToneField);
        const std::string productFolder = root + "/" + productFolderName;
        std::error_code error;
        if (fs::is_directory (productFolder, error))
        {
            if (processPresetsFiles (productFolder, noWait, knownFiles, {}, true, false))
                variationsMayBeMissing = true;
            populateFeatured();
            if (variationsMayBeMissing)
                variationsMayBeMissing = populateVariations() != 0;
        }

        if (! skipOtherFolders && ! mAbortDbUpdate)
        {
            std::vector<PlaylistFile::SPlaylistInfo> playlists;
            const bool parsed = PlaylistFile::ParseFromFile (playlists);
            // An unreadable or missing file says nothing about what the user
            // wants: the catalogue's playlists are then left as they are.
            if (parsed)
            {
                PlaylistFile::CleaningPlaylistDB (*this, playlists);
                PlaylistFile::LoadFromFileIntoDB (*this, playlists, true);
            }

            bool aborted = false;
            for (const auto& entry : fs::directory_iterator (root))
            {
                if (mAbortDbUpdate)
                {
                    aborted = true;
                    break;
                }
                if (entry.path().filename() == productFolderName || ! entry.is_directory (error))
                    continue;
                if (processPresetsFiles (entry.path().string(), noWait, knownFiles, {}, true, false))
                    variationsMayBeMissing = true;
                if (parsed && mInstrumentId == kInstrumentToneField)
                    PlaylistFile::LoadFromFileIntoDB (*this, playlists, true);
            }
            if (parsed && ! aborted)
                mPlaylistsInStep = true;
        }

        populateFeatured();
        if (variationsMayBeMissing)
            populateVariations();
    }
    catch (const std::exception& e)
    {
        logger().buildLog ("database", eLogError, "Error during populateDatabase", " : ", e.what());
    }
    catch (...)
    {
        logger().buildLog ("database", eLogError, "Error during populateDatabase");
    }
    mFillRunning = false;
    FinishDbUpdate();
}

bool PresetBrowserController::processPresetsFiles (const std::string& folder, bool noWait, KnownFiles& knownFiles,
                                                   const std::string& packFilter, bool useTransactions,
                                                   bool hideInBrowser)
{
    CTiming timing ("processPresetsFiles: " + GetLastPathElement (folder));

    std::error_code error;
    if (! fs::is_directory (folder, error))
    {
        logger().buildLog ("preset", eLogError, QUORVEL_HERE, "[DIR NOT FOUND] Cannot process presets ", folder);
        return false;
    }

    if (! noWait)
        while (mNeedGuiRefresh && ! mAbortDbUpdate)
            std::this_thread::sleep_for (std::chrono::milliseconds (50));
    if (mAbortDbUpdate)
        return false;

    FolderChanges found;
    std::string key; // one buffer for the keys of a whole folder
    // An entry whose status cannot be read is passed over: its rows stay, as
    // removeMissingPresets keeps them too.
    std::error_code status;
    // Folders are resolved once: below a resolved folder, an entry that is not
    // itself a link has the canonical path of its parent and its own name. Only
    // links need resolving on their own.
    std::error_code folderUnresolved;
    const std::string folderKey = fs::canonical (folder, folderUnresolved).string();
    for (const auto& level : fs::directory_iterator (folder))
    {
        if (! level.is_directory (status))
            continue;
        const std::string levelKey =
            folderUnresolved ? std::string() : childKey (folderKey, level, level.path().filename().string());
        for (const auto& pack : fs::directory_iterator (level.path()))
        {
            if (! pack.is_directory (status))
                continue;
            const std::string packName = pack.path().filename().string();
            if (! packFilter.empty() && ! equalsIgnoringCase (packName, packFilter))
                continue;
            std::error_code unresolved;
            std::string packKey = levelKey.empty() ? std::string() : childKey (levelKey, pack, packName);
            if (packKey.empty())
                packKey = fs::canonical (pack.path(), unresolved).string();
            // The files named by the pack's key share one side-file folder: when
            // it is missing, which is the rule, no factory preset of the pack
            // needs a look for its own side file. Asked once, at the first read.
            std::optional<bool> sideFolderMissing;
            bool keyInPack = false;
            auto readId = [&] (PresetDataId& id)
            {
                if (! keyInPack)
                    return PresetData::ReadPresetId (key, id);
                if (! sideFolderMissing)
                    sideFolderMissing = isCertainlyMissing (
                        fs::path (PresetDataFactoryModified::GetSideFilePath (key)).parent_path().string());
                return PresetData::ReadPresetId (key, id, *sideFolderMissing);
            };
            for (const auto& file :
                 listPackFiles (pack.path(), unresolved ? std::string() : packKey, &knownFiles.listings()))
            {
                const std::string& name = file.name;
                const std::uint64_t time = file.time;
                keyInPack = ! unresolved && ! file.link;
                if (! keyInPack)
                {
                    key = GetCanonicalPresetPath ((pack.path() / name).string());
                }
                else
                {
                    key.assign (packKey);
                    key += '/';
                    key += name;
                }
                const std::size_t known = knownFiles.find (key);
                if (known == KnownFiles::npos)
                {
                    knownFiles.insert (key, std::to_string (time), {}, true);
                    PresetDataId id;
                    if (! readId (id))
                        continue;
                    if (id.soundDesigner.empty())
                        id.soundDesigner = name;
                    found.collect (id);
                    found.additions.emplace_back (id, key, time);
                    continue;
                }
                if (knownFiles.seen (known))
                    continue;
                knownFiles.setSeen (known);
                if (KnownFiles::parseTime (knownFiles.timeLastSave (known)) == time)
                    continue;

                PresetDataId id;
                if (! readId (id))
                    continue;
                found.collect (id);
                found.changes.emplace_back (id, std::string (knownFiles.keyId (known)), time);
            }
        }
    }

    const auto& database = getDatabase();
    {
        std::unique_ptr<ScopedTransaction> transaction;
        if (useTransactions)
            transaction = std::make_unique<ScopedTransaction> (database);
        addInstruments (found.instruments);
        addTypes (found.types);
        addSoundDesigners (found.designers);
        addPacks (found.packs);
        addCharacteristics (found.characteristics);
        if (transaction != nullptr)
            transaction->commit();
    }

    {
        std::unique_ptr<ScopedTransaction> transaction;
        if (useTransactions)
            transaction = std::make_unique<ScopedTransaction> (database);
        TagKeys keys;
        int written = 0;
        auto afterEach = [&]
        {
            if (++written % kPresetsPerTransaction != 0 || transaction == nullptr)
                return;
            transaction->commit();
            transaction = std::make_unique<ScopedTransaction> (database);
        };
        for (const auto& [id, keyId, time] : found.changes)
        {
            updatePresetFromFile (id, keyId, time, false, hideInBrowser, &keys);
            afterEach();
        }
        for (const auto& [id, key, time] : found.additions)
        {
            // The scan's keys are canonical paths already.
            addPresetRow (id, key, true, time, false, hideInBrowser, &keys);
            afterEach();
        }
        if (transaction != nullptr)
            transaction->commit();
    }

    if (found.changes.empty() && found.additions.empty())
        return false;
    IncrementDbUpdateCounter();
    mNeedGuiRefresh = true;
    return true;
}

void PresetBrowserController::updatePresetFromFile (const PresetDataId& id, const std::string& keyId,
                                                    std::uint64_t timeLastSave, bool useTransaction,
                                                    bool hideInBrowser, TagKeys* keys) const
{
    std::unique_ptr<ScopedTransaction> transaction;
    try
    {
        if (useTransaction && IsDbInitialized())
            transaction = std::make_unique<ScopedTransaction> (getDatabase());

        const RowTags tags = lookUpTags (id, keys);
        updatePreset (keyId, std::to_string (tags.designer), id.favorite, id.comment, timeLastSave,
                      std::to_string (static_cast<int> (id.mode)), std::to_string (tags.type),
                      std::to_string (tags.pack), std::to_string (tags.variation), {}, {}, true, true, hideInBrowser);
        linkPresetToCharacteristics (id.characteristics, keyId, false, keys);

        if (transaction != nullptr)
            transaction->commit();
    }
    catch (const std::exception&)
    {
        logger().buildLog ("database", eLogError, "Error on updatePresetFromFile ", id.ToString());
    }
}

void PresetBrowserController::removeMissingPresets()
{
    FolderListings listings;
    removeMissingPresetRows (listings);
    cleanUnusedTags (true);
    IncrementDbUpdateCounter();
}

bool PresetBrowserController::removeMissingPresetRows (FolderListings& listings)
{
    CTiming timing ("removeMissingPresets");
    const auto& database = getDatabase();
    const std::string ids = mModel.getInstrumentIdsAsString();

    std::vector<std::pair<std::string, std::string>> rows;
    try
    {
        rows.reserve (database.count ("SELECT COUNT(*) FROM `Preset_Id` WHERE instrument_key IN (" + ids + ")"));
    }
    catch (const std::exception&)
    {
    }
    database.execute ("SELECT key_id, file_path FROM `Preset_Id` WHERE instrument_key IN (" + ids + ")",
                      [&rows] (int columns, char** cells, char**)
                      {
                          if (columns == 2 && cells[0] != nullptr && cells[1] != nullptr)
                              rows.emplace_back (cells[0], cells[1]);
                          return 0;
                      });

    bool removed = false;
    {
        ScopedTransaction transaction (database);
        for (const auto& [key, path] : rows)
        {
            if (! isCertainlyMissing (listings, path))
                continue;
            database.execute ("DELETE FROM `Preset_Id` WHERE key_id = ?", {SqlValue (key)});
            database.execute ("DELETE FROM Preset_Characteristics WHERE preset_key = ?", {SqlValue (key)});
            removed = true;
        }
        transaction.commit();
    }
    return removed;
}

bool PresetBrowserController::scanCatalogue (KnownFiles& knownFiles, CatalogueReferences& references)
{
    CTiming timing ("scanCatalogue");
    const auto& database = getDatabase();
    std::set<std::int64_t> instruments;
    for (const auto& id : mModel.getInstrumentIds())
        instruments.insert (std::stoll (id));

    // One pass over the catalogue: the rows of this plug-in's instruments whose
    // files are gone are set aside, every other row goes to the scan's lookups
    // and to what tells the later steps whether they have anything to do.
    std::vector<std::string> gone;
    knownFiles.reserve (database.count ("SELECT COUNT(*) FROM Preset_Id"));
    const int read = database.forEachRow (
        "SELECT file_path, time_last_save, key_id, instrument_key, pack, type, sound_designer, "
        "instrument_variation_key_id FROM Preset_Id",
        [&] (const Database::Row& row)
        {
            const char* path = row.text (0);
            const char* time = row.text (1);
            // The key is the row's integer key: spelled here rather than by SQLite,
            // which would take memory for every row to do it.
            const auto keyValue = row.integer (2);
            char keyText[24];
            const char* key = nullptr;
            if (keyValue)
            {
                *std::to_chars (keyText, keyText + sizeof (keyText) - 1, *keyValue).ptr = '\0';
                key = keyText;
            }
            else
            {
                key = row.text (2);
            }
            const auto instrument = row.cell (3);
            if (path != nullptr && key != nullptr && instrument.integer && instruments.count (*instrument.integer) != 0
                && isCertainlyMissing (knownFiles.listings(), path))
            {
                gone.emplace_back (key);
                return;
            }
            if (path != nullptr)
                knownFiles.insert (path, time != nullptr ? time : "", key != nullptr ? key : "", false);
            references.note (row.cell (4), row.cell (5), row.cell (6), instrument, row.cell (7));
        });
    // The tags' clean-up statements run for any key not seen used, so only the
    // variation passes need telling about rows left unread.
    if (read != 0)
        references.noteUnreadRows();

    ScopedTransaction transaction (database);
    for (const auto& key : gone)
    {
        database.execute ("DELETE FROM `Preset_Id` WHERE key_id = ?", {SqlValue (key)});
        database.execute ("DELETE FROM Preset_Characteristics WHERE preset_key = ?", {SqlValue (key)});
    }
    transaction.commit();
    return ! gone.empty();
}

bool PresetBrowserController::cleanUnusedTags (bool useTransaction, const CatalogueReferences* references) const
{
    std::unique_ptr<ScopedTransaction> transaction;
    if (useTransaction && IsDbInitialized())
        transaction = std::make_unique<ScopedTransaction> (getDatabase());

    // Without a row to delete, a statement that lists the whole catalogue to
    // find none is left out.
    auto mayDelete = [this, references] (CatalogueReferences::Tag tag, const std::string& table,
                                         const std::string& condition)
    {
        if (references == nullptr)
            return true;
        bool found = false;
        const int result =
            getDatabase().forEachRow ("SELECT key_id FROM " + table + (condition.empty() ? "" : " WHERE " + condition),
                                      [&found, references, tag] (const Database::Row& row)
                                      { found = found || references->mayBeUnreferenced (tag, row.integer (0)); });
        return found || result != 0;
    };

    bool ran = false;
    auto clean = [&] (CatalogueReferences::Tag tag, const std::string& table, const std::string& column,
                      const std::string& condition)
    {
        if (! mayDelete (tag, table, condition))
            return;
        deleteUnreferencedRows (table, column, "Preset_Id", condition);
        ran = true;
    };
    clean (CatalogueReferences::Pack, "Packs", "pack", "name != 'User'");
    clean (CatalogueReferences::Type, "Types", "type", {});
    clean (CatalogueReferences::SoundDesigner, "Sound_designers", "sound_designer", {});

    // The links are indexed by characteristic: finding the unused ones is cheap.
    if (references == nullptr
        || getDatabase().count ("SELECT COUNT(*) FROM Characteristics WHERE key_id NOT IN "
                                "(SELECT characteristic_key FROM Preset_Characteristics)")
            != 0)
    {
        deleteUnreferencedRows ("Characteristics", "characteristic_key", "Preset_Characteristics", {});
        ran = true;
    }

    if (transaction != nullptr)
        transaction->commit();
    return ran;
}

void PresetBrowserController::deleteUnreferencedRows (const std::string& table, const std::string& column,
                                                      const std::string& referencingTable,
                                                      const std::string& condition) const
{
    std::string sql = "DELETE FROM " + table + " WHERE key_id NOT IN (SELECT DISTINCT " + column + " FROM "
        + referencingTable + ")";
    if (! condition.empty())
        sql += " AND " + condition;
    getDatabase().execute (sql);
}

void PresetBrowserController::ClearAllDatabaseContent() const
{
    for (const char* table : {"Preset_Characteristics", "Characteristics", "Preset_Id", "Instruments", "Packs",
                              "Sound_Designers", "Types", "Variations", "Status", "Playlists", "Preset_Playlists"})
        getDatabase().execute (std::string ("DROP TABLE ") + table);
    if (getDatabase().count (PresetBrowserModel::sCountDatabaseTables) == 0)
        mModel.createTables();
}

} // namespace JuceQuorvelLib
} // namespace Quorvel
