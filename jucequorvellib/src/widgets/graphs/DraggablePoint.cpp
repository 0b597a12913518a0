/*
 * Places a small square handle on its owner and turns mouse events into owner callbacks. The place
 * is kept twice, as a pixel position and as fractions of the owner's size: the setters refresh
 * both, and UpdateToRelCoords rebuilds the pixels from the fractions after the owner is resized. A
 * press stores the handle's centre, and the drags that follow are reported relative to it.
 * Painting depends on the hover and drag state that the mouse handlers maintain.
 */
#include "widgets/graphs/DraggablePoint.h"

namespace Quorvel
{
namespace JuceQuorvelLib
{
DraggablePoint::DraggablePoint (std::string name, Owner* owner, int index, juce::Point<int> centre, int diameter)
    : SmartComponent (name)
    , mOwner (owner)
    , mIndex (index)
{
    // The size comes first because the centring below reads getWidth().
    setSize (diameter, diameter);
    // An owner without a size would mean dividing by zero, so the fractions then keep their
    // initial 1.0, which stands for the owner's bottom right corner.
    if (const auto* component = ownerComponent(); component != nullptr && component->getWidth() > 0
        && component->getHeight() > 0)
    {
        mRelX = static_cast<float> (centre.x) / static_cast<float> (component->getWidth());
        mRelY = static_cast<float> (centre.y) / static_cast<float> (component->getHeight());
    }
    // Integer half, the same one GetCenterX adds back: with diameter 15 and centre 100 the left
    // edge is 93, and 93 + 7 gives 100 again.
    const int half = getWidth() / 2;
    setTopLeftPosition (centre.x - half, centre.y - half);
    setMouseCursor (juce::MouseCursor::DraggingHandCursor);
    setRepaintsOnMouseActivity (true);
}

const juce::Component* DraggablePoint::ownerComponent() const
{
    // Owner is not itself a component, hence the cross-cast; it gives null for a null owner as
    // well as for one that is no component.
    return dynamic_cast<const juce::Component*> (mOwner);
}

juce::Point<int> DraggablePoint::clampedToOwner (juce::Point<int> position) const
{
    const auto* component = ownerComponent();
    if (component == nullptr)
        return position;
    // Both ends are inclusive: in an owner 200 wide, 230 becomes 200 and -5 becomes 0.
    return {juce::jlimit (0, std::max (0, component->getWidth()), position.x),
            juce::jlimit (0, std::max (0, component->getHeight()), position.y)};
}

void DraggablePoint::SetX (int x)
{
    if (const auto* component = ownerComponent(); component != nullptr && component->getWidth() > 0)
        mRelX = static_cast<float> (x) / static_cast<float> (component->getWidth());
    // The pixel position follows even when the fraction could not be updated, and x is not clamped
    // here.
    setTopLeftPosition (x - getWidth() / 2, getY());
}

void DraggablePoint::SetY (int y)
{
    if (const auto* component = ownerComponent(); component != nullptr && component->getHeight() > 0)
        mRelY = static_cast<float> (y) / static_cast<float> (component->getHeight());
    // Half the width serves vertically too, matching GetCenterY; the handle is square.
    setTopLeftPosition (getX(), y - getWidth() / 2);
}

void DraggablePoint::SetCenteredPosition (int x, int y)
{
    if (const auto* component = ownerComponent(); component != nullptr && component->getWidth() > 0
        && component->getHeight() > 0)
    {
        mRelX = static_cast<float> (x) / static_cast<float> (component->getWidth());
        mRelY = static_cast<float> (y) / static_cast<float> (component->getHeight());
    }
    const int half = getWidth() / 2;
    setTopLeftPosition (x - half, y - half);
}

void DraggablePoint::UpdateToRelCoords()
{
    const auto* component = ownerComponent();
    if (component == nullptr)
        return;
    const int half = getWidth() / 2;
    // Only the pixels are rounded, 0.5 of 333 giving 166. The fractions stay untouched, so
    // repeated resizes do not add up rounding errors.
    setTopLeftPosition (static_cast<int> (static_cast<float> (component->getWidth()) * mRelX) - half,
                        static_cast<int> (static_cast<float> (component->getHeight()) * mRelY) - half);
}

bool DraggablePoint::IsDrawn() const
{
    // The drag flag keeps a hover-only handle visible when the pointer leaves it in mid-drag.
    return ! mShowOnlyOnMouseHover || mDragging || isMouseOver (false);
}

void DraggablePoint::mouseEnter (const juce::MouseEvent& e)
{
    setMouseCursor (juce::MouseCursor::DraggingHandCursor);
    if (mOwner != nullptr)
        mOwner->HandleMouseEnter (this, mIndex, e);
}

void DraggablePoint::mouseExit (const juce::MouseEvent& e)
{
    setMouseCursor (juce::MouseCursor::NormalCursor);
    if (mOwner != nullptr)
        mOwner->HandleMouseExit (this, mIndex, e);
}

void DraggablePoint::mouseDown (const juce::MouseEvent& e)
{
    SmartComponent::mouseDown (e);
    // Stored before the owner is told, since the owner may move the handle. Drags add the whole
    // offset since the press: from centre (50, 40), a pointer moved by (7, -3) reports (57, 37).
    mDragStartCentre = GetCenterPosition();
    mDragging = true;
    if (mOwner != nullptr)
        mOwner->HandleMouseDown (this, mIndex, clampedToOwner (mDragStartCentre), e);
}

void DraggablePoint::mouseDrag (const juce::MouseEvent& e)
{
    SmartComponent::mouseDrag (e);
    // From the centre at the press, not the pointer: a press at the handle's
    // edge must not make the value jump.
    if (mOwner != nullptr)
        mOwner->HandleMouseDrag (this, mIndex, clampedToOwner (mDragStartCentre + e.getOffsetFromDragStart()));
}

void DraggablePoint::mouseUp (const juce::MouseEvent& e)
{
    SmartComponent::mouseUp (e);
    // Cleared before the callback, so IsDrawn already answers for the finished drag while the
    // owner handles the release.
    mDragging = false;
    if (mOwner != nullptr)
        mOwner->HandleMouseUp (this, mIndex, clampedToOwner (GetCenterPosition()));
    // A hover-only handle released away from the pointer has to disappear now.
    repaint();
}

void DraggablePoint::mouseDoubleClick (const juce::MouseEvent& e)
{
    if (mOwner != nullptr)
        mOwner->HandleDoubleClick (this, mIndex, e);
}

void DraggablePoint::cpaint (juce::Graphics& g) const
{
    if (! IsDrawn())
        return;
    const auto w = static_cast<float> (getWidth());
    const auto fillColour = mFill ? mColour : mColour.withAlpha (0.3f);
    // The margin leaves room for the outer ring: at width 20 the inset is 6 and the shape is 8
    // across.
    const float inset = 0.3f * w;
    const float size = w - 2.0f * inset;
    const float thickness = w / 26.0f;
    g.setColour (mColour);
    if (mShape == Square)
    {
        g.drawRect (inset, inset, size, size, thickness);
        g.setColour (fillColour);
        g.fillRect (inset, inset, size, size);
        return;
    }
    g.drawEllipse (inset, inset, size, size, thickness);
    g.setColour (fillColour);
    g.fillEllipse (inset, inset, size, size);
    // The ring takes the fill colour set just above, so it is faint unless the handle is filled.
    if (mCircleAround)
        g.drawEllipse (3.0f, 3.0f, w - 6.0f, w - 6.0f, 0.8f);
}

} // namespace JuceQuorvelLib
} // namespace Quorvel
