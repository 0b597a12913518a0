/*
 * Links buttons to pages so that choosing one closes the others, and reports the change through
 * signals. Clicks, mouse entry, slots and Show all lead to SetActive or, for a group with a single
 * connection, to SetStatesForToggle, where the one button switches between its page and an
 * optional off page. Components are added through AddConnection, which also registers the numbered
 * slots and starts listening. The group does not own them: it holds references that turn null when
 * a component is destroyed, hence the null checks throughout.
 */
#include "widgets/containers/TabbedGroup.h"

#include "widgets/controls/Button.h"

#include "CException.h"
#include "CLog.h"

#include <algorithm>

namespace Quorvel
{
namespace JuceQuorvelLib
{
using DeclarativeUI::SmartComponent;

const std::string TabbedGroup::sSignal_SwitchVisible = "SwitchVisible";
const std::string TabbedGroup::sSignal_ChangeFinished = "ChangeFinished";
const std::string TabbedGroup::sSignal_ChangeFinishedForComponent = "ChangeFinishedForComponent";
const std::string TabbedGroup::sSlot_AllVisible = "AllVisible";
const std::string TabbedGroup::sSlot_SetActive = "SetActive";
// The names ending in _N are prefixes; AddConnection appends the connection's index, giving for
// example HidePage_2.
const std::string TabbedGroup::sSlot_HidePage_N = "HidePage_";
const std::string TabbedGroup::sSlot_SetActivePage_N = "SetActivePage_";
const std::string TabbedGroup::sSlot_ActivateParameter = "ActivateParameter";
const std::string TabbedGroup::sSlot_ResetParameter = "ResetParameter";
const std::string TabbedGroup::sTagAttribute_SelectOnMouseEntry = "select-on-mouse-entry";
const std::string TabbedGroup::sTagAttribute_SetActiveOnShow = "set-active-on-show";

TabbedGroup::TabbedGroup (const std::string& name, bool selectOnMouseEntry)
    : ISmartComponentListener (name)
    , mSelectOnMouseEntry (selectOnMouseEntry)
{
    RegisterSignal (sSignal_SwitchVisible, DeclarativeUI::e_void_int, &mSignalSwitchVisible);
    RegisterSignal (sSignal_ChangeFinished, DeclarativeUI::e_void_void, &mSignalChangeFinished);
    RegisterSignal (sSignal_ChangeFinishedForComponent, DeclarativeUI::e_void_int, &mSignalChangeFinishedForComponent);
    RegisterSlot (sSlot_AllVisible, std::function<void()> ([this]
                                                           { SetAllVisible(); }));
    // SetActive throws for an invalid index, so the slot calls it through guarded, unlike the
    // AllVisible slot.
    RegisterSlot (sSlot_SetActive,
                  std::function<void (int)> ([this] (int index)
                                             { guarded ("SetActive", [&]
                                                        { SetActive (index); }); }));
}

TabbedGroup::~TabbedGroup()
{
    // watch never stores null, so a null entry here is a component that has died since and needs
    // no deregistration.
    for (auto& component : mWatched)
        if (component != nullptr)
            component->RemoveListener (this);
}

void TabbedGroup::watch (SmartComponent* component)
{
    if (component == nullptr)
        return;
    component->AddListener (this);
    mWatched.emplace_back (component);
}

void TabbedGroup::logGuardFailure (const char* what, const char* error) const
{
    logger().buildLog ("gui", 4, "TabbedGroup ", mListenerName, " ", what, ": ", error);
}

// Null means an index out of range, a connection made without a button, or a button destroyed
// since.
Button* TabbedGroup::GetButton (std::size_t index) const
{
    return index < mConnections.size() ? mConnections[index].button.getComponent() : nullptr;
}

SmartComponent* TabbedGroup::GetPage (std::size_t index) const
{
    return index < mConnections.size() ? mConnections[index].page.getComponent() : nullptr;
}

SmartComponent* TabbedGroup::GetVisiblePage() const
{
    // The off page is not part of mConnections, so it needs its own test; it wins if both it and a
    // connected page are visible.
    if (mOffPage != nullptr && mOffPage->isVisible())
        return mOffPage.getComponent();
    for (const auto& connection : mConnections)
        if (connection.page != nullptr && connection.page->isVisible())
            return connection.page.getComponent();
    return nullptr;
}

void TabbedGroup::AddConnection (Button* button, SmartComponent* page, SmartComponent* offPage)
{
    // An off page turns the group into a two-state toggle, which relies on there being exactly one
    // connection.
    if (mOffPage != nullptr)
        QUORVEL_THROW ("Cannot add another connection when using a tabbed group controlled by one toggle for component "
                       + mListenerName);
    mConnections.push_back ({button, page});
    const int index = static_cast<int> (mConnections.size()) - 1;
    // The index is captured by value, so each slot keeps addressing its own connection after more
    // are added.
    RegisterSlot (sSlot_HidePage_N + std::to_string (index), std::function<void()> ([this, index]
                                                                                    { HidePage (index); }));
    RegisterSlot (sSlot_SetActivePage_N + std::to_string (index),
                  std::function<void()> ([this, index]
                                         { guarded ("SetActivePage", [&]
                                                    { SetActive (index); }); }));

    // The first connection starts switched on with its page open, later ones off and closed, so
    // the group shows one page before any SetActive call.
    const bool first = mConnections.size() == 1;
    if (button != nullptr)
    {
        watch (button);
        button->SetToggleState (first);
    }
    if (page != nullptr)
    {
        watch (page);
        page->OpenOrClose (first ? 1 : 0);
    }
    if (offPage != nullptr)
    {
        mOffPage = offPage;
        watch (offPage);
        // The on state of a one-button group; hiding index 1 only logs, as
        // there is no second connection.
        RegisterSlot (sSlot_HidePage_N + "1", std::function<void()> ([this]
                                                                     { HidePage (1); }));
        RegisterSlot (sSlot_SetActivePage_N + "1",
                      std::function<void()> ([this]
                                             { guarded ("SetActivePage", [&]
                                                        { SetActive (1); }); }));
    }
}

void TabbedGroup::emitSwitched (int index)
{
    mSignalSwitchVisible (index);
    mSignalChangeFinishedForComponent (index);
}

void TabbedGroup::SetActive (int index)
{
    // For a toggle the index is a state, not a position: 0 selects the off page and 1 the
    // connected page. An empty group does not come here and fails the range check below for any
    // index.
    if (mConnections.size() == 1)
    {
        SetStatesForToggle (index > 0);
        return;
    }
    if (index < 0 || index >= static_cast<int> (mConnections.size()))
        QUORVEL_THROW ("Idx " + std::to_string (index) + " not valid for tabbed button group " + mListenerName);
    // The others are closed before the chosen page opens, so two pages of the group are not open
    // together at the end of the call.
    for (std::size_t i = 0; i < mConnections.size(); ++i)
    {
        if (static_cast<int> (i) == index)
            continue;
        if (auto* button = mConnections[i].button.getComponent())
            button->SetToggleState (false);
        if (auto* page = mConnections[i].page.getComponent())
            page->Close ({});
    }
    auto& chosen = mConnections[static_cast<std::size_t> (index)];
    if (chosen.button != nullptr)
        chosen.button->SetToggleState (true);
    if (chosen.page != nullptr)
        chosen.page->Open ({});
    // Set before the signals go out, so that a receiver reading the active index sees the new one.
    mActive = index;
    emitSwitched (index);
}

// Sets button, page and off page from one flag, with the off page always opposite to the page. It
// emits ChangeFinished, not the two signals that carry an index.
void TabbedGroup::SetStatesForToggle (bool on)
{
    if (mOffPage != nullptr)
        mOffPage->OpenOrClose (on ? 0 : 1);
    if (! mConnections.empty())
    {
        if (auto* button = mConnections.front().button.getComponent())
            button->SetToggleState (on);
        if (auto* page = mConnections.front().page.getComponent())
            page->OpenOrClose (on ? 1 : 0);
    }
    // The position of the active connection, so it differs from SetActive's argument: SetActive
    // (1) leaves 0 here, SetActive (0) leaves -1.
    mActive = on ? 0 : -1;
    mSignalChangeFinished();
}

void TabbedGroup::SelectFromGuiAction (SmartComponent* component)
{
    // Pages are watched as well as buttons, so on mouse entry a page can arrive here; the cast
    // filters it out.
    auto* button = dynamic_cast<Button*> (component);
    if (button == nullptr)
        return;
    if (mConnections.size() == 1)
    {
        // The button has already flipped its own state.
        SetStatesForToggle (button->GetToggleState());
        return;
    }
    // The qualified call bypasses overrides, which may treat the index differently:
    // SlidingTabbedGroupControlled::SetActive ignores it and reads the parameter. There is no
    // break, so a button used in two connections activates both in turn and the last one stays
    // open.
    for (std::size_t i = 0; i < mConnections.size(); ++i)
        if (mConnections[i].button == button)
            TabbedGroup::SetActive (static_cast<int> (i));
}

void TabbedGroup::Show (SmartComponent* page)
{
    if (mConnections.size() == 1)
    {
        // Any page other than the off page counts as the on state. This happens whatever
        // mActiveOnShow says, as that flag is tested only for larger groups.
        SetStatesForToggle (page != mOffPage.getComponent());
        return;
    }
    if (! mActiveOnShow)
        return;
    for (std::size_t i = 0; i < mConnections.size(); ++i)
        if (mConnections[i].page == page)
            TabbedGroup::SetActive (static_cast<int> (i));
}

// Opens the components without touching toggle states, mActive or the off page, and without a
// signal.
void TabbedGroup::SetAllVisible()
{
    for (auto& connection : mConnections)
    {
        if (connection.button != nullptr)
            connection.button->Open ({});
        if (connection.page != nullptr)
            connection.page->Open ({});
    }
}

// Closes the button along with its page, so the tab itself disappears. mActive stays as it was and
// no other page is opened instead.
void TabbedGroup::HidePage (int index)
{
    if (index < 0 || index >= static_cast<int> (mConnections.size()))
    {
        logger().buildLog ("gui", 4, "Inavlid index for TabbedGroup::HidePage ", "inIdx = ", index,
                           ", mName = ", mListenerName);
        return;
    }
    auto& connection = mConnections[static_cast<std::size_t> (index)];
    if (connection.button != nullptr)
        connection.button->Close ({});
    if (connection.page != nullptr)
        connection.page->Close ({});
}

void TabbedGroup::onSmartComponentClicked (SmartComponent* element, const juce::MouseEvent&)
{
    if (mSelectOnMouseEntry || element == nullptr)
        return;
    // A click on a watched page is reported here too and must not change the selection.
    const bool isButton = std::any_of (mConnections.begin(), mConnections.end(),
                                       [element] (const SConnection& c)
                                       { return c.button == element; });
    if (isButton)
        SelectFromGuiAction (element);
}

void TabbedGroup::onSmartComponentEntry (SmartComponent* element, const juce::MouseEvent&)
{
    if (mSelectOnMouseEntry)
        SelectFromGuiAction (element);
}

// One deleted component dissolves the whole group, whichever it was. mWatched is kept, so the
// destructor can still deregister from the survivors.
void TabbedGroup::onSmartComponentDeleted (SmartComponent*)
{
    // The registered slots stay; with no connection they find nothing to do.
    mOffPage = nullptr;
    mConnections.clear();
}

} // namespace JuceQuorvelLib
} // namespace Quorvel
