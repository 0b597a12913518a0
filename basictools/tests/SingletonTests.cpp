/*
 * Checks the lifetime rules of the singleton template and the text built by the exception class.
 * Two small singletons make the hard cases visible: one is slow to construct, so that threads
 * overlap, and one throws the first time. Their counters are process-wide and are not reset
 * between tests.
 */
#include "CException.h"
#include "CSingleton.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace
{
// The first test expects this to be exactly 1, so no earlier code may build SlowToBuild. Later
// tests compare against a value they read beforehand.
std::atomic<int> gConstructions{0};

class SlowToBuild : public CSingleton<SlowToBuild>
{
public:
    SlowToBuild()
    {
        ++gConstructions;
        // Sleeping inside the constructor keeps the first construction going while the other
        // threads arrive, so a missing lock would show as a second count.
        std::this_thread::sleep_for (std::chrono::milliseconds (20));
    }
};

std::atomic<int> gFailuresLeft{1};

class FailsOnce : public CSingleton<FailsOnce>
{
public:
    FailsOnce()
    {
        // The test sees the old value: the first construction reads 1 and throws, the second reads
        // 0 and succeeds.
        if (gFailuresLeft-- > 0)
            throw std::runtime_error ("not yet");
    }
};
} // namespace

TEST (CSingletonTest, ConcurrentFirstUseBuildsOneInstance)
{
    // Sized before the threads start, so each one writes its own slot and the vector never
    // reallocates. The slots are read only after the joins.
    std::vector<SlowToBuild*> seen (8, nullptr);
    std::vector<std::thread> threads;
    for (std::size_t i = 0; i < seen.size(); ++i)
        threads.emplace_back ([&seen, i]
                              { seen[i] = CSingleton<SlowToBuild>::getInstance(); });
    for (auto& thread : threads)
        thread.join();

    EXPECT_EQ (gConstructions.load(), 1);
    for (auto* instance : seen)
        EXPECT_EQ (instance, seen.front());
}

TEST (CSingletonTest, DestroyedInstanceIsBuiltAgainOnNextUse)
{
    // Makes sure there is an instance to destroy, whichever tests ran before.
    CSingleton<SlowToBuild>::getInstance();
    const int before = gConstructions.load();

    CSingleton<SlowToBuild>::destroyInstance();
    EXPECT_EQ (CSingleton<SlowToBuild>::getExistingInstance(), nullptr);

    EXPECT_NE (CSingleton<SlowToBuild>::getInstance(), nullptr);
    EXPECT_EQ (gConstructions.load(), before + 1);
}

TEST (CSingletonTest, ThrowingConstructorLeavesNoInstanceAndNextCallRetries)
{
    EXPECT_THROW (CSingleton<FailsOnce>::getInstance(), std::runtime_error);
    // The failed attempt must not leave a half-built object behind, or the retry below would
    // return it without constructing anything.
    EXPECT_EQ (CSingleton<FailsOnce>::getExistingInstance(), nullptr);
    EXPECT_NE (CSingleton<FailsOnce>::getInstance(), nullptr);
}

TEST (CExceptionTest, TextEndsWithTheOrigin)
{
    struct Case
    {
        std::string message;
        const char* file;
        int line;
        std::string expected;
    };
    const Case cases[] = {
        {"Bad value", "a.h", 12, "Bad value(a.h::Line 12)"},
        {"", "a.h", 12, "(a.h::Line 12)"},
        {"x", "/src/File.cpp", -3, "x(/src/File.cpp::Line -3)"},
    };
    for (const auto& c : cases)
    {
        const Quorvel::CException error (c.message, c.file, c.line);
        EXPECT_EQ (std::string (error.what()), c.expected);
    }
}

TEST (CExceptionTest, CaughtAsStandardExceptionThroughTheMacro)
{
    try
    {
        QUORVEL_THROW ("broken");
        FAIL() << "nothing thrown";
    }
    catch (const std::exception& error)
    {
        const std::string text = error.what();
        // Searching backwards from position 0 can match only at the start, so this is a "begins
        // with" test.
        EXPECT_EQ (text.rfind ("broken(", 0), 0u) << text;
        EXPECT_NE (text.find ("SingletonTests.cpp::Line "), std::string::npos) << text;
    }
}
