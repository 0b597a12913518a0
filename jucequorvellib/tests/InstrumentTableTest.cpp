/*
 * Checks the instrument table's lookups from id to name, version, folder name and multi size, and
 * the reverse lookups from display name or folder name back to id. The tests share no fixture:
 * they call the lookup functions directly or read the global variation map. A lookup that finds
 * nothing is expected to answer with an empty text, zero or kInstrumentNone rather than throw.
 */
#include "jucequorvellib/src/Preset/InstrumentTable.h"

#include <gtest/gtest.h>

#include <cstdint>

using namespace Quorvel::JuceQuorvelLib;

namespace
{
// Going through uint32_t wraps negative numbers modulo 2^32, so a stored -1 becomes id 4294967295,
// the value the string id test expects.
InstrumentId idFromStored (std::int32_t stored)
{
    return static_cast<InstrumentId> (static_cast<std::uint32_t> (stored));
}
} // namespace

TEST (InstrumentTable, IdsOutsideTheTableHaveNoRow)
{
    for (const std::int32_t stored : {27, -1, -27, 1000})
    {
        SCOPED_TRACE (stored);
        const auto id = idFromStored (stored);
        EXPECT_EQ ("", GetInstrumentName (id));
        EXPECT_EQ ("", GetInstrumentComponentName (id));
        EXPECT_EQ (0, GetInstrumentMajorVersion (id));
        EXPECT_EQ (0u, GetNbChildrenInMulti (id));
        // With an empty name and major version 0, only the suffix for low versions is left.
        // kInstrumentNone differs: its folder name is empty.
        EXPECT_EQ (" V", GetStandardFolderName (id));
    }
}

TEST (InstrumentTable, InstrumentIdMatchesDisplayNameExactly)
{
    EXPECT_EQ (kInstrumentToneField, GetInstrumentId ("Tone Field"));
    EXPECT_EQ (kInstrumentNone, GetInstrumentId ("tone field"));
    EXPECT_EQ (kInstrumentNone, GetInstrumentId (""));
    EXPECT_EQ (kInstrumentRhosk51, GetInstrumentId ("Rhosk-51"));
    EXPECT_EQ (kInstrumentNone, GetInstrumentId ("Rhosk-51 "));
}

TEST (InstrumentTable, StandardFolderNames)
{
    struct Case
    {
        InstrumentId id;
        const char* expected;
    };

    // Majors 0 and 1 leave a bare " V", higher ones append the number, and plain rows have no V
    // and show their version only from 2 up.
    const Case cases[] = {
        {kInstrumentNone, ""},
        {kInstrumentToneField, "Tone Field 2"}, // plain version
        {kInstrumentPellane, "Pellane V3"}, // major 3
        {kInstrumentDuv, "DUV V2"}, // major 2
        {kInstrumentNimbarra, "Nimbarra V"}, // major 1
        {kInstrumentFlinde, "Flinde V"}, // major 0
        {kInstrumentDummyVst3, "Dummy Vst3"}, // plain, version below 2
        {kInstrumentFake2, "Fake_2"}, // plain, version below 2
        {kInstrumentTamberlo, "Tamberlo V"}, // first row after the plain ones
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (static_cast<std::uint32_t> (c.id));
        EXPECT_EQ (c.expected, GetStandardFolderName (c.id));
    }
}

TEST (InstrumentTable, VersionedNamesRoundTripToTheirIds)
{
    // The round trip works only while no two rows share a folder name, so a new row that repeats
    // one fails here.
    for (std::uint32_t i = 1; i < kInstrumentIdCount; ++i)
    {
        const auto id = static_cast<InstrumentId> (i);
        EXPECT_EQ (id, GetInstrumentIdFromVersionedInstrument (GetStandardFolderName (id))) << i;
    }

    EXPECT_EQ (kInstrumentNone, GetInstrumentIdFromVersionedInstrument (""));
    // The reverse lookup wants the full folder name, "Tone Field 2"; the display name alone finds
    // nothing.
    EXPECT_EQ (kInstrumentNone, GetInstrumentIdFromVersionedInstrument ("Tone Field"));
    EXPECT_EQ (kInstrumentToneField, GetInstrumentIdFromApplicationName());
}

TEST (InstrumentTable, ChildrenOfMultis)
{
    EXPECT_EQ (2u, GetNbChildrenInMulti (kInstrumentToneField));
    EXPECT_EQ (2u, GetNbChildrenInMulti (kInstrumentKelvo6));
    EXPECT_EQ (12u, GetNbChildrenInMulti (kInstrumentGredle7));
    EXPECT_EQ (0u, GetNbChildrenInMulti (kInstrumentOrvik44));
}

TEST (InstrumentTable, StringIdIsUnsigned)
{
    EXPECT_EQ ("7", InstrumentIdToStringId (kInstrumentKelvo6));
    EXPECT_EQ ("4294967295", InstrumentIdToStringId (idFromStored (-1)));
}

TEST (InstrumentTable, VariationMapHoldsSixOrderedEntries)
{
    ASSERT_EQ (6u, sInstrumentVariationMap.size());

    std::vector<std::uint32_t> keys;
    for (const auto& entry : sInstrumentVariationMap)
        keys.push_back (entry.first);
    EXPECT_EQ ((std::vector<std::uint32_t>{0, 6, 7, 13, 16, 17}), keys);

    const auto& gredle = sInstrumentVariationMap.at (kInstrumentGredle7);
    EXPECT_EQ (1, gredle.kind);
    EXPECT_EQ ("", gredle.paramName);
    EXPECT_EQ ((std::vector<std::string>{"Single", "Multi"}), gredle.choices);
    EXPECT_EQ ("SYNTH_MODE", sInstrumentVariationMap.at (kInstrumentLumarch).paramName);
}

TEST (InstrumentTable, SlotPrefix)
{
    // Slot 0 has no prefix; from 1 up the number is written in decimal without padding.
    EXPECT_EQ ("", GetSlotPrefix (0));
    EXPECT_EQ ("_Slot1_", GetSlotPrefix (1));
    EXPECT_EQ ("_Slot2_", GetSlotPrefix (2));
    EXPECT_EQ ("_Slot12_", GetSlotPrefix (12));
}
