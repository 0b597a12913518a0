/*
 * Stacks child components in a row or a column inside a layout component and keeps the sizes of
 * both in step. GetLayoutAttribute turns the XML into items, the constructor listens to them, and
 * onAllGUILoaded takes their lengths. After that onSmartComponentResized drives the work: a
 * resized layout spreads its length over the items through ResizeChildren, while a resized item
 * makes ResizeLayout restack them and fit the layout. Both set a flag while they work, because
 * their own size changes come back as notifications. Once mLayoutComponent is null, nothing is
 * moved any more.
 */
#include "DeclarativeUI/Layout.h"

#include "DeclarativeUI/DisplayInfo.h"
#include "DeclarativeUI/PageSwitchSignals.h"
#include "DeclarativeUI/SShared.h"
#include "DeclarativeUI/SignalConnector.h"
#include "DeclarativeUI/SmartComponent.h"
#include "DeclarativeUI/UIBuilderUtils.h"

#include "CException.h"
#include "CLog.h"
#include "stlutils.h"
#include "xml/xml_tools.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace Quorvel
{
namespace JuceQuorvelLib
{
namespace DeclarativeUI
{
const std::string Layout::sTagNode = "layout";
const std::string Layout::sSlot_ResizeLayout = "resizelayout";
const std::string Layout::sSlot_ResizeEnd = "resize-end";
const std::string Layout::sTabbedGroupSignal = "ChangeFinishedForComponent";

namespace
{
const char* kLayoutFile = "jucequorvellib/src/DeclarativeUI/Layout";
const std::string kToolbarFile = "toolbarfile";

[[noreturn]] void fail (const std::string& message)
{
    throw CException (message, kLayoutFile, __LINE__);
}

bool readBool (const rapidxml::xml_node<char>* node, const char* name, const SShared& shared, bool fallback)
{
    return ElementAttributes (node, shared).Bool (name, fallback);
}

/** The decimal integer a length begins with ("12px" is 12), kept within what
    a layout length can be; a text that begins with no number is refused. */
std::int32_t readLength (const ElementAttributes& attributes, const rapidxml::xml_attribute<char>* attribute)
{
    return juce::jlimit (0, 1 << 30, attributes.Leniently().IntAtStart (attribute));
}
} // namespace

//==============================================================================
Layout::LayoutAttribute Layout::GetLayoutAttribute (const rapidxml::xml_node<char>* node, const std::string&,
                                                    const SShared& shared)
{
    LayoutAttribute attribute;
    // Returns before any item is added, so a layout made from this attribute has nothing to stack.
    if ((shared.mHosted || shared.mHasNksHost) && readBool (node, "ignore-if-hosted", shared, false))
        return attribute;

    attribute.mLayoutComponent = shared.mRootComponent;
    if (const auto* component = node->first_attribute ("component"))
    {
        const std::string name = ReplaceAll (std::string (component->value()), shared.mStringConstants);
        attribute.mLayoutComponent = shared.mRootComponent != nullptr ? shared.mRootComponent->GetChild (name, true, 0)
                                                                      : nullptr;
        if (attribute.mLayoutComponent == nullptr)
            fail ("The layout component " + name + " has not been found.");
    }
    if (const auto* group = node->first_attribute ("tabbed-group"))
    {
        const std::string name = ReplaceAll (std::string (group->value()), shared.mStringConstants);
        const auto found = shared.mListeners.find (name);
        auto* tabs = found != shared.mListeners.end() ? dynamic_cast<PageSwitchSignals*> (found->second) : nullptr;
        if (tabs == nullptr)
            fail ("The layout component " + name + " has not been found.");
        attribute.mTabbedGroup = tabs;
    }
    attribute.mHorizontal = readBool (node, "horizontal", shared, false);
    attribute.mListenComps = readBool (node, "listen-comps", shared, attribute.mListenComps);
    auto* layoutComponent = attribute.mLayoutComponent;
    // The size the component has at this moment becomes the fixed one. isFixedLengthMode and the
    // totals take any value from 0 up as fixed, so a negative one means free.
    if (readBool (node, "fixed-height", shared, false) && layoutComponent != nullptr)
        attribute.mFixedHeight = layoutComponent->getHeight();
    if (readBool (node, "fixed-width", shared, false) && layoutComponent != nullptr)
        attribute.mFixedWidth = layoutComponent->getWidth();
    attribute.mFitToScreen = readBool (node, "fit-to-screen", shared, false);

    const bool row = attribute.mHorizontal;
    // Items may be written as arrays: each copy reads its children with its aliases.
    auto constants = shared.mStringConstants;
    for (const auto& [aliases, element] : ReplaceNodeGetListOfAliasMap (node, shared))
    {
        // constants is a local copy, so the aliases of the array elements never reach the shared
        // table.
        UpdateAliasMap (aliases, constants);
        for (auto* child = element->first_node(); child != nullptr; child = child->next_sibling())
        {
            if (child->type() != rapidxml::node_element)
                continue;
            const std::string childName = child->name();
            if (childName == "group" || childName == "replace")
                continue;
            if (childName != "smartcomponent")
                throw CException ("[LAYOUT] Unknown node " + childName, "GetLayoutAttribute", __LINE__);
            const auto* title = child->first_attribute ("title");
            check_required_attribute (title, kLayoutFile, __LINE__, "title", "");
            const std::string name = ReplaceAll (std::string (title->value()), constants);
            auto* component = layoutComponent != nullptr ? layoutComponent->GetChild (name, true, 0) : nullptr;
            if (component == nullptr)
                fail ("The layout child component " + name + " has not been found.");

            SLayoutItem item;
            item.mComponent = component;
            // The item's flags are reported in the layout's name.
            ElementAttributes itemAttributes (child, name, shared);
            itemAttributes.NameBooleanNodeAs (node->name());
            // fixed-length suits both directions and wins when several are given. fixed-width and
            // fixed-height are looked at only without it, and each is refused in the direction it
            // does not describe. The min attributes below follow the same order.
            if (const auto* fixed = child->first_attribute ("fixed-length"))
                item.mFixed = itemAttributes.Bool (fixed);
            else if (const auto* fixedWidth = child->first_attribute ("fixed-width"))
            {
                if (! row)
                    fail ("Can't have items with fixed-width in a vertical layout. Prefer to use fixed-length instead of "
                          "fixed-width or fixed-height.");
                item.mFixed = itemAttributes.Bool (fixedWidth);
            }
            else if (const auto* fixedHeight = child->first_attribute ("fixed-height"))
            {
                if (row)
                    fail ("Can't have items with fixed-height in an horizontal layout. Prefer to use fixed-length "
                          "instead of fixed-width or fixed-height.");
                item.mFixed = itemAttributes.Bool (fixedHeight);
            }
            if (const auto* minLength = child->first_attribute ("min-length"))
                item.mMinLength = readLength (itemAttributes, minLength);
            else if (const auto* minWidth = child->first_attribute ("min-width"))
            {
                if (! row)
                    fail ("Can't have items with min-width in a vertical layout. Prefer to use min-length instead of "
                          "min-width or min-height.");
                item.mMinLength = readLength (itemAttributes, minWidth);
            }
            else if (const auto* minHeight = child->first_attribute ("min-height"))
            {
                if (row)
                    fail ("Can't have items with min-height in an horizontal layout. Prefer to use min-length instead "
                          "of min-width or min-height.");
                item.mMinLength = readLength (itemAttributes, minHeight);
            }
            if (const auto* keepRatio = child->first_attribute ("keep-ratio"))
            {
                // ResizeChildren scales a keep-ratio length with the depth and does not look at
                // mMinLength for it, so these settings cannot be combined.
                item.mKeepRatio = itemAttributes.Bool (keepRatio);
                if (item.mKeepRatio && (item.mFixed || item.mMinLength > 0))
                    fail ("Layout item  " + name
                          + ": can't have both \"keep-ratio\" and (\"fixed-length\" or \"min-length\")");
            }
            // Only a first value: onAllGUILoaded reads the lengths again, as the components may
            // have been resized by then.
            item.mLength = static_cast<float> (row ? component->getWidth() : component->getHeight());
            attribute.mItems.push_back (item);
        }
    }
    return attribute;
}

Layout* Layout::Create (const rapidxml::xml_node<char>* node, const std::string& name, const SShared& shared)
{
    return new Layout (name, GetLayoutAttribute (node, name, shared));
}

//==============================================================================
Layout::Layout (const std::string& name, const LayoutAttribute& attribute)
    : ISmartComponentListener (name)
    , mHorizontal (attribute.mHorizontal)
    , mFixedHeight (attribute.mFixedHeight)
    , mFixedWidth (attribute.mFixedWidth)
    , mListenComps (attribute.mListenComps)
    , mFitToScreen (attribute.mFitToScreen)
    , mLayoutComponent (attribute.mLayoutComponent)
    , mItems (attribute.mItems)
    , mTabbedGroup (attribute.mTabbedGroup)
{
    for (auto& item : mItems)
    {
        item.mComponent->SetResizing (false);
        item.mComponent->AddListener (this);
    }
    if (mLayoutComponent != nullptr)
        mLayoutComponent->AddListener (this);
    // The lambda reads mLayoutComponent when the signal arrives, so after a deletion it passes
    // null, which ResizeLayout ignores.
    RegisterSlot (sSlot_ResizeLayout, std::function<void()> ([this]
                                                             { ResizeLayout (mLayoutComponent); }));
    RegisterSlot (sSlot_ResizeEnd, std::function<void (int)> ([this] (int index)
                                                              { resizeEnd (index); }));
}

Layout::~Layout()
{
    detachAll();
}

void Layout::detachAll()
{
    for (auto& item : mItems)
        item.mComponent->RemoveListener (this);
    mItems.clear();
    if (mLayoutComponent != nullptr)
        mLayoutComponent->RemoveListener (this);
}

int Layout::getComponentIndexFromName (const std::string& name) const
{
    for (std::size_t i = 0; i < mItems.size(); ++i)
        if (mItems[i].mComponent->getName().toStdString() == name)
            return static_cast<int> (i);
    return -1;
}

// Works in two passes and needs a layout component. The first records relative bounds, where only
// a visible item named "toolbarfile" moves the offset on. Then the layout takes its size, and the
// second pass hands place the stacked position of each item; hidden ones are placed too but take
// up no room. In a column, heights of 40, a hidden 30 and 50 are placed at 0, 40 and 40.
void Layout::stackItems (int W, int H, const std::function<void (SmartComponent*, int, int, int, int)>& place)
{
    const bool row = mHorizontal;
    mLayoutComponent->SetParentBounds (W, H);
    int p = 0;
    for (const auto& item : mItems)
    {
        auto* c = item.mComponent;
        if (row)
            mLayoutComponent->UpdateChildRelBounds (c, p, c->getY(), c->getWidth(), c->getHeight());
        else
            mLayoutComponent->UpdateChildRelBounds (c, c->getX(), p, c->getWidth(), c->getHeight());
        if (c->GetRequiredVisible() && c->getName().toStdString() == kToolbarFile)
            p += row ? c->getWidth() : c->getHeight();
    }
    ChangeLayoutSize (W, H);
    int q = 0;
    // A copy: a component deleted by a slide's side effect empties the list.
    const auto items = mItems;
    for (const auto& item : items)
    {
        auto* c = item.mComponent;
        if (row)
            place (c, q, c->getY(), c->getWidth(), c->getHeight());
        else
            place (c, c->getX(), q, c->getWidth(), c->getHeight());
        if (c->GetRequiredVisible())
        {
            q += row ? c->getWidth() : c->getHeight();
            logger().buildLog ("gui", 4, QUORVEL_HERE, row ? "update width of layout " : "update height of layout ", q,
                               " by adding component ", c->getName().toStdString());
        }
    }
}

void Layout::resizeEnd (int index)
{
    if (index < 0 || index >= static_cast<int> (mItems.size()))
    {
        logger().buildLog ("gui", 3, QUORVEL_HERE, "Layout ", mListenerName, ": resize-end index ", index,
                           " outside its ", static_cast<int> (mItems.size()), " items");
        return;
    }
    ResizeLayout (mItems[static_cast<std::size_t> (index)].mComponent);
}

bool Layout::isFixedLengthMode() const
{
    return mHorizontal ? mFixedWidth >= 0 : mFixedHeight >= 0;
}

// Length runs along the stacking direction and depth across it: width and height for a row, the
// other way round for a column.
int Layout::GetLength (const SmartComponent* component) const
{
    return mHorizontal ? component->getWidth() : component->getHeight();
}

void Layout::SetLength (SmartComponent* component, int length)
{
    if (mHorizontal)
        component->setSize (length, component->getHeight());
    else
        component->setSize (component->getWidth(), length);
}

int Layout::GetDepth (const SmartComponent* component) const
{
    return mHorizontal ? component->getHeight() : component->getWidth();
}

// Throws std::out_of_range for a component that is no item; onSmartComponentResized relies on this
// to ignore strangers.
Layout::SLayoutItem& Layout::GetLayoutItem (SmartComponent* component)
{
    if (component == nullptr)
        throw std::out_of_range ("nullptr");
    for (auto& item : mItems)
        if (item.mComponent == component)
            return item;
    throw std::out_of_range (component->getName().toStdString());
}

// Measures from the top of the layout to the lowest bottom edge among the user areas: bottoms of
// 1040 and 1400 with the layout at 100 give 1300.
float Layout::roomBelowLayout() const
{
    int lowest = 0;
    for (const auto& area : DisplayInfo::Get().GetUserAreas())
        lowest = std::max (lowest, area.getBottom());
    const int top = mLayoutComponent != nullptr ? mLayoutComponent->getScreenY() : 0;
    return static_cast<float> (lowest - top);
}

// Sums the stored float lengths and not the component sizes, so fractions survive the rounding to
// pixels. Hidden items keep their mLength but do not count.
float Layout::GetLayoutTotalLength() const
{
    float total = 0.0f;
    for (const auto& item : mItems)
        if (item.mComponent->GetRequiredVisible())
            total += item.mLength;
    if (! mHorizontal && mFitToScreen)
        total = std::min (total, roomBelowLayout());
    return total;
}

// A row adds up the visible widths and gives at least 1. A column takes the widest item, hidden
// ones included, so hiding an item does not change its width. Widths of 100, a hidden 120 and 80
// give 180 in a row and 120 in a column.
int Layout::getLayoutTotalWidth() const
{
    if (mFixedWidth >= 0)
        return mFixedWidth;
    int result = 0;
    for (const auto& item : mItems)
    {
        if (mHorizontal && item.mComponent->GetRequiredVisible())
            result += item.mComponent->getWidth();
        else if (! mHorizontal)
            result = std::max (result, item.mComponent->getWidth());
    }
    return mHorizontal ? std::max (result, 1) : result;
}

int Layout::getLayoutTotalHeight() const
{
    if (mFixedHeight >= 0)
        return mFixedHeight;
    int result = 0;
    for (const auto& item : mItems)
    {
        if (! mHorizontal && item.mComponent->GetRequiredVisible())
            result += item.mComponent->getHeight();
        else if (mHorizontal)
            result = std::max (result, item.mComponent->getHeight());
    }
    if (mHorizontal)
        return result;
    if (mFitToScreen)
    {
        // fit-to-screen does not press the height below a quarter of the width: at 800 wide with
        // 150 of room the limit is 200, so a stack of 600 becomes 200 while one of 180 stays as it
        // is.
        const int quarter = mLayoutComponent != nullptr ? mLayoutComponent->getWidth() / 4 : 0;
        result = std::min (result, std::max (quarter, static_cast<int> (roomBelowLayout())));
    }
    return std::max (result, 1);
}

//==============================================================================
void Layout::onAllGUILoaded()
{
    mAllGUILoading = true;
    if (mTabbedGroup != nullptr && ! SignalConnector (mTabbedGroup, this).Connect (sTabbedGroupSignal, sSlot_ResizeEnd))
    {
        // Cleared before the throw, or the layout would stay marked as loading.
        mAllGUILoading = false;
        QUORVEL_THROW ("Cannot connect signal " + sTabbedGroupSignal + " from TabbedGroup to slot " + sSlot_ResizeEnd
                       + " from Layout");
    }
    for (auto& item : mItems)
        item.mLength = static_cast<float> (GetLength (item.mComponent));
    if (mLayoutComponent != nullptr)
    {
        const int L = static_cast<int> (GetLayoutTotalLength());
        SetLength (mLayoutComponent, L);
        ResizeLayout (mLayoutComponent);
    }
    mAllGUILoading = false;
}

void Layout::onSmartComponentResized (SmartComponent* component)
{
    if (! mListenComps || component == nullptr)
        return;
    if (component == mLayoutComponent)
    {
        ResizeChildren (true);
        if (mLayoutComponent == nullptr)
            return;
        // The new length is kept as the fixed one, so later totals return it instead of the sum of
        // the items.
        if (isFixedLengthMode())
        {
            if (mHorizontal)
                mFixedWidth = mLayoutComponent->getWidth();
            else
                mFixedHeight = mLayoutComponent->getHeight();
            return;
        }
        // A free layout goes back to the length its items need: with two fixed items of 100 and
        // 200, stretching it to 400 brings it back to 300. The flag keeps the notification from
        // this SetLength from setting the length once more.
        if (! mResizingLayout)
        {
            mResizingLayout = true;
            SetLength (mLayoutComponent, static_cast<int> (GetLayoutTotalLength()));
            mResizingLayout = false;
        }
        return;
    }
    // These changes come from the layout's own work. Taking them for new input would feed rounded
    // pixel sizes back into mLength.
    if (mResizingChildren || mResizingLayout)
        return;
    SLayoutItem* resized = nullptr;
    try
    {
        resized = &GetLayoutItem (component);
    }
    catch (const std::out_of_range&)
    {
        return;
    }
    const float C = static_cast<float> (GetLength (component));
    if (! isFixedLengthMode())
        resized->mLength = C;
    else
    {
        float S = 0.0f;
        for (const auto& item : mItems)
            S += item.mLength;
        const float d = resized->mLength;
        // The new length is held between 0 and S - 1, and the others pay for the change in
        // proportion to their lengths. With 100, 200 and 100, growing the first to 160 takes 40
        // and 20 from the others, which leaves 160, 160 and 80, still 400 in all.
        const float delta = std::max (0.0f, std::min (S - 1.0f, C)) - d;
        resized->mLength += delta;
        // When the resized item held the whole total there is nothing to take
        // from the others, and dividing by zero would spread non-finite lengths.
        if (S - d > 0.0f)
            for (auto& item : mItems)
                if (&item != resized)
                    item.mLength -= delta * item.mLength / (S - d);
        ResizeChildren (false);
    }
    ResizeLayout (component);
}

// Showing or hiding an item changes the total just as a resize does. With a tab group the work is
// left to its signal, which arrives at resizeEnd.
bool Layout::onSmartComponentSetVisible (SmartComponent* component, bool)
{
    if (mTabbedGroup == nullptr && mListenComps)
        onSmartComponentResized (component);
    return true;
}

void Layout::onSmartComponentDeleted (SmartComponent* component)
{
    if (component == mLayoutComponent)
    {
        // Its items go with it; the layout must not reach it again.
        mLayoutComponent = nullptr;
        return;
    }
    bool isItem = false;
    for (const auto& item : mItems)
        isItem = isItem || item.mComponent == component;
    if (! isItem)
        return;
    // The item being deleted is left out here. Losing one item ends the whole layout, and the null
    // pointer set below also tells a loop in ResizeChildren or ResizeLayout that is still running
    // to stop.
    for (auto& item : mItems)
        if (item.mComponent != component)
            item.mComponent->RemoveListener (this);
    mItems.clear();
    if (mLayoutComponent != nullptr)
        mLayoutComponent->RemoveListener (this);
    mLayoutComponent = nullptr;
}

//==============================================================================
void Layout::ResizeChildren (bool useLayoutDepth)
{
    if (mLayoutComponent == nullptr)
        return;
    // The former value is put back at the end, so a nested call does not clear the flag for the
    // outer one.
    const bool wasResizing = mResizingChildren;
    mResizingChildren = true;

    const float T = GetLayoutTotalLength();
    const int L = GetLength (mLayoutComponent);
    const int D = GetDepth (mLayoutComponent);
    // The amount by which the items overrun the layout; negative when there is room to fill.
    float X = T - static_cast<float> (L);

    float S = 0.0f;
    for (auto& item : mItems)
    {
        const bool visible = item.mComponent->GetRequiredVisible();
        if (item.mKeepRatio)
        {
            // The length follows the depth: 100 long at depth 50 becomes 160 at depth 80. A zero
            // depth is skipped, since it would divide by zero or wipe out the length for good. The
            // change is charged to X, so the flexible items make up for it.
            const int g = GetDepth (item.mComponent);
            float N = item.mLength;
            if (g != D)
            {
                if (D != 0)
                    N *= static_cast<float> (D);
                if (g != 0)
                    N /= static_cast<float> (g);
            }
            if (visible)
                X += N - item.mLength;
            item.mLength = N;
        }
        else if (! item.mFixed && visible)
            S += item.mLength;
    }

    // The length left for the flexible items, never below 0. With a fixed 100, flexible 200 and
    // 100 and a layout of 340, X is 60, S is 300 and A is 240, so the loop below gives 160 and 80.
    // Hidden flexible items are scaled by the same factor, which keeps their share for when they
    // return.
    const float A = std::max (0.0f, S - std::min (S, X));
    for (auto& item : mItems)
    {
        if (item.mFixed || item.mKeepRatio)
            continue;
        // Items squeezed to nothing keep their proportions. When A is below 1, dividing by S
        // leaves shares that add up to 1, such as 0.75 and 0.25 for 300 and 100. Once there is
        // room again, an A of 200 turns them into 150 and 50.
        if (S < 1.0f)
        {
            if (A >= 1.0f)
                item.mLength *= A;
        }
        else if (A < 1.0f)
            item.mLength /= S;
        else
            item.mLength = item.mLength * A / S;
    }

    int p = 0;
    // s is the exact length of the visible items so far, p the same in whole pixels, and e carries
    // the difference to the next flexible item. Three lengths of 33.33 thus become 33, 34 and 33,
    // which fills 100 instead of 99.
    float e = 0.0f, s = 0.0f;
    for (auto& item : mItems)
    {
        auto* component = item.mComponent;
        // A minimum above the computed length makes e negative, so the next flexible item gives
        // the excess back: a visible 40 raised to 50 takes 10 from it, unless its own minimum
        // forbids that.
        int n = 0;
        if (item.mFixed)
            n = GetLength (component);
        else if (item.mKeepRatio)
            n = static_cast<int> (item.mLength);
        else
            n = std::max (item.mMinLength, static_cast<std::int32_t> (std::lround (item.mLength + e)));
        UpdateBounds (component, p, n, useLayoutDepth ? D : GetDepth (component));
        // Changing the bounds can lead to onSmartComponentDeleted, which may empty mItems under
        // this loop, so neither item nor component may be used after that.
        if (mLayoutComponent == nullptr)
            break;
        // A fixed item decides its own length, so mLength follows the component and not the other
        // way round.
        if (item.mFixed)
            item.mLength = static_cast<float> (GetLength (component));
        if (component->GetRequiredVisible())
        {
            s += item.mLength;
            p += GetLength (component);
            e = s - static_cast<float> (p);
        }
    }
    mResizingChildren = wasResizing;
}

// position and length run along the stacking direction, so a column swaps them with the depth;
// across it each item starts at 0.
void Layout::UpdateBounds (SmartComponent* component, int position, int length, int depth)
{
    if (mLayoutComponent == nullptr)
        return;
    if (mHorizontal)
    {
        mLayoutComponent->UpdateChildRelBounds (component, position, 0, length, depth);
        ChangeBounds (component, position, 0, length, depth);
    }
    else
    {
        mLayoutComponent->UpdateChildRelBounds (component, 0, position, depth, length);
        ChangeBounds (component, 0, position, depth, length);
    }
}

// Restacks the items at their present lengths, then sizes the layout around them. component
// supplies only the depth: in a free column, one 320 wide with visible heights of 100 and 50 makes
// the layout 320 by 150.
void Layout::ResizeLayout (SmartComponent* component)
{
    if (component == nullptr || mLayoutComponent == nullptr)
        return;
    const bool wasResizing = mResizingLayout;
    mResizingLayout = true;
    const int W = mHorizontal ? getLayoutTotalWidth() : component->getWidth();
    const int H = mHorizontal ? component->getHeight() : getLayoutTotalHeight();
    // Taken before the layout changes, so the loop still uses the old depth. A listening layout
    // passes the new one on when the size change below is notified and ResizeChildren runs.
    const int layoutWidth = mLayoutComponent->getWidth();
    const int layoutHeight = mLayoutComponent->getHeight();
    mLayoutComponent->SetParentBounds (W, H);
    int q = 0;
    for (auto& item : mItems)
    {
        auto* c = item.mComponent;
        if (mHorizontal)
        {
            mLayoutComponent->UpdateChildRelBounds (c, q, 0, c->getWidth(), layoutHeight);
            ChangeBounds (c, q, 0, c->getWidth(), layoutHeight);
        }
        else
        {
            mLayoutComponent->UpdateChildRelBounds (c, 0, q, layoutWidth, c->getHeight());
            ChangeBounds (c, 0, q, layoutWidth, c->getHeight());
        }
        // As in ResizeChildren, a null layout means the list may be gone, so the loop must end
        // before it touches c or the next item.
        if (mLayoutComponent == nullptr)
            break;
        if (c->GetRequiredVisible())
        {
            q += GetLength (c);
            logger().buildLog ("gui", 1, mHorizontal ? "update width of layout " : "update height of layout ", q,
                               " by adding component ", c->getName().toStdString());
        }
    }
    ChangeLayoutSize (W, H);
    mResizingLayout = wasResizing;
}

void Layout::ChangeBounds (SmartComponent* component, int x, int y, int w, int h)
{
    component->setBounds (x, y, w, h);
}

// The null check is needed because ResizeLayout gets here even after its loop has stopped for a
// deletion.
void Layout::ChangeLayoutSize (int w, int h)
{
    if (mLayoutComponent != nullptr)
        mLayoutComponent->setSize (w, h);
}

} // namespace DeclarativeUI
} // namespace JuceQuorvelLib
} // namespace Quorvel
