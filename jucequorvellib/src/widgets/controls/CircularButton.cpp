/*
 * Turns each click into one step through a discrete parameter's items. The press and release
 * handlers drive the pressed look, and the trigger setting decides which of them calls
 * UpdateValueOnMousEvent. That method works out the current item afresh from the parameter, so no
 * position is stored here and changes made elsewhere are taken into account.
 */
#include "widgets/controls/CircularButton.h"

#include "DeclarativeUI/ParametersAttributes.h"
#include "DeclarativeUI/ParameterGesture.h"
#include "DeclarativeUI/SShared.h"
#include "DeclarativeUI/UIBuilderUtils.h"
#include "MidiAssignments/IMidiAssignmentLookup.h"
#include "widgets/containers/ParamTooltipManager.h"

#include "CException.h"
#include "CLog.h"

#include <algorithm>

namespace Quorvel
{
namespace JuceQuorvelLib
{
using DeclarativeUI::SmartComponent;

const std::string CircularButton::sTagNode = "circularbutton";
const std::string CircularButton::sTagAttribute_Step = "step";

CircularButton::CircularButton (const std::string& name, const DeclarativeUI::IParameterControllerGenerator* generator,
                                int paramId, int step)
    : Button (name, false)
    , IViewControlled (generator, static_cast<unsigned> (paramId), this)
    , mStep (step)
    , mParamId (static_cast<unsigned> (paramId))
{
}

SmartComponent* CircularButton::Create (const void* node, const std::string& title, IMidiAssignmentLookup& midi,
                                        const DeclarativeUI::SShared& shared)
{
    const auto parameter = GetParameterAttribute (node, title, shared);
    const auto attributes = Button::GetToggleAttribute (node, shared);
    int step = 1;
    // The element's own step only: a style's step would move every button that shares it.
    if (const auto* stepAttribute = AsXmlNode (node)->first_attribute (sTagAttribute_Step.c_str()))
        step = ElementAttributes (AsXmlNode (node), title, shared).Leniently().IntAtStart (stepAttribute);
    // The unique_ptr holds the button until the release at the end, so a missing image that throws
    // does not leak it.
    auto button = std::make_unique<CircularButton> (title, shared.mParamControllerGenerator, parameter.id, step);
    button->AddStateImages (attributes, "Can't find image for circularbutton ");
    button->SetTriggerOnMouseDown (attributes.isTrigOnMouseDown);
    button->mManageTextColours = true;
    button->mTextColourActive = attributes.textColourActive;
    SetViewControlledAttributes (node, title, shared, parameter, button.get());
    button->InitMidiAssignable (midi, button.get());
    RecordParamTooltip (shared, parameter, *button, *button);
    return button.release();
}

void CircularButton::UpdateValueOnMousEvent()
{
    auto* controller = GetParameterController (mParamId);
    const int n = controller->GetNbDiscreteValue();
    // Guards the modulo and the item arithmetic below, which need at least one item.
    if (n < 1)
    {
        logger().buildLog ("param", eLogError, "Parameter is not discrete for circular button");
        return;
    }
    const float current = std::clamp (controller->GetValue(), 0.0f, 1.0f);
    // The cap keeps 1.0 in the last item: with n = 4 it would otherwise give item 4.
    const int item = std::min (static_cast<int> (static_cast<float> (n) * current), n - 1);
    int next = (item + mStep) % n;
    // The remainder keeps the sign of a negative step: from item 0 of 4 with step -1 it is -1, and
    // adding n gives item 3. It is always above -n, so one addition is enough.
    if (next < 0)
        next += n;
    // Items spread evenly from 0 to 1: item 2 of 4 is written as 2/3, which the slicing above
    // reads back as item 2. A single item would divide by zero, so it is written as 0.
    const float value = n == 1 ? 0.0f : static_cast<float> (next) / static_cast<float> (n - 1);
    DeclarativeUI::ParameterGesture::Once (*this, controller, [this, value]
                                           { NotifyController (value, true); });
}

void CircularButton::mouseDown (const juce::MouseEvent& e)
{
    if (! isEnabled())
        return;
    // Comes before the assign-mode check so that a press in that mode still selects the parameter,
    // though it neither steps it nor changes the look.
    GetParameterController (mParamId)->SelectController (e.mods.isRightButtonDown());
    if (GetMidiAssignable (mParamId).IsAnyAssignModeOn())
        return;
    // Only the look changes here; the parameter moves solely through UpdateValueOnMousEvent.
    Button::SetToggleState (true);
    if (IsTrigOnMouseDown())
        UpdateValueOnMousEvent();
    SmartComponent::mouseDown (e);
}

void CircularButton::mouseUp (const juce::MouseEvent& e)
{
    if (! isEnabled() || GetMidiAssignable (mParamId).IsAnyAssignModeOn())
        return;
    Button::SetToggleState (false);
    // Released outside too: the press already asked for the step.
    if (! IsTrigOnMouseDown())
        UpdateValueOnMousEvent();
    SmartComponent::mouseUp (e);
}

void CircularButton::cpaint (juce::Graphics& g) const
{
    Button::cpaint (g);
    // The overlay follows the button's own painting so that it lies on top, shaped by the image of
    // the current state.
    if (GetMidiAssignable (mParamId).PaintMidiAssignement (g))
        PaintImageWithCurrentColour (g, GetImageToPaint());
}

} // namespace JuceQuorvelLib
} // namespace Quorvel
