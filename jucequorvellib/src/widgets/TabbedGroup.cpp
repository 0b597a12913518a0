/*
 * Keeps a list of tabs in step with their toggle buttons and pages. AddConnection fills the list
 * and listens to the buttons; clicks, mouse entry and Show are turned into an index for the
 * virtual SetActive, so a subclass can step into those switches. SetActive stores the index,
 * updates pages and buttons, and emits the signal last.
 */
#include "widgets/TabbedGroup.h"

#include "DeclarativeUI/SmartComponent.h"
#include "widgets/Button.h"

#include "CException.h"

namespace Quorvel
{
namespace JuceQuorvelLib
{
const std::string TabbedGroup::sSignal_ChangeFinishedForComponent = "ChangeFinishedForComponent";

TabbedGroup::TabbedGroup (const std::string& name, bool selectOnMouseEntry)
    : ISmartComponentListener (name)
    , mSelectOnMouseEntry (selectOnMouseEntry)
{
    RegisterSignal (sSignal_ChangeFinishedForComponent, DeclarativeUI::e_void_int, &mSignalChangeFinished);
}

// Buttons destroyed earlier were set to null by onSmartComponentDeleted, so RemoveListener is
// called only on those still alive.
TabbedGroup::~TabbedGroup()
{
    for (auto& tab : mTabs)
        if (tab.button != nullptr)
            tab.button->RemoveListener (this);
}

void TabbedGroup::AddConnection (Button* button, DeclarativeUI::SmartComponent* page,
                                 DeclarativeUI::SmartComponent* offPage)
{
    // Tested before anything is stored, so a refused tab leaves the list and the listeners
    // unchanged.
    if (! mTabs.empty() && mTabs.back().offPage.getComponent() != nullptr)
        QUORVEL_THROW ("Tabbed group " + mListenerName + " is driven by one toggle and takes no further tab");
    STab tab;
    tab.button = button;
    tab.page = page;
    tab.offPage = offPage;
    mTabs.push_back (tab);
    if (button != nullptr)
        button->AddListener (this);
}

void TabbedGroup::Show (DeclarativeUI::SmartComponent* page)
{
    for (std::size_t i = 0; i < mTabs.size(); ++i)
        if (mTabs[i].page == page)
        {
            SetActive (static_cast<int> (i));
            return;
        }
}

void TabbedGroup::SetActive (int index)
{
    // Too large an index changes nothing and emits nothing; a negative one passes and leaves no
    // tab active.
    if (index >= static_cast<int> (mTabs.size()))
        return;
    mActive = index;
    for (std::size_t i = 0; i < mTabs.size(); ++i)
    {
        auto& tab = mTabs[i];
        const bool active = static_cast<int> (i) == index;
        if (! active && tab.page != nullptr)
            tab.page->Close ({});
        // An off page is the reverse of its tab: with one toggle, index 0 closes it and index -1
        // opens it.
        if (tab.offPage != nullptr)
            active ? tab.offPage->Close ({}) : tab.offPage->Open ({});
        if (tab.button != nullptr)
            tab.button->SetToggleState (active);
    }
    // Opened after the loop, so the other tabs' pages are closed before the new one appears.
    if (index >= 0 && mTabs[static_cast<std::size_t> (index)].page != nullptr)
        mTabs[static_cast<std::size_t> (index)].page->Open ({});
    mSignalChangeFinished (index);
}

int TabbedGroup::indexOfButton (const DeclarativeUI::SmartComponent* element) const
{
    // A null element must not match, since a tab may have no button.
    for (std::size_t i = 0; i < mTabs.size(); ++i)
        if (element != nullptr && mTabs[i].button == element)
            return static_cast<int> (i);
    return -1;
}

void TabbedGroup::onSmartComponentClicked (DeclarativeUI::SmartComponent* element, const juce::MouseEvent&)
{
    const int index = indexOfButton (element);
    if (index < 0)
        return;
    // A single toggle with an off page switches between its two pages.
    if (mTabs.size() == 1 && mTabs.front().offPage.getComponent() != nullptr && mActive == 0)
        SetActive (-1);
    else
        SetActive (index);
}

void TabbedGroup::onSmartComponentEntry (DeclarativeUI::SmartComponent* element, const juce::MouseEvent& event)
{
    if (mSelectOnMouseEntry && indexOfButton (element) >= 0)
        onSmartComponentClicked (element, event);
}

void TabbedGroup::onSmartComponentDeleted (DeclarativeUI::SmartComponent* element)
{
    // The whole list is searched because one button may serve several tabs.
    for (auto& tab : mTabs)
    {
        if (tab.button == element)
            tab.button = nullptr;
    }
}

} // namespace JuceQuorvelLib
} // namespace Quorvel
