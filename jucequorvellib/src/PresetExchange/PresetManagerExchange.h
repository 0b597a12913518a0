#pragma once

#include "jucequorvellib/src/Preset/PresetData.h"
#include "PresetExchange/PresetExchangeResult.h"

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
    preset whose name is taken in that pack, or by an earlier entry, gets a free
    name. An entry whose name or pack could not be a path element inside the
    preset tree is refused with a log; the others go on.

    The files are written and checked one by one and then made durable
    together, and the catalogue records them in one transaction: each file is
    either its whole new self or, when it failed (logged, counted as skipped),
    the old file, also after a crash. The result's presets are the saved ones
    with their new identities. A damaged archive, a missing file or one without
    presets gives a failed result and saves nothing. */
PresetExchangeResult ImportIntoPresetTree (IPresetManager& manager, const std::string& path);

/** Exports presets to an archive at path; the manager's current preset, when
    it is in the list, goes out with its live parameter values, unsaved edits
    included. A preset that could not be read (IsUnreadablePreset) is left out
    and counted. Failed when the archive could not be written; any old file at
    path is then left as it was. */
PresetExchangeResult ExportWithLiveValues (const IPresetManager& manager, const std::string& path,
                                           const std::vector<PresetData>& presets);

/** Exports the presets of these identities, each read from the file the
    catalogue gives for it: one whose file cannot be read is logged by its
    identity and left out, the others are exported as ExportWithLiveValues does. */
PresetExchangeResult ExportBank (const IPresetManager& manager, const std::string& path,
                                 const std::vector<PresetDataId>& ids);

} // namespace JuceQuorvelLib
} // namespace Quorvel
