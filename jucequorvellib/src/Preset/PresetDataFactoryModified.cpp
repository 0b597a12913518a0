/*
 * Stores a factory preset's favourite mark apart from the preset. The side file's place follows
 * from the preset's own path, and the two stream operators must write and read class information
 * and flag in the same order.
 */
#include "jucequorvellib/src/Preset/PresetDataFactoryModified.h"

#include "jucequorvellib/src/Preset/InstrumentTable.h"
#include "jucequorvellib/src/Preset/TextArchiveFormat.h"
#include "jucequorvellib/src/Preset/TextArchiveReader.h"
#include "jucequorvellib/src/Preset/TextArchiveWriter.h"

#include <filesystem>

namespace Quorvel
{
namespace JuceQuorvelLib
{
std::string PresetDataFactoryModified::GetSideFilePath (const std::string& presetPath)
{
    // Works on the text alone and looks nothing up on disk: "/P/Synth/Factory/Pack/Pad" gives
    // "/P/FactoryEdit/Synth/Factory/Pack/Pad.info".
    const std::filesystem::path preset (presetPath);
    const auto packFolder = preset.parent_path();
    const auto originFolder = packFolder.parent_path();
    const auto instrumentFolder = originFolder.parent_path();
    const auto base = instrumentFolder.parent_path();

    auto side = base / kPresetFactoryEditFolder / instrumentFolder.filename() / originFolder.filename()
        / packFolder.filename() / preset.filename();
    // Appends plain text without a separator, so a dot in the preset's name survives: "Pad 1.5"
    // becomes "Pad 1.5.info".
    side += ".info";
    return side.string();
}

std::ostream& operator<< (std::ostream& out, const PresetDataFactoryModified& record)
{
    TextArchiveWriter writer;
    writer.WriteClassInfo (kArchiveClassFactoryModified, PresetDataFactoryModified::kClassVersion);
    writer.WriteBool (record.favorite);
    writer.FinishTo (out);
    return out;
}

PresetDataFactoryModified& operator<< (PresetDataFactoryModified& record, std::istream& in)
{
    TextArchiveReader reader (in);
    reader.ReadHeader();
    reader.ReadClassInfo (kArchiveClassFactoryModified);
    record.favorite = reader.ReadBool();
    return record;
}

} // namespace JuceQuorvelLib
} // namespace Quorvel
