/*
 * Plays notes whose harmonic spectrum moves from one time slice to the next, and tells the host
 * what sounds. Each block first takes in data and parameter changes and rebuilds the spectra and
 * the timeline from them; only then does it handle MIDI and render, so its notes play from one set
 * of tables. Rendering asks the timeline where each voice stands, mixes the partials' spectra for
 * that point and hands the amplitudes to the voice. The reports come last and compare the voices'
 * state with what was last sent.
 */
#include "refharmonelle/RefHarmonelleProcessor.h"

#include "common/ChannelMode.h"
#include "refharmonelle/HarmonelleParams.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace Quorvel
{
namespace RefEngines
{
using namespace Processor;
using namespace HarmonelleLayout;

namespace
{
float Square (float value)
{
    return value * value;
}

// Goes through memcpy because a byte buffer need not be aligned for a float. The caller keeps the
// word inside the block.
float ReadWord (const uint8_t* bytes, uint32_t word)
{
    float value = 0.0f;
    std::memcpy (&value, bytes + 4 * word, sizeof (value));
    return value;
}

void WriteWord (uint8_t* bytes, uint32_t word, float value)
{
    std::memcpy (bytes + 4 * word, &value, sizeof (value));
}

/** A stored amplitude as the voice may play it: finite, 0 to 1. */
float UsableAmplitude (float value)
{
    // Infinities and NaN become 0: a single NaN amplitude would spread through the sum into the
    // whole mix.
    return std::isfinite (value) ? std::clamp (value, 0.0f, 1.0f) : 0.0f;
}
} // namespace

RefHarmonelleProcessor::RefHarmonelleProcessor (const EngineSwitches& switches)
    : EngineProcessorBase ("RefHarmonelle", GetHarmonelleParams(), kParamCount, switches, 0)
{
    static_assert (kParamCount <= EngineProcessorBase::kMaxParams, "the base keeps every parameter");
    static_assert (kSliceBlockSize <= EngineProcessorBase::kMaxDataSize, "a slice block fits a data parameter");
    static_assert (kPositionBlockSize == 288, "six words per partial");
}

// The + 1 in each fade keeps the outer keys audible. With outerLow 10 and innerLow 13, notes 10,
// 11 and 12 get 0.25, 0.5 and 0.75, and note 13 gets 1. The divisor can't be zero, since a note
// that reaches a fade lies between an outer key and a different inner key.
float RefHarmonelleProcessor::RangeGain (int note, int outerLow, int innerLow, int innerHigh, int outerHigh) noexcept
{
    if (note < outerLow || note > outerHigh)
        return 0.0f;
    if (note < innerLow)
        return static_cast<float> (note - outerLow + 1) / static_cast<float> (innerLow - outerLow + 1);
    if (note > innerHigh)
        return static_cast<float> (outerHigh - note + 1) / static_cast<float> (outerHigh - innerHigh + 1);
    return 1.0f;
}

void RefHarmonelleProcessor::SampleRateChanged (float)
{
    ResetSound();
}

// Sets the key levels to 0 both as parameter values and as last reported, so ReportKeys finds no
// change for the keys cut off here.
void RefHarmonelleProcessor::ResetSound()
{
    for (auto& voice : mVoices)
        voice.Reset();
    std::fill (std::begin (mReportedKeys), std::end (mReportedKeys), 0.0f);
    for (uint32_t key = 0; key < kKeyCount; ++key)
        SetValueFromAudio (static_cast<int> (kKeyLevelFirst + key), 0.0f);
    // Makes the next RefreshSpectra ask for each slice block afresh, whatever sequence numbers are
    // still kept.
    mBlocksSeen = false;
}

bool RefHarmonelleProcessor::Process (const ProcessData& constData) TF_NONBLOCKING
{
    mParamOutputCount = mDataOutputCount = 0;
    auto& data = TakeOutputs (constData, nullptr, mParamOutputs, mDataOutputs);

    if (! BeginBlock (data))
        return false;

    ApplyDataInputs (data);
    // Parameters apply for the whole block: the slice times and spectra change slowly.
    const uint32_t paramCount = data.mParamInputs == nullptr ? 0 : std::min (data.mParamInputNumber, kMaxParamInputPackets);
    for (uint32_t i = 0; i < paramCount; ++i)
        ApplyParameterFromAudio (data.mParamInputs[i]);

    RefreshSpectra();
    RefreshTimeline();

    // Notes start and end at their offsets; offsets out of the block are clamped.
    const uint32_t frameCount = data.mFrameNumber;
    const uint32_t midiCount = data.mMidiInputs == nullptr ? 0 : std::min (data.mMidiInputNumber, kMaxMidiInputPackets);
    uint32_t position = 0;
    for (uint32_t index = 0; index < midiCount;)
    {
        const int32_t offset = data.mMidiInputs[index].mSampleOffset;
        // In a block of 512 frames, offset -5 becomes 0 and 600 becomes 512. An event at 512 is
        // handled after the last frame, so a note there is first heard in the next block. An
        // offset behind position renders nothing and applies at position.
        const uint32_t at = offset <= 0 ? 0 : std::min (static_cast<uint32_t> (offset), frameCount);
        if (at > position)
        {
            Render (data, position, at);
            position = at;
        }
        HandleMidi (data.mMidiInputs, midiCount, index);
    }
    if (position < frameCount)
        Render (data, position, frameCount);

    ReportKeys();
    ReportPlaying();
    data.mParamOutputNumber = mParamOutputCount;
    data.mDataOutputNumber = mDataOutputCount;
    return true;
}

// Unpacks to floats only the slice blocks whose sequence number moved since the last look, so
// SpectrumAt never has to deal with raw bytes. Block k belongs to partial k / kSliceCount and
// slice k % kSliceCount.
void RefHarmonelleProcessor::RefreshSpectra() noexcept
{
    for (uint32_t k = 0; k < kBlockCount; ++k)
    {
        const auto index = static_cast<int> (kSliceBlockFirst + k);
        uint32_t seen = mBlocksSeen ? mBlockSequences[k] : ~0u;
        const uint32_t before = seen;
        uint32_t size = 0;
        // A block being written right now is read again in a later block.
        if (! RefreshDataCopy (index, mBlockBytes, size, seen) || seen == before)
            continue;
        mBlockSequences[k] = seen;
        // A block of another size, or without the present mark, gives a silent spectrum; the old
        // one is not kept.
        const bool present = size == kSliceBlockSize && ReadWord (mBlockBytes, kPresentWord) == kPresent;
        for (uint32_t h = 0; h < kHarmonicCount; ++h)
            mPartialSpectra[k][h] = present ? UsableAmplitude (ReadWord (mBlockBytes, kFirstAmplitudeWord + h)) : 0.0f;
    }
    mBlocksSeen = true;
}

void RefHarmonelleProcessor::RefreshTimeline() noexcept
{
    float used[kSliceCount], delays[kSliceCount], spans[kSliceCount];
    for (uint32_t s = 0; s < kSliceCount; ++s)
    {
        used[s] = GetValue (static_cast<int> (kSliceUsedFirst + s));
        delays[s] = kMaxSliceSeconds * GetValue (static_cast<int> (kSliceDelayFirst + s));
        spans[s] = kMaxSliceSeconds * GetValue (static_cast<int> (kSliceSpanFirst + s));
    }
    // Runs every block, so it also affects sounding notes: a voice is placed by its elapsed
    // seconds alone, and a changed delay can move it to another slice at once.
    mTimeline.Rebuild (used, delays, spans);
}

// The channel bits of the status are masked off, so notes of every channel share the same voices.
// Note-on with velocity 0 counts as note-off.
void RefHarmonelleProcessor::HandleMidi (const MIDIPacket* packets, uint32_t count, uint32_t& index) noexcept
{
    const auto& packet = packets[index++];
    if (packet.mStatus == kSysExStatus)
    {
        // The engine knows no SysEx; the two address packets go with it.
        index = std::min (count, index + kSysExPacketCount - 1);
        return;
    }
    switch (packet.mStatus & 0xF0)
    {
        case 0x90:
            if (packet.mData2 > 0)
                NoteOn (packet.mData1, packet.mData2);
            else
                NoteOff (packet.mData1);
            break;
        case 0x80:
            NoteOff (packet.mData1);
            break;
        case 0xB0:
            ApplyChannelMode (packet.mData1, mVoices, [] (AdditiveVoice& voice)
                              { voice.Release(); });
            break;
        default:
            break;
    }
}

void RefHarmonelleProcessor::NoteOn (uint8_t note, uint8_t velocity) noexcept
{
    if (note > 127)
        return;
    float partialGains[kPartialCount];
    bool audible = false;
    for (uint32_t p = 0; p < kPartialCount; ++p)
    {
        const auto key = [this, p] (uint32_t first)
        { return static_cast<int> (GetDiscreteIndex (static_cast<int> (first + p))); };
        partialGains[p] = RangeGain (note, key (kOuterLowFirst), key (kInnerLowFirst), key (kInnerHighFirst), key (kOuterHighFirst));
        audible = audible || partialGains[p] > 0.0f;
    }
    // Leaving before ChooseVoice means that such a note takes no sounding voice away.
    if (! audible)
        return; // outside every partial's key range the instrument is silent
    auto& voice = ChooseVoice (note);
    // Ages grow with each start, so the lowest age is the oldest voice; ChooseVoice and
    // ReportPlaying rely on this.
    voice.Start (note, static_cast<float> (velocity & 0x7F) / 127.0f, partialGains, mNextAge++, GetSampleRate());
}

void RefHarmonelleProcessor::NoteOff (uint8_t note) noexcept
{
    for (auto& voice : mVoices)
        if (voice.IsHeld() && voice.GetNote() == note)
            voice.Release();
}

AdditiveVoice& RefHarmonelleProcessor::ChooseVoice (uint8_t note) noexcept
{
    // A silent voice first, else the one that plays the same note, else the oldest.
    AdditiveVoice* oldest = &mVoices[0];
    for (auto& voice : mVoices)
        if (! voice.IsActive())
            return voice;
    for (auto& voice : mVoices)
    {
        if (voice.GetNote() == note)
            return voice;
        if (voice.GetAge() < oldest->GetAge())
            oldest = &voice;
    }
    return *oldest;
}

// Blends two neighbouring slices linearly for each partial and adds up the results. With gain 0.5,
// amplitudes 0.2 and 0.6 and a blend of 0.25, a partial adds 0.5 * (0.2 + 0.4 * 0.25) = 0.15. The
// sum over the partials may exceed 1.
void RefHarmonelleProcessor::SpectrumAt (const SliceTimeline::Position& position, const float* partialGains,
                                         float* amplitudes) const noexcept
{
    // At the final slice, next is that slice itself, which keeps the index within the partial's
    // own blocks.
    const uint32_t next = std::min (position.mSlice + 1, kSliceCount - 1);
    for (uint32_t h = 0; h < kHarmonicCount; ++h)
        amplitudes[h] = 0.0f;
    for (uint32_t p = 0; p < kPartialCount; ++p)
    {
        if (partialGains[p] <= 0.0f)
            continue;
        const auto* from = mPartialSpectra[kSliceCount * p + position.mSlice];
        const auto* to = mPartialSpectra[kSliceCount * p + next];
        for (uint32_t h = 0; h < kHarmonicCount; ++h)
            amplitudes[h] += partialGains[p] * (from[h] + (to[h] - from[h]) * position.mBlend);
    }
}

void RefHarmonelleProcessor::Render (const ProcessData& data, uint32_t start, uint32_t end) noexcept
{
    const float sampleRate = GetSampleRate();
    // Squaring gives finer control at the low end: 0.5 yields 1.001 for the attack, 1.005 for the
    // release and 0.25 for the volume.
    const float attack = 0.001f + 4.0f * Square (GetValue (kAttack));
    const float release = 0.005f + 4.0f * Square (GetValue (kRelease));
    const float volume = Square (GetValue (kVolume));

    while (start < end)
    {
        // Chunks fit mMix and also set how finely the spectrum moves: a voice gets one set of
        // amplitudes per chunk, taken before the chunk is rendered.
        const uint32_t count = std::min (end - start, kChunkSize);
        std::memset (mMix, 0, sizeof (float) * count);
        for (auto& voice : mVoices)
        {
            if (! voice.IsActive())
                continue;
            float amplitudes[kHarmonicCount];
            SpectrumAt (mTimeline.At (voice.GetSeconds()), voice.GetPartialGains(), amplitudes);
            voice.SetAmplitudes (amplitudes);
            voice.SetEnvelope (attack, release, sampleRate);
            voice.RenderAdding (mMix, count);
        }
        // A soft limit keeps full spectra and chords inside -1 to 1.
        for (uint32_t i = 0; i < count; ++i)
            mMix[i] = volume * std::tanh (0.5f * mMix[i]);

        CopyToOutputs (data, start, mMix, count);
        start += count;
    }
}

// Takes a table index and turns it into an id for the packet. The value is stored before the check
// for a full array, so it is right even when the packet is dropped.
void RefHarmonelleProcessor::AddParamOutput (uint32_t index, float value) noexcept
{
    SetValueFromAudio (static_cast<int> (index), value);
    if (mParamOutputCount >= kMaxParamOutputs)
        return;
    auto& packet = mParamOutputs[mParamOutputCount++];
    packet.mParamId = IdOf (index);
    packet.mSampleOffset = 0;
    packet.mValue = value;
}

void RefHarmonelleProcessor::ReportKeys() noexcept
{
    float levels[kKeyCount] = {};
    // Active rather than held, so a key stays at 1 through its release. NoteOn turns away notes
    // above 127, which bounds this index.
    for (const auto& voice : mVoices)
        if (voice.IsActive())
            levels[voice.GetNote()] = 1.0f;
    for (uint32_t key = 0; key < kKeyCount; ++key)
    {
        if (levels[key] != mReportedKeys[key])
        {
            mReportedKeys[key] = levels[key];
            AddParamOutput (kKeyLevelFirst + key, levels[key]);
        }
    }
}

void RefHarmonelleProcessor::ReportPlaying() noexcept
{
    const AdditiveVoice* newest = nullptr;
    for (const auto& voice : mVoices)
        if (voice.IsActive() && (newest == nullptr || voice.GetAge() > newest->GetAge()))
            newest = &voice;

    SliceTimeline::Position position;
    if (newest != nullptr)
        position = mTimeline.At (newest->GetSeconds());
    float amplitudes[kHarmonicCount] = {};
    if (newest != nullptr)
        SpectrumAt (position, newest->GetPartialGains(), amplitudes);

    for (uint32_t h = 0; h < kHarmonicCount; ++h)
    {
        const float level = std::min (amplitudes[h], 1.0f);
        if (level != mReportedWave[h])
        {
            mReportedWave[h] = level;
            AddParamOutput (kWaveLevelFirst + h, level);
        }
    }

    // The middle of the slice's step, so that trunc (value * 51) gives the slice back.
    const float normalised = (static_cast<float> (position.mSlice) + 0.5f) / static_cast<float> (kSliceCount);
    // Slice 0 gives 0.5 / 51, about 0.0098, which differs from the initial 0, so the first block
    // reports even without a note. While the last used slice holds, the fraction stays 0 and
    // nothing is sent.
    if (normalised == mReportedPosition && position.mFraction == mReportedFraction)
        return;
    mReportedPosition = normalised;
    mReportedFraction = position.mFraction;
    for (uint32_t p = 0; p < kPartialCount; ++p)
    {
        AddParamOutput (kPlayingPositionFirst + p, normalised);
        AddParamOutput (kPlayingFractionFirst + p, position.mFraction);
        WriteWord (mPlayingBlockBytes, kPositionRecordWords * p + kPositionWord, normalised);
        WriteWord (mPlayingBlockBytes, kPositionRecordWords * p + kFractionWord, position.mFraction);
    }
    // The bytes live in a member because the message below carries a pointer to them, which must
    // outlast this call.
    ApplyDataFromAudio (IdOf (kPlayingBlock), mPlayingBlockBytes, kPositionBlockSize);
    if (mDataOutputCount < kMaxDataOutputs)
    {
        auto& message = mDataOutputs[mDataOutputCount++];
        message = DataMessage();
        message.mParamId = IdOf (kPlayingBlock);
        message.mSize = kPositionBlockSize;
        message.mData = mPlayingBlockBytes;
    }
}

} // namespace RefEngines
} // namespace Quorvel
