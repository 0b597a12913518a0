/*
 * Exercises the lookups and value conversions of IParametersModifier through a FakeController
 * built on a small store of descriptions. The fixture puts a player at store index 0 and one
 * instrument at index kSynth; the tests then place that instrument in slots 1 and 2, or empty a
 * slot again, with SetSlotInstrument. Most expected ids come from asking the description proxy for
 * the same name, so the controller's answer and the name lookup have to agree. The fixture is
 * rebuilt for each test, so slot changes and written values do not carry over.
 */
#include "Params/IParametersModifier.h"
#include "support/DescriptionBuilder.h"
#include "support/FakeController.h"
#include "TestSupport/LogCapture.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace Quorvel;
using namespace Quorvel::WrapperLib;
using Quorvel::TestSupport::DescriptionBuilder;
using Quorvel::TestSupport::FakeController;
using Quorvel::TestSupport::LogCapture;

namespace
{
// Index of the instrument in the store, not a slot number. Indices 1 and 2 stay unfilled, so code
// that took a slot number for a store index would find no parameters there.
constexpr std::int32_t kSynth = 3;

/** A player that declares the slot choice, pitch bend with the transfer switch
    of slot 1, "Panic", and a few optional parameters; one instrument that has
    pitch bend and "Panic" too. */
class ModifierTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        store.Resize (kSynth + 1);
        // The order of the calls fixes the VST ids: the knobs take 0 to 3, pitch bend 4, the mod
        // wheel 5 and "Panic" 6.
        DescriptionBuilder (true)
            .AddVstFloats ("Knob ", 4)
            .AddVst (DescriptionBuilder::Float ("VST3_PitchBend"))
            .AddVst (DescriptionBuilder::Float ("VST3_CtrlModWheel"))
            .AddVst (DescriptionBuilder::Float ("Panic", 0.0f))
            .AddInternal (DescriptionBuilder::List ("SlotChoice1", {"Empty", "A", "B"}, {5, 9, 2}, 0.25f))
            .AddInternal (DescriptionBuilder::Float ("SlotTransfer1_VST3_PitchBend", 1.0f))
            .AddInternal (DescriptionBuilder::Float ("EngineLoading", 0.0f))
            .AddInternal (DescriptionBuilder::Data ("Macro Edited", 8))
            .BuildInto (store[0]);
        DescriptionBuilder (false)
            .AddVst (DescriptionBuilder::Float ("VST3_PitchBend"))
            .AddVst (DescriptionBuilder::Float ("Panic", 0.0f))
            .AddInternal (DescriptionBuilder::Float ("EngineLoading", 0.0f))
            .BuildInto (store[kSynth]);
        // Created last, when both descriptions are complete.
        controller = std::make_unique<FakeController> (store);
    }

    // Looks the name up through the proxy. EXPECT is used because a GoogleTest ASSERT can't stand
    // in a function that returns a value.
    std::uint32_t idOf (std::uint32_t slot, const std::string& name) const
    {
        std::uint32_t id = 0;
        EXPECT_TRUE (controller->GetInstrumentParamDescProxy().GetParamIdFromName (slot, name, id)) << name;
        return id;
    }

    void setInternal (std::uint32_t id, float value)
    {
        // A failed ASSERT leaves only this helper; the calling test goes on.
        ASSERT_TRUE (controller->SetInternalValue (id, 4, &value, kControllerIdPlugIn));
    }

    // Declared before the controller built on it, so it is destroyed after the controller.
    InstrumentParamDescArray store;
    std::unique_ptr<FakeController> controller;
};
} // namespace

TEST_F (ModifierTest, CachesFollowTheSlotsInstrument)
{
    std::uint32_t id = 0;
    ASSERT_TRUE (controller->GetOptionalParamId (OptionalParamIds::kEngineLoading, id, 0));
    EXPECT_EQ (idOf (0, "EngineLoading"), id);
    ASSERT_TRUE (controller->GetReservedParamId (VSTParamIds::kPresetLoading, id, 0));
    // Ids 0 to 6 belong to the file parameters and 7 to the first reserved one, which makes this
    // the second reserved one, 8.
    EXPECT_EQ (7u + 1, id); // 7 file parameters, then the reserved ones
    ASSERT_TRUE (controller->GetReservedParamId (InternalParamIds::kHardwareDisplay, id, 0));
    EXPECT_EQ (idOf (0, "Hardware Display"), id);

    // A name the description does not declare is absent, not an error.
    EXPECT_FALSE (controller->GetOptionalParamId (OptionalParamIds::kBuildNumber, id, 0));
    // The id is overwritten here, unlike with the bad entries below.
    EXPECT_EQ (0xFFFFFFFFu, id);

    // Bad entries and slots leave id alone.
    id = 42;
    EXPECT_FALSE (controller->GetOptionalParamId (static_cast<OptionalParamIds::Optional> (33), id, 0));
    // Slot 3 does not exist, which is a different case from the existing but empty slot 1 further
    // down.
    EXPECT_FALSE (controller->GetOptionalParamId (OptionalParamIds::kEngineLoading, id, 3));
    EXPECT_FALSE (controller->GetReservedParamId (static_cast<VSTParamIds::Reserved> (12), id, 0));
    EXPECT_FALSE (controller->GetReservedParamId (static_cast<InternalParamIds::Reserved> (4), id, 0));
    EXPECT_EQ (42u, id);

    // An empty slot answers false with 0xFFFFFFFF.
    EXPECT_FALSE (controller->GetOptionalParamId (OptionalParamIds::kEngineLoading, id, 1));
    EXPECT_EQ (0xFFFFFFFFu, id);

    // An instrument in slot 1 has no reserved VST parameters, but its own optional ones.
    controller->SetSlotInstrument (1, kSynth);
    EXPECT_FALSE (controller->GetReservedParamId (VSTParamIds::kPresetLoading, id, 1));
    EXPECT_EQ (0xFFFFFFFFu, id);
    ASSERT_TRUE (controller->GetOptionalParamId (OptionalParamIds::kEngineLoading, id, 1));
    EXPECT_EQ (idOf (1, "EngineLoading"), id);
    EXPECT_EQ (1u, ParamIdSpace::GetSlot (id));

    // Index -1 empties the slot, and the optional id found a moment ago must go with it.
    controller->SetSlotInstrument (1, -1);
    EXPECT_FALSE (controller->GetOptionalParamId (OptionalParamIds::kEngineLoading, id, 1));
}

TEST_F (ModifierTest, FloatValues)
{
    const auto engineLoading = idOf (0, "EngineLoading");
    // 2.0 lies outside 0 to 1 and must come back unclamped.
    setInternal (engineLoading, 2.0f);
    EXPECT_EQ (2.0f, controller->GetFloatValue (engineLoading));

    controller->SetVstValue (1, 0.75f, kControllerIdHost);
    EXPECT_EQ (0.75f, controller->GetFloatValue (1));

    // -1.0 is the answer when there is no single float to read.
    EXPECT_EQ (-1.0f, controller->GetFloatValue (idOf (0, "Macro Edited"))); // 8-byte data value
    EXPECT_EQ (-1.0f, controller->GetFloatValue (0x80000000u | 9999)); // no such parameter

    std::string bytes = "unchanged";
    EXPECT_FALSE (controller->GetInternalParamValue (0x80000000u | 9999, bytes));
    EXPECT_EQ ("unchanged", bytes);
    ASSERT_TRUE (controller->GetInternalParamValue (idOf (0, "Macro Edited"), bytes));
    // Built with an explicit length, since a literal of null characters would compare as an empty
    // string.
    EXPECT_EQ (std::string (8, '\0'), bytes);
    ASSERT_TRUE (controller->GetInternalParamValue (engineLoading, bytes));
    ASSERT_EQ (4u, bytes.size());
    float back = 0.0f;
    // The value arrives as raw bytes, so it is copied into a float rather than read through a cast
    // pointer.
    std::memcpy (&back, bytes.data(), 4);
    EXPECT_EQ (2.0f, back);
}

TEST_F (ModifierTest, SlotChoiceConversions)
{
    const auto& choice = controller->GetDescriptor (idOf (0, "SlotChoice1"));
    using JuceQuorvelLib::InstrumentId;

    // Id 9 is entry 1 of 3, so its value is 1 / (3 - 1) = 0.5. Id 4 is not in the list and gets
    // the parameter's default, 0.25.
    EXPECT_EQ (0.5f, IParametersModifier::GetSlotChoiceValueFromInstrumentId (choice, static_cast<InstrumentId> (9)));
    EXPECT_EQ (0.25f, IParametersModifier::GetSlotChoiceValueFromInstrumentId (choice, static_cast<InstrumentId> (4)));
    EXPECT_EQ (9u, controller->GetInstrumentIdFromSlotChoiceNormalizedValue (0.5f));
    EXPECT_EQ (2u, controller->GetInstrumentIdFromSlotChoiceNormalizedValue (1.0f));
    // Values outside 0 to 1 are held to the ends: -3.0 picks entry 0 (id 5) and 1e30 picks entry 2
    // (id 2).
    EXPECT_EQ (5u, controller->GetInstrumentIdFromSlotChoiceNormalizedValue (-3.0f));
    EXPECT_EQ (2u, controller->GetInstrumentIdFromSlotChoiceNormalizedValue (1e30f));
    EXPECT_EQ (2u, controller->GetInstrumentIdFromSlotChoiceDiscreteValue (2));
    // A discrete value is the entry index itself. Index 3 is one past the end and gives 0 instead
    // of the last entry.
    EXPECT_EQ (0u, controller->GetInstrumentIdFromSlotChoiceDiscreteValue (3));

    // With one entry, count minus one is zero, so the answer must be a plain 0.0 and not the
    // result of 0 / 0.
    const auto single = DescriptionBuilder::List ("SlotChoice1", {"Only"}, {7});
    EXPECT_EQ (0.0f, IParametersModifier::GetSlotChoiceValueFromInstrumentId (single, static_cast<InstrumentId> (7)));

    LogCapture logs;
    // A data parameter has neither a float default nor a list of entries, so both directions fall
    // back to zero.
    const auto dataDefault = DescriptionBuilder::Data ("SlotChoice1", 4);
    EXPECT_EQ (0.0f, IParametersModifier::GetSlotChoiceValueFromInstrumentId (dataDefault, static_cast<InstrumentId> (7)));
    EXPECT_TRUE (logs.Contains ("type is wrong"));
    EXPECT_EQ (0u, IParametersModifier::GetInstrumentIdFromSlotChoiceNormalizedValue (dataDefault, 0.5f));
}

TEST_F (ModifierTest, SlotChoiceWithoutTheParameterAnswersZero)
{
    InstrumentParamDescArray bare;
    bare.Resize (1);
    // This player holds just what the builder adds by itself, so there is no "SlotChoice1" to
    // convert with.
    DescriptionBuilder (true).BuildInto (bare[0]);
    FakeController withoutChoice (bare);
    EXPECT_EQ (0u, withoutChoice.GetInstrumentIdFromSlotChoiceNormalizedValue (0.5f));
    EXPECT_EQ (0u, withoutChoice.GetInstrumentIdFromSlotChoiceDiscreteValue (0));
}

TEST_F (ModifierTest, SynchroStateValues)
{
    EXPECT_EQ (0.0f, controller->GetSynchroStateValue (IParametersModifier::kSynchroIdle));
    std::uint32_t bits = 0;
    const float step1 = controller->GetSynchroStateValue (IParametersModifier::kSynchroStep1);
    std::memcpy (&bits, &step1, 4);
    // The bit pattern of the float nearest to 0.1, which pins the step exactly.
    EXPECT_EQ (0x3DCCCCCDu, bits);
    EXPECT_EQ (0.4f, controller->GetSynchroStateValue (IParametersModifier::kSynchroStep4));
    EXPECT_EQ (1.0f, controller->GetSynchroStateValue (IParametersModifier::kSynchroDone));
    EXPECT_EQ (0.0f, controller->GetSynchroStateValue (static_cast<IParametersModifier::ESynchroState> (6)));
}

TEST_F (ModifierTest, ControllerChangesTransferToTheOtherSlots)
{
    controller->SetSlotInstrument (1, kSynth);
    controller->SetSlotInstrument (2, kSynth);
    const auto pitchBend = idOf (0, "VST3_PitchBend");
    // The leftover 99 shows that the call replaces the contents of the vector instead of
    // appending.
    std::vector<std::uint32_t> ids{99};

    controller->GetSlotParamIdToTransferParamChanged (pitchBend, ids);
    // Slot 2 has no transfer switch declared and still receives the change; a missing switch
    // counts as on. Ids come in slot order.
    EXPECT_EQ ((std::vector<std::uint32_t>{idOf (1, "VST3_PitchBend"), idOf (2, "VST3_PitchBend")}), ids);

    // Switching off slot 1 must leave slot 2 as it was.
    setInternal (idOf (0, "SlotTransfer1_VST3_PitchBend"), 0.0f);
    controller->GetSlotParamIdToTransferParamChanged (pitchBend, ids);
    EXPECT_EQ ((std::vector<std::uint32_t>{idOf (2, "VST3_PitchBend")}), ids);

    // "Panic" has no switch; the mod wheel has no counterpart in the instrument.
    controller->GetSlotParamIdToTransferParamChanged (idOf (0, "Panic"), ids);
    EXPECT_EQ ((std::vector<std::uint32_t>{idOf (1, "Panic"), idOf (2, "Panic")}), ids);
    controller->GetSlotParamIdToTransferParamChanged (idOf (0, "VST3_CtrlModWheel"), ids);
    EXPECT_TRUE (ids.empty());

    // Other parameters, and any parameter of slots 1 and 2, transfer nowhere.
    controller->GetSlotParamIdToTransferParamChanged (0, ids);
    EXPECT_TRUE (ids.empty());
    controller->GetSlotParamIdToTransferParamChanged (idOf (1, "VST3_PitchBend"), ids);
    EXPECT_TRUE (ids.empty());

    // An emptied slot drops out.
    controller->SetSlotInstrument (2, -1);
    controller->GetSlotParamIdToTransferParamChanged (idOf (0, "Panic"), ids);
    EXPECT_EQ ((std::vector<std::uint32_t>{idOf (1, "Panic")}), ids);
}
