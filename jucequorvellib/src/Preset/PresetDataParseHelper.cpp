/*
 * Fills the helper's preset from the start of a stream by handing a text reader to
 * PresetArchive::ReadHead.
 */
#include "jucequorvellib/src/Preset/PresetDataParseHelper.h"

#include "jucequorvellib/src/Preset/PresetArchive.h"

namespace Quorvel
{
namespace JuceQuorvelLib
{
void PresetDataParseHelper::Read (std::istream& in)
{
    TextArchiveReader reader (in);
    PresetArchive::ReadHead (reader, mPresetData);
}

} // namespace JuceQuorvelLib
} // namespace Quorvel
