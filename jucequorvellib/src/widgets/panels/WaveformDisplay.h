#pragma once

#include "DeclarativeUI/IViewControlled.h"
#include "DeclarativeUI/SShared.h"
#include "DeclarativeUI/SmartComponent.h"

#include <map>
#include <string>
#include <vector>

namespace Quorvel
{
namespace JuceQuorvelLib
{
/** One cycle of a modulation waveform (sine, triangle, saw, ramp or square)
    across the width, shifted by a phase, over a horizontal centre axis (and a
    vertical one when centred). One bound parameter, titled "WaveForm", picks
    the shape, another, titled "Phase", the phase. Display only. */
class WaveformDisplay : public DeclarativeUI::SmartComponent
    , public DeclarativeUI::IViewControlled
{
public:
    static const std::string sTagNode;
    static const std::string sTagAttribute_AxisColor;
    static const std::string sTagAttribute_WaveColor;
    static const std::string sTagAttribute_Centerd;
    static const std::string sWaveForm;
    static const std::string sPhase;

    enum Shape
    {
        kSine = 0,
        kTriangle,
        kSaw,
        kRamp,
        kSquare
    };

    static WaveformDisplay* Create (const void* node, const std::string& title, const DeclarativeUI::SShared& shared);

    /** Entry k of names is the role of paramIds[k]; lists of different sizes throw std::runtime_error. */
    WaveformDisplay (const std::string& name, const DeclarativeUI::IParameterControllerGenerator* generator,
                     const std::vector<unsigned>& paramIds, const std::vector<std::string>& names);
    ~WaveformDisplay() override;

    void UpdateAfterChildrenLoading() override;
    void cpaint (juce::Graphics& g) const override;
    /** Throws std::out_of_range for an id without a role. */
    void UpdateViewFromModel (unsigned paramId) override;

    void SetWaveColor (const juce::Colour& colour) { mWaveColour = colour; }
    void SetAxisColor (const juce::Colour& colour) { mAxisColour = colour; }
    void SetCentered (bool centered) { mCentered = centered; }

    int GetShape() const { return mShape; }
    float GetPhase() const { return mPhase; }
    bool IsCentered() const { return mCentered; }
    int GetReferenceHeight() const { return mReferenceHeight; }
    /** Height over reference height; 1 before the first layout or for a zero reference height. */
    float GetStrokeScale() const;

    /** Each appends n samples of one cycle at the current phase; nothing for n <= 0. */
    void SineWave (std::vector<float>& samples, int n) const;
    void TriangleWave (std::vector<float>& samples, int n) const;
    void SawWave (std::vector<float>& samples, int n) const;
    void SquareWave (std::vector<float>& samples, int n) const;
    void RampWave (std::vector<float>& samples, int n) const;
    /** The samples of the current shape; empty for a shape outside 0 to 4. */
    std::vector<float> Samples (int n) const;

    static int ComputeY (float value, float max, int height);

private:
    float offsetPosition (int i, int n, float offset) const;

    std::map<unsigned, std::string> mRoles;
    float mPhase = 0.0f;
    int mShape = kSine;
    juce::Colour mAxisColour{0xFF000000};
    juce::Colour mWaveColour = juce::Colour::fromRGB (127, 0, 0);
    bool mCentered = true;
    int mReferenceHeight = 0;

    JUCE_DECLARE_NON_COPYABLE (WaveformDisplay)
};

} // namespace JuceQuorvelLib
} // namespace Quorvel
