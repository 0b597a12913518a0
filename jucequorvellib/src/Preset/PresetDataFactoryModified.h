#pragma once

#include <cstdint>
#include <istream>
#include <ostream>
#include <string>

namespace Quorvel
{
namespace JuceQuorvelLib
{
/** What a factory-edit side file keeps of a factory preset: the user's favourite
    mark, which must not be written into the installed factory file itself. */
class PresetDataFactoryModified
{
public:
    /** Class version written into side files. */
    static constexpr std::uint32_t kClassVersion = 5;

    PresetDataFactoryModified() = default;
    explicit PresetDataFactoryModified (bool isFavorite)
        : favorite (isFavorite)
    {
    }

    /** The side file of the preset file at presetPath, from its last four elements:
        base / "FactoryEdit" / instrument / origin / pack / name + ".info". */
    static std::string GetSideFilePath (const std::string& presetPath);

    bool favorite = false;
};

/** Writes the record as one archive: "22 serialization::archive 10 0 5 " and the flag. */
std::ostream& operator<< (std::ostream& out, const PresetDataFactoryModified& record);

/** Reads one side-file archive into record (target first); throws on damaged or newer archives. */
PresetDataFactoryModified& operator<< (PresetDataFactoryModified& record, std::istream& in);

} // namespace JuceQuorvelLib
} // namespace Quorvel
