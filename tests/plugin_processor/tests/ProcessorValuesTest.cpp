// The processor's value traffic: the engine-loading handshake, slot choices,
// values out of range, MIDI-learn edits and messages it must refuse.

#include "ProcessorTestSupport.h"

#include "Midi/MidiConfigManager.h"
#include "Params/InternalParamIds.h"
#include "QuorvelProcessor/EngineQueues.h"
#include "QuorvelProcessor/PlugInsManager.h"
#include "QuorvelProcessor/ProcessDataManager.h"

#include <algorithm>
#include <limits>

using namespace Steinberg;
using namespace Quorvel;
using namespace Quorvel::ProcessorTest;
namespace OptionalParamIds = WrapperLib::OptionalParamIds;

namespace
{
/** The slot-choice value of the synthesiser: the last of the two items. */
constexpr float kSynthChoice = 1.0f;

// Counts the packets that carry 0 for paramId, the news that loading is over. It pops everything,
// packets of other parameters or values included, so each call also empties the queue and the next
// one counts only what came after it.
int packetsToController (DirectProcessor& p, std::uint32_t paramId)
{
    auto& queue = p.processor->GetProcessDataManager()->GetQueues().GetMessageThreadParamOutputQueue (0);
    int count = 0;
    Processor::ParameterPacket packet;
    while (queue.Pop (packet))
        if (packet.mParamId == paramId && packet.mValue == 0.0f)
            ++count;
    return count;
}

TEST (ProcessorValuesTest, EngineLoadingCountsDownAndTheLastSlotChoiceTellsTheController)
{
    DirectProcessor p;
    ASSERT_TRUE (p.start());
    const auto engineLoading = p.optionalId (OptionalParamIds::kEngineLoading);
    const auto slotChoice = p.optionalId (OptionalParamIds::kSlotChoice);
    // The count is ignored: this call only discards what start() may have queued.
    packetsToController (p, engineLoading);

    // Announces two engines to come, one for each slot choice below, and mutes the output
    // meanwhile.
    p.setInternalFloat (engineLoading, 2.0f);
    EXPECT_EQ (p.processor->GetEngineLoadingCount(), 2u);
    EXPECT_TRUE (p.processor->IsPresetLoadingSilence());

    // slotChoice is the id for slot 1 and slotChoice + 1 the one for slot 2. Each choice takes one
    // off the count, 2 to 1 to 0, and only the step to 0 may tell the controller.
    p.setInternalFloat (slotChoice, kSynthChoice);
    EXPECT_EQ (p.processor->GetEngineLoadingCount(), 1u);
    EXPECT_EQ (packetsToController (p, engineLoading), 0);

    p.setInternalFloat (slotChoice + 1, kSynthChoice);
    EXPECT_EQ (p.processor->GetEngineLoadingCount(), 0u);
    // The check after the first choice emptied the queue, so this single packet comes from the
    // second one.
    EXPECT_EQ (packetsToController (p, engineLoading), 1);

    auto* slots = p.processor->GetPlugInsManager();
    EXPECT_NE (slots->GetProcessorIdFromSlot (1), -1);
    EXPECT_NE (slots->GetProcessorIdFromSlot (2), -1);

    // The same instrument again replaces nothing.
    const auto* engine = slots->GetPlugInHandler (1);
    // Compared by pointer: a newly built engine, even of the same kind, would normally sit at
    // another address and lose its playing state.
    p.setInternalFloat (slotChoice, kSynthChoice);
    EXPECT_EQ (slots->GetPlugInHandler (1), engine);
}

TEST (ProcessorValuesTest, EngineLoadingValuesOutOfRangeAreClamped)
{
    DirectProcessor p;
    ASSERT_TRUE (p.start());
    const auto engineLoading = p.optionalId (OptionalParamIds::kEngineLoading);

    // The fraction is dropped, not rounded, so 1.9 gives 1. Anything above 2, the number of
    // instrument slots, stops at 2; negative values and NaN give 0. NaN needs a case of its own
    // because every ordered comparison with it is false, so it can slip through a plain range
    // check.
    const struct
    {
        float value;
        std::uint32_t count;
    } cases[] = {{-5.0f, 0}, {std::numeric_limits<float>::quiet_NaN(), 0}, {1.9f, 1}, {7.0f, 2}, {1e30f, 2}};

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.value);
        p.setInternalFloat (engineLoading, c.value);
        EXPECT_EQ (p.processor->GetEngineLoadingCount(), c.count);
    }
}

TEST (ProcessorValuesTest, MidiControllerChoiceIsClampedToItsItems)
{
    DirectProcessor p;
    ASSERT_TRUE (p.start());
    std::uint32_t midiController = 0;
    ASSERT_TRUE (p.processor->GetReservedParamId (WrapperLib::InternalParamIds::kMidiController, midiController, 0));
    const auto& items = p.processor->GetDescriptor (midiController).Items();
    // Must hold before the loop, since front() and back() of an empty list are undefined.
    ASSERT_FALSE (items.empty());

    // Values beyond either end select the nearest item, NaN selects the first, and 0.999 already
    // belongs to the last item although it is short of 1.
    const struct
    {
        float value;
        bool last;
    } cases[] = {{-3.0f, false}, {0.0f, false}, {0.999f, true}, {42.0f, true}, {std::numeric_limits<float>::quiet_NaN(), false}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.value);
        p.setInternalFloat (midiController, c.value);

        // A controller without assignments of its own selects no fallback configuration.
        const auto& expected = c.last ? items.back() : items.front();
        const auto& other = c.last ? items.front() : items.back();
        // Where the chosen item has a configuration, its name must be the current one. Where it
        // has none, the test can only require that the item at the opposite end was not selected,
        // and with a single item both ends are the same, so nothing is checked.
        if (p.processor->IsFallbackMidiConfigExistWithName (expected))
        {
            EXPECT_EQ (p.processor->GetCurrentFallbackMidiConfigName(), expected);
        }
        else if (items.size() > 1)
        {
            EXPECT_NE (p.processor->GetCurrentFallbackMidiConfigName(), other);
        }
    }
}

TEST (ProcessorValuesTest, MidiAssignmentEditsOutOfRangeTouchNoTable)
{
    DirectProcessor p;
    ASSERT_TRUE (p.start());
    const auto gain = p.paramId ("Gain");

    // The valid edit has to stay first: it assigns controller 7 on channel 0, and every later case
    // expects to find exactly that assignment still in place. Channels run from 0 to 15, so 16 is
    // the first one outside. VST 3 numbers its controllers from 0 to 129, with aftertouch at 128
    // and pitch bend at 129, so 130 is just past the end.
    const struct
    {
        int controller;
        int channel;
        bool applied;
    } cases[] = {{7, 0, true}, {130, 0, false}, {7, 16, false}, {-2, 0, false}, {7, -1, false}};

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.controller << "/" << c.channel);
        // The edit travels as a packed byte record of fixed size, the same form in which
        // SetInternalValue receives it under kMidiAssignmentChangedId.
        std::uint8_t record[WrapperLib::MidiAssignChangedData::kDataSize]{};
        WrapperLib::MidiConfigManager::CreateMidiAssignChangedData (gain, c.controller, c.channel, 0.0f, 1.0f, false, record);
        p.processor->SetInternalValue (BaseProcessor::kMidiAssignmentChangedId, sizeof (record), record,
                                       WrapperLib::kControllerIdPlugIn);

        // Reset to -1 in every round, so that a lookup that finds nothing cannot pass on numbers
        // left from the round before.
        int controller = -1;
        int channel = -1;
        p.processor->GetMIDICCAssigned (gain, controller, channel);
        EXPECT_EQ (controller, 7);
        EXPECT_EQ (channel, 0);
    }
}

TEST (ProcessorValuesTest, RefusedValuesLeaveTheStoresAlone)
{
    DirectProcessor p;
    ASSERT_TRUE (p.start());
    const auto gain = p.paramId ("Gain");
    const auto presetLoading = p.optionalId (OptionalParamIds::kPresetLoading);
    const float before = p.processor->GetVstParameterValue (gain);

    // A host-visible value must be one float: 8 bytes are refused and left to the component.
    const double eightBytes = 0.9;
    // Built by hand because makeValueMessage can only carry a four-byte float. The ASSERT below
    // makes sure that the message was really filled, so that the refusal concerns its size and not
    // an empty message.
    IPtr<Vst::IMessage> message = owned (new Vst::HostMessage());
    auto scratch = owned (new Vst::HostAttributeList());
    ASSERT_TRUE (WrapperLib::SteinbergMessageHelper::ParamDataToSteinbergMessage (gain, &eightBytes, sizeof (eightBytes),
                                                                                  *message, *scratch));
    // Any answer but kResultOk will do, since the message is passed on and the final result is not
    // decided by the value code.
    EXPECT_NE (p.processor->notify (message), kResultOk);
    EXPECT_FLOAT_EQ (p.processor->GetVstParameterValue (gain), before);

    // More bytes than the parameter holds.
    const double tooLong = 1.0;
    // The parameter holds one float of 4 bytes and is offered 8. The value itself would switch the
    // loading silence on, so the next check shows that no part of it was stored.
    EXPECT_FALSE (p.processor->SetInternalValue (presetLoading, sizeof (tooLong), &tooLong, WrapperLib::kControllerIdPlugIn));
    EXPECT_FALSE (p.processor->IsPresetLoadingSilence());

    // A host-visible id through the internal path, and ids nobody has.
    const float one = 1.0f;
    // Size and value are acceptable here, so the refusal rests on the id alone: SetInternalValue
    // does not write parameters that the host can see. The same id is accepted through notify() in
    // the next test.
    EXPECT_FALSE (p.processor->SetInternalValue (gain, sizeof (one), &one, WrapperLib::kControllerIdPlugIn));
    EXPECT_FALSE (p.processor->SetInternalValue (0x8000FFFFu, sizeof (one), &one, WrapperLib::kControllerIdPlugIn));
    EXPECT_EQ (p.processor->notify (nullptr), kResultFalse);

    // Slot 1 holds no instrument: its ids have no value.
    EXPECT_EQ (p.processor->GetVstParameterValue (60000), -1.0f);
}

TEST (ProcessorValuesTest, ValuesFromTheControllerArriveThroughMessages)
{
    DirectProcessor p;
    ASSERT_TRUE (p.start());
    const auto gain = p.paramId ("Gain");
    const auto presetLoading = p.optionalId (OptionalParamIds::kPresetLoading);

    // notify() takes both kinds of parameter in the same message form and finds the right store
    // from the id: first a host-visible one, then an internal one.
    EXPECT_EQ (p.processor->notify (makeValueMessage (gain, 0.125f)), kResultOk);
    EXPECT_FLOAT_EQ (p.processor->GetVstParameterValue (gain), 0.125f);

    // Checked by its effect: a value of 1 for this parameter turns the loading silence on.
    EXPECT_EQ (p.processor->notify (makeValueMessage (presetLoading, 1.0f)), kResultOk);
    EXPECT_TRUE (p.processor->IsPresetLoadingSilence());
}

} // namespace
