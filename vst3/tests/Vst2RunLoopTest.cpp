/*
 * Checks Vst2RunLoop with real descriptors and short real timers. A Signal makes a descriptor
 * readable, dispatchReady() is called by hand where a host would be idle, and a CountingHandler
 * records the calls and references it receives. Its inside function lets a test unregister
 * handlers in the middle of a dispatch. The sleeps are longer than the timer intervals they wait
 * for, so a timer is surely due when the loop is next asked.
 */
#include "Vst2/Vst2RunLoop.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <thread>

#include <sys/eventfd.h>
#include <unistd.h>

using namespace Steinberg;

namespace
{
/** A handler that counts its calls and may run something of the test's inside one. */
class CountingHandler : public Linux::IEventHandler
    , public Linux::ITimerHandler
{
public:
    void PLUGIN_API onFDIsSet (Linux::FileDescriptor fd) override
    {
        ++events;
        std::uint64_t count = 0;
        // Reading an eventfd resets its counter to zero, so the descriptor stops being readable
        // until the next raise().
        [[maybe_unused]] const auto read = ::read (fd, &count, sizeof count);
        // Calling an empty std::function throws, and most handlers here have none set.
        if (inside)
            inside();
    }
    void PLUGIN_API onTimer() override
    {
        ++ticks;
        if (inside)
            inside();
    }

    tresult PLUGIN_API queryInterface (const TUID, void** obj) override
    {
        *obj = nullptr;
        return kNoInterface;
    }
    uint32 PLUGIN_API addRef() override { return static_cast<uint32> (++references); }
    // Never deletes, because the handlers live on the stack. The count starts at 0, so it equals
    // the references the loop holds.
    uint32 PLUGIN_API release() override { return static_cast<uint32> (--references); }

    int events = 0;
    int ticks = 0;
    int references = 0;
    std::function<void()> inside;
};

// Owns an eventfd that raise() makes readable. It is non-blocking, so a read with nothing raised
// returns at once instead of hanging the test.
class Signal
{
public:
    Signal() = default;
    ~Signal() { ::close (fd); }
    void raise() const
    {
        const std::uint64_t one = 1;
        [[maybe_unused]] const auto written = ::write (fd, &one, sizeof one);
    }
    const int fd = ::eventfd (0, EFD_NONBLOCK | EFD_CLOEXEC);
};
} // namespace

TEST (Vst2RunLoopTest, CallsReadyDescriptorsAndDueTimersWithoutWaiting)
{
    Quorvel::Vst2RunLoop loop;
    CountingHandler handler;
    Signal signal;
    ASSERT_EQ (loop.registerEventHandler (&handler, signal.fd), kResultOk);
    ASSERT_EQ (loop.registerTimer (&handler, 20), kResultOk);
    // One reference for the descriptor and one for the timer, though both belong to the same
    // object.
    EXPECT_EQ (handler.references, 2) << "the loop holds what it calls";

    const auto start = std::chrono::steady_clock::now();
    loop.dispatchReady();
    // The limit lies below the 20 ms interval, so a dispatch that waited for the timer would fail
    // here.
    EXPECT_LT (std::chrono::steady_clock::now() - start, std::chrono::milliseconds (15)) << "nothing is waited for";
    EXPECT_EQ (handler.events, 0);
    EXPECT_EQ (handler.ticks, 0);

    signal.raise();
    loop.dispatchReady();
    EXPECT_EQ (handler.events, 1);
    loop.dispatchReady();
    EXPECT_EQ (handler.events, 1) << "a descriptor read empty is not called again";

    // A host that idles late calls a timer once, not once per period it missed.
    std::this_thread::sleep_for (std::chrono::milliseconds (70));
    // 70 ms cover three periods of 20 ms. The first dispatch makes the one call and the second,
    // straight after it, must not catch up on the others.
    loop.dispatchReady();
    loop.dispatchReady();
    EXPECT_EQ (handler.ticks, 1);

    EXPECT_EQ (loop.unregisterEventHandler (&handler), kResultOk);
    EXPECT_EQ (loop.unregisterTimer (&handler), kResultOk);
    EXPECT_EQ (loop.unregisterTimer (&handler), kResultFalse);
    EXPECT_EQ (handler.references, 0);
    EXPECT_FALSE (loop.hasRegistrations());

    // The calls run while the array is being filled; the loop below only compares their results.
    const struct
    {
        const char* what;
        tresult result;
    } refused[] = {{"no handler", loop.registerEventHandler (nullptr, signal.fd)},
                   {"no descriptor", loop.registerEventHandler (&handler, -1)},
                   {"no timer handler", loop.registerTimer (nullptr, 10)},
                   {"a zero interval", loop.registerTimer (&handler, 0)}};
    for (const auto& r : refused)
        EXPECT_EQ (r.result, kInvalidArgument) << r.what;
    // A refused registration must not keep a reference.
    EXPECT_EQ (handler.references, 0);
}

TEST (Vst2RunLoopTest, AHandlerThatUnregistersInsideItsCallIsNotCalledAgain)
{
    Quorvel::Vst2RunLoop loop;
    // Declared after the loop and so destroyed before it, which means that both must be
    // unregistered by the end of the test.
    CountingHandler first, second;
    Signal signal;
    loop.registerEventHandler (&first, signal.fd);
    // Both watch the same descriptor, so one raise() makes both ready for the same dispatch.
    loop.registerEventHandler (&second, signal.fd);
    // The plug-in drops all its descriptors when its set changes, from inside a callback.
    first.inside = [&]
    {
        loop.unregisterEventHandler (&first);
        loop.unregisterEventHandler (&second);
    };
    signal.raise();
    loop.dispatchReady();
    EXPECT_EQ (first.events, 1);
    EXPECT_EQ (second.events, 0) << "gone before its turn";
    EXPECT_EQ (first.references + second.references, 0);

    CountingHandler timer;
    loop.registerTimer (&timer, 1);
    timer.inside = [&]
    { loop.unregisterTimer (&timer); };
    std::this_thread::sleep_for (std::chrono::milliseconds (5));
    loop.dispatchReady();
    // Long enough for the 1 ms timer to fall due again if it were still registered.
    std::this_thread::sleep_for (std::chrono::milliseconds (5));
    loop.dispatchReady();
    EXPECT_EQ (timer.ticks, 1);
}

TEST (Vst2RunLoopTest, UnregisteringOneHandlerReleasesThatHandlerOnly)
{
    // The first of two registrations goes: the release must be its own, not the
    // one of the registration that moves up in its place. The handlers outlive
    // the loop, which releases the one still registered when it goes.
    CountingHandler first, second;
    Quorvel::Vst2RunLoop loop;
    Signal signal;
    for (auto* handler : {&first, &second})
    {
        loop.registerEventHandler (handler, signal.fd);
        loop.registerTimer (handler, 10);
    }
    EXPECT_EQ (loop.unregisterEventHandler (&first), kResultOk);
    EXPECT_EQ (loop.unregisterTimer (&first), kResultOk);
    EXPECT_EQ (first.references, 0);
    // Its descriptor and its timer registration still hold one each.
    EXPECT_EQ (second.references, 2);
    EXPECT_TRUE (loop.hasRegistrations());

    signal.raise();
    // Past the 10 ms interval, so one dispatch finds both the descriptor and the timer of second
    // ready.
    std::this_thread::sleep_for (std::chrono::milliseconds (15));
    loop.dispatchReady();
    EXPECT_EQ (first.events + first.ticks, 0);
    EXPECT_EQ (second.events, 1);
    EXPECT_EQ (second.ticks, 1);
}
