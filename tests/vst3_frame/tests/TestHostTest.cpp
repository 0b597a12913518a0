// The test host's own helpers, where a fault would make later plug-in tests
// pass or fail for the wrong reason.

#include "TestHost/ConnectionProxy.h"
#include "TestHost/EventList.h"
#include "TestHost/HostRunLoop.h"
#include "TestHost/MessagePump.h"
#include "TestHost/ParameterChanges.h"
#include "TestHost/PlugFrame.h"
#include "TestHost/TestHostApplication.h"
#include "TestSupport/AllocationCounter.h"

#include <base/source/fobject.h>
#include <pluginterfaces/vst/ivstmessage.h>
#include <public.sdk/source/common/pluginview.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <cstring>
#include <memory>
#include <thread>
#include <vector>

#include <unistd.h>

using namespace Steinberg;
using namespace Steinberg::Vst;
using namespace Quorvel::TestHost;
using Quorvel::TestSupport::AllocationCounter;

namespace
{

TEST (TestHostTest, ParamValueQueueKeepsPointsInSampleOrder)
{
    // Room for two parameters with three points each. The four points below still fit, because the
    // second one at offset 40 replaces the first.
    ParameterChanges changes (2, 3);

    struct Point
    {
        int offset;
        double value;
    };
    const Point points[] = {{40, 0.4}, {10, 0.1}, {40, 0.45}, {20, 0.2}};
    for (const auto& p : points)
        ASSERT_TRUE (changes.addChange (7, p.offset, p.value));

    auto* queue = changes.findQueue (7);
    ASSERT_NE (queue, nullptr);
    ASSERT_EQ (queue->getPointCount(), 3) << "a point at an existing offset replaces the value there";

    const Point expected[] = {{10, 0.1}, {20, 0.2}, {40, 0.45}};
    for (int i = 0; i < 3; ++i)
    {
        int32 offset = -1;
        ParamValue value = -1.0;
        ASSERT_EQ (queue->getPoint (i, offset, value), kResultOk);
        EXPECT_EQ (offset, expected[i].offset);
        EXPECT_DOUBLE_EQ (value, expected[i].value);
    }

    // Capacity limits: points per queue, then queues.
    EXPECT_FALSE (changes.addChange (7, 50, 0.5));
    // The second queue is the last: parameter 8 takes it, and parameter 9 is refused.
    EXPECT_TRUE (changes.addChange (8, 0, 1.0));
    EXPECT_FALSE (changes.addChange (9, 0, 1.0));
    EXPECT_EQ (changes.getParameterCount(), 2);
    // The refused point at offset 50 has left the queue as it was, so its last value is still the
    // one at offset 40.
    EXPECT_DOUBLE_EQ (changes.lastValue (7, -1.0), 0.45);
    // A refused parameter has no queue, so lastValue gives the fallback.
    EXPECT_DOUBLE_EQ (changes.lastValue (9, -1.0), -1.0);

    // A cleared list hands its queues out again, empty.
    changes.clear();
    EXPECT_EQ (changes.getParameterCount(), 0);
    EXPECT_EQ (changes.getParameterData (0), nullptr);
    int32 index = -1;
    // The queue that served parameter 7 now serves 9. Its id must change and its old points must
    // be gone, or values from one block would leak into the next.
    auto* reused = changes.addParameterData (9, index);
    ASSERT_NE (reused, nullptr);
    EXPECT_EQ (index, 0);
    EXPECT_EQ (reused->getParameterId(), 9u);
    EXPECT_EQ (reused->getPointCount(), 0);
}

TEST (TestHostTest, EventListRefusesEventsPastItsCapacity)
{
    EventList events (2);
    EXPECT_TRUE (events.addNoteOn (0, 60, 1.0f, 3, 17));
    EXPECT_TRUE (events.addNoteOff (5, 60));
    // The third event is refused and not put in the place of an older one, so the count stays at
    // 2.
    EXPECT_FALSE (events.addNoteOn (6, 61, 1.0f));
    EXPECT_EQ (events.getEventCount(), 2);

    Event e{};
    ASSERT_EQ (events.getEvent (0, e), kResultOk);
    EXPECT_EQ (e.type, Event::kNoteOnEvent);
    EXPECT_EQ (e.noteOn.channel, 3);
    EXPECT_EQ (e.noteOn.noteId, 17);
    // Index 2 equals the count, the first index out of range.
    EXPECT_EQ (events.getEvent (2, e), kInvalidArgument);

    events.clear();
    EXPECT_EQ (events.getEventCount(), 0);
    // Clearing frees the places again, so one list can serve block after block.
    EXPECT_TRUE (events.addNoteOn (0, 62, 1.0f));
}

TEST (TestHostTest, HostApplicationCreatesMessagesAndCountsItsReferences)
{
    TestHostApplication host;

    String128 name{};
    ASSERT_EQ (host.getName (name), kResultOk);
    EXPECT_EQ (name[0], 'Q');

    // allocateMessage hands over a reference, which owned takes without adding another.
    auto message = owned (allocateMessage (&host));
    ASSERT_NE (message, nullptr);
    message->setMessageID ("ping");
    ASSERT_NE (message->getAttributes(), nullptr);
    EXPECT_EQ (message->getAttributes()->setInt ("value", 5), kResultOk);
    EXPECT_EQ (host.messagesCreated(), 1);

    void* obj = nullptr;
    TUID attributeClass, messageClass, unknownClass;
    IAttributeList::iid.toTUID (attributeClass);
    IMessage::iid.toTUID (messageClass);
    FUID (1, 2, 3, 4).toTUID (unknownClass);
    ASSERT_EQ (host.createInstance (attributeClass, attributeClass, &obj), kResultOk);
    // createInstance passes its reference to the caller, so this one is released by hand. obj
    // still holds the old address afterwards, which gives the null check below its meaning.
    static_cast<IAttributeList*> (obj)->release();
    // A known class asked for the wrong interface must fail and also set obj to null, so that no
    // caller goes on to use a stale pointer.
    EXPECT_EQ (host.createInstance (messageClass, attributeClass, &obj), kNoInterface);
    EXPECT_EQ (obj, nullptr);
    EXPECT_EQ (host.createInstance (unknownClass, unknownClass, &obj), kNoInterface);

    // The run loop is answered only once one is lent.
    EXPECT_EQ (host.queryInterface (Linux::IRunLoop::iid, &obj), kNoInterface);
    HostRunLoop runLoop;
    host.setRunLoop (&runLoop);
    {
        // Each FUnknownPtr holds the reference its query returned until the scope ends, so the run
        // loop and the host stand at 1 inside and at 0 after it.
        FUnknownPtr<Linux::IRunLoop> answered (static_cast<FUnknown*> (&host));
        EXPECT_EQ (answered.get(), static_cast<Linux::IRunLoop*> (&runLoop));
        FUnknownPtr<IHostApplication> sameHost (static_cast<FUnknown*> (&host));
        EXPECT_EQ (runLoop.outstandingReferences(), 1);
        EXPECT_EQ (host.outstandingReferences(), 1);
    }
    EXPECT_EQ (runLoop.outstandingReferences(), 0);
    EXPECT_EQ (host.outstandingReferences(), 0);
}

// A connection point that records what reaches it.
class RecordingPoint : public FObject
    , public IConnectionPoint
{
public:
    tresult PLUGIN_API connect (IConnectionPoint* other) override
    {
        // The IPtr adds a reference, so the peer stays alive until disconnect or the end of this
        // point.
        peer = other;
        return kResultTrue;
    }

    tresult PLUGIN_API disconnect (IConnectionPoint* other) override
    {
        // Only the current peer may disconnect; for another one the link stays as it is.
        if (other != peer)
            return kInvalidArgument;

        peer = nullptr;
        return kResultTrue;
    }

    tresult PLUGIN_API notify (IMessage* message) override
    {
        // Copies the id into a string, as the message may be gone when the test looks. There is no
        // lock, so a sender on another thread has to be joined before received is read.
        received.push_back (message->getMessageID());
        return kResultOk;
    }

    IPtr<IConnectionPoint> peer;
    std::vector<std::string> received;

    // FObject keeps the one reference count, and the macros route addRef, release and
    // queryInterface of the interface to it.
    OBJ_METHODS (RecordingPoint, FObject)
    REFCOUNT_METHODS (FObject)
    DEFINE_INTERFACES
    DEF_INTERFACE (IConnectionPoint)
    END_DEFINE_INTERFACES (FObject)
};

TEST (TestHostTest, ConnectionProxyForwardsUntilDisconnected)
{
    TestHostApplication host;
    auto source = owned (new RecordingPoint());
    auto destination = owned (new RecordingPoint());
    auto proxy = owned (new ConnectionProxy (source));

    auto message = owned (allocateMessage (&host));
    message->setMessageID ("hello");
    EXPECT_EQ (proxy->notify (message), kResultFalse) << "nothing to forward to yet";

    ASSERT_EQ (proxy->connect (destination), kResultTrue);
    // The source is linked to the proxy and not to the destination, so what it sends has to pass
    // through the proxy and its counters.
    EXPECT_EQ (source->peer.get(), static_cast<IConnectionPoint*> (proxy.get()));
    EXPECT_EQ (proxy->connect (destination), kResultFalse) << "one destination only";

    ASSERT_EQ (source->peer->notify (message), kResultOk);
    std::thread sender ([&]
                        { source->peer->notify (message); });
    // After the join the sender's push into received is complete and visible to this thread.
    sender.join();
    EXPECT_EQ (destination->received, (std::vector<std::string>{"hello", "hello"}));
    EXPECT_EQ (proxy->messagesForwarded(), 2);
    // Both messages were passed on. The one from the other thread is counted and not held back,
    // which lets a test notice a plug-in that sends from the wrong thread.
    EXPECT_EQ (proxy->messagesFromOtherThreads(), 1);

    // The source is not the destination the proxy was connected to, so the link survives this call
    // and the next one ends it.
    EXPECT_EQ (proxy->disconnect (source), kInvalidArgument);
    EXPECT_EQ (proxy->disconnect (destination), kResultTrue);
    // Disconnecting the proxy has to reach the source as well, or it would keep a peer that
    // forwards nothing.
    EXPECT_EQ (source->peer, nullptr);
    EXPECT_FALSE (proxy->isConnected());
    EXPECT_EQ (proxy->notify (message), kResultFalse);
}

// A plug-in's handlers as a run loop sees them.
class Handlers : public FObject
    , public Linux::IEventHandler
    , public Linux::ITimerHandler
{
public:
    explicit Handlers (Linux::IRunLoop& loopToUse)
        : loop (loopToUse)
    {
    }

    void PLUGIN_API onFDIsSet (Linux::FileDescriptor fd) override
    {
        // Takes one byte per call, so two bytes in the pipe need two calls. The loop has to report
        // the descriptor again while data is left in it.
        char byte = 0;
        if (::read (fd, &byte, 1) == 1)
            ++bytesRead;
    }

    void PLUGIN_API onTimer() override
    {
        // A handler may leave the loop from inside its own callback.
        if (++ticks == 3)
            loop.unregisterTimer (this);
    }

    // Held by reference without a count, so the loop has to outlive the handlers. The tests
    // declare it first.
    Linux::IRunLoop& loop;
    int bytesRead = 0;
    int ticks = 0;

    OBJ_METHODS (Handlers, FObject)
    REFCOUNT_METHODS (FObject)
    DEFINE_INTERFACES
    DEF_INTERFACE (Linux::IEventHandler)
    DEF_INTERFACE (Linux::ITimerHandler)
    END_DEFINE_INTERFACES (FObject)
};

TEST (TestHostTest, RunLoopServesDescriptorsAndTimersWhilePumped)
{
    HostRunLoop loop;
    auto handlers = owned (new Handlers (loop));

    int fds[2] = {-1, -1};
    ASSERT_EQ (::pipe (fds), 0);

    ASSERT_EQ (loop.registerEventHandler (handlers, fds[0]), kResultOk);
    ASSERT_EQ (loop.registerTimer (handlers, 5), kResultOk);
    // An interval of 0 is refused. The timer count of 0 further down also shows that the refused
    // call left nothing registered.
    EXPECT_EQ (loop.registerTimer (handlers, 0), kInvalidArgument);

    ASSERT_EQ (::write (fds[1], "ab", 2), 2);
    // Both bytes are written at once, so reaching 2 proves that the loop called the handler again
    // for the second byte.
    EXPECT_TRUE (loop.pumpUntil ([&]
                                 { return handlers->bytesRead == 2; }));
    EXPECT_TRUE (loop.pumpUntil ([&]
                                 { return handlers->ticks >= 3; }));
    EXPECT_EQ (loop.timerCount(), 0);

    // 30 ms is six periods of the 5 ms timer, enough for one that was still registered to fire.
    loop.pumpFor (30);
    EXPECT_EQ (handlers->ticks, 3) << "an unregistered timer fired again";

    EXPECT_EQ (loop.unregisterEventHandler (handlers), kResultOk);
    // The second call finds no registration for the handler and says so without harm.
    EXPECT_EQ (loop.unregisterEventHandler (handlers), kResultFalse);
    EXPECT_EQ (loop.outstandingReferences(), 0);

    ::close (fds[0]);
    ::close (fds[1]);
}

TEST (TestHostTest, MessagePumpRunsJuceMessagesAndTheRunLoop)
{
    HostRunLoop loop;
    MessagePump pump (&loop);
    auto handlers = owned (new Handlers (loop));
    // The handler takes itself off the loop at its third tick, so the test does not have to
    // unregister it.
    ASSERT_EQ (loop.registerTimer (handlers, 1), kResultOk);

    // The lambda writes to this local by reference, so it has to run before the test returns.
    // Waiting for it in runUntil sees to that.
    bool asyncRan = false;
    juce::MessageManager::callAsync ([&]
                                     { asyncRan = true; });
    // Needs both sources: a pump that served only JUCE's queue or only the run loop would never
    // meet the condition.
    EXPECT_TRUE (pump.runUntil ([&]
                                { return asyncRan && handlers->ticks >= 3; }));

    struct CountingTimer : juce::Timer
    {
        // JUCE calls timers on the message thread, the one that pumps here, so a plain int will
        // do.
        void timerCallback() override { ++calls; }
        int calls = 0;
    } timer;
    timer.startTimer (5);
    EXPECT_TRUE (pump.runUntil ([&]
                                { return timer.calls >= 2; }));
    timer.stopTimer();
}

TEST (TestHostTest, PlugFrameAppliesResizesAndLendsTheRunLoop)
{
    HostRunLoop loop;
    PlugFrame frame (&loop);
    auto view = owned (new CPluginView());

    ASSERT_EQ (view->setFrame (&frame), kResultTrue);

    ViewRect wanted (0, 0, 640, 480);
    // The frame passes the accepted size on to the view, which is why the view's own rectangle is
    // what gets checked.
    EXPECT_EQ (frame.resizeView (view, &wanted), kResultTrue);
    EXPECT_EQ (view->getRect().getWidth(), 640);

    frame.refuseResizes (true);
    ViewRect refused (0, 0, 10, 10);
    // A refused request leaves the view 640 wide but is still recorded as the second entry, so a
    // test can see what was asked for.
    EXPECT_EQ (frame.resizeView (view, &refused), kResultFalse);
    EXPECT_EQ (view->getRect().getWidth(), 640);
    ASSERT_EQ (frame.resizeRequests().size(), 2u);
    EXPECT_EQ (frame.resizeRequests()[1].getHeight(), 10);

    {
        // The scope drops the borrowed reference before the loop's count is read.
        FUnknownPtr<Linux::IRunLoop> lent (static_cast<FUnknown*> (&frame));
        EXPECT_EQ (lent.get(), static_cast<Linux::IRunLoop*> (&loop));
    }

    view->setFrame (nullptr);
    EXPECT_EQ (frame.outstandingReferences(), 0);
    EXPECT_EQ (loop.outstandingReferences(), 0);

    PlugFrame withoutLoop;
    // Starts as a non-null pointer, so the null below proves that the failed query wrote to it.
    void* obj = &withoutLoop;
    EXPECT_EQ (withoutLoop.queryInterface (Linux::IRunLoop::iid, &obj), kNoInterface);
    EXPECT_EQ (obj, nullptr);
}

TEST (TestHostTest, AllocationCounterCountsOnlyItsOwnThreadAndNests)
{
    std::atomic<bool> go{false};
    // The thread is created before the first counter, since starting a std::thread may allocate on
    // this one. It then spins until both counters are running.
    std::thread other ([&]
                       {
        while (! go.load())
            std::this_thread::yield();

        auto elsewhere = std::make_unique<std::vector<int>> (100); });

    AllocationCounter outer;
    std::int64_t innerAllocations = 0, innerDeallocations = 0;
    {
        AllocationCounter inner;
        // One allocation here and one deallocation at the reset make up all that the inner counter
        // should see.
        auto value = std::make_unique<int> (1);
        go = true;
        // Joining inside the scope makes the other thread's allocations fall within the life of
        // both counters, so they would be counted if threads were not kept apart.
        other.join();
        value.reset();
        innerAllocations = inner.allocations();
        innerDeallocations = inner.deallocations();
    }

    // Allocated after the inner counter has ended. The outer one must reach 2: this allocation and
    // the one made while the inner counter was active.
    auto value = std::make_unique<double> (2.0);
    const auto outerAllocations = outer.allocations();

    EXPECT_EQ (innerAllocations, 1);
    EXPECT_EQ (innerDeallocations, 1);
    EXPECT_EQ (outerAllocations, 2);
}

} // namespace
