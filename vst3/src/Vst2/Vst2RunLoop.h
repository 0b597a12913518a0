#pragma once

#include <pluginterfaces/gui/iplugview.h>

#include <chrono>
#include <vector>

namespace Quorvel
{
/** The Linux run loop a VST3 view expects from its host, for a VST2 host that
    has none: the plug-in registers its event descriptors and timers here, and
    the adapter calls them back from the host's editor idle calls, so that the
    plug-in's message-thread work runs on the host's UI thread while the
    editor is open.

    Nothing runs by itself: dispatchReady() never waits. Handlers may register
    and unregister while they are called. Owned by the adapter's editor, which
    outlives every registration; references are counted for the handlers only. */
class Vst2RunLoop final : public Steinberg::Linux::IRunLoop
{
public:
    Vst2RunLoop() = default;
    ~Vst2RunLoop();

    /** Calls the handlers whose descriptor can be read now and the timers that are due. */
    void dispatchReady();

    bool hasRegistrations() const noexcept { return ! mEvents.empty() || ! mTimers.empty(); }

    Steinberg::tresult PLUGIN_API registerEventHandler (Steinberg::Linux::IEventHandler* handler,
                                                        Steinberg::Linux::FileDescriptor fd) override;
    Steinberg::tresult PLUGIN_API unregisterEventHandler (Steinberg::Linux::IEventHandler* handler) override;
    Steinberg::tresult PLUGIN_API registerTimer (Steinberg::Linux::ITimerHandler* handler,
                                                 Steinberg::Linux::TimerInterval milliseconds) override;
    Steinberg::tresult PLUGIN_API unregisterTimer (Steinberg::Linux::ITimerHandler* handler) override;

    Steinberg::tresult PLUGIN_API queryInterface (const Steinberg::TUID iid, void** obj) override;
    Steinberg::uint32 PLUGIN_API addRef() override { return 1; }
    Steinberg::uint32 PLUGIN_API release() override { return 1; }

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

    bool isRegistered (const EventRegistration& registration) const;
    TimerRegistration* findTimer (Steinberg::Linux::ITimerHandler* handler);

    std::vector<EventRegistration> mEvents;
    std::vector<TimerRegistration> mTimers;

    Vst2RunLoop (const Vst2RunLoop&) = delete;
    Vst2RunLoop& operator= (const Vst2RunLoop&) = delete;
};

} // namespace Quorvel
