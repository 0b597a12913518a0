#pragma once

#include "Vst3Sdk/PolledRunLoop.h"

namespace Quorvel
{
/** The Linux run loop a VST3 view expects from its host, for a VST2 host that
    has none: the adapter calls the plug-in's handlers and timers back from the
    host's editor idle calls, so that the plug-in's message-thread work runs on
    the host's UI thread while the editor is open.

    dispatchReady() never waits. Owned by the adapter's editor, which outlives
    every registration; references are counted for the handlers only. */
class Vst2RunLoop final : public PolledRunLoop
{
public:
    Vst2RunLoop() = default;

    /** Calls the handlers whose descriptor can be read now and the timers that are due. */
    void dispatchReady() { dispatch (0); }

    bool hasRegistrations() const noexcept { return eventHandlerCount() > 0 || timerCount() > 0; }

    Steinberg::uint32 PLUGIN_API addRef() override { return 1; }
    Steinberg::uint32 PLUGIN_API release() override { return 1; }
};

} // namespace Quorvel
