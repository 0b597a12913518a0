// The preset pop-up menu (its nested listing, the ids of its entries, stepping
// without showing) and the loader element that shows it.

#include "BrowserToolsFixture.h"

#include "widgets/PresetBrowser/PresetLoaderComponent.h"
#include "widgets/PresetBrowser/PresetPopupMenu.h"

#include "../../widgets/WidgetFakes.h"
#include "../../widgets/WidgetTestSupport.h"

#include <gtest/gtest.h>

namespace Quorvel
{
namespace JuceQuorvelLib
{
namespace
{
using namespace BrowserToolsTesting;
using WidgetTesting::Element;

// Fixture for the pop-up menu on its own, made by menuOf, and for the loader element that owns
// such a menu. Menus shown go to the recorder in place of the screen, and the recorder's answer
// stands for the user's choice.
class PresetMenuTest : public BrowserToolsFixture
{
protected:
    void SetUp() override
    {
        BrowserToolsFixture::SetUp();
        writeMulti ("Duo");
        // Run after Duo was written, so that the catalogue picks up the new file.
        catalogue->populateDatabase (true, false);
        editInstrument (kInstrumentToneField);
    }

    void TearDown() override
    {
        // Both objects refer to the manager, so they are destroyed before the base fixture tears
        // down what they use.
        loader.reset();
        popup.reset();
        BrowserToolsFixture::TearDown();
    }

    /** A product multi of two parts in the user pack "Zed". */
    void writeMulti (const std::string& name)
    {
        PresetData preset;
        preset.id = PresetDataId ("Zed", name, "Pad", "Ann", PresetDataId::Multi);
        preset.id.instrument = kInstrumentToneField;
        preset.children.assign (2, PresetDataId ("Zed", name, "Pad", "Ann", PresetDataId::Single));
        preset.floatValues["Cutoff"] = 0.5f;
        ASSERT_TRUE (preset.SaveToFile (instrumentFolder (kInstrumentToneField)));
    }

    void editInstrument (InstrumentId instrument)
    {
        // Writes into the manager's state without notifying anyone. A menu that has already built
        // its listing is told separately through PresetManagerChanged.
        manager.GetState().mCurrentPreset.id.instrument = instrument;
    }

    PresetPopupMenu& menuOf (PresetDataId::Mode mode)
    {
        // Replaces the menu made before, so a reference from an earlier call no longer holds.
        popup = std::make_unique<PresetPopupMenu> (manager, mode);
        return *popup;
    }

    Names entryNames() const
    {
        Names names;
        // A part other than 0 is added to the name: the two parts of Duo read as Duo and Duo:1.
        for (const auto& [id, part] : popup->GetEntries())
            names.push_back (id.name + (part != 0 ? ":" + std::to_string (part) : ""));
        return names;
    }

    MenuRecorder menu;
    // Declared after menu, so it is destroyed first and the override never refers to a recorder
    // that is gone.
    PopupMenuSeam::ScopedOverride seam{menu};
    std::unique_ptr<PresetPopupMenu> popup;
    std::unique_ptr<PresetLoaderComponent> loader;
};

TEST_F (PresetMenuTest, PacksMenuListsTheEditedInstrumentsPresetsByPackAndTypeWithIdsOfTheEntryList)
{
    auto& presets = menuOf (PresetBrowserController::kAnyMode);
    // The selection decides what is ticked. Delta lies in the user pack Mine, yet the Lead submenu
    // of Core is ticked too, as types are compared by name in whatever pack they appear.
    presets.SetSelectedPresetDataId (idOf ("Delta"));
    EXPECT_EQ (presets.ShowPopupMenu (PresetPopupMenu::kPacksMenu, true), 0);

    // The pack "Core" holds Xabc of another instrument: only Alpha and Beta show.
    const Names core{"Core/", "Core/ALL TYPES/", "Core/Bass/", "Core/Lead/"};
    Names shownCore;
    // Each line is copied, because the tick mark at its end is cut off before comparing. A
    // trailing slash marks a submenu, so the items of the pack are left out here.
    for (auto line : menu.lines)
    {
        if (line.back() == '*')
            line.pop_back();
        if (line.rfind ("Core/", 0) == 0 && line.back() == '/')
            shownCore.push_back (line);
    }
    EXPECT_EQ (shownCore, core);
    EXPECT_NE (std::find (menu.lines.begin(), menu.lines.end(), "Mine/*"), menu.lines.end()) << "user pack ticked";
    EXPECT_NE (std::find (menu.lines.begin(), menu.lines.end(), "Core/Lead/*"), menu.lines.end()) << "type ticked";
    for (const auto& line : menu.lines)
        EXPECT_EQ (line.find ("Xabc"), std::string::npos) << line;
    EXPECT_EQ (menu.lines.front(), "ALL PACKS/");

    // Every item's id names its entry.
    for (const auto& line : menu.lines)
    {
        const auto hash = line.find ('#');
        if (hash == std::string::npos)
            continue;
        // An id is the entry's position counted from 1, so #7 belongs to GetEntries()[6]. The
        // number may be followed by a tick mark, at which std::stoi stops.
        const int id = std::stoi (line.substr (hash + 1));
        ASSERT_GE (id, 1);
        ASSERT_LE (id, static_cast<int> (presets.GetEntries().size()));
        // The name lies between the last slash before the # and the # itself: Vintage/Pad/Gamma#7
        // gives Gamma. Searching backwards from the # skips the slashes of the submenus.
        const auto name = line.substr (line.rfind ('/', hash) + 1, hash - line.rfind ('/', hash) - 1);
        EXPECT_EQ (presets.GetEntries()[static_cast<std::size_t> (id - 1)].first.name, name) << line;
    }

    // All modes: the multi is one item.
    EXPECT_GT (menu.idOf ("Zed/ALL TYPES/Duo"), 0);

    // A choice becomes the selection; an id beyond the list is no choice.
    menu.answer = menu.idOf ("Vintage/Pad/Gamma");
    EXPECT_EQ (presets.ShowPopupMenu (PresetPopupMenu::kPacksMenu, true), menu.answer);
    EXPECT_EQ (presets.GetSelectedPresetDataId().first.name, "Gamma");
    // The recorder returns an id the listing does not have. The menu then reports 0, keeps Gamma
    // selected and logs the index.
    menu.answer = 10000;
    EXPECT_EQ (presets.ShowPopupMenu (PresetPopupMenu::kPacksMenu, true), 0);
    EXPECT_EQ (presets.GetSelectedPresetDataId().first.name, "Gamma");
    EXPECT_EQ (mSink.GetLinesWith ("could not find the preset from index 10000").size(), 1u);
}

TEST_F (PresetMenuTest, InSingleModeAMultiIsChosenPartByPartAndSteppingSkipsItsParts)
{
    // In single mode a multi cannot be chosen as a whole. It becomes a submenu with an entry for
    // each of its parts, and the parts take consecutive ids.
    auto& presets = menuOf (PresetDataId::Single);
    presets.ShowPopupMenu (PresetPopupMenu::kTypesMenu, true);
    const int second = menu.idOf ("ALL TYPES/Duo/Slot 2");
    ASSERT_GT (second, 0);
    EXPECT_EQ (menu.idOf ("ALL TYPES/Duo/Slot 1"), second - 1);

    menu.answer = second;
    presets.ShowPopupMenu (PresetPopupMenu::kTypesMenu, true);
    // Slot 2 is part 1, as parts count from 0.
    EXPECT_EQ (presets.GetSelectedPresetDataId().second, 1);
    // Shown once more and dismissed, to see the tick on the part chosen before.
    menu.answer = 0;
    presets.ShowPopupMenu (PresetPopupMenu::kTypesMenu, true);
    EXPECT_NE (std::find (menu.lines.begin(), menu.lines.end(), "ALL TYPES/Duo/Slot 2#" + std::to_string (second) + "*"),
               menu.lines.end());

    // Stepping works on the packs listing, built silently.
    const auto names = [this]
    { return entryNames(); };
    // The step has to come before the entries are read, because it replaces the types listing by
    // the packs listing in which the returned position counts.
    const std::size_t next = presets.GetNext();
    const Names listing = names();
    ASSERT_LT (next, listing.size());
    const auto duo = std::find (listing.begin(), listing.end(), "Duo:1");
    ASSERT_NE (duo, listing.end());
    // From Slot 2 of Duo the step lands directly behind Duo:1, on the next preset.
    EXPECT_EQ (next, static_cast<std::size_t> (duo - listing.begin()) + 1);
    EXPECT_EQ (presets.GetSelectedPresetDataId().second, 0);

    // Back from the multi: the entry before its first part.
    presets.SetSelectedPresetDataId (presets.GetEntries()[static_cast<std::size_t> (duo - listing.begin())].first);
    // Going back from Duo lands in front of its first part and not on another part of the same
    // multi.
    const std::size_t previous = presets.GetPrevious();
    const auto first = std::find (listing.begin(), listing.end(), "Duo");
    ASSERT_NE (first, listing.end());
    EXPECT_EQ (previous, static_cast<std::size_t> (first - listing.begin()) - 1);
    // The three menus shown are the ones opened above with true. Stepping adds none.
    EXPECT_EQ (menu.shown, 3);
}

TEST_F (PresetMenuTest, SteppingRebuildsAfterAManagerChangeAndKeepsTheSelectionAtTheEnds)
{
    editInstrument (kInstrumentPellane);
    auto& presets = menuOf (PresetBrowserController::kAnyMode);
    presets.ShowPopupMenu (PresetPopupMenu::kPacksMenu, false);
    // A copy and not a reference, because PresetManagerChanged empties the entry list on the next
    // line.
    const PresetDataId xabc = presets.GetEntries().front().first;
    presets.PresetManagerChanged();
    presets.SetSelectedPresetDataId (xabc);
    // The listing was dropped, so GetNext builds it again before it steps from position 0 to 1.
    EXPECT_EQ (presets.GetNext(), 1u);
    // The instrument has one preset, which is entered four times because it appears in several
    // submenus.
    EXPECT_EQ (entryNames(), (Names{"Xabc", "Xabc", "Xabc", "Xabc"}));
    EXPECT_EQ (menu.shown, 0);

    // The first entry has nothing before it.
    EXPECT_EQ (presets.GetPrevious(), 4u);
    EXPECT_EQ (presets.GetSelectedPresetDataId().first.name, "Xabc");

    // An identity the listing lacks stays.
    PresetDataId stranger ("Core", "Nobody", "Keys", "Cy", PresetDataId::Single);
    presets.SetSelectedPresetDataId (stranger);
    EXPECT_EQ (presets.GetNext(), 4u);
    EXPECT_EQ (presets.GetPrevious(), 4u);
    EXPECT_EQ (presets.GetSelectedPresetDataId().first, stranger);

    presets.PresetManagerChanged();
    EXPECT_TRUE (presets.GetEntries().empty());
    // Without an edited instrument the listing covers the presets of every instrument, so Alpha
    // shows up beside Xabc.
    editInstrument (kInstrumentNone);
    presets.SetSelectedPresetDataId (xabc);
    const std::size_t next = presets.GetNext();
    EXPECT_LT (next, presets.GetEntries().size());
    EXPECT_EQ (presets.GetListingInstrument(), PresetBrowserController::kAnyInstrument);
    const Names every = entryNames();
    EXPECT_NE (std::find (every.begin(), every.end(), "Alpha"), every.end());
}

TEST_F (PresetMenuTest, NamelessPresetsTakeAnIdAndPartlessMultisShowNothing)
{
    editInstrument (kInstrumentPellane);
    auto& presets = menuOf (PresetDataId::Single);
    presets.ShowPopupMenu (PresetPopupMenu::kPacksMenu, false);
    const std::size_t before = presets.GetEntries().size();

    // The multi has no parts in the catalogue, and the first identity has no name at all.
    PresetDataId nameless, named ("Core", "Named", "Keys", "Cy", PresetDataId::Single);
    PresetDataId multi ("Core", "Many", "Keys", "Cy", PresetDataId::Multi);
    multi.instrument = kInstrumentPellane;
    juce::PopupMenu built;
    presets.FillPresetPopupMenu ({nameless, named, multi}, built);
    // The nameless preset and the named one take an entry each, and the multi without parts takes
    // none. The list grows from the entries already there and is not started anew.
    EXPECT_EQ (presets.GetEntries().size(), before + 2);

    menu.answer = 0;
    juce::PopupMenu shownMenu;
    shownMenu.addSubMenu ("List", built);
    PopupMenuSeam::Get().Show (shownMenu, {});
    // The nameless preset holds id before + 1 without being shown, so Named gets before + 2. Many
    // remains as an empty submenu.
    EXPECT_EQ (menu.lines, (Names{"List/", "List/Named#" + std::to_string (before + 2), "List/Many/"}));

    // A listing made only of such multis is no active menu.
    juce::PopupMenu onlyMulti;
    presets.FillPresetPopupMenu ({multi}, onlyMulti);
    EXPECT_FALSE (onlyMulti.containsAnyActiveItems());
}

TEST_F (PresetMenuTest, TheFilterSectionListsTheBrowsersResultsWithPartMinusOne)
{
    auto& results = catalogue->getModel().getResultList();
    results.clear();
    // Not in alphabetical order, so the menu is seen to keep the order of the results.
    for (const auto* name : {"Gamma", "Alpha"})
    {
        ResultListData row;
        row.setContent (idOf (name), 1, "", false);
        results.push_back (row);
    }
    auto& presets = menuOf (PresetBrowserController::kAnyMode);
    presets.ShowPopupMenu (PresetPopupMenu::kTypesMenu, true);
    EXPECT_EQ (menu.lines[0], "FILTER/");
    EXPECT_EQ (menu.lines[1], "FILTER/Gamma#1");
    EXPECT_EQ (menu.lines[2], "FILTER/Alpha#2");

    menu.answer = 2;
    presets.ShowPopupMenu (PresetPopupMenu::kTypesMenu, true);
    EXPECT_EQ (presets.GetSelectedPresetDataId().first.name, "Alpha");
    // The part is -1 for an entry from the results, which is how the choice of a whole result
    // differs from that of a part.
    EXPECT_EQ (presets.GetSelectedPresetDataId().second, -1);

    presets.SetShowFilter (false);
    presets.ShowPopupMenu (PresetPopupMenu::kTypesMenu, true);
    EXPECT_EQ (menu.lines[0], "ALL TYPES/");
    results.clear();
}

TEST_F (PresetMenuTest, WithoutACatalogueTheMenuCannotBeBuilt)
{
    ToolsPresetManager bare;
    PresetPopupMenu presets (bare, PresetBrowserController::kAnyMode);
    // Caught by hand because the text of the error is compared, not just its type.
    try
    {
        presets.ShowPopupMenu (PresetPopupMenu::kPacksMenu, true);
        ADD_FAILURE();
    }
    catch (const std::runtime_error& error)
    {
        EXPECT_STREQ (error.what(), "The preset Browser Controller hasn't been created yet");
    }
    EXPECT_EQ (menu.shown, 0);
}

//==============================================================================
TEST_F (PresetMenuTest, TheLoaderElementReadsItsModeAndDisplaySwitch)
{
    // The value is compared with its exact case: Multi with a capital counts as no valid mode and
    // falls back to any mode, like a missing attribute.
    const std::pair<const char*, PresetDataId::Mode> modes[] = {{"mode=\"single\"", PresetDataId::Single},
                                                                {"mode=\"multi\"", PresetDataId::Multi},
                                                                {"mode=\"Multi\"", PresetBrowserController::kAnyMode},
                                                                {"", PresetBrowserController::kAnyMode}};
    for (const auto& [attribute, mode] : modes)
    {
        Element element (std::string ("<presetloader ") + attribute + "/>");
        std::unique_ptr<DeclarativeUI::SmartComponent> built (
            PresetLoaderComponent::Create (element.node(), "Loader", manager));
        EXPECT_EQ (static_cast<PresetLoaderComponent&> (*built).GetMenu().GetMode(), mode) << attribute;
    }
    // A switch that is not a number makes the creation fail instead of taking a default.
    Element bad ("<presetloader display-preset-name=\"yes\"/>");
    EXPECT_THROW (PresetLoaderComponent::Create (bad.node(), "Loader", manager), CException);

    Element hidden ("<presetloader display-preset-name=\"0\"/>");
    std::unique_ptr<DeclarativeUI::SmartComponent> built (PresetLoaderComponent::Create (hidden.node(), "Loader", manager));
    // With the display switched off an update leaves the text empty, although a preset was given.
    static_cast<PresetLoaderComponent&> (*built).Update (idOf ("Alpha"), false);
    EXPECT_EQ (built->GetText(), "");
}

TEST_F (PresetMenuTest, ThePressedLoaderShowsTheMenuAndReportsAChoice)
{
    loader = std::make_unique<PresetLoaderComponent> ("Loader", manager, PresetDataId::Single);
    // The element needs a size, as the mouse events below are placed inside it at 5, 5.
    loader->setBounds (0, 0, 140, 22);
    Names events, hovered;
    // The list holds copies of the names that last as long as the loop, so the listener captures
    // its name by value.
    for (const auto& name : {PresetLoaderComponent::sSignal_OpenPopup, DeclarativeUI::SmartComponent::sSignal_ComponentChanged})
        ASSERT_TRUE (WidgetTesting::Listen<void (const std::string&)> (*loader, name, [&events, name] (const std::string& text)
                                                                       { events.push_back (name + "(" + text + ")"); }));
    ASSERT_TRUE (WidgetTesting::Listen<void (const std::string&)> (
        *loader, PresetLoaderComponent::sSignal_CurrentPresetNameHovered, [&hovered] (const std::string& text)
        { hovered.push_back (text); }));

    menu.answer = 0;
    WidgetTests::click (*loader);
    EXPECT_EQ (menu.shown, 1);
    // Opening is reported even if the menu is dismissed, while ComponentChanged is sent when a
    // choice was made.
    EXPECT_EQ (events, (Names{"PresetLoader_OpenPopup(Loader)"}));

    const int duo = menu.idOf ("Zed/ALL TYPES/Duo/Slot 2");
    ASSERT_GT (duo, 0);
    menu.answer = duo;
    WidgetTests::click (*loader);
    EXPECT_EQ (loader->GetText(), "Duo");
    EXPECT_EQ (events, (Names{"PresetLoader_OpenPopup(Loader)", "PresetLoader_OpenPopup(Loader)", "ComponentChanged(Loader)"}));
    loader->mouseEnter (WidgetTests::mouseAt (*loader, {5.0f, 5.0f}));
    loader->mouseExit (WidgetTests::mouseAt (*loader, {5.0f, 5.0f}));
    // The text shows the multi's name alone, and hovering adds which part was chosen. Leaving
    // sends an empty text.
    EXPECT_EQ (hovered, (Names{"Duo Slot 2", ""}));

    // The star depends on the manager's modified state, which is set here directly, and appears
    // when SetTextModified is called.
    manager.GetState().mModified = true;
    loader->SetTextModified();
    EXPECT_EQ (loader->GetText(), "Duo*");
    loader->Reset();
    EXPECT_EQ (loader->GetText(), "");
    // Reset also forgets the selection, so the menu has no entry to tick or to step from.
    EXPECT_EQ (loader->GetMenu().GetSelectedPresetDataId().first, PresetDataId());

    // A disabled loader shows its disable colour and opens nothing.
    loader->setEnabled (false);
    EXPECT_EQ (loader->GetForegroundColour(), loader->GetDisableColour());
    WidgetTests::click (*loader);
    // Still the two menus from the clicks above, so the click on the disabled loader opened none.
    EXPECT_EQ (menu.shown, 2);
    loader->setEnabled (true);
    EXPECT_EQ (loader->GetForegroundColour(), juce::Colours::transparentWhite);
}

TEST_F (PresetMenuTest, TheLoaderLooksLikeItsPresetsName)
{
    loader = std::make_unique<PresetLoaderComponent> ("Loader", manager, PresetBrowserController::kAnyMode);
    loader->setBounds (0, 0, 140, 22);
    loader->SetBackgroundColor (kField);
    loader->SetTextColour (kText);
    loader->Update (idOf ("Gamma"), false);
    auto result = looksLike (*loader, "loader-gamma");
    EXPECT_TRUE (result.matches) << result.message;

    // The same element is drawn again without another update, so the two pictures differ by the
    // disabled state alone.
    loader->setEnabled (false);
    result = looksLike (*loader, "loader-disabled");
    EXPECT_TRUE (result.matches) << result.message;
}

} // namespace
} // namespace JuceQuorvelLib
} // namespace Quorvel
