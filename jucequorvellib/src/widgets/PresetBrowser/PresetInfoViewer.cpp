/*
 * Shows the catalogue data of the presets selected in the result list and lets the user edit, save
 * or delete them. queryPresetData passes the selected rows to the controller and SetPresetInfo
 * spreads the resulting PresetDBInfo over the fields; saveChange goes the other way, collecting
 * the fields into a new PresetDBInfo for the controller. Two flags steer the view: mEditMode for
 * editing stored presets, and mNewMulti for a new multi that comes from the preset manager instead
 * of the selection. Setup goes from UpdateAfterChildrenLoading through InitAfterAllGUILoaded to
 * InitAsynchronouslyAtTheEnd, since the later steps use the parts found by the earlier ones.
 */
#include "widgets/PresetBrowser/PresetInfoViewer.h"

#include "CLog.h"
#include "PresetBrowser/PresetBrowserController.h"
#include "ValidChars.h"
#include "jucequorvellib/src/Preset/InstrumentTable.h"
#include "widgets/controls/Button.h"
#include "dialogs/OkCancelDialog.h"
#include "widgets/PresetBrowser/BrowserCombobox.h"
#include "widgets/PresetBrowser/PresetBrowser.h"
#include "widgets/PresetBrowser/PresetBrowserResultList.h"
#include "widgets/PresetBrowser/PresetFields.h"
#include "widgets/PresetBrowser/SmartFilledComponent.h"
#include "widgets/controls/TextBox.h"

#include <algorithm>
#include <stdexcept>

namespace Quorvel
{
namespace JuceQuorvelLib
{
const std::string sMultipleSelection = "Multiple Selection";

const std::string PresetInfoViewer::sTagNode = "preset-viewer";
const std::string PresetInfoViewer::sSignal_SaveAs = "SaveAs";
const std::string PresetInfoViewer::sSlot_ComponentEvent = "component-event";
const std::string PresetInfoViewer::sSlot_ReloadCurrentPresetInfo = "UpdatePresetInfo";
const std::string PresetInfoViewer::sSlot_SwitchEditMode = "switch-edit-mode";
const std::string PresetInfoViewer::sSlot_DeletePreset = "delete-preset";

const std::string PresetInfoViewer::sCharacteristics = "preset_viewer_characteristics";
const std::string PresetInfoViewer::sCommentEditor = "Preset Comments Editor";
const std::string PresetInfoViewer::sNameEditor = "Preset Name Editor";
const std::string PresetInfoViewer::sSoundDesignerEditor = "Preset Sound Designer Editor";
const std::string PresetInfoViewer::sInstrumentEditor = "Preset Instrument Editor";
const std::string PresetInfoViewer::sTypeSelector = "Preset Type Selector";
const std::string PresetInfoViewer::sPackSelector = "Preset Pack Selector";
const std::string PresetInfoViewer::sFavoriteSelector = "Preset Favorite Selector";
const std::string PresetInfoViewer::sEditSaveButton = "edit save preset view button";
const std::string PresetInfoViewer::sDeleteCancelButton = "delete cancel preset button";
const std::string PresetInfoViewer::sPlaylistsViewer = "Playlists Viewer";
const std::string PresetInfoViewer::sDeleteDialog = "confirm delete preset dialog";

namespace
{
using PresetFields::kCommentLength;
using PresetFields::kNameLength;
using PresetFields::kTypeLength;
constexpr int kNoLimit = 0;

// Builds the exception without throwing it; the throw stays at the place of the failed lookup.
std::runtime_error missing (const std::string& name)
{
    return std::runtime_error ("Mandatory component " + name + " not found");
}

PresetBrowserController& catalogueOf (IPresetManager& presetManager)
{
    return SmartFilledComponent::ControllerOf (presetManager);
}
} // namespace

PresetInfoViewer::PresetInfoViewer (const std::string& title, IPresetManager& presetManager)
    : SmartComponent (title)
    , ISmartComponentListener (title + "_Listener")
    , mPresetManager (presetManager)
    , mController (catalogueOf (presetManager))
{
    RegisterSignal (sSignal_SaveAs, DeclarativeUI::e_void_void, &mSignalSaveAs);
    RegisterSlot (sSlot_ComponentEvent, std::function<void (const std::string&, int)> ([this] (const std::string&, int)
                                                                                       {
                                                          // Ends the display of a new multi. The flag has to
                                                          // fall first, because both calls below read it,
                                                          // directly or through SetPresetInfo.
                                                          mNewMulti = false;
                                                          UpdateViewEditMode();
                                                          queryPresetData(); }));
    RegisterSlot (sSlot_ReloadCurrentPresetInfo, std::function<void()> ([this]
                                                                        {
                                                          // The data of a new multi does not come from the
                                                          // selection, so a reload would replace it with the
                                                          // data of the selected rows.
                                                          if (! mNewMulti)
                                                              queryPresetData(); }));
    RegisterSlot (sSlot_SwitchEditMode, std::function<void (int)> ([this] (int n)
                                                                   { SwitchEditModeSlot (n); }));
    RegisterSlot (sSlot_DeletePreset, std::function<void (int)> ([this] (int n)
                                                                 { DeletePresetSlot (n); }));
    mPresetManager.AddListener (this);
}

// The edit and delete buttons are absent from the list because the viewer does not register with
// them. Parts that were not found are null and skipped.
PresetInfoViewer::~PresetInfoViewer()
{
    // The parts are children, destroyed after this class's part of the viewer:
    // they must not tell it of their end.
    for (DeclarativeUI::SmartComponent* part :
         std::initializer_list<DeclarativeUI::SmartComponent*>{mCharacteristics, mCommentEditor, mNameEditor,
                                                               mSoundDesignerEditor, mInstrumentEditor, mTypeSelector,
                                                               mPackSelector, mFavoriteButton})
        if (part != nullptr)
            part->RemoveListener (this);
    mPresetManager.RemoveListener (this);
}

DeclarativeUI::SmartComponent* PresetInfoViewer::Create (const void*, const std::string& title,
                                                         IPresetManager& presetManager)
{
    return new PresetInfoViewer (title, presetManager);
}

//==============================================================================
TextBox* PresetInfoViewer::LoadChildrenTextbox (const std::string& name, int limit, bool editable)
{
    auto* box = dynamic_cast<TextBox*> (GetChild (name, true, 0));
    if (box == nullptr)
        throw missing (name);
    box->SetInputRestrictions (limit, valid_chars);
    box->SetEditable (editable);
    box->AddListener (this);
    return box;
}

BrowserCombobox* PresetInfoViewer::LoadChildrenBrowserCombobox (const std::string& name, int limit)
{
    auto* combo = dynamic_cast<BrowserCombobox*> (GetChild (name, true, 0));
    if (combo == nullptr)
        throw missing (name);
    combo->AddListener (this);
    // Starts disabled; UpdateViewEditMode enables it when editing begins.
    combo->setEnabled (false);
    combo->SetInputRestrictions (limit, valid_chars);
    return combo;
}

// Finds the parts and keeps plain pointers to them. A missing part throws, with the exception of
// the playlists viewer.
void PresetInfoViewer::UpdateAfterChildrenLoading()
{
    SmartComponent::UpdateAfterChildrenLoading();

    mCharacteristics = dynamic_cast<SmartFilledComponent*> (GetChild (sCharacteristics, true, 0));
    if (mCharacteristics == nullptr)
        throw std::runtime_error ("Mandatory component " + sCharacteristics + " for the characteristics not found");
    mCommentEditor = LoadChildrenTextbox (sCommentEditor, kCommentLength, true);
    mNameEditor = LoadChildrenTextbox (sNameEditor, kNameLength, true);
    mSoundDesignerEditor = LoadChildrenTextbox (sSoundDesignerEditor, kNameLength, true);
    mInstrumentEditor = LoadChildrenTextbox (sInstrumentEditor, kNoLimit, false);
    mTypeSelector = LoadChildrenBrowserCombobox (sTypeSelector, kTypeLength);
    mPackSelector = LoadChildrenBrowserCombobox (sPackSelector, kNameLength);

    mFavoriteButton = dynamic_cast<Button*> (GetChild (sFavoriteSelector, true, 0));
    if (mFavoriteButton == nullptr)
        throw std::runtime_error ("Mandatory component " + sFavoriteSelector + " for the favorite button not found");
    // Stays usable outside edit mode, because a click on it is saved at once by
    // onSmartComponentClicked.
    mFavoriteButton->setEnabled (true);
    mFavoriteButton->AddListener (this);

    mEditButton = dynamic_cast<Button*> (GetChild (sEditSaveButton, true, 0));
    if (mEditButton == nullptr)
        throw missing (sEditSaveButton);
    mDeleteButton = dynamic_cast<Button*> (GetChild (sDeleteCancelButton, true, 0));
    if (mDeleteButton == nullptr)
        throw missing (sDeleteCancelButton);

    mCharacteristics->forceBounds();
    mCharacteristics->setEnabled (false);
    mCharacteristics->AddListener (this);
    mCharacteristics->SetInputRestrictions (kTypeLength, valid_chars);

    // May be null from here on: its absence is just logged, and SetPresetInfo tests the pointer
    // before filling it.
    mPlaylists = dynamic_cast<SmartFilledComponent*> (GetChild (sPlaylistsViewer, true, 0));
    if (mPlaylists != nullptr)
    {
        mPlaylists->forceBounds();
        mPlaylists->setEnabled (false);
    }
    else
        logger().buildLog ("notice", eLogError, "Mandatory component " + sPlaylistsViewer + " not found");
}

// Finds the browser and the dialog, which are searched from the root and not among the viewer's
// own children. Until this has run, queryPresetData returns at once and refuse shows nothing.
void PresetInfoViewer::InitAfterAllGUILoaded (DeclarativeUI::SmartComponent* root)
{
    if (root == nullptr)
        throw std::runtime_error ("Mandatory component preset browser not found");
    mBrowser = dynamic_cast<PresetBrowser*> (root->GetChild (PresetBrowser::sComponentMandatoryName, true, 0));
    if (mBrowser == nullptr)
        throw std::runtime_error ("Mandatory component preset browser not found");
    mDeleteDialog = dynamic_cast<OkCancelDialog*> (root->GetChild (sDeleteDialog, true, 0));
    if (mDeleteDialog == nullptr)
        throw missing (sDeleteDialog);
}

void PresetInfoViewer::InitAsynchronouslyAtTheEnd()
{
    // Comes first so that a new multi, if that is the current preset, replaces the data of the
    // selection and not the reverse.
    queryPresetData();
    PresetCurrentChanged();
}

//==============================================================================
std::size_t PresetInfoViewer::selectedCount() const
{
    // Counts as an empty selection while the browser or its list is not there yet.
    if (mBrowser == nullptr || mBrowser->GetResultList() == nullptr)
        return 0;
    return mBrowser->GetResultList()->GetSelectedRows().size();
}

bool PresetInfoViewer::HasMultipleSelection() const
{
    return selectedCount() > 1;
}

// Reloads the view from the selected rows. If editing is under way it is ended without saving, so
// text typed for the former selection is dropped.
void PresetInfoViewer::queryPresetData()
{
    if (mBrowser == nullptr || mBrowser->GetResultList() == nullptr || mEditButton == nullptr
        || mDeleteButton == nullptr)
        return;
    if (mEditMode)
    {
        mEditButton->SetToggleState (false);
        // Cleared before UpdateViewEditMode, which chooses the state of the fields by this flag.
        mEditMode = false;
        UpdateViewEditMode();
    }
    // The controller keeps the result of this query; getPresetDBInfo reads it here, and Cancel and
    // saveChange read it again later.
    mController.queryPresetData (mBrowser->GetResultList()->GetSelectedRows());
    SetPresetInfo (mController.getPresetDBInfo());

    const bool allowed = isAllowed();
    mEditButton->setEnabled (allowed);
    mEditButton->setVisible (allowed);
    mDeleteButton->setEnabled (allowed);
    mDeleteButton->setVisible (allowed);
}

// Puts one description into the fields. It serves the result of a query, the return to stored
// values after a refusal or a cancel, and the data of a new multi that is not in the catalogue.
void PresetInfoViewer::SetPresetInfo (const PresetDBInfo& info)
{
    // One pointer stands for the whole set of fields, as UpdateAfterChildrenLoading either finds
    // them or throws.
    if (mNameEditor == nullptr)
        return;
    // With no key or one key the fields have no placeholder; from two keys on, an empty field
    // reads "Multiple Selection".
    const std::string placeholder = info.mPresetKeys.size() < 2 ? std::string() : sMultipleSelection;
    for (auto* box : {mNameEditor, mInstrumentEditor, mSoundDesignerEditor, mCommentEditor})
        box->SetEmptyText (placeholder);
    mTypeSelector->SetEmptyText (placeholder);
    mPackSelector->SetEmptyText (placeholder);

    mNameEditor->SetTextBoxText (info.mName);
    mNameEditor->BoundsChanged();
    mInstrumentEditor->SetTextBoxText (info.mInstrumentName);

    if (mPlaylists != nullptr)
    {
        std::vector<std::string> labels;
        // Playlists are looked up by file path, so this needs one path common to the selection;
        // otherwise the list is emptied. Numbers are shown from 1: index 0 named "Live" becomes "1
        // - Live".
        if (! info.mDiffering.test (PresetDBInfo::kFilePath) && ! info.mFilePath.empty())
            for (const auto& [idx, name] : mController.getPresetBrowserController().GetPlaylistsFromPreset (info.mFilePath))
                labels.push_back (std::to_string (idx + 1) + " - " + name);
        mPlaylists->fillWithComponents (labels, true, HasMultipleSelection());
    }

    mSoundDesignerEditor->SetTextBoxText (info.mSoundDesigner);
    mCommentEditor->SetTextBoxText (info.mComment);
    if (! mNewMulti)
        viewActiveCharacteristics (true);

    // When the presets differ in type or pack the selector is left empty, which lets the
    // placeholder appear. saveChange relies on this: an empty field with a differing value counts
    // as not edited.
    mTypeSelector->SetText (info.mDiffering.test (PresetDBInfo::kTypeId) ? std::string() : info.mTypeName);
    mPackSelector->SetText (info.mDiffering.test (PresetDBInfo::kPackId) ? std::string() : info.mPackName);
    // The favourite is kept as text; anything but "1", the empty string included, shows as off.
    mFavoriteButton->SetToggleState (info.mFavorite == "1");
    repaint();
}

// Brings the fields and the two buttons in line with mEditMode, mNewMulti and isAllowed. It
// changes neither flag, so callers set them beforehand.
void PresetInfoViewer::UpdateViewEditMode()
{
    if (mNameEditor == nullptr || mEditButton == nullptr || mDeleteButton == nullptr)
        return;
    const bool allowed = isAllowed();
    if (mEditMode)
    {
        // A name can be edited for exactly one preset; with three selected, the comment or the
        // pack can still be set for them together, but not the name.
        mNameEditor->setEnabled (selectedCount() == 1);
        for (juce::Component* part : std::initializer_list<juce::Component*>{
                 mCommentEditor, mSoundDesignerEditor, mTypeSelector, mPackSelector, mCharacteristics})
            part->setEnabled (true);
        // The order matters: the first call fills the list with the whole catalogue of
        // characteristics, the second marks the active ones. It passes false because a refill
        // would reduce the list to the active ones again.
        viewAllCharacteristics();
        viewActiveCharacteristics (false);
        mDeleteButton->SetText ("Cancel");
        mDeleteButton->setVisible (true);
        mEditButton->SetText ("Save");
        mFavoriteButton->setEnabled (true);
    }
    else
    {
        for (juce::Component* part : std::initializer_list<juce::Component*>{
                 mNameEditor, mCommentEditor, mSoundDesignerEditor, mTypeSelector, mPackSelector, mCharacteristics})
            part->setEnabled (false);
        // Back to showing just the active characteristics, so a refill is wanted here.
        viewActiveCharacteristics (true);
        mDeleteButton->SetText ("Delete");
        // For a new multi the button reads "Save", and SwitchEditModeSlot answers it with the Save
        // As signal.
        mEditButton->SetText (mNewMulti ? "Save" : "Edit");
        mFavoriteButton->setEnabled (! mNewMulti);
        if (allowed)
        {
            mEditButton->setEnabled (true);
            mEditButton->setVisible (true);
            mDeleteButton->setEnabled (! mNewMulti);
            mDeleteButton->setVisible (! mNewMulti);
        }
        else
        {
            // Without permission to edit, the button remains for a new multi, since saving that
            // goes through Save As and not through a change to the selected presets.
            mEditButton->setEnabled (mNewMulti);
            mEditButton->setVisible (mNewMulti);
            mDeleteButton->setEnabled (false);
            mDeleteButton->setVisible (false);
        }
    }
    mEditButton->repaint();
    mDeleteButton->repaint();
}

//==============================================================================
void PresetInfoViewer::viewActiveCharacteristics (bool refill)
{
    if (mCharacteristics == nullptr)
        return;
    std::vector<std::string> names;
    mController.getActiveCharacteristics (names);
    if (refill)
        mCharacteristics->fillWithComponents (names, true, HasMultipleSelection());
    setActiveCharacteristics (names);
}

void PresetInfoViewer::viewAllCharacteristics()
{
    if (mCharacteristics == nullptr)
        return;
    std::vector<std::string> names;
    mController.getPresetBrowserController().getAllCharacteristics (names);
    // Without regard to case; names that differ only in case keep a fixed order.
    std::sort (names.begin(), names.end(),
               [] (const std::string& a, const std::string& b)
               {
                   // "air" sorts before "Bright" this way, while a plain byte comparison would put
                   // the capital B first. The second comparison settles names such as "Pad" and
                   // "pad".
                   const auto la = PresetFields::LowerCase (a);
                   const auto lb = PresetFields::LowerCase (b);
                   return la != lb ? la < lb : a < b;
               });
    // Added after the sort so that the entry for typing a new name stays at the end.
    names.push_back (SmartFilledComponent::kEditableCompText);
    mCharacteristics->fillWithComponents (names, true, HasMultipleSelection());
}

void PresetInfoViewer::setActiveCharacteristics (const std::vector<std::string>& names)
{
    if (mCharacteristics != nullptr)
        mCharacteristics->SetSelected (names);
}

void PresetInfoViewer::saveCharacteristics()
{
    std::vector<std::string> names;
    // The entry for typing a new name is part of the list but is no characteristic, so it is left
    // out of what is saved.
    for (const auto& name : mCharacteristics->GetSelectedNames())
        if (name != SmartFilledComponent::kEditableCompText)
            names.push_back (name);
    mController.saveCharacteristics (names);
    // Filled again from the catalogue after the save, then marked again, because filling replaces
    // the entries.
    viewAllCharacteristics();
    viewActiveCharacteristics (false);
}

//==============================================================================
void PresetInfoViewer::refuse (const std::string& title, const juce::String& message)
{
    if (mDeleteDialog == nullptr)
        return;
    mDeleteDialog->SetWindowTitle (title);
    mDeleteDialog->SetLabelDescription (message, -1);
    mDeleteDialog->SetEnableButtonOk (true);
    mDeleteDialog->SetVisibleButtonCancel (false);
    mDeleteDialog->ShowDialogModalAndClose();
}

// Collects the fields, checks the result and writes it to the selected presets. Nothing happens
// unless n is 0 and at least one preset is selected. A refused name or a clash with another preset
// puts the stored values back and returns before the presets are written.
void PresetInfoViewer::saveChange (int n)
{
    if (! mController.IsControllerInitialized() || n != 0 || mController.GetSelectedPresetNumber() == 0)
        return;

    // Comes before getTypeId and getPackId below, which look up ids by the names chosen in these
    // two selectors.
    mController.saveListChange (*mPackSelector, "Packs");
    mController.saveListChange (*mTypeSelector, "Types");

    const PresetDBInfo stored = mController.getPresetDBInfo();
    PresetDBInfo info;
    const std::string typedName = mNameEditor->GetTextBoxText();
    // kNewMulti is the name of a multi that has not been saved, so it is not taken over as a
    // preset's name.
    info.mName = typedName == kNewMulti ? stored.mName : typedName;
    info.mComment = mCommentEditor->GetTextBoxText();
    info.mTypeName = mTypeSelector->GetSelectedText();
    info.mTypeId = mController.getTypeId (info.mTypeName);
    info.mPackName = mPackSelector->GetSelectedText();
    info.mPackId = mController.getPackId (info.mPackName);
    info.mFavorite = mFavoriteButton->GetToggleState() ? "1" : "0";
    info.mSoundDesigner = mSoundDesignerEditor->GetTextBoxText();
    // The path, the instrument and the keys cannot be edited here and are carried over from the
    // stored data.
    info.mFilePath = stored.mFilePath;
    info.mInstrumentName = stored.mInstrumentName;
    info.mPresetKeys = stored.mPresetKeys;

    const std::pair<PresetDBInfo::InfoIndex, const std::string*> masked[] = {
        {PresetDBInfo::kName, &info.mName}, {PresetDBInfo::kComment, &info.mComment}, {PresetDBInfo::kTypeName, &info.mTypeName}, {PresetDBInfo::kTypeId, &info.mTypeId}, {PresetDBInfo::kPackName, &info.mPackName}, {PresetDBInfo::kPackId, &info.mPackId}, {PresetDBInfo::kSoundDesigner, &info.mSoundDesigner}};
    // A field stays marked as differing only if it differed before and is still empty. Take three
    // presets with different comments: left empty, the comment keeps its mark; after typing "Soft"
    // the mark is gone and the text holds for the three. If they shared one comment and it was
    // emptied, there is no mark, and the empty text is a real edit.
    for (const auto& [bit, value] : masked)
        info.mDiffering.set (bit, stored.mDiffering.test (bit) && value->empty());

    // A name of dots only would be read by the file tree as a folder of its own.
    const std::string refused = PresetInfoController::FindRefusedName (info);
    if (! refused.empty())
    {
        refuse ("Invalid name", juce::String::fromUTF8 ((refused + " is not a valid name").c_str()));
        // The whole view returns to the stored values, so other edits made along with the refused
        // name are dropped too.
        SetPresetInfo (stored);
        return;
    }
    // Only another preset's name and pack are taken: the current preset may be
    // one of the selection, and an edit that keeps a preset's own identity
    // (a new comment, say) takes no one's place.
    if (mController.WouldTakeAnotherPresetsPlace (info))
    {
        refuse ("Overwriting", "You are trying to update to an existing preset.\nOperation not permitted.");
        SetPresetInfo (stored);
        return;
    }

    bool characteristics = false;
    // Characteristics are written only after the user has touched them; otherwise a save of, say,
    // a new comment would also write the marks on display to the whole selection.
    if (! mCharacteristics->IsSelectionUntouched())
    {
        saveCharacteristics();
        characteristics = true;
    }
    mController.saveChange (info, characteristics);
    // Has to follow the writes: a tag can fall out of use only once the presets have changed.
    mController.CleanUnusedTags();

    // The presets keep their different names, so there is no single name to pass to the signal
    // below; the list is refreshed instead.
    if (info.mDiffering.test (PresetDBInfo::kName))
    {
        if (mBrowser != nullptr)
            mBrowser->filterResultList (true);
        return;
    }
    // The editing flag is up just while the signal runs, and is down again before the manager's
    // listeners are notified.
    mPresetManager.SetInfoEditing (true);
    mSignalComponentChanged (info.mName);
    mPresetManager.SetInfoEditing (false);
    mPresetManager.DeliverNotification (IPresetManagerMessageListener::kPresetCurrentChanged);
}

// Puts back the values of the last query. The caller clears mEditMode and updates the view.
void PresetInfoViewer::Cancel()
{
    SetPresetInfo (mController.getPresetDBInfo());
}

//==============================================================================
void PresetInfoViewer::SwitchEditModeSlot (int n)
{
    if (mNewMulti)
    {
        mSignalSaveAs();
        return;
    }
    if (n == 0)
        return;
    if (mEditMode)
    {
        // The save reads the marked characteristics from the screen, so it must precede
        // UpdateViewEditMode, which refills them from the controller. Edit mode ends even if the
        // save was refused.
        saveChange (0);
        mEditMode = false;
    }
    else if (isAllowed())
        mEditMode = true;
    UpdateViewEditMode();
}

// Changes the mode without saving, unlike SwitchEditModeSlot: 0 leaves edit mode, another value
// inverts it if editing is allowed.
void PresetInfoViewer::switchEditMode (int n)
{
    if (n == 0)
        mEditMode = false;
    else if (isAllowed())
        mEditMode = ! mEditMode;
    UpdateViewEditMode();
}

void PresetInfoViewer::DeletePresetSlot (int n)
{
    if (! mController.IsControllerInitialized())
        return;
    // While editing, this button reads "Cancel", so the slot restores the fields and deletes
    // nothing, whatever n is.
    if (mEditMode)
    {
        Cancel();
        mEditMode = false;
        UpdateViewEditMode();
        return;
    }
    if (n == 0 || mDeleteDialog == nullptr)
        return;

    const bool allowed = isAllowed();
    const std::size_t count = mController.GetSelectedPresetNumber();
    std::string message;
    // Without permission the dialog still opens to say so, with OK disabled. With permission, 3
    // presets give "Are you sure you want to delete 3 presets ?", and an empty selection returns
    // without a dialog.
    if (! allowed)
        message = "You are not allowed to delete the selected presets";
    else if (count == 1)
        message = "Are you sure you want to delete 1 preset ?";
    else if (count > 1)
        message = "Are you sure you want to delete " + std::to_string (count) + " presets ?";
    else
        return;

    mDeleteDialog->SetWindowTitle ("Delete Presets");
    mDeleteDialog->SetLabelDescription (juce::String::fromUTF8 (message.c_str()), getHeight());
    mDeleteDialog->SetVisibleButtonCancel (true);
    mDeleteDialog->SetEnableButtonOk (allowed);
    // Only OK deletes: Cancel, Escape and the close button keep the presets.
    if (mDeleteDialog->ShowDialogModalAndClose() != 1 || ! allowed)
        return;

    mController.DeleteSelectedPresets();
    mController.CleanUnusedTags();
    auto& catalogue = mController.getPresetBrowserController();
    catalogue.UpdateSmartFilledComponents();
    if (mBrowser != nullptr)
    {
        // The list is filtered anew before a preset is selected, so that the selection is made in
        // a list without the deleted ones.
        mBrowser->filterResultList (true);
        mBrowser->setSelectedPreset (0);
    }
}

//==============================================================================
void PresetInfoViewer::onSmartComponentClicked (DeclarativeUI::SmartComponent* component, const juce::MouseEvent&)
{
    if (component == nullptr || component != mFavoriteButton || mBrowser == nullptr)
        return;
    // Reads the state the button shows at the time of the click and saves that for the selection,
    // without a need for edit mode.
    const bool favorite = mFavoriteButton->GetToggleState();
    mController.SaveFavorite (favorite);
    if (auto* list = mBrowser->GetResultList())
    {
        // Updates the buttons in the selected rows directly, which spares a new query and keeps
        // the selection.
        list->ToggleSelectedRowsFavoriteButtons (favorite);
        list->repaint();
    }
}

// Starts editing with the cursor in the clicked field. A new multi goes to Save As instead, and so
// does a selection that may not be edited, provided its names do not differ. Double clicks on the
// favourite button or during editing are ignored.
void PresetInfoViewer::onSmartComponentDoubleClicked (DeclarativeUI::SmartComponent* component,
                                                      const juce::MouseEvent&)
{
    if (mNewMulti)
    {
        mSignalSaveAs();
        return;
    }
    if (component == mFavoriteButton || mEditMode)
        return;
    const bool allowed = isAllowed();
    if (allowed)
        mEditMode = true;
    // Must run before isEnabled is asked, since it is what enables the fields. With two presets
    // selected the name field stays disabled and does not get the focus.
    UpdateViewEditMode();
    if (component != nullptr && component->isEnabled())
        component->grabKeyboardFocus();
    if (mController.getPresetDBInfo().mDiffering.test (PresetDBInfo::kName) || allowed)
        return;
    mSignalSaveAs();
}

//==============================================================================
void PresetInfoViewer::PresetCurrentChanged()
{
    const auto& current = mPresetManager.GetCurrentPreset().id;
    if (current.name == kNewMulti && current.instrument == kInstrumentToneField)
        ConvertToMulti();
}

void PresetInfoViewer::ConvertToMulti()
{
    // Set before the calls below, which read it, and even when the controller is not ready yet.
    mNewMulti = true;
    if (! mController.IsControllerInitialized())
        return;
    mEditMode = false;
    UpdateViewEditMode();

    const auto& current = mPresetManager.GetCurrentPreset().id;
    // Filled from the preset manager, not from the catalogue. No keys and no path are set, so
    // SetPresetInfo shows no "Multiple Selection" placeholder and looks up no playlists.
    PresetDBInfo info;
    info.mName = kNewMulti;
    info.mInstrumentName = GetMultiInstrumentName();
    info.mComment = current.comment;
    info.mTypeName = current.type;
    info.mTypeId = mController.getTypeId (current.type);
    info.mPackName = current.pack;
    info.mPackId = mController.getPackId (current.pack);
    info.mSoundDesigner = current.soundDesigner;
    info.mFavorite = current.favorite ? "1" : "0";
    SetPresetInfo (info);
}

} // namespace JuceQuorvelLib
} // namespace Quorvel
