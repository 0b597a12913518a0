#pragma once

#include <pluginterfaces/gui/iplugview.h>

#include <chrono>
#include <vector>

namespace Quorvel
{
/** The Linux run loop a VST3 view expects from its host (Linux::IRunLoop),
    for an owner that drives it itself: the plug-in registers its event
    descriptors and timers here and the owner calls dispatch() from its own
    loop, the VST2 adapter from its host's editor idle calls, the test host
    from a test's message thread.

    Nothing runs by itself. Handlers may register and unregister while they are
    called; a loop that goes releases the handlers a plug-in forgot to
    unregister. Reference counting of the loop itself is the owner's. */
class PolledRunLoop : public Steinberg::Linux::IRunLoop
{
public:
    virtual ~PolledRunLoop();

    /** Waits up to timeoutMs (0: not at all) for a readable descriptor or a due
        timer and calls what is ready; answers the number of callbacks made. A
        timer that is late is called once, not once per period missed. */
    int dispatch (int timeoutMs);

    int eventHandlerCount() const noexcept { return static_cast<int> (mEvents.size()); }
    int timerCount() const noexcept { return static_cast<int> (mTimers.size()); }

    Steinberg::tresult PLUGIN_API registerEventHandler (Steinberg::Linux::IEventHandler* handler,
                                                        Steinberg::Linux::FileDescriptor fd) override;
    Steinberg::tresult PLUGIN_API unregisterEventHandler (Steinberg::Linux::IEventHandler* handler) override;
    Steinberg::tresult PLUGIN_API registerTimer (Steinberg::Linux::ITimerHandler* handler,
                                                 Steinberg::Linux::TimerInterval milliseconds) override;
    Steinberg::tresult PLUGIN_API unregisterTimer (Steinberg::Linux::ITimerHandler* handler) override;

    Steinberg::tresult PLUGIN_API queryInterface (const Steinberg::TUID iid, void** obj) override;

protected:
    PolledRunLoop() = default;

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

    std::vector<EventRegistration> mEvents;
    std::vector<TimerRegistration> mTimers;

    PolledRunLoop (const PolledRunLoop&) = delete;
    PolledRunLoop& operator= (const PolledRunLoop&) = delete;
};

} // namespace Quorvel
