#include "PresetBrowser/PresetBrowserModel.h"

namespace Quorvel
{
namespace JuceQuorvelLib
{
// The browser's characteristics filter starts from the selected names: without
// this index every preset of the catalogue is joined to find the few that carry them.
const std::string PresetBrowserModel::sCreateIndexCharacteristicPresets =
    "CREATE INDEX IF NOT EXISTS `Preset_Characteristics_by_characteristic` ON `Preset_Characteristics` "
    "(`characteristic_key`, `preset_key`);";

// A filter grid asks, for each of its names, whether one listed preset refers
// to it: these find the presets of one type, pack, instrument or variation
// (without the last, each variation no listed preset has costs a scan of the
// instrument's presets, once per variations grid and query).
const std::string PresetBrowserModel::sCreateIndexesPresetColumns =
    "CREATE INDEX IF NOT EXISTS `Preset_Id_by_type` ON `Preset_Id` (`type`); "
    "CREATE INDEX IF NOT EXISTS `Preset_Id_by_pack` ON `Preset_Id` (`pack`); "
    "CREATE INDEX IF NOT EXISTS `Preset_Id_by_instrument` ON `Preset_Id` (`instrument_key`); "
    "CREATE INDEX IF NOT EXISTS `Preset_Id_by_variation` ON `Preset_Id` (`instrument_variation_key_id`);";

void PresetBrowserModel::createIndexes() const
{
    mDatabase.execute (sCreateIndexCharacteristicPresets);
    mDatabase.execute (sCreateIndexesPresetColumns);
}

} // namespace JuceQuorvelLib
} // namespace Quorvel
