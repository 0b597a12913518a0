/*
 * Tests the logging timer and the loader base class that reads each path once. Both report through
 * the logger, so the fixture configures a new one and captures its lines. The loader tests derive
 * a class that counts its reads and can fail or dawdle on demand, and then ask for the same path
 * through several loader objects. What happened to a path is shared between those objects, so each
 * scenario needs a path of its own.
 */
#include "CException.h"
#include "CLog.h"
#include "CTiming.h"
#include "LogTestSupport.h"
#include "MultiThreadLoader.h"

#include <gtest/gtest.h>

#include <thread>

using namespace Quorvel;
using namespace Quorvel::TestSupport;

namespace
{
class TimingAndLoaderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        CSingleton<CLog>::destroyInstance();
        mCapture = std::make_unique<StdoutCapture>();
        mLog = CSingleton<CLog>::getInstance();
        // Lowers the threshold of both categories to debug, so that the detailed loader messages
        // searched for below reach the sink.
        mConf.write ("log.conf", "timing debug\ndescription debug\n");
        mLog->parseConfFile (mConf.file ("log.conf"));
        mLog->setOutput (&mSink);
    }
    void TearDown() override
    {
        // The logger must drop the sink before it is destroyed, and mLog must not be used after
        // the next line.
        mLog->setOutput (nullptr);
        CSingleton<CLog>::destroyInstance();
        mCapture.reset();
    }

    TemporaryFolder mConf;
    LogCapture mSink{LogCapture::Attach::byTest};
    std::unique_ptr<StdoutCapture> mCapture;
    CLog* mLog = nullptr;
};

/** Counts its reads, can be told to fail, and can be slowed to overlap callers. */
class CountingLoader : public MultiThreadLoader
{
public:
    enum class Outcome
    {
        succeed,
        returnFailure,
        throwCException,
        throwOther
    };

    // The counter is held by reference so that several loaders add to the same one; it has to
    // outlive them all.
    explicit CountingLoader (std::atomic<int>& reads, Outcome outcome = Outcome::succeed, int delayMs = 0)
        : mReads (reads)
        , mOutcome (outcome)
        , mDelayMs (delayMs)
    {
    }

    // Filled inside the read, which proves that the base class sets its path before calling
    // ReadContent.
    std::string seenPath;

protected:
    std::int32_t ReadContent() override
    {
        // Counted before any failure can occur, so failed reads are included in the total.
        ++mReads;
        seenPath = mPath;
        std::this_thread::sleep_for (std::chrono::milliseconds (mDelayMs));
        switch (mOutcome)
        {
            case Outcome::returnFailure: return 3;
            case Outcome::throwCException: QUORVEL_THROW ("bad tag");
            // Not derived from std::exception, so only a catch-all handler can deal with it.
            case Outcome::throwOther: throw 42;
            case Outcome::succeed: break;
        }
        return 0;
    }

private:
    std::atomic<int>& mReads;
    Outcome mOutcome;
    int mDelayMs;
};

std::string uniquePath (const char* name)
{
    // A static counter gives each call a different path, even from several threads. A repeated
    // path would be answered from an earlier test's result without a read.
    static std::atomic<int> counter{0};
    return std::string ("/content/") + name + std::to_string (counter++) + ".xml";
}
} // namespace

TEST_F (TimingAndLoaderTest, TimerLogsNameDurationAndUnit)
{
    {
        // The inner blocks end each timer before the captured lines are examined. Durations are
        // checked only against a lower bound, because a sleep can last longer than asked.
        CTiming timer ("Params Vst : Read");
        std::this_thread::sleep_for (std::chrono::milliseconds (15));
        EXPECT_GE (timer.GetDuration(), 15);
        EXPECT_EQ (timer.GetUnit(), "ms");
    }
    {
        CTiming micro ("fine", false);
        std::this_thread::sleep_for (std::chrono::milliseconds (2));
        // With false the unit is microseconds, so the sleep of 2 ms counts as at least 2000.
        EXPECT_GE (micro.GetDuration(), 2000);
        EXPECT_EQ (micro.GetUnit(), "micros");
    }
    const auto lines = mSink.GetLines();
    ASSERT_EQ (lines.size(), 2u);
    const auto first = logLineBody (lines[0]);
    const std::string head = "timing          | notice | Params Vst : Read : ";
    ASSERT_EQ (first.compare (0, head.size(), head), 0) << first;
    // Receives the number of characters parsed as the duration, so the rest of the line can be
    // compared exactly although the number varies.
    std::size_t digits = 0;
    EXPECT_GE (std::stoll (first.substr (head.size()), &digits), 15);
    EXPECT_EQ (first.substr (head.size() + digits), " ms\n");

    const auto second = logLineBody (lines[1]);
    EXPECT_EQ (second.compare (0, 30, "timing          | notice | fin"), 0) << second;
    EXPECT_TRUE (endsWith (second, " micros\n")) << second;
}

TEST_F (TimingAndLoaderTest, SecondRequestForAPathDoesNotReadAgain)
{
    std::atomic<int> reads{0};
    const auto path = uniquePath ("seq");
    CountingLoader first (reads), second (reads);

    EXPECT_EQ (first.CheckAndGetContent (path), 0);
    EXPECT_EQ (first.seenPath, path);
    // 0 means that this call did the reading, 1 that the path had been read before, even by
    // another loader object.
    EXPECT_EQ (second.CheckAndGetContent (path), 1);
    EXPECT_EQ (reads.load(), 1);
    EXPECT_NE (mSink.GetText().find ("File already initialized " + path), std::string::npos);
    EXPECT_NE (mSink.GetText().find ("Read Content Structure with path " + path), std::string::npos);
    EXPECT_NE (mSink.GetText().find ("[XML] Time to read file : "), std::string::npos);
}

TEST_F (TimingAndLoaderTest, ConcurrentRequestsReadOnce)
{
    std::atomic<int> reads{0};
    const auto path = uniquePath ("race");
    // Starting at -1 means that a slot left unwritten matches neither of the two counts below.
    std::vector<std::int32_t> results (6, -1);
    std::vector<std::thread> threads;
    for (std::size_t i = 0; i < results.size(); ++i)
        threads.emplace_back ([&, i]
                              {
            // The delay of 30 ms lets the other threads ask while the read is still going on. They
            // must wait for it and get 1, not start a second read.
            CountingLoader loader(reads, CountingLoader::Outcome::succeed, 30);
            results[i] = loader.CheckAndGetContent(path); });
    for (auto& thread : threads)
        thread.join();

    EXPECT_EQ (reads.load(), 1);
    EXPECT_EQ (std::count (results.begin(), results.end(), 0), 1);
    EXPECT_EQ (std::count (results.begin(), results.end(), 1), 5);
}

TEST_F (TimingAndLoaderTest, FailedLoadAnswersFailureToEveryLaterCaller)
{
    struct Case
    {
        CountingLoader::Outcome outcome;
        std::string logged;
    };
    const Case cases[] = {
        {CountingLoader::Outcome::returnFailure, ""},
        {CountingLoader::Outcome::throwCException, " : bad tag("},
        {CountingLoader::Outcome::throwOther, "[XML] Error on parse file /content/"},
    };
    for (const auto& c : cases)
    {
        mSink.Clear();
        std::atomic<int> reads{0};
        const auto path = uniquePath ("fail");
        CountingLoader failing (reads, c.outcome), later (reads), concurrentLater (reads);

        // Both kinds of exception are caught by the base class and turned into 3, the same answer
        // as a failure that is returned.
        EXPECT_EQ (failing.CheckAndGetContent (path), 3);
        EXPECT_EQ (later.CheckAndGetContent (path), 3);
        std::int32_t fromThread = -1;
        // Joined at once, so the result can be read without a lock. It shows that the remembered
        // failure is not tied to the thread that met it.
        std::thread ([&]
                     { fromThread = concurrentLater.CheckAndGetContent (path); })
            .join();
        EXPECT_EQ (fromThread, 3);
        EXPECT_EQ (reads.load(), 1) << "a failed content is not read again";
        EXPECT_NE (mSink.GetText().find (c.logged), std::string::npos) << mSink.GetText();
    }
}
