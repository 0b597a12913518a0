#pragma once

#include "DeclarativeUI/ISmartComponentListener.h"
#include "DeclarativeUI/PageSwitchSignals.h"
#include "DeclarativeUI/SmartComponent.h"
#include "DeclarativeUI/SignalInfo.h"
#include "DeclarativeUI/Slots.h"

#include <string>
#include <vector>

namespace Quorvel
{
namespace JuceQuorvelLib
{
class Button;

namespace DeclarativeUI
{
class SmartComponent;
}

/** Shows one page of several: each tab is a toggle button and the page it
    opens; a click on a tab's button (or the mouse entering it, if asked)
    makes that tab active. After each switch it emits
    "ChangeFinishedForComponent" with the active index. */
class TabbedGroup : public DeclarativeUI::ISmartComponentListener
    , public DeclarativeUI::PageSwitchSignals
    , public DeclarativeUI::Slots
{
public:
    static const std::string sSignal_ChangeFinishedForComponent;

    TabbedGroup (const std::string& name, bool selectOnMouseEntry);
    ~TabbedGroup() override;

    /** Whether the group activates its page when it is shown. */
    void SetActiveOnShow (bool on) { mActiveOnShow = on; }
    bool GetActiveOnShow() const { return mActiveOnShow; }

    /** Adds a tab; button and pages may be null. A group driven by one toggle
        (an off page given) takes no further tab: CException. */
    void AddConnection (Button* button, DeclarativeUI::SmartComponent* page, DeclarativeUI::SmartComponent* offPage);

    /** Activates the first tab whose page is page. */
    void Show (DeclarativeUI::SmartComponent* page);

    /** Opens the page of tab index and closes the others; -1 closes every page. */
    virtual void SetActive (int index);
    /** Checks the group against its parameter; nothing for a plain group. */
    virtual void CheckParameter() {}

    int GetActive() const { return mActive; }
    std::size_t GetTabCount() const { return mTabs.size(); }

    void onSmartComponentClicked (DeclarativeUI::SmartComponent* element, const juce::MouseEvent& event) override;
    void onSmartComponentEntry (DeclarativeUI::SmartComponent* element, const juce::MouseEvent& event) override;
    void onSmartComponentDeleted (DeclarativeUI::SmartComponent* element) override;

protected:
    struct STab
    {
        Button* button = nullptr;
        /** Pages belong to the tree, which may go first. */
        juce::Component::SafePointer<DeclarativeUI::SmartComponent> page;
        juce::Component::SafePointer<DeclarativeUI::SmartComponent> offPage;
    };

    int indexOfButton (const DeclarativeUI::SmartComponent* element) const;

    std::vector<STab> mTabs;
    int mActive = -1;
    bool mSelectOnMouseEntry;
    bool mActiveOnShow = true;
    DeclarativeUI::SignalOf<void (int)> mSignalChangeFinished;

    JUCE_DECLARE_NON_COPYABLE (TabbedGroup)
};

} // namespace JuceQuorvelLib
} // namespace Quorvel
