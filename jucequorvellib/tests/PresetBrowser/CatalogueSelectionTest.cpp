// The selection and the highlight of the catalogue: steps through the result
// list, the encoder's highlight and its delayed selection, and program changes
// that pick a playlist slot.

#include "FilledCatalogueFixture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace Quorvel
{
namespace JuceQuorvelLib
{
namespace
{
using namespace CatalogueTestSupport;
using namespace std::chrono_literals;

/** A preset manager that records the presets the catalogue has loaded. */
class LoadingPresetManager : public CountingPresetManager
{
public:
    bool PreLoad (const PresetData&, std::uint32_t) override { return true; }
    bool Load (const PresetData& data, std::uint32_t slot) override
    {
        loaded.push_back (data.id.name + "@" + std::to_string (slot));
        return true;
    }
    std::vector<std::string> loaded;
};

/** The filled catalogue listed by name: abC, Alpha, Beta, Delta, Gamma, O'Neil, Xabc. */
class CatalogueSelection : public FilledCatalogue
{
protected:
    void SetUp() override
    {
        FilledCatalogue::SetUp();
        queryByName();
        ASSERT_EQ (resultNames (*controller), (std::vector<std::string>{"abC", "Alpha", "Beta", "Delta", "Gamma", "O'Neil", "Xabc"}));
    }

    PresetBrowserModel& model() { return controller->getModel(); }
    std::string selectedName() { return model().getSelectedPreset().name; }

    /** A playlist at position 0 whose slots 1 and 5 hold Beta and Gamma. */
    void fillPlaylist()
    {
        controller->AddPlaylist ("Live", 0);
        controller->AddPresetToPlaylist (paths["Beta"], 0, 1);
        controller->AddPresetToPlaylist (paths["Gamma"], 0, 5);
    }
};

TEST_F (CatalogueSelection, StepsStopAtTheEndsAndFindThePresetWhereverTheListPutIt)
{
    struct Case
    {
        const char* what;
        int selectedRow; // -1: nothing selected
        bool next;
        int result;
        std::string selected;
    };
    const Case cases[] = {
        {"next on the last row", 6, true, -1, "Xabc"},
        {"previous on row 0", 0, false, -1, "abC"},
        {"next from the middle", 2, true, 3, "Delta"},
        {"previous from the middle", 2, false, 1, "Alpha"},
        {"next with nothing selected starts at row 0", -1, true, 0, "abC"},
        {"previous with nothing selected starts at row 0", -1, false, 0, "abC"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        model().unselectedPreset();
        if (c.selectedRow >= 0)
            controller->setSelectedPresetInModel (c.selectedRow);
        EXPECT_EQ (c.next ? controller->getNext() : controller->getPrevious(), c.result);
        EXPECT_EQ (selectedName(), c.selected);
    }

    // A new query moved Delta from row 3 to row 0: the step goes on from there.
    controller->setSelectedPresetInModel (3);
    widgets->types.SetSelected ({"Lead"});
    queryByName();
    ASSERT_EQ (resultNames (*controller), (std::vector<std::string>{"abC", "Alpha", "Delta"}));
    EXPECT_EQ (controller->getPrevious(), 1);
    EXPECT_EQ (selectedName(), "Alpha");

    // A selection that is no longer listed: the step starts at the top.
    controller->setSelectedPresetInModel (0);
    widgets->types.SetSelected ({"Pad"});
    queryByName();
    EXPECT_EQ (controller->getNext(), 0);
    EXPECT_EQ (selectedName(), "Gamma");

    controller->setSelectedPresetInModel (99);
    EXPECT_EQ (selectedName(), "Gamma");

    widgets->types.SetSelected ({"Nothing"});
    widgets->characteristics.SetSelected ({"Soft", "Bright"});
    queryByName();
    EXPECT_EQ (controller->getNext(), -1);
    EXPECT_EQ (controller->getPrevious(), -1);
    EXPECT_EQ (selectedName(), "Gamma");
}

TEST_F (CatalogueSelection, StepsSkipEmptyPlaylistSlotsAndStayWhenOnlyEmptySlotsFollow)
{
    fillPlaylist();
    controller->filterPlaylist (0);
    ASSERT_EQ (model().getValidResultSize(), 128u);

    // Nothing selected: the first row with a file, not row 0.
    model().unselectedPreset();
    EXPECT_EQ (controller->getNext(), 0);
    EXPECT_EQ (selectedName(), "Beta");
    EXPECT_EQ (model().getSelectedPresetIdxInResultList(), 1);

    EXPECT_EQ (controller->getNext(), 5);
    EXPECT_EQ (selectedName(), "Gamma");
    EXPECT_EQ (controller->getNext(), 5);
    EXPECT_EQ (selectedName(), "Gamma");
    EXPECT_EQ (controller->getPrevious(), 1);
    EXPECT_EQ (selectedName(), "Beta");
}

TEST_F (CatalogueSelection, TheHighlightWrapsAroundAndStartsFromTheSelection)
{
    FakeBrowserView view (*controller);
    controller->SetPresetBrowserView (&view);

    // No highlight yet and nothing selected: from row 0.
    EXPECT_EQ (controller->HighlightPreset (-1), "Xabc");
    EXPECT_EQ (model().GetResultHighlightedIndex(), 6);
    EXPECT_EQ (view.highlightedRow, 6);
    EXPECT_EQ (controller->HighlightPreset (+1), "abC");
    EXPECT_EQ (controller->HighlightPreset (+8), "Alpha");

    // Selecting removes the highlight; the next step starts from the selection.
    controller->setSelectedPresetInModel (4);
    EXPECT_EQ (model().GetResultHighlightedIndex(), -1);
    EXPECT_EQ (controller->HighlightPreset (+1), "O'Neil");

    // A step below -(start + rows) has no row: the highlight stays.
    EXPECT_EQ (controller->HighlightPreset (-100), "");
    EXPECT_EQ (model().GetResultHighlightedIndex(), 5);
    EXPECT_EQ (view.highlightedRow, (-100 + 5 + 7) % 7);

    // The highlight itself never selects.
    EXPECT_EQ (selectedName(), "Gamma");

    widgets->characteristics.SetSelected ({"Soft", "Bright"});
    queryByName();
    ASSERT_EQ (model().getValidResultSize(), 0u);
    EXPECT_EQ (controller->HighlightPreset (+1), "");
    EXPECT_EQ (model().GetResultHighlightedIndex(), -1);
    controller->SetPresetBrowserView (nullptr);
}

TEST_F (CatalogueSelection, StepsWithTimeoutSelectOnceASecondAfterTheLast)
{
    FakeBrowserView view (*controller);
    controller->SetPresetBrowserView (&view);
    controller->setSelectedPresetInModel (1);
    constexpr auto timer = PresetBrowserController::kSelectionTimer;

    // The steps come 300 ms apart without the message loop running between
    // them, so however slow the machine no time-out is delivered before the
    // last; only the restart keeps the first step's from selecting 400 ms
    // after it.
    controller->SelectPresetWithTimeout (+1);
    std::this_thread::sleep_for (300ms);
    controller->SelectPresetWithTimeout (+1);
    std::this_thread::sleep_for (300ms);
    const auto lastStep = std::chrono::steady_clock::now();
    controller->SelectPresetWithTimeout (+1);
    EXPECT_TRUE (view.selectedRows.empty());
    EXPECT_EQ (controller->getTimerInterval (timer), PresetBrowserController::kPresetSelectionTimeout);
    ASSERT_TRUE (pumpUntil ([&view]
                            { return ! view.selectedRows.empty(); }));
    // The message loop's timers may fire up to a tick (100 ms) early.
    EXPECT_GE (std::chrono::steady_clock::now() - lastStep, 890ms) << "selected before the time-out";
    EXPECT_FALSE (controller->isTimerRunning (timer)) << "a run of steps selects once";

    EXPECT_EQ (view.selectedRows, std::vector<int>{4});
    EXPECT_EQ (selectedName(), "Gamma");
    EXPECT_EQ (view.announcedPaths, std::vector<std::string>{model().getSelectedPresetPath()});
    EXPECT_EQ (view.highlightedRow, -1);
    EXPECT_EQ (model().GetResultHighlightedIndex(), -1);
    controller->SetPresetBrowserView (nullptr);
}

TEST_F (CatalogueSelection, ATimeoutAfterANewQuerySelectsNothing)
{
    FakeBrowserView view (*controller);
    controller->SetPresetBrowserView (&view);
    controller->SelectPresetWithTimeout (+2);
    queryByName();
    // Until the time-out has passed or the query has called it off.
    ASSERT_TRUE (pumpUntil ([this]
                            { return ! controller->isTimerRunning (PresetBrowserController::kSelectionTimer); }));
    EXPECT_TRUE (view.selectedRows.empty());
    EXPECT_EQ (selectedName(), "");
    controller->SetPresetBrowserView (nullptr);
}

TEST_F (CatalogueSelection, WithoutABrowserViewTheHighlightIsOnlySelectedNeverLoaded)
{
    LoadingPresetManager loading;
    auto catalogue = std::make_unique<PresetBrowserController> (dbPath, &loading, instrumentNames(), "MULTI", false, false);
    auto& own = catalogue->getModel();
    constexpr auto timer = PresetBrowserController::kSelectionTimer;
    mSink.Clear();

    // Nothing listed yet: no step, however many presets a query would find.
    EXPECT_EQ (catalogue->HighlightPreset (+1), "");
    EXPECT_EQ (own.getValidResultSize(), 0u);
    EXPECT_EQ (own.GetResultHighlightedIndex(), -1);
    catalogue->SelectHighlightedPreset();
    EXPECT_EQ (own.getSelectedPresetPath(), "");

    // Listed: a press and a time-out turn the highlight into the selection; with
    // no view to select the row, nothing is loaded.
    catalogue->initResultList();
    EXPECT_EQ (catalogue->HighlightPreset (+2), "Beta");
    catalogue->SelectHighlightedPreset();
    EXPECT_EQ (own.getSelectedPreset().name, "Beta");
    EXPECT_EQ (own.GetResultHighlightedIndex(), -1);
    catalogue->SelectPresetWithTimeout (+1);
    ASSERT_TRUE (pumpUntil ([&catalogue]
                            { return ! catalogue->isTimerRunning (timer); }));
    EXPECT_EQ (own.getSelectedPreset().name, "Delta");
    EXPECT_EQ (own.GetResultHighlightedIndex(), -1);

    EXPECT_TRUE (loading.loaded.empty());
    EXPECT_EQ (mSink.GetLineCount(), 0u) << mSink.GetText();
}

TEST_F (CatalogueSelection, AnEmptySlotOrANamelessInstrumentKeepsTheSelection)
{
    controller->setSelectedPresetInModel (2);
    const std::string path = model().getSelectedPresetPath();

    PresetDataId noInstrument ("Core", "Other", "Lead", "Ann", PresetDataId::Single);
    model().setSelectedPreset (noInstrument, "/somewhere", 3);
    PresetDataId other = noInstrument;
    other.instrument = kInstrumentPellane;
    model().setSelectedPreset (other, "", 3);
    EXPECT_EQ (selectedName(), "Beta");
    EXPECT_EQ (model().getSelectedPresetPath(), path);
    EXPECT_EQ (model().getSelectedPresetIdxInResultList(), 2);

    // The highlight of an empty slot is consumed without selecting.
    fillPlaylist();
    controller->filterPlaylist (0);
    EXPECT_EQ (model().SetResultHighlightedIndex (2), "");
    EXPECT_EQ (model().SelectHighlightedPreset(), 2);
    EXPECT_EQ (selectedName(), "Beta");
    EXPECT_EQ (model().GetResultHighlightedIndex(), -1);
    EXPECT_EQ (model().SelectHighlightedPreset(), -1);
}

TEST_F (CatalogueSelection, AProgramChangeInPlaylistModeLoadsThatSlot)
{
    LoadingPresetManager loading;
    auto catalogue = std::make_unique<PresetBrowserController> (dbPath, &loading, instrumentNames(), "MULTI", false, false);
    FakeFilterWidgets own (catalogue->getDatabase());
    own.registerWith (*catalogue);
    FakeBrowserView view (*catalogue);
    view.shownPlaylist = 0;
    catalogue->SetPresetBrowserView (&view);
    catalogue->AddPlaylist ("Live", 0);
    catalogue->AddPresetToPlaylist (paths["Beta"], 0, 1);
    catalogue->AddPresetToPlaylist (paths["Gamma"], 0, 5);
    catalogue->SetPlaylistMode (true);
    ASSERT_EQ (catalogue->getModel().getValidResultSize(), 128u);

    catalogue->SelectPresetViaCC (5);

    EXPECT_TRUE (catalogue->IsPlaylistMode());
    EXPECT_EQ (catalogue->getModel().getSelectedPreset().name, "Gamma");
    EXPECT_EQ (own.playlists.shownPlaylist, 0);
    EXPECT_EQ (own.playlists.shownSlot, 5);
    EXPECT_EQ (view.listSelectedRow, 5);
    EXPECT_EQ (loading.loaded, std::vector<std::string>{"Gamma@0"});

    // An empty slot loads the preset that was selected again.
    catalogue->SelectPresetViaCC (7);
    EXPECT_EQ (catalogue->getModel().getSelectedPreset().name, "Gamma");
    EXPECT_EQ (loading.loaded, (std::vector<std::string>{"Gamma@0", "Gamma@0"}));

    // A file gone since it was catalogued loads nothing.
    catalogue->SelectPresetViaCC (1);
    std::filesystem::remove (paths["Beta"]);
    catalogue->SelectPresetViaCC (1);
    EXPECT_EQ (loading.loaded.size(), 3u);
    catalogue->SetPresetBrowserView (nullptr);
}

TEST_F (CatalogueSelection, AProgramChangeWithNothingToLoadLoadsNothingAndLogsNothing)
{
    struct Case
    {
        const char* what;
        bool playlist; // "Live" at position 0 with Beta in slot 1
        bool removeBeta;
        int program;
    };
    const Case cases[] = {
        {"no playlist at all", false, false, 3},
        {"an empty slot with nothing selected before", true, false, 7},
        {"a slot whose file is gone", true, true, 1},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        LoadingPresetManager loading;
        auto catalogue = std::make_unique<PresetBrowserController> (dbPath, &loading, instrumentNames(), "MULTI", false,
                                                                    false);
        FakeFilterWidgets own (catalogue->getDatabase());
        own.registerWith (*catalogue);
        if (c.playlist)
        {
            catalogue->AddPlaylist ("Live", 0);
            catalogue->AddPresetToPlaylist (paths["Beta"], 0, 1);
        }
        if (c.removeBeta)
            std::filesystem::remove (paths["Beta"]);
        mSink.Clear();

        catalogue->SelectPresetViaCC (c.program);

        EXPECT_TRUE (loading.loaded.empty());
        EXPECT_EQ (mSink.GetLineCount(), 0u) << mSink.GetText();
    }
}

TEST_F (CatalogueSelection, AProgramChangeOutsidePlaylistModeSwitchesToThePlaylistShown)
{
    fillPlaylist();
    FakeBrowserView view (*controller);
    view.shownPlaylist = 0;
    controller->SetPresetBrowserView (&view);
    ASSERT_FALSE (controller->IsPlaylistMode());
    ASSERT_EQ (model().getValidResultSize(), 7u);

    controller->SelectPresetViaCC (1);

    EXPECT_TRUE (controller->IsPlaylistMode());
    EXPECT_EQ (model().getValidResultSize(), 128u);
    EXPECT_EQ (selectedName(), "Beta");
    EXPECT_EQ (widgets->playlists.shownSlot, 1);
    controller->SetPresetBrowserView (nullptr);
}

TEST_F (CatalogueSelection, ABankSelectShowsThatPlaylistOnce)
{
    fillPlaylist();
    controller->AddPlaylist ("Spare", 1);
    controller->SelectPlaylistViaCC (1);
    EXPECT_TRUE (controller->IsPlaylistMode());
    EXPECT_EQ (controller->GetCurrentPlaylistIndex(), 1);
    EXPECT_EQ (widgets->playlists.shownPlaylist, 1);

    controller->SelectPlaylistViaCC (0);
    EXPECT_EQ (controller->GetCurrentPlaylistIndex(), 0);
    EXPECT_EQ (resultNames (*controller)[5], "Gamma");
}

} // namespace
} // namespace JuceQuorvelLib
} // namespace Quorvel
