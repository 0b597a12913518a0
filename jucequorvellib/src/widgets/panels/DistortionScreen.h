#pragma once

#include "DeclarativeUI/IViewControlled.h"
#include "DeclarativeUI/SShared.h"
#include "DeclarativeUI/SmartComponent.h"

#include <array>
#include <string>

namespace Quorvel
{
namespace JuceQuorvelLib
{
/** The transfer curve of a soft-clipping distortion whose drive follows one
    parameter, over four background quadrants split by a two-pixel cross.
    Display only. Message thread only. */
class DistortionScreen : public DeclarativeUI::SmartComponent
    , public DeclarativeUI::IViewControlled
{
public:
    static const std::string sTagNode;
    static const std::string sTagAttribute_BackgroundColor;
    static const std::string sTagAttribute_CurveColor;

    /** The curve's steepness for parameter values 0, 0.1, ... 1. */
    static const std::array<float, 11> kTableDriveFunctDistortion;

    struct SDistortionScreenAttribute
    {
        juce::Colour background = juce::Colours::transparentBlack;
        juce::Colour curve = juce::Colours::transparentBlack;
    };

    static SDistortionScreenAttribute GetDistortionScreenAttribute (const rapidxml::xml_node<char>* node,
                                                                    const DeclarativeUI::SShared& shared);
    static DistortionScreen* Create (const void* node, const std::string& title, const DeclarativeUI::SShared& shared);

    DistortionScreen (const std::string& title, const SDistortionScreenAttribute& attributes,
                      const DeclarativeUI::IParameterControllerGenerator* generator, unsigned paramId);

    void cpaint (juce::Graphics& g) const override;
    void UpdateViewFromModel (unsigned paramId) override;

    /** Linear look-up of x (0 to 1) in a table of n entries; the ends outside. */
    static float InterpolTable (float x, const float* table, int n);
    /** The drive of a parameter value. */
    static float DriveOf (float value);
    /** The curve's row at column i of a screen w x h pixels, for a drive. */
    static int CurveY (int i, int width, int height, float drive);

    float GetValue() const { return mValue; }

private:
    unsigned mParamId;
    float mValue = 0.0f;
    SDistortionScreenAttribute mColours;

    JUCE_DECLARE_NON_COPYABLE (DistortionScreen)
};

} // namespace JuceQuorvelLib
} // namespace Quorvel
