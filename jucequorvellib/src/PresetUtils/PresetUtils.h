#pragma once

#include "jucequorvellib/src/Preset/PresetData.h"

#include <map>
#include <string>
#include <vector>

namespace Quorvel
{
namespace JuceQuorvelLib
{
/** A developer's converter that turns a sound designer's folder of presets into
    factory presets of one pack, renaming preset types and packs on the way.
    Nothing in the product calls it; it is run by hand from a debugger or a
    small driver when factory content is prepared. */

/** Old text to new text, walked in ascending byte order of the old texts. */
using PresetRenameTable = std::map<std::string, std::string>;

/** The pack every converted preset ends up in. */
inline constexpr const char* kConvertedFactoryPack = "Essentials";

/** The preset type renames of the factory content. */
PresetRenameTable GetFactoryTypeRenames();

/** The packs (designers' names, designer codes, an older pack code) that all
    become kConvertedFactoryPack. */
PresetRenameTable GetFactoryPackRenames();

/** Builds both tables and converts the presetmatrix folder of the working
    copy's test data named after the target pack. */
void MainConvertFun();

/** Reads every preset file directly inside folder (with the name and pack
    repair, which may rewrite a file whose identity disagrees with its place),
    converts each and saves it as a factory preset under the folder that holds
    folder: that folder / "Factory" / new pack / name. Unreadable files are
    logged and skipped; a missing folder is logged. */
void ConvertFolderToFactory (const std::string& folder, const PresetRenameTable& types,
                             const PresetRenameTable& packs);

/** Marks the preset and its children factory, renames the preset's type and
    the packs of the preset and its children through the tables (the first row,
    in key order, whose old text is empty or equal; a renamed text is not looked
    up again) and logs the change. */
void ConvertOnePreset (PresetData& preset, const PresetRenameTable& types, const PresetRenameTable& packs);

/** Entry points of conversions that are done by hand outside the plug-in; they do nothing. */
void ListAllTypesAndBanks (const std::vector<PresetData>& presets);
void ConvertExportedBankToFactory (const std::string& path, const PresetRenameTable& types,
                                   const PresetRenameTable& packs);
void CheckMultiConsistency (const std::string& path);
void CheckSingleConsistency (const std::string& path);

} // namespace JuceQuorvelLib
} // namespace Quorvel
