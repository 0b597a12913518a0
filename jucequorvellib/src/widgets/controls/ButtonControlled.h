#pragma once

#include "DeclarativeUI/IViewControlled.h"
#include "widgets/controls/Button.h"
#include "widgets/controls/ButtonTimerReset.h"

#include <string>

namespace Quorvel
{
namespace JuceQuorvelLib
{
class IMidiAssignmentLookup;

/** A button whose on and off states are two values of one parameter
    ("buttoncontrolled", "icon-buttoncontrolled"). A click writes the state's
    value in one begin/perform/end edit; a change of the parameter from
    elsewhere switches the button, through an optional timed fade when it goes
    off. While MIDI learn or a map-assign mode is on, a click only selects the
    parameter. Message thread only. */
class ButtonControlled : public Button
    , public DeclarativeUI::IViewControlled
{
public:
    static const std::string sTagNode;
    static const std::string sTagNodeIcon;
    static const std::string sTagAttribute_Invert;
    static const std::string sTagAttribute_StateOnValue;
    static const std::string sTagAttribute_StateOffValue;
    static const std::string sTagAttribute_MidiOnly;

    ButtonControlled (const std::string& name, bool isToggle, const DeclarativeUI::IParameterControllerGenerator* generator,
                      int paramId);
    ~ButtonControlled() override;

    /** The factory of both elements; throws CException. */
    static DeclarativeUI::SmartComponent* Create (const void* node, const std::string& title, IMidiAssignmentLookup& midi,
                                                  const DeclarativeUI::SShared& shared);

    /** Writes the value of the current state (unless it is already the
        parameter's, or the button is MIDI-only) and emits
        "ParameterValueChangedWithParamId". */
    void UpdateValueOnMousEvent();

    /** Sets the state and writes it, so the state slots drive the parameter too. */
    void SetToggleState (bool on) override;
    void UpdateViewFromModel (unsigned paramId) override;
    void UpdateAfterChildrenLoading() override;

    void SetInvert (bool invert) { mInvert = invert; }
    void SetStateValues (float on, float off)
    {
        mStateOnValue = on;
        mStateOffValue = off;
    }
    void SetMidiOnly (bool midiOnly) { mMidiOnly = midiOnly; }
    ButtonTimerReset& GetTimerReset() { return mTimerReset; }

    void mouseDown (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void mouseEnter (const juce::MouseEvent& e) override { Button::mouseEnter (e); }
    void mouseExit (const juce::MouseEvent& e) override { Button::mouseExit (e); }
    void cpaint (juce::Graphics& g) const override;

protected:
    bool isAssignModeOn() const;
    float currentValue() const;

    ButtonTimerReset mTimerReset;
    bool mInvert = false;
    float mStateOnValue = 1.0f;
    float mStateOffValue = 0.0f;
    bool mMidiOnly = false;

private:
    unsigned mParamId;

    JUCE_DECLARE_NON_COPYABLE (ButtonControlled)
};

} // namespace JuceQuorvelLib
} // namespace Quorvel
