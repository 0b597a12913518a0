#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <string>

namespace Quorvel
{
namespace JuceQuorvelLib
{
namespace DeclarativeUI
{
class SmartComponent;

/** Receives the events of elements it registered with. Callbacks are
    synchronous, on the message thread; the first argument is the element
    that fires. */
class ISmartComponentListener
{
public:
    explicit ISmartComponentListener (std::string name)
        : mListenerName (std::move (name))
    {
    }
    virtual ~ISmartComponentListener() = default;

    virtual void onSmartComponentClicked (SmartComponent* element, const juce::MouseEvent& event) = 0;
    virtual void onSmartComponentDoubleClicked (SmartComponent*, const juce::MouseEvent&) {}
    virtual void onSmartComponentEntry (SmartComponent*, const juce::MouseEvent&) {}
    virtual void onSmartComponentExit (SmartComponent*, const juce::MouseEvent&) {}
    virtual void onSmartComponentPressed (SmartComponent*, const juce::MouseEvent&) {}
    virtual void onSmartComponentReleased (SmartComponent*, const juce::MouseEvent&) {}
    virtual void onSmartComponentDrag (SmartComponent*, const juce::MouseEvent&) {}
    virtual void onSmartComponentMouseMove (SmartComponent*, const juce::MouseEvent&) {}
    virtual void onSmartComponentChanged (SmartComponent*) {}
    virtual void onSmartComponentTextChanged (SmartComponent*) {}
    virtual void onSmartComponentTextValidated (SmartComponent*, bool) {}
    virtual void onSmartComponentResized (SmartComponent*) {}
    virtual void onSmartComponentResizeEnd (SmartComponent*) {}
    virtual void onSmartComponentMoved (SmartComponent*) {}
    /** Asked before an element changes its visibility; false vetoes the change. */
    virtual bool onSmartComponentSetVisible (SmartComponent*, bool /*visible*/) { return true; }
    virtual void onSmartComponentSetShown (SmartComponent*, bool /*shown*/) {}
    /** The element is being destroyed; do not call back into it afterwards. */
    virtual void onSmartComponentDeleted (SmartComponent*) {}
    /** The whole UI tree exists. */
    virtual void onAllGUILoaded() {}

    const std::string& GetListenerName() const { return mListenerName; }

protected:
    std::string mListenerName;

private:
    ISmartComponentListener (const ISmartComponentListener&) = delete;
    ISmartComponentListener& operator= (const ISmartComponentListener&) = delete;
};

} // namespace DeclarativeUI
} // namespace JuceQuorvelLib
} // namespace Quorvel
