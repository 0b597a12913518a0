#pragma once

#include <cstddef>
#include <cstdint>

#include "interfaces/DataMessage.h"
#include "interfaces/MIDIPacket.h"
#include "interfaces/ParameterPacket.h"

namespace Quorvel
{
namespace Processor
{
/** Capacity of the MIDI input array the plug-in hands to an engine. */
constexpr uint32_t kMaxMidiInputPackets = 1024;
/** Capacity of the parameter input array the plug-in hands to an engine. */
constexpr uint32_t kMaxParamInputPackets = 16384;
/** Capacity of the data input array the plug-in hands to an engine. */
constexpr uint32_t kMaxDataInputMessages = 4096;

/** Everything one engine sees of one block: transport, audio buffers, and the
    MIDI, parameter and data events in and out.

    The plug-in zeroes every count and pointer from mMidiInputNumber on before each
    block and fills the input side. The engine points the three output arrays at
    storage of its own, which must stay valid until the plug-in has read it after
    Process returns. */
struct ProcessData
{
    /** 1 when the host renders offline, else 0. */
    int32_t mOffline = 0;
    float mSampleRate = 44100.0f;
    /** Tempo in beats per minute. */
    float mTempo = 120.0f;
    /** 1 while the host transport plays. */
    uint8_t mIsPlaying = 0;
    /** Output channel buffers, mOutputChannelNumber of them. */
    float** mOutputs = nullptr;
    /** Input channel buffers, null when there is no input. */
    float** mInputs = nullptr;
    uint32_t mInputChannelNumber = 0;
    uint32_t mOutputChannelNumber = 0;
    /** Number of frames in the block. */
    uint32_t mFrameNumber = 0;

    // The event part starts on its own 8-byte boundary, at offset 48.
    alignas (8) uint32_t mMidiInputNumber = 0;
    MIDIPacket* mMidiInputs = nullptr;
    uint32_t mParamInputNumber = 0;
    ParameterPacket* mParamInputs = nullptr;
    uint32_t mDataInputNumber = 0;
    DataMessage* mDataInputs = nullptr;

    uint32_t mParamOutputNumber = 0;
    ParameterPacket* mParamOutputs = nullptr;
    uint32_t mDataOutputNumber = 0;
    DataMessage* mDataOutputs = nullptr;
    uint32_t mMidiOutputNumber = 0;
    MIDIPacket* mMidiOutputs = nullptr;

    /** Zeroes every count and pointer of the event part, as the plug-in does before each block. */
    void ClearEvents() noexcept
    {
        mMidiInputNumber = 0;
        mMidiInputs = nullptr;
        mParamInputNumber = 0;
        mParamInputs = nullptr;
        mDataInputNumber = 0;
        mDataInputs = nullptr;
        mParamOutputNumber = 0;
        mParamOutputs = nullptr;
        mDataOutputNumber = 0;
        mDataOutputs = nullptr;
        mMidiOutputNumber = 0;
        mMidiOutputs = nullptr;
    }
};

static_assert (sizeof (ProcessData) == 144, "ProcessData is a binary contract");
static_assert (alignof (ProcessData) == 8, "ProcessData is a binary contract");
static_assert (offsetof (ProcessData, mOffline) == 0, "ProcessData layout");
static_assert (offsetof (ProcessData, mSampleRate) == 4, "ProcessData layout");
static_assert (offsetof (ProcessData, mTempo) == 8, "ProcessData layout");
static_assert (offsetof (ProcessData, mIsPlaying) == 12, "ProcessData layout");
static_assert (offsetof (ProcessData, mOutputs) == 16, "ProcessData layout");
static_assert (offsetof (ProcessData, mInputs) == 24, "ProcessData layout");
static_assert (offsetof (ProcessData, mInputChannelNumber) == 32, "ProcessData layout");
static_assert (offsetof (ProcessData, mOutputChannelNumber) == 36, "ProcessData layout");
static_assert (offsetof (ProcessData, mFrameNumber) == 40, "ProcessData layout");
static_assert (offsetof (ProcessData, mMidiInputNumber) == 48, "ProcessData layout");
static_assert (offsetof (ProcessData, mMidiInputs) == 56, "ProcessData layout");
static_assert (offsetof (ProcessData, mParamInputNumber) == 64, "ProcessData layout");
static_assert (offsetof (ProcessData, mParamInputs) == 72, "ProcessData layout");
static_assert (offsetof (ProcessData, mDataInputNumber) == 80, "ProcessData layout");
static_assert (offsetof (ProcessData, mDataInputs) == 88, "ProcessData layout");
static_assert (offsetof (ProcessData, mParamOutputNumber) == 96, "ProcessData layout");
static_assert (offsetof (ProcessData, mParamOutputs) == 104, "ProcessData layout");
static_assert (offsetof (ProcessData, mDataOutputNumber) == 112, "ProcessData layout");
static_assert (offsetof (ProcessData, mDataOutputs) == 120, "ProcessData layout");
static_assert (offsetof (ProcessData, mMidiOutputNumber) == 128, "ProcessData layout");
static_assert (offsetof (ProcessData, mMidiOutputs) == 136, "ProcessData layout");

} // namespace Processor
} // namespace Quorvel
