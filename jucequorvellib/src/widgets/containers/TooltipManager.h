#pragma once

#include "DeclarativeUI/ISmartComponentListener.h"
#include "DeclarativeUI/SmartComponent.h"
#include "widgets/controls/Combobox.h"
#include "widgets/containers/MessageManager.h"
#include "widgets/containers/Tooltip.h"

#include "CLog.h"

#include <map>

namespace Quorvel
{
namespace JuceQuorvelLib
{
/** Watches recorded components and decides when their tooltip shows and
    hides; the subclass decides what is shown. Once shown, the tooltip is shown
    again every 50 ms (with the current text) until the mouse leaves, a click
    or a deletion cleans it. The display (a message manager or a bubble) is not
    owned and must outlive the manager. Message thread only. */
template <class T>
class TooltipManager : public juce::Timer
    , public DeclarativeUI::ISmartComponentListener
{
public:
    static constexpr int kRefreshMs = 50;

    explicit TooltipManager (juce::Component* display)
        : ISmartComponentListener ("Tooltip_Listener")
        , mDisplay (display)
    {
    }

    ~TooltipManager() override
    {
        Clean (kRefreshMs);
        for (auto& entry : mRecorded)
            entry.first->RemoveListener (this);
    }

    /** Starts watching component, taking its tooltip from value. A component
        already recorded keeps its first record (logged). */
    void RecordComponent (DeclarativeUI::SmartComponent* component, T* value)
    {
        if (component == nullptr)
            return;
        if (mRecorded.count (component) != 0)
        {
            logger().buildLog ("gui", 4, "Component already recorded in tooltip manager ",
                               component->getName().toStdString());
            return;
        }
        mRecorded[component] = value;
        component->AddListener (this);
    }

    /** A disabled manager follows the mouse but shows nothing. */
    void SetEnabled (bool enabled) { mEnabled = enabled; }
    bool IsEnabled() const { return mEnabled; }

    /** Hides the display: at once for a message manager, after delayMs for a bubble. */
    void Clean (int delayMs)
    {
        stopTimer();
        if (auto* manager = dynamic_cast<MessageManager*> (mDisplay))
            manager->timerCallback();
        else if (auto* bubble = dynamic_cast<Tooltip*> (mDisplay))
            bubble->Hide (delayMs);
        mCurrent = nullptr;
    }

    virtual void ShowTooltip (T* value) = 0;

    void timerCallback() override
    {
        if (mCurrent != nullptr)
        {
            const auto found = mRecorded.find (mCurrent);
            if (found != mRecorded.end())
                ShowTooltip (found->second);
            else
                logger().buildLog ("gui", 4, "Component ", mCurrent->getName().toStdString(),
                                   " not found in map, should never happened");
        }
        startTimer (kRefreshMs);
    }

    void onSmartComponentClicked (DeclarativeUI::SmartComponent* component, const juce::MouseEvent& event) override
    {
        if (dynamic_cast<Combobox*> (component) != nullptr)
        {
            Clean (kRefreshMs);
            if (mDisplay != nullptr)
            {
                mDisplay->setVisible (false);
                mDisplay->repaint();
            }
            mCurrent = nullptr;
            return;
        }
        onSmartComponentEntry (component, event);
    }

    void onSmartComponentDoubleClicked (DeclarativeUI::SmartComponent* component, const juce::MouseEvent& event) override
    {
        onSmartComponentEntry (component, event);
    }

    void onSmartComponentDrag (DeclarativeUI::SmartComponent* component, const juce::MouseEvent&) override
    {
        if (isTimerRunning())
            return;
        mCurrent = component;
        startTimer (kRefreshMs);
    }

    void onSmartComponentReleased (DeclarativeUI::SmartComponent*, const juce::MouseEvent&) override {}

    void onSmartComponentEntry (DeclarativeUI::SmartComponent* component, const juce::MouseEvent&) override
    {
        mCurrent = component;
        timerCallback();
    }

    void onSmartComponentExit (DeclarativeUI::SmartComponent*, const juce::MouseEvent&) override { Clean (kRefreshMs); }

    void onSmartComponentDeleted (DeclarativeUI::SmartComponent* component) override
    {
        Clean (kRefreshMs);
        mRecorded.erase (component);
    }

    juce::Component* GetDisplay() const { return mDisplay; }
    DeclarativeUI::SmartComponent* GetCurrentComponent() const { return mCurrent; }
    bool IsRecorded (DeclarativeUI::SmartComponent* component) const { return mRecorded.count (component) != 0; }

protected:
    bool mEnabled = true;
    juce::Component* mDisplay;
    std::map<DeclarativeUI::SmartComponent*, T*> mRecorded;
    DeclarativeUI::SmartComponent* mCurrent = nullptr;

private:
    JUCE_DECLARE_NON_COPYABLE (TooltipManager)
};

} // namespace JuceQuorvelLib
} // namespace Quorvel
