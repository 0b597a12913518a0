#pragma once

#include "TestSupport/WaitUntil.h"

#include <juce_events/juce_events.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <chrono>
#include <functional>

namespace Quorvel
{
namespace TestHost
{

class HostRunLoop;

/** Runs JUCE's message loop of the test process for a while, since nothing else
    dispatches it in a test: timers, async updates and posted messages happen only
    while a test pumps.

    Keeps JUCE's GUI side initialised while it lives; the thread that makes the
    first one becomes JUCE's message thread, and only that thread may pump. With a
    HostRunLoop attached, the plug-ins' descriptors and timers are served in the
    same loop.
*/
class MessagePump
{
public:
    explicit MessagePump (HostRunLoop* runLoop = nullptr);
    ~MessagePump();

    /** Dispatches messages for the given time. */
    void runFor (int milliseconds);

    /** Dispatches messages until condition() holds or timeout passes; answers condition(). */
    bool runUntil (const std::function<bool()>& condition,
                   std::chrono::milliseconds timeout = TestSupport::kWaitLimit);

    /** Dispatches what is pending now, without waiting. */
    void runPending();

private:
    void pumpStep (int milliseconds);

    juce::ScopedJuceInitialiser_GUI juceInitialiser;
    HostRunLoop* runLoop;

    JUCE_DECLARE_NON_COPYABLE (MessagePump)
};

} // namespace TestHost
} // namespace Quorvel
