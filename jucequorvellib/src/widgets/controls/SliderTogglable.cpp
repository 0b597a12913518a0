/*
 * Lays a toggle button over a slider and routes the mouse events of both into one slider gesture.
 * The button's toggle state decides what is shown: isOn() reads it, and updateButtonVisibility()
 * has to follow a change so that the button's visibility and the painting agree with it. A press
 * on the button arrives through the listener callbacks, and its release can come by two routes
 * that meet in endButtonGesture(). A press on the bare slider goes through the mouse overrides
 * instead.
 */
#include "widgets/controls/SliderTogglable.h"

#include "widgets/controls/Button.h"

#include "CException.h"

namespace Quorvel
{
namespace JuceQuorvelLib
{
using namespace DeclarativeUI;

SliderTogglable::SliderTogglable (const std::string& name, const SSliderAttribute& attributes,
                                  const IParameterControllerGenerator* generator, unsigned paramId, Button* button)
    : Slider (name, attributes, generator, paramId)
    , ISmartComponentListener (name + "_Listener")
    , mButton (button)
{
    // mButton already owns the button here, so a throw from these checks also deletes it.
    if (mButton == nullptr)
        QUORVEL_THROW ("Button cannot be null");
    if (! mButton->IsTriggerOnMouseDown())
        QUORVEL_THROW ("Button should be triggered on mouse down for the slidertogglable");
    // A slider built without a size takes the button's.
    if (getWidth() != 0 && getWidth() != mButton->getWidth())
        QUORVEL_THROW ("Slider and Button should have the same width");
    if (getHeight() != 0 && getHeight() != mButton->getHeight())
        QUORVEL_THROW ("Slider and Button should have the same height");

    mButton->AddListener (this);
    // The false limits this listener to events of the button itself, leaving out its child
    // components.
    mButton->addMouseListener (&mButtonRelease, false);
    addAndMakeVisible (mButton.get());
    setBounds (0, 0, mButton->getWidth(), mButton->getHeight());
    updateButtonVisibility();
}

SliderTogglable::~SliderTogglable()
{
    // Both listeners are detached while the button still exists; the members are destroyed after
    // this body.
    mButton->removeMouseListener (&mButtonRelease);
    mButton->RemoveListener (this);
    removeChildComponent (mButton.get());
}

bool SliderTogglable::isOn() const
{
    return mButton->GetToggleState();
}

void SliderTogglable::updateButtonVisibility()
{
    const bool show = ! isOn();
    if (mButton->isVisible() != show)
        mButton->setVisible (show);
    repaint();
}

void SliderTogglable::BoundsChanged()
{
    Slider::BoundsChanged();
    // The button covers the slider whatever size the layout gives it.
    mButton->setBounds (getLocalBounds());
}

void SliderTogglable::cpaint (juce::Graphics& g) const
{
    if (isOn())
        Slider::cpaint (g);
}

void SliderTogglable::mouseDown (const juce::MouseEvent& e)
{
    // A press counts as a click until mouseDrag() clears this flag; mouseUp() reads it to tell a
    // click from an edit.
    mPressedWithoutDrag = true;
    updateButtonVisibility();
    Slider::mouseDown (e);
}

void SliderTogglable::mouseDrag (const juce::MouseEvent& e)
{
    mPressedWithoutDrag = false;
    if (isOn())
        Slider::mouseDrag (e);
}

void SliderTogglable::mouseUp (const juce::MouseEvent& e)
{
    // Handles presses made on the slider itself; those begun on the button end in
    // endButtonGesture(), which bypasses this toggle.
    if (isOn() && mPressedWithoutDrag)
    {
        mButton->SetToggleState (false);
        updateButtonVisibility();
    }
    // Runs even when the click has just turned the button off, so the gesture opened in
    // mouseDown() is closed.
    Slider::mouseUp (e);
}

void SliderTogglable::ButtonRelease::mouseUp (const juce::MouseEvent& e)
{
    mOwner.endButtonGesture (e);
}

void SliderTogglable::endButtonGesture (const juce::MouseEvent& e)
{
    if (! mGestureFromButton)
        return;
    // Cleared before the slider is told, so if the listener and mButtonRelease both report one
    // release, the second call returns above.
    mGestureFromButton = false;
    // It ends like a gesture that began on the slider, but leaves the button
    // on: its press has just turned it on.
    Slider::mouseUp (e.getEventRelativeTo (this));
}

void SliderTogglable::onSmartComponentClicked (SmartComponent* element, const juce::MouseEvent& e)
{
    if (element != mButton.get())
        return;
    mGestureFromButton = true;
    // The slider's own press tells this widget's listeners of the click.
    mouseDown (e.getEventRelativeTo (this));
}

void SliderTogglable::onSmartComponentReleased (SmartComponent* element, const juce::MouseEvent& e)
{
    if (element == mButton.get())
        endButtonGesture (e);
}

void SliderTogglable::onSmartComponentDrag (SmartComponent* element, const juce::MouseEvent& e)
{
    if (element == mButton.get())
        mouseDrag (e.getEventRelativeTo (this));
}

void SliderTogglable::onSmartComponentEntry (SmartComponent* element, const juce::MouseEvent& e)
{
    if (element == mButton.get())
        SmartComponent::mouseEnter (e.getEventRelativeTo (this));
}

void SliderTogglable::onSmartComponentExit (SmartComponent* element, const juce::MouseEvent& e)
{
    if (element == mButton.get())
        SmartComponent::mouseExit (e.getEventRelativeTo (this));
}

void SliderTogglable::onSmartComponentChanged (SmartComponent* element)
{
    // A state set from elsewhere (a slot, a signal) shows at once.
    if (element == mButton.get())
        updateButtonVisibility();
}

} // namespace JuceQuorvelLib
} // namespace Quorvel
