#pragma once

#include "DeclarativeUI/SignalConnector.h"
#include "DeclarativeUI/SmartComponent.h"

#include <string>
#include <vector>

namespace Quorvel
{
namespace JuceQuorvelLib
{
namespace DeclarativeUI
{
/** child placed at bounds in parent, shown and listed in the parent's map, in the
    order the builder adds children; the parent owns it. */
inline SmartComponent* AddChild (SmartComponent& parent, SmartComponent* child, juce::Rectangle<int> bounds)
{
    child->setBounds (bounds);
    parent.addAndMakeVisible (child);
    parent.AddChildInMap (child);
    return child;
}

/** A new plain child named name, added as AddChild does. */
inline SmartComponent* AddChild (SmartComponent& parent, const std::string& name, juce::Rectangle<int> bounds)
{
    return AddChild (parent, new SmartComponent (name), bounds);
}

/** Writes every listener callback it receives into a shared trace. */
class TraceListener : public ISmartComponentListener
{
public:
    TraceListener (std::vector<std::string>& trace, std::string name, bool allowVisibility = true)
        : ISmartComponentListener (name)
        , mTrace (trace)
        , mAllowVisibility (allowVisibility)
    {
    }

    void onSmartComponentClicked (SmartComponent*, const juce::MouseEvent&) override { add ("clicked"); }
    void onSmartComponentPressed (SmartComponent*, const juce::MouseEvent&) override { add ("pressed"); }
    void onSmartComponentReleased (SmartComponent*, const juce::MouseEvent&) override { add ("released"); }
    void onSmartComponentDrag (SmartComponent*, const juce::MouseEvent&) override { add ("drag"); }
    void onSmartComponentEntry (SmartComponent*, const juce::MouseEvent&) override { add ("entry"); }
    void onSmartComponentMouseMove (SmartComponent*, const juce::MouseEvent&) override { add ("move"); }
    void onSmartComponentDoubleClicked (SmartComponent*, const juce::MouseEvent&) override { add ("double"); }
    bool onSmartComponentSetVisible (SmartComponent*, bool visible) override
    {
        add (std::string ("visible?") + (visible ? "1" : "0"));
        return mAllowVisibility;
    }
    void onSmartComponentSetShown (SmartComponent* element, bool shown) override
    {
        add ("shown:" + element->getName().toStdString() + (shown ? "1" : "0"));
    }
    void onSmartComponentDeleted (SmartComponent* element) override
    {
        add ("deleted:" + element->getName().toStdString() + ":" + std::to_string (element->GetChildCount()));
    }

private:
    void add (const std::string& event) { mTrace.push_back (mListenerName + "." + event); }

    std::vector<std::string>& mTrace;
    bool mAllowVisibility;
};

/** Slots that write the signals an element emits into the same trace. */
class SignalTrace
{
public:
    explicit SignalTrace (std::vector<std::string>& trace)
        : mTrace (trace)
    {
    }

    /** Connects every named void, int or string signal of the element. */
    void Listen (SmartComponent& element, const std::vector<std::string>& names)
    {
        for (const auto& name : names)
        {
            FunctionType type{};
            if (! element.GetType (name, type))
                continue;
            if (! mSlots.IsExisting (name))
            {
                if (type == e_void_void)
                    mSlots.RegisterSlot (name, std::function<void()> ([this, name]
                                                                      { mTrace.push_back (name); }));
                else if (type == e_void_int)
                    mSlots.RegisterSlot (name, std::function<void (int)> ([this, name] (int v)
                                                                          { mTrace.push_back (name + ":" + std::to_string (v)); }));
                else if (type == e_void_string)
                    mSlots.RegisterSlot (name, std::function<void (const std::string&)> ([this, name] (const std::string& v)
                                                                                         { mTrace.push_back (name + ":" + v); }));
            }
            SignalConnector (&element, &mSlots).Connect (name, name);
        }
    }

private:
    std::vector<std::string>& mTrace;
    Slots mSlots;
};

/** A mouse event at (x, y) of the element, from the desktop's main mouse source. */
inline juce::MouseEvent MouseAt (SmartComponent& element, int x, int y)
{
    auto& desktop = juce::Desktop::getInstance();
    const juce::Point<float> position (static_cast<float> (x), static_cast<float> (y));
    return juce::MouseEvent (desktop.getMainMouseSource(), position, {}, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, &element,
                             &element, juce::Time::getCurrentTime(), position, juce::Time::getCurrentTime(), 1, false);
}

} // namespace DeclarativeUI
} // namespace JuceQuorvelLib
} // namespace Quorvel
