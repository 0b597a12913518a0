#pragma once

// The harness over the action scenarios' description, shared by their fixtures.

#include "ActionsDescription.h"
#include "UiHarness/UiHarness.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace Quorvel
{
namespace UiHarness
{
class ActionsFixture : public ::testing::Test
{
protected:
    /** Opens the harness on a UI description; a fixture's SetUp calls it. */
    void Open (const std::string& ui)
    {
        ASSERT_FALSE (description().empty());
        harness = std::make_unique<Harness> (Harness::Options{{}, description(), ui});
        ASSERT_TRUE (harness->IsReady()) << harness->Transcript();
    }

    /** Runs the commands and answers what they added to the transcript. */
    std::string Run (const std::string& commands)
    {
        const auto added = harness->RunAdding (commands);
        EXPECT_TRUE (added.ok) << harness->Transcript();
        return added.lines;
    }

    std::unique_ptr<Harness> harness;
};

} // namespace UiHarness
} // namespace Quorvel
