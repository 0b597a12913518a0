// The voice boards: which board a change lights in each mode, that a board is
// put out 300 ms after the last lighting, and that a hidden panel ignores
// changes.

#include "../PanelWidgetTestSupport.h"
#include "PanelsSupport.h"

#include "widgets/panels/VoiceModulator.h"

#include "UiSupport/MessageLoop.h"

#include <gtest/gtest.h>

#include <memory>

using namespace Quorvel;
using namespace Quorvel::JuceQuorvelLib;
using namespace Quorvel::JuceQuorvelLib::PanelWidgetTests;

namespace
{
const juce::Colour kActive (0xFFFF8000);

class VoiceModulatorTest : public PanelWidgetTest
{
protected:
    void build (std::unique_ptr<VoiceModulator> made, int boards)
    {
        window.reset();
        modulator = std::move (made);
        modulator->setSize (400, 50);
        for (int i = 0; i < boards; ++i)
        {
            auto* board = new DeclarativeUI::SmartComponent ("Board" + std::to_string (i));
            board->setBounds (i * 50, 0, 50, 50);
            modulator->addAndMakeVisible (board);
            modulator->AddChildInMap (board);
        }
        modulator->UpdateAfterChildrenLoading();
        modulator->setActiveColor (kActive);
        window = std::make_unique<PanelTests::ScreenWindow> (*modulator);
    }

    void change (unsigned id, float value)
    {
        parameters[id] = value;
        modulator->UpdateViewFromModel (id);
    }

    std::vector<int> litBoards() const
    {
        std::vector<int> lit;
        for (std::size_t i = 0; i < modulator->GetChildCount(); ++i)
            if (modulator->IsBoardLit (i))
                lit.push_back (static_cast<int> (i));
        return lit;
    }

    juce::Colour colourOf (unsigned board) const { return modulator->GetChildByIdx (board)->GetForegroundColour(); }

    std::unique_ptr<VoiceModulator> modulator;
    std::unique_ptr<PanelTests::ScreenWindow> window;
};
} // namespace

TEST_F (VoiceModulatorTest, SingleModeLightsTheBoardTheValuePicks)
{
    build (std::make_unique<VoiceModulator> ("Voices", &parameters, 5u), 4);
    ASSERT_TRUE (modulator->isShowing());
    struct Case
    {
        float value;
        int board;
    };
    for (const auto& c : {Case{0.0f, 0}, Case{0.16f, 0}, Case{0.17f, 1}, Case{0.5f, 2}, Case{1.0f, 3}})
    {
        change (5, c.value);
        // The previous board went out at once: only the chosen one is lit, in the active colour.
        EXPECT_EQ (litBoards(), std::vector<int>{c.board}) << c.value;
        EXPECT_EQ (colourOf (static_cast<unsigned> (c.board)), kActive) << c.value;
    }
    EXPECT_EQ (colourOf (0), juce::Colours::transparentWhite) << "an unlit board has its own colour back";
}

TEST_F (VoiceModulatorTest, BoardsGoOut300MillisecondsAfterTheLastLighting)
{
    build (std::make_unique<VoiceModulator> ("Voices", &parameters, 5u), 4);
    change (5, 0.5f);
    EXPECT_EQ (litBoards(), std::vector<int>{2});
    EXPECT_EQ (modulator->GetTimerIntervalMs(), 300);
    EXPECT_TRUE (TestSupport::pumpUntil ([this]
                                         { return litBoards().empty(); }));
    EXPECT_EQ (colourOf (2), juce::Colours::transparentWhite);
    EXPECT_FALSE (modulator->IsTimerRunning());
}

TEST_F (VoiceModulatorTest, ListModeGivesEachParameterABoard)
{
    std::vector<unsigned> ids;
    for (unsigned id = 1000; id < 1016; ++id)
        ids.push_back (id);
    build (std::make_unique<VoiceModulator> ("Voices", &parameters, ids), 8);
    EXPECT_EQ (modulator->GetBoardIdxFromParamId (1003), 3u);
    EXPECT_EQ (modulator->GetBoardIdxFromParamId (1011), 3u);

    change (1003, 1.0f);
    EXPECT_EQ (litBoards(), std::vector<int>{3});
    EXPECT_EQ (modulator->GetPreviousBoard(), 3);

    // A second 1.0 of the lit board does not light it again (its saved colour
    // stays its own) but keeps it lit.
    change (1011, 1.0f);
    EXPECT_EQ (litBoards(), std::vector<int>{3});
    EXPECT_TRUE (modulator->IsTimerRunning());
    modulator->Expire();
    EXPECT_EQ (colourOf (3), juce::Colours::transparentWhite);

    // A lit board that is not the last one lit goes out when its parameter leaves 1.
    change (1001, 1.0f);
    change (1002, 1.0f);
    EXPECT_EQ (litBoards(), (std::vector<int>{1, 2}));
    change (1001, 0.5f);
    EXPECT_EQ (litBoards(), std::vector<int>{2});
    change (1002, 0.5f); // the previous board: lit 300 ms more
    EXPECT_EQ (litBoards(), std::vector<int>{2});
}

TEST_F (VoiceModulatorTest, AHiddenPanelAndAPanelWithoutBoardsIgnoreChanges)
{
    build (std::make_unique<VoiceModulator> ("Voices", &parameters, 5u), 4);
    modulator->setVisible (false);
    change (5, 1.0f);
    EXPECT_TRUE (litBoards().empty());
    EXPECT_FALSE (modulator->IsTimerRunning());

    build (std::make_unique<VoiceModulator> ("Empty", &parameters, 5u), 0);
    change (5, 1.0f);
    EXPECT_FALSE (modulator->IsTimerRunning());
}

TEST_F (VoiceModulatorTest, WithoutAnActiveColourTheFlagsAndTimerStillWork)
{
    build (std::make_unique<VoiceModulator> ("Voices", &parameters, 5u), 4);
    modulator->setActiveColor (juce::Colours::transparentBlack);
    change (5, 1.0f);
    EXPECT_EQ (litBoards(), std::vector<int>{3});
    EXPECT_TRUE (modulator->IsTimerRunning());
    EXPECT_EQ (colourOf (3), juce::Colours::transparentBlack);
}
