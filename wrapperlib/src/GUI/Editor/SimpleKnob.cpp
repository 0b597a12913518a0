/*
 * Draws a rotary knob for one parameter and turns a vertical drag into edits of it. Values arrive
 * through the two UpdateView methods, which alone write mShownValue, and painting derives the arc
 * and pointer from it. The mouse handlers work the other way: a press may open an edit, drags send
 * values computed from the value at the press, and the release sends a last one and closes the
 * edit. mEditing links them, so a press that opened no edit makes the drag and release send
 * nothing.
 */
#include "GUI/Editor/SimpleKnob.h"

#include "CLog.h"
#include "math/mapping/Mapping.h"

#include <algorithm>
#include <cmath>

namespace Quorvel
{
namespace WrapperLib
{
using namespace JuceQuorvelLib::DeclarativeUI;

namespace
{
// JUCE measures these angles clockwise from 12 o'clock. The end lies beyond 2 pi so that the sweep
// passes over the top: value 0.5 gives 1.25 pi + 0.5 * 1.5 pi = 2 pi, straight up.
constexpr float kStartAngle = juce::MathConstants<float>::pi * 1.25f;
constexpr float kEndAngle = juce::MathConstants<float>::pi * 2.75f;

// A NaN would pass through std::clamp unchanged and reach the arc geometry, so it becomes 0.
// Either infinity becomes 0 too, not the nearer end.
float clampedValue (float value)
{
    return std::isfinite (value) ? std::clamp (value, 0.0f, 1.0f) : 0.0f;
}
} // namespace

SimpleKnob::SimpleKnob (const std::string& title, const IParameterControllerGenerator* generator, unsigned paramId,
                        JuceQuorvelLib::IMidiAssignmentLookup* midi)
    : SmartComponent (title)
    , IViewControlled (generator, paramId, this)
    , mParamId (paramId)
{
    if (midi != nullptr)
        InitMidiAssignable (*midi, this);
    UpdateViewFromModel (paramId);
}

void SimpleKnob::resized()
{
    SmartComponent::resized();
    // The MIDI label sits at the knob's foot, whatever size the layout gives it.
    if (auto* midi = GetMidiAssignablePtr (mParamId))
        if (auto* label = midi->GetLabel())
            label->setBounds (0, getHeight() - label->getHeight(), getWidth(), label->getHeight());
}

void SimpleKnob::cpaintOverChildren (juce::Graphics& g) const
{
    GetMidiAssignable (mParamId).PaintMidiAssignement (g);
}

// Repaints only when the value differs from the one shown. If the controller cannot be reached the
// error is logged and the last value stays on screen.
void SimpleKnob::UpdateViewFromModel (unsigned paramId)
{
    try
    {
        const float value = clampedValue (GetParameterController (paramId)->GetValue());
        if (value != mShownValue)
        {
            mShownValue = value;
            repaint();
        }
    }
    catch (const std::exception& e)
    {
        logger().buildLog ("gui", eLogError, "knob ", getName().toStdString(), ": ", e.what());
    }
}

void SimpleKnob::UpdateViewFromHardwareValue (unsigned, float value)
{
    // -1 only asks for a redraw of the MIDI label.
    if (value >= 0.0f)
        mShownValue = clampedValue (value);
    repaint();
}

void SimpleKnob::cpaint (juce::Graphics& g) const
{
    SmartComponent::cpaint (g);
    auto bounds = getLocalBounds().toFloat();
    // For a 60 by 80 knob the text takes min (14, 20) = 14, the dial area is 52 by 58 after the
    // margin, and size is 52. Thickness is then 5.2 and radius 23.4, which puts the outer edge of
    // the stroke at 26, exactly half of size.
    const float textHeight = std::min (14.0f, bounds.getHeight() * 0.25f);
    const auto dial = bounds.withTrimmedBottom (textHeight).reduced (4.0f);
    const float size = std::min (dial.getWidth(), dial.getHeight());
    const auto square = juce::Rectangle<float> (size, size).withCentre (dial.getCentre());
    const float thickness = std::max (2.0f, size * 0.1f);
    const float radius = size * 0.5f - thickness * 0.5f;

    juce::Path track;
    track.addCentredArc (square.getCentreX(), square.getCentreY(), radius, radius, 0.0f, kStartAngle, kEndAngle, true);
    g.setColour (juce::Colour (0xff3a3f47));
    g.strokePath (track, juce::PathStrokeType (thickness, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));

    const float angle = kStartAngle + mShownValue * (kEndAngle - kStartAngle);
    juce::Path fill;
    fill.addCentredArc (square.getCentreX(), square.getCentreY(), radius, radius, 0.0f, kStartAngle, angle, true);
    g.setColour (isEnabled() ? juce::Colour (0xffe89a3c) : juce::Colour (0xff7a7a7a));
    g.strokePath (fill, juce::PathStrokeType (thickness, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));

    const auto tip = square.getCentre().getPointOnCircumference (radius * 0.6f, angle);
    g.setColour (juce::Colour (0xffeeeeee));
    g.drawLine (juce::Line<float> (square.getCentre(), tip), std::max (1.5f, thickness * 0.5f));

    std::string text;
    // An exception here leaves the text empty and painting goes on. Discrete parameters show the
    // controller's own text; the others scale mShownValue, so the text agrees with the arc.
    try
    {
        auto* controller = GetParameterController (mParamId);
        if (controller->GetNbDiscreteValue() > 0)
            text = controller->GetParamText();
        else
        {
            const auto unit = controller->GetMeasurementUnit();
            text = juce::String (controller->GetMapping().ScaleNormalized (mShownValue), 1).toStdString()
                + (unit.empty() ? "" : " " + unit);
        }
    }
    catch (const std::exception&)
    {
    }
    g.setFont (textHeight * 0.9f);
    g.drawFittedText (text, bounds.removeFromBottom (textHeight).toNearestInt(), juce::Justification::centred, 1);
}

void SimpleKnob::mouseDown (const juce::MouseEvent& e)
{
    SmartComponent::mouseDown (e);
    try
    {
        auto* controller = GetParameterController (mParamId);
        // In MIDI learn or macro mapping the click chooses the parameter.
        if (controller->SelectController (e.mods.isPopupMenu()))
            return;
        mDragStartValue = clampedValue (controller->GetValue());
        mEditing = controller->StartEditing();
    }
    catch (const std::exception& error)
    {
        logger().buildLog ("gui", eLogError, "knob ", getName().toStdString(), ": ", error.what());
    }
}

void SimpleKnob::mouseDrag (const juce::MouseEvent& e)
{
    SmartComponent::mouseDrag (e);
    if (! mEditing)
        return;
    // Screen y grows downwards, hence the minus: from 0.25, a drag 100 pixels up gives 0.25 + 100
    // / 200 = 0.75. Working from the press, not the previous event, keeps rounding errors from
    // adding up.
    const float value = clampedValue (mDragStartValue - static_cast<float> (e.getDistanceFromDragStartY()) / kDragPixels);
    NotifyController (value, true);
}

void SimpleKnob::mouseUp (const juce::MouseEvent& e)
{
    SmartComponent::mouseUp (e);
    if (! mEditing)
        return;
    // The release lands where the pointer is, even when motion events were merged on the way.
    NotifyController (clampedValue (mDragStartValue - static_cast<float> (e.getDistanceFromDragStartY()) / kDragPixels), true);
    // Cleared before StopEditing, so an exception there cannot leave later drags editing without a
    // new press.
    mEditing = false;
    try
    {
        GetParameterController (mParamId)->StopEditing();
    }
    catch (const std::exception& error)
    {
        logger().buildLog ("gui", eLogError, "knob ", getName().toStdString(), ": ", error.what());
    }
}

} // namespace WrapperLib
} // namespace Quorvel
