#pragma once

#include "QuorvelProcessor/AudioThreadLines.h"
#include "QuorvelProcessor/EngineQueues.h"
#include "QuorvelProcessor/IEngineHost.h"
#include "QuorvelProcessor/PlugInsManager.h"

#include <juce_events/juce_events.h>

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>

namespace Quorvel
{
namespace WrapperLib
{
/** Carries values between the message thread and the audio thread without
    locks. Values the controller sends to an engine go into the slot's input
    queues and are taken by the audio thread at the start of the next block;
    values the engines produce go into the slot's output queues and a 20 ms
    timer on the message thread forwards them to the controller.

    All storage is allocated at construction (EngineQueues). The audio processor
    owns one manager and binds itself with SetUp; until then the timer only logs. */
class ProcessDataManager : public juce::Timer
{
public:
    /** Period of the pump, in milliseconds. */
    static constexpr int kTimerPeriodMs = 20;

    /** The most items the pump forwards per output queue, slot and tick. */
    static constexpr int kMaxItemsPerTick = 256;

    /** Allocates the queues and starts the pump. Construct it on the message thread. */
    ProcessDataManager();

    /** Stops the pump and releases every blob still queued. */
    ~ProcessDataManager() override;

    /** Binds the processor (null unbinds it). */
    void SetUp (IEngineHost* host);

    /** The bound processor's description proxy, or null. */
    virtual InstrumentParamDescProxy* GetInstrumentParamDescProxy();

    /** The bound processor's parameter model, or null. */
    virtual IParametersModifier* GetParametersModifierProxy();

    /** Audio thread: one engine value (plug-in id, normalised) for the controller.
        False when the slot's queue is full; the pump then logs the overflow, since
        the audio thread never logs (each refused packet gives its own line). */
    bool AddParameterPacketOnOutputQueue (const Processor::ParameterPacket& packet, std::uint32_t slot) noexcept;

    /** Audio thread: one data value for the controller; the blob comes from
        EngineQueues::TakeDataOutputBlob for the slot and belongs to the queue
        once this returns true. */
    bool AddDataMessageOnOutputQueue (const Processor::DataMessage& message, std::uint32_t slot) noexcept;

    /** Message thread: a value of the processor's own for the controller (e.g. the
        end of an engine load). It travels on a queue of its own, drained by the
        same pump, so it never shares a producer side with the audio thread. */
    bool AddParameterPacketFromMessageThread (const Processor::ParameterPacket& packet, std::uint32_t slot);

    /** Message thread: a value the controller sent to the processor, for the
        engine of the parameter's slot. */
    bool PushParamDataFromProcessorNotify (std::uint32_t paramId, const void* data, std::size_t size,
                                           const PlugInsManager& manager);

    /** Message thread: empties a slot's queues when its engine is replaced,
        releasing the blobs they held. */
    void FlushSlotHeapMembers (std::uint32_t slot);

    /** The pump: forwards the engines' outputs to the controller. */
    void timerCallback() override;

    /** The queues and input arrays, for the per-block conversion and for tests. */
    EngineQueues& GetQueues() noexcept { return mQueues; }

    /** The lines the audio path met, written by the pump (audio thread: Record only). */
    AudioThreadLines& GetAudioThreadLines() noexcept { return mAudioLines; }

    /** Message thread: writes the lines the audio path recorded (the pump does it
        every tick), naming parameters through the bound description proxy.
        Returns how many it wrote. */
    std::size_t WriteAudioThreadLines();

    /** True once a processor is bound. */
    bool IsSetUp() const noexcept { return mIsSetUp.load (std::memory_order_acquire); }

private:
    void forwardSlotOutputs (std::uint32_t slot);
    bool pushKeyboardNote (std::uint32_t paramId, const void* data, std::size_t size, std::uint32_t slot);

    juce::ScopedJuceInitialiser_GUI mJuceInitialiser;
    std::atomic<bool> mIsSetUp{false};
    IEngineHost* mHost = nullptr;
    EngineQueues mQueues;
    AudioThreadLines mAudioLines;

    JUCE_DECLARE_NON_COPYABLE (ProcessDataManager)
};

} // namespace WrapperLib
} // namespace Quorvel
