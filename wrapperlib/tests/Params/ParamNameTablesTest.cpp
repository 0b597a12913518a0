/*
 * Pins the arithmetic of parameter ids and the fixed names that go with them. The first test takes
 * ids apart into slot, index and internal flag and puts them together again. The second looks
 * names up through their enum constants, so a name that moves in its table without its constant,
 * or the other way round, fails here. The last one checks which characters a name may hold.
 * Nothing is shared between the tests, so their order does not matter.
 */
#include "Params/InternalParamIds.h"
#include "Params/OptionalParamIds.h"
#include "Params/ParamIdSpace.h"
#include "Params/VSTParamIds.h"
#include "ValidChars.h"

#include <gtest/gtest.h>

#include <set>

using namespace Quorvel;
using namespace Quorvel::WrapperLib;

// An id is slot * 60000 + index, with the top bit (0x80000000) set for internal parameters. For
// example 0x80000000 + 120005 has its flag removed first, then 120005 / 60000 gives slot 2 and the
// remainder gives index 5.
TEST (ParamIdSpace, DecodesAndEncodesIds)
{
    struct Case
    {
        std::uint32_t id;
        std::uint32_t slot;
        std::uint32_t index;
        bool internal;
    };

    // 59999 and 60000 sit on either side of the slot border: the last index of slot 0 and the
    // first of slot 1.
    const Case cases[] = {
        {0, 0, 0, false},
        {59999, 0, 59999, false},
        {60000, 1, 0, false},
        {0x80000000u + 2 * 60000 + 5, 2, 5, true},
        {0x80000003u, 0, 3, true},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.id);
        EXPECT_EQ (c.slot, ParamIdSpace::GetSlot (c.id));
        EXPECT_EQ (c.index, ParamIdSpace::GetSlotParamIndex (c.id));
        EXPECT_EQ (c.internal, ParamIdSpace::IsInternal (c.id));
        // The way back must give the same id, so no information may be lost in the three parts.
        EXPECT_EQ (c.id, ParamIdSpace::MakeParamId (c.slot, c.index, c.internal));
    }

    // Moving a slot-relative id into slot 1 adds 60000 and keeps the internal flag: 0x80000007
    // becomes 0x80000000 + 60007.
    EXPECT_EQ (0x80000000u + 60000 + 7, ParamIdSpace::SlotParamIdToParamId (1, 0x80000007u));
}

TEST (ParamNameTables, ReservedAndOptionalNames)
{
    EXPECT_EQ ("__Mapped__0", InternalParamIds::kInternalReservedNames[InternalParamIds::kParamMapping]);
    EXPECT_EQ ("__HW_Mapped__0", InternalParamIds::kInternalReservedNames[InternalParamIds::kHardwareMapping]);
    EXPECT_EQ ("Hardware Display", InternalParamIds::kInternalReservedNames[InternalParamIds::kHardwareDisplay]);
    // Just the sum of the four counts is fixed here; a shift of instances from one group to
    // another would still pass.
    EXPECT_EQ (42u, InternalParamIds::GetNbInstances (InternalParamIds::kParamMapping) + InternalParamIds::GetNbInstances (InternalParamIds::kHardwareMapping) + InternalParamIds::GetNbInstances (InternalParamIds::kMidiController) + InternalParamIds::GetNbInstances (InternalParamIds::kHardwareDisplay));
    EXPECT_EQ ("MIDI Channel", InternalParamIds::kMandatoryNames[InternalParamIds::kMidiChannel]);

    EXPECT_EQ ("VST_PresetLoading", VSTParamIds::kVSTReservedNames[VSTParamIds::kPresetLoading]);
    EXPECT_EQ ("SendValuesToMIDIController", VSTParamIds::kVSTReservedNames[VSTParamIds::kSendValuesToMidiController]);
    EXPECT_EQ ("VST3_PitchBend", VSTParamIds::VST3_ParamNames[VSTParamIds::kVst3PitchBend]);
    // 129 lies above the MIDI controller range of 0 to 127, because VST 3 numbers pitch bend as an
    // extra controller.
    EXPECT_EQ (129, VSTParamIds::kVST3ControllerNumbers[VSTParamIds::kVst3PitchBend]);
    EXPECT_EQ ("VST3_CtrlPolyModeOn", VSTParamIds::VST3_ParamNames[VSTParamIds::kVst3CtrlPolyModeOn]);
    EXPECT_EQ (127, VSTParamIds::kVST3ControllerNumbers[VSTParamIds::kVst3CtrlPolyModeOn]);
    // The first argument counts from zero but is shown from one, so 0 appears as [1]; the
    // controller number 7 is shown unchanged.
    EXPECT_EQ ("MIDI CC helper 7 [1]", VSTParamIds::GetMidiCCHelperName (0, 7));

    // A fatal assertion, because the lines below index into this table and must not run on a
    // shorter one.
    ASSERT_EQ (33u, OptionalParamIds::kOptionalNames.size());
    EXPECT_EQ ("KeyboardNote1", OptionalParamIds::kOptionalNames[OptionalParamIds::kKeyboardNote]);
    EXPECT_EQ ("SlotChoice1", OptionalParamIds::kOptionalNames[OptionalParamIds::kSlotChoice]);
    EXPECT_EQ ("Bass On/Off", OptionalParamIds::kOptionalNames[OptionalParamIds::kBassOnOff]);
    EXPECT_EQ ("Slot1_LowNote", OptionalParamIds::kOptionalNames[OptionalParamIds::kSlot1LowNote]);
    EXPECT_EQ ("Slot2_TransposeOctave", OptionalParamIds::kOptionalNames[OptionalParamIds::kSlot2TransposeOctave]);
    EXPECT_EQ ("SlotTransfer", OptionalParamIds::kSlotTransferName);
    EXPECT_EQ (3u, OptionalParamIds::GetNbInstances (OptionalParamIds::kControllerTabSelect));
    EXPECT_EQ (1u, OptionalParamIds::GetNbInstances (OptionalParamIds::kPresetLoading));

    // Every name of the three tables is distinct, so a description can declare them all.
    std::set<std::string> names (OptionalParamIds::kOptionalNames.begin(), OptionalParamIds::kOptionalNames.end());
    names.insert (VSTParamIds::kVSTReservedNames.begin(), VSTParamIds::kVSTReservedNames.end());
    names.insert (InternalParamIds::kInternalReservedNames.begin(), InternalParamIds::kInternalReservedNames.end());
    // A set drops duplicates, so the total reaches 49 only if no name occurs twice within a table
    // or across them.
    EXPECT_EQ (33u + 12u + 4u, names.size());
}

TEST (ParamNameTables, ValidChars)
{
    EXPECT_EQ (74u, valid_chars.size());
    EXPECT_TRUE (HasOnlyValidChars ("My Preset (v2) [A&B] {x}_-.'"));
    EXPECT_FALSE (HasOnlyValidChars ("a/b"));
    // The two escaped bytes are one accented letter in UTF-8; letters outside ASCII are refused.
    EXPECT_FALSE (HasOnlyValidChars ("caf\xC3\xA9"));
}
