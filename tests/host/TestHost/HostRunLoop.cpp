#include "TestHost/HostRunLoop.h"

#include <algorithm>
#include <cerrno>

#include <poll.h>

using namespace Steinberg;
using namespace Steinberg::Linux;

namespace Quorvel
{
namespace TestHost
{

HostRunLoop::~HostRunLoop()
{
    // A plug-in that forgot to unregister must not keep a handler alive past the host.
    for (auto& registration : eventHandlers)
        registration.handler->release();

    for (auto& registration : timers)
        registration.handler->release();
}

tresult PLUGIN_API HostRunLoop::registerEventHandler (IEventHandler* handler, FileDescriptor fd)
{
    if (handler == nullptr || fd < 0)
        return kInvalidArgument;

    handler->addRef();
    eventHandlers.push_back ({handler, fd});
    return kResultOk;
}

tresult PLUGIN_API HostRunLoop::unregisterEventHandler (IEventHandler* handler)
{
    if (handler == nullptr)
        return kInvalidArgument;

    auto found = false;

    for (auto it = eventHandlers.begin(); it != eventHandlers.end();)
    {
        if (it->handler == handler)
        {
            it->handler->release();
            it = eventHandlers.erase (it);
            found = true;
        }
        else
        {
            ++it;
        }
    }

    return found ? kResultOk : kResultFalse;
}

tresult PLUGIN_API HostRunLoop::registerTimer (ITimerHandler* handler, TimerInterval milliseconds)
{
    if (handler == nullptr || milliseconds == 0)
        return kInvalidArgument;

    handler->addRef();
    const std::chrono::milliseconds interval (milliseconds);
    timers.push_back ({handler, interval, Clock::now() + interval});
    return kResultOk;
}

tresult PLUGIN_API HostRunLoop::unregisterTimer (ITimerHandler* handler)
{
    if (handler == nullptr)
        return kInvalidArgument;

    auto found = false;

    for (auto it = timers.begin(); it != timers.end();)
    {
        if (it->handler == handler)
        {
            it->handler->release();
            it = timers.erase (it);
            found = true;
        }
        else
        {
            ++it;
        }
    }

    return found ? kResultOk : kResultFalse;
}

bool HostRunLoop::stillRegistered (const EventRegistration& registration) const
{
    return std::any_of (eventHandlers.begin(), eventHandlers.end(), [&] (const auto& r)
                        { return r.handler == registration.handler && r.fd == registration.fd; });
}

bool HostRunLoop::stillRegistered (const TimerRegistration& registration) const
{
    return std::any_of (timers.begin(), timers.end(), [&] (const auto& r)
                        { return r.handler == registration.handler; });
}

int HostRunLoop::pumpOnce (int timeoutMs)
{
    auto now = Clock::now();
    auto waitMs = std::max (0, timeoutMs);

    for (const auto& timer : timers)
    {
        const auto untilDue = std::chrono::duration_cast<std::chrono::milliseconds> (timer.due - now).count();
        waitMs = std::min (waitMs, static_cast<int> (std::max<long long> (0, untilDue)));
    }

    std::vector<pollfd> fds;
    fds.reserve (eventHandlers.size());
    for (const auto& registration : eventHandlers)
        fds.push_back ({registration.fd, POLLIN, 0});

    int ready = ::poll (fds.data(), static_cast<nfds_t> (fds.size()), waitMs);
    if (ready < 0 && errno != EINTR)
        ready = 0;

    int callbacks = 0;

    // Callbacks may change the registrations: work from copies and skip the gone.
    const auto events = eventHandlers;
    for (size_t i = 0; i < fds.size() && i < events.size(); ++i)
    {
        if ((fds[i].revents & (POLLIN | POLLHUP | POLLERR)) == 0 || ! stillRegistered (events[i]))
            continue;

        events[i].handler->onFDIsSet (events[i].fd);
        ++callbacks;
    }

    now = Clock::now();
    const auto dueTimers = timers;
    for (const auto& timer : dueTimers)
    {
        if (timer.due > now || ! stillRegistered (timer))
            continue;

        for (auto& registration : timers)
            if (registration.handler == timer.handler)
                registration.due = now + registration.interval;

        timer.handler->onTimer();
        ++callbacks;
    }

    return callbacks;
}

void HostRunLoop::pumpFor (int milliseconds)
{
    const auto end = Clock::now() + std::chrono::milliseconds (milliseconds);

    for (auto now = Clock::now(); now < end; now = Clock::now())
        pumpOnce (static_cast<int> (std::chrono::duration_cast<std::chrono::milliseconds> (end - now).count()));
}

bool HostRunLoop::pumpUntil (const std::function<bool()>& condition, std::chrono::milliseconds timeout)
{
    return TestSupport::pollUntil (
        condition, [this]
        { pumpOnce (10); },
        timeout);
}

tresult PLUGIN_API HostRunLoop::queryInterface (const TUID queriedIid, void** obj)
{
    QUERY_INTERFACE (queriedIid, obj, FUnknown::iid, IRunLoop)
    QUERY_INTERFACE (queriedIid, obj, IRunLoop::iid, IRunLoop)
    *obj = nullptr;
    return kNoInterface;
}

uint32 PLUGIN_API HostRunLoop::addRef()
{
    return static_cast<uint32> (++references);
}

uint32 PLUGIN_API HostRunLoop::release()
{
    return static_cast<uint32> (--references);
}

} // namespace TestHost
} // namespace Quorvel
