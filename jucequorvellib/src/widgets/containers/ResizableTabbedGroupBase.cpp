/*
 * Sizes a base component from a page's size plus stored margins, with flags choosing which
 * dimensions follow. Both setters go through listenToBase, which keeps the owner registered with
 * at most one base at a time. ResizeBaseComponent does the sizing, either called directly when the
 * page changes or through followPageResize when the visible page itself changes size.
 */
#include "widgets/containers/ResizableTabbedGroupBase.h"

namespace Quorvel
{
namespace JuceQuorvelLib
{
const std::string ResizableTabbedGroupBase::sTagAttribute_BaseComponent = "base-component";
const std::string ResizableTabbedGroupBase::sTagAttribute_BaseW = "base-w";
const std::string ResizableTabbedGroupBase::sTagAttribute_BaseH = "base-h";
const std::string ResizableTabbedGroupBase::sTagAttribute_ResizeFlags = "resize-flags";

ResizableTabbedGroupBase::ResizableTabbedGroupBase (DeclarativeUI::ISmartComponentListener& owner)
    : mOwner (owner)
{
}

ResizableTabbedGroupBase::~ResizableTabbedGroupBase()
{
    if (mBase != nullptr)
        mBase->RemoveListener (&mOwner);
}

void ResizableTabbedGroupBase::listenToBase (DeclarativeUI::SmartComponent* component)
{
    // Setting the same base twice must not register the owner a second time.
    if (mBase == component)
        return;
    if (mBase != nullptr)
        mBase->RemoveListener (&mOwner);
    mBase = component;
    if (component != nullptr)
        component->AddListener (&mOwner);
}

void ResizableTabbedGroupBase::SetBaseComponent (DeclarativeUI::SmartComponent* component, int width, int height)
{
    listenToBase (component);
    if (component == nullptr)
        return;
    mBaseWidth = width > 0 ? width : component->getWidth();
    mBaseHeight = height > 0 ? height : component->getHeight();
}

void ResizableTabbedGroupBase::SetResizeAttributes (DeclarativeUI::SmartComponent* component, int baseWidth,
                                                    int baseHeight, int flags)
{
    listenToBase (component);
    mBaseWidth = baseWidth;
    mBaseHeight = baseHeight;
    mResizeFlags = flags;
}

void ResizableTabbedGroupBase::ResizeBaseComponent (DeclarativeUI::SmartComponent* page)
{
    mCurrentPage = page;
    auto* base = mBase.getComponent();
    if (base == nullptr)
        return;
    // A dimension whose flag is clear keeps the base's present size. With only kFollowHeight set,
    // a page 200 high and a margin of 40 make the base 240 high and leave its width alone.
    const int width = (mResizeFlags & kFollowWidth) != 0 ? (page != nullptr ? page->getWidth() : 0) + mBaseWidth
                                                         : base->getWidth();
    const int height = (mResizeFlags & kFollowHeight) != 0 ? (page != nullptr ? page->getHeight() : 0) + mBaseHeight
                                                           : base->getHeight();
    // Raised before setSize, so that page resizes it causes return early from followPageResize;
    // the setter restores the flag on leaving.
    const juce::ScopedValueSetter<bool> resizing (mResizingBase, true);
    base->setSize (width, height);
}

void ResizableTabbedGroupBase::followPageResize (const DeclarativeUI::SmartComponent* component,
                                                 DeclarativeUI::SmartComponent* visiblePage)
{
    if (component == nullptr || mResizingBase)
        return;
    if (visiblePage != nullptr && visiblePage == component)
        ResizeBaseComponent (visiblePage);
}

bool ResizableTabbedGroupBase::forgetIfBase (const DeclarativeUI::SmartComponent* component)
{
    // Without the null test, a null component would match an unset base.
    if (component == nullptr || mBase.getComponent() != component)
        return false;
    // It is being destroyed: nothing to unregister from.
    mBase = nullptr;
    return true;
}

} // namespace JuceQuorvelLib
} // namespace Quorvel
