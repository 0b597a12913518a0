/*
 * Exercises LogCapture's line queries in two ways: first on lines printed straight into it, then
 * on messages sent through the CLog singleton, where the category's level decides what arrives.
 */
#include "TestSupport/LogCapture.h"

#include <gtest/gtest.h>

namespace Quorvel::TestSupport
{
namespace
{
TEST (LogCapture, AnswersLinesByTextCategoryAndLevel)
{
    LogCapture capture (LogCapture::Attach::byTest);
    capture.Print ("[LOG]      1 | 0x1   | common | error | bad size\n");
    capture.Print ("[LOG]      2 | 0x1   | preset | notice | bad size\n");
    capture.Print ("[LOG]      3 | 0x1   | preset | notice | loaded\n");

    EXPECT_EQ (capture.GetLineCount(), 3u);
    EXPECT_EQ (capture.Count ("bad size"), 2u);
    EXPECT_EQ (capture.GetLinesWith ("loaded").size(), 1u);
    EXPECT_TRUE (capture.Contains ("common", "error", "bad size"));
    EXPECT_FALSE (capture.Contains ("common", "notice", "bad size"));
    // The three parts must meet on one line: "common", "error" and "loaded" all occur, but not
    // together.
    EXPECT_FALSE (capture.Contains ("common", "error", "loaded"));
    // GetText keeps the line breaks, so a search can span the border between two lines.
    EXPECT_NE (capture.GetText().find ("bad size\n[LOG]"), std::string::npos);

    capture.Clear();
    EXPECT_EQ (capture.GetLineCount(), 0u);
    EXPECT_FALSE (capture.Contains ("bad size"));
}

TEST (LogCapture, AttachedCaptureReceivesEnabledCategory)
{
    LogCapture::EnableCategory ("support_check", ELogLevel::eLogInfo);
    LogCapture capture;
    auto* log = CSingleton<CLog>::getInstance();
    // Debug is more detailed than the info level enabled above, so this message must not reach the
    // capture.
    log->buildLog ("support_check", ELogLevel::eLogDebug, "hidden");
    log->buildLog ("support_check", ELogLevel::eLogInfo, "shown");

    EXPECT_TRUE (capture.Contains ("support_check", "info", "shown"));
    EXPECT_FALSE (capture.Contains ("hidden"));
}

} // namespace
} // namespace Quorvel::TestSupport
