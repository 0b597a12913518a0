#pragma once

#include "DeclarativeUI/ISmartComponentListener.h"
#include "DeclarativeUI/SmartComponent.h"

#include <string>
#include <utility>

namespace Quorvel
{
namespace JuceQuorvelLib
{
/** Keeps a base component sized to the page a tabbed group shows: its width,
    height or both follow the page plus fixed margins. The owning group listens
    to the base through this object, so the base's deletion is noticed. */
class ResizableTabbedGroupBase
{
public:
    static const std::string sTagAttribute_BaseComponent;
    static const std::string sTagAttribute_BaseW;
    static const std::string sTagAttribute_BaseH;
    static const std::string sTagAttribute_ResizeFlags;

    /** Bit values of the resize flags. */
    enum EResizeFlags
    {
        kFollowWidth = 1,
        kFollowHeight = 2
    };

    explicit ResizableTabbedGroupBase (DeclarativeUI::ISmartComponentListener& owner);
    virtual ~ResizableTabbedGroupBase();

    /** Sets the base; a width or height of 0 or less takes the base's current one. */
    virtual void SetBaseComponent (DeclarativeUI::SmartComponent* component, int width, int height);
    /** Sets the base and its margins as written in a UI description (margins
        taken as given). */
    void SetResizeAttributes (DeclarativeUI::SmartComponent* component, int baseWidth, int baseHeight, int flags);
    void SetResizeFlags (int flags) { mResizeFlags = flags; }

    /** Sizes the base to page (null allowed: only the margins) and remembers it. */
    void ResizeBaseComponent (DeclarativeUI::SmartComponent* page);

    DeclarativeUI::SmartComponent* GetBaseComponent() const { return mBase.getComponent(); }
    DeclarativeUI::SmartComponent* GetCurrentPage() const { return mCurrentPage.getComponent(); }
    int GetBaseWidth() const { return mBaseWidth; }
    int GetBaseHeight() const { return mBaseHeight; }
    int GetResizeFlags() const { return mResizeFlags; }

protected:
    /** True (and the base forgotten) when component is the base. */
    bool forgetIfBase (const DeclarativeUI::SmartComponent* component);
    /** Sizes the base to visiblePage when component, just resized, is that page.
        Sizing the base may re-place its pages, whose resize notices must not
        start another sizing. */
    void followPageResize (const DeclarativeUI::SmartComponent* component, DeclarativeUI::SmartComponent* visiblePage);

private:
    void listenToBase (DeclarativeUI::SmartComponent* component);

    DeclarativeUI::ISmartComponentListener& mOwner;
    juce::Component::SafePointer<DeclarativeUI::SmartComponent> mBase;
    juce::Component::SafePointer<DeclarativeUI::SmartComponent> mCurrentPage;
    int mBaseWidth = 0;
    int mBaseHeight = 0;
    int mResizeFlags = kFollowHeight;
    bool mResizingBase = false;

    JUCE_DECLARE_NON_COPYABLE (ResizableTabbedGroupBase)
};

/** A tabbed group of kind TGroup that keeps a base component sized to its
    visible page: it follows the pages' resizes and forgets the base when the
    base goes. What selects the page is left to TGroup and the class built on this. */
template <typename TGroup>
class ResizableTabbedGroupOf : public TGroup
    , public ResizableTabbedGroupBase
{
public:
    template <typename... TArgs>
    explicit ResizableTabbedGroupOf (TArgs&&... args)
        : TGroup (std::forward<TArgs> (args)...)
        , ResizableTabbedGroupBase (static_cast<DeclarativeUI::ISmartComponentListener&> (*this))
    {
    }

    void onSmartComponentResized (DeclarativeUI::SmartComponent* component) override
    {
        followPageResize (component, this->GetVisiblePage());
    }

    void onSmartComponentDeleted (DeclarativeUI::SmartComponent* component) override
    {
        if (! forgetIfBase (component))
            TGroup::onSmartComponentDeleted (component);
    }

private:
    JUCE_DECLARE_NON_COPYABLE (ResizableTabbedGroupOf)
};

} // namespace JuceQuorvelLib
} // namespace Quorvel
