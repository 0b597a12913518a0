#pragma once

#include "jucequorvellib/src/Preset/InstrumentTable.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Quorvel
{
namespace JuceQuorvelLib
{
/** The identity of a preset: what the catalogue lists, what the browser shows and
    what a multi keeps for each of its children. A plain value, copied freely. */
class PresetDataId
{
public:
    /** Single or multi; stored as a signed 32-bit number. */
    enum Mode : std::int32_t
    {
        Single = 0,
        Multi = 1
    };

    /** The variation of a preset whose variation was never computed. */
    static constexpr std::int32_t kUndefinedVariation = -1;

    /** Every field at its default: type "Unknown", variation -1, Single. */
    PresetDataId();

    /** Note the order: pack first, then name. Every other field at its default. */
    PresetDataId (std::string pack, std::string name, std::string type, std::string soundDesigner, Mode mode);

    /** Seconds since 1970-01-01 00:00 UTC, truncated. */
    static std::uint64_t GenerateTimestamp();

    /** One-line debug text: "p : name sd : ... pk : ... i : instrument variation t : ... m : ... c : [...] (User)". */
    std::string ToString() const;

    /** Where a preset of this identity is stored below root (presets root, "/",
        instrument folder): root / "Factory" or "User" / pack / name, no extension.
        An empty element adds nothing. */
    std::string GetFilePath (const std::string& root) const;

    std::string name;
    std::string pack;
    InstrumentId instrument = kInstrumentNone;
    std::string soundDesigner;
    std::string type = "Unknown";
    std::vector<std::string> characteristics;
    bool factory = false;
    bool favorite = false;
    std::string comment;
    std::uint64_t timestamp = 0;
    std::string instrumentVersion;
    std::int32_t variation = kUndefinedVariation;
    std::uint8_t extraValue1 = 0; ///< carried, compared and archived, never interpreted
    std::uint8_t extraValue2 = 0;
    std::uint8_t extraValue3 = 0;
    Mode mode = Single;
    std::vector<std::int32_t> productIds;
    std::string productText; ///< stored with productIds, never interpreted here
};

/** Field by field, except variation, productIds and productText. */
bool operator== (const PresetDataId& a, const PresetDataId& b);
bool operator!= (const PresetDataId& a, const PresetDataId& b);

/** User presets first, then by instrument, pack, designer, type, name, favourite,
    tags, comment, timestamp and instrument version. */
bool operator<(const PresetDataId& a, const PresetDataId& b);

} // namespace JuceQuorvelLib
} // namespace Quorvel
