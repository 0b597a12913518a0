// The modulations destination panel over one 8-slot matrix: the rows it shows
// for a destination, the add selector, the slots it deletes when the rows run
// out, the destination signals, MIDI-learn mode, descriptions that do not
// build, matrices it cannot use and widgets deleted before it.

#include "DeclarativeUI/ActionsTestSupport.h"
#include "DeclarativeUI/ModulationsCache.h"
#include "DeclarativeUI/MultiModulationsCache.h"
#include "widgets/controls/Combobox.h"
#include "modulations/ModulationsDestPanel.h"
#include "widgets/controls/Slider.h"

#include <gtest/gtest.h>

namespace Quorvel
{
namespace JuceQuorvelLib
{
namespace DeclarativeUI
{
namespace
{
constexpr int kSources = 5;
constexpr int kDestinations = 11;
constexpr unsigned kMatrix = 100; // slot s: source 100 + 3s, destination 101 + 3s, amount 102 + 3s

std::string matrix (int slots = 8)
{
    return R"(<constants><string name="K" value=""/></constants><sharedcomponents><multimodulations><modulations nb-slots=")"
        + std::to_string (slots) + R"(" param="P100"/></multimodulations></sharedcomponents>)";
}

/** Rows 1 to 3, the first with a second amount control, row 3 inside a sub-layout. */
std::string panel (const std::string& leaveOut = {})
{
    std::string rows;
    for (int i = 1; i <= 3; ++i)
    {
        const auto n = std::to_string (i);
        const auto y = std::to_string (i * 30);
        std::string row = R"(<combobox title="Dest_Src)" + n + R"(" param="P5)" + n + R"(" x="0" y=")" + y
            + R"(" w="60" h="20"/><knob title="Dest_Amount)" + n + R"(" param="P6)" + n + R"(" x="80" y=")" + y
            + R"(" w="20" h="20"/>)";
        if (i == 1)
            row += R"(<knob title="Dest_Amount1_Bis" param="P70" x="110" y="30" w="20" h="20"/>)";
        if (i == 3)
            row = R"(<smartcomponent title="Sub" x="0" y="0" w="200" h="200">)" + row + "</smartcomponent>";
        rows += row;
    }
    if (! leaveOut.empty())
    {
        const auto at = rows.find (R"(title=")" + leaveOut + R"(")");
        rows.replace (at, leaveOut.size() + 8, R"(title="Other")");
    }
    return R"(<modulations-dest-panel title="Dest" nb-src-max="3" x="0" y="0" w="300" h="200">)" + rows
        + R"(</modulations-dest-panel><recorder title="R" x="350" y="0" w="10" h="10"/>)";
}

const std::string kSignal4 = R"(<connect title="c4" src="Dest" signal="IsModulationOnDestination_4" dest="R" slot="Int"/>)";

class ModulationsDestPanelTest : public ActionsFixture
{
protected:
    void SetUp() override
    {
        ActionsFixture::SetUp();
        TestSupport::LogCapture::EnableCategory ("gui", eLogInfo);
        for (unsigned slot = 0; slot < 8; ++slot)
        {
            model.items[kMatrix + slot * 3] = kSources;
            model.items[kMatrix + slot * 3 + 1] = kDestinations;
        }
        for (unsigned id : {51u, 52u, 53u})
            model.items[id] = kSources;
    }

    /** Builds the panel; the slots given are routed first, as (slot, source, destination). */
    void BuildPanel (const std::vector<std::array<int, 3>>& routes = {}, const std::string& actions = kSignal4)
    {
        for (const auto& [slot, source, destination] : routes)
            Route (slot, source, destination);
        ASSERT_TRUE (Build (panel(), actions, matrix())) << log.GetText();
        ASSERT_NE (Panel(), nullptr);
    }

    ModulationsDestPanel* Panel() const { return dynamic_cast<ModulationsDestPanel*> (Component ("Dest")); }
    ModulationsCache* Matrix() const { return builder->GetShared().mModulationsCache->GetCurrentModulationCache(); }

    void Route (int slot, int source, int destination)
    {
        model.Set (kMatrix + static_cast<unsigned> (slot) * 3, ActionModel::Item (source, kSources));
        model.Set (kMatrix + static_cast<unsigned> (slot) * 3 + 1, ActionModel::Item (destination, kDestinations));
    }

    /** Each row as "<slot or -> <S|s><A|a> P<source id>/P<amount id>": upper case when shown. */
    std::string Rows() const
    {
        std::string all;
        for (const auto& row : Panel()->GetSources())
        {
            all += all.empty() ? "" : " | ";
            all += row.slotIdx < 0 ? std::string ("-") : std::to_string (row.slotIdx);
            all += row.srcCombobox->isVisible() ? " S" : " s";
            all += row.amountSlider->isVisible() ? "A" : "a";
            all += " P" + std::to_string (row.srcCombobox->GetParamIdFromIdx (0)) + "/P"
                + std::to_string (row.amountSlider->GetParamIdFromIdx (0));
        }
        return all;
    }

    void Click (const std::string& title)
    {
        auto* component = Component (title);
        ASSERT_NE (component, nullptr) << title;
        Panel()->onSmartComponentClicked (component, Mouse (*component, juce::ModifierKeys::leftButtonModifier));
    }
};

TEST_F (ModulationsDestPanelTest, ADestinationShowsItsSlotsThenTheAddSelector)
{
    BuildPanel ({{1, 2, 4}, {6, 3, 4}, {2, 1, 5}});
    // The first view is destination 1, which nothing routes to.
    EXPECT_EQ (Panel()->GetCurrentDestination(), 1);
    EXPECT_EQ (Rows(), "- Sa P51/P61 | - sa P52/P62 | - sa P53/P63");

    calls.clear();
    Invoke<void (int)> (*Panel(), "ReloadFromDestIdx", 4);
    EXPECT_EQ (Rows(), "1 SA P103/P105 | 6 SA P118/P120 | - Sa P53/P63");
    EXPECT_TRUE (Panel()->GetSources()[0].amountBisSlider->isEnabled());
    EXPECT_EQ (Panel()->GetSources()[0].amountBisSlider->GetParamIdFromIdx (0), 105u);
    EXPECT_EQ (Calls(), "R.Int(1)");

    // Both sources back to item 0: the slots still show, the destination has no modulation.
    calls.clear();
    Route (1, 0, 4);
    Route (6, 0, 4);
    EXPECT_EQ (Rows(), "1 SA P103/P105 | 6 SA P118/P120 | - Sa P53/P63");
    EXPECT_EQ (calls.back(), "R.Int(0)");

    // Slot 1 leaves: slot 6 closes up to the first row (and its second amount
    // control with it); the emptied row keeps its hidden amount control's binding.
    Route (1, 2, 7);
    EXPECT_EQ (Rows(), "6 SA P118/P120 | - Sa P52/P120 | - sa P53/P63");
    EXPECT_EQ (Panel()->GetSources()[0].amountBisSlider->GetParamIdFromIdx (0), 120u);
}

TEST_F (ModulationsDestPanelTest, MoreSlotsThanRowsDeletesTheLastOnes)
{
    BuildPanel ({{0, 1, 4}, {2, 1, 4}, {5, 2, 4}, {7, 3, 4}});
    Invoke<void (int)> (*Panel(), "ReloadFromDestIdx", 4);
    EXPECT_EQ (Rows(), "0 SA P100/P102 | 2 SA P106/P108 | 5 SA P115/P117");
    EXPECT_EQ (Matrix()->GetModulationSrcIdx (7), 0);
    EXPECT_EQ (Matrix()->GetModulationDestIdx (7), 0);
    EXPECT_EQ (log.GetLinesWith ("Cannot add another modulations sources on the panel").size(), 1u) << log.GetText();
    // The deletion does not refresh the panel half way.
    EXPECT_EQ (log.GetLinesWith ("set destination idx = 4").size(), 1u) << log.GetText();
}

TEST_F (ModulationsDestPanelTest, ClickingTheAddSelectorRoutesTheFirstFreeSlotThere)
{
    BuildPanel ({{0, 1, 2}, {1, 1, 4}});
    Invoke<void (int)> (*Panel(), "ReloadFromDestIdx", 4);
    Click ("Dest_Src2");
    // Slot 2 is added with source 0: the row shows it and its selector now picks slot 2's source.
    EXPECT_EQ (Matrix()->GetModulationDestIdx (2), 4);
    EXPECT_EQ (Rows(), "1 SA P103/P105 | 2 SA P106/P108 | - Sa P53/P63");
    model.Set (106, ActionModel::Item (3, kSources));
    EXPECT_EQ (Matrix()->GetModulationSrcIdx (2), 3);

    // A click on a row in use adds nothing and says so for the rows not in use.
    log.Clear();
    Click ("Dest_Src1");
    EXPECT_EQ (Rows(), "1 SA P103/P105 | 2 SA P106/P108 | - Sa P53/P63");
    EXPECT_EQ (log.GetLinesWith ("You should not be able to click on a slot which is not the first empty").size(), 1u);

    // Every slot in use: nothing changes.
    for (int slot = 3; slot < 8; ++slot)
        Route (slot, 1, 9);
    const auto writes = model.writes.size();
    Click ("Dest_Src3");
    EXPECT_EQ (model.writes.size(), writes) << Writes();
    EXPECT_EQ (Rows(), "1 SA P103/P105 | 2 SA P106/P108 | - Sa P53/P63");
}

TEST_F (ModulationsDestPanelTest, MidiLearnShowsEveryRowAndAnEmptyReloadKeepsTheRows)
{
    BuildPanel ({{3, 1, 4}});
    Invoke<void (int)> (*Panel(), "ReloadFromDestIdx", 4);
    Invoke<void (int)> (*Panel(), "MIDILearn_ModeChange", 1);
    EXPECT_EQ (Rows(), "3 SA P109/P111 | - SA P52/P62 | - SA P53/P63");
    EXPECT_TRUE (Panel()->GetSources()[0].amountBisSlider->isEnabled());
    Invoke<void (int)> (*Panel(), "MIDILearn_ModeChange", 0);
    EXPECT_EQ (Rows(), "3 SA P109/P111 | - Sa P52/P62 | - sa P53/P63");

    Invoke<void (int)> (*Panel(), "MIDILearn_ModeChange", 1);
    Invoke<void (int)> (*Panel(), "ReloadFromDestIdx", -1);
    EXPECT_EQ (Rows(), "3 SA P109/P111 | - SA P52/P62 | - SA P53/P63");

    // An amount change refreshes nothing.
    log.Clear();
    model.Set (111, 0.3f);
    EXPECT_TRUE (log.GetLinesWith ("set destination idx").empty()) << log.GetText();
}

TEST_F (ModulationsDestPanelTest, DescriptionsThatDoNotBuild)
{
    const std::string named = "should have a child called ";
    struct Case
    {
        std::string components, head, message;
    };
    const std::vector<Case> cases = {
        {panel ("Dest_Amount2"), matrix(), "The widget Dest " + named + "Dest_Amount2"},
        {panel ("Dest_Src3"), matrix(), "The widget Dest " + named + "Dest_Src3"},
        {panel(), {}, "Cannot use a ModulationsDestPanel widget Dest without defining a modulations on sharedcomponent"},
        {R"(<modulations-dest-panel title="Dest" x="0" y="0" w="9" h="9"/>)", matrix(), "Attribute (nb-src-max) required not defined"},
    };
    for (const auto& c : cases)
    {
        log.Clear();
        EXPECT_FALSE (Build (c.components, {}, c.head));
        const auto lines = log.GetLinesWith ("[XML] Error on parse file");
        ASSERT_FALSE (lines.empty()) << log.GetText();
        EXPECT_NE (lines.back().find (c.message), std::string::npos) << lines.back();
    }
    // A mistyped row widget is as good as missing.
    auto typed = panel();
    typed.replace (typed.find (R"(<knob title="Dest_Amount2")"), 5, "<recorder");
    log.Clear();
    EXPECT_FALSE (Build (typed, {}, matrix()));
    EXPECT_FALSE (log.GetLinesWith (named + "Dest_Amount2").empty()) << log.GetText();
}

TEST_F (ModulationsDestPanelTest, WithoutACurrentMatrixThePanelDoesNothing)
{
    BuildPanel ({{1, 2, 4}});
    EXPECT_EQ (Panel()->GetNbDestinationSignals(), static_cast<std::size_t> (kDestinations));
    // An index outside the set leaves no matrix current: the panel stands still.
    calls.clear();
    Invoke<void (int, int)> (*Panel(), "Parameter_NotifyIdx", 5, 1);
    EXPECT_EQ (builder->GetShared().mModulationsCache->GetCurrentModulationCache(), nullptr);
    const auto writes = model.writes.size();
    Invoke<void (int)> (*Panel(), "ReloadFromDestIdx", 4);
    Click ("Dest_Src1");
    Invoke<void (int)> (*Panel(), "MIDILearn_ModeChange", 0);
    EXPECT_EQ (model.writes.size(), writes) << Writes();
    EXPECT_EQ (Calls(), "");
    EXPECT_EQ (Panel()->GetCurrentDestination(), 1);
    EXPECT_EQ (Rows(), "- Sa P51/P61 | - sa P52/P62 | - sa P53/P63");
}

TEST_F (ModulationsDestPanelTest, AMatrixWithoutSlotsBuildsAndLeavesThePanelStill)
{
    // Without slots there are no destinations, so no destination signal to connect.
    ASSERT_TRUE (Build (panel(), {}, matrix (0))) << log.GetText();
    ASSERT_NE (Panel(), nullptr);
    ASSERT_NE (Matrix(), nullptr);
    EXPECT_EQ (Matrix()->GetNbSlots(), 0);
    EXPECT_EQ (Matrix()->GetNbDestination(), -1);
    EXPECT_EQ (Matrix()->GetFirstSlotAvailable(), -1);
    EXPECT_FALSE (Matrix()->AddSlot (0, 1, 1));
    EXPECT_FALSE (Matrix()->IsModulationActive (0));
    EXPECT_EQ (Panel()->GetNbDestinationSignals(), 0u);

    // The rows stay as the description built them.
    const auto built = Rows();
    calls.clear();
    Invoke<void (int)> (*Panel(), "ReloadFromDestIdx", 4);
    Click ("Dest_Src1");
    Invoke<void (int)> (*Panel(), "MIDILearn_ModeChange", 0);
    EXPECT_TRUE (model.writes.empty()) << Writes();
    EXPECT_EQ (Calls(), "");
    EXPECT_EQ (Rows(), built);
}

TEST_F (ModulationsDestPanelTest, WidgetsAndThePanelDeletedFirstAreLeftSafely)
{
    BuildPanel ({{1, 2, 4}});
    DeleteComponent ("Dest_Amount1");
    Invoke<void (int)> (*Panel(), "ReloadFromDestIdx", 4);
    Invoke<void (int)> (*Panel(), "MIDILearn_ModeChange", 1);

    // The matrix outlives the panel: its changes reach nobody.
    DeleteComponent ("Dest");
    Route (2, 1, 4);
    EXPECT_EQ (Matrix()->GetModulationDestIdx (2), 4);
}

} // namespace
} // namespace DeclarativeUI
} // namespace JuceQuorvelLib
} // namespace Quorvel
