#pragma once

#include "jucequorvellib/src/Preset/PresetDataId.h"

#include <string>
#include <utility>
#include <vector>

namespace Quorvel
{
namespace JuceQuorvelLib
{
/** What the preset model asks of the preset catalogue: where a preset's file is,
    whether a name or pack is taken, and to record a saved preset. The catalogue's
    controller implements it; the preset model never depends on its database. */
class IPresetCatalogue
{
public:
    virtual ~IPresetCatalogue() = default;

    /** The stored file of the preset with this name, instrument and pack (the last
        one when several match); empty when none. */
    virtual std::string getPresetPath (const PresetDataId& id) const = 0;

    /** Adds or updates the entry of a preset file; time 0 takes the file's modification time. */
    virtual void addNewPreset (const PresetDataId& id, const std::string& path, unsigned long long time,
                               bool transaction) = 0;

    /** addNewPreset (time 0) for each identity and file, in one transaction where
        the catalogue has them, so that a whole import is recorded at once. */
    virtual void addNewPresets (const std::vector<std::pair<PresetDataId, std::string>>& presets)
    {
        for (const auto& [id, path] : presets)
            addNewPreset (id, path, 0, true);
    }

    /** Whether any preset, of any instrument and pack, has exactly this name. */
    virtual bool findPresetName (const std::string& name) const = 0;

    /** Whether a pack of exactly this name exists. */
    virtual bool findPackName (const std::string& name) const = 0;

    /** Refreshes the browser's filter widgets after presets or packs were added. */
    virtual void UpdateSmartFilledComponents() = 0;

    /** A MIDI program change (0 to 127) picks a slot of the selected playlist; nothing by default. */
    virtual void SelectPresetViaCC (int program) { (void) program; }

    /** A MIDI bank select (0 to 127) picks a playlist; nothing by default. */
    virtual void SelectPlaylistViaCC (int index) { (void) index; }
};

} // namespace JuceQuorvelLib
} // namespace Quorvel
