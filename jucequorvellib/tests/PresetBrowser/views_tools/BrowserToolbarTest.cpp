// The browser toolbar over the browser panel of forty presets: the delayed
// stepping of Next, the settings menu, the type pop-up, Save As through the save
// pop-up, the loads it starts, the slot guard of "NewPresetToLoad", and what
// Save, Export and Import leave on the disk and in the browser.

#include "../views_panel/BrowserPanelFixture.h"
#include "PresetManager/FakePresetParamWrapper.h"
#include "BrowserToolsFixture.h"

#include "Resources.h"
#include "TestSupport/LogCapture.h"
#include "TestSupport/ScopedEnvironment.h"
#include "TestSupport/TemporaryFolder.h"
#include "DeclarativeUI/SignalConnector.h"
#include "UiSupport/MessageLoop.h"
#include "widgets/WidgetTestSupport.h"
#include "widgets/controls/Button.h"
#include "dialogs/OkCancelDialog.h"
#include "widgets/containers/PopupMenuRunner.h"
#include "dialogs/FileChooserRunner.h"
#include "widgets/PresetBrowser/BrowserToolbarPreset.h"
#include "jucequorvellib/src/Preset/PresetFolders.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

namespace Quorvel
{
namespace JuceQuorvelLib
{
namespace
{
using namespace BrowserPanelTests;

/** Answers every menu with one id (or with the first item of the submenu
    showing answerText) and remembers the menu's texts. */
class AnsweringMenu : public IPopupMenuRunner
{
public:
    // Walks the menu with its submenus, a parent coming just before its own items. Once the entry
    // reading answerText has been met, the next item with a positive id and no submenu is chosen;
    // headings and separators without an id are passed over. If no such item follows, the fixed
    // answer is returned.
    int Show (juce::PopupMenu& menu, const juce::PopupMenu::Options&) override
    {
        // Cleared at each showing, so a test reads the texts of the latest menu alone.
        texts.clear();
        int chosen = answer;
        bool inside = false;
        for (juce::PopupMenu::MenuItemIterator it (menu, true); it.next();)
        {
            const auto& item = it.getItem();
            texts.push_back (item.text.toStdString() + (item.isTicked ? " [x]" : ""));
            if (! answerText.empty() && item.text.toStdString() == answerText)
                inside = true;
            else if (inside && item.subMenu == nullptr && item.itemID > 0)
            {
                chosen = item.itemID;
                inside = false;
                // The text is used up by the first match: a later menu falls back to the plain
                // answer.
                answerText.clear();
            }
        }
        return chosen;
    }
    int answer = 0;
    std::string answerText;
    Names texts;
};

/** Counts the save dialogs asked for and answers them with one path (empty: cancelled). */
class CountingSaveChooser : public IFileSaveChooser
{
public:
    std::string ChooseFileToSave (const std::string& title, const juce::File&, const std::string&) override
    {
        // Counted before the answer is given, so a cancelled dialog counts as asked too.
        ++asked;
        titles.push_back (title);
        return answer;
    }
    int asked = 0;
    std::string answer;
    Names titles;
};

/** Answers every open dialog with one file. */
class AnsweringOpenChooser : public IFileChooserRunner
{
public:
    std::string Choose (const std::string&, const juce::File&, const std::string&, bool) override { return answer; }
    std::string answer;
};

// Puts a toolbar over the browser of the panel fixture, both on one manager, so that a step or a
// save in the toolbar can be checked in the browser's model, list and database. Tests that load or
// save call giveParameters() first, and play() when they need a preset that is already playing.
class BrowserToolbarTest : public BrowserPanelFixture
{
protected:
    // A bare toolbar: it has no buttons, is not placed in the root and is not initialised. That is
    // enough for calls that are turned down before any of these are needed. The caller owns it.
    std::unique_ptr<BrowserToolbarPreset> makeToolbar (unsigned slot)
    {
        auto toolbar = std::make_unique<BrowserToolbarPreset> ("Toolbar", manager, "", slot, kInstrumentToneField);
        toolbar->setBounds (0, 0, 400, 30);
        return toolbar;
    }

    void SetUp() override
    {
        BrowserPanelFixture::SetUp();
        // The menu icons the toolbar needs.
        for (const char* icon : {"Save", "Export", "Import", "Infos", "Zoom", "Settings"})
        {
            const auto file = juce::File (folder.file (std::string ("bitmap/predefined/") + icon + ".svg"));
            file.getParentDirectory().createDirectory();
            file.replaceWithText (R"(<svg xmlns="http://www.w3.org/2000/svg" width="8" height="8"><rect width="8" height="8" fill="#ffffff"/></svg>)");
        }
        // Points the shared resources at this test's folder, so "bitmap/predefined/Save.svg" is
        // looked up among the icons written above.
        CSingleton<Resources>::getInstance()->SetResourcesFolder (folder.path() + "/");
    }

    void TearDown() override
    {
        // The browser is taken down while the resources still exist. Destroying the singleton
        // afterwards makes the next test start with a new one, without this test's folder.
        BrowserPanelFixture::TearDown();
        CSingleton<Resources>::destroyInstance();
    }

    /** The browser and, over it, a main toolbar with its five buttons, set up as the UI build does
        for that product. */
    BrowserToolbarPreset* buildToolbar (bool describedPopup = false, InstrumentId product = kInstrumentToneField)
    {
        // The pop-up is either described along with the browser, with all its parts, or added by
        // hand below as an empty component. Callers check for null, which means the description
        // did not build.
        if (! Build (BrowserDescription() + (describedPopup ? savePopupDescription() : std::string())))
            return nullptr;
        if (! describedPopup)
        {
            auto* popup = new PresetSavePopup (PresetSavePopup::sComponentMandatoryName, manager, true);
            // Added without being shown, since the pop-up must stay hidden until Save As opens it.
            // The entry in the map lets it be found by its name.
            root.addChildComponent (popup);
            root.AddChildInMap (popup);
        }
        auto* toolbar = new BrowserToolbarPreset ("Toolbar", manager, "", 0, product);
        toolbar->setBounds (0, 0, 400, 30);
        // Five buttons of 80 at x = 0, 80, 160, 240 and 320 fill the toolbar's width of 400.
        int x = 0;
        for (const auto* name : {&BrowserToolbarPreset::sButtonType, &BrowserToolbarPreset::sButtonPreset,
                                 &BrowserToolbarPreset::sButtonSettings, &BrowserToolbarPreset::sButtonPrevious,
                                 &BrowserToolbarPreset::sButtonNext})
        {
            BrowserToolsTesting::adopt (*toolbar, BrowserToolsTesting::textButton (*name, "", {x, 0, 80, 30}));
            x += 80;
        }
        root.addAndMakeVisible (toolbar);
        root.AddChildInMap (toolbar);
        // The order matters: the buttons are adopted first, then bound here. The last call gets
        // the root, so the browser and the pop-up must be in it by then.
        toolbar->UpdateAfterChildrenLoading();
        toolbar->InitAfterAllGUILoaded (&root);
        return toolbar;
    }

    /** The save pop-up with its ten parts, as a UI description gives it. */
    static std::string savePopupDescription()
    {
        // The text box of 143 and the button of 22 fill the width of 165. With selectors at x = 10
        // and x = 185, a gap of 10 is left between them.
        const auto combo = [] (const std::string& title, const std::string& type, int x)
        {
            return "<browsercombobox title=\"" + title + "\" item-type=\"" + type + "\" x=\"" + std::to_string (x)
                + "\" y=\"64\" w=\"165\" h=\"22\"><textbox title=\"" + title + " text\" x=\"0\" y=\"0\" w=\"143\" h=\"22\"/>"
                + "<button title=\"" + title + " button\" x=\"143\" y=\"0\" w=\"22\" h=\"22\"/></browsercombobox>";
        };
        // The pop-up and its dialog both start hidden, which lets the tests take isVisible() as
        // proof that the toolbar opened the pop-up.
        return R"(<preset-save-popup title="PresetSavePopup" x="20" y="10" w="360" h="280" hide="1">
                    <button title="Toolbar_Save_Title" x="10" y="8" w="340" h="22"/>
                    <textbox title="Save Preset Name Editor" x="10" y="36" w="165" h="22" editable="1"/>
                    <textbox title="Save Author Name Editor" x="185" y="36" w="165" h="22" editable="1"/>)"
            + combo (PresetSavePopup::sPackSelector, "Packs", 10) + combo (PresetSavePopup::sTypeSelector, "Types", 185)
            + R"(<textbox title="Save Comment Name Editor" x="10" y="92" w="340" h="40" editable="1"/>
                    <editablesmartfilledcomponent title="Save Viewer Characteristics" table="Characteristics" x="10" y="140" w="340" h="96" item-h="18" padding="2"/>
                    <button title="Save Buttons Cancel" x="190" y="246" w="75" h="24" text="Cancel"/>
                    <button title="Save Buttons Ok" x="275" y="246" w="75" h="24" text="OK"/>
                    <okcanceldialog title="missing save as information dialog" window-title="Missing information" x="0" y="0" w="300" h="120" hide="1"/>
                  </preset-save-popup>)";
    }

    // F must be the exact signature the slot was registered with, since any_cast does not convert
    // between function types and throws on a mismatch. A slot that is not found ends this helper
    // alone; the calling test runs on with the failure recorded.
    template <class F, class... Args>
    static void callSlot (BrowserToolbarPreset& toolbar, const std::string& name, Args... args)
    {
        DeclarativeUI::SignalInfo info;
        ASSERT_TRUE (static_cast<DeclarativeUI::Slots&> (toolbar).GetSlot (name, info)) << name;
        boost::any_cast<std::function<F>> (info.value) (args...);
    }

    // The name of the preset the loader holds at the moment of the call. Listeners call it inside
    // the start signal to learn which load began; it is empty when no load was started.
    std::string loading() { return manager.GetLoader().GetPresetLoading().id.name; }

    /** Loads and saves reach the parameters through the manager's wrapper, which this manager lacks. */
    void giveParameters()
    {
        // The using-declaration makes the inherited member nameable from here. The member pointer
        // formed from it still belongs to IPresetManager, so it can be applied to the manager
        // itself, and no WrapperAccess object is ever made.
        struct WrapperAccess : IPresetManager
        {
            using IPresetManager::mPresetParamWrapper;
        };
        manager.*(&WrapperAccess::mPresetParamWrapper) = std::make_unique<FakePresetParamWrapper> (&manager);
    }

    /** Makes the fixture preset of that name the one that plays. */
    void play (const std::string& name)
    {
        PresetData data;
        ASSERT_TRUE (PresetData::ReadPresetFile (paths[name], data, true)) << name;
        // Written straight into the state, without a notification: the toolbar does not learn of
        // it until a test calls one of its Changed methods or opens something that reads the
        // current preset.
        manager.GetState().mCurrentPreset = data;
    }

    /** Runs the settings menu with the item of that id chosen. */
    void chooseInSettings (BrowserToolbarPreset& toolbar, int id)
    {
        // The override lasts for this one opening, so a test can call this repeatedly with
        // different ids.
        AnsweringMenu menu;
        menu.answer = id;
        PopupMenuSeam::ScopedOverride menus (menu);
        toolbar.OpenSettingsMenu();
    }

    // Reads the browser's model, not the rows marked in the list; a test that cares about both
    // checks them apart.
    std::string selectedName() const { return controller->getModel().getSelectedPreset().name; }
};

TEST_F (BrowserToolbarTest, NextThreeTimesWithinTheDelayLoadsOnlyTheThirdPreset)
{
    auto* toolbar = buildToolbar();
    ASSERT_NE (toolbar, nullptr);
    // Notes the preset at the moment the signal fires, so a load started by an earlier click would
    // show up under its own name.
    Names started;
    WidgetTesting::Listen<void()> (*toolbar, BrowserToolbarPreset::sSignal_StartLoadPreset, [&]
                                   { started.push_back (loading()); });
    Names stepped;
    for (int i = 0; i < 3; ++i)
    {
        WidgetTests::click (*toolbar->GetNextButton());
        stepped.push_back (controller->getModel().getSelectedPreset().name);
    }
    ASSERT_EQ (stepped.size(), 3u);
    // Neighbouring steps must differ, or a click that did nothing would pass unnoticed.
    EXPECT_NE (stepped[0], stepped[1]);
    EXPECT_NE (stepped[1], stepped[2]);
    EXPECT_TRUE (started.empty());
    // The selection and the button's text follow every click at once; it is the load alone that
    // waits for the timer.
    EXPECT_EQ (toolbar->GetPresetButton()->GetText(), stepped[2]);
    // The clicks ran no message loop: one delay, restarted by each, is pending.
    EXPECT_TRUE (toolbar->isTimerRunning());
    EXPECT_EQ (toolbar->getTimerInterval(), BrowserToolbarPreset::kPreviousNextDelayMs);

    ASSERT_TRUE (TestSupport::pumpUntil ([&]
                                         { return ! started.empty(); }));
    EXPECT_FALSE (toolbar->isTimerRunning()) << "no other load is coming";
    // One entry, the third step: the two presets passed on the way were never loaded.
    EXPECT_EQ (started, (Names{stepped[2]}));
}

TEST_F (BrowserToolbarTest, TheSettingsMenuOffersAudioSettingsWhenEnabledAndWindowSizesNeverExport)
{
    auto* toolbar = buildToolbar();
    ASSERT_NE (toolbar, nullptr);
    Names selected;
    // Three functions stand in for the UI builder: the sizes on offer, the name of the current
    // one, and the call that selects another. The second returns "Large", hence the tick expected
    // on that entry.
    toolbar->SetUIBuilderRef ({[]
                               { return std::vector<DeclarativeUI::SResolution>{{"Small", "", 800, 400}, {"Large", "", 1600, 800}}; },
                               []
                               { return std::string ("Large"); },
                               [&] (const std::string& name)
                               { selected.push_back (name); }});
    AnsweringMenu menu;
    PopupMenuSeam::ScopedOverride menus (menu);
    CountingSaveChooser chooser;
    FileSaveChooserSeam::ScopedOverride choosers (chooser);
    int audio = 0;
    WidgetTesting::Listen<void()> (*toolbar, BrowserToolbarPreset::sSignal_OpenAudioSettings, [&]
                                   { ++audio; });

    const auto has = [&menu] (const std::string& text)
    { return std::find (menu.texts.begin(), menu.texts.end(), text) != menu.texts.end(); };

    // The answer is still 0 here, so the menu is recorded and nothing is chosen.
    toolbar->OpenSettingsMenu();
    EXPECT_FALSE (has ("Audio Settings"));
    EXPECT_TRUE (has ("Large [x]"));
    EXPECT_TRUE (has ("Small"));

    callSlot<void (int)> (*toolbar, BrowserToolbarPreset::sSlot_SetAudioSettingsEnabled, 1);
    menu.answer = BrowserToolbarPreset::kMenuAudioSettings;
    toolbar->OpenSettingsMenu();
    // The texts and the signal come from the same opening: the menu was filled with the entry and
    // then answered with its id.
    EXPECT_TRUE (has ("Audio Settings"));
    EXPECT_EQ (audio, 1);

    // Ids of window sizes are the first id plus the position in the list, so +0 must select
    // "Small" and +1 "Large".
    for (const int id : {static_cast<int> (BrowserToolbarPreset::kMenuFirstResolution),
                         BrowserToolbarPreset::kMenuFirstResolution + 1})
    {
        menu.answer = id;
        toolbar->OpenSettingsMenu();
    }
    EXPECT_EQ (selected, (Names{"Small", "Large"}));
    EXPECT_EQ (chooser.asked, 0);

    // Export Preset does ask, so the count above shows the seam is reached.
    menu.answer = BrowserToolbarPreset::kMenuExportPreset;
    toolbar->OpenSettingsMenu();
    // The chooser's answer is empty, so this export counts as cancelled once the question was
    // asked.
    EXPECT_EQ (chooser.asked, 1);
}

TEST_F (BrowserToolbarTest, ALongPresetNameIsDrawnWholeAndClippedByItsTextArea)
{
    auto* toolbar = buildToolbar();
    ASSERT_NE (toolbar, nullptr);
    auto* button = toolbar->GetPresetButton();
    // With the text starting at the left, its rightmost drawn column tells how far it reaches.
    button->SetJustificationType (juce::Justification::centredLeft);
    // Kept aside because picture() resizes the button. Here they are 80 and 30, as buildToolbar
    // lays it out.
    const int w = button->getWidth();
    const int h = button->getHeight();
    const std::string longName = "Journey Kept 19132949 and more";

    // The button's picture of name at width: only the button, its text area as the button gives it.
    const auto picture = [button, h] (const std::string& name, int width)
    {
        button->setSize (width, h);
        button->SetText (name);
        return button->createComponentSnapshot (button->getLocalBounds());
    };
    // The rightmost column where name changed the picture, -1 when none.
    const auto lastTextColumn = [&picture] (const std::string& name, int width)
    {
        // Compared with a picture of the same width without text, so the button's own background
        // and frame do not count as text.
        const auto blank = picture ("", width);
        const auto shown = picture (name, width);
        for (int x = width - 1; x >= 0; --x)
            for (int y = 0; y < shown.getHeight(); ++y)
                if (shown.getPixelAt (x, y) != blank.getPixelAt (x, y))
                    return x;
        return -1;
    };
    // Checks the measure itself first: a short name must leave a trace, and one that ends before
    // column 40.
    const int shortName = lastTextColumn ("Kept", w);
    EXPECT_GT (shortName, 0);
    EXPECT_LT (shortName, w / 2);
    // On a button of 320 the name reaches past column 80, so at its normal width there is
    // something to cut.
    ASSERT_GT (lastTextColumn (longName, 4 * w), w) << "the name is longer than the button";

    // Cut where its text area ends, the name shows what a button wide enough
    // for all of it shows there: its own glyphs up to the last that fits, and
    // no ellipsis in place of the last ones.
    const int last = lastTextColumn (longName, w);
    // The text must come within one button height of the right edge: past column 50 for a width of
    // 80.
    EXPECT_GT (last, w - h) << "the name runs up to the button's end";
    const auto wide = picture (longName, 4 * w);
    const auto narrow = picture (longName, w);
    int differing = 0;
    // Leaves out the columns right at the cut and the top and bottom rows. Everything before them
    // must match pixel by pixel, which letters squeezed together or an ellipsis would break.
    for (int x = 0; x < last - 1; ++x)
        for (int y = 1; y < h - 1; ++y)
            differing += narrow.getPixelAt (x, y) != wide.getPixelAt (x, y) ? 1 : 0;
    EXPECT_EQ (differing, 0);

    // A narrower text area cuts it at its own end.
    button->setSize (w, h);
    // Halves the text area to 40 while the button stays 80 wide: the last text column must then
    // lie above 10 and at most at 40.
    button->SetTextWPos (w / 2);
    const int cut = lastTextColumn (longName, w);
    EXPECT_LE (cut, w / 2);
    EXPECT_GT (cut, w / 2 - h);
    // The cut is a matter of drawing; the stored text stays whole.
    EXPECT_EQ (button->GetText(), longName);
}

TEST_F (BrowserToolbarTest, AllTypesInTheTypePopupClearsTheFilters)
{
    auto* toolbar = buildToolbar();
    ASSERT_NE (toolbar, nullptr);
    const auto everything = rowNames().size();
    // A filter is set first and must shorten the list, otherwise clearing it would prove nothing.
    WidgetTests::click (entry (grid ("Types Filter"), "Lead"));
    ASSERT_EQ (grid ("Types Filter").GetSelectedNames(), (Names{"Lead"}));
    ASSERT_LT (rowNames().size(), everything);

    AnsweringMenu menu;
    // The fake looks for this entry and then takes the first item with an id behind it, as the id
    // itself is not known here.
    menu.answerText = PresetPopupMenu::kAllTypes;
    PopupMenuSeam::ScopedOverride menus (menu);
    WidgetTests::click (*toolbar->GetTypeButton());
    EXPECT_TRUE (grid ("Types Filter").GetSelectedNames().empty());
    EXPECT_EQ (rowNames().size(), everything);
    EXPECT_EQ (toolbar->GetTypeButton()->GetText(), PresetPopupMenu::kAllTypes);
}

TEST_F (BrowserToolbarTest, SaveAsWithAnEmptyNameAsksForTheName)
{
    TestSupport::LogCapture log;
    // The described pop-up is needed, since the test uses its name editor, its OK button and its
    // dialog.
    auto* toolbar = buildToolbar (true);
    ASSERT_NE (toolbar, nullptr) << log.GetText();
    auto* popup = Find<PresetSavePopup> (PresetSavePopup::sComponentMandatoryName);
    ASSERT_NE (popup, nullptr);
    AnsweringMenu menu;
    menu.answer = BrowserToolbarPreset::kMenuSaveAs;
    PopupMenuSeam::ScopedOverride menus (menu);
    toolbar->OpenSettingsMenu();
    ASSERT_TRUE (popup->isVisible());

    popup->GetNameEditor()->SetTextBoxText ("");
    auto* dialog = popup->GetDialog();
    // Posted before the click because the dialog runs inside it: the click returns once the dialog
    // is closed, and this call is what closes it. The window is checked for null in case the
    // dialog never opened.
    juce::MessageManager::callAsync ([dialog]
                                     { if (dialog->GetWindow() != nullptr) dialog->CloseDialog (0); });
    WidgetTests::click (*popup->GetOkButton());
    // The answer was posted before the dialog ran: flushed, it cannot close a later one.
    ASSERT_TRUE (TestSupport::pumpPosted());
    EXPECT_EQ (dialog->GetDescriptionLabel().getText().toStdString(), "Preset's name is mandatory.");
    // The pop-up stays open, so the user can still enter a name.
    EXPECT_TRUE (popup->isVisible());
}

TEST_F (BrowserToolbarTest, AClickOnAResultStartsThenStopsALoad)
{
    auto* toolbar = buildToolbar();
    ASSERT_NE (toolbar, nullptr);
    giveParameters();
    // Joins the panel's selection signal to the toolbar's slot by hand; without it a click on a
    // row would not reach the toolbar in this test.
    ASSERT_TRUE (DeclarativeUI::SignalConnector (&panel(), toolbar)
                     .Connect (PresetBrowser::sSignal_NewPresetSelected, BrowserToolbarPreset::sSlot_NewPresetToLoad));
    Names events;
    WidgetTesting::Listen<void()> (*toolbar, BrowserToolbarPreset::sSignal_StartLoadPreset, [&]
                                   { events.push_back ("StartLoadPreset " + loading()); });
    WidgetTesting::Listen<void()> (*toolbar, BrowserToolbarPreset::sSignal_StopLoadPreset, [&]
                                   { events.push_back ("StopLoadPreset"); });
    // Read before the click, so the expected name does not depend on what the load does to the
    // list.
    const auto name = rowNames().at (2);
    clickRow (2);
    // Waits for both signals, and the comparison below then checks their order as well as the name
    // at the start.
    ASSERT_TRUE (TestSupport::pumpUntil ([&events]
                                         { return events.size() >= 2; }));
    EXPECT_EQ (events, (Names{"StartLoadPreset " + name, "StopLoadPreset"}));
}

TEST_F (BrowserToolbarTest, ASlotZeroRequestOnASlotToolbarIsLoggedAndLoadsNothing)
{
    ASSERT_TRUE (Build());
    // A toolbar for slot 1. Asked for slot 0 it must refuse, so neither buttons nor a parameter
    // wrapper are needed.
    auto toolbar = makeToolbar (1);
    int started = 0;
    WidgetTesting::Listen<void()> (*toolbar, BrowserToolbarPreset::sSignal_StartLoadPreset, [&]
                                   { ++started; });
    TestSupport::LogCapture log;
    toolbar->NewPresetToLoad (paths["Amber"], 0);
    EXPECT_EQ (started, 0);
    // Beyond the missing signal, the loader itself must hold no preset.
    EXPECT_TRUE (manager.GetLoader().GetPresetLoading().id.name.empty());
    EXPECT_FALSE (log.GetLinesWith ("Cannot load a preset on slot 0 in other toolbar than the main ones").empty())
        << log.GetText();
}

TEST_F (BrowserToolbarTest, ExportPresetWritesAStoredArchiveThatImportBringsBack)
{
    auto* toolbar = buildToolbar();
    ASSERT_NE (toolbar, nullptr);
    giveParameters();
    play ("Grove"); // a preset of the hosted instrument: a product Single would need its part
    CountingSaveChooser saveAs;
    saveAs.answer = folder.file ("exported/Grove.zip");
    // The target folder is created beforehand, so the export has just the archive to write.
    std::filesystem::create_directories (folder.file ("exported"));
    FileSaveChooserSeam::ScopedOverride savers (saveAs);

    chooseInSettings (*toolbar, BrowserToolbarPreset::kMenuExportPreset);
    EXPECT_EQ (saveAs.titles, (Names{"Export Preset User/Mine/Grove"}));
    const std::string archive = PresetTestSupport::readWholeFile (saveAs.answer);
    // A zip entry's local header has 30 fixed bytes. Checking the size first keeps the reads at
    // offsets 8 and 9 within the string.
    ASSERT_GE (archive.size(), 30u) << "no archive at " << saveAs.answer;
    // The length is given explicitly to compare exactly the four signature bytes that open a local
    // file header.
    EXPECT_EQ (archive.substr (0, 4), std::string ("PK\x03\x04", 4));
    // Bytes 8 and 9 hold the compression method, low byte first; 0 means the data is stored as it
    // is.
    EXPECT_EQ (archive[8], 0) << "stored, not compressed";
    EXPECT_EQ (archive[9], 0) << "stored, not compressed";
    EXPECT_NE (archive.find ("Grove"), std::string::npos);

    // Gone from the disk and the catalogue, then imported from the archive.
    controller->DeletePresetWithPath (paths["Grove"]);
    // Runs the query again, so the rows show the catalogue after the deletion.
    panel().filterResultList (true);
    const auto remaining = rowNames();
    ASSERT_EQ (std::count (remaining.begin(), remaining.end(), "Grove"), 0);

    AnsweringOpenChooser open;
    open.answer = saveAs.answer;
    FileChooserSeam::ScopedOverride openers (open);
    // The rows are read right after this without filtering again: the import has to refresh the
    // browser itself.
    chooseInSettings (*toolbar, BrowserToolbarPreset::kMenuImport);
    const auto names = rowNames();
    // Exactly one, so an import that adds the preset twice fails as well. The total below shows
    // that no other row came or went.
    EXPECT_EQ (std::count (names.begin(), names.end(), "Grove"), 1);
    EXPECT_EQ (rowNames().size(), static_cast<std::size_t> (kPresetCount));
    const auto stored = cell (controller->getDatabase(), "SELECT file_path FROM Preset_Id WHERE name = ?", {SqlValue ("Grove")});
    PresetData imported;
    ASSERT_TRUE (PresetData::ReadPresetFile (stored, imported, true)) << stored;
    EXPECT_EQ (imported.id.pack, "Mine");
    // The playing preset is a copy taken by play(), so it still holds the type after the file was
    // deleted.
    EXPECT_EQ (imported.id.type, manager.GetCurrentPreset().id.type);

    // A cancelled dialog writes nothing.
    saveAs.answer.clear();
    // The first archive has to go before the second export, or its presence would look like a new
    // one.
    std::filesystem::remove (folder.file ("exported/Grove.zip"));
    chooseInSettings (*toolbar, BrowserToolbarPreset::kMenuExportPreset);
    EXPECT_FALSE (std::filesystem::exists (folder.file ("exported/Grove.zip")));
}

TEST_F (BrowserToolbarTest, SaveAsWritesTheNamedPresetAndSelectsItInTheBrowser)
{
    TestSupport::LogCapture log;
    auto* toolbar = buildToolbar (true);
    ASSERT_NE (toolbar, nullptr) << log.GetText();
    giveParameters();
    play ("Cobalt");
    auto* popup = Find<PresetSavePopup> (PresetSavePopup::sComponentMandatoryName);
    ASSERT_NE (popup, nullptr);

    // Goes through the named slot this time, not the menu.
    callSlot<void()> (*toolbar, BrowserToolbarPreset::sSlot_SaveAs);
    ASSERT_TRUE (popup->isVisible());
    // The editor starts with the name of the playing preset, which the test then changes so that a
    // second file is written.
    EXPECT_EQ (popup->GetNameEditor()->GetTextBoxText(), "Cobalt");
    popup->GetNameEditor()->SetTextBoxText ("Cobalt Deep");
    WidgetTests::click (*popup->GetOkButton());
    EXPECT_FALSE (popup->isVisible());

    // The path is taken from the database, which shows that the new preset was catalogued and not
    // just written to disk.
    const auto stored = cell (controller->getDatabase(), "SELECT file_path FROM Preset_Id WHERE name = ?", {SqlValue ("Cobalt Deep")});
    ASSERT_FALSE (stored.empty()) << log.GetText();
    PresetData saved;
    ASSERT_TRUE (PresetData::ReadPresetFile (stored, saved, true)) << stored;
    EXPECT_EQ (saved.id.name, "Cobalt Deep");
    EXPECT_FALSE (saved.id.factory);
    EXPECT_TRUE (std::filesystem::exists (paths["Cobalt"])) << "Save As keeps the original";
    // The selection is checked in the model first, then in the list: one marked row, and that row
    // carries the new name.
    EXPECT_EQ (selectedName(), "Cobalt Deep");
    const auto selected = list().GetSelectedRows();
    ASSERT_EQ (selected.size(), 1u);
    EXPECT_EQ (rowNames().at (static_cast<std::size_t> (selected.front())), "Cobalt Deep");

    // Save of a user preset with a name, a pack and a type writes at once, without the pop-up.
    // Stamps are in whole seconds: wait for the clock that stamps to tick past this one.
    const auto before = saved.id.timestamp;
    ASSERT_TRUE (TestSupport::waitUntil ([before]
                                         { return PresetDataId::GenerateTimestamp() > before; }));
    chooseInSettings (*toolbar, BrowserToolbarPreset::kMenuSave);
    EXPECT_FALSE (popup->isVisible());
    // Read from the same path as before: Save overwrites the file in place, keeping the name and
    // moving the stamp on.
    ASSERT_TRUE (PresetData::ReadPresetFile (stored, saved, true)) << stored;
    EXPECT_EQ (saved.id.name, "Cobalt Deep");
    EXPECT_GT (saved.id.timestamp, before);
}

TEST_F (BrowserToolbarTest, ARelativePathThatNamesNoFileIsLoadedFromThePresetsRoot)
{
    auto* toolbar = buildToolbar();
    ASSERT_NE (toolbar, nullptr);
    giveParameters();
    // The program data holds the fixture's presets root, as the installed plug-in's holds its own.
    TestSupport::TemporaryFolder data;
    // Builds <data>/Quorvel/Presets as a link to the fixture's root, so the presets need not be
    // copied.
    std::filesystem::create_directories (data.file ("Quorvel"));
    std::filesystem::create_directory_symlink (CatalogueFixture::root, data.file ("Quorvel/Presets"));
    TestSupport::ScopedEnvironment programData ("XDG_DATA_HOME", data.path());
    // The singleton is made anew under the changed environment, since the one from SetUp was
    // created before it. The resources folder then has to be set again.
    CSingleton<Resources>::destroyInstance();
    CSingleton<Resources>::getInstance()->SetResourcesFolder (folder.path() + "/");
    const std::string presets = GetPresetsDatabaseFolder();
    // The root comes without a slash at its end, so whoever joins a relative path to it must add
    // one.
    ASSERT_EQ (presets.back() == '/', false) << presets;
    const std::string relative = std::filesystem::relative (paths["Amber"], CatalogueFixture::root).string();
    Names started;
    WidgetTesting::Listen<void()> (*toolbar, BrowserToolbarPreset::sSignal_StartLoadPreset, [&]
                                   { started.push_back (loading()); });
    toolbar->NewPresetToLoad (relative, 0);
    // No message loop is run in between: the load starts within the call itself.
    EXPECT_EQ (started, (Names{"Amber"}));
}

TEST_F (BrowserToolbarTest, OnlyInTheProductItBuildsForDoesThePresetNameJustShow)
{
    // The product comes from the build, not from the application the library runs in.
    const struct
    {
        InstrumentId product;
        bool opensOnClick;
    } cases[] = {{kInstrumentToneField, false}, {kInstrumentPellane, true}, {kInstrumentNone, true}};
    // Every round builds the browser and the toolbar again with another product; the trace names
    // the product in a failure.
    for (const auto& c : cases)
    {
        SCOPED_TRACE (GetInstrumentName (c.product));
        auto* toolbar = buildToolbar (false, c.product);
        ASSERT_NE (toolbar, nullptr);
        auto* presetButton = toolbar->GetChild (BrowserToolbarPreset::sButtonPreset, false, 0);
        ASSERT_NE (presetButton, nullptr);
        bool self = false, children = false;
        // Asks the button whether it takes clicks on itself. With kInstrumentToneField it does
        // not, so the name is a mere label; the answer for its children is not checked.
        presetButton->getInterceptsMouseClicks (self, children);
        EXPECT_EQ (self, c.opensOnClick);
    }
}

TEST_F (BrowserToolbarTest, TheDescribedToolbarShowsThePlayingPresetAndItsIcons)
{
    // The menu icons the plug-in ships, in place of the fixture's plain squares.
    for (const char* icon : {"Save", "Settings"})
        juce::File (std::string (TF_TEST_SOURCE_DIR) + "/../../resources/bitmap/predefined/" + icon + ".svg")
            .copyFileTo (juce::File (folder.file (std::string ("bitmap/predefined/") + icon + ".svg")));
    const auto button = [] (const std::string& title, const std::string& bounds, const std::string& look)
    { return "<button title=\"" + title + "\" " + bounds + " monostable=\"1\" " + look + "/>"; };
    const std::string arrow = R"(text-color="FF8A929E" fontsize="14" bold="1")";
    const std::string icon = R"(text-color="FFB8C0CC" bg-image="bitmap/predefined/)";
    // The display takes 180 of the width, with the arrows and both names inside it: the right
    // arrow ends at 160 + 18 = 178. The settings icon ends at 206 + 20 = 226, the width of the
    // toolbar.
    const std::string toolbar = R"(<browser_toolbar_preset title="toolbar_preset" x="10" y="5" w="226" h="40" popup-item-height="24">
          <smartcomponent title="Preset Display" x="0" y="0" w="180" h="40" bg-color="FF1B1E23" border="1" border-color="FF3A3F47" rounded-corners="1" rounded-corners-size="4"/>)"
        + button (BrowserToolbarPreset::sButtonPrevious, R"(x="2" y="8" w="18" h="24" text="&lt;")", arrow)
        + button (BrowserToolbarPreset::sButtonType, R"(x="22" y="3" w="136" h="14")", R"(text-color="FFE89A3C" fontsize="10" bold="1" text-justify="l")")
        + button (BrowserToolbarPreset::sButtonPreset, R"(x="22" y="17" w="136" h="20" text-w="126")", R"(text-color="FFF2F2F2" fontsize="13" bold="1" text-justify="l")")
        + button (BrowserToolbarPreset::sButtonNext, R"(x="160" y="8" w="18" h="24" text="&gt;")", arrow)
        + button ("Toolbar Save Button", R"(x="184" y="10" w="20" h="20")", icon + R"(Save.svg")")
        + R"(<button title="Toolbar_Settings_Button" x="206" y="10" w="20" h="20" )" + icon + R"(Settings.svg"/>
        </browser_toolbar_preset>)";
    TestSupport::LogCapture log;
    ASSERT_TRUE (Build (BrowserDescription() + toolbar + savePopupDescription())) << log.GetText();
    auto* built = Find<BrowserToolbarPreset> ("toolbar_preset");
    ASSERT_NE (built, nullptr);
    // With no type filter set, the type button shows the entry for all types from the start.
    EXPECT_EQ (built->GetTypeButton()->GetText(), PresetPopupMenu::kAllTypes);

    play ("Grove");
    // play() sends no notification, so the toolbar is told by hand before its text and picture are
    // checked.
    built->PresetManagerChanged();
    EXPECT_EQ (built->GetPresetButton()->GetText(), "Grove");
    const auto result = BrowserToolsTesting::looksLike (*built, "toolbar-grove");
    EXPECT_TRUE (result.matches) << result.message;
}

TEST_F (BrowserToolbarTest, MenuIdsOfPacksAndWindowSizesNeverMeet)
{
    // Window sizes count upwards from their first id, so the distance to the first pack id is the
    // number of sizes that fit before one would be taken for a pack.
    EXPECT_GT (static_cast<int> (BrowserToolbarPreset::kMenuFirstPack) - BrowserToolbarPreset::kMenuFirstResolution,
               10000);
}

TEST_F (BrowserToolbarTest, AProductSingleIsNamedByItselfInTheBarWhileTheBrowserSelectsItsPart)
{
    // The product's own preset wraps one part and an empty slot, as the factory's default sound does.
    auto* toolbar = buildToolbar();
    ASSERT_NE (toolbar, nullptr);
    play ("Cobalt");
    auto& current = manager.GetState().mCurrentPreset;
    // Copied before the current preset is overwritten through the reference: it serves as the
    // single's id and as its child.
    const PresetDataId part = current.id;
    PresetData single;
    single.id = part;
    single.id.name = "Saw Lead";
    single.id.instrument = kInstrumentToneField;
    single.id.mode = PresetDataId::Single;
    // The first child is the part and the second is an empty slot, which must not disturb the
    // choice of what the browser selects.
    single.children = {part, PresetDataId()};
    current = single;
    Names names;
    WidgetTesting::Listen<void (const std::string&)> (*toolbar, BrowserToolbarPreset::sSignal_ChangeCurrentPresetName,
                                                      [&] (const std::string& text)
                                                      { names.push_back (text); });

    toolbar->PresetCurrentChanged();
    EXPECT_EQ (toolbar->GetPresetButton()->GetText(), "Saw Lead");
    // One notification gives two names: the bar and its signal take the single's own, while the
    // browser gets that of the first child, "Cobalt".
    EXPECT_EQ (selectedName(), "Cobalt") << "the browser lists the part, not the single";
    ASSERT_FALSE (names.empty());
    EXPECT_EQ (names.back(), "Saw Lead");

    // A sound edit marks the single, by the manager's own notification.
    manager.ModifyParameter (0, 0);
    // The star is added to the name shown and to the one sent by the signal, so other displays can
    // follow the modified state.
    EXPECT_EQ (toolbar->GetPresetButton()->GetText(), "Saw Lead*");
    EXPECT_EQ (names.back(), "Saw Lead*");
    // The part renamed is a child's modification: the bar still names the single.
    manager.SetPresetName ("Renamed Part", 1);
    EXPECT_EQ (toolbar->GetPresetButton()->GetText(), "Saw Lead*");

    // A product multi is named by itself too.
    current.id.mode = PresetDataId::Multi;
    // Changed in place through the reference, so the name and the mark of the earlier edit stay,
    // and the bar is expected to show both in the new mode.
    current.children = {part, part};
    toolbar->PresetCurrentChanged();
    EXPECT_EQ (toolbar->GetPresetButton()->GetText(), "Saw Lead*");
}

} // namespace
} // namespace JuceQuorvelLib
} // namespace Quorvel
