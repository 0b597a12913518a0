#pragma once

#include "widgets/controls/Slider.h"

namespace Quorvel
{
namespace JuceQuorvelLib
{
/** A slider bound to two parameters that share one control ("double_knob",
    "double_fader"): it shows and edits the first; a press with Shift or the
    right button shows and edits the second for that gesture. A double click
    resets both. Message thread only. */
class DoubleSlider : public Slider
{
public:
    static const std::string sTagNode_DoubleKnob;
    static const std::string sTagNode_DoubleFader;

    /** Builds the widget of a "double_knob" or "double_fader" element; the
        caller owns it. Throws CException for a configuration error. */
    static DoubleSlider* Create (const rapidxml::xml_node<char>* node, const std::string& title,
                                 IMidiAssignmentLookup& midi, const DeclarativeUI::SShared& shared);

    DoubleSlider (const std::string& name, const SSliderAttribute& attributes,
                  const DeclarativeUI::IParameterControllerGenerator* generator, unsigned paramId);

    /** Makes entry idx the viewed and only notified parameter. */
    void InternalSwitchParamFromIdx (unsigned idx);

    void mouseDown (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void mouseDoubleClick (const juce::MouseEvent& e) override;
    float computeDragSensitivity (const juce::MouseEvent& e) override;

private:
    JUCE_DECLARE_NON_COPYABLE (DoubleSlider)
};

} // namespace JuceQuorvelLib
} // namespace Quorvel
