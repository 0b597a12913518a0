#pragma once

#include "UiSupport/ImageCompare.h"

#include <gtest/gtest.h>

#include <string>

namespace Quorvel
{
namespace JuceQuorvelLib
{
namespace WidgetTesting
{
/** Expects image to match the reference picture <reference>.png below these
    tests' sources (e.g. "widgets/panels/references/knob"). On a mismatch what
    was drawn is written to <rendered>.png below the build folder, to be looked
    at; TF_UPDATE_REFERENCES=1 rewrites the reference instead. */
inline void ExpectMatchesReference (const juce::Image& image, const std::string& reference,
                                    const std::string& rendered,
                                    TestSupport::ImageTolerance tolerance = TestSupport::ImageTolerance())
{
    const auto result = TestSupport::ImageCompare::CompareWithFile (
        image, std::string (TF_TEST_SOURCE_DIR) + "/" + reference + ".png",
        std::string (TF_TEST_BINARY_DIR) + "/" + rendered + ".png", tolerance);
    EXPECT_TRUE (result.matches) << reference << ": " << result.message;
}

} // namespace WidgetTesting
} // namespace JuceQuorvelLib
} // namespace Quorvel
