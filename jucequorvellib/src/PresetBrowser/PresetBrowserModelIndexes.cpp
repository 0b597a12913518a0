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

void PresetBrowserModel::createIndexes() const
{
    mDatabase.execute (sCreateIndexCharacteristicPresets);
}

} // namespace JuceQuorvelLib
} // namespace Quorvel
