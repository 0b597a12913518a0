/*
 * Supplies the shared ground for tests that drive the preset browser as a user would. SetUp writes
 * the preset files and starts the catalogue but builds no interface; a test calls Build first,
 * which writes the description and its connections to a temporary file and lets the builder fill
 * the root from it. The test then reaches components by title, clicks rows or reports column
 * kinds, and reads back row names, the footer text or the recorded selections. The manager, the
 * controller and the catalogue stay in place when the interface is built again, so a test can
 * check what survives a rebuild. TearDown takes things apart from the interface down to the
 * catalogue.
 */
#pragma once

// The whole browser built from a small UI description over a temporary catalogue
// of forty presets with the real controller: the panel, its filter grids, the
// playlists, the result list with its header and footer, the search bar.

#include "../CatalogueTestSupport.h"
#include "../views_list/BrowserListTestSupport.h"
#include "DeclarativeUI/FakeParameterControllers.h"
#include "DeclarativeUI/TestUIBuilder.h"
#include "UiSupport/ImageCompare.h"
#include "UiSupport/JuceGui.h"
#include "widgets/PresetBrowser/PlaylistComponent.h"
#include "widgets/PresetBrowser/PresetBrowser.h"
#include "widgets/PresetBrowser/SmartFilledComponent.h"
#include "widgets/PresetBrowser/SmartSearchBar.h"
#include "widgets/WidgetFakes.h"

#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Quorvel
{
namespace JuceQuorvelLib
{
namespace BrowserPanelTests
{
using namespace CatalogueTestSupport;
using BrowserListTests::MouseAt;
using DeclarativeUI::SmartComponent;
using Names = std::vector<std::string>;

/** A preset manager that keeps the preferences of the user interface. */
class PreferencesManager : public IPresetManager
{
public:
    // An unknown name answers false and leaves value as it was, so a default the caller put there
    // survives.
    bool GetPrefGuiValue (const std::string& name, float& value) const override
    {
        const auto found = prefs.find (name);
        if (found == prefs.end())
            return false;
        value = found->second;
        return true;
    }
    void SetPrefGuiValue (const std::string& name, float value) override { prefs[name] = value; }
    // Public so that a test can set a preference before building or look at it afterwards. It
    // lives in the manager and not in the interface, so it outlasts destroyUi.
    std::map<std::string, float> prefs;
};

/** A filter grid element as the browser's description gives it. */
inline std::string Grid (const std::string& tag, const std::string& title, int y, const std::string& data,
                         const std::string& extra = {})
{
    // The texts are pasted in without escaping, so data and extra must be complete, well-formed
    // attributes, and a title must not contain a quote.
    return "<" + tag + " title=\"" + title + "\" x=\"5\" y=\"" + std::to_string (y) + "\" w=\"370\" h=\"20\" " + data
        + " item-h=\"18\" padding=\"2\" not-matching=\"obscure\" multiple-selection=\"1\" text-color=\"FFD8DDE6\""
          " text-color-hover=\"FFFFFFFF\" text-color-active=\"FF000000\" item-active-color=\"FFE89A3C\""
          " item-hover-color=\"FF3A414C\" item-bg-color=\"FF2B3038\" "
        + extra + "/>";
}

/** The browser's description; leave out drops the child of that title. */
inline std::string BrowserDescription (const std::string& leaveOut = {})
{
    // The title here is only the key that leaveOut is compared with. It can differ from the title
    // in the XML, as with "delete dialog", and it can stand for a whole group: "PRL Body" also
    // drops the viewport around the list.
    struct Child
    {
        std::string title, xml;
    };
    // Each number becomes the instrument_id that one variation grid filters by. The loop below
    // runs to 5, so both have to change together.
    const int variationInstruments[] = {6, 7, 13, 16, 17};
    std::vector<Child> filters{
        {"Factory Packs Filter", Grid ("smartfilledcomponent", "Factory Packs Filter", 0, R"(table="Packs" column="pi.pack" filter-column="factory" filter-value="1")")},
        {"User Packs Filter", Grid ("smartfilledcomponent", "User Packs Filter", 45, R"(table="Packs" column="pi.pack" filter-column="factory" filter-value="0")")},
        {"Types Filter", Grid ("smartfilledcomponent", "Types Filter", 90, R"(table="Types" column="pi.type")")},
        {"Characteristics Filter", Grid ("filtercharacteristicsholder", "Characteristics Filter", 135, R"(table="Characteristics")")},
    };
    // For i = 2 this gives "Variations Filter 3" at y 188 with instrument_id 13.
    for (int i = 0; i < 5; ++i)
        filters.push_back ({"Variations Filter " + std::to_string (i + 1),
                            Grid ("smartfilledcomponent", "Variations Filter " + std::to_string (i + 1), 180 + 4 * i,
                                  R"(table="Variations" column="pi.instrument_variation_key_id" filter-column="instrument_id" filter-value=")"
                                      + std::to_string (variationInstruments[i]) + "\"")});
    // The grid's y is 0 because it counts from the box around it, which stands at 205. Leaving out
    // "Instruments Filter" drops the box too.
    filters.push_back ({"Instruments Filter", R"(<smartcomponent title="Instruments Box" x="0" y="205" w="380" h="40">)" + Grid ("smartfilledcomponent", "Instruments Filter", 0, R"(table="Instruments" column="pi.instrument_key")") + "</smartcomponent>"});
    filters.push_back ({"Playlists Filter", Grid ("playlistcomponent", "Playlists Filter", 250, R"(table="Playlists" elem-by-row="1")", R"(edit-width="120")")});

    std::vector<Child> others{
        {"searchbar", R"(<smartsearchbar title="searchbar" x="5" y="5" w="250" h="24" refresh-delay="1" empty-text="Search presets" text-color="FFD8DDE6"/>)"},
        {"clear_filter_button", R"(<button title="clear_filter_button" x="265" y="5" w="60" h="24" text="Clear" text-color="FFD8DDE6"/>)"},
        {"PRL Header", R"(<presetbrowserresultlistheader title="PRL Header" x="400" y="0" w="390" h="40">
                <button title="PRL Header Sort Button 1" x="150" y="20" w="20" h="20" text-color="FF808080"/>
                <button title="PRL Header Sel Button 1" x="120" y="20" w="20" h="20"/>
                <button title="PRL Header Sort Button 2" x="330" y="20" w="20" h="20" text-color="FF808080"/>
                <button title="PRL Header Sel Button 2" x="300" y="20" w="20" h="20"/>
              </presetbrowserresultlistheader>)"},
        {"PRL Body", R"(<zoomablecomponent title="PRL Viewport" x="400" y="40" w="390" h="330" attached_comp="PRL Body" scrollbar-width="10">
                <presetbrowserresultlist title="PRL Body" x="0" y="0" w="380" h="300" check-bounds="0"/></zoomablecomponent>)"},
        {"PRL Footer", R"(<presetbrowserresultlistfooter title="PRL Footer" x="400" y="370" w="390" h="30"/>)"},
        {"delete dialog", R"(<okcanceldialog title="missing playlist delete dialog" window-title="Delete Playlist" x="0" y="0" w="300" h="120" hide="1"/>)"},
    };

    // A leaveOut that matches no title drops nothing and reports nothing, so a misspelt one yields
    // the full browser.
    std::string filtersXml;
    for (const auto& child : filters)
        if (child.title != leaveOut)
            filtersXml += child.xml;
    std::string othersXml;
    for (const auto& child : others)
        if (child.title != leaveOut)
            othersXml += child.xml;
    // The filters are 420 px tall inside a viewport of 365, so there is something to scroll.
    std::string viewport = R"(<zoomablecomponent title="Filter Viewport" x="0" y="35" w="390" h="365" attached_comp="Filters" scrollbar-width="10">
              <smartcomponent title="Filters" x="0" y="0" w="380" h="420" check-bounds="0">)"
        + filtersXml + "</smartcomponent></zoomablecomponent>";
    // Leaving out the viewport must not take the filters with it, so they move into a plain
    // component in the same place, and only the viewport is missing.
    if (leaveOut == "Filter Viewport")
        viewport = R"(<smartcomponent title="Filters" x="0" y="35" w="380" h="365">)" + filtersXml + "</smartcomponent>";

    // This title has to equal PresetBrowser::sComponentMandatoryName, by which panel() looks the
    // browser up, and the connections name it as their destination.
    return R"(<presetbrowser title="Smart_preset_browser" x="0" y="0" w="800" h="400" highlight-color="FF4080C0" darker-color-coef="0.25">)"
        + othersXml + viewport + "</presetbrowser>";
}

/** What the description connects: the search and the filters re-filter, the playlists show their slots. */
inline std::string BrowserConnections()
{
    // Sources and destinations are titles, so a child renamed in the description must be renamed
    // here as well. The text is the same whichever child the description leaves out.
    return R"(<connect title="c_search" src="searchbar" signal="SearchChanged" dest="Smart_preset_browser" slot="UpdateResult"/>
                <multi_connect title="c_filters" signal="MouseDownVoid" slot="UpdateResult">
                  <src name="Factory Packs Filter"/><src name="User Packs Filter"/><src name="Types Filter"/>
                  <src name="Characteristics Filter"/><src name="Instruments Filter"/>
                  <dest name="Smart_preset_browser"/></multi_connect>
                <connect title="c_playlists" src="Playlists Filter" signal="MouseDownVoid" dest="Smart_preset_browser" slot="UpdateResultPlaylist"/>)";
}

/** Forty presets over two instruments (thirty and ten), three packs (Core and
    Vintage factory, Mine user), five types and three designers. */
class BrowserPanelFixture : public CatalogueFixture
{
protected:
    // The table of words in SetUp must have at least this many entries, all different, because
    // each word is a preset name and also its key in paths.
    static constexpr int kPresetCount = 40;

    void SetUp() override
    {
        // The JUCE setup comes before any component is used, and the base class is set up before
        // writePreset is called.
        TestSupport::EnsureJuceGui();
        CatalogueFixture::SetUp();
        TestSupport::LogCapture::EnableCategory ("gui", eLogWarning);
        root.setSize (800, 400);
        static const char* const words[] = {"Amber", "Basalt", "Cobalt", "Dune", "Ember", "Fjord", "Garnet", "Harbor", "Indigo", "Jasper", "Kelp", "Lantern", "Marble", "Nectar", "Onyx", "Pebble", "Quartz", "Raven", "Sable", "Tundra", "Umber", "Velvet", "Willow", "Xenon", "Yarrow", "Zephyr", "Aspen", "Birch", "Cedar", "Delta", "Elm", "Fern", "Grove", "Hazel", "Iris", "Juniper", "Kestrel", "Lotus", "Maple", "Nova"};
        static const char* const types[] = {"Lead", "Bass", "Pad", "Keys", "Arp"};
        static const char* const packs[] = {"Core", "Vintage", "Mine"};
        static const char* const designers[] = {"Ann", "Bob", "Cy"};
        // For i = 8 this writes Indigo: the first instrument, pack Mine (8 % 3 = 2), type Pad in
        // place of Keys (8 % 5 = 3), designer Cy, Bright. Pack and designer share the same
        // remainder, so each designer belongs to exactly one pack.
        for (int i = 0; i < kPresetCount; ++i)
        {
            const auto instrument = i < 30 ? kInstrumentToneField : kInstrumentPellane;
            const std::string pack = packs[i % 3];
            // The user pack holds no Keys, so that choosing Keys greys it.
            const std::string type = pack == "Mine" && i % 5 == 3 ? "Pad" : types[i % 5];
            paths[words[i]] = writePreset (instrument, pack, words[i], pack != "Mine", type, designers[i % 3],
                                           {i % 2 == 0 ? "Bright" : "Dark"});
        }
        // Comes last, so that all forty files are on disk before the controller is made.
        startCatalogue (instrumentNames());
    }

    // Taken apart from the top down: the interface goes while the manager and controller it was
    // built on still exist, then the database is reset, and the base class finishes.
    void TearDown() override
    {
        destroyUi();
        manager.ResetDB();
        CatalogueFixture::TearDown();
    }

    // The manager takes ownership and controller is only a borrowed pointer. It is read before the
    // move, since made is empty afterwards. A test can call this again with another set of
    // instruments.
    void startCatalogue (const std::vector<std::string>& instruments)
    {
        auto made = std::make_unique<PresetBrowserController> (dbPath, &manager, instruments, "MULTI", true, false);
        controller = made.get();
        manager.AttachPresetBrowserController (std::move (made));
    }

    // Takes away the children and the builder but keeps the root itself, so Build can fill it
    // again.
    void destroyUi()
    {
        root.RemoveChildren();
        builder.reset();
    }

    /** Builds the browser; false (with the builder's log) when the build failed. */
    bool Build (const std::string& components = BrowserDescription())
    {
        // Every build starts from an empty root, so references a test holds from an earlier build
        // are no longer valid after this.
        destroyUi();
        folder.write ("main.xml", "<rootnode>" + BrowserListTests::StyleConstants() + "<sharedcomponents/><components x=\"0\" y=\"0\" w=\"800\" h=\"400\">" + components + "</components><actions>" + BrowserConnections() + "</actions></rootnode>");
        builder = std::make_unique<DeclarativeUI::TestUIBuilder> (manager, midi, &root, model);
        const bool built = builder->BuildUI (folder.file ("main.xml"), {}, false);
        // Only after success, because stepClicks dereferences the list and a refused build may
        // have none. Any description that builds must therefore contain "PRL Body".
        if (built)
            stepClicks();
        return built;
    }

    // Null means either that no component has this title or that it is of another type. Nested
    // ones are found too, such as the list inside its viewport.
    template <class T>
    T* Find (const std::string& name) const
    {
        return dynamic_cast<T*> (root.GetChild (name, true, 0));
    }

    // These accessors dereference the result without a check, so they need a successful Build and
    // a description that contains the component. For one that may be absent, use Find and test the
    // pointer.
    PresetBrowser& panel() const { return *Find<PresetBrowser> (PresetBrowser::sComponentMandatoryName); }
    PresetBrowserResultList& list() const { return *Find<PresetBrowserResultList> ("PRL Body"); }
    PlaylistComponent& playlists() const { return *Find<PlaylistComponent> ("Playlists Filter"); }
    SmartFilledComponent& grid (const std::string& name) const { return *Find<SmartFilledComponent> (name); }
    std::string footer() const { return Find<PresetBrowserResultListFooter> ("PRL Footer")->GetText(); }

    /** Clicks a second apart, so the list never takes two for a double click. */
    void stepClicks()
    {
        // Starting ten seconds ahead puts the first click later than any time the list may have
        // read from the system clock before its own clock was replaced.
        now = std::chrono::system_clock::now() + std::chrono::seconds (10);
        // The function reads now at every call, so moving now forward in clickRow is enough to
        // move the list's clock. It holds a pointer to the fixture, which outlives the list.
        list().SetClock ([this]
                         { return now; });
    }

    void clickRow (int row, int modifiers = 0)
    {
        // A test that sends mouse events itself has to step now as well, or its click may fall
        // within the time-out.
        now += std::chrono::seconds (1);
        auto& body = list();
        // The middle of the row: row 3 at a height of 20 gives y 70. At x 60 the click stays clear
        // of the zones at the right end of a row, and press and release at one point make no drag.
        const juce::Point<float> at (60.0f, static_cast<float> (row * body.GetRowHeight() + body.GetRowHeight() / 2));
        body.mouseDown (MouseAt (body, at, modifiers));
        body.mouseUp (MouseAt (body, at, modifiers));
    }

    /** A kind chosen in a column's menu of the header, as the header reports it. */
    void chooseColumnKind (int column, PresetOrderResult kind)
    {
        auto* header = Find<PresetBrowserResultListHeader> ("PRL Header");
        // Every column other than 1 is treated as the second one.
        if (column == 1)
            header->InitCol1Type (kind);
        else
            header->InitCol2Type (kind);
        // The header takes the new kind first, and then the panel is told by a direct call, so no
        // menu has to be opened.
        panel().PresetBrowserRLColChanged (kind);
    }

    /** The entry of a grid showing text. */
    SmartComponent& entry (SmartFilledComponent& filter, const std::string& text) const
    {
        // The first entry with this text wins.
        for (int i = 0; i < filter.GetComponentsNumber(); ++i)
            if (filter.GetEntry (i)->GetText() == text)
                return *filter.GetEntry (i);
        // The return type is a reference and needs something to refer to, so after the failure is
        // recorded the first entry is handed back and the test runs on. The grid must therefore
        // hold at least one entry.
        ADD_FAILURE() << "no entry " << text;
        return *filter.GetEntry (0);
    }

    // Names come in the order shown. Emptied playlist slots count as rows with an empty name, so
    // positions match row indices.
    Names rowNames() const
    {
        Names names;
        for (const auto& row : list().GetRows())
            names.push_back (row.name);
        return names;
    }

    int rowOf (const std::string& name) const
    {
        const auto names = rowNames();
        for (std::size_t i = 0; i < names.size(); ++i)
            if (names[i] == name)
                return static_cast<int> (i);
        // The -1 comes with a recorded failure. Passed on to clickRow it would give a point above
        // the list, not a row.
        ADD_FAILURE() << "no row " << name;
        return -1;
    }

    /** Records NewPresetSelected as "path @slot". */
    void listenToSelections()
    {
        // The listener is tied to the present panel, so it is called after Build and again after
        // each rebuild. The record is not cleared here and goes on growing.
        WidgetTesting::Listen<void (const std::string&, int)> (
            panel(), PresetBrowser::sSignal_NewPresetSelected,
            [this] (const std::string& path, int slot)
            { selections.push_back (path + " @" + std::to_string (slot)); });
    }

    /** Renders the browser over black and compares it with its reference PNG. */
    void expectLooksLike (const std::string& name)
    {
        auto& browser = panel();
        // The image is as large as the browser, so a changed size in the description also needs a
        // new reference picture.
        juce::Image image (juce::Image::ARGB, browser.getWidth(), browser.getHeight(), true);
        {
            juce::Graphics g (image);
            // The black ground makes pixels the browser leaves transparent come out the same each
            // time.
            g.fillAll (juce::Colours::black);
            browser.paintEntireComponent (g, true);
        }
        // The reference is read from the source tree, while the path in the build tree carries the
        // "views_panel-" prefix to keep it apart from pictures of other suites.
        const auto result = TestSupport::ImageCompare::CompareWithFile (
            image, std::string (TF_TEST_SOURCE_DIR) + "/PresetBrowser/views_panel/references/" + name + ".png",
            std::string (TF_TEST_BINARY_DIR) + "/views_panel-" + name + ".png", TestSupport::ImageTolerance{24, 0.005});
        EXPECT_TRUE (result.matches) << name << ": " << result.message;
    }

    // Maps each preset name to the path writePreset gave, so that tests can name presets without
    // knowing the folder layout.
    std::map<std::string, std::string> paths;
    PreferencesManager manager;
    // Borrowed from the manager, which owns it; never delete it here.
    PresetBrowserController* controller = nullptr;
    TestSupport::TemporaryFolder folder;
    DeclarativeUI::FakeAssignments midi;
    DeclarativeUI::FakeParameterModel model;
    SmartComponent root{"Root"};
    // Declared after the manager, the fakes and the root it was given, so that it is destroyed
    // before them even if TearDown did not run.
    std::unique_ptr<DeclarativeUI::TestUIBuilder> builder;
    std::chrono::system_clock::time_point now;
    Names selections;
};

} // namespace BrowserPanelTests
} // namespace JuceQuorvelLib
} // namespace Quorvel
