#pragma once

#include "jucequorvellib/src/Preset/PresetData.h"
#include "jucequorvellib/src/Preset/TextArchiveReader.h"
#include "jucequorvellib/src/Preset/TextArchiveWriter.h"

#include <cstdint>

namespace Quorvel
{
namespace JuceQuorvelLib
{
/** The field layout of PresetData and PresetDataId in an archive, for every class
    version 0..5. Writing always produces version 5; reading migrates the older
    versions (packs "Factory"/"User" for version-0 identities, numbers moved out of
    version-0 text values, the version-0 prefix values). The operators on
    PresetData and PresetDataParseHelper are built on it. */
class PresetArchive
{
public:
    /** Class version of PresetData and PresetDataId written into archives. */
    static constexpr std::uint32_t kClassVersion = 5;

    /** Writes the class information and fields of a whole preset. */
    static void Write (TextArchiveWriter& writer, const PresetData& preset);

    /** Reads the header, the preset's class information, the version-0 prefix
        values and the identity into preset; answers the preset's class version.
        Throws std::runtime_error for a class version above 5. */
    static std::uint32_t ReadHead (TextArchiveReader& reader, PresetData& preset);

    /** Reads what follows the identity: children, groups (version 3 on) and the maps. */
    static void ReadBody (TextArchiveReader& reader, PresetData& preset, std::uint32_t presetVersion);

private:
    static void writeId (TextArchiveWriter& writer, const PresetDataId& id);
    static void writeIdList (TextArchiveWriter& writer, const std::vector<PresetDataId>& ids);
    static void readId (TextArchiveReader& reader, PresetDataId& id);
    static void readIdList (TextArchiveReader& reader, std::vector<PresetDataId>& ids);
    static void moveNumbersOutOfTexts (PresetData& preset);

    PresetArchive() = delete;
};

} // namespace JuceQuorvelLib
} // namespace Quorvel
