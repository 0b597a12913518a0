#pragma once

#include "TestSupport/WaitUntil.h"

#include <pluginterfaces/gui/iplugview.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <vector>

namespace Quorvel
{
namespace TestHost
{

/** The run loop a Linux host lends to its plug-ins (Linux::IRunLoop): a plug-in
    registers the file descriptors and timers its message thread needs, and the
    host calls them back from its own loop.

    Nothing runs by itself here: a test pumps the loop on its message thread with
    pumpFor() or pumpUntil(). Handlers may register and unregister while they are
    called. Owned by the test; references are counted and never delete.
*/
class HostRunLoop : public Steinberg::Linux::IRunLoop
{
public:
    HostRunLoop() = default;
    virtual ~HostRunLoop();

    /** Waits up to timeoutMs for a readable descriptor or a due timer and calls
        what is ready; returns the number of callbacks made. */
    int pumpOnce (int timeoutMs);

    /** Pumps for the given time. */
    void pumpFor (int milliseconds);

    /** Pumps until condition() holds or timeout passes; answers condition(). */
    bool pumpUntil (const std::function<bool()>& condition,
                    std::chrono::milliseconds timeout = TestSupport::kWaitLimit);

    int eventHandlerCount() const { return static_cast<int> (eventHandlers.size()); }
    int timerCount() const { return static_cast<int> (timers.size()); }
    int outstandingReferences() const { return references.load(); }

    //---from IRunLoop---
    Steinberg::tresult PLUGIN_API registerEventHandler (Steinberg::Linux::IEventHandler* handler,
                                                        Steinberg::Linux::FileDescriptor fd) override;
    Steinberg::tresult PLUGIN_API unregisterEventHandler (Steinberg::Linux::IEventHandler* handler) override;
    Steinberg::tresult PLUGIN_API registerTimer (Steinberg::Linux::ITimerHandler* handler,
                                                 Steinberg::Linux::TimerInterval milliseconds) override;
    Steinberg::tresult PLUGIN_API unregisterTimer (Steinberg::Linux::ITimerHandler* handler) override;

    Steinberg::tresult PLUGIN_API queryInterface (const Steinberg::TUID iid, void** obj) override;
    Steinberg::uint32 PLUGIN_API addRef() override;
    Steinberg::uint32 PLUGIN_API release() override;

private:
    using Clock = std::chrono::steady_clock;

    struct EventRegistration
    {
        Steinberg::Linux::IEventHandler* handler;
        Steinberg::Linux::FileDescriptor fd;
    };

    struct TimerRegistration
    {
        Steinberg::Linux::ITimerHandler* handler;
        std::chrono::milliseconds interval;
        Clock::time_point due;
    };

    bool stillRegistered (const EventRegistration& registration) const;
    bool stillRegistered (const TimerRegistration& registration) const;

    std::vector<EventRegistration> eventHandlers;
    std::vector<TimerRegistration> timers;
    std::atomic<int> references{0};

    HostRunLoop (const HostRunLoop&) = delete;
    HostRunLoop& operator= (const HostRunLoop&) = delete;
};

} // namespace TestHost
} // namespace Quorvel
