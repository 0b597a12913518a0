/*
 * Stacks row components vertically and keeps a selection of row indices driven by clicks and keys.
 * Rows come from the loaded children or from Insert, and mItems records for each whether it is
 * shown and whether the list must delete it. mSelected holds the selected indices in the order
 * they were added, and mCurrentIndex the one reported as last active. In fit mode, a row that is
 * resized, or shown or hidden through SetValid, makes ReorganizeToFit restack the rows from there
 * and set the list's height, while the list's width is pushed down to the rows.
 */
#include "widgets/containers/SCList.h"

#include "AColour.h"
#include "DeclarativeUI/SShared.h"
#include "DeclarativeUI/UIBuilderUtils.h"

#include "CLog.h"
#include "xml/xml_tools.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace Quorvel
{
namespace JuceQuorvelLib
{
using DeclarativeUI::SmartComponent;

const std::string SCList::sTagNode = "sclist";
const std::string SCList::sTagNode_Child = "Item";
const std::string SCList::sTagNode_Child_Clean = "Clean";
const std::string SCList::sTagAttribute_FitOnChildResize = "fit-on-child-resize";
const std::string SCList::sTagAttribute_AllowEmptySelection = "allow-empty-selection";
const std::string SCList::sTagAttribute_MultiSelectOrder = "multi-select-order";
const std::string SCList::sTagAttribute_ActiveColor = "active-color";
const std::string SCList::sSignal_LastActive = "SCList_LastActive";
const std::string SCList::sSignal_CleanItem = "SCList_CleanItem";

SCList::SCList (const std::string& name)
    : SmartComponent (name)
    , ISmartComponentListener (name + "_Listener")
{
    // Key state changes go to the focused component, so keyStateChanged depends on this.
    setWantsKeyboardFocus (true);
    RegisterSignal (sSignal_LastActive, DeclarativeUI::e_void_string_int, &mSignalLastActive);
    RegisterSignal (sSignal_CleanItem, DeclarativeUI::e_void_string_int, &mSignalCleanItem);
}

SCList::~SCList()
{
    DeleteAll();
}

SCList* SCList::Create (const void* xmlNode, const std::string& title, const DeclarativeUI::SShared& shared)
{
    const auto* node = AsXmlNode (xmlNode);
    auto list = std::make_unique<SCList> (title);
    ElementAttributes read (node, title, shared);
    read.NameBooleanNodeAs (title);
    const auto flag = [&] (const std::string& name, bool fallback)
    { return read.Bool (name, fallback); };
    list->SetFitOnChildResize (flag (sTagAttribute_FitOnChildResize, false));
    list->AllowEmptySelection (flag (sTagAttribute_AllowEmptySelection, true));
    // The attribute says whether the current item stays; the order mode says the opposite.
    list->SetMultipleSelectionOrder (flag (sTagAttribute_MultiSelectOrder, false) ? 0 : 1);
    if (const auto* colour = node->first_attribute (sTagAttribute_ActiveColor.c_str()))
        list->setActiveColor (read.Colour (colour));
    return list.release();
}

//==============================================================================
void SCList::setActiveColor (juce::Colour colour)
{
    mActiveColour = colour;
    // Transparent black stands for "no active colour" and turns off the recolouring in both
    // setColorCurrentIdx and resetBgColour.
    mHasActiveColour = colour != juce::Colours::transparentBlack;
}

void SCList::setColorCurrentIdx (int index)
{
    if (! mHasActiveColour || index < 0 || index >= static_cast<int> (mItems.size()))
        return;
    auto* component = mItems[static_cast<std::size_t> (index)].component;
    if (component == nullptr)
        return;
    // The first item coloured gives its own background back to deselected ones.
    if (mInactiveColour == juce::Colours::transparentBlack)
        mInactiveColour = component->GetBackgroundColor();
    // Has to follow the capture above; the other way round, the active colour itself would be
    // saved as the inactive one.
    component->SetBackgroundColor (mActiveColour);
    component->repaint();
}

void SCList::resetBgColour (int index)
{
    if (! mHasActiveColour || index < 0 || index >= static_cast<int> (mItems.size()))
        return;
    if (auto* component = mItems[static_cast<std::size_t> (index)].component)
    {
        // One saved colour serves the whole list, so a row whose own background differed from that
        // of the first coloured row takes that row's background here.
        component->SetBackgroundColor (mInactiveColour);
        component->repaint();
    }
}

void SCList::restoreSelection()
{
    // Colours are reset first because mSelected is the only record of which rows were highlighted.
    for (const int index : mSelected)
        resetBgColour (index);
    mSelected.clear();
    mCurrentIndex = -1;
}

//==============================================================================
void SCList::SetActiveIndex (int index, bool emit)
{
    // An empty list has no item to make current.
    if (mItems.empty())
        return;
    setColorCurrentIdx (index);
    mCurrentIndex = std::clamp (index, 0, static_cast<int> (mItems.size()) - 1);
    // The index is added to the selection, not put in its place, so a caller that wants a single
    // selected row calls restoreSelection or clearCurrentIdx beforehand.
    mSelected.push_back (mCurrentIndex);
    if (emit)
        mSignalLastActive (SmartComponent::getName().toStdString(), mCurrentIndex);
}

void SCList::clearCurrentIdx()
{
    restoreSelection();
}

// Toggles one row and leaves the rest of the selection alone.
void SCList::HandleComandClick (int index)
{
    const auto found = std::find (mSelected.begin(), mSelected.end(), index);
    const std::string name = SmartComponent::getName().toStdString();
    if (found == mSelected.end())
    {
        // Order 1 makes the added row current. Order 0 adds it to the selection but reports the
        // row that was current before.
        if (mMultipleSelectionOrder == 1)
            SetActiveIndex (index, true);
        else
        {
            mSelected.push_back (index);
            mSignalLastActive (name, mCurrentIndex);
        }
        return;
    }
    // With empty selection disallowed, a click on the last selected row is ignored and nothing is
    // emitted.
    if (mSelected.size() == 1 && ! mAllowEmptySelection)
        return;
    resetBgColour (index);
    mSelected.erase (found);
    // With nothing left there is no row to report, so this path ends without a signal.
    if (mSelected.empty())
    {
        mCurrentIndex = -1;
        return;
    }
    // The replacement is the most recently added row that remains. With 2, 5 and 7 selected in
    // that order, order 1 and 7 removed, 5 becomes current; in order 0 with 2 current, removing 5
    // leaves 2 current.
    if (index == mCurrentIndex || mMultipleSelectionOrder == 1)
        mCurrentIndex = mSelected.back();
    mSignalLastActive (name, mCurrentIndex);
}

int SCList::indexOf (const SmartComponent* component) const
{
    // Rows may hold a null component, so a null argument is kept from matching one of them and
    // gives -1.
    for (std::size_t i = 0; i < mItems.size(); ++i)
        if (component != nullptr && mItems[i].component == component)
            return static_cast<int> (i);
    return -1;
}

void SCList::onSmartComponentClicked (SmartComponent* component, const juce::MouseEvent& event)
{
    const std::string name = SmartComponent::getName().toStdString();
    for (std::size_t i = 0; i < mItems.size(); ++i)
    {
        auto* item = mItems[i].component;
        const int index = static_cast<int> (i);
        // Tested before the row itself: a click on a row's clean element reports that row and
        // leaves the selection as it was.
        if (item != nullptr && component != nullptr && component == GetClean (item))
        {
            mSignalCleanItem (name, index);
            return;
        }
        if (item == nullptr || component != item)
            continue;
        if (event.mods.isCommandDown())
            HandleComandClick (index);
        else if (event.mods.isShiftDown() && mCurrentIndex >= 0)
        {
            // Saved because restoreSelection resets mCurrentIndex to -1. With row 2 current and a
            // shift-click on row 5, the loop adds 3, 4 and 5, and the final call adds 2, so the
            // next shift-click again extends from 2.
            const int anchor = mCurrentIndex;
            restoreSelection();
            for (int k = std::min (index, anchor); k <= std::max (index, anchor); ++k)
            {
                if (k == anchor)
                    continue;
                setColorCurrentIdx (k);
                mCurrentIndex = k;
                mSelected.push_back (k);
            }
            // The anchor ends current and last, reported once.
            SetActiveIndex (anchor, true);
        }
        else
        {
            restoreSelection();
            SetActiveIndex (index, true);
        }
        return;
    }
}

//==============================================================================
std::size_t SCList::getValidComponentsSize() const
{
    // The count is raised to at least 0 before the cast, since a negative int would turn into a
    // huge unsigned size.
    return std::min (mItems.size(), static_cast<std::size_t> (std::max (mVisibleCount, 0)));
}

void SCList::HandleKeys (bool up, bool down, bool pageUp, bool pageDown)
{
    const int current = mCurrentIndex;
    const int count = static_cast<int> (getValidComponentsSize());
    // A page is a tenth of the rows, rounded up so that short lists still move: 25 rows give 3,
    // and 4 rows give 1.
    const int step = static_cast<int> (std::ceil (static_cast<float> (count) / 10.0f));
    int next = 0;
    const char* what = nullptr;
    // If several keys are held, the first in this chain wins. With no current row (-1), up and
    // down both lead to index 0.
    if (up)
    {
        next = std::max (current - 1, 0);
        what = "Upkey pressed on SCList ";
    }
    else if (down)
    {
        next = std::min (count - 1, current + 1);
        what = "Downkey pressed on SCList ";
    }
    else if (pageUp)
    {
        next = std::max (current - step, 0);
        what = "pageUpKey pressed on SCList ";
    }
    else if (pageDown)
    {
        next = std::min (count - 1, current + step);
        what = "pageDownKey pressed on SCList ";
    }
    // Leaves the selection untouched when none of the four keys is held or the list has no rows to
    // move to.
    if (what == nullptr || count < 1)
        return;
    // Comes after next is computed from the old index, and before SetActiveIndex, which would
    // otherwise add to the old selection.
    clearCurrentIdx();
    SetActiveIndex (next, true);
    logger().buildLog ("gui", 2, what, SmartComponent::getName().toStdString(), ", current idx = ", mCurrentIndex);
}

bool SCList::keyStateChanged (bool)
{
    using Key = juce::KeyPress;
    // Runs for key releases as well as presses, so the keys are polled here and HandleKeys sorts
    // out whether one of them is down.
    HandleKeys (Key::isKeyCurrentlyDown (Key::upKey), Key::isKeyCurrentlyDown (Key::downKey),
                Key::isKeyCurrentlyDown (Key::pageUpKey), Key::isKeyCurrentlyDown (Key::pageDownKey));
    return true;
}

//==============================================================================
SmartComponent* SCList::GetClean (const SmartComponent* item)
{
    if (item == nullptr)
        return nullptr;
    // The clean element is found by name: a row called "list_Item_1" has "list_Item_1_Clean".
    return item->GetChild (item->getName().toStdString() + "_" + sTagNode_Child_Clean, false, 0);
}

void SCList::UpdateAfterChildrenLoading()
{
    const std::string prefix = SmartComponent::getName().toStdString() + "_" + sTagNode_Child + "_";
    // Numbering starts at 1 and the first gap ends the search: with items 1, 2 and 4, only 1 and 2
    // become rows.
    for (int i = 1;; ++i)
    {
        auto* item = GetChild (prefix + std::to_string (i), false, 0);
        if (item == nullptr)
            break;
        // The last field marks the row as not owned, so removeBack detaches its listeners but does
        // not delete it.
        mItems.push_back ({true, item, false});
        ++mVisibleCount;
        item->AddListener (this);
        if (auto* clean = GetClean (item))
            clean->AddListener (this);
    }
}

bool SCList::onSmartComponentSetVisible (SmartComponent* component, bool visible)
{
    // Compares with the component's present state, so a request that changes nothing does not
    // shift the count.
    if (component != nullptr && visible != component->isVisible())
        mVisibleCount += visible ? 1 : -1;
    return true;
}

void SCList::onSmartComponentResized (SmartComponent* component)
{
    // Rows moved or resized during a restack may report back here; the flag stops them from
    // starting another one.
    if (! mFitOnChildResize || mReorganizing)
        return;
    const int index = indexOf (component);
    if (index >= 0)
        ReorganizeToFit (index);
}

void SCList::ReorganizeToFit (int first)
{
    if (first < 0 || mReorganizing)
        return;
    // Restores the flag on each way out, including the early return below.
    const juce::ScopedValueSetter<bool> reorganizing (mReorganizing, true);
    // Checked before anything moves, so a bad index leaves rows and count alone.
    const bool previousMissing = first > 0
        && (static_cast<std::size_t> (first - 1) >= mItems.size()
            || mItems[static_cast<std::size_t> (first - 1)].component == nullptr);
    // An index equal to the row count is valid: no row moves, but the height is still brought to
    // the bottom of the last shown row. With 3 rows, 3 is accepted and 4 is logged and refused.
    if (static_cast<std::size_t> (first) > mItems.size() || previousMissing)
    {
        logger().buildLog ("gui", 4, "SCList: ReorganizeToFit called with invalid index ", first, " (size = ",
                           mItems.size(), ")");
        return;
    }
    // Rows continue below the nearest shown row before first: a hidden row
    // keeps its old place and would leave a gap.
    int y = 0;
    for (int i = first - 1; i >= 0; --i)
    {
        const auto& previous = mItems[static_cast<std::size_t> (i)];
        if (previous.component != nullptr && previous.visible && previous.component->isVisible())
        {
            y = previous.component->getBottom();
            break;
        }
    }
    // Take three rows, each 20 high, where row 1 grows to 50. Starting at 1, y is 20, row 1 ends
    // at 70, row 2 moves to 70 and the list becomes 90 high.
    for (std::size_t i = static_cast<std::size_t> (first); i < mItems.size(); ++i)
    {
        auto& item = mItems[i];
        if (item.component == nullptr || ! item.visible || ! item.component->isVisible())
            continue;
        if (item.component->getY() != y)
            item.component->setTopLeftPosition (item.component->getX(), y);
        y = item.component->getBottom();
    }
    // The count covers the whole list, whatever the first row moved.
    mVisibleCount = static_cast<int> (
        std::count_if (mItems.begin(), mItems.end(), [] (const SItem& item)
                       { return item.component != nullptr && item.visible && item.component->isVisible(); }));
    // Still under mReorganizing, so row resizes that follow from this are ignored. With no shown
    // row, y is 0 and the list collapses to no height.
    setSize (getWidth(), y);
}

void SCList::SetValid (SmartComponent* component, bool visible)
{
    for (std::size_t i = 0; i < mItems.size(); ++i)
    {
        auto& item = mItems[i];
        if (component == nullptr || item.component != component)
            continue;
        // Taken before the flag is overwritten, so that repeating the same state causes no
        // restack.
        const bool changed = item.visible != visible;
        item.visible = visible;
        // Must come before ReorganizeToFit, which asks the component itself whether it is visible.
        component->setVisible (visible);
        if (mFitOnChildResize && changed)
            ReorganizeToFit (static_cast<int> (i));
    }
}

void SCList::BoundsChanged()
{
    if (! mFitOnChildResize)
    {
        SmartComponent::BoundsChanged();
        return;
    }
    // Width goes from the list to its rows and each row keeps its height; the list's height comes
    // from ReorganizeToFit instead.
    for (auto& item : mItems)
        if (item.component != nullptr)
            item.component->setSize (getWidth(), item.component->getHeight());
    ResizeDrawables();
    mSignalHeightChanged (getHeight());
    mSignalWidthChanged (getWidth());
}

//==============================================================================
int SCList::bottomOfLastItem() const
{
    // The last row counts even when hidden. An empty list gives 0, which places the first row at
    // the top.
    if (mItems.empty() || mItems.back().component == nullptr)
        return 0;
    return mItems.back().component->getBottom();
}

void SCList::Insert (std::vector<std::unique_ptr<SmartComponent>>& components)
{
    for (auto& owned : components)
    {
        if (owned == nullptr)
            continue;
        auto* component = owned.release();
        // bottomOfLastItem is read again for each row, so every new one lands below the row just
        // added.
        component->setBounds (0, bottomOfLastItem(), getWidth(), component->getHeight());
        addAndMakeVisible (component);
        component->AddListener (this);
        // The list now owns the released pointer, and removeBack deletes it.
        mItems.push_back ({true, component, true});
    }
    components.clear();
}

void SCList::Insert (std::unique_ptr<SmartComponent> owned, bool visible)
{
    if (owned == nullptr)
    {
        logger().buildLog ("gui", 3, "Attemp to insert a nullptr in SCList ", mListenerName);
        return;
    }
    auto* component = owned.release();
    component->setBounds (0, bottomOfLastItem(), getWidth(), component->getHeight());
    component->setVisible (visible);
    addChildComponent (component);
    mItems.push_back ({visible, component, true});
    component->AddListener (this);
    // Only ever grows the list: a row ending at 120 in a list 100 high makes it 120, while a
    // hidden row leaves the height alone.
    if (mFitOnChildResize && visible && component->getBottom() > getHeight())
        setSize (getWidth(), component->getBottom());
}

void SCList::removeBack()
{
    // The list must not be empty, which both callers check. The entry is copied because pop_back
    // destroys it, and popped first so that callbacks during the teardown no longer find the row.
    const auto item = mItems.back();
    mItems.pop_back();
    if (item.component == nullptr)
        return;
    item.component->RemoveListener (this);
    // Looked up through the row, so this has to happen before the row is deleted.
    if (auto* clean = GetClean (item.component))
        clean->RemoveListener (this);
    if (item.owned)
    {
        removeChildComponent (item.component);
        delete item.component;
    }
}

void SCList::DeleteBack (bool resize, int count)
{
    // A count larger than the list simply empties it.
    for (int i = 0; i < count && ! mItems.empty(); ++i)
        removeBack();
    if (resize)
        setSize (getWidth(), bottomOfLastItem());
}

void SCList::DeleteAll()
{
    while (! mItems.empty())
        removeBack();
    mSelected.clear();
}

SmartComponent* SCList::GetComponent (int index) const
{
    // A bad index throws here, whereas GetCurrentComponent answers with null.
    if (index < 0 || index >= static_cast<int> (mItems.size()))
        throw std::out_of_range ("SCList::GetComponent index " + std::to_string (index));
    return mItems[static_cast<std::size_t> (index)].component;
}

SmartComponent* SCList::GetCurrentComponent() const
{
    // The upper bound matters because DeleteBack and DeleteAll leave mCurrentIndex unchanged, so
    // it can exceed the rows that remain.
    if (mCurrentIndex < 0 || mCurrentIndex >= static_cast<int> (mItems.size()))
        return nullptr;
    return mItems[static_cast<std::size_t> (mCurrentIndex)].component;
}

} // namespace JuceQuorvelLib
} // namespace Quorvel
