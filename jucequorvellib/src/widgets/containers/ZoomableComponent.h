#pragma once

#include "DeclarativeUI/ISmartComponentListener.h"
#include "DeclarativeUI/SmartComponent.h"

#include <juce_events/juce_events.h>

#include <memory>
#include <string>

namespace Quorvel
{
namespace JuceQuorvelLib
{
class Button;

namespace DeclarativeUI
{
struct SShared;
}

/** Shows one of its children (the attached component) in a scrolling
    viewport and lets the user zoom it horizontally or vertically by dragging
    (with Command, Shift for vertical), by the "h_zoom_in"/"h_zoom_out" buttons
    or by code, scroll it by dragging, and reset the zoom by a Command
    double-click. The child is never made smaller than this element in the
    zoomed direction. */
class ZoomableComponent : public DeclarativeUI::SmartComponent
    , public DeclarativeUI::ISmartComponentListener
    , public juce::Timer
{
public:
    static const std::string sTagNode;
    static const std::string sTagAttribute_AttachedComp;
    static const std::string sTagAttribute_ControllerComp;
    static const std::string sTagAttribute_Zooming;
    static const std::string sTagAttribute_StretchWidth;
    static const std::string sTagAttribute_ShowScrollbar;
    static const std::string sTagAttribute_ScrollWithoutBar;
    static const std::string sTagAttribute_ScrollbarWidth;
    static const std::string sTagAttribute_ButtonCombos;
    static const std::string sTagAttribute_ScrollXOnDrag;
    static const std::string sTagNode_ZoomIn;
    static const std::string sTagNode_ZoomOut;
    static const std::string sSlot_ChildDraggedY;

    /** Directions of Zoom and Scroll. */
    enum EDirection
    {
        kVertical = 0,
        kHorizontal = 1
    };

    ZoomableComponent (const std::string& name, const std::string& attachedCompName,
                       const std::string& controllerCompName, bool zooming, bool stretchWidth, bool buttonCombos,
                       bool scrollXOnDrag);
    ~ZoomableComponent() override;

    /** Throws CException for a boolean attribute other than "0"/"1". */
    static ZoomableComponent* Create (const void* node, const std::string& title, const DeclarativeUI::SShared& shared);

    /** Scales the attached component around anchor (own coordinates). */
    void Zoom (int direction, double factor, juce::Point<int> anchor);
    /** Moves the attached component within the bounds that keep it covering this element. */
    void Scroll (int direction, int delta);
    /** The attached component back to this element's size. */
    void Reset();
    /** Scrolls towards (x, y) of the attached component; true when the view moved. */
    bool AutoScrollToSeePosition (int x, int y, int borderThickness, int maximumSpeed);
    juce::Rectangle<int> GetViewArea() const;
    void ShowScrollbar (bool vertical, bool horizontal, bool allowScrollingWithoutBar);
    void SetScrollbarWidth (int width);
    int GetScrollbarWidth() const;
    const std::string& GetAttachedCompName() const { return mAttachedCompName; }
    DeclarativeUI::SmartComponent* GetAttachedComp() const;
    juce::Viewport& GetViewport() { return *mViewport; }
    bool IsZoomDragging() const { return mZoomDragging; }
    /** Starts the auto-scroll towards y (attached component coordinates). */
    void ChildDraggedY (int y);

    void mouseDown (const juce::MouseEvent& event) override;
    void mouseDrag (const juce::MouseEvent& event) override;
    void mouseUp (const juce::MouseEvent& event) override;
    void mouseDoubleClick (const juce::MouseEvent& event) override;
    void UpdateAfterChildrenLoading() override;
    void BoundsChanged() override;
    void onSmartComponentClicked (DeclarativeUI::SmartComponent* component, const juce::MouseEvent& event) override;
    void timerCallback() override;

private:
    /** Whether an event comes from this element or from the part that drives zoom and scroll. */
    bool isOwnEvent (const juce::MouseEvent& event) const;

    std::unique_ptr<juce::Viewport> mViewport;
    std::string mAttachedCompName;
    std::string mControllerCompName;
    bool mZooming;
    bool mZoomDragging = false;
    bool mStretchWidth;
    juce::Point<float> mPointerAtMouseDown;
    juce::Point<int> mLastMouse{-1, -1};
    int mAutoScrollY = 0;
    juce::Component::SafePointer<Button> mZoomIn;
    juce::Component::SafePointer<Button> mZoomOut;
    juce::Component::SafePointer<juce::Component> mMouseSource;
    bool mButtonCombos;
    bool mScrollXOnDrag;
    double mReferenceAspect = -1.0;
    double mLastAspect = -1.0;
    double mScrollbarRatio = -1.0;

    JUCE_DECLARE_NON_COPYABLE (ZoomableComponent)
};

} // namespace JuceQuorvelLib
} // namespace Quorvel
