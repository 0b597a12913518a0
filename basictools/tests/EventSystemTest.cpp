/*
 * Checks that an event source notifies a listener once however often it was added, passes over a
 * null entry, and accepts the removal of a listener that is already gone.
 */
#include "eventsystem.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Quorvel;

namespace
{
struct Changed
{
    int value = 0;
};

struct Recorder : IEventListener<Changed>
{
    Recorder (std::vector<std::string>& log, std::string name)
        : mLog (log)
        , mName (std::move (name))
    {
    }
    void notify (const Changed& event) override { mLog.push_back (mName + std::to_string (event.value)); }

    std::vector<std::string>& mLog;
    std::string mName;
};
} // namespace

TEST (EventSystemTest, EachListenerIsNotifiedOnceAndRemovedListenersNoMore)
{
    std::vector<std::string> log;
    Recorder a (log, "a"), b (log, "b");
    EventSource<Changed> source;
    source.addListener (&a);
    source.addListener (&b);
    source.addListener (&a);
    source.listeners().insert (nullptr);

    source.notifyListeners ({1});
    ASSERT_EQ (log.size(), 2u);
    // The two entries are compared with each other only, so the order of notification stays open.
    EXPECT_NE (log[0], log[1]);

    source.removeListener (&a);
    // The second removal finds nothing and must leave "b" registered.
    source.removeListener (&a);
    log.clear();
    source.notifyListeners ({2});
    EXPECT_EQ (log, std::vector<std::string>{"b2"});
}
