/*
 * Drives JUCE's message loop in short slices, and an attached HostRunLoop after each slice. The
 * timed, conditional and pending-only runs all go through pumpStep(), so both loops are served on
 * the calling thread, which must be the message thread.
 */
#include "TestHost/MessagePump.h"

#include "TestHost/HostRunLoop.h"

namespace Quorvel
{
namespace TestHost
{

MessagePump::MessagePump (HostRunLoop* runLoopToServe)
    : runLoop (runLoopToServe)
{
}

MessagePump::~MessagePump()
{
    // Work posted by the test's objects must not outlive them in the queue.
    runPending();
}

void MessagePump::pumpStep (int milliseconds)
{
    auto* manager = juce::MessageManager::getInstance();
    jassert (manager->isThisTheMessageThread());

    manager->runDispatchLoopUntil (milliseconds);

    // A zero timeout keeps the run loop from waiting, as the slice has already spent the time.
    if (runLoop != nullptr)
        runLoop->pumpOnce (0);
}

void MessagePump::runFor (int milliseconds)
{
    const auto end = juce::Time::getMillisecondCounter() + static_cast<juce::uint32> (juce::jmax (0, milliseconds));

    // Slices of at most 5 ms let the two loops take turns.
    while (juce::Time::getMillisecondCounter() < end)
        pumpStep (juce::jmin (5, static_cast<int> (end - juce::Time::getMillisecondCounter())));
}

bool MessagePump::runUntil (const std::function<bool()>& condition, std::chrono::milliseconds timeout)
{
    return TestSupport::pollUntil (
        condition, [this]
        { pumpStep (5); },
        timeout);
}

void MessagePump::runPending()
{
    pumpStep (0);
}

} // namespace TestHost
} // namespace Quorvel
