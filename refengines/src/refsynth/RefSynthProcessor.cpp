/*
 * Plays incoming MIDI through a fixed set of voices and reports back as MIDI, parameter and data
 * output. Each block is cut at the sample offsets of its events: what is due at a point is
 * applied, then the stretch up to the next event is rendered. Voices get their sound from one
 * settings struct built from the current parameters, so a change reaches sounding notes with the
 * next stretch. Handled events queue their output in member arrays, whose counts go to the host at
 * the end of the block.
 */
#include "refsynth/RefSynthProcessor.h"

#include "common/ChannelMode.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

namespace Quorvel
{
namespace RefEngines
{
using namespace Processor;

namespace
{
// Scales 0 to 127 onto 0 to 255; the 63 rounds to the nearest step instead of down. Velocity 64
// gives (16320 + 63) / 127 = 129, and 127 gives 255.
constexpr std::array<uint8_t, RefSynthProcessor::kVelocityCurveSize> MakeLinearCurve()
{
    std::array<uint8_t, RefSynthProcessor::kVelocityCurveSize> curve{};
    for (int velocity = 0; velocity < 128; ++velocity)
        curve[static_cast<size_t> (velocity)] = static_cast<uint8_t> ((velocity * 255 + 63) / 127);
    return curve;
}

constexpr auto kDefaultVelocityCurve = MakeLinearCurve();
constexpr uint8_t kDefaultPatchName[RefSynthProcessor::kPatchNameSize] = {'I', 'n', 'i', 't'};
constexpr uint64_t kMaxSysExSize = 4096;

using Kind = EngineProcessorBase::ParamKind;

// Table order is the index order of GetParamInfo and of the SysEx parameter message.
const EngineProcessorBase::ParamSpec kSynthParams[] = {
    {RefSynthProcessor::kVolumeId, "Volume", Kind::Float, 0, 0.7f, 0, nullptr, EngineProcessorBase::kFlagNone},
    {RefSynthProcessor::kWaveformId, "Waveform", Kind::Discrete, 3, 0.0f, 0, nullptr, EngineProcessorBase::kFlagNone},
    {RefSynthProcessor::kOctaveId, "Octave", Kind::Discrete, 5, 0.5f, 0, nullptr, EngineProcessorBase::kFlagNone},
    {RefSynthProcessor::kCutoffId, "Cutoff", Kind::Float, 0, 0.8f, 0, nullptr, EngineProcessorBase::kFlagNone},
    {RefSynthProcessor::kResonanceId, "Resonance", Kind::Float, 0, 0.2f, 0, nullptr, EngineProcessorBase::kFlagNone},
    {RefSynthProcessor::kAttackId, "Attack", Kind::Float, 0, 0.05f, 0, nullptr, EngineProcessorBase::kFlagNone},
    {RefSynthProcessor::kDecayId, "Decay", Kind::Float, 0, 0.3f, 0, nullptr, EngineProcessorBase::kFlagNone},
    {RefSynthProcessor::kSustainId, "Sustain", Kind::Float, 0, 0.7f, 0, nullptr, EngineProcessorBase::kFlagNone},
    {RefSynthProcessor::kReleaseId, "Release", Kind::Float, 0, 0.3f, 0, nullptr, EngineProcessorBase::kFlagNone},
    {RefSynthProcessor::kPressureDepthId, "Pressure Depth", Kind::Float, 0, 0.5f, 0, nullptr, EngineProcessorBase::kFlagNone},
    {RefSynthProcessor::kActiveVoicesId, "Active Voices", Kind::Float, 0, 0.0f, 0, nullptr, EngineProcessorBase::kFlagOutput},
    {RefSynthProcessor::kDumpStateId, "Dump State", Kind::Float, 0, 0.0f, 0, nullptr, EngineProcessorBase::kFlagDumpTrigger},
    {RefSynthProcessor::kVelocityCurveId, "Velocity Curve", Kind::Data, 0, 0.0f, RefSynthProcessor::kVelocityCurveSize,
     kDefaultVelocityCurve.data(), EngineProcessorBase::kFlagNone},
    // The velocity response: 2 to 8 points, a straight line from (0, 0) to (1, 1) by default.
    {RefSynthProcessor::kVelocityPointsId, "Velocity Points", Kind::Discrete, RefSynthProcessor::kVelocityPointCount + 1,
     2.0f / RefSynthProcessor::kVelocityPointCount, 0, nullptr, EngineProcessorBase::kFlagNone},
    {131, "Velocity X1", Kind::Float, 0, 0.0f, 0, nullptr, EngineProcessorBase::kFlagNone},
    {132, "Velocity Y1", Kind::Float, 0, 0.0f, 0, nullptr, EngineProcessorBase::kFlagNone},
    {133, "Velocity X2", Kind::Float, 0, 1.0f, 0, nullptr, EngineProcessorBase::kFlagNone},
    {134, "Velocity Y2", Kind::Float, 0, 1.0f, 0, nullptr, EngineProcessorBase::kFlagNone},
    {135, "Velocity X3", Kind::Float, 0, 1.0f, 0, nullptr, EngineProcessorBase::kFlagNone},
    {136, "Velocity Y3", Kind::Float, 0, 1.0f, 0, nullptr, EngineProcessorBase::kFlagNone},
    {137, "Velocity X4", Kind::Float, 0, 1.0f, 0, nullptr, EngineProcessorBase::kFlagNone},
    {138, "Velocity Y4", Kind::Float, 0, 1.0f, 0, nullptr, EngineProcessorBase::kFlagNone},
    {139, "Velocity X5", Kind::Float, 0, 1.0f, 0, nullptr, EngineProcessorBase::kFlagNone},
    {140, "Velocity Y5", Kind::Float, 0, 1.0f, 0, nullptr, EngineProcessorBase::kFlagNone},
    {141, "Velocity X6", Kind::Float, 0, 1.0f, 0, nullptr, EngineProcessorBase::kFlagNone},
    {142, "Velocity Y6", Kind::Float, 0, 1.0f, 0, nullptr, EngineProcessorBase::kFlagNone},
    {143, "Velocity X7", Kind::Float, 0, 1.0f, 0, nullptr, EngineProcessorBase::kFlagNone},
    {144, "Velocity Y7", Kind::Float, 0, 1.0f, 0, nullptr, EngineProcessorBase::kFlagNone},
    {145, "Velocity X8", Kind::Float, 0, 1.0f, 0, nullptr, EngineProcessorBase::kFlagNone},
    {146, "Velocity Y8", Kind::Float, 0, 1.0f, 0, nullptr, EngineProcessorBase::kFlagNone},
    // Last: the engines' failure switch that empties the last name is tested on it.
    {RefSynthProcessor::kPatchNameId, "Patch Name", Kind::Data, 0, 0.0f, RefSynthProcessor::kPatchNameSize,
     kDefaultPatchName, EngineProcessorBase::kFlagNone},
};
constexpr uint32_t kSynthParamCount = sizeof (kSynthParams) / sizeof (kSynthParams[0]);

// Indices into kSynthParams, so the entries must stand in the table's order; the assert below
// compares only the counts. With eight points, the x and y values fill 14 to 29 and the patch name
// is 30.
enum ParamIndex : int
{
    kVolume,
    kWaveform,
    kOctave,
    kCutoff,
    kResonance,
    kAttack,
    kDecay,
    kSustain,
    kRelease,
    kPressureDepth,
    kActiveVoices,
    kDumpState,
    kVelocityCurve,
    kVelocityPoints,
    kVelocityFirstPoint, ///< x of point 1; y follows, then x of point 2 and so on
    kPatchName = kVelocityFirstPoint + 2 * RefSynthProcessor::kVelocityPointCount
};
static_assert (kSynthParamCount == kPatchName + 1, "every point of the velocity response has its x and y");
static_assert (kSynthParamCount <= EngineProcessorBase::kMaxParams, "the base keeps every parameter");

float Square (float value) { return value * value; }

// Moves an offset onto a frame that exists: with 512 frames, -3 becomes 0 and 600 becomes 511. The
// empty block is sorted out first because frameCount - 1 would wrap around.
int32_t ClampOffset (int32_t offset, uint32_t frameCount)
{
    if (offset < 0 || frameCount == 0)
        return 0;
    return static_cast<uint32_t> (offset) >= frameCount ? static_cast<int32_t> (frameCount - 1) : offset;
}
} // namespace

RefSynthProcessor::RefSynthProcessor (const EngineSwitches& switches)
    : EngineProcessorBase ("RefSynth", kSynthParams, kSynthParamCount, switches, 0)
{
    std::memcpy (mVelocityCurve, kDefaultVelocityCurve.data(), sizeof (mVelocityCurve));
}

void RefSynthProcessor::SampleRateChanged (float)
{
    ResetSound();
}

// Pressure and bend belong to the whole engine and would colour the next notes if they were kept.
// The voice count is set to 0 both as value and as last report, so no packet follows for it.
void RefSynthProcessor::ResetSound()
{
    for (auto& voice : mVoices)
        voice.Reset();
    mChannelPressure = 0.0f;
    mPitchBend = 0.0f;
    mReportedActiveVoices = 0.0f;
    SetValueFromAudio (kActiveVoices, 0.0f);
}

bool RefSynthProcessor::Process (const ProcessData& constData) TF_NONBLOCKING
{
    mMidiOutputCount = mParamOutputCount = mDataOutputCount = 0;
    auto& data = TakeOutputs (constData, mMidiOutputs, mParamOutputs, mDataOutputs);

    if (! BeginBlock (data))
        return false;

    // Data values that come with the block apply before the block renders.
    ApplyDataInputs (data);

    uint32_t curveSize = 0;
    // Refreshed once, after the data inputs and before the events: a curve that comes with the
    // block already shapes its notes, and the copy stays the same for the rest of the block.
    RefreshDataCopy (kVelocityCurve, mVelocityCurve, curveSize, mVelocityCurveSequence);

    const uint32_t midiCount = data.mMidiInputs == nullptr ? 0 : std::min (data.mMidiInputNumber, kMaxMidiInputPackets);
    const uint32_t paramCount = data.mParamInputs == nullptr ? 0 : std::min (data.mParamInputNumber, kMaxParamInputPackets);
    const uint32_t frameCount = data.mFrameNumber;

    // Events apply at their sample offsets: render up to the next event, apply
    // every event due there, and go on. Offsets out of the block are clamped.
    uint32_t midiIndex = 0;
    uint32_t paramIndex = 0;
    uint32_t position = 0;
    for (;;)
    {
        // Parameters go first, so a note at the same offset starts with the new values. Packets
        // are taken in list order: one with an earlier offset that stands behind a later one waits
        // for it.
        while (paramIndex < paramCount
               && static_cast<uint32_t> (ClampOffset (data.mParamInputs[paramIndex].mSampleOffset, frameCount)) <= position)
            ApplyParameterFromAudio (data.mParamInputs[paramIndex++]);
        while (midiIndex < midiCount
               && static_cast<uint32_t> (ClampOffset (data.mMidiInputs[midiIndex].mSampleOffset, frameCount)) <= position)
            HandleMidi (data.mMidiInputs, midiCount, midiIndex);

        // Tested after the events, so a block of no frames still applies them; their offsets all
        // clamp to 0.
        if (position >= frameCount)
            break;

        // With 512 frames, a parameter at 100 and a note at 300, the passes render 0 to 100, 100
        // to 300 and 300 to 512.
        uint32_t next = frameCount;
        if (paramIndex < paramCount)
            next = std::min (next, static_cast<uint32_t> (ClampOffset (data.mParamInputs[paramIndex].mSampleOffset, frameCount)));
        if (midiIndex < midiCount)
            next = std::min (next, static_cast<uint32_t> (ClampOffset (data.mMidiInputs[midiIndex].mSampleOffset, frameCount)));
        if (next <= position)
            next = position + 1;

        Render (data, position, next);
        position = next;
    }

    ReportActiveVoices();
    data.mMidiOutputNumber = mMidiOutputCount;
    data.mParamOutputNumber = mParamOutputCount;
    data.mDataOutputNumber = mDataOutputCount;
    return true;
}

// Consumes one packet, or three for a whole SysEx message, and leaves index on the next one for
// the caller's loop. The channel matters to notes and key pressure; channel pressure and pitch
// bend are kept once for the whole engine.
void RefSynthProcessor::HandleMidi (const MIDIPacket* packets, uint32_t count, uint32_t& index)
{
    const auto& packet = packets[index++];
    const uint8_t type = packet.mStatus & 0xF0;
    const uint8_t channel = packet.mStatus & 0x0F;

    switch (type)
    {
        case 0x90:
            if (packet.mData2 > 0)
                NoteOn (packet.mData1, channel, packet.mData2, packet.mSampleOffset);
            else
                NoteOff (packet.mData1, channel, packet.mSampleOffset);
            break;

        case 0x80:
            NoteOff (packet.mData1, channel, packet.mSampleOffset);
            break;

        case 0xA0:
            for (auto& voice : mVoices)
                if (voice.IsHeld() && voice.GetNote() == packet.mData1 && voice.GetChannel() == channel)
                    voice.SetPressure (static_cast<float> (packet.mData2 & 0x7F) / 127.0f);
            break;

        case 0xD0:
            mChannelPressure = static_cast<float> (packet.mData1 & 0x7F) / 127.0f;
            break;

        case 0xE0:
        {
            // Joins two 7-bit halves, the high one in mData2, and centres them: 64 and 0 give 8192
            // - 8192 = 0. The lowest value, -8192, becomes -2 semitones, and the highest, 8191,
            // just under +2.
            const int bend = ((packet.mData2 & 0x7F) << 7 | (packet.mData1 & 0x7F)) - 8192;
            mPitchBend = 2.0f * static_cast<float> (bend) / 8192.0f;
            break;
        }

        case 0xB0:
            // Goes through NoteOff instead of releasing the voice directly, so that a note ended
            // this way also gets its note-off in the MIDI output.
            ApplyChannelMode (packet.mData1, mVoices, [this, &packet] (SynthVoice& voice)
                              { NoteOff (voice.GetNote(), voice.GetChannel(), packet.mSampleOffset); });
            break;

        case 0xF0:
            if (packet.mStatus == kSysExStatus)
            {
                // The two packets that follow carry the address of the bytes.
                if (index + 2 > count)
                {
                    // The message is cut short, so the rest of the list is dropped and not read as
                    // MIDI events.
                    index = count;
                    CountRejectedSysEx();
                    break;
                }
                const uint8_t* bytes = GetSysExBytes (packets[index], packets[index + 1]);
                index += 2;
                HandleSysEx (bytes, packet.mSize, packet.mSampleOffset);
            }
            break;

        default:
            break;
    }
}

// A message is F0, manufacturer, engine, command, payload and F7, hence at least five bytes. One
// that fails a check is counted as rejected and changes nothing. Pointer and size are tested
// before the bytes are read, because bytes[size - 1] depends on both.
void RefSynthProcessor::HandleSysEx (const uint8_t* bytes, uint64_t size, int32_t sampleOffset)
{
    if (bytes == nullptr || size < 5 || size > kMaxSysExSize || bytes[0] != kSysExStatus || bytes[size - 1] != 0xF7
        || bytes[1] != kSysExManufacturerId || bytes[2] != kSysExEngineId)
    {
        CountRejectedSysEx();
        return;
    }
    // Between the first and last byte only 7-bit data is accepted, which lets the code below join
    // bytes without masking them.
    for (uint64_t i = 1; i + 1 < size; ++i)
    {
        if (bytes[i] >= 0x80)
        {
            CountRejectedSysEx();
            return;
        }
    }

    const uint8_t command = bytes[3];
    if (command == kSysExSetParameter && size == 8)
    {
        const uint32_t index = bytes[4];
        // The range check must come first, because GetSpec uses the index right after it. Data
        // parameters have no single float value to set, and output parameters are the engine's own
        // to report.
        if (index >= GetSpecCount() || GetSpec (static_cast<int> (index)).mKind == ParamKind::Data
            || (GetSpec (static_cast<int> (index)).mFlags & kFlagOutput) != 0)
        {
            CountRejectedSysEx();
            return;
        }
        ParameterPacket packet;
        packet.mParamId = GetSpec (static_cast<int> (index)).mId;
        packet.mSampleOffset = sampleOffset;
        // Two 7-bit bytes, the high one first: 64 and 0 give 8192 / 16383, about 0.5, and 127 and
        // 127 give exactly 1.
        packet.mValue = static_cast<float> (bytes[5] << 7 | bytes[6]) / 16383.0f;
        ApplyParameterFromAudio (packet);
        AddParamOutput (packet.mParamId, packet.mValue, sampleOffset);
        return;
    }

    // size - 5 is the length of the name, so a four-letter name makes a message of nine bytes.
    // Staying below kPatchNameSize leaves at least one zero at the end of the buffer.
    if (command == kSysExSetPatchName && size - 5 < kPatchNameSize)
    {
        uint8_t name[kPatchNameSize] = {};
        std::memcpy (name, bytes + 4, static_cast<size_t> (size - 5));
        ApplyDataFromAudio (kPatchNameId, name, kPatchNameSize);

        if (mDataOutputCount < kMaxDataOutputs)
        {
            // The message carries a pointer, so the name goes into a member that outlasts this
            // call. It is written only when an entry is free, so a message already queued keeps
            // its bytes.
            std::memcpy (mPatchNameOutput, name, sizeof (name));
            auto& message = mDataOutputs[mDataOutputCount++];
            message = DataMessage();
            message.mParamId = kPatchNameId;
            message.mSize = kPatchNameSize;
            message.mData = mPatchNameOutput;
        }
        return;
    }

    CountRejectedSysEx();
}

// Walks the points from left to right and interpolates on the first segment that reaches the
// velocity. With points (0, 0), (0.5, 0.8) and (1, 1), a velocity of 0.25 gives 0.4 and 0.75 gives
// 0.9. Before the first point and after the last, the response stays flat at that point's y.
float RefSynthProcessor::ShapeVelocity (float velocity) const noexcept
{
    const auto count = std::clamp<uint32_t> (GetDiscreteIndex (kVelocityPoints), 2u, kVelocityPointCount);
    const auto x = [this] (uint32_t point)
    { return std::clamp (GetValue (kVelocityFirstPoint + 2 * static_cast<int> (point)), 0.0f, 1.0f); };
    const auto y = [this] (uint32_t point)
    { return std::clamp (GetValue (kVelocityFirstPoint + 2 * static_cast<int> (point) + 1), 0.0f, 1.0f); };
    // The editor keeps the points ordered by x; between two, the response is a straight line.
    float previousX = x (0), previousY = y (0);
    if (velocity <= previousX)
        return previousY;
    for (uint32_t point = 1; point < count; ++point)
    {
        const float nextX = x (point), nextY = y (point);
        if (velocity <= nextX)
            return nextX > previousX ? previousY + (nextY - previousY) * (velocity - previousX) / (nextX - previousX) : nextY;
        previousX = nextX;
        previousY = nextY;
    }
    return previousY;
}

void RefSynthProcessor::NoteOn (uint8_t note, uint8_t channel, uint8_t velocity, int32_t sampleOffset)
{
    if (note > 127)
        return;

    auto& voice = ChooseVoice (note, channel);
    // A held voice that is taken for another note still owes the output a note-off, which must be
    // built before Start replaces its note. A releasing voice had its note-off sent when it was
    // released.
    if (voice.IsHeld() && (voice.GetNote() != note || voice.GetChannel() != channel))
        AddMidiOutput (static_cast<uint8_t> (0x80 | voice.GetChannel()), voice.GetNote(), 0, sampleOffset);

    // The velocity passes two curves, first the points and then the byte table. With both at their
    // defaults, 64 stays at index 64, reads 129 and gives a gain of about 0.506. The MIDI output
    // below carries the velocity as played.
    const float shaped = ShapeVelocity (static_cast<float> (velocity & 0x7F) / 127.0f);
    const auto index = static_cast<size_t> (std::clamp (std::lround (shaped * 127.0f), 0L, 127L));
    const float gain = static_cast<float> (mVelocityCurve[index]) / 255.0f;
    voice.Start (note, channel, gain, mNextAge++);
    voice.Prepare (MakeSettings());
    AddMidiOutput (static_cast<uint8_t> (0x90 | channel), note, velocity, sampleOffset);
}

void RefSynthProcessor::NoteOff (uint8_t note, uint8_t channel, int32_t sampleOffset)
{
    bool released = false;
    for (auto& voice : mVoices)
    {
        if (voice.IsHeld() && voice.GetNote() == note && voice.GetChannel() == channel)
        {
            voice.Release();
            released = true;
        }
    }
    // One note-off goes out however many voices matched, and none when the note was not held.
    if (released)
        AddMidiOutput (static_cast<uint8_t> (0x80 | channel), note, 0, sampleOffset);
}

SynthVoice& RefSynthProcessor::ChooseVoice (uint8_t note, uint8_t channel)
{
    // The same note again takes its own voice; otherwise a silent voice, else the
    // oldest releasing one, else the oldest of all.
    SynthVoice* oldestReleasing = nullptr;
    SynthVoice* oldest = &mVoices[0];
    // This search must finish before the next one starts: a silent voice may stand earlier in the
    // array than the one that plays the note, and taking it would sound the note twice.
    for (auto& voice : mVoices)
    {
        if (voice.IsActive() && voice.GetNote() == note && voice.GetChannel() == channel)
            return voice;
    }
    for (auto& voice : mVoices)
    {
        if (! voice.IsActive())
            return voice;
        // A lower age means an earlier start. With all voices active, held ones of ages 3 and 5
        // and a releasing one of age 7, the releasing one is taken although it is the newest.
        if (! voice.IsHeld() && (oldestReleasing == nullptr || voice.GetAge() < oldestReleasing->GetAge()))
            oldestReleasing = &voice;
        if (voice.GetAge() < oldest->GetAge())
            oldest = &voice;
    }
    return oldestReleasing != nullptr ? *oldestReleasing : *oldest;
}

VoiceSettings RefSynthProcessor::MakeSettings() const noexcept
{
    VoiceSettings settings;
    settings.mSampleRate = GetSampleRate();
    settings.mWaveform = static_cast<PolyBlepOscillator::Waveform> (GetDiscreteIndex (kWaveform));
    // Octave index 2 is the centre: 0 gives -24 semitones and 4 gives +24. The bend is added in
    // semitones.
    settings.mTransposeSemitones = 12.0f * (static_cast<float> (GetDiscreteIndex (kOctave)) - 2.0f) + mPitchBend;
    // Exponential, so equal steps of the control are equal ratios: 0 gives 20, 0.5 about 632 and 1
    // gives 20000.
    settings.mCutoff = 20.0f * std::pow (1000.0f, GetValue (kCutoff));
    settings.mResonance = GetValue (kResonance);
    settings.mPressureDepth = GetValue (kPressureDepth);
    settings.mChannelPressure = mChannelPressure;
    // Squared for finer control of short times: 0.05 gives 0.011 and 0.5 gives 1.001. The added
    // constants keep a control at 0 from giving a time of 0.
    settings.mAttack = 0.001f + 4.0f * Square (GetValue (kAttack));
    settings.mDecay = 0.005f + 4.0f * Square (GetValue (kDecay));
    settings.mSustain = GetValue (kSustain);
    settings.mRelease = 0.005f + 4.0f * Square (GetValue (kRelease));
    return settings;
}

// Process lets no event fall between start and end, so the settings are built once and hold for
// every chunk.
void RefSynthProcessor::Render (const ProcessData& data, uint32_t start, uint32_t end)
{
    const auto settings = MakeSettings();
    for (auto& voice : mVoices)
        if (voice.IsActive())
            voice.Prepare (settings);

    const float volume = Square (GetValue (kVolume));
    while (start < end)
    {
        const uint32_t count = std::min (end - start, kChunkSize);
        std::memset (mMix, 0, sizeof (float) * count);
        for (auto& voice : mVoices)
            if (voice.IsActive())
                voice.RenderAdding (mMix, count);

        // A soft limit keeps a full chord inside -1 to 1.
        for (uint32_t i = 0; i < count; ++i)
            mMix[i] = volume * std::tanh (0.35f * mMix[i]);

        CopyToOutputs (data, start, mMix, count);
        start += count;
    }
}

void RefSynthProcessor::AddMidiOutput (uint8_t status, uint8_t note, uint8_t velocity, int32_t sampleOffset) noexcept
{
    if (mMidiOutputCount >= kMaxMidiOutputs)
        return;
    auto& packet = mMidiOutputs[mMidiOutputCount++];
    // The entry may still hold a packet from an earlier block, so it is reset before the fields
    // are filled in.
    packet = MIDIPacket();
    packet.mStatus = status;
    packet.mData1 = note;
    packet.mData2 = velocity;
    packet.mSampleOffset = sampleOffset;
    packet.mSize = 3;
}

// Takes a parameter id, not a table index, and only queues the packet; storing the value is left
// to the caller.
void RefSynthProcessor::AddParamOutput (uint32_t paramId, float value, int32_t sampleOffset) noexcept
{
    if (mParamOutputCount >= kMaxParamOutputs)
        return;
    auto& packet = mParamOutputs[mParamOutputCount++];
    packet.mParamId = paramId;
    packet.mSampleOffset = sampleOffset;
    packet.mValue = value;
}

void RefSynthProcessor::ReportActiveVoices() noexcept
{
    uint32_t active = 0;
    for (const auto& voice : mVoices)
        if (voice.IsActive())
            ++active;

    // The share of voices that sound, releasing ones included: half of them gives 0.5. Comparing
    // floats exactly works here because the same count always gives the same value.
    const float value = static_cast<float> (active) / static_cast<float> (kVoiceCount);
    if (value != mReportedActiveVoices)
    {
        mReportedActiveVoices = value;
        SetValueFromAudio (kActiveVoices, value);
        AddParamOutput (kActiveVoicesId, value, 0);
    }
}

} // namespace RefEngines
} // namespace Quorvel
