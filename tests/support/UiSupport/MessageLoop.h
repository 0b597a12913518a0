#pragma once

#include "TestSupport/WaitUntil.h"

#include <juce_events/juce_events.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>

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

/** Runs JUCE's message loop until every message posted before the call has
    been delivered: a marker posted now comes after them. Where a test waits
    for the asynchronous notices of what it just did (an editor's change, an
    async update, a posted call), not for a time a loaded machine can overrun;
    what those deliveries post in turn may still be pending. */
inline bool pumpPosted (std::chrono::milliseconds timeout = kWaitLimit)
{
    // Shared, so that a marker delivered after a time-out finds its flag.
    auto delivered = std::make_shared<std::atomic<bool>> (false);
    juce::MessageManager::callAsync ([delivered]
                                     { delivered->store (true); });
    return pumpUntil ([delivered]
                      { return delivered->load(); },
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
