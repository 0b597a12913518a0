/*
 * Checks how the processor registry numbers its entries and how it answers lookups by index,
 * instance name and part of a library path. The registry is a single shared instance, so the
 * fixture resets it around each test and a test registers what it needs itself. Ids follow
 * registration order from 0. A lookup that fails still returns a reference, to a descriptor with
 * id -1, and writes a log line.
 */
#include "DescriptionTestSupport.h"

namespace Quorvel::WrapperLib::DescriptionTesting
{
namespace
{
class ProcessorDescriptorsTest : public ::testing::Test
{
protected:
    // Entries left over from an earlier test would shift the ids checked here; the reset in
    // TearDown spares later tests the same.
    void SetUp() override { ResetDescriptionState(); }
    void TearDown() override { ResetDescriptionState(); }

    ProcessorDescriptors& registry() { return *ProcessorDescriptors::getInstance(); }
};

TEST_F (ProcessorDescriptorsTest, EntriesAreNumberedInRegistrationOrder)
{
    LogCapture log;
    EXPECT_FALSE (registry().AddDescriptor ("/a/liba.so", "", false));
    EXPECT_FALSE (registry().AddDescriptor ("", "x", false));
    EXPECT_TRUE (log.Contains ("empty id or type of descriptor"));
    EXPECT_EQ (registry().Size(), 0u);

    // A refused entry takes no number.
    ASSERT_TRUE (registry().AddDescriptor ("/synths/libkeys.so", "keys", true));
    ASSERT_TRUE (registry().AddDescriptor ("/synths/libkeysfx.so", "fx", false));
    EXPECT_EQ (registry().GetDescriptor ("keys").mProcessorId, 0);
    EXPECT_EQ (registry().GetDescriptor ("fx").mProcessorId, 1);
    EXPECT_TRUE (registry().GetDescriptor (0).mIsMain);
    EXPECT_EQ (registry().GetDescriptor (1).mProcessorInstanceName, "fx");
    EXPECT_TRUE (registry().HasDescriptor ("fx"));
    // Instance names are compared with regard to case.
    EXPECT_FALSE (registry().HasDescriptor ("Fx"));
}

TEST_F (ProcessorDescriptorsTest, FailedLookupsAnswerTheNullDescriptor)
{
    ASSERT_TRUE (registry().AddDescriptor ("/synths/libkeys.so", "keys", true));

    struct Case
    {
        const char* label;
        // Returns a reference, and the lambdas below spell that out in their return type. Without
        // it they would return a copy, and the reference taken from the call would dangle.
        std::function<const ProcessorDescriptors::ProcessorDescriptor&()> lookup;
        const char* logLine;
    };
    // With one entry registered, the indexes -1 and 1 lie just outside the valid range on either
    // side.
    const Case cases[] = {
        {"index -1", [this]() -> const auto& {return registry().GetDescriptor (-1);
}
, "parameter not found"
}
,
    {"index size", [this]() -> const auto& {return registry().GetDescriptor (1);
}
, "parameter not found"
}
,
    {"unknown name", [this]() -> const auto& {return registry().GetDescriptor (std::string ("pads"));
}
,
    "ProcessorDescriptors: processor not found: pads"
}
,
    {"unknown folder", [this]() -> const auto& {return registry().GetDescriptorFromFullName ("pads");
}
,
    "The processor fullname has not been found in any libpath xml tags for pads"
}
,
}
;
for (const auto& c : cases)
{
    SCOPED_TRACE (c.label);
    LogCapture log;
    const auto& found = c.lookup();
    // The id -1 tells the null descriptor apart from the first entry, whose id is 0.
    EXPECT_EQ (found.mProcessorId, -1);
    EXPECT_TRUE (found.mProcessorLibPath.empty());
    EXPECT_TRUE (found.mProcessorInstanceName.empty());
    EXPECT_FALSE (found.mIsMain);
    EXPECT_TRUE (log.Contains (c.logLine)) << log.GetText();
}
}

TEST_F (ProcessorDescriptorsTest, FullNameMatchesAPartOfTheLibraryPath)
{
    LogCapture empty;
    EXPECT_EQ (registry().GetDescriptorFromFullName ("").mProcessorId, -1);
    EXPECT_TRUE (empty.Contains ("The processor fullname has not been found"));

    ASSERT_TRUE (registry().AddDescriptor ("engines/Keys/libkeys.so", "keys", true));
    ASSERT_TRUE (registry().AddDescriptor ("engines/KeysPlus/libkeysplus.so", "plus", false));

    LogCapture log;
    EXPECT_EQ (registry().GetDescriptorFromFullName ("").mProcessorId, 0);
    // "Keys" occurs in both library paths, so registration order decides. "KeysPlus" occurs only
    // in the second and finds it although the first is searched before it.
    EXPECT_EQ (registry().GetDescriptorFromFullName ("Keys").mProcessorId, 0); // first registered wins
    EXPECT_EQ (registry().GetDescriptorFromFullName ("KeysPlus").mProcessorId, 1);
    EXPECT_FALSE (log.Contains ("not been found"));
}

TEST_F (ProcessorDescriptorsTest, ToStringHasOneLinePerEntry)
{
    EXPECT_EQ (registry().toString(), "");
    ASSERT_TRUE (registry().AddDescriptor ("/a/libb.so", "x", false));
    // The library path is printed as Type and the instance name as Name. The line ends with a
    // newline, also for the last entry.
    EXPECT_EQ (registry().toString(), "ProcessorDescriptor idx0 Type:/a/libb.so Name:x Id:0\n");
}

} // namespace
} // namespace Quorvel::WrapperLib::DescriptionTesting
