// The log view: colours by level, and the handshake with the logger while
// other threads log and views come and go.
#include "widgets/containers/LoggerOutputView.h"

#include "TestSupport/LogCapture.h"
#include "UiSupport/JuceGui.h"
#include "UiSupport/MessageLoop.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

namespace Quorvel
{
namespace JuceQuorvelLib
{
namespace
{
/** The token types the tokeniser gives each line of text, in order. */
std::vector<int> tokenTypes (const std::string& text)
{
    juce::CodeDocument document;
    document.replaceAllContent (juce::String::fromUTF8 (text.c_str()));
    LoggerOutputView::CodeTok tokeniser;
    juce::CodeDocument::Iterator source (document);
    std::vector<int> types;
    while (source.peekNextChar() != 0)
        types.push_back (tokeniser.readNextToken (source));
    return types;
}

TEST (LoggerOutputViewTokens, EachLineTakesTheHighestLevelItNames)
{
    const struct
    {
        const char* text;
        std::vector<int> types;
    } cases[] = {
        {"[LOG] 1 | 0x1 | gui | info   | loaded\n", {1}},
        {"[LOG] 1 | 0x1 | gui | debug  | the error count is 0\n", {4}},
        {"[LOG] 1 | 0x1 | gui | warning| x\nsecond line of it\n", {3, 3}},
        {"no level here\n", {0}},
        {"assert and debug\nDEBUG in capitals names nothing\n", {6, 6}},
        {"[LOG] | except | a\n[LOG] | notice | b", {5, 2}},
    };
    for (const auto& c : cases)
        EXPECT_EQ (tokenTypes (c.text), c.types) << c.text;
}

TEST (LoggerOutputViewTokens, ColourSchemeNamesEveryLevel)
{
    LoggerOutputView::CodeTok tokeniser;
    const auto scheme = tokeniser.getDefaultColourScheme();
    ASSERT_EQ (scheme.types.size(), DicoLog.size());
    const juce::Colour expected[] = {juce::Colours::blue, juce::Colours::black, juce::Colours::black,
                                     juce::Colours::orange, juce::Colours::red, juce::Colours::purple,
                                     juce::Colours::red};
    for (std::size_t level = 0; level < DicoLog.size(); ++level)
    {
        EXPECT_EQ (scheme.types[static_cast<int> (level)].name, juce::String (DicoLog[level]));
        EXPECT_EQ (scheme.types[static_cast<int> (level)].colour, expected[level]);
    }
}

class LoggerOutputViewTest : public ::testing::Test
{
protected:
    void SetUp() override { TestSupport::EnsureJuceGui(); }
    void TearDown() override { logger().setOutput (&log); }
    TestSupport::LogCapture log;
};

TEST_F (LoggerOutputViewTest, DestroyingOneViewLeavesAnotherInstalled)
{
    auto first = std::make_unique<LoggerOutputView> ("first");
    auto second = std::make_unique<LoggerOutputView> ("second");
    first->Install();
    second->Install();
    first.reset();
    EXPECT_EQ (logger().getOutput(), second.get());
    logger().buildLog ("gui", 4, "still shown");
    EXPECT_TRUE (TestSupport::pumpUntil ([&]
                                         { return second->GetShownText().find ("still shown") != std::string::npos; }));
    second.reset();
    EXPECT_EQ (logger().getOutput(), nullptr);
}

TEST_F (LoggerOutputViewTest, KeepsTheNewestWholeLinesOfALongSession)
{
    LoggerOutputView view ("long");
    const std::string filler (99, 'x');
    int written = 0;
    while (written * 100 < 3 * LoggerOutputView::kMaxShownCharacters)
    {
        for (int i = 0; i < 1000; ++i, ++written)
            view.Print (filler.substr (0, 92) + " " + std::to_string (100000 + written) + "\n");
        TestSupport::pumpUntil ([]
                                { return false; },
                                std::chrono::milliseconds (20));
    }
    ASSERT_TRUE (TestSupport::pumpUntil (
        [&]
        { return view.GetShownText().find (std::to_string (100000 + written - 1)) != std::string::npos; }));
    const auto shown = view.GetShownText();
    EXPECT_LE (shown.size(), static_cast<std::size_t> (LoggerOutputView::kMaxShownCharacters));
    EXPECT_GT (shown.size(), static_cast<std::size_t> (LoggerOutputView::kMaxShownCharacters) / 2);
    EXPECT_EQ (shown.compare (0, 92, filler.substr (0, 92)), 0) << "the view starts with a whole line";
    EXPECT_EQ (shown.back(), '\n');
}

TEST_F (LoggerOutputViewTest, ThreadsLogWhileViewsComeAndGo)
{
    // Lines printed on other threads while views are installed and destroyed
    // on the message thread: none may reach a view that is gone (the
    // sanitizer build sees it), and no logging thread waits for the message
    // thread, which is busy here the whole time.
    std::atomic<bool> stop{false};
    std::atomic<int> written{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 3; ++t)
        threads.emplace_back ([&, t]
                              {
            // A bounded number of lines: a sanitizer build is many times slower,
            // and the point is that views come and go while lines arrive.
            for (int i = 0; i < 2000 && ! stop.load(); ++i)
            {
                logger().buildLog ("gui", 4, "thread ", t, " line ", written.fetch_add (1));
                std::this_thread::sleep_for (std::chrono::microseconds (50));
            } });
    for (int round = 0; round < 60; ++round)
    {
        auto view = std::make_unique<LoggerOutputView> ("round" + std::to_string (round));
        view->Install();
        std::this_thread::sleep_for (std::chrono::microseconds (200));
        if (round % 4 == 0)
            juce::MessageManager::getInstance()->runDispatchLoopUntil (1);
        view.reset();
    }
    stop = true;
    for (auto& thread : threads)
        thread.join();
    EXPECT_GT (written.load(), 0);

    // A view that lives on shows what comes after.
    LoggerOutputView last ("last");
    last.Install();
    std::thread late ([]
                      { logger().buildLog ("gui", 4, "late line"); });
    late.join();
    EXPECT_TRUE (TestSupport::pumpUntil ([&]
                                         { return last.GetShownText().find ("late line") != std::string::npos; }));
    // Updates posted for destroyed views ran harmlessly meanwhile.
}

} // namespace
} // namespace JuceQuorvelLib
} // namespace Quorvel
