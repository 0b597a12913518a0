/*
 * Runs the save form from loading to confirmation. UpdateAfterChildrenLoading looks up the parts
 * and subscribes to both buttons, Init copies an identity into the fields, and a click on OK
 * passes through checkFields, closes the form, reads the fields back and hands the result to the
 * listener. mPresetDataId keeps the identity given to Init, so whatever has no field of its own
 * survives the edit. One dialog serves both the refusals and the overwrite question, so each use
 * sets its title, description and Cancel button again. Init must follow loading, because it
 * returns at once until all parts are found.
 */
#include "widgets/PresetBrowser/PresetSavePopup.h"

#include "CException.h"
#include "CLog.h"
#include "DeclarativeUI/UIBuilderUtils.h"
#include "PresetBrowser/PresetBrowserController.h"
#include "PresetBrowser/PresetInfoController.h"
#include "PresetManager/IPresetManager.h"
#include "ValidChars.h"
#include "jucequorvellib/src/Preset/InstrumentTable.h"
#include "widgets/controls/Button.h"
#include "dialogs/OkCancelDialog.h"
#include "widgets/PresetBrowser/BrowserCombobox.h"
#include "widgets/PresetBrowser/PresetFields.h"
#include "widgets/PresetBrowser/SmartFilledComponent.h"
#include "widgets/controls/TextBox.h"
#include "xml/xml_tools.h"

#include <algorithm>

namespace Quorvel
{
namespace JuceQuorvelLib
{
const std::string PresetSavePopup::sTagNode = "preset-save-popup";
const std::string PresetSavePopup::sComponentMandatoryName = "PresetSavePopup";
const std::string PresetSavePopup::sPresetNameEditor = "Save Preset Name Editor";
const std::string PresetSavePopup::sAuthorNameEditor = "Save Author Name Editor";
const std::string PresetSavePopup::sPackSelector = "Save Pack Selector";
const std::string PresetSavePopup::sTypeSelector = "Save Type Selector";
const std::string PresetSavePopup::sCommentEditor = "Save Comment Name Editor";
const std::string PresetSavePopup::sCharacteristics = "Save Viewer Characteristics";
const std::string PresetSavePopup::sButtonCancel = "Save Buttons Cancel";
const std::string PresetSavePopup::sButtonOk = "Save Buttons Ok";
const std::string PresetSavePopup::sInformationDialog = "missing save as information dialog";
const std::string PresetSavePopup::sTitle = "Toolbar_Save_Title";

namespace
{
using PresetFields::kCommentLength;
using PresetFields::kNameLength;
using PresetFields::kTypeLength;
const std::string kMissingInformation = "Missing information";
// Joined directly to a subject, hence the leading apostrophe: "Preset" gives "Preset's name is
// mandatory."
const std::string kMandatory = "'s name is mandatory.";

// Gives null both when no child has the name and when the child is of another type, so one null
// check in IsMandatoryButtonsDefined covers both mistakes in the UI description.
template <class T>
T* find (DeclarativeUI::SmartComponent& popup, const std::string& name)
{
    return dynamic_cast<T*> (popup.GetChild (name, true, 0));
}

} // namespace

// The manager is kept by reference and asked again at each Init and each OK, so it must outlive
// the pop-up.
PresetSavePopup::PresetSavePopup (const std::string& name, IPresetManager& presetManager, bool darkeningParent)
    : ATopLevelComponent (name, true, false, false)
    , mPresetManager (presetManager)
{
    SetDarkeningParent (darkeningParent);
}

PresetSavePopup::~PresetSavePopup()
{
    // Both pointers are null when loading has not run or has failed, and then there is no
    // subscription to undo.
    if (mCancelButton != nullptr)
        mCancelButton->RemoveListener (this);
    if (mOkButton != nullptr)
        mOkButton->RemoveListener (this);
}

DeclarativeUI::SmartComponent* PresetSavePopup::Create (const void* handle, const std::string& name,
                                                        IPresetManager& presetManager)
{
    const auto* node = AsXmlNode (handle);
    const SConstants noConstants;
    const bool darkening = ElementAttributes (node, name, noConstants)
                               .NameBooleanNodeAs (sTagNode)
                               .Bool (sTagAttribute_DarkeningParent, true);
    return new PresetSavePopup (name, presetManager, darkening);
}

// All or nothing: the other methods use the parts without testing them one by one once this has
// answered true. A new part must be added here as well as to the lookup.
bool PresetSavePopup::IsMandatoryButtonsDefined() const
{
    return mNameEditor != nullptr && mAuthorEditor != nullptr && mPackSelector != nullptr && mTypeSelector != nullptr
        && mCommentEditor != nullptr && mCharacteristics != nullptr && mCancelButton != nullptr
        && mOkButton != nullptr && mDialog != nullptr && mTitleButton != nullptr;
}

void PresetSavePopup::UpdateAfterChildrenLoading()
{
    ATopLevelComponent::UpdateAfterChildrenLoading();

    mNameEditor = find<TextBox> (*this, sPresetNameEditor);
    mAuthorEditor = find<TextBox> (*this, sAuthorNameEditor);
    mPackSelector = find<BrowserCombobox> (*this, sPackSelector);
    mTypeSelector = find<BrowserCombobox> (*this, sTypeSelector);
    mCommentEditor = find<TextBox> (*this, sCommentEditor);
    mCharacteristics = find<EditableSmartFilledComponent> (*this, sCharacteristics);
    mCancelButton = find<Button> (*this, sButtonCancel);
    mOkButton = find<Button> (*this, sButtonOk);
    mDialog = find<OkCancelDialog> (*this, sInformationDialog);
    mTitleButton = find<Button> (*this, sTitle);
    if (! IsMandatoryButtonsDefined())
    {
        // The listeners are attached further down, so at this point neither button knows the
        // pop-up. Clearing the pointers keeps the destructor from removing a listener that was not
        // added.
        mCancelButton = mOkButton = nullptr;
        logger().buildLog ("internal", eLogError, "Missing mandatory button in PresetSavePopup. ");
        throw CException ("Missing mandatory button in PresetSavePopup", __FILE__, __LINE__);
    }

    // The limits are set once, before any Init. The characteristics grid is still empty here, but
    // it remembers them and applies them to the entries it creates later.
    mNameEditor->SetInputRestrictions (kNameLength, valid_chars);
    mAuthorEditor->SetInputRestrictions (kNameLength, valid_chars);
    mPackSelector->SetInputRestrictions (kNameLength, valid_chars);
    mTypeSelector->SetInputRestrictions (kTypeLength, valid_chars);
    mCommentEditor->SetInputRestrictions (kCommentLength, valid_chars);
    mCharacteristics->SetInputRestrictions (kTypeLength, valid_chars);

    mCancelButton->AddListener (this);
    mOkButton->AddListener (this);
}

//==============================================================================
void PresetSavePopup::Init (const PresetDataId& id, SavePopupListener* listener, unsigned slot)
{
    if (! IsMandatoryButtonsDefined())
        return;
    mListener = listener;
    // From here on the form edits its own copy. The parameter id stays as it was, so the pack and
    // the title below are taken from the caller's identity even when the name in the copy is
    // cleared.
    mPresetDataId = id;
    // A new multi must be named.
    if (id.name == kNewMulti && id.instrument == kInstrumentToneField)
        mPresetDataId.name.clear();

    mAuthorEditor->SetTextBoxText (mPresetDataId.soundDesigner);

    auto* catalogue = dynamic_cast<PresetBrowserController*> (mPresetManager.GetPresetCatalogue());
    // The pack is preselected only if the user may save into it: all packs count in sound design
    // mode, otherwise just the user packs. A preset from a pack outside that list starts with
    // "User" instead, as does every preset when the catalogue is of another kind and the list
    // stays empty.
    std::vector<std::string> packs;
    if (catalogue != nullptr)
        packs = catalogue->GetPacks (catalogue->IsSoundDesignModeActive() ? PresetBrowserController::kAllPacks
                                                                          : PresetBrowserController::kUserPacks);
    mPackSelector->SetText (std::find (packs.begin(), packs.end(), id.pack) != packs.end() ? id.pack : "User");

    // A part number wins over the multi test: slot 3 of a multi gives "Save As (Part 3)", slot 0
    // of the same multi gives "Save As (Multi)".
    std::string title = "Save As";
    if (slot != 0)
        title = "Save As (Part " + std::to_string (slot) + ")";
    else if (id.instrument == kInstrumentToneField && id.mode == PresetDataId::Multi)
        title = "Save As (Multi)";
    mTitleButton->SetText (title);
    mTitleButton->repaint();

    mTypeSelector->SetText (mPresetDataId.type);
    mCommentEditor->SetTextBoxText (mPresetDataId.comment);
    mNameEditor->SetTextBoxText (mPresetDataId.name);

    std::vector<std::string> characteristics;
    if (catalogue != nullptr)
        catalogue->getAllCharacteristics (characteristics);
    // The add entry has to be last, because the grid accepts typed text only from its last entry
    // in use.
    characteristics.push_back (SmartFilledComponent::kEditableCompText);
    // Resetting the matching names makes each listed characteristic count as matching, so none is
    // dimmed or hidden. The selection is set after the fill because a fill drops selected names it
    // does not list; set in this order, a characteristic of the preset that the catalogue lacks
    // stays selected and is saved again.
    mCharacteristics->fillWithComponents (characteristics, true, false);
    mCharacteristics->SetSelected (mPresetDataId.characteristics);

    mNameEditor->SetTextEditorState (true);
}

PresetDataId PresetSavePopup::GetUpdatedPresetDataId() const
{
    // Starts from the stored identity so that instrument, mode and the rest pass through
    // unchanged; the fields then overwrite their own members.
    PresetDataId id = mPresetDataId;
    if (! IsMandatoryButtonsDefined())
        return id;
    id.name = mNameEditor->GetTextBoxText();
    id.soundDesigner = mAuthorEditor->GetTextBoxText();
    id.pack = mPackSelector->GetSelectedText();
    id.type = mTypeSelector->GetSelectedText();
    id.comment = mCommentEditor->GetTextBoxText();
    id.characteristics.clear();
    for (const auto& name : mCharacteristics->GetSelectedNames())
        if (name != SmartFilledComponent::kEditableCompText)
            id.characteristics.push_back (name);
    // Stamp and factory flag describe this save, not the preset it started from: a factory preset
    // saved outside sound design mode comes out with factory false.
    id.timestamp = PresetDataId::GenerateTimestamp();
    id.factory = mPresetManager.IsSoundDesignModeActive();
    if (id.factory)
        logger().buildLog ("preset", eLogNotice, "Sound Design Mode : save into Factory");
    return id;
}

void PresetSavePopup::BadInformationPopup (const std::string& subject, const std::string& title,
                                           const std::string& tail)
{
    if (mDialog == nullptr)
        return;
    // The dialog may still carry the overwrite question from an earlier OK, so its description is
    // emptied and Cancel is hidden, leaving the user nothing to choose.
    mDialog->SetWindowTitle (title);
    mDialog->SetLabelDescription ({}, -1);
    mDialog->SetVisibleButtonCancel (false);
    mDialog->ShowErrorMessage (juce::String::fromUTF8 ((subject + tail).c_str()), true);
    mDialog->ShowDialogModalAndClose();
}

//==============================================================================
bool PresetSavePopup::checkFields()
{
    // Runs only after a click on the OK button, whose pointer is set only when all parts were
    // found; that is why the fields are used here without a null test.
    const std::string name = mNameEditor->GetTextBoxText();
    const std::string author = mAuthorEditor->GetTextBoxText();
    const std::string pack = mPackSelector->GetSelectedText();
    const std::string type = mTypeSelector->GetSelectedText();

    // The tests form one chain, so a single message appears per click even if several fields are
    // wrong. The pack test ignores case: "FACTORY" is refused like "factory" unless sound design
    // mode is active.
    if (name.empty())
        BadInformationPopup ("Preset", kMissingInformation, kMandatory);
    else if (name == kNewMulti)
        BadInformationPopup ("Preset Name", "Reserved Name", " '" + kNewMulti + "' is a reserved name.");
    else if (author.empty())
        BadInformationPopup ("Author", kMissingInformation, kMandatory);
    else if (pack.empty())
        BadInformationPopup ("Bank", kMissingInformation, kMandatory);
    else if (type.empty())
        BadInformationPopup ("Type", kMissingInformation, kMandatory);
    else if (! mPresetManager.IsSoundDesignModeActive() && PresetFields::LowerCase (pack) == "factory")
        BadInformationPopup (pack, "Reserved bank name", " is a reserved bank name");
    // Name and pack become a file and a folder, and the catalogue's edits refuse
    // a designer of dots alike: none of them may be dots only.
    else if (PresetInfoController::IsDotsOnly (name) || PresetInfoController::IsDotsOnly (author)
             || PresetInfoController::IsDotsOnly (pack))
    {
        // Names the first offender in the order name, author, pack: with name "Pad" and author
        // ".." the message reads ".. is not a valid name".
        const std::string& refused =
            PresetInfoController::IsDotsOnly (name) ? name : (PresetInfoController::IsDotsOnly (author) ? author : pack);
        BadInformationPopup (refused, "Invalid name", " is not a valid name");
    }
    else
        return true;
    return false;
}

void PresetSavePopup::okPressed()
{
    if (! checkFields())
        return;
    // The form closes before the overwrite question, so answering Cancel there ends the whole save
    // and does not lead back to the fields.
    Close ({});
    // Read once and kept: the identity looked up in the database is the very one the listener
    // receives, with the same timestamp, however long the question stays open.
    const PresetDataId id = GetUpdatedPresetDataId();
    if (mPresetManager.IsPresetOnDB (id))
    {
        mDialog->SetWindowTitle ("Overwrite existing file ?");
        mDialog->SetLabelDescription ("The preset you chose already exists.\nAre you sure you want to overwrite it "
                                      "?\nThis operation can not be reverted.",
                                      -1);
        // A refused field may have hidden Cancel earlier, so it has to be shown again for this
        // question.
        mDialog->SetVisibleButtonCancel (true);
        // Only OK confirms: Cancel, Escape and the close button keep the old preset.
        if (mDialog->ShowDialogModalAndClose() != 1)
        {
            logger().buildLog ("preset", eLogInfo, "save action canceled by the user to not overwrite another preset ",
                               id.ToString());
            return;
        }
    }
    // Init accepts a null listener; the confirmation then ends here.
    if (mListener != nullptr)
        mListener->PopupSaveOk (id);
}

void PresetSavePopup::onSmartComponentClicked (DeclarativeUI::SmartComponent* element, const juce::MouseEvent&)
{
    // The darkened panel around the pop-up closes nothing: only Cancel, a passed
    // OK or the owner does.
    if (element == nullptr)
        return;
    // Clicks are told apart by address, so a click from another child falls through without
    // effect.
    if (element == mCancelButton)
        Close ({});
    else if (element == mOkButton)
        okPressed();
}

} // namespace JuceQuorvelLib
} // namespace Quorvel
