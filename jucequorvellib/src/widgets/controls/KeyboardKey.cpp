/*
 * Turns a key press into one parameter edit, and the parameter's value back into the pressed
 * picture. SetClicked sends velocity / 127 to the controller and leaves the toggle state alone;
 * UpdateViewFromModel is where that state changes, after which it tells the listeners. The toggle
 * state picks the image in currentImage, which both painting and hit testing use, so the clickable
 * shape changes with the picture.
 */
#include "widgets/controls/KeyboardKey.h"

#include "DeclarativeUI/ParameterGesture.h"

#include "CException.h"
#include "CLog.h"

#include <cmath>

namespace Quorvel
{
namespace JuceQuorvelLib
{
using namespace DeclarativeUI;

const std::string KeyboardKey::sImageKey_On = "img-on";
const std::string KeyboardKey::sImageKey_Off = "img-off";
const std::string KeyboardKey::sImageKey_HoverOn = "img-hover-on";
const std::string KeyboardKey::sImageKey_HoverOff = "img-hover-off";

KeyboardKey::KeyboardKey (const std::string& name, unsigned note, const IParameterControllerGenerator* generator,
                          int paramId)
    : Button (name)
    , IViewControlled (generator, static_cast<unsigned> (paramId), this)
    , mNote (note)
{
    SetHoverColour (juce::Colours::transparentWhite);
    SetTriggerOnMouseDown (true);
    // Velocities below 64 would read as "off" on an item list of two.
    if (GetParameterController (static_cast<unsigned> (paramId))->GetNbDiscreteValue() != 0)
        QUORVEL_THROW ("Do not use a discrete parameter for Keyboard keys - it makes the top part of the keys "
                       "inactive due to a velocity < 0.5");
}

void KeyboardKey::SetClicked (unsigned velocity)
{
    auto* controller = GetParameterController (0);
    const float value = static_cast<float> (velocity) / 127.0f;
    logger().buildLog ("gui_event", eLogNotice, "Keyboard key clicked, param:", controller->GetName(), " velocity:",
                       value);
    ParameterGesture::Once (*this, controller, [this, value]
                            { NotifyController (value, true); });
}

void KeyboardKey::UpdateViewFromModel (unsigned)
{
    const float value = GetParameterController (0)->GetValue();
    // A NaN or infinite value counts as released. Only crossing 0 matters: a move from 0.5 to 0.8
    // leaves the key pressed and tells no listener.
    const bool pressed = std::isfinite (value) && value > 0.0f;
    if (pressed == mToggleState)
        return;
    SetToggleState (pressed);
    // The loop runs over a copy, so a listener that adds or removes listeners during the call does
    // not invalidate the iteration.
    const auto listeners = mListeners;
    for (auto* listener : listeners)
        listener->onSmartComponentChanged (this);
}

void KeyboardKey::mouseDown (const juce::MouseEvent& e)
{
    SmartComponent::mouseDown (e);
}

void KeyboardKey::mouseUp (const juce::MouseEvent& e)
{
    SmartComponent::mouseUp (e);
}

const juce::Image* KeyboardKey::currentImage() const
{
    const juce::Image* image = GetImage (mToggleState ? sImageKey_On : sImageKey_Off);
    return image != nullptr && image->isValid() ? image : nullptr;
}

bool KeyboardKey::hitTest (int x, int y)
{
    const juce::Image* image = currentImage();
    if (image == nullptr || getWidth() <= 0 || getHeight() <= 0)
        return false;
    if (mAlphaHitTestDisabled)
        return true;
    // Scales the point from component to image pixels, multiplying first so the integer division
    // loses less: x = 10 on a key 20 wide with an image 40 wide gives px = 20.
    const int px = x * image->getWidth() / getWidth();
    const int py = y * image->getHeight() / getHeight();
    if (px < 0 || py < 0 || px >= image->getWidth() || py >= image->getHeight())
        return false;
    return image->getPixelAt (px, py).getFloatAlpha() >= mAlphaHitTestThreshold;
}

void KeyboardKey::cpaint (juce::Graphics& g) const
{
    if (const juce::Image* image = currentImage())
        g.drawImage (*image, getLocalBounds().toFloat());
}

} // namespace JuceQuorvelLib
} // namespace Quorvel
