#pragma once

#include "DeclarativeUI/SmartComponent.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Quorvel
{
namespace JuceQuorvelLib
{
class WaveformViewer;

/** One audio file of a waveform viewer, drawn as its first channel's peaks.
    Its length comes from the file's header at once; the peaks are read in the
    background and drawn when they arrive. */
class Waveform : public DeclarativeUI::SmartComponent
{
public:
    /** Source samples per drawn peak. */
    static constexpr int kSamplesPerPeak = 512;
    static const juce::Colour kColour;

    /** The peaks of channel 0: one (low, high) pair per kSamplesPerPeak samples. */
    struct SPeaks
    {
        std::vector<float> low;
        std::vector<float> high;
    };

    /** A file whose header cannot be read gets length 0: it takes no width and draws nothing. */
    Waveform (const std::string& path, WaveformViewer& viewer, int index, double lengthSeconds);

    void mouseDoubleClick (const juce::MouseEvent& e) override;
    void BoundsChanged() override;
    void cpaint (juce::Graphics& g) const override;
    /** Redraws the picture from the peaks read so far. */
    void RedrawImage();

    /** Called on the message thread once the background read is done. */
    void SetPeaks (std::shared_ptr<const SPeaks> peaks);

    double GetLength() const { return mLength; }
    int GetIndex() const { return mIndex; }
    bool HasPeaks() const { return mPeaks != nullptr; }

private:
    WaveformViewer& mViewer;
    int mIndex;
    double mLength;
    std::shared_ptr<const SPeaks> mPeaks;

    JUCE_DECLARE_NON_COPYABLE (Waveform)
};

} // namespace JuceQuorvelLib
} // namespace Quorvel
