// The search bar: the debounced "SearchChanged" after typing stops, the
// immediate one on each stored change, the characters and length of preset
// names, clearing, and the refresh delay of the element.

#include "BrowserListTestSupport.h"

#include "UiSupport/MessageLoop.h"
#include "widgets/PresetBrowser/SmartSearchBar.h"

#include <gtest/gtest.h>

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

    /** Each character as the editor receives a key (its key listeners first), a few milliseconds apart. */
    static void Type (SmartSearchBar& bar, const std::string& text)
    {
        auto& editor = bar.GetEditor();
        for (const char c : text)
        {
            const juce::KeyPress key (static_cast<int> (c), juce::ModifierKeys(), static_cast<juce::juce_wchar> (c));
            bar.keyPressed (key, &editor);
            editor.keyPressed (key);
            // The editor tells its listeners of an edit through the message loop.
            TestSupport::pumpFor (std::chrono::milliseconds (5));
        }
    }

    int emitted = 0;
};

TEST_F (SearchBarTest, TypingEmitsOnEachEditAndOnceMoreAfterThePause)
{
    auto* bar = BuildBar();
    ASSERT_NE (bar, nullptr);
    EXPECT_TRUE (bar->IsEditable()) << "the search bar is editable whatever the element says";
    EXPECT_EQ (bar->GetWaitingDelay(), 250);
    const auto started = std::chrono::steady_clock::now();
    Type (*bar, "abc");
    EXPECT_EQ (emitted, 3) << "immediate text update: one per edit";
    TestSupport::pumpFor (std::chrono::milliseconds (150));
    EXPECT_EQ (emitted, 3);
    ASSERT_TRUE (TestSupport::pumpUntil ([this]
                                         { return emitted == 4; }));
    EXPECT_GE (std::chrono::steady_clock::now() - started, std::chrono::milliseconds (250));
    TestSupport::pumpFor (std::chrono::milliseconds (350));
    EXPECT_EQ (emitted, 4) << "the pause is announced once";
    EXPECT_EQ (bar->GetTextBoxText(), "abc");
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
    Type (*bar, "x");
    TestSupport::pumpFor (std::chrono::milliseconds (600));
    EXPECT_EQ (emitted, 0);
    ASSERT_TRUE (TestSupport::pumpUntil ([this]
                                         { return emitted == 1; }));

    EXPECT_FALSE (Build (R"(<smartsearchbar title="other" x="10" y="10" w="200" h="24" refresh-delay="soon"/>)"));
    EXPECT_TRUE (log.Contains (R"(smartsearchbar "other": attribute refresh-delay: "soon" is not a whole number)"))
        << log.GetText();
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
