#pragma once

#include "jucequorvellib/src/Preset/PresetData.h"

#include <cstdint>
#include <istream>

namespace Quorvel
{
namespace JuceQuorvelLib
{
/** Reads only the identity of a preset archive: the header, the preset's class
    information (with the version-0 prefix values) and the id, leaving the rest of
    the stream unread. The catalogue lists presets with it without reading their
    values, so a file damaged after its identity still lists. */
class PresetDataParseHelper
{
public:
    /** Never written; kept for archives that name it. */
    static constexpr std::uint32_t kClassVersion = 0;

    PresetDataParseHelper() = default;

    /** Reads the identity part of one archive from in. Throws like the full reader. */
    void Read (std::istream& in);

    /** The preset whose id was filled by Read(); everything else at its default. */
    const PresetData& GetPresetData() const noexcept { return mPresetData; }

private:
    PresetData mPresetData;
};

} // namespace JuceQuorvelLib
} // namespace Quorvel
