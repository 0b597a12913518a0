// Browsing presets and filters from a hardware keyboard: its encoders and
// buttons reach the controller as reserved parameters, move the catalogue's
// highlight and selection, and the keyboard's display shows where they are.
// The catalogue here is filled from the product's demo presets; the browser
// view and its filter widgets are the catalogue tests' stand-ins.

#include "ControllerTestSupport.h"

#include "FilterWidgetDoubles.h"
#include "PresetBrowser/PlaylistFile.h"
#include "PresetBrowser/PresetBrowserController.h"
#include "PresetManager/IPresetManager.h"
#include "PresetManager/PresetLoader.h"
#include "TestSupport/LogCapture.h"

#include <algorithm>
#include <cmath>
#include <limits>

using namespace Steinberg;
using namespace Quorvel;
using namespace Quorvel::ControllerTest;
using JuceQuorvelLib::PresetBrowserController;
using JuceQuorvelLib::CatalogueTestSupport::FakeBrowserView;
using JuceQuorvelLib::CatalogueTestSupport::FakeFilterWidgets;
using WrapperLib::ControllerId;
using WrapperLib::ParamValue;
using WrapperLib::VSTParamIds::Reserved;

namespace
{
// Drives a preset catalogue through reserved controller parameters and compares four places after
// each move: the model's highlight and selection, what the view double recorded, the encoder's own
// value and the display text. The fixture builds the catalogue over a temporary copy of the
// presets, hands it to the preset manager and attaches the doubles. Tests then call move(), which
// sets a parameter as hardware or as host and runs the message loop, so results can be read right
// afterwards. Most tests are sequences in which each step starts from the highlight the last one
// left.
constexpr double kRest = 64.0 / 127.0;
// The encoders are relative: a value tells the direction from the middle position 64 of MIDI's 0
// to 127, not a place in the list. One unit above is a step forward, one below a step back.
constexpr double kForward = 65.0 / 127.0;
constexpr double kBack = 63.0 / 127.0;
constexpr ControllerId kFromHardware = WrapperLib::kControllerIdMidiAssignment;
constexpr ControllerId kFromHost = WrapperLib::kControllerIdHost;

// The manager inside the plug-in owns the catalogue, while the fixture owns the view and widgets
// the catalogue points to. Members are destroyed in reverse order, so the doubles go before the
// plug-in; TearDown therefore has to detach them first. The log capture is declared before the
// plug-in and so covers its whole life.
class HardwareBrowsingTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE (plugin.start()) << errors.GetText();
        plugin.pump.runPending();

        // A catalogue of its own over a copy of the demo presets: nothing another
        // test or instance writes reaches its rows.
        const auto root = std::filesystem::path (folder.path()) / "Presets";
        std::filesystem::copy (TF_PRESETS, root, std::filesystem::copy_options::recursive);
        std::filesystem::create_directories (std::filesystem::path (folder.path()) / "User");
        JuceQuorvelLib::PlaylistFile::SetLocations (folder.path() + "/User/plugin.playlist.xml", root.string());
        auto& manager = *plugin.controller->GetPresetManager();
        auto owned = std::make_unique<PresetBrowserController> ((root / "db.db3").string(), &manager,
                                                                std::vector<std::string>{"Tone Field", "Corvasse"}, "", true,
                                                                false);
        // The raw pointer is taken before ownership moves to the manager. It stays usable only as
        // long as the manager keeps the catalogue, so nothing may use it after plugin.stop().
        catalogue = owned.get();
        manager.AttachPresetBrowserController (std::move (owned));

        view = std::make_unique<FakeBrowserView> (*catalogue);
        widgets = std::make_unique<FakeFilterWidgets> (catalogue->getDatabase());
        // The order of these entries matters: the filter test steps from "Bass" to "Layer" and
        // then on to "Demo", the only entry of the second widget.
        widgets->types.displayName = "Types";
        widgets->types.entries = {"Bass", "Layer", "Lead", "Pad", "Synth"};
        widgets->factoryPacks.displayName = "Factory";
        widgets->factoryPacks.entries = {"Demo"};
        widgets->registerWith (*catalogue);
        // The rows are queried only once the widgets are registered and the view is set. Until
        // filterResultList has run, the tests have no rows to step through.
        catalogue->SetPresetBrowserView (view.get());
        view->filterResultList (true);
        // Four is the least the tests need: the time-out test steps to row 3.
        ASSERT_GE (rows().size(), 4u) << "the demo presets fill the catalogue";
    }

    void TearDown() override
    {
        // Still null when an assertion in SetUp failed early, since TearDown runs in that case
        // too.
        if (catalogue != nullptr)
        {
            catalogue->SetPresetBrowserView (nullptr);
            catalogue->ClearUglyUIData();
        }
        plugin.stop();
        JuceQuorvelLib::PlaylistFile::InitializePlaylist();
    }

    std::uint32_t idOf (Reserved which) const
    {
        // A missing parameter is reported as a failure but does not stop the test; the caller then
        // goes on with id 0.
        std::uint32_t id = 0;
        EXPECT_TRUE (plugin.controller->GetReservedParamId (which, id, 0)) << "reserved parameter " << which;
        return id;
    }

    /** A control of the keyboard moved: through its MIDI CC assignment, or by the host. */
    void move (Reserved which, double value, ControllerId origin = kFromHardware)
    {
        // The two routes differ in more than origin: the host's value is a double and must be
        // accepted with kResultOk, the hardware's is narrowed to float and posted as a message
        // with no answer. A failed assertion here leaves move() only, not the calling test.
        if (origin == kFromHost)
            ASSERT_EQ (plugin.controller->setParamNormalized (idOf (which), value), kResultOk);
        else
            plugin.controller->postMessage (WrapperLib::IPresetManagerHost::kParamMessageSetFromOutside, origin,
                                            idOf (which), ParamValue (static_cast<float> (value)));
        plugin.pump.runPending();
    }

    double valueOf (Reserved which) { return plugin.controller->getParamNormalized (idOf (which)); }

    std::string shown() { return plugin.hardwareDisplay(); }

    // This is the model's live list, not a copy. A filter or a clear changes it, so call rows()
    // again after such a step instead of keeping row references.
    const JuceQuorvelLib::ResultList& rows() const { return catalogue->getModel().getResultList(); }

    std::string nameOfRow (int row) const { return rows()[static_cast<std::size_t> (row)].name; }

    int rowNamed (const std::string& name) const
    {
        // Gives -1 for an unknown name. Callers ask for a row above 0, which also rules out row 0:
        // a walk of zero steps would leave no highlight at all.
        const auto& all = rows();
        const auto found = std::find_if (all.begin(), all.end(), [&] (const auto& row)
                                         { return row.name == name; });
        return found == all.end() ? -1 : static_cast<int> (std::distance (all.begin(), found));
    }

    int highlighted() const { return catalogue->getModel().mResultHighlightedIndex; }

    /** Loads a preset file into slot 0 as the browser does when it announces a
        selection; true once the load has finished. */
    bool loadAsTheBrowserDoes (const std::string& path)
    {
        auto& manager = *plugin.controller->GetPresetManager();
        auto& loader = manager.GetLoader();
        // Any state other than kReady ends the attempt before a load is started.
        if (loader.InitPresetToLoad (0, path, JuceQuorvelLib::kInstrumentToneField) != JuceQuorvelLib::PresetLoader::kReady)
            return false;
        loader.StartLoadingPreset();
        // Up to 400 rounds of one block and 5 ms, about two seconds of waiting at the least before
        // giving up. Both halves are needed, rendering for the audio side and the pump for
        // messages. The wait also goes on while the current preset has no name, but the return
        // value tells only whether loading has ended.
        for (int i = 0; i < 400 && (manager.IsLoadingPreset() || manager.GetCurrentPreset().id.name.empty()); ++i)
        {
            plugin.render (256);
            plugin.pump.runFor (5);
        }
        plugin.pump.runFor (20);
        return ! manager.IsLoadingPreset();
    }

    TestSupport::LogCapture errors;
    LinkedPlugin plugin;
    TestSupport::TemporaryFolder folder;
    PresetBrowserController* catalogue = nullptr;
    std::unique_ptr<FakeBrowserView> view;
    std::unique_ptr<FakeFilterWidgets> widgets;
};

TEST_F (HardwareBrowsingTest, BrowsePresetStepsTheHighlightShowsItAndTheEncoderReturnsToRest)
{
    const int last = static_cast<int> (rows().size()) - 1;
    plugin.controller->DisplayOnHardware ("before");

    // The rows depend on each other. The highlight goes from none to 1, 2, 1, 0, last, 0 and stays
    // at 0, so inserting or moving a case changes what the later ones must expect.
    const struct
    {
        const char* what;
        double value;
        int highlighted; // -1: none
        bool shows;
    } cases[] = {
        {"the resting value is no step", kRest, -1, false},
        {"0 is no step", 0.0, -1, false},
        {"one step forward from no highlight starts at row 0", kForward, 1, true},
        {"a big value is one step", 1.0, 2, true},
        {"one step back", kBack, 1, true},
        {"back again", kBack, 0, true},
        {"back from row 0 wraps to the last row", kBack, last, true},
        {"forward from the last row wraps to row 0", kForward, 0, true},
        {"a value between two steps highlights where it is", 0.5, 0, true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // A marker text: if it is still there after the move, the step wrote nothing to the
        // display.
        plugin.controller->DisplayOnHardware ("before");
        // Sent as the host, which shows that this encoder obeys the host as well, unlike the
        // category and clear buttons tested below. The value 1.0 is 63 units above rest yet moves
        // one row; 0.5 is 63.5 of 127, less than a whole step from rest, so the row stays but is
        // shown.
        move (Reserved::kBrowsePreset, c.value, kFromHost);
        EXPECT_EQ (highlighted(), c.highlighted);
        EXPECT_EQ (shown(), c.shows ? "Preset:\n" + nameOfRow (c.highlighted) : std::string ("before"));
        // Zero is not taken as a turn of the encoder, so it is left standing. Without the return
        // to rest, a second identical step would not be a change of value.
        EXPECT_FLOAT_EQ (static_cast<float> (valueOf (Reserved::kBrowsePreset)), c.value == 0.0 ? 0.0f : static_cast<float> (kRest))
            << "a step sets the encoder back to rest";
        // The double reads -2 as long as it has been told of no highlight, which differs from the
        // -1 it receives when a highlight is removed.
        EXPECT_EQ (view->highlightedRow, c.highlighted == -1 ? -2 : c.highlighted) << "the list shows the highlight";
    }
    EXPECT_TRUE (catalogue->getModel().getSelectedPresetPath().empty()) << "browsing alone selects nothing";
    EXPECT_TRUE (view->selectedRows.empty());
}

TEST_F (HardwareBrowsingTest, ValidatePresetSelectsTheHighlightedPresetAndItsReleaseShowsTheOneLoaded)
{
    const int target = rowNamed ("Saw Lead");
    // The first step from no highlight lands on row 1, so exactly target steps reach the target;
    // this works only for a row above 0.
    ASSERT_GT (target, 0);
    // Without a highlight the steps start from row 0.
    for (int i = 0; i < target; ++i)
        move (Reserved::kBrowsePreset, kForward);
    ASSERT_EQ (highlighted(), target);
    EXPECT_EQ (shown(), "Preset:\nSaw Lead");

    // A press turns the highlight into a selection: the view receives the row and announces its
    // path, and the highlight is cleared in both the model and the view.
    move (Reserved::kValidatePreset, 1.0);
    ASSERT_EQ (view->selectedRows, std::vector<int>{target}) << "the browser is asked to select the row";
    ASSERT_EQ (view->announcedPaths.size(), 1u);
    EXPECT_EQ (view->announcedPaths[0], rows()[static_cast<std::size_t> (target)].getPresetPath());
    EXPECT_EQ (view->highlightedRow, -1) << "the highlight became the selection";
    EXPECT_EQ (highlighted(), -1);
    EXPECT_EQ (shown(), "Preset:\nSaw Lead") << "pressing shows nothing new";

    // The view double records the path without loading it, so the test performs the load itself
    // before it checks the release.
    ASSERT_TRUE (loadAsTheBrowserDoes (view->announcedPaths[0]));
    EXPECT_EQ (plugin.controller->GetPresetManager()->GetCurrentPreset().id.name, "Saw Lead");
    plugin.controller->DisplayOnHardware ("before");
    // The release reads the name of the preset now loaded. It cannot come from the highlight,
    // which the press has already cleared.
    move (Reserved::kValidatePreset, 0.0);
    EXPECT_EQ (shown(), "Preset loaded:\nSaw Lead");

    // Pressing again with nothing highlighted selects nothing.
    move (Reserved::kValidatePreset, 1.0);
    EXPECT_EQ (view->selectedRows.size(), 1u);
}

TEST_F (HardwareBrowsingTest, WithNoBrowserPanelValidatePresetLoadsNothingAndLogsNothing)
{
    // No browser panel, as before the editor is first opened: the panel is what loads
    // the row it selects. The rows listed earlier stay, so the highlight still moves.
    catalogue->SetPresetBrowserView (nullptr);
    auto& manager = *plugin.controller->GetPresetManager();
    const std::string current = manager.GetCurrentPreset().id.name;
    const struct
    {
        const char* what;
        const char* target;
        bool fileGone;
    } cases[] = {
        {"a preset that can be read", "Vocal Choir", false},
        {"a preset whose file is gone", "Saw Lead", true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const int target = rowNamed (c.target);
        ASSERT_GT (target, 0);
        // Stepping wraps at the end, so as many steps as there are rows reach any row from any
        // start. The second case needs this, because the first has left a selection behind.
        for (std::size_t i = 0; i < rows().size() && highlighted() != target; ++i)
            move (Reserved::kBrowsePreset, kForward);
        ASSERT_EQ (highlighted(), target);
        EXPECT_EQ (shown(), std::string ("Preset:\n") + c.target) << "the keyboard still shows the highlight";
        if (c.fileGone)
            std::filesystem::remove (rows()[static_cast<std::size_t> (target)].getPresetPath());

        // Created after the browsing steps, so it counts only lines that the press and what
        // follows it produce. The number of setDirty calls is taken at the same point, since
        // earlier steps may have caused some.
        TestSupport::LogCapture log;
        const auto dirtyBefore = plugin.handler.callsOf (TestHost::ComponentHandler::Call::Kind::setDirty).size();
        move (Reserved::kValidatePreset, 1.0);
        // Twenty rounds of 5 ms give a load that was wrongly started time to show itself in the
        // flag, the name, the host's dirty calls or the log.
        for (int i = 0; i < 20; ++i)
        {
            plugin.render (256);
            plugin.pump.runFor (5);
        }
        EXPECT_EQ (highlighted(), -1) << "the highlight is consumed";
        EXPECT_EQ (catalogue->getModel().getSelectedPreset().name, c.target) << "the catalogue keeps the choice";
        EXPECT_FALSE (manager.IsLoadingPreset());
        EXPECT_EQ (manager.GetCurrentPreset().id.name, current) << "nothing is loaded";
        EXPECT_EQ (plugin.handler.callsOf (TestHost::ComponentHandler::Call::Kind::setDirty).size(), dirtyBefore)
            << "the host's project is unchanged";
        EXPECT_EQ (log.GetLineCount(), 0u) << log.GetText();
        plugin.controller->DisplayOnHardware ("before");
        move (Reserved::kValidatePreset, 0.0);
        // Without a loaded preset there is no name to show, so the release has to leave the marker
        // text in place.
        EXPECT_EQ (shown(), current.empty() ? std::string ("before") : "Preset loaded:\n" + current);
    }
    EXPECT_TRUE (view->selectedRows.empty());
}

TEST_F (HardwareBrowsingTest, SelectPresetTimeoutSelectsOnceAfterTheLastOfARunOfSteps)
{
    // Taken before the first step, so the time measured below includes both pauses between the
    // three steps.
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < 3; ++i)
    {
        move (Reserved::kSelectPresetTimeout, kForward);
        EXPECT_FLOAT_EQ (static_cast<float> (valueOf (Reserved::kSelectPresetTimeout)), static_cast<float> (kRest));
        // The pause has to stay shorter than the selection time-out, or a step would be selected
        // before the next one comes.
        plugin.pump.runFor (300);
    }
    EXPECT_EQ (highlighted(), 3);
    EXPECT_TRUE (view->selectedRows.empty()) << "a step closer than the time-out to the last one restarts it";

    ASSERT_TRUE (plugin.pump.runUntil ([&]
                                       { return ! view->selectedRows.empty(); }));
    // The third step comes no earlier than 600 ms after the start, and the full time-out runs from
    // there. A timer that kept running from the first step would fire too early for this check; 50
    // ms are allowed for timer tolerance.
    EXPECT_GE (std::chrono::steady_clock::now() - start,
               std::chrono::milliseconds (600 + PresetBrowserController::kPresetSelectionTimeout - 50));
    EXPECT_EQ (view->selectedRows, std::vector<int>{3});
    EXPECT_EQ (catalogue->getModel().getSelectedPresetPath(), rows()[3].getPresetPath());
    // Two more time-outs pass, so a timer that repeated instead of firing once would add a second
    // selection.
    plugin.pump.runFor (2 * PresetBrowserController::kPresetSelectionTimeout);
    EXPECT_EQ (view->selectedRows.size(), 1u) << "once per run of steps";

    // The resting value and 0 start nothing.
    move (Reserved::kSelectPresetTimeout, kRest);
    move (Reserved::kSelectPresetTimeout, 0.0);
    plugin.pump.runFor (PresetBrowserController::kPresetSelectionTimeout + 200);
    EXPECT_EQ (view->selectedRows.size(), 1u);
}

TEST_F (HardwareBrowsingTest, FilterControlsWalkTheFiltersToggleThemAndShowWhereTheyAre)
{
    plugin.controller->DisplayOnHardware ("before");
    // Another sequence in which each step relies on the one before. The text is the widget's name,
    // then a star for an active entry or a space for an inactive one. The first hardware press of
    // the category button only shows the current place; later presses move from Types to Factory
    // and then to the clear element.
    const struct
    {
        const char* what;
        Reserved control;
        double value;
        ControllerId origin;
        const char* shown;
    } steps[] = {
        {"no step", Reserved::kBrowseFilter, 0.0, kFromHardware, "before"},
        {"the first type", Reserved::kBrowseFilter, kForward, kFromHardware, "Types:\n Bass"},
        {"clamped to one step", Reserved::kBrowseFilter, 1.0, kFromHardware, "Types:\n Layer"},
        {"a press toggles it on", Reserved::kValidateFilter, 1.0, kFromHardware, "Types:\n*Layer"},
        {"the release describes it", Reserved::kValidateFilter, 0.0, kFromHardware, "Types:\n*Layer"},
        {"back to the clear-filter button", Reserved::kBrowseFilter, kBack, kFromHardware, "Types:\n Bass"},
        {"the host moves the category button: ignored", Reserved::kActiveFilterCategory, 1.0, kFromHost, "Types:\n Bass"},
        {"entering filter navigation shows the place", Reserved::kActiveFilterCategory, 1.0, kFromHardware, "Types:\n Bass"},
        {"the next filter", Reserved::kActiveFilterCategory, 1.0, kFromHardware, "Factory:\n Demo"},
        {"back to the clear-filter element", Reserved::kActiveFilterCategory, 1.0, kFromHardware, "Clear:\n All"},
        {"its release does nothing", Reserved::kActiveFilterCategory, 0.0, kFromHardware, "Clear:\n All"},
    };
    for (const auto& s : steps)
    {
        SCOPED_TRACE (s.what);
        move (s.control, s.value, s.origin);
        EXPECT_EQ (shown(), s.shown);
        // A step resets this encoder too, while 0 is no step and stays. The buttons are left out
        // because they keep the value they were sent.
        if (s.control == Reserved::kBrowseFilter && s.value != 0.0)
        {
            EXPECT_FLOAT_EQ (static_cast<float> (valueOf (s.control)), static_cast<float> (kRest));
        }
    }
    // Walking on through the filters must not undo the toggle: "Layer" is still the one active
    // type, and a single preset matches it.
    EXPECT_EQ (widgets->types.selected, (std::set<std::string>{"Layer"}));
    EXPECT_EQ (rows().size(), 1u) << "the toggle ran the query again with the filter";
    EXPECT_EQ (nameOfRow (0), "Pad Over Bass");
    EXPECT_TRUE (view->clearButtonHovered);

    // Back to the presets: the preset row is highlighted and shown again.
    move (Reserved::kActiveFilterPreset, 1.0, kFromHost);
    EXPECT_EQ (shown(), "Clear:\n All") << "the host's change is ignored";
    move (Reserved::kActiveFilterPreset, 1.0);
    EXPECT_EQ (shown(), "Preset:\nPad Over Bass");
}

TEST_F (HardwareBrowsingTest, ClearFiltersAndSelectMultiFilterAnswerOnlyTheHardware)
{
    move (Reserved::kBrowseFilter, kForward);
    move (Reserved::kValidateFilter, 1.0);
    ASSERT_EQ (widgets->types.selected.size(), 1u);
    // Kept as the reference: the host's clear must leave this number of rows, the hardware's must
    // raise it.
    const auto filtered = rows().size();

    move (Reserved::kClearFilters, 1.0, kFromHost);
    EXPECT_EQ (rows().size(), filtered) << "the host's change clears nothing";
    // The host's ignored press left the parameter at 1, so it is released first to make the
    // hardware's press a real change.
    move (Reserved::kClearFilters, 0.0);
    move (Reserved::kClearFilters, 1.0);
    EXPECT_GT (rows().size(), filtered);

    // The product has no multi-instrument: selecting it fails and the button is released.
    move (Reserved::kSelectMultiFilter, 1.0, kFromHost);
    // The host's press is only stored. The same press from the hardware is acted on, fails and is
    // set back to 0, so the two origins end with different values.
    EXPECT_FLOAT_EQ (static_cast<float> (valueOf (Reserved::kSelectMultiFilter)), 1.0f) << "the host's press stays";
    move (Reserved::kSelectMultiFilter, 0.0, kFromHost);
    move (Reserved::kSelectMultiFilter, 1.0);
    EXPECT_FLOAT_EQ (static_cast<float> (valueOf (Reserved::kSelectMultiFilter)), 0.0f);
}

TEST_F (HardwareBrowsingTest, ValuesThatAreNoNumbersOrOutOfRangeMoveNothing)
{
    plugin.controller->DisplayOnHardware ("before");
    const double refused[] = {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(), 1.5, -0.5};
    for (const auto value : refused)
    {
        SCOPED_TRACE (value);
        // Four values on three controls make twelve calls, each refused with kResultFalse before
        // anything can move. The value 1.0 in the browsing test is still accepted and limited to
        // one step, so the boundary lies just above it.
        for (const auto control : {Reserved::kBrowsePreset, Reserved::kSelectPresetTimeout, Reserved::kBrowseFilter})
            EXPECT_EQ (plugin.controller->setParamNormalized (idOf (control), value), kResultFalse);
    }
    plugin.pump.runPending();
    EXPECT_EQ (highlighted(), -1);
    EXPECT_EQ (widgets->types.highlighted, -1);
    EXPECT_EQ (shown(), "before");

    // A value of the wrong type, as a message could carry one, is reported and counts as 0.
    TestSupport::LogCapture log;
    const std::uint8_t bytes[] = {1, 2, 3};
    ParamValue data;
    data.InitData (sizeof (bytes));
    std::memcpy (data.GetMutableData(), bytes, sizeof (bytes));
    // A byte block cannot pass through setParamNormalized, which takes a double, so the
    // notification is called directly. Read as 0, it is no step for either encoder.
    for (const auto control : {Reserved::kBrowsePreset, Reserved::kBrowseFilter})
        plugin.controller->ParamChangedNotification (idOf (control), data, kFromHardware);
    plugin.pump.runPending();
    EXPECT_EQ (log.Count ("type is wrong"), 2u);
    EXPECT_EQ (highlighted(), -1);
    EXPECT_EQ (shown(), "before") << "no step";

    // "Validate Filter" then toggles nothing and only describes the place.
    plugin.controller->ParamChangedNotification (idOf (Reserved::kValidateFilter), data, kFromHardware);
    // The same capture goes on counting: two reports from the encoders and one from this button.
    EXPECT_EQ (log.Count ("type is wrong"), 3u);
    EXPECT_EQ (view->clearButtonClicks, 0);
    // Counted as 0, the value acts as a release, which describes the current place. No filter has
    // been highlighted, so that place is the clear element, and its click count stays at zero.
    EXPECT_EQ (shown(), "Clear:\n All");
}

} // namespace
