/*
 * Draws a dot and a ring from two parameter values and turns drags on the pad into new values for
 * both. A press hands both parameters to the canvas, a drag pulls the pointer into a circle and
 * sends two values, and a release ends the press. The controllers hold the values:
 * UpdateViewFromModel reads them back into mX and mY, which cpaint turns into pixels. mY runs in
 * screen direction, 0 at the top, so it is one minus the vertical parameter.
 */
#include "widgets/panels/VocalFilterComponentXY.h"

#include "CException.h"
#include "DeclarativeUI/ParameterValues.h"
#include "DeclarativeUI/ParametersAttributes.h"
#include "DeclarativeUI/RequiredParameters.h"
#include "widgets/ParameterIds.h"
#include "DeclarativeUI/ShownInWindow.h"

#include <algorithm>
#include <cmath>

namespace Quorvel
{
namespace JuceQuorvelLib
{
using namespace DeclarativeUI;

const std::string VocalFilterComponentXY::sTagNode = "vocalfilter";

VocalFilterComponentXY* VocalFilterComponentXY::Create (const void* node, const std::string& title,
                                                        const SShared& shared)
{
    const auto parameters = GetParameterAttribute (node, title, shared);
    const auto ids = ParameterIds (parameters, SingleParameter::kWhenNonNegative);
    return new VocalFilterComponentXY (title, ids, shared.mParamControllerGenerator);
}

// The count check sits in the base initialiser, so too short a list throws before the members are
// set up.
VocalFilterComponentXY::VocalFilterComponentXY (const std::string& title, const std::vector<unsigned>& paramIds,
                                                const IParameterControllerGenerator* generator)
    : SmartComponent (title)
    , IViewControlled (generator, RequiredParameters (paramIds, 2, "Vocal filter " + title, "two parameters (horizontal and vertical)"), this)
    , mParamIds (paramIds)
{
}

float VocalFilterComponentXY::VocalFilter_NormalizedToPixel_X (float v) const
{
    const int m = std::max (getWidth() - 20, getHeight() - 20);
    // Leaves 10 pixels at the left and rounds the scale down to an even number: on a 221 by 221
    // pad m is 201, the scale is 200 and 0.5 lands on pixel 110.
    return v * static_cast<float> (m & ~1) + 10.0f;
}

float VocalFilterComponentXY::VocalFilter_NormalizedToPixel_Y (float v) const
{
    const int m = std::max (getWidth() - 20, getHeight() - 20);
    // Half the difference of the shorter and the longer side, so zero or negative. On a 220 by 120
    // pad m is 200 and o is -50, which puts 0.5 on pixel 60, the middle of the height.
    const float o = static_cast<float> (getWidth() + getHeight() - 40) * 0.5f - static_cast<float> (m);
    return v * static_cast<float> (m & ~1) + 10.0f + o;
}

float VocalFilterComponentXY::VocalFilter_PixelToNormalized_X (float p) const
{
    const int m = std::max (getWidth() - 20, getHeight() - 20);
    // When neither side is longer than 20 pixels there is nothing to divide by.
    if (m <= 0)
        return 0.0f;
    return std::clamp ((p - 10.0f) / static_cast<float> (m), 0.0f, 1.0f);
}

float VocalFilterComponentXY::VocalFilter_PixelToNormalized_Y (float p) const
{
    const int m = std::max (getWidth() - 20, getHeight() - 20);
    if (m <= 0)
        return 0.0f;
    const float fm = static_cast<float> (m);
    const float o = static_cast<float> (getWidth() + getHeight() - 40) * 0.5f - fm;
    // The limits are the values at the inner edges of the height: on a 220 by 120 pad, pixels 10
    // and 110 give 0.25 and 0.75, and pixels beyond them stay there.
    return std::clamp ((p - o - 10.0f) / fm, -o / fm, (fm + o) / fm);
}

void VocalFilterComponentXY::mouseDown (const juce::MouseEvent& e)
{
    mCanvas.Press (-1, std::vector<unsigned>{horizontalId(), verticalId()});
    SmartComponent::mouseDown (e);
}

void VocalFilterComponentXY::mouseDrag (const juce::MouseEvent& e)
{
    if (! mCanvas.IsPressed())
        return;
    const float w = static_cast<float> (getWidth());
    const float h = static_cast<float> (getHeight());
    if (w <= 0.0f || h <= 0.0f)
        return;
    float x = e.position.x;
    float y = e.position.y;
    const float cx = w * 0.5f;
    const float cy = h * 0.5f;
    // The squared radius of the circle. A 200 by 200 pad gives 10000; a pointer at (300, 100) has
    // d2 = 40000, so g is 2 and x comes back to 200.
    const float limit = (w * 0.5f) * (h * 0.5f);
    const float dx = x - cx;
    const float dy = y - cy;
    const float d2 = dx * dx + dy * dy;
    if (d2 > limit)
    {
        const float g = std::sqrt (d2 / limit);
        x = cx + dx / g;
        y = cy + dy / g;
    }
    mCanvas.SetArea ({w, h});
    mX = mCanvas.UnitX (x);
    const float vertical = mCanvas.UnitY (y);
    mY = 1.0f - vertical;
    mCanvas.Send (horizontalId(), mX, false);
    mCanvas.Send (verticalId(), vertical, false);
    // Shows what the controllers hold after the two sends, replacing the mX and mY set above. The
    // argument is ignored, as both axes are read.
    UpdateViewFromModel (0);
    SmartComponent::mouseDrag (e);
}

void VocalFilterComponentXY::mouseUp (const juce::MouseEvent& e)
{
    mCanvas.Release();
    SmartComponent::mouseUp (e);
}

void VocalFilterComponentXY::visibilityChanged()
{
    SmartComponent::visibilityChanged();
    // UpdateViewFromModel drops changes while the pad is not shown, so the current values are
    // fetched when it appears.
    if (isShowing())
        UpdateViewFromModel (0);
}

void VocalFilterComponentXY::UpdateAfterChildrenLoading()
{
    // The height at which sizeRatio is 1; cpaint scales the dot and the line width from it.
    mReferenceHeight = getHeight();
}

void VocalFilterComponentXY::BoundsChanged()
{
    const int w = getWidth();
    const int h = getHeight();
    // Adding 0.5 before the cast rounds to the nearest pixel: half of 101 gives 51.
    for (auto& child : mChildren)
        if (child.component != nullptr)
            child.component->setSize (static_cast<int> (w * child.relWidth + 0.5),
                                      static_cast<int> (h * child.relHeight + 0.5));
    UpdateViewFromModel (0);
}

void VocalFilterComponentXY::UpdateViewFromModel (unsigned)
{
    if (! IsShownInWindow (*this))
        return;
    mX = ClampUnit (GetParameterController (horizontalId())->GetValue());
    mY = 1.0f - ClampUnit (GetParameterController (verticalId())->GetValue());
    repaint();
}

float VocalFilterComponentXY::sizeRatio() const
{
    if (mReferenceHeight <= 0)
        return 1.0f;
    return static_cast<float> (getHeight()) / static_cast<float> (mReferenceHeight);
}

void VocalFilterComponentXY::cpaint (juce::Graphics& g) const
{
    const float r = sizeRatio();
    const juce::Colour colour = mForegroundColour == juce::Colours::transparentWhite ? juce::Colours::white
                                                                                     : mForegroundColour;
    const float w = static_cast<float> (getWidth());
    const float h = static_cast<float> (getHeight());
    const float d = 24.0f * r;
    // The dot's centre stays half a diameter inside the edges: at 200 pixels and ratio 1 it moves
    // from 12 to 188.
    const float px = (w - d) * mX + d / 2.0f;
    const float py = (h - d) * mY + d / 2.0f;
    const auto kx = static_cast<float> (getWidth() / 2);
    const auto ky = static_cast<float> (getHeight() / 2);
    const float radius = std::hypot (px - kx, py - ky);
    const juce::Rectangle<float> ring (kx - radius, ky - radius, 2.0f * radius, 2.0f * radius);

    g.setColour (colour);
    g.drawEllipse (ring, 2.0f * r);
    g.setColour (colour.withAlpha (0.2f));
    g.fillEllipse (ring);
    g.setColour (colour.withAlpha (0.8f));
    g.fillEllipse (px - d / 2.0f, py - d / 2.0f, d, d);
}

} // namespace JuceQuorvelLib
} // namespace Quorvel
