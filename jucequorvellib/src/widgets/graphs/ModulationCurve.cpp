/*
 * Lets the user shape a three-point curve whose values are held by parameter controllers, with the
 * view keeping just a copy to draw. A point number from 1 to 3 is translated to positions in the
 * parameter list, which has the fixed order left level, middle x, middle y, right level. A press
 * or drag writes to the controllers first and then reads the values back, so the drawing shows
 * what they hold. Drawing and mouse input share one axis mapping, which keeps picking aligned with
 * the picture.
 */
#include "widgets/graphs/ModulationCurve.h"

#include "AColour.h"
#include "CException.h"
#include "DeclarativeUI/ParameterValues.h"
#include "DeclarativeUI/ParametersAttributes.h"
#include "DeclarativeUI/UIBuilderUtils.h"
#include "widgets/containers/ParamTooltipManager.h"

#include <cmath>

namespace Quorvel
{
namespace JuceQuorvelLib
{
using DeclarativeUI::IViewControlled;

const std::string ModulationCurve::sTagNode = "modulation-curve";
const std::string ModulationCurve::sTagAttribute_LineColor = "line-color";
const std::string ModulationCurve::sTagAttribute_BgColor = "background-color";
const std::string ModulationCurve::sTagAttribute_ArrowColor = "arrow-color";

namespace
{
// Pick tolerance handed to PressNearest together with a pointer and points in model units, so it
// is not a number of pixels.
constexpr float kHitDistance = 0.02f;

} // namespace

using GraphEditorMouse::ClampUnit;

ModulationCurve::SModulationCurveAttribute ModulationCurve::GetModulationCurveAttribute (
    const rapidxml::xml_node<char>* node, const DeclarativeUI::SShared& shared)
{
    const auto* style = GetElementStyle (node, shared);
    // A colour found in neither the element nor its style stays the default juce::Colour, which is
    // transparent black, so what is drawn with it does not show.
    SModulationCurveAttribute attributes;
    if (const auto* colour = GetFirstAttribute (sTagAttribute_LineColor, node, style))
        attributes.lineColour = ElementAttributes (node, shared).Colour (colour);
    if (const auto* colour = GetFirstAttribute (sTagAttribute_BgColor, node, style))
        attributes.backgroundColour = ElementAttributes (node, shared).Colour (colour);
    if (const auto* colour = GetFirstAttribute (sTagAttribute_ArrowColor, node, style))
        attributes.arrowColour = ElementAttributes (node, shared).Colour (colour);
    return attributes;
}

ModulationCurve* ModulationCurve::Create (const rapidxml::xml_node<char>* node, const std::string& title,
                                          const DeclarativeUI::SShared& shared)
{
    const auto parameters = GetParameterAttribute (node, title, shared);
    const auto attributes = GetModulationCurveAttribute (node, shared);
    const std::vector<unsigned> ids (parameters.ids.begin(), parameters.ids.end());
    // Held by a unique_ptr until the tooltip is recorded, so an exception there frees the curve.
    // After release() the caller owns it.
    auto curve = std::make_unique<ModulationCurve> (title, attributes, shared.mParamControllerGenerator, ids);
    RecordParamTooltip (shared, parameters, *curve, *curve);
    return curve.release();
}

ModulationCurve::ModulationCurve (const std::string& title, const SModulationCurveAttribute& attributes,
                                  const DeclarativeUI::IParameterControllerGenerator* generator,
                                  const std::vector<unsigned>& ids)
    : SmartComponent (title)
    , IViewControlled (generator, ids, this)
    , mParamIds (ids)
    , mLineColour (attributes.lineColour)
    , mArrowColour (attributes.arrowColour)
    , mBackgroundColour (attributes.backgroundColour)
{
    DeclarativeUI::RequireParameterCount (mParamIds.size(), kParamCount, "ModulationCurve " + title,
                                          std::to_string (kParamCount) + " parameters (left level, middle x, middle y, right level)");
    SetTriggerOnMouseDown (true);
    // The id is ignored, so this one call loads all points from their parameters before the first
    // paint.
    UpdateViewFromModel (0);
}

// Returns null for a position beyond the list or bound to no parameter. readPosition and
// writePosition rely on that null to skip the position.
IParameterController* ModulationCurve::controllerAt (std::size_t position) const
{
    if (position >= mParamIds.size() || mParamIds[position] == IViewControlled::kInvalidParamId)
        return nullptr;
    return GetParameterController (mParamIds[position]);
}

float ModulationCurve::readPosition (std::size_t position, float current) const
{
    const auto* controller = controllerAt (position);
    // An unbound position keeps the value passed in. As the fields start at 0, it stays at 0.
    if (controller == nullptr)
        return current;
    return ClampUnit (controller->GetValue());
}

void ModulationCurve::writePosition (std::size_t position, float value)
{
    if (controllerAt (position) != nullptr)
        NotifyControllerThatOneParameterChange (mParamIds[position], ClampUnit (value), false);
}

// The list may hold null entries, one for each unbound position of the point.
std::vector<IParameterController*> ModulationCurve::controllersOf (int point) const
{
    std::vector<IParameterController*> controllers;
    for (const auto position : positionsOf (point))
        controllers.push_back (controllerAt (position));
    return controllers;
}

// Ties point numbers to the parameter order. GetChangedValues and SetValue spell out the same
// mapping, so a change here has to be made there too.
std::vector<std::size_t> ModulationCurve::positionsOf (int point) const
{
    switch (point)
    {
        case 1: return {0};
        case 2: return {1, 2};
        case 3: return {3};
        default: return {};
    }
}

// The end points have no x parameter and stand fixed at 0 and 1. A number outside 1 to 3 gives the
// origin.
juce::Point<float> ModulationCurve::GetPoint (int point) const
{
    switch (point)
    {
        case 1: return {0.0f, mLeft};
        case 2: return {mMiddleX, mMiddleY};
        case 3: return {1.0f, mRight};
        default: return {};
    }
}

void ModulationCurve::GetChangedValues (int point)
{
    switch (point)
    {
        case 1: mLeft = readPosition (0, mLeft); break;
        case 2:
            mMiddleX = readPosition (1, mMiddleX);
            mMiddleY = readPosition (2, mMiddleY);
            break;
        case 3: mRight = readPosition (3, mRight); break;
        default: break;
    }
}

// For an end point x is dropped, so a sideways drag leaves it in place and just its level follows
// y.
void ModulationCurve::SetValue (int point, const float& x, const float& y)
{
    switch (point)
    {
        case 1: writePosition (0, y); break;
        case 2:
            writePosition (1, x);
            writePosition (2, y);
            break;
        case 3: writePosition (3, y); break;
        default: break;
    }
}

void ModulationCurve::UpdateViewFromModel (unsigned)
{
    for (int point = 1; point <= 3; ++point)
        GetChangedValues (point);
    repaint();
}

bool ModulationCurve::pickPoint (float x, float y)
{
    const int best = mCanvas.PressNearest (
        1, 3, {x, y}, kHitDistance, [this] (int point)
        { return GetPoint (point); },
        [this] (int point)
        { return controllersOf (point); });
    if (best == -1)
        return false;
    // The start value to which mouseDrag adds the pointer's travel. For the middle point it is the
    // press itself: pressed at 0.40 with the pointer now at 0.55, 0.55 - 0.40 + 0.40 gives 0.55,
    // so the point stays under the pointer.
    mGrabX = best == 1 ? 0.0f : (best == 3 ? 1.0f : x);
    mGrabY = y;
    return true;
}

void ModulationCurve::mouseDown (const juce::MouseEvent& e)
{
    if (! isEnabled())
        return;
    float x = 0.0f, y = 0.0f;
    mAxes.MouseToModel (e, x, y);
    if (pickPoint (x, y))
    {
        mDownX = x;
        mDownY = y;
        // The press moves the point onto the pointer, within the parameters' range.
        SetValue (mCanvas.GetPressedZone(), ClampUnit (x), ClampUnit (y));
        // SetValue leaves the drawn fields alone, so they are read back here. A point without a
        // bound parameter therefore does not move.
        GetChangedValues (mCanvas.GetPressedZone());
        repaint();
    }
    SmartComponent::mouseDown (e);
}

void ModulationCurve::mouseDrag (const juce::MouseEvent& e)
{
    if (! isEnabled())
        return;
    if (mCanvas.GetPressedZone() != -1)
    {
        float x = 0.0f, y = 0.0f;
        mAxes.MouseToModel (e, x, y);
        // Clamped after the travel is added, so a pointer outside the axes holds the point at the
        // border until it returns.
        SetValue (mCanvas.GetPressedZone(), ClampUnit (x - mDownX + mGrabX), ClampUnit (y - mDownY + mGrabY));
        GetChangedValues (mCanvas.GetPressedZone());
        repaint();
    }
    SmartComponent::mouseDrag (e);
}

void ModulationCurve::mouseUp (const juce::MouseEvent& e)
{
    // Ends what the press began even when the element was disabled meanwhile.
    mCanvas.Release();
    if (! isEnabled())
        return;
    mDownX = mDownY = 0.0f;
    SmartComponent::mouseUp (e);
}

// The middle point pulls the curve without normally lying on it: with both ends at 0 and the
// middle at (0.5, 1), the curve peaks at 0.25 * 0 + 0.5 * 1 + 0.25 * 0 = 0.5.
juce::Path ModulationCurve::GetCurvePath() const
{
    int lx = 0, ly = 0, mx = 0, my = 0, rx = 0, ry = 0;
    mAxes.RealToScreen (0.0f, mLeft, &lx, &ly);
    mAxes.RealToScreen (mMiddleX, mMiddleY, &mx, &my);
    mAxes.RealToScreen (1.0f, mRight, &rx, &ry);
    juce::Path path;
    path.startNewSubPath (static_cast<float> (lx), static_cast<float> (ly));
    path.quadraticTo (static_cast<float> (mx), static_cast<float> (my), static_cast<float> (rx),
                      static_cast<float> (ry));
    return path;
}

// Both diameters follow the height, so a node stays round: at a height of 200 it is 8 pixels
// across, shifted by 4 to centre on the point.
void ModulationCurve::DrawNode (juce::Graphics& g, float x, float y) const
{
    int sx = 0, sy = 0;
    mAxes.RealToScreen (x, y, &sx, &sy);
    const auto h = static_cast<float> (getHeight());
    g.fillEllipse (static_cast<float> (sx) - 0.02f * h, static_cast<float> (sy) - 0.02f * h, 0.04f * h, 0.04f * h);
}

void ModulationCurve::cpaint (juce::Graphics& g) const
{
    const auto h = static_cast<float> (getHeight());
    g.setColour (mBackgroundColour);
    g.fillRect (0, 0, getWidth(), getHeight());

    int x0 = 0, y0 = 0, x1 = 0, y1 = 0, yMid = 0;
    mAxes.RealToScreen (0.0f, 0.0f, &x0, &y0);
    mAxes.RealToScreen (1.0f, 1.0f, &x1, &y1);
    // x0 is written a second time with the same value, since model x is 0 in both calls. The new
    // result is yMid.
    mAxes.RealToScreen (0.0f, 0.5f, &x0, &yMid);
    g.setColour (mArrowColour);
    g.drawArrow (juce::Line<float> (static_cast<float> (x0), static_cast<float> (y0), static_cast<float> (x0),
                                    static_cast<float> (y1)),
                 0.01f * h, 0.04f * h, 0.08f * h);
    g.drawArrow (juce::Line<float> (static_cast<float> (x0), static_cast<float> (yMid), static_cast<float> (x1),
                                    static_cast<float> (yMid)),
                 0.01f * h, 0.04f * h, 0.08f * h);

    g.setColour (mLineColour);
    DrawNode (g, 0.0f, mLeft);
    DrawNode (g, 1.0f, mRight);
    DrawNode (g, mMiddleX, mMiddleY);
    g.strokePath (GetCurvePath(), juce::PathStrokeType (0.01f * h));
}

} // namespace JuceQuorvelLib
} // namespace Quorvel
