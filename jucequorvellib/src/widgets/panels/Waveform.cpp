/*
 * Draws an audio file's peaks as one vertical line per pixel column and passes double-clicks to
 * the viewer as a selection. The length is fixed at construction, while the peaks arrive later
 * through SetPeaks, which asks for a repaint. With length 0 the component neither asks for
 * repaints nor paints.
 */
#include "widgets/panels/Waveform.h"

#include "widgets/panels/WaveformViewer.h"

#include <algorithm>

namespace Quorvel
{
namespace JuceQuorvelLib
{
const juce::Colour Waveform::kColour{static_cast<juce::uint8> (0), static_cast<juce::uint8> (120),
                                     static_cast<juce::uint8> (205)};

// The viewer is held by reference and must outlive this component. A negative or NaN length
// becomes 0.
Waveform::Waveform (const std::string& path, WaveformViewer& viewer, int index, double lengthSeconds)
    : SmartComponent (path)
    , mViewer (viewer)
    , mIndex (index)
    , mLength (lengthSeconds > 0.0 ? lengthSeconds : 0.0)
{
}

void Waveform::mouseDoubleClick (const juce::MouseEvent&)
{
    // An index outside the viewer's current count selects nothing.
    if (mViewer.GetWaveformCount() > 0 && mIndex >= 0 && static_cast<std::size_t> (mIndex) < mViewer.GetWaveformCount())
        mViewer.Select (mIndex);
}

void Waveform::BoundsChanged()
{
    RedrawImage();
}

void Waveform::RedrawImage()
{
    if (mLength > 0.0)
        repaint();
}

void Waveform::SetPeaks (std::shared_ptr<const SPeaks> peaks)
{
    mPeaks = std::move (peaks);
    RedrawImage();
}

void Waveform::cpaint (juce::Graphics& g) const
{
    if (mLength <= 0.0 || mPeaks == nullptr || mPeaks->low.empty())
        return;
    const int width = getWidth();
    const float mid = static_cast<float> (getHeight()) * 0.5f;
    const std::size_t count = mPeaks->low.size();
    g.setColour (kColour);
    for (int x = 0; x < width; ++x)
    {
        // Every column shows the extremes of the peaks it covers.
        const auto first = static_cast<std::size_t> (static_cast<double> (x) * static_cast<double> (count) / width);
        auto last = static_cast<std::size_t> (static_cast<double> (x + 1) * static_cast<double> (count) / width);
        // Gives each column at least one peak. With 100 peaks on 400 pixels, column 5 has first
        // and last both 1, and last becomes 2.
        last = std::clamp (last, first + 1, count);
        if (first >= count)
            break;
        float low = 1.0f;
        float high = -1.0f;
        for (auto i = first; i < last; ++i)
        {
            low = std::min (low, mPeaks->low[i]);
            high = std::max (high, mPeaks->high[i]);
        }
        low = std::clamp (low, -1.0f, 1.0f);
        high = std::clamp (high, -1.0f, 1.0f);
        // The line is at least one pixel long, so silence shows as a flat line: with mid at 50 it
        // runs from 50 to 51.
        g.drawVerticalLine (x, mid - high * mid, std::max (mid - low * mid, mid - high * mid + 1.0f));
    }
}

} // namespace JuceQuorvelLib
} // namespace Quorvel
