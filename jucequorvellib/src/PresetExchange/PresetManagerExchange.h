#pragma once

#include "jucequorvellib/src/Preset/PresetData.h"

#include <string>
#include <vector>

namespace Quorvel
{
namespace JuceQuorvelLib
{
class IPresetManager;

/** The preset manager's side of preset archives: what IPresetManager::Import
    and IPresetManager::Export do, kept beside the archive layer they build on.
    Message thread only, like the manager. */

/** Turns the archive at path into user presets of one pack and saves them
    below the manager's presets root, registering each with its catalogue.
    All presets land in the pack of the first entry in name order, or, when the
    catalogue already knows one of them, in a pack name it does not know yet; a
    preset whose name is taken in that pack gets a free name. An entry whose
    name or pack could not be a path element inside the preset tree is refused
    with a log; the others go on. Answers the presets with their new identities,
    also those whose save failed (logged). The archive reader's errors are
    thrown on before anything is saved. */
std::vector<PresetData> ImportIntoPresetTree (IPresetManager& manager, const std::string& path);

/** Exports presets to an archive at path; the manager's current preset, when
    it is in the list, goes out with its live parameter values, unsaved edits
    included. False when the archive could not be written; any old file at
    path is then left as it was. */
bool ExportWithLiveValues (const IPresetManager& manager, const std::string& path,
                           const std::vector<PresetData>& presets);

} // namespace JuceQuorvelLib
} // namespace Quorvel
