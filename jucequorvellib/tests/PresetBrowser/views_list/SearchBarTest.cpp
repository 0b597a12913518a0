// The search bar: the debounced "SearchChanged" after typing stops (its own
// timer driven by hand, or waited for with only a lower bound on the time),
// the immediate one on each stored change, the characters and length of
// preset names, clearing, and the refresh delay of the element.

#include "BrowserListTestSupport.h"

#include "UiSupport/MessageLoop.h"
#include "widgets/PresetBrowser/SmartSearchBar.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace Quorvel
{
namespace JuceQuorvelLib
{
namespace BrowserListTests
{
class SearchBarTest : public BrowserListFixture
{
protected:
    SmartSearchBar* BuildBar (const std::string& attributes = {})
    {
        EXPECT_TRUE (Build (R"(<smartsearchbar title="searchbar" x="10" y="10" w="200" h="24" editable="0" )" + attributes
                            + R"( bg-color="FF2A2E35" text-color="FFC8CCD4" fontsize="14"/>)"))
            << log.GetText();
        auto* bar = Find<SmartSearchBar> ("searchbar");
        if (bar != nullptr)
            WidgetTesting::Listen<void()> (*bar, SmartSearchBar::sSignal_UpdateResult, [this]
                                           { ++emitted; });
        return bar;
    }

    /** A character as the editor receives a key: its key listeners first. */
    static void Press (SmartSearchBar& bar, char c)
    {
        auto& editor = bar.GetEditor();
        const juce::KeyPress key (static_cast<int> (c), juce::ModifierKeys(), static_cast<juce::juce_wchar> (c));
        bar.keyPressed (key, &editor);
        editor.keyPressed (key);
    }

    /** Each character pressed, each edit's notice delivered. */
    static void Type (SmartSearchBar& bar, const std::string& text)
    {
        for (const char c : text)
        {
            Press (bar, c);
            // The editor tells its listeners of an edit through the message loop.
            TestSupport::pumpPosted();
        }
    }

    /** Waits for the next announcement; answers the time from since until it came. */
    std::chrono::steady_clock::duration WaitForTheAnnouncement (std::chrono::steady_clock::time_point since)
    {
        const int before = emitted;
        EXPECT_TRUE (TestSupport::pumpUntil ([this, before]
                                             { return emitted > before; }));
        return std::chrono::steady_clock::now() - since;
    }

    /** How early the message loop's timers may fire: their thread counts down in waits of up to 100 ms and
        charges a new timer with the time since its last wake, which a loaded machine can stretch past 100 ms
        (138 ms of a 250 ms pause were seen once). 150 still tells a pause restarted by the last key from one
        that ran on from the key before, which ends 50 ms after the last. */
    static constexpr std::chrono::milliseconds kTimerTick{150};
    /** Longer than any test runs: a pause that never passes on its own, so typing is not raced by it. */
    static constexpr int kNoPause = 3600 * 1000;
    int emitted = 0;
};

TEST_F (SearchBarTest, TypingEmitsOnEachEditAndOnceMoreAfterThePause)
{
    auto* bar = BuildBar();
    ASSERT_NE (bar, nullptr);
    EXPECT_TRUE (bar->IsEditable()) << "the search bar is editable whatever the element says";
    EXPECT_EQ (bar->GetWaitingDelay(), 250);

    // The pause stands still while the keys come, then passes.
    bar->SetWaitingDelay (kNoPause);
    Type (*bar, "abc");
    EXPECT_EQ (emitted, 3) << "immediate text update: one per edit";
    EXPECT_TRUE (bar->isTimerRunning()) << "the last key started the pause";
    bar->timerCallback();
    EXPECT_EQ (emitted, 4);
    EXPECT_FALSE (bar->isTimerRunning()) << "the pause is announced once";
    EXPECT_EQ (bar->GetTextBoxText(), "abc");

    // On the real clock the pause is measured from the last key: a key within
    // it restarts it. The message loop does not run between the two keys, so
    // however slow the machine nothing can be announced before the second;
    // without the restart the first key's pause would end within 50 ms of it.
    bar->SetWaitingDelay (SmartSearchBar::kDefaultDelay);
    Press (*bar, 'd');
    std::this_thread::sleep_for (std::chrono::milliseconds (200));
    const auto lastKey = std::chrono::steady_clock::now();
    Type (*bar, "e");
    EXPECT_EQ (bar->getTimerInterval(), 250);
    EXPECT_GE (WaitForTheAnnouncement (lastKey), std::chrono::milliseconds (250) - kTimerTick) << "announced before the pause";
    EXPECT_FALSE (bar->isTimerRunning()) << "the pause is announced once";
}

TEST_F (SearchBarTest, OnlyPresetNameCharactersUpToTheNameLengthAreTaken)
{
    auto* bar = BuildBar (R"(max-length="40")");
    ASSERT_NE (bar, nullptr);
    Type (*bar, "a/b:c");
    EXPECT_EQ (bar->GetTextBoxText(), "abc");
    Type (*bar, "defghijklmnopqrstuvwxyz");
    EXPECT_EQ (bar->GetTextBoxText().size(), 21u);
    EXPECT_EQ (bar->GetTextBoxText(), "abcdefghijklmnopqrstu");
}

TEST_F (SearchBarTest, ClearingEmitsOnlyWhenThereWasText)
{
    auto* bar = BuildBar (R"(immediate-text-update="0")");
    ASSERT_NE (bar, nullptr);
    bar->clearText();
    EXPECT_EQ (emitted, 0);
    bar->SetTextBoxText ("Pad");
    EXPECT_EQ (emitted, 1);
    bar->clearText();
    EXPECT_EQ (emitted, 2);
    EXPECT_EQ (bar->GetTextBoxText(), "");
}

TEST_F (SearchBarTest, TheRefreshDelayOfTheElementSetsThePause)
{
    auto* bar = BuildBar (R"(immediate-text-update="0" refresh-delay="1000")");
    ASSERT_NE (bar, nullptr);
    EXPECT_EQ (bar->GetWaitingDelay(), 1000);
    const auto key = std::chrono::steady_clock::now();
    Type (*bar, "x");
    EXPECT_EQ (bar->getTimerInterval(), 1000);
    EXPECT_GE (WaitForTheAnnouncement (key), std::chrono::milliseconds (1000) - kTimerTick) << "announced before the pause";
    EXPECT_EQ (emitted, 1) << "no immediate update: the pause only";

    // A delay that is no number reads as 0: the shortest pause the timer has.
    auto* other = BuildBar (R"(refresh-delay="soon")");
    ASSERT_NE (other, nullptr);
    EXPECT_EQ (other->GetWaitingDelay(), 0);
    EXPECT_TRUE (log.Contains (R"(attribute refresh-delay: "soon" is not wholly a number, read as 0)")) << log.GetText();
}

TEST_F (SearchBarTest, LooksLikeItsReference)
{
    auto* bar = BuildBar();
    ASSERT_NE (bar, nullptr);
    bar->SetTextBoxText ("Warm Pad");
    ExpectLooksLike (*bar, "search_bar");
}

} // namespace BrowserListTests
} // namespace JuceQuorvelLib
} // namespace Quorvel
