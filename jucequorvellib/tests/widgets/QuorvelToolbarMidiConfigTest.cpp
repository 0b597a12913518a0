// The MIDI configuration toolbar: its menu, its dialogs driven from inside their modal loops, and its files.
#include "widgets/WidgetTestSupport.h"

#include "widgets/controls/ButtonControlled.h"
#include "dialogs/OkCancelDialog.h"
#include "widgets/containers/QuorvelToolbarMidiConfig.h"
#include "dialogs/UITexts.h"

#include "TestSupport/FileText.h"

#include <gtest/gtest.h>

namespace Quorvel
{
namespace JuceQuorvelLib
{
namespace WidgetTests
{
namespace
{
using Toolbar = QuorvelToolbarMidiConfig;

// Holds copies, so a list stays usable after the menu passed to itemsOf, often the direct result
// of BuildMenu, is gone.
struct SMenuItem
{
    int id;
    std::string text;
    bool enabled;
    bool ticked;
};

std::vector<SMenuItem> itemsOf (const juce::PopupMenu& menu)
{
    std::vector<SMenuItem> items;
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
    {
        const auto& item = it.getItem();
        // JUCE gives separators and section headers the id 0, and a menu closed without a choice
        // also returns 0. Indexes into the result therefore count only the choosable entries, and
        // only at the top level, since the iterator does not enter submenus unless asked to.
        if (item.itemID != 0)
            items.push_back ({item.itemID, item.text.toStdString(), item.isEnabled, item.isTicked});
    }
    return items;
}

/** The OK/Cancel dialog that is showing modally now, or null. */
OkCancelDialog* showingDialog()
{
    // Index 0 is the front-most modal component. With nothing modal it is null, which dynamic_cast
    // passes on. The dialog itself is the window's content, hence the second cast.
    auto* modal = juce::ModalComponentManager::getInstance()->getModalComponent (0);
    auto* window = dynamic_cast<juce::DialogWindow*> (modal);
    return window != nullptr ? dynamic_cast<OkCancelDialog*> (window->getContentComponent()) : nullptr;
}

// Builds a toolbar from markup for each test and replaces the two places where it waits for the
// user, the popup menu and the file chooser, with scripted answers. builder->editor records the
// toolbar's calls as text, in order, and its flags decide whether loading and saving succeed.
class QuorvelToolbarMidiConfigTest : public WidgetFixture
{
protected:
    void SetUp() override
    {
        WidgetFixture::SetUp();
        builder = Build ("<toolbar_midiconfig title=\"MIDI\" x=\"0\" y=\"0\" w=\"120\" h=\"40\" extension=\"mid\">"
                         "<buttoncontrolled title=\"Toolbar_MidiConfig_AssignOn\" x=\"0\" y=\"0\" w=\"50\" h=\"40\" param=\"Learn\"/>"
                         "<button title=\"Toolbar_MidiConfig_MidiMenu\" x=\"60\" y=\"0\" w=\"50\" h=\"40\" monostable=\"1\"/>"
                         "</toolbar_midiconfig>");
        // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests can use
        // toolbar without a null check.
        ASSERT_TRUE (built) << log.GetText();
        toolbar = Find<Toolbar> ("MIDI");
        ASSERT_NE (toolbar, nullptr);
        // The lambda reads answer when it is called, so a test can set another file between two
        // choices. A request is recorded before the answer is returned, which makes cancelled ones
        // visible too.
        toolbar->SetFileAsker ([this] (bool forSaving, const juce::String& title, const juce::String& pattern)
                               {
                                   asked.push_back ((forSaving ? "save " : "open ") + title.toStdString() + " " + pattern.toStdString());
                                   return answer; });
    }

    /** Runs a menu choice as a click on the menu button would. */
    int choose (int id)
    {
        // No menu appears: the shower returns the id at once, as if picked. The id is captured by
        // value because the lambda stays installed after choose returns. An id of 0 stands for a
        // dismissed menu.
        toolbar->SetMenuShower ([id] (juce::PopupMenu&, juce::Component&, int)
                                { return id; });
        // For entries that open a dialog this blocks until the dialog closes, and the result tells
        // how: 1 for OK, 2 for Overwrite, 0 for Cancel and -1 for Escape or the close button.
        return toolbar->onMidiConfigsButtonClicked();
    }

    /** The same, with action run inside the dialog's modal loop. */
    int chooseAndAnswer (int id, std::function<void (OkCancelDialog&)> action)
    {
        // The action has to be queued before choose is called, because choose does not return
        // while the dialog is open; the dialog's own modal loop delivers the message.
        juce::MessageManager::callAsync ([action]
                                         {
                                             auto* dialog = showingDialog();
                                             ASSERT_NE (dialog, nullptr);
                                             action (*dialog); });
        return choose (id);
    }

    /** The reset records sent so far ("all parameters"), checked byte by byte. */
    int resetRecords() const
    {
        // Counts the exact journal line, so a record of another size or under another id is left
        // out. The payload checked afterwards is the one stored in data under kChangedId.
        int count = 0;
        for (const auto& line : builder->journal)
            count += line == "data 2147483652 24 bytes" ? 1 : 0;
        const auto found = builder->data.find (FakeMidiEditor::kChangedId);
        // found may be the end iterator when nothing was sent, so it is dereferenced only after a
        // record was counted.
        if (count > 0)
        {
            const auto& bytes = found->second;
            // The starting values differ from the expected ones, such as 0 against -1 for the
            // channel, so a field that was never copied fails its check.
            std::uint32_t id = 0;
            std::int32_t controller = 0, channel = 0;
            float min = -1.0f, max = -1.0f;
            // The fields sit at fixed offsets, four bytes each up to 20, where a single byte
            // follows. memcpy reads them without requiring the buffer to be aligned.
            std::memcpy (&id, bytes.data(), 4);
            std::memcpy (&controller, bytes.data() + 4, 4);
            std::memcpy (&channel, bytes.data() + 8, 4);
            std::memcpy (&min, bytes.data() + 12, 4);
            std::memcpy (&max, bytes.data() + 16, 4);
            EXPECT_EQ (id, 0xFFFFFFFFu);
            EXPECT_EQ (controller, -1);
            EXPECT_EQ (channel, -1);
            EXPECT_EQ (min, 0.0f);
            EXPECT_EQ (max, 1.0f);
            EXPECT_EQ (bytes[20], 0);
        }
        return count;
    }

    std::unique_ptr<WidgetBuilder> builder;
    Toolbar* toolbar = nullptr;
    std::vector<std::string> asked;
    juce::File answer;
};

TEST_F (QuorvelToolbarMidiConfigTest, TheMenuListsTheConfigurationsAndGreysWhatNeedsOne)
{
    EXPECT_NE (toolbar->GetAssignOnButton(), nullptr);
    ASSERT_NE (toolbar->GetMidiMenuButton(), nullptr);
    std::vector<std::string> names;
    auto items = itemsOf (toolbar->BuildMenu (names));
    ASSERT_EQ (items.size(), 4u);
    EXPECT_EQ (items[0].text, "Save Current Config... ");
    EXPECT_FALSE (items[1].enabled) << items[1].text;
    EXPECT_TRUE (items[2].enabled);
    EXPECT_FALSE (items[3].enabled) << items[3].text;

    builder->editor.Add ("A");
    builder->editor.Add ("B");
    builder->editor.currentName = "B";
    items = itemsOf (toolbar->BuildMenu (names));
    ASSERT_EQ (items.size(), 6u);
    EXPECT_TRUE (items[1].enabled);
    // Configurations follow the four fixed entries at indexes 0 to 3. A is therefore entry 4 and
    // has id 5, and B, the current one, is entry 5 and carries the tick.
    EXPECT_EQ (items[4].id, 5);
    EXPECT_EQ (items[4].text, "A");
    EXPECT_FALSE (items[4].ticked);
    EXPECT_TRUE (items[5].ticked);
}

TEST_F (QuorvelToolbarMidiConfigTest, ChoosingAConfigurationMakesItCurrentAndResetsEveryLabel)
{
    builder->editor.Add ("A");
    builder->editor.Add ("B");
    builder->editor.currentName = "B";
    choose (Toolbar::kMenuFirstConfig);
    choose (Toolbar::kMenuFirstConfig);
    EXPECT_EQ (builder->editor.calls, (std::vector<std::string>{"current A", "current A"}));
    EXPECT_EQ (resetRecords(), 2) << "the ticked name is chosen again and still notifies";
    choose (0);
    EXPECT_EQ (resetRecords(), 2) << "a dismissed menu does nothing";
}

TEST_F (QuorvelToolbarMidiConfigTest, SavingUnderANewNameCopiesTheCurrentConfiguration)
{
    builder->editor.Add ("A");
    builder->editor.currentName = "A";
    const int result = chooseAndAnswer (Toolbar::kMenuSaveAs, [] (OkCancelDialog& dialog)
                                        {
                                            EXPECT_EQ (dialog.GetTextEntry (0)->getText(), "A") << "the current name to start from";
                                            dialog.GetTextEntry (0)->setText ("Mine", true);
                                            dialog.GetTextEntry (0)->keyPressed (juce::KeyPress (juce::KeyPress::returnKey)); });
    EXPECT_EQ (result, 1);
    EXPECT_EQ (builder->editor.calls, (std::vector<std::string>{"copy as Mine", "current Mine"}));
    EXPECT_EQ (resetRecords(), 1);
}

TEST_F (QuorvelToolbarMidiConfigTest, AnExistingNameAsksToOverwriteWithTheNameGivenAtOk)
{
    builder->editor.Add ("A");
    builder->editor.Add ("B");
    builder->editor.currentName = "B";
    // A is already taken, so OK does not close the dialog here but turns it into the overwrite
    // question, and the modal loop goes on. That keeps the reference to dialog valid in the nested
    // message.
    const int result = chooseAndAnswer (Toolbar::kMenuSaveAs, [] (OkCancelDialog& dialog)
                                        {
                                            dialog.GetTextEntry (0)->setText ("A", true);
                                            dialog.GetOkButton()->triggerClick();
                                            // triggerClick only posts the click, so the checks are
                                            // posted after it and run once the click has been
                                            // handled.
                                            juce::MessageManager::callAsync ([&dialog]
                                                                             {
                                                                                 EXPECT_EQ (dialog.GetDescriptionLabel().getText(),
                                                                                            EditorTexts::kNameAlreadyExistsOverwrite);
                                                                                 EXPECT_FALSE (dialog.GetOkButton()->isEnabled());
                                                                                 ASSERT_EQ (dialog.GetTextButtonCount(), 3u);
                                                                                 auto* overwrite = dialog.GetTextButton (2);
                                                                                 EXPECT_EQ (overwrite->getButtonText(), "Overwrite");
                                                                                 EXPECT_EQ (overwrite->getX(), 200);
                                                                                 // Changing the text now must have no effect: the
                                                                                 // name was fixed when OK was pressed, so the copy is
                                                                                 // made as A and not as Edited.
                                                                                 dialog.GetTextEntry (0)->setText ("Edited", false);
                                                                                 overwrite->triggerClick();
                                                                             }); });
    EXPECT_EQ (result, 2);
    EXPECT_EQ (builder->editor.calls, (std::vector<std::string>{"copy as A", "current A"}));
    EXPECT_EQ (resetRecords(), 1);
}

TEST_F (QuorvelToolbarMidiConfigTest, OnlyOkDeletesAndEscapeOrCloseNeverDoes)
{
    builder->editor.Add ("A");
    builder->editor.currentName = "A";
    // Ok comes last, as it is the one way that deletes. The calls are compared after all four
    // runs, so a deletion by Escape, close or Cancel would show up as an extra entry.
    const struct
    {
        const char* how;
        std::function<void (OkCancelDialog&)> act;
        int result;
    } cases[] = {
        {"Escape", [] (OkCancelDialog& d)
         { static_cast<juce::Component&> (*d.GetWindow()).keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)); },
         -1},
        {"close", [] (OkCancelDialog& d)
         { d.GetWindow()->closeButtonPressed(); },
         -1},
        {"Cancel", [] (OkCancelDialog& d)
         { d.GetCancelButton()->triggerClick(); },
         0},
        {"Ok", [] (OkCancelDialog& d)
         { d.GetOkButton()->triggerClick(); },
         1},
    };
    for (const auto& c : cases)
        EXPECT_EQ (chooseAndAnswer (Toolbar::kMenuDelete, c.act), c.result) << c.how;
    EXPECT_EQ (builder->editor.calls, (std::vector<std::string>{"delete A"}));
    EXPECT_EQ (resetRecords(), 1);
}

TEST_F (QuorvelToolbarMidiConfigTest, ImportAndExportGoThroughTheChooserAndAFailedExportKeepsTheFile)
{
    builder->editor.Add ("A");
    builder->editor.currentName = "A";
    answer = juce::File (folder.file ("in.mid"));
    choose (Toolbar::kMenuImport);
    EXPECT_EQ (resetRecords(), 1) << "what was read may be the current configuration";
    builder->editor.loadSucceeds = false;
    choose (Toolbar::kMenuImport);
    // The failed load was attempted, as the second load entry below shows, but it sends no reset
    // record, so the count stays at 1.
    EXPECT_EQ (resetRecords(), 1);

    // Existing contents make a lost file visible: had the export emptied or replaced out.mid
    // before saving failed, the comparison would fail.
    folder.write ("out.mid", "the user's file");
    answer = juce::File (folder.file ("out.mid"));
    builder->editor.saveSucceeds = false;
    choose (Toolbar::kMenuExport);
    EXPECT_EQ (TestSupport::readFile (folder.file ("out.mid")), "the user's file");

    // An empty file means the chooser was cancelled: asked gains a fourth entry, while the
    // editor's calls stay at three.
    answer = juce::File();
    choose (Toolbar::kMenuExport);
    EXPECT_EQ (asked, (std::vector<std::string>{"open Import MIDI Configuration File  *.mid", "open Import MIDI Configuration File  *.mid", "save Export MIDI Configuration *.mid", "save Export MIDI Configuration *.mid"}));
    const auto in = folder.file ("in.mid");
    const auto out = folder.file ("out.mid");
    EXPECT_EQ (builder->editor.calls, (std::vector<std::string>{"load " + in, "load " + in, "save " + out + " [A]"}));
}

TEST_F (QuorvelToolbarMidiConfigTest, TheToolkitsMenuOpensFromTheButtonAndCanBeDismissed)
{
    // This shows a real popup menu. The dismissal is queued first because showMenu blocks in its
    // own modal loop, which then delivers it; showMenu returns 0 and the toolbar leaves the editor
    // alone.
    toolbar->SetMenuShower ([] (juce::PopupMenu& menu, juce::Component& button, int itemHeight)
                            {
                                EXPECT_EQ (itemHeight, 20);
                                juce::MessageManager::callAsync ([] { juce::PopupMenu::dismissAllActiveMenus(); });
                                return menu.showMenu (juce::PopupMenu::Options().withTargetComponent (&button).withStandardItemHeight (itemHeight)); });
    click (*toolbar->GetMidiMenuButton());
    EXPECT_TRUE (builder->editor.calls.empty());
}

} // namespace
} // namespace WidgetTests
} // namespace JuceQuorvelLib
} // namespace Quorvel
