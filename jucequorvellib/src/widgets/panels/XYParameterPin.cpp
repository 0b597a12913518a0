/*
 * Keeps a marker's position and two parameter values in step, with the parameters as the
 * authority. A drag or SetXYParamValues sends both values out, then UpdateViewFromModel reads them
 * back from the controllers and places the pin from what they report. Pixels and values are
 * converted over the travel area held in mCanvas, so layoutTravel has to run before a conversion
 * whenever the pin or its parent has changed size.
 */
#include "widgets/panels/XYParameterPin.h"

#include "CException.h"
#include "DeclarativeUI/ParameterValues.h"
#include "DeclarativeUI/ParametersAttributes.h"
#include "DeclarativeUI/RequiredParameters.h"
#include "widgets/ParameterIds.h"
#include "widgets/panels/PanelWidgetVocabulary.h"

#include <algorithm>
#include <cmath>

namespace Quorvel
{
namespace JuceQuorvelLib
{
using namespace DeclarativeUI;

const std::string XYParameterPin::sTagNode = Vocabulary::XYParameterPin::sTagNode;

XYParameterPin* XYParameterPin::Create (const void* node, const std::string& title, const SShared& shared)
{
    const auto parameters = GetParameterAttribute (node, title, shared);
    const auto ids = ParameterIds (parameters, SingleParameter::kWhenNonNegative);
    return new XYParameterPin (title, ids, shared.mParamControllerGenerator);
}

XYParameterPin::XYParameterPin (const std::string& name, const std::vector<unsigned>& paramIds,
                                const IParameterControllerGenerator* generator)
    : SmartComponent (name)
    // The pin writes an x and a y parameter: an element binding fewer is a mistake in the UI description.
    , IViewControlled (generator, RequiredParameters (paramIds, 2, "XY parameter pin " + name, "two parameters (x and y)"), this)
    , mParamIds (paramIds)
{
    findParent();
}

XYParameterPin::~XYParameterPin() = default;

void XYParameterPin::findParent()
{
    // Looked up again on later calls until one is found, since a pin is built before it is put
    // into a parent. A parent that is no SmartComponent counts as none.
    if (mParent == nullptr)
        mParent = dynamic_cast<SmartComponent*> (getParentComponent());
}

void XYParameterPin::layoutTravel()
{
    // The top-left corner travels over the parent less the pin's own size.
    if (mParent != nullptr)
        mCanvas.SetArea (juce::Rectangle<int> (mParent->getWidth() - getWidth(), mParent->getHeight() - getHeight())
                             .toFloat());
}

void XYParameterPin::getParamValuesFromPos (int x, int y, float& xValue, float& yValue) const
{
    if (mParent == nullptr)
        return;
    xValue = mCanvas.UnitX (static_cast<float> (x));
    // Without travel the pin stands at the top of its parent.
    yValue = mCanvas.GetArea().getHeight() > 0.0f ? mCanvas.UnitY (static_cast<float> (y)) : 1.0f;
}

void XYParameterPin::getPosFromParamValues (float xValue, float yValue, int& x, int& y) const
{
    if (mParent == nullptr)
    {
        x = 0;
        y = 0;
        return;
    }
    // Whole pixels towards the origin of the values: left, and the bottom.
    const float h = mCanvas.GetArea().getHeight();
    x = static_cast<int> (std::trunc (mCanvas.PixelX (DeclarativeUI::ClampUnit (xValue))));
    // Pixels grow downwards but the value grows upwards, so the distance is taken from the bottom.
    // With a travel of 80, a value of 1 gives 0, 0.25 gives 60, and 0.33 gives 80 - 26 = 54.
    y = static_cast<int> (h - std::trunc (h * DeclarativeUI::ClampUnit (yValue)));
}

int XYParameterPin::limitAgainst (int value, int extent) const
{
    // Both ends are allowed: for an extent of 200, 0 and 200 are kept, while 201 becomes -1, which
    // mouseDrag takes as no limit.
    return value < 0 || value > extent ? -1 : value;
}

void XYParameterPin::setXMin (int value)
{
    findParent();
    // Checked against the parent's width at this moment, so a limit set before the pin has a
    // parent is cleared.
    mXMin = mParent != nullptr ? limitAgainst (value, mParent->getWidth()) : -1;
}

void XYParameterPin::setXMax (int value)
{
    findParent();
    mXMax = mParent != nullptr ? limitAgainst (value, mParent->getWidth()) : -1;
}

void XYParameterPin::setYMin (int value)
{
    findParent();
    mYMin = mParent != nullptr ? limitAgainst (value, mParent->getHeight()) : -1;
}

void XYParameterPin::setYMax (int value)
{
    findParent();
    mYMax = mParent != nullptr ? limitAgainst (value, mParent->getHeight()) : -1;
}

void XYParameterPin::sendValues()
{
    // A drag sets the values directly: no edit gesture is opened for either parameter.
    mCanvas.Send (mParamIds[0], mXValue, false);
    mCanvas.Send (mParamIds[1], mYValue, false);
}

void XYParameterPin::SetXYParamValues (float x, float y)
{
    mXValue = DeclarativeUI::ClampUnit (x);
    mYValue = DeclarativeUI::ClampUnit (y);
    sendValues();
    // Either id would do here, since the update ignores its argument and reads both parameters.
    UpdateViewFromModel (mParamIds[0]);
}

void XYParameterPin::UpdateViewFromModel (unsigned)
{
    findParent();
    layoutTravel();
    mXValue = GetParameterController (mParamIds[0])->GetValue();
    mYValue = GetParameterController (mParamIds[1])->GetValue();
    int x = 0, y = 0;
    getPosFromParamValues (mXValue, mYValue, x, y);
    // If this move leads back here through BoundsChanged, the same values give the same position,
    // and setting an unchanged position notifies nobody, so the cycle ends.
    setTopLeftPosition (x, y);
    repaint();
}

void XYParameterPin::BoundsChanged()
{
    SmartComponent::BoundsChanged();
    // The pin's own size is part of the travel, so a resize moves its corner even when the values
    // stay the same.
    UpdateViewFromModel (mParamIds[0]);
}

void XYParameterPin::parentSizeChanged()
{
    // The values stay and the pixels follow: with a 20 pixel high pin at y value 0.5, a parent
    // growing from 100 to 200 high moves the top from 40 to 90.
    UpdateViewFromModel (mParamIds[0]);
}

void XYParameterPin::mouseEnter (const juce::MouseEvent&)
{
    repaint();
}

void XYParameterPin::mouseExit (const juce::MouseEvent&)
{
    repaint();
}

void XYParameterPin::mouseDown (const juce::MouseEvent& e)
{
    // Each drag event is measured from this position rather than from the current one, so rounding
    // to whole pixels does not add up during a drag.
    mDragStart = getPosition();
    layoutTravel();
    SmartComponent::mouseDown (e);
}

void XYParameterPin::mouseDrag (const juce::MouseEvent& e)
{
    int px = mDragStart.x + e.getDistanceFromDragStartX();
    int py = mDragStart.y + e.getDistanceFromDragStartY();
    if (mXMin != -1 && px < mXMin)
        px = mXMin;
    if (mYMin != -1 && py < mYMin)
        py = mYMin;
    if (mParent != nullptr)
    {
        // The upper limits come after the lower ones and win if the two conflict. A drag from 60
        // by 50 pixels with a limit of 100 stops at 100 instead of 110.
        if (mYMax != -1 && py >= mYMax)
            py = mYMax;
        if (mXMax != -1 && px >= mXMax)
            px = mXMax;
        getParamValuesFromPos (px, py, mXValue, mYValue);
    }
    sendValues();
    UpdateViewFromModel (mParamIds[0]);
    SmartComponent::mouseDrag (e);
}

} // namespace JuceQuorvelLib
} // namespace Quorvel
