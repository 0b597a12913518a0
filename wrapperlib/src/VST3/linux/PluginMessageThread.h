#pragma once

#include <juce_core/juce_core.h>

namespace Quorvel
{
namespace WrapperLib
{
/** The plug-in's own message thread, for hosts that lend no run loop.

    Inside a loaded module the toolkit is the module's private copy: the host
    never dispatches its messages, and unless the host lends a run loop (through
    its context or an editor's plug frame, see HostRunLoopAttachment) nothing
    does, so no timer fires, no posted message arrives and the data pump between
    processor and controller stands still. Then one thread of the module's own
    waits on the toolkit's event descriptors and dispatches what arrives. It is
    shared by every instance of the process: the first instance without a host
    loop starts it, the last one stops it at terminate, and it stops whenever a
    host run loop attaches (that loop serves every instance) and starts again
    when the last host loop goes while instances still need it.

    Threads: the host keeps calling the instances on its own threads. While the
    thread runs, every host entry point holds a ScopedAccess. The thread
    dispatches only while it holds the same lock, so a host call waits for the
    message or timer callback in progress, then runs alone and is the toolkit's
    message thread for its duration (whoever holds the lock is). Code that runs
    "on the message thread" (parameter objects, the preset manager, timers,
    posted messages) therefore sees one thread at a time and needs no lock of
    its own, and a host call still applies its changes at once, as on the
    message thread. The audio thread never takes the lock (a host that called
    an edit-controller method there would wait for the dispatch in progress;
    hosts call them on their UI thread). Instances are destroyed without the
    lock: terminate, under it, has stopped their timers and dropped their
    queued work, so the thread no longer reaches them.

    Starting and stopping happen outside any ScopedAccess (at the start of
    initialize and the end of terminate): stopping waits for the thread, which
    may itself be waiting for the lock. */
class PluginMessageThread
{
public:
    /** Called by a module's entry point: the toolkit is the module's own, so the
        thread serves when the host lends no loop. Without this call (the plug-in
        classes linked into a program that runs the toolkit's loop itself, as the
        tests do) the thread never starts. */
    static void EnableForLoadedModule (bool enabled = true);

    /** An instance that got no run loop from its host (and its end). */
    static void AddInstanceWithoutHostLoop();
    static void RemoveInstanceWithoutHostLoop();

    /** A host run loop now serves the toolkit (and its end): the thread stops
        and the calling thread, the host's, is the message thread again. */
    static void HostLoopAttached();
    static void HostLoopDetached();

    /** Whether the thread is serving the toolkit now. */
    static bool IsRunning() noexcept;

    /** Held by every host entry point: while the thread runs, waits for its
        dispatch in progress, excludes further dispatch and makes the calling
        thread the toolkit's message thread until it goes. Does nothing while the
        thread is not running. Nests on one thread. */
    class ScopedAccess
    {
    public:
        ScopedAccess();
        ~ScopedAccess();

    private:
        bool mHeld = false;

        JUCE_DECLARE_NON_COPYABLE (ScopedAccess)
    };

private:
    PluginMessageThread() = delete;
};

} // namespace WrapperLib
} // namespace Quorvel
