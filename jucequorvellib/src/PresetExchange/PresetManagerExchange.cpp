/*
 * Runs the manager's side of preset archives in both directions. An import reads the whole
 * archive, drops identities that cannot become file names, settles on one pack, stages every file
 * in an AtomicFileBatch under the write lock, commits them together and then reports the replaced
 * files to the catalogue. Because the catalogue learns of the files only at the end,
 * NamesOfThisImport answers for the names taken meanwhile. An export works on a copy of the list,
 * puts the live parameter values in place of the loaded preset and passes the copy to
 * ExportArchive. The IPresetManager members at the end forward to these functions.
 */
#include "PresetExchange/PresetManagerExchange.h"

#include "CLog.h"
#include "jucequorvellib/src/Preset/PresetFolders.h"
#include "jucequorvellib/src/Preset/PresetNames.h"
#include "PresetExchange/PresetExchange.h"
#include "PresetManager/IPresetManager.h"

#include "PresetExchange/PresetExchangeResult.h"
#include "files/AtomicFileBatch.h"
#include "jucequorvellib/src/Preset/PresetWriteLock.h"

#include <algorithm>
#include <filesystem>
#include <mutex>
#include <set>
#include <tuple>

// The located prefix of a log line, naming the manager's operation.
#define TF_MANAGER_EXCHANGE_LOCATED(function) \
    ::Quorvel::CLog::fileNameOf (__FILE__), ":", __LINE__, " [ ", function, " ] "

namespace Quorvel
{
namespace JuceQuorvelLib
{
namespace
{
constexpr const char* kCategory = "preset";
constexpr const char* kImport = "ImportImpl";
constexpr const char* kExportBank = "ExportBank";

std::string presetCount (std::size_t count)
{
    return std::to_string (count) + (count == 1 ? " preset" : " presets");
}

void logCouldNotSave (const PresetData& preset)
{
    logger().buildLog (kCategory, eLogError, TF_MANAGER_EXCHANGE_LOCATED (kImport), "Import : could not save to file ",
                       preset.id.ToString());
}

/** The catalogue as this import sees it: the presets it has written so far
    count as known before the catalogue records them, all at the end. */
class NamesOfThisImport : public IPresetCatalogue
{
public:
    explicit NamesOfThisImport (const IPresetCatalogue* catalogue)
        : mCatalogue (catalogue)
    {
    }

    // Called only once a preset's file has been staged, so a preset that fails to save does not
    // reserve its name. The bare name serves findPresetName, the full identity serves
    // getPresetPath.
    void add (const PresetDataId& id)
    {
        mNames.insert (id.name);
        mIdentities.insert ({id.name, id.pack, static_cast<long long> (id.instrument)});
    }

    // For a preset of this import the result is pack and name joined, not a file on disk;
    // isKnownToCatalogue only tests whether it is empty.
    std::string getPresetPath (const PresetDataId& id) const override
    {
        if (mIdentities.count ({id.name, id.pack, static_cast<long long> (id.instrument)}) != 0)
            return id.pack + "/" + id.name;
        return mCatalogue != nullptr ? mCatalogue->getPresetPath (id) : std::string();
    }

    bool findPresetName (const std::string& name) const override
    {
        return mNames.count (name) != 0 || (mCatalogue != nullptr && mCatalogue->findPresetName (name));
    }

    // The pack of this import is not reported here: it is chosen before the first add, and later
    // presets have to join it.
    bool findPackName (const std::string& name) const override
    {
        return mCatalogue != nullptr && mCatalogue->findPackName (name);
    }

    void addNewPreset (const PresetDataId&, const std::string&, unsigned long long, bool) override {}
    void UpdateSmartFilledComponents() override {}

    /** Whether names are checked at all: without a catalogue, names stay as they are. */
    bool hasCatalogue() const noexcept { return mCatalogue != nullptr; }

private:
    // Borrowed from the manager and possibly null, so each lookup tests it before use.
    const IPresetCatalogue* mCatalogue;
    std::set<std::string> mNames;
    // The instrument is part of the key, so presets of two instruments may share a name and pack
    // without counting as the same one.
    std::set<std::tuple<std::string, std::string, long long>> mIdentities;
};

bool isKnownToCatalogue (const NamesOfThisImport* names, const PresetDataId& id)
{
    return names->hasCatalogue() && ! names->getPresetPath (id).empty();
}

/** Drops, with a log, the presets whose name or pack would lead out of the
        preset tree once they become folder and file names. */
void removeUnsafeIdentities (std::vector<PresetData>& presets)
{
    // The predicate logs as well as decides. std::remove_if applies it exactly once to each
    // element, which gives one log line per refused preset.
    const auto unsafe = [] (const PresetData& preset)
    {
        if (IsSafePathElement (preset.id.name) && IsSafePathElement (preset.id.pack))
            return false;
        logger().buildLog (kCategory, eLogError, TF_MANAGER_EXCHANGE_LOCATED (kImport),
                           "Import : refused a preset whose name or pack cannot be a file name: ",
                           preset.id.ToString());
        return true;
    };
    presets.erase (std::remove_if (presets.begin(), presets.end(), unsafe), presets.end());
}
} // namespace

PresetExchangeResult ImportIntoPresetTree (IPresetManager& manager, const std::string& path)
{
    // The outcome starts as failed, so the early returns below only have to set a message.
    PresetExchangeResult result;

    std::error_code error;
    // ImportImpl gives an empty list both for a path that is no regular file and for an archive
    // without entries; this flag tells the two messages apart. The error_code overload turns a
    // file system error into false instead of an exception.
    const bool regular = std::filesystem::is_regular_file (path, error);
    std::vector<PresetData> presets;
    try
    {
        presets = ImportImpl (path);
    }
    catch (const std::exception&)
    {
        // The archive layer has logged where the archive broke; nothing is saved.
        result.message = "Import failed: the file is damaged or is not a preset archive.";
        return result;
    }
    if (! regular)
    {
        result.message = "Import failed: the file could not be opened.";
        return result;
    }

    // Counted before the refusals, so that an empty list can be explained afterwards: 0 read means
    // the file held nothing, 2 read and 2 refused means none could be saved.
    const std::size_t read = presets.size();
    removeUnsafeIdentities (presets);
    result.skipped = read - presets.size();
    if (presets.empty())
    {
        result.message = read == 0 ? "Import failed: the file holds no presets."
                                   : "Import failed: no preset of the file could be saved.";
        return result;
    }

    IPresetCatalogue* catalogue = manager.GetPresetCatalogue();
    NamesOfThisImport names (catalogue);

    // A re-imported archive must not mix with the presets it came from: it gets a pack of its own.
    std::string bank = presets.front().id.pack;
    // Nothing has been added to names yet, so this asks the catalogue alone. One known preset is
    // enough to move the whole archive: with 10 presets of which 1 is known, all 10 go into the
    // new pack.
    const bool anyKnown = std::any_of (presets.begin(), presets.end(), [&names] (const PresetData& preset)
                                       { return isKnownToCatalogue (&names, preset.id); });
    if (anyKnown)
        bank = GetNewBankName (catalogue, bank);

    // A staged file waiting for the commit. The identity as saved is kept apart from the preset
    // because GetPresetAsSaved may change it, and file is the key for asking the batch about the
    // outcome.
    struct Pending
    {
        PresetData preset;
        PresetDataId savedId;
        std::string file;
    };
    std::vector<Pending> pending;
    pending.reserve (presets.size());

    // Every file is written and checked first, then all of them reach the disk
    // together: one wait per import, not two per preset.
    std::lock_guard<std::recursive_mutex> lock (GetPresetFileWriteMutex());
    // Declared after the lock, so the batch is destroyed before the lock is released.
    AtomicFileBatch batch;
    for (auto& preset : presets)
    {
        // The pack comes first because the name must be free in the target pack, not in the one
        // the archive gave. If packs A and B both hold a Lead for one instrument and all goes into
        // A, the second Lead is found known and renamed.
        preset.id.pack = bank;
        if (isKnownToCatalogue (&names, preset.id))
            preset.id.name = GetNewPresetName (&names, preset.id.name);
        // Cleared here in any case, as GetPresetAsSaved keeps the flag while sound design mode is
        // active.
        preset.id.factory = false;

        // The folder and the recorded path come from the saved form, since that is the one
        // SaveToFile writes.
        const PresetData saved = manager.GetPresetAsSaved (preset, 0);
        const std::string folder = manager.GetInstrumentFolder (saved.id.instrument);
        if (! saved.SaveToFile (folder, batch))
        {
            logCouldNotSave (preset);
            ++result.skipped;
            continue;
        }
        names.add (saved.id);
        pending.push_back ({preset, saved.id, saved.id.GetFilePath (folder)});
    }
    batch.Commit();

    std::vector<std::pair<PresetDataId, std::string>> entries;
    for (auto& item : pending)
    {
        // Success is asked file by file: one that was not replaced counts as skipped and never
        // reaches the catalogue.
        if (! batch.IsReplaced (item.file))
        {
            logCouldNotSave (item.preset);
            ++result.skipped;
            continue;
        }
        entries.emplace_back (item.savedId, item.file);
        result.presets.push_back (std::move (item.preset));
    }

    if (catalogue != nullptr && ! entries.empty())
    {
        // A catalogue failure does not undo the import. The files are already in place, so their
        // presets still count as done.
        try
        {
            catalogue->addNewPresets (entries);
        }
        catch (const std::exception& failure)
        {
            logger().buildLog (kCategory, eLogError, TF_MANAGER_EXCHANGE_LOCATED (kImport),
                               "Import : the catalogue could not record the imported presets: ", failure.what());
        }
        catalogue->UpdateSmartFilledComponents();
    }

    // For 5 presets read, 1 refused and 1 not saved, done is 3 and skipped is 2, the outcome is
    // doneWithSkips and the message has both sentences.
    result.done = result.presets.size();
    if (result.done == 0)
    {
        result.message = "Import failed: no preset of the file could be saved.";
        return result;
    }
    result.outcome =
        result.skipped == 0 ? PresetExchangeResult::Outcome::done : PresetExchangeResult::Outcome::doneWithSkips;
    result.message = "Imported " + presetCount (result.done) + ".";
    if (result.skipped > 0)
        result.message += " " + presetCount (result.skipped) + " could not be imported.";
    return result;
}

PresetExchangeResult ExportWithLiveValues (const IPresetManager& manager, const std::string& path,
                                           const std::vector<PresetData>& presets)
{
    std::vector<PresetData> copy = presets;

    if (IPresetParamWrapper* wrapper = manager.GetPresetParamWrapper())
    {
        // The flags select the parameters the wrapper works on, so they must be set before the
        // values are read below.
        wrapper->UpdateFlagsToSaveInPreset();

        const PresetDataId& current = manager.GetCurrentPreset().id;
        // The match is on pack and name, not on the instrument. Unreadable presets are excluded
        // because a current preset without name and pack would otherwise match one and fill it
        // with live values.
        const auto loaded = std::find_if (copy.begin(), copy.end(), [&current] (const PresetData& preset)
                                          { return ! IsUnreadablePreset (preset) && preset.id.pack == current.pack
                                                && preset.id.name == current.name; });
        if (loaded != copy.end())
            *loaded = wrapper->LoadAllParametersIntoPreset (0);
    }

    return ExportArchive (path, copy);
}

PresetExchangeResult ExportBank (const IPresetManager& manager, const std::string& path,
                                 const std::vector<PresetDataId>& ids)
{
    std::vector<PresetData> presets;
    presets.reserve (ids.size());
    for (const auto& id : ids)
    {
        PresetData preset;
        if (! manager.GetPresetDataFromDB (id, preset) || IsUnreadablePreset (preset))
        {
            logger().buildLog (kCategory, eLogError, TF_MANAGER_EXCHANGE_LOCATED (kExportBank),
                               "Export : the file of ", id.ToString(), " could not be read, it is left out");
            // A failed read may have filled part of the preset. The blank one is still pushed, so
            // ExportArchive recognises it as unreadable and counts it: 4 identities with 1
            // unreadable file still pass on 4 presets.
            preset = PresetData();
        }
        presets.push_back (std::move (preset));
    }
    return ExportWithLiveValues (manager, path, presets);
}

// The manager's import and export are defined here, beside the exchange they
// run, so that the manager below knows no exchange.
std::vector<PresetData> IPresetManager::Import (const std::string& path)
{
    // A failed import gives an empty list here; the reason is only in the result of ImportPresets.
    return ImportPresets (path).presets;
}

bool IPresetManager::Export (const std::string& path, const std::vector<PresetData>& presets) const
{
    // True also when some presets were left out, since doneWithSkips counts as success.
    return ExportPresets (path, presets).Succeeded();
}

PresetExchangeResult IPresetManager::ImportPresets (const std::string& path)
{
    return ImportIntoPresetTree (*this, path);
}

PresetExchangeResult IPresetManager::ExportPresets (const std::string& path,
                                                    const std::vector<PresetData>& presets) const
{
    return ExportWithLiveValues (*this, path, presets);
}

} // namespace JuceQuorvelLib
} // namespace Quorvel
