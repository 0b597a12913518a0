#pragma once

#include "DeclarativeUI/SmartComponent.h"

#include <cstdint>
#include <string>

namespace Quorvel
{
namespace JuceQuorvelLib
{
/** A small grab handle that graph editors put on their curves. It never moves
    itself and never touches a parameter: it draws itself and turns the mouse
    into calls on its owner, which decides what a drag means and moves it.
    Positions handed to the owner are the handle's centre in the owner's
    coordinates, limited to the owner's bounds. Message thread only. */
class DraggablePoint : public DeclarativeUI::SmartComponent
{
public:
    /** What the handle tells the component that owns it (and whose child it is). */
    class Owner
    {
    public:
        virtual ~Owner() = default;
        virtual void HandleMouseDrag (DraggablePoint* point, int index, juce::Point<int> position) = 0;
        virtual void HandleMouseUp (DraggablePoint*, int, juce::Point<int>) {}
        virtual void HandleMouseDown (DraggablePoint*, int, juce::Point<int>, const juce::MouseEvent&) {}
        virtual void HandleDoubleClick (DraggablePoint*, int, const juce::MouseEvent&) {}
        virtual void HandleMouseEnter (DraggablePoint*, int, const juce::MouseEvent&) {}
        virtual void HandleMouseExit (DraggablePoint*, int, const juce::MouseEvent&) {}
    };

    enum Shape : std::int32_t
    {
        Circle = 0,
        Square = 1
    };

    /** The owner must be a component for the handle to know its bounds; a
        handle of another owner reports unclamped positions. */
    DraggablePoint (std::string name, Owner* owner, int index, juce::Point<int> centre, int diameter);

    void SetX (int x);
    void SetY (int y);
    void SetCenteredPosition (int x, int y);
    /** Re-places the handle from its centre's fractions of the owner's size. */
    void UpdateToRelCoords();
    juce::Point<int> GetCenterPosition() const { return {GetCenterX(), GetCenterY()}; }
    int GetCenterX() const { return getX() + getWidth() / 2; }
    int GetCenterY() const { return getY() + getWidth() / 2; }
    void SetIndex (int index) { mIndex = index; }
    int GetIndex() const { return mIndex; }
    void SetColor (juce::Colour colour) { mColour = colour; }
    juce::Colour GetColor() const { return mColour; }
    void SetFill (bool fill) { mFill = fill; }
    void SetCircleAround (bool on) { mCircleAround = on; }
    void ShowOnlyOnMouseHover (bool on) { mShowOnlyOnMouseHover = on; }
    bool ShowOnlyOnMouseHover() const { return mShowOnlyOnMouseHover; }
    float GetRelativeX() const { return mRelX; }
    float GetRelativeY() const { return mRelY; }
    /** Whether the handle paints anything in its current hover and drag state. */
    bool IsDrawn() const;

    void mouseEnter (const juce::MouseEvent& e) override;
    void mouseExit (const juce::MouseEvent& e) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void mouseDoubleClick (const juce::MouseEvent& e) override;
    /** The whole square takes the mouse, also while the handle is not drawn. */
    bool hitTest (int, int) override { return true; }
    void cpaint (juce::Graphics& g) const override;

    Shape mShape = Circle;

private:
    const juce::Component* ownerComponent() const;
    juce::Point<int> clampedToOwner (juce::Point<int> position) const;

    bool mShowOnlyOnMouseHover = false;
    Owner* mOwner;
    std::int32_t mIndex;
    juce::Point<int> mDragStartCentre;
    juce::Colour mColour = juce::Colours::white;
    float mRelX = 1.0f;
    float mRelY = 1.0f;
    bool mFill = false;
    bool mCircleAround = false;
    bool mDragging = false;

    JUCE_DECLARE_NON_COPYABLE (DraggablePoint)
};

} // namespace JuceQuorvelLib
} // namespace Quorvel
