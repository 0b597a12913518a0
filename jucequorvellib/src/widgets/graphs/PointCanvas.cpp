#include "widgets/graphs/PointCanvas.h"

#include "DeclarativeUI/IViewControlled.h"
#include "DeclarativeUI/ParameterValues.h"
#include "widgets/graphs/GraphEditorMouse.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Quorvel
{
namespace JuceQuorvelLib
{
using DeclarativeUI::ClampUnit;

PointCanvas::PointCanvas (juce::Component& editor, DeclarativeUI::IViewControlled& binding)
    : mEditor (&editor)
    , mBinding (binding)
    , mEdit (binding)
{
    mEditor->addComponentListener (this);
}

PointCanvas::~PointCanvas()
{
    if (mEditor != nullptr)
        mEditor->removeComponentListener (this);
}

float PointCanvas::UnitX (float pixelX) const
{
    if (mArea.getWidth() <= 0.0f)
        return 0.0f;
    return ClampUnit ((pixelX - mArea.getX()) / mArea.getWidth());
}

float PointCanvas::UnitY (float pixelY) const
{
    if (mArea.getHeight() <= 0.0f)
        return 0.0f;
    return ClampUnit ((mArea.getBottom() - pixelY) / mArea.getHeight());
}

void PointCanvas::SetColumns (int count)
{
    mColumns = std::max (count, 0);
    mZones.clear();
    for (int column = 0; column < mColumns; ++column)
    {
        const float left = ColumnEdge (column);
        mZones.emplace_back (left, mArea.getY(), ColumnEdge (column + 1) - left, mArea.getHeight());
    }
}

float PointCanvas::ColumnEdge (int column) const
{
    if (mColumns <= 0)
        return mArea.getX();
    // In double, as ColumnAt divides: an edge that falls on a whole pixel stays on it.
    auto edge = static_cast<float> (static_cast<double> (mArea.getX())
                                    + static_cast<double> (column) * static_cast<double> (mArea.getWidth())
                                        / static_cast<double> (mColumns));
    // A fractional edge rounded down to a float would still lie in the column before.
    if (column < mColumns && ColumnAt (edge) < column)
        edge = std::nextafter (edge, std::numeric_limits<float>::max());
    return edge;
}

juce::Rectangle<float> PointCanvas::GetZone (int index) const
{
    return index >= 0 && index < GetZoneCount() ? mZones[static_cast<std::size_t> (index)] : juce::Rectangle<float>();
}

int PointCanvas::ZoneAt (juce::Point<float> pixel) const
{
    if (mColumns > 0 && pixel.y >= mArea.getY() && pixel.y < mArea.getBottom() && pixel.x < mArea.getRight())
        return ColumnAt (pixel.x);
    for (std::size_t zone = 0; zone < mZones.size(); ++zone)
        if (mZones[zone].contains (pixel))
            return static_cast<int> (zone);
    return -1;
}

int PointCanvas::ColumnAt (float pixelX) const
{
    const double offset = static_cast<double> (pixelX) - static_cast<double> (mArea.getX());
    if (mColumns <= 0 || mArea.getWidth() <= 0.0f || offset < 0.0)
        return -1;
    // The exact quotient: a pitch rounded to float would give a pixel on an edge to the column before.
    const double column = std::floor (offset * static_cast<double> (mColumns) / static_cast<double> (mArea.getWidth()));
    return static_cast<int> (std::min (column, static_cast<double> (mColumns - 1)));
}

int PointCanvas::NearestZone (juce::Point<float> pixel, float reach) const
{
    int nearest = -1;
    float best = reach * reach;
    for (std::size_t zone = 0; zone < mZones.size(); ++zone)
    {
        const float distance = mZones[zone].getCentre().getDistanceSquaredFrom (pixel);
        if (distance <= best && (nearest == -1 || distance < best))
        {
            best = distance;
            nearest = static_cast<int> (zone);
        }
    }
    return nearest;
}

void PointCanvas::Press (int zone, const std::vector<unsigned>& paramIds)
{
    Release();
    mPressed = true;
    mPressedZone = zone;
    mEdit.Begin (paramIds);
}

void PointCanvas::Press (int zone, const std::vector<IParameterController*>& controllers)
{
    Release();
    mPressed = true;
    mPressedZone = zone;
    for (auto* controller : controllers)
        mEdit.Begin (controller);
}

int PointCanvas::PressNearest (int first, int last, juce::Point<float> at, float hitDistance, const PointAt& pointAt,
                               const ControllersOf& controllersOf)
{
    Release();
    const int point = GraphEditorMouse::NearestPoint (first, last, at.x, at.y, hitDistance, pointAt);
    if (point != -1)
        Press (point, controllersOf (point));
    return point;
}

void PointCanvas::Send (unsigned paramId, float value, bool editCompleted)
{
    mBinding.NotifyControllerThatOneParameterChange (paramId, ClampUnit (value), editCompleted);
}

void PointCanvas::Release()
{
    mEdit.End();
    mPressed = false;
    mPressedZone = -1;
}

void PointCanvas::componentEnablementChanged (juce::Component& component)
{
    // A disabled editor takes no release: what its press opened closes now.
    if (! component.isEnabled())
        Release();
}

void PointCanvas::componentBeingDeleted (juce::Component& component)
{
    // Only a canvas that outlives its editor gets here; the binding may be half gone by now, so the
    // edit is left for the canvas's own destruction to close.
    component.removeComponentListener (this);
    mEditor = nullptr;
}

} // namespace JuceQuorvelLib
} // namespace Quorvel
