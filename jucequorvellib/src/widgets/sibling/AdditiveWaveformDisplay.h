#pragma once

#include "DeclarativeUI/IViewControlled.h"
#include "DeclarativeUI/SShared.h"
#include "DeclarativeUI/SmartComponent.h"

#include <array>
#include <string>
#include <vector>

namespace Quorvel
{
namespace Harmonelle
{
/** One period of the sum of 24 sine harmonics, each with the amplitude and
    phase of its parameters, drawn over a centre line. Display only; the
    "Animate" slot makes the curve grow from the centre line to full size.
    Message thread only. */
class AdditiveWaveformDisplay : public JuceQuorvelLib::DeclarativeUI::SmartComponent
    , public JuceQuorvelLib::DeclarativeUI::IViewControlled
    , private juce::Timer
{
public:
    static const std::string sTagNode;
    static const std::string sSlot_Animate;
    static constexpr int kHarmonicCount = 24;
    static constexpr int kAnimationPeriodMs = 50;

    static AdditiveWaveformDisplay* Create (const void* node, const std::string& title,
                                            const JuceQuorvelLib::DeclarativeUI::SShared& shared);

    /** paramIds: the 24 amplitudes of harmonics 1 to 24, then their 24 phases (in periods). */
    AdditiveWaveformDisplay (const std::string& title,
                             const JuceQuorvelLib::DeclarativeUI::IParameterControllerGenerator* generator,
                             const std::vector<unsigned>& paramIds);
    ~AdditiveWaveformDisplay() override;

    void UpdateAfterChildrenLoading() override;
    void cpaint (juce::Graphics& g) const override;
    void UpdateViewFromModel (unsigned paramId) override;

    /** Starts the grow animation unless one runs. */
    void Animate();
    /** One tick of the animation, as the timer gives it. */
    void AnimationTick() { timerCallback(); }
    bool IsAnimating() const { return isTimerRunning(); }
    float GetAnimationFactor() const { return mAnimationFactor; }
    float GetAmplitude (int harmonic) const { return mAmplitudes[static_cast<std::size_t> (harmonic - 1)]; }
    float GetPhase (int harmonic) const { return mPhases[static_cast<std::size_t> (harmonic - 1)]; }
    /** The summed harmonics at each column of a width, for a stroke width. */
    std::vector<float> Samples (int width, float strokeWidth) const;
    float StrokeWidth() const;

private:
    void timerCallback() override;

    std::vector<unsigned> mParamIds;
    std::array<float, kHarmonicCount> mAmplitudes{};
    std::array<float, kHarmonicCount> mPhases{};
    int mReferenceHeight = 0;
    int mAnimationStep = 0;
    float mAnimationFactor = 1.0f;

    JUCE_DECLARE_NON_COPYABLE (AdditiveWaveformDisplay)
};

} // namespace Harmonelle
} // namespace Quorvel
