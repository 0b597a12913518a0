#pragma once

#include "TestSupport/WaitUntil.h"

#include <juce_events/juce_events.h>

#include <chrono>
#include <functional>

namespace Quorvel
{
namespace TestSupport
{
/** Runs JUCE's message loop until condition() holds or timeout has passed;
    answers condition(). Nothing else dispatches messages in a test, so timers,
    async updates and posted calls happen only while the message thread pumps.
    Header-only, so that it runs on whichever JUCE the program links. */
inline bool pumpUntil (const std::function<bool()>& condition, std::chrono::milliseconds timeout = kWaitLimit)
{
    return pollUntil (
        condition, []
        { juce::MessageManager::getInstance()->runDispatchLoopUntil (5); },
        timeout);
}

/** Runs JUCE's message loop for the given time: where a test lets pending work
    happen or shows that something does not. */
inline void pumpFor (std::chrono::milliseconds duration)
{
    pumpUntil ([]
               { return false; },
               duration);
}

} // namespace TestSupport
} // namespace Quorvel
