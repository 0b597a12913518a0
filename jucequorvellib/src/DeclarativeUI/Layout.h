#pragma once

#include "DeclarativeUI/ISmartComponentListener.h"
#include "DeclarativeUI/Signals.h"
#include "DeclarativeUI/Slots.h"

#include <rapidxml/rapidxml.hpp>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace Quorvel
{
namespace JuceQuorvelLib
{
namespace DeclarativeUI
{
class PageSwitchSignals;
class SmartComponent;
struct SShared;

/** Keeps descendants of one component (the layout component) end to end in a
    row or a column: free items share the length that fixed and keep-ratio items
    leave, and the layout component is sized to its items or keeps a fixed
    length. It re-lays itself out when the layout component or an item is
    resized, shown or hidden, when a tabbed group it is tied to finishes a page
    change, and when its slots are called. Message thread only; the two guards
    stop the re-entry its own setBounds calls cause through the listeners. */
class Layout : public ISmartComponentListener
    , public Slots
{
public:
    static const std::string sTagNode;
    static const std::string sSlot_ResizeLayout;
    static const std::string sSlot_ResizeEnd;
    /** The signal of a tabbed group that ends a page change. */
    static const std::string sTabbedGroupSignal;

    /** One item. */
    struct SLayoutItem
    {
        SmartComponent* mComponent = nullptr;
        bool mFixed = false;
        bool mKeepRatio = false;
        std::int32_t mMinLength = 0;
        /** For free items a share that may hold fractions. */
        float mLength = 0.0f;
    };

    /** What the element configures. */
    struct LayoutAttribute
    {
        SmartComponent* mLayoutComponent = nullptr;
        std::vector<SLayoutItem> mItems;
        /** The tabbed group whose page changes re-lay the items out. */
        PageSwitchSignals* mTabbedGroup = nullptr;
        bool mHorizontal = false;
        bool mListenComps = true;
        bool mFitToScreen = false;
        std::int32_t mFixedHeight = -1;
        std::int32_t mFixedWidth = -1;
    };

    /** Reads a "layout" element (also the animated ones'); throws CException. */
    static LayoutAttribute GetLayoutAttribute (const rapidxml::xml_node<char>* node, const std::string& text,
                                               const SShared& shared);
    static Layout* Create (const rapidxml::xml_node<char>* node, const std::string& name, const SShared& shared);

    Layout (const std::string& name, const LayoutAttribute& attribute);
    ~Layout() override;

    void onSmartComponentClicked (SmartComponent*, const juce::MouseEvent&) override {}
    void onSmartComponentResized (SmartComponent* component) override;
    bool onSmartComponentSetVisible (SmartComponent* component, bool visible) override;
    void onSmartComponentDeleted (SmartComponent* component) override;
    void onAllGUILoaded() override;

    virtual void ResizeChildren (bool useLayoutDepth);
    virtual void ResizeLayout (SmartComponent* component);
    virtual void ChangeBounds (SmartComponent* component, int x, int y, int w, int h);
    virtual void ChangeLayoutSize (int w, int h);
    virtual int getLayoutTotalHeight() const;
    virtual int getLayoutTotalWidth() const;

    /** The sum of the visible items' lengths; a fit-to-screen column is limited
        to the room below the layout component. */
    float GetLayoutTotalLength() const;
    /** Throws std::out_of_range when component is no item. */
    SLayoutItem& GetLayoutItem (SmartComponent* component);
    void UpdateBounds (SmartComponent* component, int position, int length, int depth);
    int GetLength (const SmartComponent* component) const;
    void SetLength (SmartComponent* component, int length);
    int GetDepth (const SmartComponent* component) const;
    /** The position of the item with that component name in the layout, or -1. */
    int getComponentIndexFromName (const std::string& name) const;

    SmartComponent* GetLayoutComponent() const { return mLayoutComponent; }
    const std::vector<SLayoutItem>& GetItems() const { return mItems; }
    bool IsHorizontal() const { return mHorizontal; }
    std::int32_t GetFixedWidth() const { return mFixedWidth; }
    std::int32_t GetFixedHeight() const { return mFixedHeight; }

protected:
    bool isFixedLengthMode() const;
    /** How far the usable screen reaches below the layout component's top edge. */
    float roomBelowLayout() const;
    void resizeEnd (int index);
    /** Stops listening to every item and to the layout component. */
    void detachAll();
    /** Stacks the items along the layout's direction in a W x H layout: records each item's place relative to
        the layout component, sets the layout's size, then hands each item its new place through `place`. */
    void stackItems (int W, int H, const std::function<void (SmartComponent*, int, int, int, int)>& place);

    bool mAllGUILoading = false;
    bool mHorizontal;
    std::int32_t mFixedHeight;
    std::int32_t mFixedWidth;
    bool mListenComps;
    bool mResizingChildren = false;
    bool mResizingLayout = false;
    bool mFitToScreen;
    SmartComponent* mLayoutComponent;
    std::vector<SLayoutItem> mItems;
    PageSwitchSignals* mTabbedGroup;

private:
    Layout (const Layout&) = delete;
    Layout& operator= (const Layout&) = delete;
};

} // namespace DeclarativeUI
} // namespace JuceQuorvelLib
} // namespace Quorvel
