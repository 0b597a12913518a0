/*
 * Keeps plug-in handlers in two lists, one for descriptors and one for timers, where each entry
 * owns one reference from registration until it is unregistered or the loop is destroyed.
 * dispatch() does all the calling: it waits in poll() no longer than the nearest timer allows,
 * calls the handlers of ready descriptors, then those of due timers. Callbacks may change both
 * lists, so it walks copies and asks stillRegistered() before each call. There is no locking, so
 * registration and dispatch have to share one thread.
 */
#include "Vst3Sdk/PolledRunLoop.h"
#include "Vst3Sdk/SingleInterface.h"

#include <algorithm>

#include <poll.h>

namespace Quorvel
{
using namespace Steinberg;
using namespace Steinberg::Linux;

namespace
{
/** Removes every registration of handler, releasing it once for each. Erased
    one at a time, so that each release is the removed registration's. */
template <typename Registration, typename Handler>
tresult unregisterAll (std::vector<Registration>& registrations, Handler* handler)
{
    // A null handler is an error, while a handler that is simply not in the list answers
    // kResultFalse.
    if (handler == nullptr)
        return kInvalidArgument;
    bool found = false;
    for (auto it = registrations.begin(); it != registrations.end();)
    {
        if (it->handler != handler)
        {
            ++it;
            continue;
        }
        it->handler->release();
        // erase() invalidates the iterator, so the loop goes on from the one it returns.
        it = registrations.erase (it);
        found = true;
    }
    return found ? kResultOk : kResultFalse;
}
} // namespace

PolledRunLoop::~PolledRunLoop()
{
    // A plug-in that forgot to unregister must not keep a handler alive past the loop.
    for (auto& registration : mEvents)
        registration.handler->release();
    for (auto& registration : mTimers)
        registration.handler->release();
}

tresult PLUGIN_API PolledRunLoop::registerEventHandler (IEventHandler* handler, FileDescriptor fd)
{
    if (handler == nullptr || fd < 0)
        return kInvalidArgument;
    handler->addRef();
    mEvents.push_back ({handler, fd});
    return kResultOk;
}

tresult PLUGIN_API PolledRunLoop::unregisterEventHandler (IEventHandler* handler)
{
    return unregisterAll (mEvents, handler);
}

tresult PLUGIN_API PolledRunLoop::registerTimer (ITimerHandler* handler, TimerInterval milliseconds)
{
    if (handler == nullptr || milliseconds == 0)
        return kInvalidArgument;
    handler->addRef();
    const std::chrono::milliseconds interval (milliseconds);
    // The first call falls due one full interval after registration, not at once.
    mTimers.push_back ({handler, interval, Clock::now() + interval});
    return kResultOk;
}

tresult PLUGIN_API PolledRunLoop::unregisterTimer (ITimerHandler* handler)
{
    return unregisterAll (mTimers, handler);
}

bool PolledRunLoop::stillRegistered (const EventRegistration& registration) const
{
    // One handler may watch several descriptors, so both fields have to match.
    return std::any_of (mEvents.begin(), mEvents.end(), [&registration] (const EventRegistration& r)
                        { return r.handler == registration.handler && r.fd == registration.fd; });
}

bool PolledRunLoop::stillRegistered (const TimerRegistration& registration) const
{
    // dispatch() moves due forward in the list while its copy keeps the old time, so only the
    // handler is compared.
    return std::any_of (mTimers.begin(), mTimers.end(), [&registration] (const TimerRegistration& r)
                        { return r.handler == registration.handler; });
}

int PolledRunLoop::dispatch (int timeoutMs)
{
    auto now = Clock::now();
    // poll() takes a negative timeout as "wait for ever"; clamping to 0 makes it return at once.
    auto waitMs = std::max (0, timeoutMs);
    for (const auto& timer : mTimers)
    {
        const auto untilDue = std::chrono::duration_cast<std::chrono::milliseconds> (timer.due - now).count();
        // The nearest timer shortens the wait: with timeoutMs 100 and timers due in 30 and 50 ms
        // it waits 30; one already overdue gives 0.
        waitMs = std::min (waitMs, static_cast<int> (std::max<long long> (0, untilDue)));
    }

    // Callbacks may change the registrations: work from copies and skip what went.
    const auto events = mEvents;
    std::vector<pollfd> fds;
    fds.reserve (events.size());
    for (const auto& registration : events)
        fds.push_back ({registration.fd, POLLIN, 0});

    // With nothing registered the poll only waits, as a host's idle loop would.
    int callbacks = 0;
    if (::poll (fds.data(), static_cast<nfds_t> (fds.size()), waitMs) > 0)
    {
        for (std::size_t i = 0; i < fds.size(); ++i)
        {
            // poll() reports POLLHUP and POLLERR without being asked, so a handler also learns
            // that its descriptor hung up or failed.
            if ((fds[i].revents & (POLLIN | POLLHUP | POLLERR)) == 0 || ! stillRegistered (events[i]))
                continue;
            events[i].handler->onFDIsSet (events[i].fd);
            ++callbacks;
        }
    }

    // Read again after the wait and the event callbacks, so that timers which fell due meanwhile
    // run in this same call.
    now = Clock::now();
    const auto timers = mTimers;
    for (const auto& timer : timers)
    {
        if (timer.due > now || ! stillRegistered (timer))
            continue;
        // The next due time counts from now, not from the missed one, and is set before onTimer(),
        // which may alter mTimers.
        for (auto& registration : mTimers)
            if (registration.handler == timer.handler)
                registration.due = now + registration.interval;
        timer.handler->onTimer();
        ++callbacks;
    }
    return callbacks;
}

tresult PLUGIN_API PolledRunLoop::queryInterface (const TUID iid, void** obj)
{
    return QuerySingleInterface<IRunLoop> (*this, iid, obj);
}

} // namespace Quorvel
