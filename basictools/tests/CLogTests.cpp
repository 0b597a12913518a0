/*
 * Runs the logger between a captured standard output and a sink owned by the test, so that log
 * lines and the logger's own notices can be checked apart. A line that passes its category's
 * threshold goes to the sink or to an open file, while start, stop and flush notices go to the
 * standard output. The fixture replaces the singleton around each test, which makes the order of
 * its set-up and tear-down steps matter. The threaded tests cover what plain calls cannot:
 * draining the rings, adding categories during reloads, and replacing a sink while lines are in
 * flight.
 */
#include "CLog.h"

#include "LogTestSupport.h"
#include "ModulePath.h"
#include "TestSupport/WaitUntil.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <memory>
#include <vector>
#include <thread>

using namespace Quorvel;
using namespace Quorvel::TestSupport;

namespace
{
/** Each test starts with a new logger (whose messages go to a captured stream)
    and leaves none behind, so the tests do not depend on their order. */
class CLogTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The old logger goes before the capture starts and the new one is made after it, so the
        // captured text begins with this logger's start notice and holds no stop notice of an
        // earlier one.
        CSingleton<CLog>::destroyInstance();
        mCapture = std::make_unique<StdoutCapture>();
        mLog = CSingleton<CLog>::getInstance();
        mLog->setOutput (&mSink);
    }

    void TearDown() override
    {
        // Detaching the sink first keeps the destruction line out of it. The capture goes last, so
        // that the stop and flush notices still land there and not in the test runner's output.
        mLog->setOutput (nullptr);
        CSingleton<CLog>::destroyInstance();
        mCapture.reset();
    }

    /** Sets thresholds the way log.conf does. */
    void configure (const std::string& conf)
    {
        mConf.write ("log.conf", conf);
        mLog->parseConfFile (mConf.file ("log.conf"));
    }

    TemporaryFolder mConf;
    LogCapture mSink{LogCapture::Attach::byTest};
    std::unique_ptr<StdoutCapture> mCapture;
    CLog* mLog = nullptr;
};
} // namespace

// Asking whether a level is active is enough to register a category: "fresh" is found at warning
// afterwards although nothing was logged to it.
TEST_F (CLogTest, UnknownCategoryStartsAtWarning)
{
    EXPECT_FALSE (mLog->isLevelActive ("fresh", eLogNotice));
    ELogLevel level{};
    ASSERT_TRUE (mLog->getCategoryLevel ("fresh", level));
    EXPECT_EQ (level, eLogWarning);

    mLog->buildLog ("never", eLogNotice, "dropped");
    mLog->buildLog ("never", eLogWarning, "kept");
    // A plain number is accepted as the level, and 4 comes out labelled "error". With the notice
    // dropped, three calls leave two lines.
    mLog->buildLog ("never", 4, "as number");
    ASSERT_EQ (mSink.GetLines().size(), 2u);
    EXPECT_NE (mSink.GetLines()[0].find ("| warning | kept\n"), std::string::npos) << mSink.GetLines()[0];
    EXPECT_NE (mSink.GetLines()[1].find ("| error  | as number\n"), std::string::npos) << mSink.GetLines()[1];
}

TEST_F (CLogTest, ThresholdDecidesWhichLevelsPass)
{
    // A threshold is the lowest level that still passes: "quiet except" drops an error but lets an
    // except through.
    configure ("all debug\nquiet except\nsilent assert\nCase error\n");
    struct Case
    {
        const char* category;
        ELogLevel level;
        bool passes;
    };
    const Case cases[] = {
        {"all", eLogDebug, true}, {"all", eLogError, true}, {"quiet", eLogError, false}, {"quiet", eLogExcept, true}, {"silent", eLogError, false}, {"Case", eLogWarning, false}, {"case", eLogWarning, true}, // categories are case-sensitive: "case" is new, at warning
    };
    for (const auto& c : cases)
    {
        // Clearing per row makes the count below 0 or 1 for this row alone.
        mSink.Clear();
        mLog->buildLog (c.category, c.level, "m");
        EXPECT_EQ (mSink.GetLines().size(), c.passes ? 1u : 0u) << c.category << " " << c.level;
    }
}

TEST_F (CLogTest, ValuesAreWrittenWithStreamRules)
{
    configure ("values debug\n");
    const void* pointer = reinterpret_cast<const void*> (0x1234);
    // The arguments are joined with nothing between them: c, 42, -7, 1.5, 0x1234 and 1 for true
    // give "c42-71.50x12341", and the two texts bring their own leading blanks.
    mLog->buildLog ("values", eLogInfo, 'c', 42, -7, 1.5, pointer, true, std::string (" text"), " end");
    ASSERT_EQ (mSink.GetLines().size(), 1u);
    EXPECT_NE (mSink.GetLines()[0].find ("| c42-71.50x12341 text end\n"), std::string::npos) << mSink.GetLines()[0];

    std::ostringstream stream;
    CLog::concat (stream, "a", 1, 'b');
    EXPECT_EQ (stream.str(), "a1b");
}

TEST (CLogFormatTest, LineLayoutPadsFieldsWithoutTruncating)
{
    // Fields are padded on the right to 6 characters for the time, 5 for the thread, 15 for the
    // category and 6 for the level. "description" has 11 characters and so gets 4 blanks before
    // the separator.
    const void* thread = reinterpret_cast<const void*> (0xabcdef);
    EXPECT_EQ (CLog::formatLine (1532, thread, "description", eLogNotice, "msg"),
               "[LOG] 1532   | 0xabcdef | description     | notice | msg\n");
    // Here the time has 7 characters, the category 20 and "warning" 7. All exceed their widths, so
    // they are written whole and the columns shift.
    EXPECT_EQ (CLog::formatLine (1234567, thread, "twenty_characters_xx", eLogWarning, ""),
               "[LOG] 1234567 | 0xabcdef | twenty_characters_xx | warning | \n");
    EXPECT_EQ (CLog::formatLine (0, reinterpret_cast<const void*> (0x1), "gui", eLogError, "x"),
               "[LOG] 0      | 0x1   | gui             | error  | x\n");
    // A level outside the table is written as its number rather than read out of bounds.
    EXPECT_EQ (CLog::formatLine (5, thread, "gui", static_cast<ELogLevel> (9), "x"),
               "[LOG] 5      | 0xabcdef | gui             | 9      | x\n");
}

TEST_F (CLogTest, LiveLineCarriesElapsedTimeAndThread)
{
    mLog->buildLog ("live", eLogError, "hello");
    ASSERT_EQ (mSink.GetLines().size(), 1u);
    // Time and thread differ from run to run, so the comparison starts at the category field.
    EXPECT_EQ (logLineBody (mSink.GetLines()[0]), "live            | error  | hello\n");
}

TEST_F (CLogTest, NothingOpenNoSinkGoesNowhere)
{
    mLog->setOutput (nullptr);
    // The capture already holds the start notices, so the text is compared with its earlier state
    // and not with an empty one.
    const auto before = mCapture->text();
    mLog->buildLog ("nowhere", eLogError, "lost");
    EXPECT_EQ (mCapture->text(), before);
}

TEST_F (CLogTest, CondAssertThrowsUnlessCategoryIsAtAssert)
{
    // The three thresholds separate the two effects of a failed assertion. The report is an error
    // line, so "a5" at except loses the line but still throws, and "a6" at assert does neither.
    configure ("a0 debug\na5 except\na6 assert\n");
    struct Case
    {
        const char* category;
        bool throws;
        bool logged;
    };
    // "unknown" is in no configuration line and therefore starts at warning, which lets the error
    // line through.
    const Case cases[] = {
        {"a0", true, true}, {"a5", true, false}, {"a6", false, false}, {"unknown", true, true}};
    for (const auto& c : cases)
    {
        mSink.Clear();
        bool threw = false;
        try
        {
            mLog->cond_assert (false, "x > 0", 12, "File.cpp", c.category, "value ", 3);
        }
        catch (const std::logic_error& error)
        {
            threw = true;
            // The exception carries the condition's text alone; file, line number and message
            // parts are found in the log line.
            EXPECT_STREQ (error.what(), "x > 0");
        }
        EXPECT_EQ (threw, c.throws) << c.category;
        ASSERT_EQ (mSink.GetLines().size(), c.logged ? 1u : 0u) << c.category;
        if (c.logged)
        {
            EXPECT_NE (mSink.GetLines()[0].find ("| error  | assert fail  => x > 0\nat file : File.cpp +12\nvalue 3\n"),
                       std::string::npos)
                << mSink.GetLines()[0];
        }
        // Once the first row has stopped the worker, the later rows also show that no further
        // assertion starts it again.
        EXPECT_FALSE (mLog->IsWorkingThreadRunning()) << "a failed assertion stops the worker";
    }
}

TEST_F (CLogTest, HoldingConditionChangesNothing)
{
    // Without a running worker at the start, the check after the call would prove nothing.
    ASSERT_TRUE (mLog->IsWorkingThreadRunning());
    mLog->cond_assert (true, "ok", 1, "f", "a0");
    EXPECT_TRUE (mLog->IsWorkingThreadRunning());
    EXPECT_TRUE (mSink.GetLines().empty());
}

TEST_F (CLogTest, AssertionReportLogsAndGoesOn)
{
    int answer = 41;
    // The reporting form gives back the condition's result, so a caller can branch on it. Unlike
    // cond_assert it neither throws nor stops the worker.
    EXPECT_FALSE (QUORVEL_ASSERT_REPORT (answer == 42, "internal", QUORVEL_HERE, "wrong answer", QUORVEL_VAR (answer)));
    EXPECT_TRUE (mLog->IsWorkingThreadRunning());
    // The report spans several text lines but reaches the sink in one piece, hence a count of 1.
    ASSERT_EQ (mSink.GetLines().size(), 1u);
    const auto line = mSink.GetLines()[0];
    EXPECT_NE (line.find ("| error  | assert fail  => answer == 42\nat file : "), std::string::npos) << line;
    EXPECT_NE (line.find ("CLogTests.cpp:"), std::string::npos) << line;
    // "TestBody" is the name Google Test gives to the method holding this code, and the variable
    // is printed on a line of its own, with its name and value.
    EXPECT_NE (line.find (" [ TestBody ] wrong answer\n[LOG] ## answer = 41\n"), std::string::npos) << line;

    EXPECT_THROW (QUORVEL_COND_ASSERT (answer == 42, "internal", "thrown"), std::logic_error);
}

TEST_F (CLogTest, StopWorkingThreadTwiceReportsOnceOnStandardOutput)
{
    mLog->StopWorkingThread();
    mLog->StopWorkingThread();
    const auto text = mCapture->text();
    EXPECT_EQ (countOf (text, "LOG - START THREAD "), 1u);
    EXPECT_EQ (countOf (text, "LOG - STOP THREAD asked "), 1u);
    EXPECT_EQ (countOf (text, "LOG FLUSH DONE "), 1u);
    // rfind with position 0 can match at the very start or not at all, so a result of 0 means
    // "begins with".
    EXPECT_EQ (text.rfind ("#### Log engine initialization.\nLOG - START THREAD ", 0), 0u) << text;
    EXPECT_TRUE (endsWith (text, "LOG FLUSH DONE " + GetDyLibFullPath() + "\n")) << text;
}

TEST_F (CLogTest, WorkerDrainsRingsIncludingWrappedTextOnItsLastPass)
{
    // Fill ring 3 to near its end, drain, then write across the wrap point.
    const std::string first (9990, 'a');
    // This moves the write position to 9990. Of the 17 characters that follow, "0123456789" takes
    // positions 9990 to 9999 and "wrapped" continues at 0, so the drain has to join two pieces.
    ASSERT_TRUE (mLog->WriteToRing (3, first.data(), first.size()));
    // The ring refuses text that would overrun what is unread: the write
    // goes in once the worker has drained the first one.
    ASSERT_TRUE (waitUntil ([&]
                            { return mLog->WriteToRing (3, "0123456789wrapped", 17); }));
    ASSERT_TRUE (mLog->WriteToRing (5, "other ring", 10));
    // Stopping makes the worker do a last pass over the rings, which is why the text just written
    // can be expected right afterwards without waiting.
    mLog->StopWorkingThread();

    // No file is open: the drained text goes to the standard output.
    const auto text = mCapture->text();
    EXPECT_NE (text.find (first), std::string::npos);
    EXPECT_NE (text.find ("0123456789wrapped"), std::string::npos);
    EXPECT_NE (text.find ("other ring"), std::string::npos);
    // The write sits inside a polled condition and may be refused several times first; a refused
    // attempt must leave nothing behind in the ring.
    EXPECT_EQ (countOf (text, "0123456789wrapped"), 1u);

    EXPECT_FALSE (mLog->WriteToRing (20, "x", 1));
    EXPECT_FALSE (mLog->WriteToRing (0, first.data(), 10000));
}

TEST_F (CLogTest, DestructionIsAnnouncedToFileAndSinkAndTheFlushOnStandardOutput)
{
    mLog->reloadConf ("", mConf.file ("run.log"));
    ASSERT_TRUE (mLog->isOutputFileOpen());
    // The name is fetched from the logger, which may extend the one it was given, and has to be
    // kept before the logger is destroyed.
    const auto file = mLog->getOutputFileName();
    CSingleton<CLog>::destroyInstance();
    // The sink is still attached here, unlike in TearDown, so the destruction line is the last one
    // it gets.
    EXPECT_EQ (mSink.GetLines().back(), "#### Log engine destruction.");
    const auto text = readFile (file);
    EXPECT_TRUE (endsWith (text, "\n#### Log engine destruction.\n")) << text;
    EXPECT_EQ (text.find ("LOG FLUSH DONE "), std::string::npos) << text;
    const auto output = mCapture->text();
    EXPECT_TRUE (endsWith (output, "LOG - STOP THREAD asked " + GetDyLibFullPath() + "\nLOG FLUSH DONE " + GetDyLibFullPath() + "\n"))
        << output;
    EXPECT_EQ (output.find ("#### Log engine destruction."), std::string::npos) << output;

    mLog = CSingleton<CLog>::getInstance(); // TearDown expects a logger
}

TEST_F (CLogTest, ConcurrentLoggingWithNewCategoriesAndReloads)
{
    // Readers walk the published map while writers add categories and reload:
    // every thread must see a whole map and every new category exactly once.
    std::atomic<bool> go{false};
    // All threads spin on the flag until it is set, so that their loops overlap instead of running
    // one after the other.
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back ([&, t]
                              {
            while (! go.load())
                std::this_thread::yield();
            for (int i = 0; i < 200; ++i)
            {
                // i % 50 gives 50 names per thread, each used 4 times: the first use adds the
                // category and the later ones must find it.
                const auto category = "cat" + std::to_string(t) + "_" + std::to_string(i % 50);
                mLog->buildLog(category.c_str(), eLogError, "line ", i);
                mLog->buildLog("shared", eLogDebug, "dropped");
            } });
    threads.emplace_back ([&]
                          {
        while (! go.load())
            std::this_thread::yield();
        // The missing file brings no lines, so these reloads may change no threshold while they
        // compete with the writers for the map.
        for (int i = 0; i < 20; ++i)
            mLog->parseConfFile(mConf.file("missing.conf")); });
    go = true;
    for (auto& thread : threads)
        thread.join();

    // 4 threads with 200 errors each make 800. The debug lines to "shared" are dropped, since that
    // category starts at warning.
    EXPECT_EQ (mSink.GetLines().size(), 800u);
    for (int t = 0; t < 4; ++t)
    {
        ELogLevel level{};
        EXPECT_TRUE (mLog->getCategoryLevel ("cat" + std::to_string (t) + "_49", level));
    }
}

namespace
{
/** A sink that notices a line reaching it after its owner retired it, and
    that dawdles in Print so that a replacement often meets a line in flight. */
class RetiringSink final : public CLog::Output
{
public:
    void Print (const std::string&) override
    {
        if (retired.load())
            ++lateLines;
        std::this_thread::sleep_for (std::chrono::microseconds (20));
        // The second check catches a line that entered before the sink was retired and was still
        // inside when the replacement returned.
        if (retired.load())
            ++lateLines;
    }
    std::atomic<bool> retired{false};
    // The counter is shared by all sinks of this type, because a sink is gone by the time the test
    // looks at the result.
    static inline std::atomic<int> lateLines{0};
};
} // namespace

TEST_F (CLogTest, ReplacedSinkIsNeverReachedOnceReplacementReturns)
{
    // Two threads log without pause while sinks come and go in turns: by
    // setOutput, by removeOutput of the current sink, and by a removeOutput of
    // a sink that another one already replaced (which must leave that one).
    RetiringSink::lateLines = 0;
    std::atomic<bool> stop{false};
    std::vector<std::thread> writers;
    for (int t = 0; t < 2; ++t)
        writers.emplace_back ([&]
                              {
            while (! stop.load())
                mLog->buildLog ("sinks", eLogError, "line"); });

    for (int round = 0; round < 150; ++round)
    {
        auto first = std::make_unique<RetiringSink>();
        auto second = std::make_unique<RetiringSink>();
        mLog->setOutput (first.get());
        // This gives the writers time to enter Print of the first sink, so that the change below
        // often meets a call in progress.
        std::this_thread::sleep_for (std::chrono::microseconds (50));
        switch (round % 3)
        {
            case 0:
                mLog->setOutput (second.get());
                break;
            case 1:
                EXPECT_TRUE (mLog->removeOutput (first.get()));
                break;
            default:
                mLog->setOutput (second.get());
                EXPECT_FALSE (mLog->removeOutput (first.get()));
                EXPECT_EQ (mLog->getOutput(), second.get());
                break;
        }
        // From here on the first sink belongs to the test alone. A writer still inside it would
        // raise the counter or touch freed memory.
        first->retired = true;
        first.reset();
        // The second sink must be detached before it is retired, as it is still the current one in
        // two of the three cases.
        mLog->setOutput (nullptr);
        second->retired = true;
    }
    stop = true;
    for (auto& writer : writers)
        writer.join();
    EXPECT_EQ (RetiringSink::lateLines.load(), 0);
}

TEST (CategoryLevelsTest, CachedPointerIsConfirmedByItsText)
{
    // Category texts are cached by address; a buffer reused for another text
    // must not inherit the first text's threshold.
    const CategoryLevels levels ({{"gui", eLogError}, {"midi", eLogDebug}});
    char buffer[8] = "gui";
    ELogLevel level{};
    ASSERT_TRUE (levels.find (buffer, level));
    EXPECT_EQ (level, eLogError);
    // The same address with unchanged text is looked up again, the case the cache is meant to
    // answer.
    ASSERT_TRUE (levels.find (buffer, level));
    EXPECT_EQ (level, eLogError);

    // The address stays the same while the text changes, so an answer by address alone would still
    // give the error level of "gui".
    std::strcpy (buffer, "midi");
    ASSERT_TRUE (levels.find (buffer, level));
    EXPECT_EQ (level, eLogDebug);

    std::strcpy (buffer, "none");
    EXPECT_FALSE (levels.find (buffer, level));
    EXPECT_FALSE (levels.find (nullptr, level));
}
