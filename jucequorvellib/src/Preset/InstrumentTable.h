#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace Quorvel
{
namespace JuceQuorvelLib
{
/** The instrument of a preset or a slot: the row of kInstrumentInfo. Stored presets
    carry it as a signed 32-bit number, so any value may turn up; every lookup below
    treats a value outside the table as "no row". */
enum InstrumentId : std::uint32_t
{
    kInstrumentNone = 0,
    kInstrumentToneField = 1,
    kInstrumentCorvasse = 2,
    kInstrumentPellane = 3,
    kInstrumentOrvik44 = 4,
    kInstrumentKestrin3100 = 5,
    kInstrumentLumarch = 6,
    kInstrumentKelvo6 = 7,
    kInstrumentDuv = 8,
    kInstrumentBrella = 9,
    kInstrumentFlinde = 10,
    kInstrumentTaviMeridian = 11,
    kInstrumentOstrel = 12,
    kInstrumentGredle7 = 13,
    kInstrumentNimbarra = 14,
    kInstrumentHarmonelle = 15,
    kInstrumentArdentis = 16,
    kInstrumentRhosk51 = 17,
    kInstrumentQ9 = 18,
    kInstrumentDummyVst3 = 19,
    kInstrumentDummyFx = 20,
    kInstrumentFake1 = 21,
    kInstrumentFake2 = 22,
    kInstrumentTamberlo = 23,
    kInstrumentSorvatch = 24,
    kInstrumentFake4 = 25,
    kInstrumentFake5 = 26,

    /** Number of rows of kInstrumentInfo; not an instrument. */
    kInstrumentIdCount = 27
};

/** One row of the instrument table. */
struct InstrumentInfo
{
    const char* displayName; ///< shown to the user and stored in preset identities
    std::int32_t majorVersion; ///< part of the versioned folder name
    const char* engineKey; ///< lower-case key under which the instrument's resources live
};

/** The fixed instrument table, indexed by InstrumentId. Constant data: any thread reads it. */
extern const InstrumentInfo kInstrumentInfo[kInstrumentIdCount];

/** How a preset's variation is chosen for one instrument. */
struct InstrumentVariation
{
    std::int32_t kind = 0; ///< 0: chosen by the value of paramName, 1: the preset's mode
    std::string paramName; ///< parameter whose value chooses; empty for kind 1
    std::vector<std::string> choices; ///< variation names in index order
};

/** Compares instrument ids as unsigned numbers, so the map's order never depends on
    how the enumeration is promoted. */
struct InstrumentIdLess
{
    bool operator() (InstrumentId a, InstrumentId b) const noexcept
    {
        return static_cast<std::uint32_t> (a) < static_cast<std::uint32_t> (b);
    }
};

using InstrumentVariationMap = std::map<InstrumentId, InstrumentVariation, InstrumentIdLess>;

/** The instruments whose presets come in variations (six entries). */
extern const InstrumentVariationMap sInstrumentVariationMap;

/** Fixed texts of the preset model. */
extern const std::string kModifiedTxt; ///< "*", appended to a modified current preset
extern const std::string kPresetFactoryFolder; ///< "Factory"
extern const std::string kPresetUserFolder; ///< "User"
extern const std::string kPresetFactoryEditFolder; ///< "FactoryEdit"
extern const std::string kNewMulti; ///< "New Multi"

/** Display name of an instrument; empty for an id outside the table. */
std::string GetInstrumentName (InstrumentId id);

/** The label that lists and browsers show for a multi: "MULTI". */
std::string GetMultiInstrumentName();

/** Engine key (component name) of an instrument; empty for an id outside the table. */
std::string GetInstrumentComponentName (InstrumentId id);

/** The instrument's folder name in the preset tree, which is also its versioned name
    (e.g. "Tone Field 2", "Pellane V3"). */
std::string GetStandardFolderName (InstrumentId id);

/** Major version of an instrument; 0 for an id outside the table. */
std::int32_t GetInstrumentMajorVersion (InstrumentId id);

/** First instrument whose display name equals name exactly (case-sensitive); 0 when none. */
InstrumentId GetInstrumentId (const std::string& name);

/** First instrument whose standard folder name equals text exactly; 0 when none. */
InstrumentId GetInstrumentIdFromVersionedInstrument (const std::string& text);

/** The id of this product; every part of the system asks this function for it. */
InstrumentId GetInstrumentIdFromApplicationName();

/** The id in decimal, taken as an unsigned 32-bit number. */
std::string InstrumentIdToStringId (InstrumentId id);

/** Number of children a multi of that instrument holds (0 when it has no multi). */
std::uint32_t GetNbChildrenInMulti (InstrumentId id);

/** Prefix under which the values of a slot are stored in presets: empty for slot 0,
    else "_Slot" + slot in decimal + "_". */
std::string GetSlotPrefix (std::uint32_t slot);

} // namespace JuceQuorvelLib
} // namespace Quorvel
