#include "VST3/linux/HostRunLoopAttachment.h"

#include "CLog.h"
#include "VST3/linux/PluginMessageThread.h"
#include "Vst3Sdk/SingleInterface.h"

#include <juce_events/juce_events.h>
#include <juce_events/native/juce_linux_EventLoopInternal.h>

#include <algorithm>
#include <vector>

namespace Quorvel
{
namespace WrapperLib
{
using namespace Steinberg;

namespace
{
/** How often the run loop's timer looks for work a host did not signal
    through a descriptor (some hosts poll their descriptors late). */
constexpr Linux::TimerInterval kTimerIntervalMs = 10;

/** Handlers the host holds only while they are registered; their lifetime is
    the link's, so reference counting is a formality. */
class EventHandler final : public OwnedSingleInterface<Linux::IEventHandler>
{
public:
    void PLUGIN_API onFDIsSet (Linux::FileDescriptor fd) override
    {
        if (auto* manager = juce::MessageManager::getInstanceWithoutCreating();
            manager != nullptr && manager->isThisTheMessageThread())
            juce::LinuxEventLoopInternal::invokeEventLoopCallbackForFd (fd);
    }
};

class TimerHandler final : public OwnedSingleInterface<Linux::ITimerHandler>
{
public:
    void PLUGIN_API onTimer() override
    {
        auto* manager = juce::MessageManager::getInstanceWithoutCreating();
        if (manager == nullptr || ! manager->isThisTheMessageThread())
            return;
        // The callbacks read only what is there: an idle descriptor costs nothing.
        for (const auto fd : juce::LinuxEventLoopInternal::getRegisteredFds())
            juce::LinuxEventLoopInternal::invokeEventLoopCallbackForFd (fd);
    }
};

/** The process-wide link between the toolkit's descriptors and the attached run loops. */
class RunLoopLink final : private juce::LinuxEventLoopInternal::Listener
{
public:
    RunLoopLink() { juce::LinuxEventLoopInternal::registerLinuxEventLoopListener (*this); }

    ~RunLoopLink() override
    {
        juce::LinuxEventLoopInternal::deregisterLinuxEventLoopListener (*this);
        unregisterAll();
    }

    void attach (Linux::IRunLoop* loop)
    {
        unregisterAll();
        mLoops.push_back (loop);
        registerAll();
    }

    void detach (Linux::IRunLoop* loop)
    {
        unregisterAll();
        if (const auto found = std::find (mLoops.begin(), mLoops.end(), loop); found != mLoops.end())
            mLoops.erase (found);
        registerAll();
    }

private:
    void fdCallbacksChanged() override
    {
        // There is no way to unregister one descriptor: all go, and all come back.
        unregisterAll();
        registerAll();
    }

    void registerAll()
    {
        if (mLoops.empty())
            return;
        mRegistered = mLoops.front();
        for (const auto fd : juce::LinuxEventLoopInternal::getRegisteredFds())
            mRegistered->registerEventHandler (&mEventHandler, fd);
        mRegistered->registerTimer (&mTimerHandler, kTimerIntervalMs);
    }

    void unregisterAll()
    {
        if (mRegistered == nullptr)
            return;
        mRegistered->unregisterEventHandler (&mEventHandler);
        mRegistered->unregisterTimer (&mTimerHandler);
        mRegistered = nullptr;
    }

    EventHandler mEventHandler;
    TimerHandler mTimerHandler;
    std::vector<Linux::IRunLoop*> mLoops;
    Linux::IRunLoop* mRegistered = nullptr;

    JUCE_DECLARE_NON_COPYABLE (RunLoopLink)
};

/** The link lives while any attachment does. Message thread only. */
RunLoopLink* sLink = nullptr;
int sAttachments = 0;
} // namespace

HostRunLoopAttachment::HostRunLoopAttachment (FUnknown* context)
{
    Linux::IRunLoop* loop = nullptr;
    if (context == nullptr || context->queryInterface (Linux::IRunLoop::iid, reinterpret_cast<void**> (&loop)) != kResultOk
        || loop == nullptr)
    {
        logger().buildLog ("init", eLogInfo, QUORVEL_HERE, "the host lends no run loop");
        mUsesPluginThread = true;
        PluginMessageThread::AddInstanceWithoutHostLoop();
        return;
    }

    // The plug-in's own thread, if it ran, stops first: from here the host's loop
    // dispatches, on the calling thread.
    PluginMessageThread::HostLoopAttached();
    mRunLoop = loop; // keeps the reference queryInterface gave
    if (sAttachments++ == 0)
        sLink = new RunLoopLink();
    sLink->attach (mRunLoop);
}

HostRunLoopAttachment::~HostRunLoopAttachment()
{
    if (mUsesPluginThread)
        PluginMessageThread::RemoveInstanceWithoutHostLoop();

    if (mRunLoop == nullptr)
        return;

    sLink->detach (mRunLoop);
    if (--sAttachments == 0)
    {
        delete sLink;
        sLink = nullptr;
    }
    mRunLoop->release();
    PluginMessageThread::HostLoopDetached();
}

} // namespace WrapperLib
} // namespace Quorvel
