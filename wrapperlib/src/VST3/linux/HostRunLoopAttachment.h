#pragma once

#include <pluginterfaces/base/funknown.h>
#include <pluginterfaces/gui/iplugview.h>

#include <juce_core/juce_core.h>

namespace Quorvel
{
namespace WrapperLib
{
/** Lets the host's Linux run loop drive the toolkit's message thread.

    On Linux nothing dispatches the toolkit's messages inside a plug-in unless
    the plug-in asks: its event file descriptors (the message queue, the
    display connection) and a timer are registered with the host's
    Steinberg::Linux::IRunLoop, so that posted messages, toolkit timers and the
    data pump run from the host's own loop, on the host's UI thread.

    All attachments of the process share one link: the descriptors are
    registered with the first run loop still attached, and move to the next one
    when that goes. An instance whose host lends no loop counts on the
    plug-in's own message thread instead (PluginMessageThread), which stops
    while any host loop is attached.

    Construct and destroy on the host's thread, outside any
    PluginMessageThread::ScopedAccess: both may stop the plug-in's thread and
    wait for it. */
class HostRunLoopAttachment
{
public:
    /** Attaches to the run loop that context (a host context or a plug frame)
        answers; without one, the plug-in's own message thread serves. */
    explicit HostRunLoopAttachment (Steinberg::FUnknown* context);

    /** Detaches from the run loop; the descriptors move to another attached
        loop, or are unregistered when none is left. */
    ~HostRunLoopAttachment();

    /** Whether a run loop was found. */
    bool IsAttached() const noexcept { return mRunLoop != nullptr; }

private:
    Steinberg::Linux::IRunLoop* mRunLoop = nullptr;
    bool mUsesPluginThread = false;

    JUCE_DECLARE_NON_COPYABLE (HostRunLoopAttachment)
};

} // namespace WrapperLib
} // namespace Quorvel
