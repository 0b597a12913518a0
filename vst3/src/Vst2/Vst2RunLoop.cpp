/*
 * Stores handlers with their descriptors or intervals and calls them back when dispatchReady is
 * run, which the editor does from the host's idle call. A pass serves ready descriptors first and
 * due timers second. Registering takes a reference on the handler that the loop holds while the
 * registration lasts. Callbacks may register and unregister during a pass, so dispatchReady walks
 * copies and checks them against the live lists before calling.
 */
#include "Vst2/Vst2RunLoop.h"

#include <algorithm>

#include <poll.h>

namespace Quorvel
{
using namespace Steinberg;
using namespace Steinberg::Linux;

Vst2RunLoop::~Vst2RunLoop()
{
    // A plug-in that forgot to unregister must not keep a handler alive past the loop.
    for (auto& registration : mEvents)
        registration.handler->release();
    for (auto& registration : mTimers)
        registration.handler->release();
}

tresult PLUGIN_API Vst2RunLoop::registerEventHandler (IEventHandler* handler, FileDescriptor fd)
{
    if (handler == nullptr || fd < 0)
        return kInvalidArgument;
    // The list stores a raw pointer, so this reference is what keeps the handler alive until it is
    // unregistered or the loop is destroyed.
    handler->addRef();
    mEvents.push_back ({handler, fd});
    return kResultOk;
}

tresult PLUGIN_API Vst2RunLoop::unregisterEventHandler (IEventHandler* handler)
{
    if (handler == nullptr)
        return kInvalidArgument;
    bool found = false;
    // A handler may be registered for several descriptors; all its entries go, and each gives back
    // the reference it took. erase returns the next entry, so the iterator advances only when
    // nothing is removed.
    for (auto it = mEvents.begin(); it != mEvents.end();)
    {
        if (it->handler != handler)
        {
            ++it;
            continue;
        }
        it->handler->release();
        it = mEvents.erase (it);
        found = true;
    }
    return found ? kResultOk : kResultFalse;
}

tresult PLUGIN_API Vst2RunLoop::registerTimer (ITimerHandler* handler, TimerInterval milliseconds)
{
    // An interval of zero is refused: such a timer would be due in every pass.
    if (handler == nullptr || milliseconds == 0)
        return kInvalidArgument;
    handler->addRef();
    const std::chrono::milliseconds interval (milliseconds);
    // The first call comes one full interval after registration, not at the next idle.
    mTimers.push_back ({handler, interval, Clock::now() + interval});
    return kResultOk;
}

tresult PLUGIN_API Vst2RunLoop::unregisterTimer (ITimerHandler* handler)
{
    if (handler == nullptr)
        return kInvalidArgument;
    const auto gone = std::remove_if (mTimers.begin(), mTimers.end(), [handler] (const TimerRegistration& timer)
                                      { return timer.handler == handler; });
    if (gone == mTimers.end())
        return kResultFalse;
    for (auto it = gone; it != mTimers.end(); ++it)
        it->handler->release();
    mTimers.erase (gone, mTimers.end());
    return kResultOk;
}

// Handler and descriptor must both match, since one handler can still be registered for another
// descriptor after this one has gone.
bool Vst2RunLoop::isRegistered (const EventRegistration& registration) const
{
    return std::any_of (mEvents.begin(), mEvents.end(), [&registration] (const EventRegistration& r)
                        { return r.handler == registration.handler && r.fd == registration.fd; });
}

Vst2RunLoop::TimerRegistration* Vst2RunLoop::findTimer (ITimerHandler* handler)
{
    const auto found = std::find_if (mTimers.begin(), mTimers.end(), [handler] (const TimerRegistration& timer)
                                     { return timer.handler == handler; });
    return found != mTimers.end() ? &*found : nullptr;
}

void Vst2RunLoop::dispatchReady()
{
    // Callbacks may change the registrations: work from copies and skip what went.
    const auto events = mEvents;
    std::vector<pollfd> fds;
    fds.reserve (events.size());
    for (const auto& registration : events)
        fds.push_back ({registration.fd, POLLIN, 0});
    // A timeout of 0 makes poll return at once, so the host's UI thread is not held up. POLLHUP
    // and POLLERR are reported without being requested; passing them on lets a handler notice that
    // the other end has closed.
    if (! fds.empty() && ::poll (fds.data(), static_cast<nfds_t> (fds.size()), 0) > 0)
        for (std::size_t i = 0; i < fds.size(); ++i)
            if ((fds[i].revents & (POLLIN | POLLHUP | POLLERR)) != 0 && isRegistered (events[i]))
                events[i].handler->onFDIsSet (events[i].fd);

    // Taken after the event handlers have run, so a timer that fell due while they worked is
    // served in this pass.
    const auto now = Clock::now();
    // Due handlers are gathered before any is called, because onTimer may add or remove timers and
    // so invalidate a loop over mTimers. A 20 ms timer due at 100 ms and reached at 175 ms is
    // gathered once and is next due at 195 ms.
    std::vector<ITimerHandler*> due;
    for (auto& timer : mTimers)
        if (timer.due <= now)
        {
            // A host that idles late calls a timer once, not once per period missed.
            timer.due = now + timer.interval;
            due.push_back (timer.handler);
        }
    // An earlier callback may have unregistered a later handler, and with it the loop's reference;
    // the lookup compares pointers only, so a handler that has gone is skipped without being
    // touched.
    for (auto* handler : due)
        if (findTimer (handler) != nullptr)
            handler->onTimer();
}

tresult PLUGIN_API Vst2RunLoop::queryInterface (const TUID iid, void** obj)
{
    QUERY_INTERFACE (iid, obj, FUnknown::iid, IRunLoop)
    QUERY_INTERFACE (iid, obj, IRunLoop::iid, IRunLoop)
    *obj = nullptr;
    return kNoInterface;
}

} // namespace Quorvel
