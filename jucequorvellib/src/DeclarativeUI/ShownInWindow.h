#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace Quorvel
{
namespace JuceQuorvelLib
{
namespace DeclarativeUI
{
/** Whether component and all its parents are visible up to a component that
    has a window. Use it where juce::Component::isShowing would be asked
    often (timers, meters, every rendered frame): on X11 isShowing also asks
    the server whether the window is minimised, a round trip each time, and an
    editor embedded in a host's window is never minimised by itself. */
inline bool IsShownInWindow (const juce::Component& component)
{
    for (const auto* c = &component; c != nullptr; c = c->getParentComponent())
    {
        if (! c->isVisible())
            return false;
        if (c->getParentComponent() == nullptr)
            return c->getPeer() != nullptr;
    }
    return false;
}

} // namespace DeclarativeUI
} // namespace JuceQuorvelLib
} // namespace Quorvel
