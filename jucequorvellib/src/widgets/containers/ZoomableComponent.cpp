#include "widgets/containers/ZoomableComponent.h"

#include "DeclarativeUI/SShared.h"
#include "DeclarativeUI/UIBuilderUtils.h"
#include "widgets/controls/Button.h"

#include "xml/xml_tools.h"

#include <algorithm>

namespace Quorvel
{
namespace JuceQuorvelLib
{
using DeclarativeUI::SmartComponent;

const std::string ZoomableComponent::sTagNode = "zoomablecomponent";
const std::string ZoomableComponent::sTagAttribute_AttachedComp = "attached_comp";
const std::string ZoomableComponent::sTagAttribute_ControllerComp = "controller_comp";
const std::string ZoomableComponent::sTagAttribute_Zooming = "zooming";
const std::string ZoomableComponent::sTagAttribute_StretchWidth = "stretch-width";
const std::string ZoomableComponent::sTagAttribute_ShowScrollbar = "show-scrollbar";
const std::string ZoomableComponent::sTagAttribute_ScrollWithoutBar = "scroll-without-bar";
const std::string ZoomableComponent::sTagAttribute_ScrollbarWidth = "scrollbar-width";
const std::string ZoomableComponent::sTagAttribute_ButtonCombos = "button-combos";
const std::string ZoomableComponent::sTagAttribute_ScrollXOnDrag = "scroll-x-on-drag";
const std::string ZoomableComponent::sTagNode_ZoomIn = "h_zoom_in";
const std::string ZoomableComponent::sTagNode_ZoomOut = "h_zoom_out";
const std::string ZoomableComponent::sSlot_ChildDraggedY = "ChildDraggedY";

ZoomableComponent::ZoomableComponent (const std::string& name, const std::string& attachedCompName,
                                      const std::string& controllerCompName, bool zooming, bool stretchWidth,
                                      bool buttonCombos, bool scrollXOnDrag)
    : SmartComponent (name)
    , ISmartComponentListener (name + "_Listener")
    , mViewport (std::make_unique<juce::Viewport> ("Viewport"))
    , mAttachedCompName (attachedCompName)
    , mControllerCompName (controllerCompName)
    , mZooming (zooming)
    , mStretchWidth (stretchWidth)
    , mButtonCombos (buttonCombos)
    , mScrollXOnDrag (scrollXOnDrag)
{
    setBufferedToImage (false);
    RegisterSlot (sSlot_ChildDraggedY, std::function<void (int)> ([this] (int y)
                                                                  { ChildDraggedY (y); }));
}

ZoomableComponent::~ZoomableComponent()
{
    stopTimer();
    if (mMouseSource != nullptr)
        mMouseSource->removeMouseListener (this);
    for (auto* button : {mZoomIn.getComponent(), mZoomOut.getComponent()})
        if (button != nullptr)
            button->RemoveListener (this);
    // The attached component belongs to the tree: the viewport only shows it.
    if (auto* attached = mViewport->getViewedComponent())
    {
        mViewport->setViewedComponent (nullptr, false);
        juce::ignoreUnused (attached);
    }
    removeChildComponent (mViewport.get());
}

ZoomableComponent* ZoomableComponent::Create (const void* xmlNode, const std::string& title,
                                              const DeclarativeUI::SShared& shared)
{
    const auto* node = AsXmlNode (xmlNode);
    const auto text = [&] (const std::string& name)
    {
        const auto* attribute = node->first_attribute (name.c_str());
        return attribute == nullptr ? std::string() : SubstituteText (AttributeText (attribute), shared);
    };
    ElementAttributes read (node, title, shared);
    read.NameBooleanNodeAs (title);
    const auto flag = [&] (const std::string& name, bool fallback)
    { return read.Bool (name, fallback); };
    auto zoomable = std::make_unique<ZoomableComponent> (
        title, text (sTagAttribute_AttachedComp), text (sTagAttribute_ControllerComp), flag (sTagAttribute_Zooming, true),
        flag (sTagAttribute_StretchWidth, false), flag (sTagAttribute_ButtonCombos, true),
        flag (sTagAttribute_ScrollXOnDrag, true));

    bool vertical = true, horizontal = true;
    if (const auto* show = node->first_attribute (sTagAttribute_ShowScrollbar.c_str()))
    {
        const std::string value = AttributeText (show);
        if (value == "vertical")
            horizontal = false;
        else if (value == "horizontal")
            vertical = false;
        else
            vertical = horizontal = read.Bool (show);
    }
    zoomable->ShowScrollbar (vertical, horizontal, flag (sTagAttribute_ScrollWithoutBar, true));
    if (const auto* width = node->first_attribute (sTagAttribute_ScrollbarWidth.c_str()))
    {
        const int thickness = read.IntExpression (width);
        if (thickness > 0)
            zoomable->SetScrollbarWidth (thickness);
    }
    return zoomable.release();
}

//==============================================================================
SmartComponent* ZoomableComponent::GetAttachedComp() const
{
    if (auto* viewed = dynamic_cast<SmartComponent*> (mViewport->getViewedComponent()))
        return viewed;
    return GetChild (mAttachedCompName, false, 0);
}

void ZoomableComponent::UpdateAfterChildrenLoading()
{
    auto* attached = GetChild (mAttachedCompName, false, 0);
    if (attached == nullptr)
        return;
    const int index = getIndexOfChildComponent (attached);
    removeChildComponent (attached);
    // Zoom and stretch size the child; the proportional re-placing of
    // children must not undo them.
    attached->SetResizing (false);

    // A controller name that matches nothing leaves the whole child in charge.
    juce::Component* source = mControllerCompName.empty() ? nullptr : attached->GetChild (mControllerCompName, true, 0);
    if (source == nullptr)
        source = attached;
    source->addMouseListener (this, true);
    mMouseSource = source;

    mViewport->setViewedComponent (attached, false);
    addChildComponent (mViewport.get(), index);
    mViewport->setVisible (true);

    mZoomIn = dynamic_cast<Button*> (GetChild (sTagNode_ZoomIn, false, 0));
    mZoomOut = dynamic_cast<Button*> (GetChild (sTagNode_ZoomOut, false, 0));
    for (auto* button : {mZoomIn.getComponent(), mZoomOut.getComponent()})
        if (button != nullptr)
        {
            button->toFront (false);
            button->AddListener (this);
        }
}

void ZoomableComponent::BoundsChanged()
{
    SmartComponent::BoundsChanged();
    const int width = getWidth();
    const int height = getHeight();
    if (width != 0 && mViewport->getWidth() == 0)
        mScrollbarRatio = static_cast<double> (mViewport->getScrollBarThickness()) / width;
    mViewport->setBounds (0, 0, width, height);
    if (mScrollbarRatio > 0.0)
        mViewport->setScrollBarThickness (std::max (1, static_cast<int> (width * mScrollbarRatio + 0.5)));

    auto* attached = GetAttachedComp();
    if (! mStretchWidth || attached == nullptr || attached->getHeight() <= 0)
        return;
    const double current = static_cast<double> (attached->getWidth()) / attached->getHeight();
    if (mLastAspect < 0.0 || mLastAspect != current)
        mReferenceAspect = mLastAspect = current;
    const int available = width - (mViewport->isVerticalScrollBarShown() ? mViewport->getScrollBarThickness() : 0);
    int newHeight = mReferenceAspect > 0.0 ? static_cast<int> (available / mReferenceAspect) : height;
    if (newHeight >= height - 2 && newHeight <= height + 2)
        newHeight = height;
    attached->setSize (available, newHeight);
    if (newHeight > 0)
        mLastAspect = static_cast<double> (available) / newHeight;
}

//==============================================================================
void ZoomableComponent::Zoom (int direction, double factor, juce::Point<int> anchor)
{
    auto* attached = GetAttachedComp();
    if (attached == nullptr || ! std::isfinite (factor))
        return;
    auto bounds = attached->getBounds();
    if (direction == kHorizontal)
    {
        const int newWidth = std::max (static_cast<int> (bounds.getWidth() * factor), getWidth());
        const float x = static_cast<float> (bounds.getX());
        const int newX = static_cast<int> (x - (static_cast<float> (factor) - 1.0f) * (static_cast<float> (anchor.x) - x));
        attached->setBounds (newX, bounds.getY(), newWidth, bounds.getHeight());
    }
    else if (direction == kVertical)
    {
        const int newHeight = std::max (static_cast<int> (bounds.getHeight() * factor), getHeight());
        attached->setBounds (bounds.getX(), (getHeight() - newHeight) / 2, bounds.getWidth(), newHeight);
    }
}

void ZoomableComponent::Scroll (int direction, int delta)
{
    auto* attached = GetAttachedComp();
    if (attached == nullptr)
        return;
    if (direction == kHorizontal)
        attached->setTopLeftPosition (std::max (std::min (attached->getX() + delta, 0), getWidth() - attached->getWidth()),
                                      attached->getY());
    else if (direction == kVertical)
        attached->setTopLeftPosition (attached->getX(),
                                      std::max (std::min (attached->getY() + delta, 0), getHeight() - attached->getHeight()));
}

void ZoomableComponent::Reset()
{
    if (auto* attached = GetAttachedComp(); attached != nullptr && mViewport->getViewedComponent() != nullptr)
        attached->setBounds (0, 0, getWidth(), getHeight());
}

bool ZoomableComponent::AutoScrollToSeePosition (int x, int y, int borderThickness, int maximumSpeed)
{
    if (GetAttachedComp() == nullptr || mViewport->getViewedComponent() == nullptr)
        return false;
    return mViewport->autoScroll (x - mViewport->getViewPositionX(), y - mViewport->getViewPositionY(),
                                  borderThickness, maximumSpeed);
}

juce::Rectangle<int> ZoomableComponent::GetViewArea() const
{
    return mViewport->getViewArea();
}

void ZoomableComponent::ShowScrollbar (bool vertical, bool horizontal, bool allowScrollingWithoutBar)
{
    mViewport->setScrollBarsShown (vertical, horizontal, allowScrollingWithoutBar, allowScrollingWithoutBar);
}

void ZoomableComponent::SetScrollbarWidth (int width)
{
    mViewport->setScrollBarThickness (width);
    if (getWidth() > 0)
        mScrollbarRatio = static_cast<double> (width) / getWidth();
}

int ZoomableComponent::GetScrollbarWidth() const
{
    return mViewport->getScrollBarThickness();
}

//==============================================================================
bool ZoomableComponent::isOwnEvent (const juce::MouseEvent& event) const
{
    return event.eventComponent == this || mMouseSource == nullptr || event.eventComponent == mMouseSource.getComponent()
        || mMouseSource->isParentOf (event.eventComponent);
}

void ZoomableComponent::mouseDown (const juce::MouseEvent& event)
{
    if (event.eventComponent == this)
        SmartComponent::mouseDown (event);
    if (! isOwnEvent (event))
        return;
    mPointerAtMouseDown = event.source.getScreenPosition();
    mLastMouse = event.getScreenPosition();
    if (mZooming && (! mButtonCombos || event.mods.isCommandDown()))
    {
        event.source.enableUnboundedMouseMovement (true, false);
        mZoomDragging = true;
    }
}

void ZoomableComponent::mouseDrag (const juce::MouseEvent& event)
{
    if (event.eventComponent == this)
        SmartComponent::mouseDrag (event);
    auto* attached = GetAttachedComp();
    if (attached == nullptr || mViewport->getViewedComponent() == nullptr || ! isOwnEvent (event))
        return;
    const auto screen = event.getScreenPosition();
    const auto anchor = event.getEventRelativeTo (this).getMouseDownPosition();
    if (mZoomDragging)
    {
        const double dy = screen.y - mLastMouse.y;
        if (mButtonCombos && event.mods.isShiftDown())
        {
            if (attached->getHeight() > 0)
                Zoom (kVertical, dy / attached->getHeight() + 1.0, anchor);
        }
        else if (getHeight() > 0)
            Zoom (kHorizontal, dy / getHeight() + 1.0, anchor);
    }
    if (mScrollXOnDrag && ! event.mods.isShiftDown() && ! (mButtonCombos && mZoomDragging))
        mViewport->setViewPosition (mLastMouse.x + mViewport->getViewPositionX() - screen.x,
                                    mViewport->getViewPositionY());
    mLastMouse = screen;
}

void ZoomableComponent::mouseUp (const juce::MouseEvent& event)
{
    if (event.eventComponent == this)
        SmartComponent::mouseUp (event);
    if (! mZoomDragging)
        return;
    event.source.enableUnboundedMouseMovement (false, false);
    // The pointer reappears where the drag began.
    if (auto* source = juce::Desktop::getInstance().getMouseSource (event.source.getIndex()))
        source->setScreenPosition (mPointerAtMouseDown);
    mZoomDragging = false;
}

void ZoomableComponent::mouseDoubleClick (const juce::MouseEvent& event)
{
    if (event.eventComponent == this)
        SmartComponent::mouseDoubleClick (event);
    if (event.mods.isCommandDown() && mZooming)
        Reset();
}

void ZoomableComponent::onSmartComponentClicked (SmartComponent* component, const juce::MouseEvent& event)
{
    if (component == nullptr)
        return;
    const auto anchor = event.getEventRelativeTo (this).getMouseDownPosition();
    if (component == mZoomIn.getComponent())
        Zoom (kHorizontal, 1.1, anchor);
    else if (component == mZoomOut.getComponent())
        Zoom (kHorizontal, 0.9, anchor);
}

//==============================================================================
void ZoomableComponent::ChildDraggedY (int y)
{
    stopTimer();
    mAutoScrollY = y;
    startTimer (20);
}

void ZoomableComponent::timerCallback()
{
    const auto before = mViewport->getViewPosition();
    mViewport->autoScroll (getWidth() / 2, mAutoScrollY - before.y, 10, 100);
    const auto after = mViewport->getViewPosition();
    if (after == before)
    {
        stopTimer();
        return;
    }
    mAutoScrollY += after.y - before.y;
}

} // namespace JuceQuorvelLib
} // namespace Quorvel
