#include "PresetExchange/PresetManagerExchange.h"

#include "CLog.h"
#include "jucequorvellib/src/Preset/PresetFolders.h"
#include "jucequorvellib/src/Preset/PresetNames.h"
#include "PresetExchange/PresetExchange.h"
#include "PresetManager/IPresetManager.h"

#include <algorithm>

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

bool isKnownToCatalogue (const IPresetCatalogue* catalogue, const PresetDataId& id)
{
    return catalogue != nullptr && ! catalogue->getPresetPath (id).empty();
}

/** Drops, with a log, the presets whose name or pack would lead out of the
        preset tree once they become folder and file names. */
void removeUnsafeIdentities (std::vector<PresetData>& presets)
{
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

std::vector<PresetData> ImportIntoPresetTree (IPresetManager& manager, const std::string& path)
{
    std::vector<PresetData> presets = ImportImpl (path);
    removeUnsafeIdentities (presets);
    if (presets.empty())
        return presets;

    IPresetCatalogue* catalogue = manager.GetPresetCatalogue();

    // A re-imported archive must not mix with the presets it came from: it gets a pack of its own.
    std::string bank = presets.front().id.pack;
    const bool anyKnown = std::any_of (presets.begin(), presets.end(), [catalogue] (const PresetData& preset)
                                       { return isKnownToCatalogue (catalogue, preset.id); });
    if (anyKnown)
        bank = GetNewBankName (catalogue, bank);

    for (auto& preset : presets)
    {
        preset.id.pack = bank;
        if (isKnownToCatalogue (catalogue, preset.id))
            preset.id.name = GetNewPresetName (catalogue, preset.id.name);
        preset.id.factory = false;

        if (! manager.SavePresetFileAndUpdatePresetList (preset, 0))
            logger().buildLog (kCategory, eLogError, TF_MANAGER_EXCHANGE_LOCATED (kImport),
                               "Import : could not save to file ", preset.id.ToString());
    }

    if (catalogue != nullptr)
        catalogue->UpdateSmartFilledComponents();

    return presets;
}

bool ExportWithLiveValues (const IPresetManager& manager, const std::string& path,
                           const std::vector<PresetData>& presets)
{
    std::vector<PresetData> copy = presets;

    if (IPresetParamWrapper* wrapper = manager.GetPresetParamWrapper())
    {
        wrapper->UpdateFlagsToSaveInPreset();

        const PresetDataId& current = manager.GetCurrentPreset().id;
        const auto loaded = std::find_if (copy.begin(), copy.end(), [&current] (const PresetData& preset)
                                          { return preset.id.pack == current.pack && preset.id.name == current.name; });
        if (loaded != copy.end())
            *loaded = wrapper->LoadAllParametersIntoPreset (0);
    }

    return ExportImpl (path, copy);
}

// The manager's import and export are defined here, beside the exchange they
// run, so that the manager below knows no exchange.
std::vector<PresetData> IPresetManager::Import (const std::string& path)
{
    return ImportIntoPresetTree (*this, path);
}

bool IPresetManager::Export (const std::string& path, const std::vector<PresetData>& presets) const
{
    return ExportWithLiveValues (*this, path, presets);
}

} // namespace JuceQuorvelLib
} // namespace Quorvel
