#pragma once

#include "DeclarativeUI/IViewControlled.h"
#include "DeclarativeUI/SmartComponent.h"

#include <string>

namespace Quorvel
{
namespace WrapperLib
{
/** A rotary control bound to one parameter, drawn in code: an arc from
    7 to 5 o'clock that fills with the value, and the value text below. A
    vertical drag of kDragPixels covers the whole range; one drag is one edit
    gesture. A click while MIDI learn or macro mapping is on selects the
    parameter instead of editing it. */
class SimpleKnob : public JuceQuorvelLib::DeclarativeUI::SmartComponent
    , public JuceQuorvelLib::DeclarativeUI::IViewControlled
{
public:
    static constexpr int kDragPixels = 200;

    /** With a MIDI assignment lookup the knob shows the MIDI-learn state of its parameter. */
    SimpleKnob (const std::string& title, const JuceQuorvelLib::DeclarativeUI::IParameterControllerGenerator* generator,
                unsigned paramId, JuceQuorvelLib::IMidiAssignmentLookup* midi = nullptr);

    void UpdateViewFromModel (unsigned paramId) override;
    void UpdateViewFromHardwareValue (unsigned paramId, float value) override;

    void cpaint (juce::Graphics& g) const override;
    void cpaintOverChildren (juce::Graphics& g) const override;
    void resized() override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;

    /** The value shown, 0 to 1. */
    float GetShownValue() const noexcept { return mShownValue; }

private:
    unsigned mParamId;
    float mShownValue = 0.0f;
    float mDragStartValue = 0.0f;
    bool mEditing = false;

    JUCE_DECLARE_NON_COPYABLE (SimpleKnob)
};

} // namespace WrapperLib
} // namespace Quorvel
