// The preset information editor built beside the browser over the forty
// fixture presets: what it shows for a selection, what Save writes into the
// files, the catalogue and the playlist file, what it refuses, and deletion.

#include "BrowserPanelFixture.h"

#include "PresetBrowser/PlaylistFile.h"
#include "widgets/controls/Button.h"
#include "dialogs/OkCancelDialog.h"
#include "widgets/PresetBrowser/BrowserCombobox.h"
#include "widgets/PresetBrowser/PresetInfoViewer.h"
#include "widgets/controls/TextBox.h"
#include "widgets/WidgetTestSupport.h"

#include <filesystem>

namespace Quorvel
{
namespace JuceQuorvelLib
{
namespace
{
using namespace BrowserPanelTests;
namespace fs = std::filesystem;

// BuildViewer looks the viewer up by this title, so it must equal the title written in the
// preset-viewer tag of ViewerDescription.
const std::string kViewer = "Preset Viewer";

// Values go into the XML unescaped, so a title must hold no quotes, angle brackets or ampersands.
// The default x of 110 puts a box just right of the labels, which end at 10 + 95 = 105.
std::string TextField (const std::string& title, int y, int x = 110, int w = 240)
{
    return "<textbox title=\"" + title + "\" x=\"" + std::to_string (x) + "\" y=\"" + std::to_string (y) + "\" w=\""
        + std::to_string (w) + "\" h=\"22\" editable=\"1\" bg-color=\"FF2B3038\" text-color=\"FFD8DDE6\"/>";
}

// A label is a button with no background colour. The "label " prefix keeps its title apart from
// the titles the tests and the viewer look up.
std::string Label (const std::string& text, int y)
{
    return "<button title=\"label " + text + "\" x=\"10\" y=\"" + std::to_string (y)
        + "\" w=\"95\" h=\"22\" text=\"" + text + "\" text-color=\"FF8A93A3\"/>";
}

// The text box and the button are children placed relative to the combobox, and together they fill
// its width: 218 + 22 = 240. Their titles are derived from the combobox's own, for example
// "<title> text" and "<title> button".
std::string Combo (const std::string& title, const std::string& items, int y)
{
    return "<browsercombobox title=\"" + title + "\" item-type=\"" + items + "\" x=\"110\" y=\"" + std::to_string (y)
        + "\" w=\"240\" h=\"22\">" + TextField (title + " text", 0, 0, 218)
        + "<button title=\"" + title + " button\" x=\"218\" y=\"0\" w=\"22\" h=\"22\" text=\"v\" "
                                       "bg-color=\"FF3A414C\" text-color=\"FFD8DDE6\"/></browsercombobox>";
}

/** The editor's description; leave out drops the part of that name. */
std::string ViewerDescription (const std::string& leaveOut = {})
{
    // Each pair is a part's title and its XML, in the order the parts are written. The labels have
    // an empty name because no test leaves them out.
    const std::vector<std::pair<std::string, std::string>> parts{
        {"", Label ("Name", 10) + Label ("Designer", 38) + Label ("Instrument", 66) + Label ("Type", 94) + Label ("Pack", 122) + Label ("Comment", 150)},
        {PresetInfoViewer::sNameEditor, TextField (PresetInfoViewer::sNameEditor, 10)},
        {PresetInfoViewer::sSoundDesignerEditor, TextField (PresetInfoViewer::sSoundDesignerEditor, 38)},
        {PresetInfoViewer::sInstrumentEditor, TextField (PresetInfoViewer::sInstrumentEditor, 66)},
        {PresetInfoViewer::sTypeSelector, Combo (PresetInfoViewer::sTypeSelector, "Types", 94)},
        {PresetInfoViewer::sPackSelector, Combo (PresetInfoViewer::sPackSelector, "Packs", 122)},
        {PresetInfoViewer::sCommentEditor, TextField (PresetInfoViewer::sCommentEditor, 150)},
        {PresetInfoViewer::sCharacteristics,
         Grid ("editablesmartfilledcomponent", PresetInfoViewer::sCharacteristics, 180, R"(table="Characteristics")")},
        {PresetInfoViewer::sPlaylistsViewer,
         Grid ("smartfilledcomponent", PresetInfoViewer::sPlaylistsViewer, 210, R"(table="Playlists")")},
        {PresetInfoViewer::sFavoriteSelector,
         R"(<button title="Preset Favorite Selector" x="355" y="10" w="20" h="22" text="*" text-color="FFE89A3C"/>)"},
        {PresetInfoViewer::sEditSaveButton,
         R"(<button title="edit save preset view button" x="210" y="240" w="80" h="24" text="Edit" bg-color="FF3A414C" text-color="FFD8DDE6"/>)"},
        {PresetInfoViewer::sDeleteCancelButton,
         R"(<button title="delete cancel preset button" x="295" y="240" w="80" h="24" text="Delete" bg-color="FF3A414C" text-color="FFD8DDE6"/>)"},
    };
    // The literal title repeats kViewer. Changing one without the other makes BuildViewer return
    // false even though the build succeeds.
    std::string xml = R"(<preset-viewer title="Preset Viewer" x="0" y="0" w="380" h="270" bg-color="FF1B1E23">)";
    // The empty test is needed because leaveOut is empty by default: comparing names alone would
    // then drop the labels.
    for (const auto& [name, part] : parts)
        if (name.empty() || name != leaveOut)
            xml += part;
    xml += "</preset-viewer>";
    // The dialog is a sibling of the viewer, not one of its children, so it is written after the
    // closing tag and needs its own test for being left out.
    if (leaveOut != PresetInfoViewer::sDeleteDialog)
        xml += R"(<okcanceldialog title="confirm delete preset dialog" window-title="Delete Presets" x="0" y="0" w="300" h="120" hide="1"/>)";
    return xml;
}

// Builds browser and viewer together and drives the viewer through real row clicks, its slots and
// its dialog. Tests then compare three places a change must reach: the preset file, the catalogue
// and the widgets.
class PresetInfoViewerTest : public BrowserPanelFixture
{
protected:
    // Returns false both when the build fails and when the built UI holds no viewer. A failed
    // build leaves the viewer pointer as it was, so tests assert the result before they use it.
    bool BuildViewer (const std::string& leaveOut = {})
    {
        if (! Build (BrowserDescription() + ViewerDescription (leaveOut)))
            return false;
        viewer = Find<PresetInfoViewer> (kViewer);
        return viewer != nullptr;
    }

    /** Selects the rows of these presets, the first by a plain click, as the user does. */
    void selectPresets (const Names& names)
    {
        // The plain click replaces whatever was selected before; the command clicks add to it.
        // Starting with a command click would keep rows of an earlier selection.
        for (std::size_t i = 0; i < names.size(); ++i)
            clickRow (rowOf (names[i]), i == 0 ? 0 : juce::ModifierKeys::commandModifier);
        // Queried directly, so the viewer's fields can be checked as soon as this function
        // returns.
        viewer->queryPresetData();
    }

    /** Runs action with every dialog it shows answered by answer; answers the titles shown. */
    Names answering (int answer, const std::function<void()>& action)
    {
        // The action may not return until its dialog is closed, so the answer has to come from a
        // timer that is already running. The poll captures these locals by reference and re-arms
        // itself every 5 ms until running is false.
        Names titles;
        auto* dialog = viewer->GetDeleteDialog();
        std::function<void()> poll;
        bool running = true;
        // Remembers the window already answered, by address. It is cleared once no window is
        // there, so that a later dialog is answered even if its window gets the same address.
        const void* answered = nullptr;
        poll = [&]
        {
            if (! running)
                return;
            // A closed window goes a moment later: each one is answered once.
            if (dialog->GetWindow() != nullptr && dialog->GetWindow() != answered)
            {
                answered = dialog->GetWindow();
                // Title and text are taken before the dialog is closed. An entry reads like
                // "Delete Presets: Are you sure you want to delete 3 presets ?".
                titles.push_back (dialog->GetWindowTitle() + ": " + message());
                dialog->CloseDialog (answer);
            }
            else if (dialog->GetWindow() == nullptr)
                answered = nullptr;
            // The timer gets a copy of the function, but that copy still refers to the locals of
            // answering, poll itself included.
            juce::Timer::callAfterDelay (5, poll);
        };
        juce::Timer::callAfterDelay (5, poll);
        action();
        // The order matters: one timer is still pending here. Clearing the flag and then pumping
        // for 20 ms, longer than the 5 ms delay, lets it fire and stop while the locals it refers
        // to still exist.
        running = false;
        TestSupport::pumpFor (std::chrono::milliseconds (20));
        return titles;
    }

    // The viewer shows its refusals in the delete dialog too, with another title and text, so this
    // one label serves for all the messages the tests check.
    std::string message() const
    {
        return viewer->GetDeleteDialog()->GetDescriptionLabel().getText().toStdString();
    }

    // The same slot is both Edit and Save: the first call enters edit mode and the second stores
    // the fields. Tests therefore call it twice around their typing. For a new multi it asks for
    // Save As instead.
    void save() { viewer->SwitchEditModeSlot (1); }

    PresetData readFile (const std::string& path) const
    {
        // A function that returns a value cannot use ASSERT_TRUE, so a failed read is reported
        // with the path and the test goes on with whatever data holds.
        PresetData data;
        EXPECT_TRUE (PresetData::ReadPresetFile (path, data, true)) << path;
        return data;
    }

    std::string catalogued (const std::string& name, const std::string& column) const
    {
        // The column is pasted into the query, so it can be an expression such as COUNT(*), while
        // the preset's name is bound. Both tables have a name column, so callers write sd.name or
        // pi.name. The inner join leaves out a preset whose sound designer has no row.
        return cell (controller->getDatabase(),
                     "SELECT " + column
                         + " FROM Preset_Id pi INNER JOIN Sound_Designers sd ON sd.key_id = pi.sound_designer "
                           "WHERE pi.name = ?",
                     {SqlValue (name)});
    }

    // Null until BuildViewer succeeds. The fixture does not delete it.
    PresetInfoViewer* viewer = nullptr;
};

TEST_F (PresetInfoViewerTest, AMissingPartFailsTheBuildNamingIt)
{
    // The messages for the characteristics and the favourite button carry extra words about their
    // purpose, so the texts are written out instead of being built from the titles.
    const std::pair<std::string, std::string> cases[] = {
        {PresetInfoViewer::sCharacteristics,
         "Mandatory component preset_viewer_characteristics for the characteristics not found"},
        {PresetInfoViewer::sNameEditor, "Mandatory component Preset Name Editor not found"},
        {PresetInfoViewer::sPackSelector, "Mandatory component Preset Pack Selector not found"},
        {PresetInfoViewer::sFavoriteSelector,
         "Mandatory component Preset Favorite Selector for the favorite button not found"},
        {PresetInfoViewer::sDeleteCancelButton, "Mandatory component delete cancel preset button not found"},
        {PresetInfoViewer::sDeleteDialog, "Mandatory component confirm delete preset dialog not found"},
    };
    for (const auto& [leftOut, text] : cases)
    {
        mSink.Clear();
        // Cleared before each build so that the new browser can register; a browser built while
        // another is registered stays inert.
        controller->SetPresetBrowserGUIInitialized (false);
        EXPECT_FALSE (BuildViewer (leftOut)) << leftOut;
        EXPECT_TRUE (mSink.Contains (text)) << leftOut << ": " << mSink.GetText();
    }

    // The playlists are optional.
    mSink.Clear();
    controller->SetPresetBrowserGUIInitialized (false);
    EXPECT_TRUE (BuildViewer (PresetInfoViewer::sPlaylistsViewer)) << mSink.GetText();
}

TEST_F (PresetInfoViewerTest, TwoPresetsShareASoundDesignerOnlyWhenOneIsTyped)
{
    ASSERT_TRUE (BuildViewer()) << mSink.GetText();
    // Outside this mode factory presets are read-only, and the save() below could not enter edit
    // mode.
    panel().SetSoundDesignModeActive (true); // Amber and Basalt are factory presets
    selectPresets ({"Amber", "Basalt"});

    // A field shows a value only if the selected presets agree on it. The designers are Ann and
    // Bob and the packs differ, so both fields are empty; the instrument is shared and shows.
    EXPECT_EQ (viewer->GetSoundDesignerEditor()->GetTextBoxText(), "");
    EXPECT_EQ (viewer->GetPackSelector()->GetSelectedText(), "");
    EXPECT_EQ (viewer->GetInstrumentEditor()->GetTextBoxText(), GetInstrumentName (kInstrumentToneField));

    save(); // Edit
    ASSERT_TRUE (viewer->IsEditMode());
    // One name cannot serve two presets, so the name stays locked while the designer can be
    // changed for both.
    EXPECT_FALSE (viewer->GetNameEditor()->isEnabled());
    EXPECT_TRUE (viewer->GetSoundDesignerEditor()->isEnabled());
    EXPECT_EQ (viewer->GetEditButton()->GetText(), "Save");
    EXPECT_EQ (viewer->GetDeleteButton()->GetText(), "Cancel");
    save(); // Save with the mixed designer left empty
    EXPECT_FALSE (viewer->IsEditMode());
    // An empty mixed field means "leave each preset's own value", not "clear it": Ann and Bob both
    // survive the save, and so does Basalt's pack.
    EXPECT_EQ (readFile (paths["Amber"]).id.soundDesigner, "Ann");
    EXPECT_EQ (readFile (paths["Basalt"]).id.soundDesigner, "Bob");
    EXPECT_EQ (readFile (paths["Basalt"]).id.pack, "Vintage");

    selectPresets ({"Amber", "Basalt"});
    save();
    // Once typed, the value is no longer mixed and goes to both presets, in the files as well as
    // in the catalogue. The pack was left empty again, so Vintage stays.
    viewer->GetSoundDesignerEditor()->SetTextBoxText ("Dee");
    save();
    for (const auto* name : {"Amber", "Basalt"})
    {
        EXPECT_EQ (readFile (paths[name]).id.soundDesigner, "Dee") << name;
        EXPECT_EQ (catalogued (name, "sd.name"), "Dee") << name;
    }
    EXPECT_EQ (readFile (paths["Basalt"]).id.pack, "Vintage");
}

TEST_F (PresetInfoViewerTest, ARenameMovesTheFileAndRewritesThePlaylistFile)
{
    ASSERT_TRUE (BuildViewer()) << mSink.GetText();
    controller->AddPlaylist ("Live", 0);
    // Filed before the preset is selected, so that the viewer's query already finds the playlist
    // and shows one entry.
    controller->AddPresetToPlaylist (paths["Cobalt"], 0, 3);
    selectPresets ({"Cobalt"});
    EXPECT_EQ (viewer->GetPlaylistsViewer()->GetComponentsNumber(), 1);

    int changes = 0;
    // Recorded inside the listener because the manager is marked as editing only while the save
    // runs; after save() returns the mark is gone again, as checked below.
    bool flagged = false;
    WidgetTesting::Listen<void (const std::string&)> (*viewer, DeclarativeUI::SmartComponent::sSignal_ComponentChanged,
                                                      [&] (const std::string& name)
                                                      {
                                                          ++changes;
                                                          flagged = manager.IsInfoEditing() && name == "Cobalt Two";
                                                      });
    save();
    EXPECT_TRUE (viewer->GetNameEditor()->isEnabled());
    viewer->GetNameEditor()->SetTextBoxText ("Cobalt Two");
    save();

    // The renamed file stays in its folder and takes the new name as its file name. The paths map
    // still holds the old path, which is how the test can check that the old file is gone.
    const std::string moved = fs::path (paths["Cobalt"]).parent_path().string() + "/Cobalt Two";
    EXPECT_FALSE (fs::exists (paths["Cobalt"]));
    ASSERT_TRUE (fs::exists (moved));
    EXPECT_EQ (readFile (moved).id.name, "Cobalt Two");
    EXPECT_EQ (catalogued ("Cobalt Two", "pi.file_path"), moved);
    EXPECT_EQ (changes, 1);
    EXPECT_TRUE (flagged);
    EXPECT_FALSE (manager.IsInfoEditing());

    const std::string playlists = PresetTestSupport::readWholeFile (PlaylistFile::GetPlaylistFile());
    EXPECT_NE (playlists.find ("Cobalt Two"), std::string::npos) << playlists;
    // The closing quote is part of the search because "Cobalt" alone would also match the start of
    // "Cobalt Two". With it, only a value that ends in the old name is found.
    EXPECT_EQ (playlists.find ("Cobalt\""), std::string::npos) << playlists;
}

TEST_F (PresetInfoViewerTest, OnlyAnotherPresetsNameAndPackIsRefused)
{
    ASSERT_TRUE (BuildViewer()) << mSink.GetText();
    // Fjord is the current preset: renaming Cobalt onto it is still refused.
    manager.GetState().mCurrentPreset = readFile (paths["Fjord"]);
    selectPresets ({"Cobalt"});
    save();
    viewer->GetNameEditor()->SetTextBoxText ("Fjord");
    // The answer -1 closes the dialog without OK.
    const auto shown = answering (-1, [this]
                                  { save(); });
    EXPECT_EQ (shown, (Names{"Overwriting: You are trying to update to an existing preset.\nOperation not permitted."}));
    // The refusal puts the stored name back into the editor and changes neither file.
    EXPECT_EQ (viewer->GetNameEditor()->GetTextBoxText(), "Cobalt");
    EXPECT_TRUE (fs::exists (paths["Cobalt"]));
    EXPECT_EQ (readFile (paths["Fjord"]).id.name, "Fjord");
    // A count of one shows that no second Fjord was catalogued.
    EXPECT_EQ (catalogued ("Fjord", "COUNT(*)"), "1");

    // A comment alone on a preset that is not the current one is saved.
    save();
    // The refused save also ended edit mode: the save() before this line enters it again, and the
    // one below stores the comment.
    viewer->GetCommentEditor()->SetTextBoxText ("warm");
    // An empty list means no dialog appeared: a preset that keeps its own name and pack does not
    // clash with itself.
    EXPECT_TRUE (answering (1, [this]
                            { save(); })
                     .empty());
    EXPECT_EQ (readFile (paths["Cobalt"]).id.comment, "warm");
}

TEST_F (PresetInfoViewerTest, NamesOfDotsOnlyAreRefused)
{
    ASSERT_TRUE (BuildViewer()) << mSink.GetText();
    struct Case
    {
        std::string name, designer, pack, shown;
    };
    // Each case spoils one field. An empty string means the field keeps the value shown for
    // Cobalt.
    const Case cases[] = {
        {"..", "", "", "Invalid name: .. is not a valid name"},
        {"", ".", "", "Invalid name: . is not a valid name"},
        {"", "", "...", "Invalid name: ... is not a valid name"},
    };
    for (const auto& c : cases)
    {
        // Selected anew in each round, so every case starts from the stored values and outside
        // edit mode, where save() means Edit.
        selectPresets ({"Cobalt"});
        save();
        if (! c.name.empty())
            viewer->GetNameEditor()->SetTextBoxText (c.name);
        if (! c.designer.empty())
            viewer->GetSoundDesignerEditor()->SetTextBoxText (c.designer);
        if (! c.pack.empty())
            viewer->GetPackSelector()->SetText (c.pack);
        // Comparing the whole list checks that exactly one dialog was shown, not just that its
        // text is right.
        EXPECT_EQ (answering (1, [this]
                              { save(); }),
                   (Names{c.shown}))
            << c.shown;
        EXPECT_EQ (viewer->GetSoundDesignerEditor()->GetTextBoxText(), "Cy");
        // Reading from the old path also shows that the file was not moved by the refused name.
        const auto data = readFile (paths["Cobalt"]);
        EXPECT_EQ (data.id.soundDesigner, "Cy");
        EXPECT_EQ (data.id.pack, "Mine");
    }
}

TEST_F (PresetInfoViewerTest, ThreePresetsAreDeletedOnlyAfterOk)
{
    ASSERT_TRUE (BuildViewer()) << mSink.GetText();
    const Names doomed{"Cobalt", "Fjord", "Indigo"};
    // Only 1 means OK. Both 0 and -1 must leave the files alone.
    for (int answer : {0, -1})
    {
        selectPresets (doomed);
        // The number in the question is the size of the selection, here three rows.
        EXPECT_EQ (answering (answer, [this]
                              { viewer->DeletePresetSlot (1); }),
                   (Names{"Delete Presets: Are you sure you want to delete 3 presets ?"}));
        for (const auto& name : doomed)
            EXPECT_TRUE (fs::exists (paths[name])) << name << " after " << answer;
    }

    selectPresets (doomed);
    answering (1, [this]
               { viewer->DeletePresetSlot (1); });
    for (const auto& name : doomed)
    {
        EXPECT_FALSE (fs::exists (paths[name])) << name;
        EXPECT_EQ (catalogued (name, "COUNT(*)"), "0") << name;
    }
    // The list is refreshed by the deletion itself: 40 - 3 = 37 rows are left, and the first of
    // them becomes the selection.
    EXPECT_EQ (rowNames().size(), static_cast<std::size_t> (kPresetCount - 3));
    EXPECT_EQ (list().GetSelectedRows(), (std::vector<int>{0}));
}

TEST_F (PresetInfoViewerTest, TheFavouriteButtonMarksEverySelectedPresetAndItsRow)
{
    ASSERT_TRUE (BuildViewer()) << mSink.GetText();
    const Names chosen{"Cobalt", "Fjord"};
    selectPresets (chosen);
    ASSERT_FALSE (viewer->GetFavoriteButton()->GetToggleState());
    // The button starts unset, as asserted above, so the first click marks the presets and the
    // second unmarks them.
    for (const bool on : {true, false})
    {
        WidgetTests::click (*viewer->GetFavoriteButton());
        EXPECT_EQ (viewer->GetFavoriteButton()->GetToggleState(), on);
        for (const auto& name : chosen)
        {
            // The mark is written at once, without edit mode or Save. File, catalogue and list row
            // each hold their own copy, so all three are checked for both presets.
            EXPECT_EQ (readFile (paths[name]).id.favorite, on) << name;
            EXPECT_EQ (catalogued (name, "pi.favorite"), on ? "1" : "0") << name;
            EXPECT_EQ (list().GetRows().at (static_cast<std::size_t> (rowOf (name))).favorite, on) << name;
        }
        EXPECT_FALSE (readFile (paths["Indigo"]).id.favorite) << "a preset left out of the selection";
    }
}

TEST_F (PresetInfoViewerTest, CancelInEditModeShowsTheStoredValuesAndSavesNothing)
{
    ASSERT_TRUE (BuildViewer()) << mSink.GetText();
    selectPresets ({"Cobalt"});
    // Kept from before the edit, to compare with both the editor and the file after the cancel.
    const auto comment = viewer->GetCommentEditor()->GetTextBoxText();
    save(); // Edit
    ASSERT_TRUE (viewer->IsEditMode());
    viewer->GetNameEditor()->SetTextBoxText ("Cobalt Two");
    viewer->GetCommentEditor()->SetTextBoxText ("typed, then dropped");
    EXPECT_EQ (viewer->GetDeleteButton()->GetText(), "Cancel");

    // The slot that deletes outside edit mode cancels inside it. No dialog is answered here, since
    // a cancel asks nothing.
    viewer->DeletePresetSlot (1);
    EXPECT_FALSE (viewer->IsEditMode());
    EXPECT_EQ (viewer->GetNameEditor()->GetTextBoxText(), "Cobalt");
    EXPECT_EQ (viewer->GetCommentEditor()->GetTextBoxText(), comment);
    EXPECT_EQ (viewer->GetDeleteButton()->GetText(), "Delete");
    EXPECT_EQ (viewer->GetEditButton()->GetText(), "Edit");
    EXPECT_FALSE (viewer->GetNameEditor()->isEnabled());
    ASSERT_TRUE (fs::exists (paths["Cobalt"])) << "Cancel deletes nothing";
    EXPECT_EQ (readFile (paths["Cobalt"]).id.comment, comment);
    EXPECT_EQ (catalogued ("Cobalt Two", "COUNT(*)"), "0");
}

TEST_F (PresetInfoViewerTest, ANewMultiIsShownUnsavedAndEveryGestureAsksToSaveItAs)
{
    ASSERT_TRUE (BuildViewer()) << mSink.GetText();
    selectPresets ({"Cobalt"});
    int saveAs = 0;
    WidgetTesting::Listen<void()> (*viewer, PresetInfoViewer::sSignal_SaveAs, [&]
                                   { ++saveAs; });
    // A copy in memory: Cobalt's file is not touched by the changes below. It brings along the
    // pack, which is why "Mine" shows for the multi.
    auto multi = readFile (paths["Cobalt"]);
    multi.id.name = kNewMulti;
    multi.id.mode = PresetDataId::Multi;
    multi.id.favorite = true;
    // The call below passes no preset, so the state has to hold the new multi before the viewer is
    // told.
    manager.GetState().mCurrentPreset = multi;
    viewer->PresetCurrentChanged();

    ASSERT_TRUE (viewer->IsNewMultiState());
    EXPECT_EQ (viewer->GetNameEditor()->GetTextBoxText(), kNewMulti);
    EXPECT_EQ (viewer->GetInstrumentEditor()->GetTextBoxText(), GetMultiInstrumentName());
    EXPECT_EQ (viewer->GetPackSelector()->GetSelectedText(), "Mine");
    EXPECT_TRUE (viewer->GetFavoriteButton()->GetToggleState());
    EXPECT_EQ (viewer->GetEditButton()->GetText(), "Save");
    EXPECT_FALSE (viewer->GetDeleteButton()->isVisible());

    // In this state the Save button raises the Save As signal instead of entering edit mode, and
    // so does the double click on the comment: two gestures, two signals.
    save();
    viewer->onSmartComponentDoubleClicked (viewer->GetCommentEditor(), MouseAt (*viewer, {150.0f, 160.0f}));
    EXPECT_EQ (saveAs, 2);
    EXPECT_FALSE (viewer->IsEditMode());
    EXPECT_EQ (catalogued (kNewMulti, "COUNT(*)"), "0") << "nothing is written before Save As";

    // The event the description connects ends the state: the selection shows again.
    DeclarativeUI::SignalInfo slot;
    // The slot is fetched by its name, the way a description connects it, which also checks that
    // the viewer offers it.
    ASSERT_TRUE (static_cast<DeclarativeUI::Slots&> (*viewer).GetSlot (PresetInfoViewer::sSlot_ComponentEvent, slot));
    // The cast needs the exact function type stored in the slot; with any other signature it
    // throws boost::bad_any_cast.
    boost::any_cast<std::function<void (const std::string&, int)>> (slot.value) ("", 0);
    EXPECT_FALSE (viewer->IsNewMultiState());
    EXPECT_EQ (viewer->GetNameEditor()->GetTextBoxText(), "Cobalt");
    EXPECT_EQ (viewer->GetEditButton()->GetText(), "Edit");
    save();
    EXPECT_TRUE (viewer->IsEditMode());
    // Still two: with the new multi gone, save() enters edit mode again and signals nothing.
    EXPECT_EQ (saveAs, 2);
}

TEST_F (PresetInfoViewerTest, FactoryPresetsAreReadOnlyAndTheEditorLooksRight)
{
    ASSERT_TRUE (BuildViewer()) << mSink.GetText();
    int saveAs = 0;
    WidgetTesting::Listen<void()> (*viewer, PresetInfoViewer::sSignal_SaveAs, [&]
                                   { ++saveAs; });

    selectPresets ({"Amber"});
    EXPECT_FALSE (viewer->GetEditButton()->isVisible());
    EXPECT_FALSE (viewer->GetDeleteButton()->isVisible());
    // Double-clicking a field of a read-only preset asks for Save As instead of starting an edit.
    viewer->onSmartComponentDoubleClicked (viewer->GetNameEditor(), MouseAt (*viewer, {150.0f, 20.0f}));
    EXPECT_FALSE (viewer->IsEditMode());
    EXPECT_EQ (saveAs, 1);
    // The refusal is only a message: answering it with OK deletes nothing either.
    EXPECT_EQ (answering (1, [this]
                          { viewer->DeletePresetSlot (1); }),
               (Names{"Delete Presets: You are not allowed to delete the selected presets"}));
    EXPECT_TRUE (fs::exists (paths["Amber"]));

    controller->AddPlaylist ("Live", 1);
    controller->AddPresetToPlaylist (paths["Cobalt"], 1, 0);
    selectPresets ({"Cobalt"});
    EXPECT_TRUE (viewer->GetEditButton()->isVisible());
    ASSERT_EQ (viewer->GetPlaylistsViewer()->GetComponentsNumber(), 1);
    // The entry shows the playlist's index plus one, so index 1 reads "2 - Live".
    EXPECT_EQ (viewer->GetPlaylistsViewer()->GetEntry (0)->GetText(), "2 - Live");
    juce::Image image (juce::Image::ARGB, viewer->getWidth(), viewer->getHeight(), true);
    {
        juce::Graphics g (image);
        // The image starts out transparent; the black fill gives what the viewer leaves unpainted
        // a fixed colour for the comparison.
        g.fillAll (juce::Colours::black);
        viewer->paintEntireComponent (g, true);
    }
    // The Graphics has gone out of scope by now, so its drawing has ended before the image is
    // read. Cobalt, its playlist entry and the visible buttons are all part of the picture, so
    // changes to the layout in ViewerDescription need a new reference image.
    const auto result = TestSupport::ImageCompare::CompareWithFile (
        image, std::string (TF_TEST_SOURCE_DIR) + "/PresetBrowser/views_panel/references/info-viewer-cobalt.png",
        std::string (TF_TEST_BINARY_DIR) + "/views_panel-info-viewer-cobalt.png", TestSupport::ImageTolerance{24, 0.005});
    EXPECT_TRUE (result.matches) << result.message;
}

} // namespace
} // namespace JuceQuorvelLib
} // namespace Quorvel
