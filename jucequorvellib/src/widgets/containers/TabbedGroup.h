#pragma once

#include "DeclarativeUI/ISmartComponentListener.h"
#include "DeclarativeUI/PageSwitchSignals.h"
#include "DeclarativeUI/SignalInfo.h"
#include "DeclarativeUI/SmartComponent.h"
#include "DeclarativeUI/Slots.h"

#include <string>
#include <vector>

namespace Quorvel
{
namespace JuceQuorvelLib
{
class Button;

/** Ties toggle buttons to pages so that exactly one page shows: the page of
    the button that is on. With a single button the group is a show/hide
    switch, optionally showing an "off" page while the button is off.

    The group owns none of the components; it listens to every button and page
    it is given and stops listening when it goes. Message thread only. */
class TabbedGroup : public DeclarativeUI::ISmartComponentListener
    , public DeclarativeUI::PageSwitchSignals
    , public DeclarativeUI::Slots
{
public:
    static const std::string sSignal_SwitchVisible;
    static const std::string sSignal_ChangeFinished;
    static const std::string sSignal_ChangeFinishedForComponent;
    static const std::string sSlot_AllVisible;
    static const std::string sSlot_SetActive;
    /** Prefixes of the per-connection slots, followed by the connection index. */
    static const std::string sSlot_HidePage_N;
    static const std::string sSlot_SetActivePage_N;
    static const std::string sSlot_ActivateParameter;
    static const std::string sSlot_ResetParameter;
    static const std::string sTagAttribute_SelectOnMouseEntry;
    static const std::string sTagAttribute_SetActiveOnShow;

    TabbedGroup (const std::string& name, bool selectOnMouseEntry);
    ~TabbedGroup() override;

    /** Whether the initial activation runs and Show may switch pages. */
    void SetActiveOnShow (bool on) { mActiveOnShow = on; }
    bool GetActiveOnShow() const { return mActiveOnShow; }

    /** Adds a connection; any pointer may be null. The first connection starts
        active, every later one inactive. A group driven by one toggle (an off
        page given) takes no further connection: CException. */
    void AddConnection (Button* button, DeclarativeUI::SmartComponent* page, DeclarativeUI::SmartComponent* offPage);

    /** Activates the connection(s) showing page; on a one-button group, shows
        the page or the off page. */
    void Show (DeclarativeUI::SmartComponent* page);
    /** Opens every button and page. */
    void SetAllVisible();
    /** Closes a connection's button and page; a bad index is only logged. */
    void HidePage (int index);

    /** Checks the group against its parameter; nothing for a plain group. */
    virtual void CheckParameter() {}
    /** Opens the page of connection index and closes the others; with one
        connection, index > 0 turns the switch on. A bad index: CException. */
    virtual void SetActive (int index);
    /** Follows a click (or entry) on one of the buttons. */
    virtual void SelectFromGuiAction (DeclarativeUI::SmartComponent* component);
    /** The one-button form: shows the page when on, the off page when off. */
    virtual void SetStatesForToggle (bool on);

    /** The connection last made active, -1 before any activation or while a
        one-button group is off. */
    int GetActive() const { return mActive; }
    std::size_t GetTabCount() const { return mConnections.size(); }
    Button* GetButton (std::size_t index) const;
    DeclarativeUI::SmartComponent* GetPage (std::size_t index) const;
    DeclarativeUI::SmartComponent* GetOffPage() const { return mOffPage.getComponent(); }
    /** The page on screen: the off page when visible, else the first visible
        connection page; null when none. */
    DeclarativeUI::SmartComponent* GetVisiblePage() const;

    void onSmartComponentClicked (DeclarativeUI::SmartComponent* element, const juce::MouseEvent& event) override;
    void onSmartComponentEntry (DeclarativeUI::SmartComponent* element, const juce::MouseEvent& event) override;
    void onSmartComponentDeleted (DeclarativeUI::SmartComponent* element) override;

protected:
    struct SConnection
    {
        juce::Component::SafePointer<Button> button;
        juce::Component::SafePointer<DeclarativeUI::SmartComponent> page;
    };

    /** Starts listening to a component, remembered so that the destructor can
        stop even after the connection list was emptied. */
    void watch (DeclarativeUI::SmartComponent* component);
    /** Runs an activation asked for by a slot or a model update, where an
        exception has nobody to catch it: a bad index is logged instead. */
    template <class Function>
    void guarded (const char* what, Function&& function);
    void emitSwitched (int index);
    void logGuardFailure (const char* what, const char* error) const;

    std::vector<SConnection> mConnections;
    juce::Component::SafePointer<DeclarativeUI::SmartComponent> mOffPage;
    std::vector<juce::Component::SafePointer<DeclarativeUI::SmartComponent>> mWatched;
    int mActive = -1;
    bool mSelectOnMouseEntry;
    bool mActiveOnShow = true;
    DeclarativeUI::SignalOf<void (int)> mSignalSwitchVisible;
    DeclarativeUI::SignalOf<void()> mSignalChangeFinished;
    DeclarativeUI::SignalOf<void (int)> mSignalChangeFinishedForComponent;

    JUCE_DECLARE_NON_COPYABLE (TabbedGroup)
};

template <class Function>
void TabbedGroup::guarded (const char* what, Function&& function)
{
    try
    {
        function();
    }
    catch (const std::exception& error)
    {
        logGuardFailure (what, error.what());
    }
}

} // namespace JuceQuorvelLib
} // namespace Quorvel
