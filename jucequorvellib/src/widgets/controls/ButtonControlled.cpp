/*
 * Keeps a button's state and one parameter in step, in both directions. SetToggleState changes the
 * look and then writes the parameter through UpdateValueOnMousEvent. A parameter change arrives in
 * UpdateViewFromModel, which goes through Button::SetToggleState instead, so that following the
 * parameter does not itself write it. The reset timer takes part only when the button goes off.
 * Create syncs the view early for inverted buttons, and UpdateAfterChildrenLoading syncs it once
 * the attributes are in.
 */
#include "widgets/controls/ButtonControlled.h"

#include "DeclarativeUI/ParametersAttributes.h"
#include "DeclarativeUI/ParameterGesture.h"
#include "DeclarativeUI/SShared.h"
#include "DeclarativeUI/UIBuilderUtils.h"
#include "MidiAssignments/IMidiAssignmentLookup.h"
#include "widgets/containers/ParamTooltipManager.h"

#include "CException.h"
#include "xml/xml_tools.h"

#include <algorithm>

namespace Quorvel
{
namespace JuceQuorvelLib
{
using DeclarativeUI::SmartComponent;

const std::string ButtonControlled::sTagNode = "buttoncontrolled";
const std::string ButtonControlled::sTagNodeIcon = "icon-buttoncontrolled";
const std::string ButtonControlled::sTagAttribute_Invert = "invert";
const std::string ButtonControlled::sTagAttribute_StateOnValue = "state-on-value";
const std::string ButtonControlled::sTagAttribute_StateOffValue = "state-off-value";
const std::string ButtonControlled::sTagAttribute_MidiOnly = "midi-only";

namespace
{
/** The item of value among n items: the last for 1.0. */
int itemOf (float value, int n)
{
    // Splits 0 to 1 into n equal slices: with n = 4, 0.7 gives 2.8 and so item 2. A value of 1.0
    // would give 4, hence the cap at n - 1.
    return n < 1 ? 0 : std::min (static_cast<int> (value * static_cast<float> (n)), n - 1);
}
} // namespace

ButtonControlled::ButtonControlled (const std::string& name, bool isToggle,
                                    const DeclarativeUI::IParameterControllerGenerator* generator, int paramId)
    : Button (name, isToggle)
    , IViewControlled (generator, static_cast<unsigned> (paramId), this)
    , mTimerReset (this)
    , mParamId (static_cast<unsigned> (paramId))
{
}

ButtonControlled::~ButtonControlled()
{
    mTimerReset.Stop();
}

SmartComponent* ButtonControlled::Create (const void* node, const std::string& title, IMidiAssignmentLookup& midi,
                                          const DeclarativeUI::SShared& shared)
{
    const auto parameter = GetParameterAttribute (node, title, shared);
    const auto attributes = Button::GetToggleAttribute (node, shared);
    // Owned here until the release at the end, so that an attribute that throws on the way frees
    // the half-built button.
    auto button = std::make_unique<ButtonControlled> (title, attributes.isToggle, shared.mParamControllerGenerator, parameter.id);
    button->AddStateImages (attributes, "Can't find image for buttoncontrolled ");
    button->ApplyToggleAttribute (attributes);
    const auto* element = AsXmlNode (node);
    if (NodeName (element) == sTagNodeIcon)
        button->SetIcon (Button::GetIconAttribute (node, shared));
    SetViewControlledAttributes (node, title, shared, parameter, button.get());
    button->InitMidiAssignable (midi, button.get());

    const auto* style = GetElementStyle (element, shared);
    const ElementAttributes read (element, title, shared, style);
    if (const auto* invert = read.Find (sTagAttribute_Invert))
    {
        // The inversion flag is reported by the title, the others by the element's name.
        button->mInvert = ElementAttributes (element, title, shared).NameBooleanNodeAs (title).Bool (invert);
        // Runs before the reset delay and the state values are read, so it works with their
        // defaults. UpdateAfterChildrenLoading repeats the sync with the final ones.
        button->UpdateViewFromModel (0);
    }
    if (const auto* reset = GetFirstAttribute (ButtonTimerReset::sTagAttribute_AutomaticReset_ms, element, style))
        button->mTimerReset.SetResetMs (read.Leniently().IntAtStart (reset));
    if (const auto* on = GetFirstAttribute (sTagAttribute_StateOnValue, element, style))
        button->mStateOnValue = static_cast<float> (read.Expression (on));
    if (const auto* off = GetFirstAttribute (sTagAttribute_StateOffValue, element, style))
        button->mStateOffValue = static_cast<float> (read.Expression (off));
    if (const auto* midiOnly = GetFirstAttribute (sTagAttribute_MidiOnly, element, style))
        button->mMidiOnly = read.Bool (midiOnly);
    RecordParamTooltip (shared, parameter, *button, *button);
    return button.release();
}

//==============================================================================
float ButtonControlled::currentValue() const
{
    return std::clamp (GetParameterController (mParamId)->GetValue(), 0.0f, 1.0f);
}

bool ButtonControlled::isAssignModeOn() const
{
    return GetMidiAssignable (mParamId).IsAnyAssignModeOn();
}

void ButtonControlled::UpdateValueOnMousEvent()
{
    auto* controller = GetParameterController (mParamId);
    // Inversion swaps the written value, not the look: a button shown on with mInvert set writes
    // mStateOffValue.
    const bool writesOn = mToggleState != mInvert;
    const float target = writesOn ? mStateOnValue : mStateOffValue;
    // One click can ask for the write twice. Once the first request has reached the parameter, the
    // second ends here without another edit or signal.
    if (currentValue() == target)
        return;
    if (! mMidiOnly)
    {
        DeclarativeUI::ParameterGesture::Once (*this, controller, [this, target]
                                               { NotifyController (target, true); });
    }
    mParameterValueChangedWithParamId (static_cast<int> (controller->GetParamId()),
                                       mToggleState ? mStateOnValue : mStateOffValue);
}

void ButtonControlled::SetToggleState (bool on)
{
    // The state must change first, because the write picks its value from mToggleState.
    Button::SetToggleState (on);
    UpdateValueOnMousEvent();
}

void ButtonControlled::UpdateViewFromModel (unsigned)
{
    const auto* controller = GetParameterController (mParamId);
    const float value = currentValue();
    bool on = value > 0.0f;
    // A continuous parameter is on for anything above 0. A discrete one is on only in the item
    // holding mStateOnValue: with four items and 1.0 that is item 3, so 0.75 is on and 0.7 is off.
    if (controller->IsDiscrete())
    {
        const int n = controller->GetNbDiscreteValue();
        on = itemOf (mStateOnValue, n) == itemOf (value, n);
    }
    if (on != mToggleState)
        mParameterValueChanged (static_cast<double> (value));
    // Without inversion a parameter that is off leads to Launch; with inversion one that is on
    // does. The other branch stops the timer, since a fade still running would switch the button
    // off again.
    if (on == mInvert)
        mTimerReset.Launch();
    else
    {
        Button::SetToggleState (true);
        mTimerReset.Stop();
    }
}

void ButtonControlled::UpdateAfterChildrenLoading()
{
    Button::UpdateAfterChildrenLoading();
    UpdateViewFromModel (0);
}

//==============================================================================
void ButtonControlled::mouseDown (const juce::MouseEvent& e)
{
    if (! isEnabled())
        return;
    // Must precede the assign-mode check, or a press in that mode would select nothing.
    GetParameterController (mParamId)->SelectController (e.mods.isRightButtonDown());
    if (isAssignModeOn())
        return;
    // Flips before the press is passed on: a click listener that reads GetToggleState, as
    // ClickAndDragSelector does, needs the new state.
    if (IsTrigOnMouseDown())
        SetToggleState (! mToggleState);
    SmartComponent::mouseDown (e);
    if (IsTrigOnMouseDown())
        UpdateValueOnMousEvent();
}

void ButtonControlled::mouseUp (const juce::MouseEvent& e)
{
    if (! isEnabled() || isAssignModeOn())
        return;
    // A momentary button goes off wherever the pointer is released, while a toggle flips below
    // only when released inside.
    if (! mIsToggle)
        SetToggleState (false);
    if (getLocalBounds().contains (e.getEventRelativeTo (this).getPosition()))
    {
        if (mIsToggle && ! IsTrigOnMouseDown())
            SetToggleState (! mToggleState);
        SmartComponent::mouseUp (e);
    }
    if (! (mIsToggle && IsTrigOnMouseDown()))
        UpdateValueOnMousEvent();
}

void ButtonControlled::cpaint (juce::Graphics& g) const
{
    Button::cpaint (g);
    // Painted last, over the finished button, in the colour PaintMidiAssignement left on g.
    if (GetMidiAssignable (mParamId).PaintMidiAssignement (g))
        PaintImageWithCurrentColour (g, GetImageToPaint());
}

} // namespace JuceQuorvelLib
} // namespace Quorvel
