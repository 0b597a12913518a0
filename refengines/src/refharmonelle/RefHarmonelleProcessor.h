#pragma once

#include "realtime/Nonblocking.h"
#include <cstdint>

#include "common/EngineProcessorBase.h"
#include "refharmonelle/AdditiveVoice.h"
#include "refharmonelle/HarmonelleLayout.h"
#include "refharmonelle/SliceTimeline.h"

namespace Quorvel
{
namespace RefEngines
{
/** The reference engine of the additive instrument: eight voices of 24
    harmonics. Twelve partials each hold a spectrum per time slice (the 448-byte
    slice data blocks); a note plays the sum of the partials' spectra and moves
    from slice to slice over the slice delays and spans. Each partial has a key
    range (outer and inner keys) that fades its share of a note in at its low
    end and out at its high end.

    It reports, as parameter output, where the newest note plays (per partial,
    as position and fraction, and as the 288-byte playing-position block), the
    level of each sounding key and the harmonic amplitudes being played. */
class RefHarmonelleProcessor : public EngineProcessorBase
{
public:
    static constexpr uint32_t kVoiceCount = 8;

    explicit RefHarmonelleProcessor (const EngineSwitches& switches);

    bool Process (const Processor::ProcessData& data) TF_NONBLOCKING override;

    /** Gain of a note under the key range: 1 inside the inner keys, fading to
        the outer keys, 0 outside them. Keys are 0 to 127. */
    static float RangeGain (int note, int outerLow, int innerLow, int innerHigh, int outerHigh) noexcept;

protected:
    void SampleRateChanged (float sampleRate) override;
    void ResetSound() override;

private:
    static constexpr uint32_t kChunkSize = 256;
    static constexpr uint32_t kMaxParamOutputs = 512;
    static constexpr uint32_t kMaxDataOutputs = 1;
    static constexpr uint32_t kBlockCount = HarmonelleLayout::kPartialCount * HarmonelleLayout::kSliceCount;

    void RefreshSpectra() noexcept;
    void RefreshTimeline() noexcept;
    void HandleMidi (const Processor::MIDIPacket* packets, uint32_t count, uint32_t& index) noexcept;
    void NoteOn (uint8_t note, uint8_t velocity) noexcept;
    void NoteOff (uint8_t note) noexcept;
    AdditiveVoice& ChooseVoice (uint8_t note) noexcept;
    /** The spectrum a voice plays now: the partials' spectra under their key-range gains. */
    void SpectrumAt (const SliceTimeline::Position& position, const float* partialGains, float* amplitudes) const noexcept;
    void Render (const Processor::ProcessData& data, uint32_t start, uint32_t end) noexcept;
    void ReportKeys() noexcept;
    void ReportPlaying() noexcept;
    void AddParamOutput (uint32_t index, float value) noexcept;

    AdditiveVoice mVoices[kVoiceCount];
    uint64_t mNextAge = 1;
    float mMix[kChunkSize] = {};

    // The spectra of the slice blocks, block by block.
    float mPartialSpectra[kBlockCount][HarmonelleLayout::kHarmonicCount] = {};
    uint32_t mBlockSequences[kBlockCount] = {};
    bool mBlocksSeen = false;
    uint8_t mBlockBytes[HarmonelleLayout::kSliceBlockSize] = {};
    SliceTimeline mTimeline;

    // What was last reported, so that only changes go out.
    float mReportedKeys[HarmonelleLayout::kKeyCount] = {};
    float mReportedWave[HarmonelleLayout::kHarmonicCount] = {};
    float mReportedPosition = 0.0f;
    float mReportedFraction = 0.0f;
    uint8_t mPlayingBlockBytes[HarmonelleLayout::kPositionBlockSize] = {};

    Processor::ParameterPacket mParamOutputs[kMaxParamOutputs];
    Processor::DataMessage mDataOutputs[kMaxDataOutputs];
    uint32_t mParamOutputCount = 0;
    uint32_t mDataOutputCount = 0;
};

} // namespace RefEngines
} // namespace Quorvel
