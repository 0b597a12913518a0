/*
 * Answers questions about an instrument from one constant table indexed by its id, and maps names
 * back to ids by a linear search over the same rows. An id outside the table finds no row and
 * yields an empty text or 0 from the name, engine key and version lookups. Versioned folder names
 * are built on demand from a row's name and version, and the reverse lookup rebuilds them to
 * compare, so both directions share one rule.
 */
#include "jucequorvellib/src/Preset/InstrumentTable.h"

namespace Quorvel
{
namespace JuceQuorvelLib
{
// Row order has to follow the InstrumentId numbers, since the id is the index. A forgotten row
// would still compile but leave null text pointers at the end, which the std::string lookups
// cannot take.
const InstrumentInfo kInstrumentInfo[kInstrumentIdCount] = {
    {"", 0, ""},
    {"Tone Field", 2, "tonefield2"},
    {"Corvasse", 3, "corvasse"},
    {"Pellane", 3, "pellane"},
    {"Orvik-44", 3, "orvik44"},
    {"Kestrin 3100", 3, "kestrin3100"},
    {"Lumarch", 3, "lumarch"},
    {"Kelvo-6", 3, "kelvo6"},
    {"DUV", 2, "duvtrane"},
    {"Brella", 2, "brellatone"},
    {"Flinde", 0, "flinde"},
    {"Tavi Meridian", 2, "tavi"},
    {"Ostrel", 2, "ostrel"},
    {"Gredle-7", 2, "gredle7"},
    {"Nimbarra", 1, "nimbarra"},
    {"Harmonelle", 1, "harmonelle"},
    {"Ardentis", 1, "ardentis"},
    {"Rhosk-51", 1, "rhosk51"},
    {"Q-9", 1, "quillorgan"},
    {"Dummy Vst3", 0, "dummyvst3"},
    {"Dummy FX", 0, "dummyfx"},
    {"Fake_1", 0, "vendrelproc"},
    {"Fake_2", 0, "qel"},
    {"Tamberlo", 0, "tamberlo"},
    {"Sorvatch", 1, "sorvatch"},
    {"Fake_4", 0, "yelm4"},
    {"Fake_5", 0, "brontell"},
};

const InstrumentVariationMap sInstrumentVariationMap = {
    {kInstrumentNone, {0, "", {"Undefined"}}},
    {kInstrumentLumarch, {0, "SYNTH_MODE", {"Lumarch 2", "Lumarch QX", "Hybrid"}}},
    {kInstrumentKelvo6, {0, "MultiMod", {"Single", "Dual", "Split"}}},
    {kInstrumentGredle7, {1, "", {"Single", "Multi"}}},
    {kInstrumentArdentis, {0, "Mic Setup Type", {"Upright", "Grand"}}},
    {kInstrumentRhosk51, {0, "Keyboard Model", {"Stage", "Suitcase"}}},
};

// These strings and the map above are constructed during dynamic initialisation, unlike the table,
// so initialisers of globals in other source files cannot count on them.
const std::string kModifiedTxt = "*";
const std::string kPresetFactoryFolder = "Factory";
const std::string kPresetUserFolder = "User";
const std::string kPresetFactoryEditFolder = "FactoryEdit";
const std::string kNewMulti = "New Multi";

namespace
{
/** The row of an id, or nullptr when the id (taken unsigned) is outside the table. */
const InstrumentInfo* findRow (InstrumentId id) noexcept
{
    // A stored -1 becomes 4294967295 here, so this one comparison rejects negative and too large
    // ids alike.
    const auto index = static_cast<std::uint32_t> (id);
    return index < kInstrumentIdCount ? &kInstrumentInfo[index] : nullptr;
}
} // namespace

std::string GetInstrumentName (InstrumentId id)
{
    const auto* row = findRow (id);
    return row != nullptr ? row->displayName : "";
}

std::string GetMultiInstrumentName()
{
    return "MULTI";
}

std::string GetInstrumentComponentName (InstrumentId id)
{
    const auto* row = findRow (id);
    return row != nullptr ? row->engineKey : "";
}

std::int32_t GetInstrumentMajorVersion (InstrumentId id)
{
    const auto* row = findRow (id);
    return row != nullptr ? row->majorVersion : 0;
}

std::string GetStandardFolderName (InstrumentId id)
{
    const auto index = static_cast<std::uint32_t> (id);

    if (index == 0)
        return {};

    const std::string name = GetInstrumentName (id);
    const auto version = static_cast<std::uint32_t> (GetInstrumentMajorVersion (id));
    const bool versionShown = version >= 2;

    // The product itself and the placeholder engines carry a plain version number;
    // every other instrument is named "<name> V<version>".
    const bool plainVersion = index == 1 || (index >= 19 && index <= 22);

    if (plainVersion)
        return versionShown ? name + " " + std::to_string (version) : name;

    // Pellane with version 3 gives "Pellane V3"; Nimbarra with version 1 gives "Nimbarra V", the
    // number being left out below 2.
    return name + " V" + (versionShown ? std::to_string (version) : std::string());
}

InstrumentId GetInstrumentId (const std::string& name)
{
    for (std::uint32_t i = 0; i < kInstrumentIdCount; ++i)
        if (name == kInstrumentInfo[i].displayName)
            return static_cast<InstrumentId> (i);

    return kInstrumentNone;
}

InstrumentId GetInstrumentIdFromVersionedInstrument (const std::string& text)
{
    for (std::uint32_t i = 0; i < kInstrumentIdCount; ++i)
        if (text == GetStandardFolderName (static_cast<InstrumentId> (i)))
            return static_cast<InstrumentId> (i);

    return kInstrumentNone;
}

InstrumentId GetInstrumentIdFromApplicationName()
{
    // Has to equal the folder name built for row 1, its name plus version 2; if that row changes
    // and this text does not, the result is kInstrumentNone.
    return GetInstrumentIdFromVersionedInstrument ("Tone Field 2");
}

std::string InstrumentIdToStringId (InstrumentId id)
{
    return std::to_string (static_cast<std::uint32_t> (id));
}

std::uint32_t GetNbChildrenInMulti (InstrumentId id)
{
    switch (static_cast<std::uint32_t> (id))
    {
        case kInstrumentToneField: return 2;
        case kInstrumentKelvo6: return 2;
        case kInstrumentGredle7: return 12;
        default: return 0;
    }
}

std::string GetSlotPrefix (std::uint32_t slot)
{
    if (slot == 0)
        return {};

    // The closing underscore keeps prefixes apart: "_Slot1_" does not begin "_Slot10_".
    return "_Slot" + std::to_string (slot) + "_";
}

} // namespace JuceQuorvelLib
} // namespace Quorvel
