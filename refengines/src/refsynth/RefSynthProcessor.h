#pragma once

#include "realtime/Nonblocking.h"
#include <cstdint>

#include "common/EngineProcessorBase.h"
#include "refsynth/SynthVoice.h"

namespace Quorvel
{
namespace RefEngines
{
/** The reference instrument engine: an eight-voice synthesiser (band-limited saw,
    square or triangle, resonant low-pass filter, ADSR envelope) with float,
    discrete and data parameters.

    It plays MIDI note on and off, polyphonic and channel pressure (which open the
    filter), pitch bend and the all-notes-off controllers, and understands two
    SysEx messages of its own: F0 7D 51 01 index msb lsb F7 sets the float
    parameter at that table index to (msb << 7 | lsb) / 16383, and
    F0 7D 51 02 text F7 renames the patch. Notes it starts and ends come back as
    MIDI output, values set by SysEx and the number of sounding voices as
    parameter output, and a renamed patch as data output. */
class RefSynthProcessor : public EngineProcessorBase
{
public:
    /** Engine parameter ids; sparse on purpose, so that an index taken for an id shows. */
    enum ParamId : uint32_t
    {
        kVolumeId = 100,
        kWaveformId = 101,
        kOctaveId = 102,
        kCutoffId = 103,
        kResonanceId = 104,
        kAttackId = 105,
        kDecayId = 106,
        kSustainId = 107,
        kReleaseId = 108,
        kPressureDepthId = 109,
        kActiveVoicesId = 110,
        kDumpStateId = 111,
        kVelocityCurveId = 120,
        kPatchNameId = 121,
        /** The velocity response drawn by the editor: a point count, then x and y of each point. */
        kVelocityPointsId = 130,
        kVelocityFirstPointId = 131
    };

    /** The most points of the velocity response. */
    static constexpr uint32_t kVelocityPointCount = 8;

    static constexpr uint32_t kVoiceCount = 8;
    static constexpr uint32_t kPatchNameSize = 32;
    static constexpr uint32_t kVelocityCurveSize = 128;
    static constexpr uint8_t kSysExManufacturerId = 0x7D;
    static constexpr uint8_t kSysExEngineId = 0x51;
    static constexpr uint8_t kSysExSetParameter = 0x01;
    static constexpr uint8_t kSysExSetPatchName = 0x02;

    explicit RefSynthProcessor (const EngineSwitches& switches);

    bool Process (const Processor::ProcessData& data) TF_NONBLOCKING override;

protected:
    void SampleRateChanged (float sampleRate) override;
    void ResetSound() override;

private:
    static constexpr uint32_t kChunkSize = 256;
    static constexpr uint32_t kMaxMidiOutputs = 2 * Processor::kMaxMidiInputPackets;
    static constexpr uint32_t kMaxParamOutputs = 256;
    static constexpr uint32_t kMaxDataOutputs = 8;

    void HandleMidi (const Processor::MIDIPacket* packets, uint32_t count, uint32_t& index);
    void HandleSysEx (const uint8_t* bytes, uint64_t size, int32_t sampleOffset);
    void NoteOn (uint8_t note, uint8_t channel, uint8_t velocity, int32_t sampleOffset);
    void NoteOff (uint8_t note, uint8_t channel, int32_t sampleOffset);
    SynthVoice& ChooseVoice (uint8_t note, uint8_t channel);
    void Render (const Processor::ProcessData& data, uint32_t start, uint32_t end);
    VoiceSettings MakeSettings() const noexcept;
    void AddMidiOutput (uint8_t status, uint8_t note, uint8_t velocity, int32_t sampleOffset) noexcept;
    void AddParamOutput (uint32_t paramId, float value, int32_t sampleOffset) noexcept;
    void ReportActiveVoices() noexcept;
    /** The played velocity (0 to 1) of an incoming one, through the velocity response. */
    float ShapeVelocity (float velocity) const noexcept;

    SynthVoice mVoices[kVoiceCount];
    uint64_t mNextAge = 1;
    float mChannelPressure = 0.0f;
    float mPitchBend = 0.0f;
    float mMix[kChunkSize] = {};

    uint8_t mVelocityCurve[kVelocityCurveSize] = {};
    uint32_t mVelocityCurveSequence = ~0u;
    uint8_t mPatchNameOutput[kPatchNameSize] = {};
    float mReportedActiveVoices = 0.0f;

    Processor::MIDIPacket mMidiOutputs[kMaxMidiOutputs];
    Processor::ParameterPacket mParamOutputs[kMaxParamOutputs];
    Processor::DataMessage mDataOutputs[kMaxDataOutputs];
    uint32_t mMidiOutputCount = 0;
    uint32_t mParamOutputCount = 0;
    uint32_t mDataOutputCount = 0;
};

} // namespace RefEngines
} // namespace Quorvel
