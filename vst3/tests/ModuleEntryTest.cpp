/*
 * Supplies the InitModule() and DeinitModule() hooks that ModuleEntry() and ModuleExit() call, and
 * checks when they run. The hooks are free functions, so the tests steer and observe them through
 * the global hooks record, which SetUp() resets. The entry count outlives a test as well, which is
 * why TearDown() closes whatever is still open.
 */
#include "Vst3Sdk/ModuleEntry.h"

#include <gtest/gtest.h>

#include <stdexcept>

// The hooks a module provides; here they record their calls and answer what a
// test asks of them.
namespace
{

struct Hooks
{
    int initCalls = 0;
    int deinitCalls = 0;
    bool initResult = true;
    bool deinitResult = true;
    bool throwFromInit = false;
    void* handleSeenByInit = nullptr;
};

Hooks hooks;

} // namespace

bool InitModule()
{
    ++hooks.initCalls;
    // Read during the entry, which shows that the handle is stored before the hook runs.
    hooks.handleSeenByInit = Steinberg::getModuleHandle();

    if (hooks.throwFromInit)
        throw std::runtime_error ("init failed");

    return hooks.initResult;
}

bool DeinitModule()
{
    ++hooks.deinitCalls;
    return hooks.deinitResult;
}

namespace
{

class ModuleEntryTest : public ::testing::Test
{
protected:
    void SetUp() override { hooks = Hooks(); }

    void TearDown() override
    {
        // Leave no entry open for the next test.
        while (ModuleExit())
        {
        }
    }

    // Only its address is used, as a non-null handle that can be recognised.
    int handleTarget = 0;
    void* handle = &handleTarget;
};

TEST_F (ModuleEntryTest, NestedEntriesRunTheHooksOnceAtTheOutermostLevel)
{
    ASSERT_TRUE (ModuleEntry (handle));
    EXPECT_EQ (hooks.handleSeenByInit, handle);
    ASSERT_TRUE (ModuleEntry (handle));
    EXPECT_EQ (hooks.initCalls, 1);

    EXPECT_TRUE (ModuleExit());
    EXPECT_EQ (hooks.deinitCalls, 0);
    EXPECT_EQ (Steinberg::getModuleHandle(), handle);

    EXPECT_TRUE (ModuleExit());
    EXPECT_EQ (hooks.deinitCalls, 1);
    EXPECT_EQ (Steinberg::getModuleHandle(), nullptr);

    // An exit without an entry is refused and runs nothing.
    EXPECT_FALSE (ModuleExit());
    EXPECT_EQ (hooks.deinitCalls, 1);
}

TEST_F (ModuleEntryTest, RefusedOrThrowingInitLeavesTheModuleClosed)
{
    for (const bool throws : {false, true})
    {
        SCOPED_TRACE (throws ? "init throws" : "init answers false");
        hooks = Hooks();
        // False in both rounds; when throwFromInit is set, the exception comes before this result
        // is used.
        hooks.initResult = false;
        hooks.throwFromInit = throws;

        EXPECT_FALSE (ModuleEntry (handle));
        EXPECT_EQ (Steinberg::getModuleHandle(), nullptr);
        EXPECT_FALSE (ModuleExit());
        EXPECT_EQ (hooks.deinitCalls, 0);

        // A later entry tries the set-up again.
        hooks.initResult = true;
        hooks.throwFromInit = false;
        EXPECT_TRUE (ModuleEntry (handle));
        // One call for the refused entry and one for this; hooks was reset at the start of the
        // round.
        EXPECT_EQ (hooks.initCalls, 2);
        EXPECT_TRUE (ModuleExit());
    }
}

TEST_F (ModuleEntryTest, FailedDeinitIsReportedAndStillClosesTheModule)
{
    ASSERT_TRUE (ModuleEntry (handle));
    hooks.deinitResult = false;
    EXPECT_FALSE (ModuleExit());
    // The first false is DeinitModule()'s own answer, the second means that no entry is open; the
    // single deinit call tells them apart.
    EXPECT_FALSE (ModuleExit());
    EXPECT_EQ (hooks.deinitCalls, 1);
}

} // namespace
