/*
 * Draws a curve summed from harmonics whose amplitudes and phases are cached from the bound
 * parameters. UpdateViewFromModel files each value by the place of its id in the list, Samples
 * sums the cached values per column, and cpaint scales the result to the height and to the
 * animation factor. The timer changes nothing but that factor and its step counter, so the
 * animation never touches the cached values.
 */
#include "widgets/sibling/AdditiveWaveformDisplay.h"

#include "DeclarativeUI/ParametersAttributes.h"

#include <algorithm>
#include <cmath>

namespace Quorvel
{
namespace Harmonelle
{
using namespace JuceQuorvelLib::DeclarativeUI;

const std::string AdditiveWaveformDisplay::sTagNode = "AdditiveWaveformDisplay";
const std::string AdditiveWaveformDisplay::sSlot_Animate = "Animate";

AdditiveWaveformDisplay* AdditiveWaveformDisplay::Create (const void* node, const std::string& title,
                                                          const SShared& shared)
{
    const auto parameter = JuceQuorvelLib::GetParameterAttribute (node, title, shared);
    std::vector<unsigned> ids (parameter.ids.begin(), parameter.ids.end());
    // The single id is used only when the list is empty; a negative one means nothing is bound,
    // and the curve then stays flat.
    if (ids.empty() && parameter.id >= 0)
        ids.push_back (static_cast<unsigned> (parameter.id));
    return new AdditiveWaveformDisplay (title, shared.mParamControllerGenerator, ids);
}

AdditiveWaveformDisplay::AdditiveWaveformDisplay (const std::string& title, const IParameterControllerGenerator* generator,
                                                  const std::vector<unsigned>& paramIds)
    : SmartComponent (title)
    , IViewControlled (generator, paramIds, this)
    , mParamIds (paramIds)
{
    RegisterSlot (sSlot_Animate, std::function<void()> ([this]
                                                        { Animate(); }));
}

AdditiveWaveformDisplay::~AdditiveWaveformDisplay()
{
    stopTimer();
}

void AdditiveWaveformDisplay::UpdateAfterChildrenLoading()
{
    // The height after loading is the one at which the stroke is 2 pixels wide; StrokeWidth scales
    // from it.
    mReferenceHeight = getHeight();
}

void AdditiveWaveformDisplay::UpdateViewFromModel (unsigned paramId)
{
    const auto found = std::find (mParamIds.begin(), mParamIds.end(), paramId);
    // Places 0 to 23 are amplitudes and 24 to 47 phases, so place 25 is the phase of harmonic 2.
    // Unknown ids and places from 48 on are ignored, and an id listed twice counts only at its
    // first place.
    const auto position = found - mParamIds.begin();
    if (found == mParamIds.end() || position >= 2 * kHarmonicCount)
        return;
    const float value = GetParameterController (paramId)->GetValue();
    if (position < kHarmonicCount)
        mAmplitudes[static_cast<std::size_t> (position)] = value;
    else
        mPhases[static_cast<std::size_t> (position - kHarmonicCount)] = value;
    repaint();
}

void AdditiveWaveformDisplay::Animate()
{
    // A second call during a run is ignored, so the curve does not jump back to the start.
    if (isTimerRunning())
        return;
    mAnimationStep = 0;
    startTimer (kAnimationPeriodMs);
}

void AdditiveWaveformDisplay::timerCallback()
{
    const float t = static_cast<float> (mAnimationStep) / 10.0f;
    // Slow at both ends and fast in the middle, with both halves meeting at 0.5. Step 0 gives 0,
    // step 2 gives 0.0128, step 5 gives 0.5, step 8 gives 0.9872 and step 10 gives 1, which stops
    // the timer after eleven ticks.
    mAnimationFactor = t < 0.5f ? 8.0f * t * t * t * t : 1.0f - 8.0f * std::pow (t - 1.0f, 4.0f);
    if (mAnimationFactor >= 1.0f)
    {
        stopTimer();
        mAnimationFactor = 1.0f;
    }
    ++mAnimationStep;
    repaint();
}

float AdditiveWaveformDisplay::StrokeWidth() const
{
    // Until the loaded height is known the stroke keeps its designed width.
    if (mReferenceHeight <= 0)
        return 2.0f;
    // A reference height of 100 and a current height of 150 give a stroke of 3.
    return static_cast<float> (getHeight()) / static_cast<float> (mReferenceHeight) * 2.0f;
}

std::vector<float> AdditiveWaveformDisplay::Samples (int width, float strokeWidth) const
{
    std::vector<float> samples (static_cast<std::size_t> (std::max (width, 0)), 0.0f);
    // One cycle ends a stroke width before the right edge. The test below also covers a width no
    // larger than the stroke, which yields zeros; a negative width yields an empty list.
    const float period = static_cast<float> (width) - strokeWidth;
    if (! (period > 0.0f))
        return samples;
    for (int i = 0; i < width; ++i)
    {
        const float x = static_cast<float> (i) / period;
        float sum = 0.0f;
        for (int k = 1; k <= kHarmonicCount; ++k)
        {
            // Phases count in whole periods, like x. With width 102 and stroke 2, column 25 is x =
            // 0.25: harmonic 1 at phase 0 gives sin(pi/2) = 1, and harmonic 2 at phase 0.25 makes
            // 0.75 turns, hence -1.
            const float turns = static_cast<float> (k) * x + mPhases[static_cast<std::size_t> (k - 1)];
            sum += static_cast<float> (static_cast<double> (mAmplitudes[static_cast<std::size_t> (k - 1)])
                                       * std::sin (2.0 * juce::MathConstants<double>::pi * static_cast<double> (turns)));
        }
        samples[static_cast<std::size_t> (i)] = sum;
    }
    return samples;
}

void AdditiveWaveformDisplay::cpaint (juce::Graphics& g) const
{
    const int w = getWidth();
    const int h = getHeight();
    const float s = StrokeWidth();
    const auto samples = Samples (w, s);

    float peak = 0.0f;
    for (const float sample : samples)
        if (std::fabs (sample) > std::fabs (peak))
            peak = sample;
    // Loud sums are shrunk to fit, but quiet ones are not enlarged: a peak of 4 divides by 4,
    // while a peak of 0.5 keeps half the height.
    const float norm = std::max (1.0f, std::fabs (peak));

    g.setColour (juce::Colour (0xff9633ffu));
    g.drawLine (0.0f, static_cast<float> (h / 2), static_cast<float> (w), static_cast<float> (h / 2), s);
    g.fillAll (GetBackgroundColor());

    // Leaves a stroke width free at the top and the bottom: height 100 with stroke 2 gives 48, so
    // the curve stays between 2 and 98.
    const int amplitude = static_cast<int> (static_cast<float> (h) - 2.0f * s) / 2;
    juce::Path curve;
    curve.startNewSubPath (0.0f, static_cast<float> (h) * 0.5f);
    for (int i = 0; i < w; ++i)
    {
        const float y = samples[static_cast<std::size_t> (i)] / norm * static_cast<float> (amplitude) * mAnimationFactor
            + static_cast<float> (h / 2);
        curve.lineTo (static_cast<float> (i), static_cast<float> (static_cast<int> (y)));
    }
    g.setColour (GetForegroundColour());
    g.strokePath (curve, juce::PathStrokeType (s));
    // Added after the stroke is drawn, so this closing point shapes only the fill, which is
    // bounded by the centre line.
    curve.lineTo (static_cast<float> (w), static_cast<float> (h) * 0.5f);
    g.setColour (GetForegroundColour().withAlpha (0.15f));
    g.fillPath (curve);
}

} // namespace Harmonelle
} // namespace Quorvel
