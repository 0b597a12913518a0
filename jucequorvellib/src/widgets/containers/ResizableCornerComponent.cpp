/*
 * Dragging a small handle in the corner of a parent element changes that parent's size.
 * UpdateAfterChildrenLoading has to run once the parent is in place, since it records the
 * reference width and starts the listening that keeps the handle in the corner. A drag then goes
 * through mouseDown, which freezes the start bounds and the limits, and mouseDrag, which derives a
 * new size from them and hands it to the constrainer. The parent is looked up again at each use,
 * and without a suitable one these steps do nothing.
 */
#include "widgets/containers/ResizableCornerComponent.h"

#include "ALookAndFeel.h"
#include "DeclarativeUI/DisplayInfo.h"
#include "DeclarativeUI/SShared.h"
#include "DeclarativeUI/UIBuilderUtils.h"

#include "CTiming.h"

#include <algorithm>
#include <climits>

namespace Quorvel
{
namespace JuceQuorvelLib
{
using DeclarativeUI::SmartComponent;

const std::string ResizableCornerComponent::sTagNode = "resizablecornercomponent";
const std::string ResizableCornerComponent::sTagAttribute_AttachedComp = "attached_comp";
const std::string ResizableCornerComponent::sTagAttribute_Mode = "mode";
const std::string ResizableCornerComponent::sTagAttribute_MinWidth = "min-width";
const std::string ResizableCornerComponent::sTagAttribute_MinHeight = "min-height";
const std::string ResizableCornerComponent::sTagAttribute_MaxHeight = "max-height";

ResizableCornerComponent::ResizableCornerComponent (const std::string& name, const std::string& attachedCompName,
                                                    bool uniform, bool vertical, int minWidth, int minHeight,
                                                    int maxHeight)
    : SmartComponent (name)
    , ISmartComponentListener (name + "_Listener")
    , mAttachedCompName (attachedCompName)
    , mUniform (uniform)
    , mVertical (vertical)
    , mMinWidth (minWidth)
    , mMinHeight (minHeight)
    , mMaxHeight (maxHeight)
    , mConstrainer (std::make_unique<ComponentBoundsConstrainer>())
{
    // These are the unscaled minimums; initResizing replaces them with scaled ones, and adds the
    // maximum height, at each press.
    mConstrainer->setMinimumWidth (minWidth);
    mConstrainer->setMinimumHeight (minHeight);
    setMouseCursor (juce::MouseCursor::BottomRightCornerResizeCursor);
}

ResizableCornerComponent::~ResizableCornerComponent()
{
    // mListenedParent turns null when the parent is deleted first, so a dead parent is not touched
    // here.
    if (mListenedParent != nullptr)
        mListenedParent->RemoveListener (this);
}

ResizableCornerComponent* ResizableCornerComponent::Create (const void* xmlNode, const std::string& title,
                                                            const DeclarativeUI::SShared& shared)
{
    const auto* node = AsXmlNode (xmlNode);
    const auto text = [&] (const std::string& name)
    {
        const auto* attribute = node->first_attribute (name.c_str());
        return attribute == nullptr ? std::string() : AttributeText (attribute);
    };
    const ElementAttributes read (node, title, shared);
    const auto number = [&] (const std::string& name, int fallback)
    { return read.IntExpression (name, fallback); };
    const std::string mode = text (sTagAttribute_Mode);
    // A missing mode reads as an empty string and leaves both flags false, which means free
    // resizing. A missing max-height becomes INT_MAX, a value that scaled() in initResizing has to
    // keep from overflowing.
    return new ResizableCornerComponent (title, text (sTagAttribute_AttachedComp), mode == "uniform",
                                         mode == "vertical", number (sTagAttribute_MinWidth, 0),
                                         number (sTagAttribute_MinHeight, 0), number (sTagAttribute_MaxHeight, INT_MAX));
}

SmartComponent* ResizableCornerComponent::smartParent() const
{
    return dynamic_cast<SmartComponent*> (getParentComponent());
}

void ResizableCornerComponent::UpdateAfterChildrenLoading()
{
    auto* parent = smartParent();
    if (parent == nullptr)
        return;
    mInitialParentWidth = parent->getWidth();
    parent->AddListener (this);
    // Kept apart from smartParent() so that the destructor unregisters from the element listened
    // to here, even if the handle has since moved to another parent.
    mListenedParent = parent;
}

void ResizableCornerComponent::onSmartComponentResized (SmartComponent* component)
{
    // A 400 by 300 parent with a 16 by 16 handle puts the handle at 384, 284.
    if (component != nullptr && component == smartParent())
        setTopLeftPosition (component->getWidth() - getWidth(), component->getHeight() - getHeight());
}

void ResizableCornerComponent::initResizing()
{
    auto* parent = smartParent();
    if (parent == nullptr)
        return;
    mStartBounds = parent->getBounds();
    if (mUniform)
        mConstrainer->setFixedAspectRatio (
            parent->getHeight() > 0 ? static_cast<double> (parent->getWidth()) / parent->getHeight() : 0.0);

    int top = 0, bottom = 0;
    const auto areas = DeclarativeUI::DisplayInfo::Get().GetUserAreas();
    if (! areas.empty())
    {
        top = areas.front().getY();
        bottom = areas.front().getBottom();
        for (const auto& area : areas)
        {
            top = std::min (top, area.getY());
            bottom = std::max (bottom, area.getBottom());
        }
    }
    // Room from the parent's top edge down to the lowest display bottom: with a bottom of 1040 and
    // a parent at screen y 200 it is 840.
    const int space = bottom - parent->getScreenY();

    // A parent not yet laid out has no scale to speak of.
    const float scale = mInitialParentWidth > 0
        ? static_cast<float> (parent->getWidth()) / static_cast<float> (mInitialParentWidth)
        : 1.0f;
    const auto scaled = [scale] (int value)
    {
        // Computed as double and compared before the cast, because a double beyond the int range
        // has no defined conversion: INT_MAX at scale 1.5 stays INT_MAX, while 200 becomes 300.
        const double product = static_cast<double> (value) * scale;
        return product >= INT_MAX ? INT_MAX : static_cast<int> (product);
    };
    mConstrainer->setMinimumWidth (scaled (mMinWidth));
    // The minimum is capped by the room too, so it cannot demand more height than there is: 600
    // with 500 pixels left becomes 500.
    mConstrainer->setMinimumHeight (std::min (scaled (mMinHeight), space));
    mConstrainer->setMaximumHeight (std::min (scaled (mMaxHeight), space));
}

// dx and dy count from the press, so they are added to mStartBounds and not to the current size.
// From a width of 400, offsets of 30 and then 50 ask for 430 and then 450, not 480.
void ResizableCornerComponent::resizeComponent (int dx, int dy)
{
    auto* parent = smartParent();
    if (parent == nullptr)
        return;
    juce::Rectangle<int> bounds (mStartBounds.getX(), mStartBounds.getY(),
                                 mVertical ? mStartBounds.getWidth() : mStartBounds.getWidth() + dx,
                                 mStartBounds.getHeight() + dy);
    mConstrainer->setBoundsForComponent (*parent, bounds);
}

void ResizableCornerComponent::mouseDown (const juce::MouseEvent& event)
{
    SmartComponent::mouseDown (event);
    initResizing();
}

void ResizableCornerComponent::mouseDrag (const juce::MouseEvent& event)
{
    SmartComponent::mouseDrag (event);
    resizeComponent (event.getDistanceFromDragStartX(), event.getDistanceFromDragStartY());
}

void ResizableCornerComponent::mouseUp (const juce::MouseEvent& event)
{
    SmartComponent::mouseUp (event);
    if (smartParent() != nullptr)
        CTiming timing ("Reload Cache after ResizableCornerComponent change");
}

void ResizableCornerComponent::cpaint (juce::Graphics& g) const
{
    ALookAndFeel::getInstance()->drawCornerResizer (g, getWidth(), getHeight(), isMouseOverOrDragging(),
                                                    juce::ModifierKeys::currentModifiers.isAnyMouseButtonDown());
}

} // namespace JuceQuorvelLib
} // namespace Quorvel
