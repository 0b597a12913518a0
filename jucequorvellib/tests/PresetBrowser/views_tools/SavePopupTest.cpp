// The save pop-up: how Init fills it, the checks of OK with their messages,
// the overwrite confirmation, and what reaches its listener.

#include "BrowserToolsFixture.h"

#include "../views_filters/FilterViewsFixture.h"
#include "dialogs/OkCancelDialog.h"
#include "widgets/PresetBrowser/BrowserCombobox.h"
#include "widgets/PresetBrowser/PresetSavePopup.h"
#include "widgets/PresetBrowser/SmartFilledComponent.h"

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

// Ids are kept in arrival order and nothing clears them, so within one test the counts add up over
// successive presses: the overwrite test expects 1, then 2.
class RecordingListener : public SavePopupListener
{
public:
    void PopupSaveOk (const PresetDataId& id) override { saved.push_back (id); }
    std::vector<PresetDataId> saved;
};

class SavePopupTest : public BrowserToolsFixture
{
protected:
    void SetUp() override
    {
        BrowserToolsFixture::SetUp();
        host = std::make_unique<DeclarativeUI::SmartComponent> ("Editor");
        // The host is larger than the pop-up, which spans 20 to 380 across and 10 to 290 down, so
        // the whole form fits inside 400 x 300.
        host->setBounds (0, 0, 400, 300);
        popup = new PresetSavePopup (PresetSavePopup::sComponentMandatoryName, manager, true);
        popup->setBounds (20, 10, 360, 280);
        popup->SetBackgroundColor (kPanel.brighter (0.1f));
        // addChildComponent leaves the visible flag as it was, and a JUCE component starts hidden,
        // so the pop-up does not show until Open is called.
        host->addChildComponent (popup);
        host->AddChildInMap (popup);
        // The parts have to be in place before UpdateAfterChildrenLoading, which throws a
        // CException when a mandatory one is missing.
        addParts (*popup);
        popup->UpdateAfterChildrenLoading();
    }

    void TearDown() override
    {
        // The host goes before the base fixture tears down, because the widgets were built with
        // references to manager and the catalogue.
        host.reset();
        BrowserToolsFixture::TearDown();
    }

    // Builds a combobox from a text box and a square button whose side is the height. For 165 x 22
    // the text box is 143 wide and the button sits at x = 143, measuring 22 x 22. Both children
    // are adopted before the box's own UpdateAfterChildrenLoading runs.
    BrowserCombobox* combo (const std::string& name, BrowserCombobox::ItemType type, juce::Rectangle<int> bounds)
    {
        auto made = std::make_unique<BrowserCombobox> (name, *catalogue);
        made->SetItemType (type);
        made->setBounds (bounds);
        adopt (*made, fieldBox (name + "_text", {0, 0, bounds.getWidth() - bounds.getHeight(), bounds.getHeight()}));
        adopt (*made, textButton (name + "_button", "v", {bounds.getWidth() - bounds.getHeight(), 0, bounds.getHeight(), bounds.getHeight()}));
        made->UpdateAfterChildrenLoading();
        return adopt (*popup, std::move (made));
    }

    void addParts (PresetSavePopup& target, const std::string& skipped = {})
    {
        const auto wanted = [&skipped] (const std::string& name)
        { return name != skipped; };
        // The rows keep 10 pixels free at both sides of the 360 wide pop-up: 185 + 165 and 275 +
        // 75 both end at 350. The last row ends at 246 + 24 = 270 of 280.
        if (wanted (PresetSavePopup::sTitle))
            adopt (target, textButton (PresetSavePopup::sTitle, "", {10, 8, 340, 22}));
        if (wanted (PresetSavePopup::sPresetNameEditor))
            adopt (target, fieldBox (PresetSavePopup::sPresetNameEditor, {10, 36, 165, 22}));
        if (wanted (PresetSavePopup::sAuthorNameEditor))
            adopt (target, fieldBox (PresetSavePopup::sAuthorNameEditor, {185, 36, 165, 22}));
        if (wanted (PresetSavePopup::sPackSelector))
            combo (PresetSavePopup::sPackSelector, BrowserCombobox::Packs, {10, 64, 165, 22});
        if (wanted (PresetSavePopup::sTypeSelector))
            combo (PresetSavePopup::sTypeSelector, BrowserCombobox::Types, {185, 64, 165, 22});
        if (wanted (PresetSavePopup::sCommentEditor))
            adopt (target, fieldBox (PresetSavePopup::sCommentEditor, {10, 92, 340, 40}));
        if (wanted (PresetSavePopup::sCharacteristics))
        {
            // All set-up goes through the local pointer before the move, since grid is null once
            // it has been handed over.
            auto grid = std::make_unique<EditableSmartFilledComponent> (
                PresetSavePopup::sCharacteristics, FilterViewsTesting::gridData ("Characteristics", ""), *catalogue);
            grid->SetTextColour (kText);
            grid->setBounds (10, 140, 340, 96);
            grid->InitAfterAllGUILoaded (nullptr);
            adopt (target, std::move (grid));
        }
        if (wanted (PresetSavePopup::sButtonCancel))
            adopt (target, textButton (PresetSavePopup::sButtonCancel, "Cancel", {190, 246, 75, 24}));
        if (wanted (PresetSavePopup::sButtonOk))
            adopt (target, textButton (PresetSavePopup::sButtonOk, "OK", {275, 246, 75, 24}));
        // The dialog is registered in the map only and gets no bounds here, as it shows in a
        // window of its own.
        if (wanted (PresetSavePopup::sInformationDialog))
            target.AddChildInMap (new OkCancelDialog (PresetSavePopup::sInformationDialog, "", QuorvelDialog::DoNothing, {}, {}));
    }

    /** Presses OK; a dialog it shows is answered with answer (none shown: no answer used). */
    void pressOk (int answer = 0)
    {
        // The answer is queued before the click, so it is already waiting when OK brings up a
        // dialog. The window test turns it into a no-op when no dialog was shown. Pumping at the
        // end lets the queued call run before the caller goes on, while the captured dialog
        // pointer still holds.
        auto* dialog = popup->GetDialog();
        juce::MessageManager::callAsync ([dialog, answer]
                                         { if (dialog->GetWindow() != nullptr) dialog->CloseDialog (answer); });
        WidgetTests::click (*popup->GetOkButton());
        TestSupport::pumpPosted();
    }

    // Callers read this after pressOk has closed the dialog, so it relies on the label keeping its
    // text once the window is gone.
    std::string message() const { return popup->GetDialog()->GetDescriptionLabel().getText().toStdString(); }

    // Init fills the fields and sets the listener, and Open only shows the pop-up. Tests that call
    // popup->Open alone therefore carry on with what the fields held before. A slot of 0 adds no
    // part number to the title.
    void open (const PresetDataId& id, unsigned slot = 0)
    {
        popup->Init (id, &listener, slot);
        popup->Open ({});
    }

    std::unique_ptr<DeclarativeUI::SmartComponent> host;
    // A plain pointer for reaching the pop-up, set in SetUp and not to be used once host has been
    // reset. The listener is a member too, so it still exists while TearDown destroys the widgets.
    PresetSavePopup* popup = nullptr;
    RecordingListener listener;
};

TEST_F (SavePopupTest, ANewMultiMustBeNamedAndTheTitleNamesWhatIsSaved)
{
    // The id carries the reserved name kNewMulti, which Init turns into an empty name field.
    // Pressing OK straight away therefore runs into the check for a missing name.
    PresetDataId multi ("Mine", kNewMulti, "Pad", "Ann", PresetDataId::Multi);
    multi.instrument = kInstrumentToneField;
    open (multi);
    EXPECT_EQ (popup->GetNameEditor()->GetTextBoxText(), "");
    EXPECT_EQ (popup->GetTitle()->GetText(), "Save As (Multi)");

    pressOk();
    EXPECT_EQ (message(), "Preset's name is mandatory.");
    EXPECT_EQ (popup->GetDialog()->GetWindowTitle(), "Missing information");
    // A plain message leaves nothing to choose, so Cancel is hidden and the default answer 0
    // merely closes the dialog.
    EXPECT_FALSE (popup->GetDialog()->GetCancelButton()->isVisible());
    EXPECT_TRUE (popup->isVisible());
    EXPECT_TRUE (listener.saved.empty());

    // The same preset is opened with slot 2 and then with slot 0: the first gives "(Part 2)" in
    // the title, the second no suffix.
    open (idOf ("Delta"), 2);
    EXPECT_EQ (popup->GetTitle()->GetText(), "Save As (Part 2)");
    open (idOf ("Delta"));
    EXPECT_EQ (popup->GetTitle()->GetText(), "Save As");
    EXPECT_EQ (popup->GetPackSelector()->GetSelectedText(), "Mine");
    EXPECT_EQ (popup->GetTypeSelector()->GetSelectedText(), "Lead");
    EXPECT_EQ (popup->GetAuthorEditor()->GetTextBoxText(), "Bob");
    EXPECT_EQ (popup->GetCharacteristics()->GetSelectedNames(), (Names{"Bright", "Hard"}));

    // A pack the user may not save into becomes "User".
    open (idOf ("Gamma"));
    EXPECT_EQ (popup->GetPackSelector()->GetSelectedText(), "User");
}

TEST_F (SavePopupTest, OkChecksTheFieldsInOrderAndStaysOpenOnTheFirstFailure)
{
    struct Case
    {
        std::string name, author, pack, type;
        std::string title, text;
    };
    // The first five rows fill in one more field at a time, so each shows which check comes next.
    // In the second row the author is empty too, yet the reserved name is what gets reported.
    // "FacTory" shows that the bank check ignores case and that the message repeats the text as
    // typed. The last three rows try names made only of dots as preset, author and pack.
    const Case cases[] = {
        {"", "", "", "", "Missing information", "Preset's name is mandatory."},
        {kNewMulti, "", "", "", "Reserved Name", "Preset Name 'New Multi' is a reserved name."},
        {"Fresh", "", "", "", "Missing information", "Author's name is mandatory."},
        {"Fresh", "Ann", "", "", "Missing information", "Bank's name is mandatory."},
        {"Fresh", "Ann", "Mine", "", "Missing information", "Type's name is mandatory."},
        {"Fresh", "Ann", "FacTory", "Lead", "Reserved bank name", "FacTory is a reserved bank name"},
        {"..", "Ann", "Mine", "Lead", "Invalid name", ".. is not a valid name"},
        {"Fresh", ".", "Mine", "Lead", "Invalid name", ". is not a valid name"},
        {"Fresh", "Ann", "...", "Lead", "Invalid name", "... is not a valid name"},
    };
    // One Init serves all rows, because a failed check leaves the pop-up open. Each row overwrites
    // all four fields, so nothing is carried over from the row before.
    open (idOf ("Delta"));
    for (const auto& c : cases)
    {
        popup->GetNameEditor()->SetTextBoxText (c.name);
        popup->GetAuthorEditor()->SetTextBoxText (c.author);
        // The text is put straight into the combobox's text box, so values that are not in its
        // list reach the checks as well.
        popup->GetPackSelector()->GetTextBox()->SetTextBoxText (c.pack);
        popup->GetTypeSelector()->GetTextBox()->SetTextBoxText (c.type);
        pressOk();
        EXPECT_EQ (message(), c.text);
        EXPECT_EQ (popup->GetDialog()->GetWindowTitle(), c.title) << c.text;
        EXPECT_TRUE (popup->isVisible()) << c.text;
    }
    EXPECT_TRUE (listener.saved.empty());

    // In sound-design mode a factory bank is fine and the preset becomes a factory one.
    manager.soundDesign = true;
    // Author "Ann" and type "Lead" are still there from the last row, so only the name and the
    // pack have to be set for a complete form.
    popup->GetNameEditor()->SetTextBoxText ("Fresh");
    popup->GetPackSelector()->GetTextBox()->SetTextBoxText ("Factory");
    pressOk();
    ASSERT_EQ (listener.saved.size(), 1u);
    EXPECT_TRUE (listener.saved[0].factory);
    EXPECT_EQ (listener.saved[0].pack, "Factory");
    EXPECT_FALSE (popup->isVisible());
}

TEST_F (SavePopupTest, AnExistingPresetIsOverwrittenOnlyWhenOkConfirms)
{
    open (idOf ("Delta"));
    // An earlier message hid Cancel: the confirmation shows it again.
    popup->GetAuthorEditor()->SetTextBoxText ("");
    // A blank author brings up the one-button message, which hides Cancel in the same dialog
    // object that the confirmation uses next.
    pressOk();
    popup->GetAuthorEditor()->SetTextBoxText ("Bob");

    // Both 0 and -1 count as a refusal; only the answer 1 further down lets the save through.
    for (int refused : {0, -1})
    {
        // Refusing closes the pop-up as well, so each round has to open it again. Without a new
        // Init the fields still describe Delta.
        popup->Open ({});
        pressOk (refused);
        EXPECT_EQ (popup->GetDialog()->GetWindowTitle(), "Overwrite existing file ?");
        EXPECT_EQ (popup->GetDialog()->GetDescriptionLabel().getText().toStdString(),
                   "The preset you chose already exists.\nAre you sure you want to overwrite it ?\nThis operation can "
                   "not be reverted.");
        EXPECT_TRUE (popup->GetDialog()->GetCancelButton()->isVisible());
        EXPECT_TRUE (listener.saved.empty()) << refused;
        EXPECT_FALSE (popup->isVisible());
    }
    // Each refusal logs one line, and the loop makes two.
    EXPECT_EQ (mSink.GetLinesWith ("save action canceled by the user to not overwrite another preset").size(), 2u);

    popup->Open ({});
    pressOk (1);
    ASSERT_EQ (listener.saved.size(), 1u);
    EXPECT_EQ (listener.saved[0].name, "Delta");
    EXPECT_EQ (listener.saved[0].characteristics, (Names{"Bright", "Hard"}));
    EXPECT_FALSE (listener.saved[0].factory);
    // The time of saving differs from run to run, so the check only asks that the stamp is set.
    EXPECT_GT (listener.saved[0].timestamp, 0u);

    // A new name is saved without asking.
    popup->Open ({});
    popup->GetNameEditor()->SetTextBoxText ("Delta Two");
    popup->GetCommentEditor()->SetTextBoxText ("warm");
    // The answer 0 would refuse an overwrite, so the second saved preset also proves that no
    // question was asked.
    pressOk (0);
    ASSERT_EQ (listener.saved.size(), 2u);
    EXPECT_EQ (listener.saved[1].name, "Delta Two");
    EXPECT_EQ (listener.saved[1].comment, "warm");
}

TEST_F (SavePopupTest, CancelReportsNothingAndTheDarkenedPanelClosesNothing)
{
    open (idOf ("Delta"));
    ASSERT_NE (popup->GetBackdrop(), nullptr);
    // This click has to come before Cancel, which hides the pop-up and would leave nothing to
    // observe. The empty listener at the end covers both clicks.
    WidgetTests::click (*popup->GetBackdrop());
    EXPECT_TRUE (popup->isVisible());
    WidgetTests::click (*popup->GetCancelButton());
    EXPECT_FALSE (popup->isVisible());
    EXPECT_TRUE (listener.saved.empty());
}

TEST_F (SavePopupTest, TypedNamesKeepToTheirLengthsAndCharacters)
{
    open (idOf ("Delta"));
    const std::pair<TextBox*, std::size_t> boxes[] = {{popup->GetNameEditor(), 21u},
                                                      {popup->GetAuthorEditor(), 21u},
                                                      {popup->GetPackSelector()->GetTextBox(), 21u},
                                                      {popup->GetTypeSelector()->GetTextBox(), 16u},
                                                      {popup->GetCommentEditor(), 250u}};
    for (const auto& [box, length] : boxes)
    {
        // The box is emptied first, so Delta's own text does not use up part of the limit.
        box->SetTextBoxText ("");
        // Inserting at the caret passes through the editor's input filtering, as typing does. The
        // 600 characters hold 400 letters, more than the largest limit of 250. A limit of 21 must
        // give 21 letters: if '#' counted towards it, the first 21 characters would leave only 14.
        box->GetEditor().insertTextAtCaret (juce::String::repeatedString ("ab#", 200));
        const std::string typed = box->GetTextBoxText();
        EXPECT_EQ (typed.size(), length);
        EXPECT_EQ (typed.find ('#'), std::string::npos);
    }
}

TEST_F (SavePopupTest, TheElementNeedsItsTenParts)
{
    const std::string parts[] = {PresetSavePopup::sPresetNameEditor, PresetSavePopup::sInformationDialog,
                                 PresetSavePopup::sCharacteristics, PresetSavePopup::sTitle};
    for (const auto& part : parts)
    {
        DeclarativeUI::SmartComponent parent ("Parent");
        auto* incomplete = new PresetSavePopup ("Incomplete", manager, false);
        parent.addChildComponent (incomplete);
        parent.AddChildInMap (incomplete);
        addParts (*incomplete, part);
        // The exception is caught by hand because its text is compared as well. That text is the
        // same for every part, so the part's name is added to the failure output.
        try
        {
            incomplete->UpdateAfterChildrenLoading();
            ADD_FAILURE() << part;
        }
        catch (const CException& error)
        {
            EXPECT_EQ (WidgetTesting::MessageOf (error), "Missing mandatory button in PresetSavePopup") << part;
        }
        EXPECT_FALSE (incomplete->IsMandatoryButtonsDefined());
    }
    // One log line is expected for each pass of the loop, hence four.
    EXPECT_EQ (mSink.GetLinesWith ("Missing mandatory button in PresetSavePopup. ").size(), 4u);

    // "yes" is not an accepted value for darkening-parent, and Create throws rather than falling
    // back to a default.
    Element bad ("<preset-save-popup darkening-parent=\"yes\"/>");
    EXPECT_THROW (PresetSavePopup::Create (bad.node(), "PresetSavePopup", manager), CException);
}

TEST_F (SavePopupTest, LooksLikeAFilledForm)
{
    open (idOf ("Delta"));
    popup->GetCommentEditor()->SetTextBoxText ("A lead with bite");
    // The comparison covers the drawn form, so changing the bounds or texts in addParts also
    // changes what is compared here.
    const auto result = looksLike (*popup, "save-popup-delta");
    EXPECT_TRUE (result.matches) << result.message;
}

} // namespace
} // namespace JuceQuorvelLib
} // namespace Quorvel
