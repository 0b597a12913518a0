/*
 * Drives a toolbar of five buttons that steps through, picks and loads presets, and mirrors the
 * preset manager's current preset in button texts and signals. The arrows, the result menu and the
 * type menu end in PreviousNextReloadTimer, which shows the new name at once and lets LoadPreset
 * run after a delay. The manager's notifications come back through PresetCurrentChanged and
 * PresetModified, which refresh the texts and tell connected components.
 * UpdateAfterChildrenLoading must bind the buttons before InitAfterAllGUILoaded looks up the
 * browser and the save popup.
 */
#include "widgets/PresetBrowser/BrowserToolbarPreset.h"

#include "CException.h"
#include "CLog.h"
#include "DeclarativeUI/SignalConnector.h"
#include "DeclarativeUI/UIBuilderUtils.h"
#include "PresetExchange/PresetExchangeResult.h"
#include "QuorvelImageManager.h"
#include "jucequorvellib/src/Preset/InstrumentTable.h"
#include "jucequorvellib/src/Preset/PresetFolders.h"
#include "widgets/controls/Button.h"
#include "widgets/controls/ButtonControlled.h"
#include "dialogs/ErrorMessageDialog.h"
#include "widgets/containers/PopupMenuRunner.h"
#include "widgets/PresetBrowser/PlaylistComponent.h"
#include "widgets/PresetBrowser/PresetBrowser.h"

#include <cmath>
#include <stdexcept>

namespace Quorvel
{
namespace JuceQuorvelLib
{
const std::string BrowserToolbarPreset::sTagNode = "browser_toolbar_preset";
const std::string BrowserToolbarPreset::sTagAttribute_ExportExtension = "extension";
const std::string BrowserToolbarPreset::sTagAttribute_PopupItemHeight = "popup-item-height";
const std::string BrowserToolbarPreset::sTagAttribute_EnableDelete = "enable-delete";

// UpdateAfterChildrenLoading looks the buttons up by these exact titles; a UI description that
// lacks one of them fails to load with a CException.
const std::string BrowserToolbarPreset::sButtonType = "Toolbar_Preset_Type";
const std::string BrowserToolbarPreset::sButtonPreset = "Toolbar_Preset_Preset";
const std::string BrowserToolbarPreset::sButtonSettings = "Toolbar_Settings_Button";
const std::string BrowserToolbarPreset::sButtonPrevious = "Toolbar_Preset_Previous";
const std::string BrowserToolbarPreset::sButtonNext = "Toolbar_Preset_Next";

const std::string BrowserToolbarPreset::sSignal_LoadPreset = "LoadPreset";
const std::string BrowserToolbarPreset::sSignal_LoadPresetMulti = "LoadPresetMulti";
const std::string BrowserToolbarPreset::sSignal_StartLoadPreset = "StartLoadPreset";
const std::string BrowserToolbarPreset::sSignal_StartLoadPresetMulti = "StartLoadPresetMulti";
const std::string BrowserToolbarPreset::sSignal_StopLoadPreset = "StopLoadPreset";
const std::string BrowserToolbarPreset::sSignal_StopLoadPresetMulti = "StopLoadPresetMulti";
const std::string BrowserToolbarPreset::sSignal_StartLoadingOnAnotherInstrument =
    "StartLoadingSingleTonefieldOnAnotherInstrument";
const std::string BrowserToolbarPreset::sSignal_ChangeCurrentPresetName = "ChangeCurrentPresetName";
const std::string BrowserToolbarPreset::sSignal_ChangeCurrentPresetMultiName = "ChangeCurrentPresetMultiName";
const std::string BrowserToolbarPreset::sSignal_ChangeCurrentInstrumentName = "ChangeCurrentInstrumentName";
const std::string BrowserToolbarPreset::sSignal_SlotPresetNameChanged = "SlotX_PresetNameChanged";
const std::string BrowserToolbarPreset::sSignal_SlotInstrumentNameChanged = "SlotX_InstrumentNameChanged";
const std::string BrowserToolbarPreset::sSignal_OpenAudioSettings = "OpenAudioSettings";
const std::string BrowserToolbarPreset::sSignal_OpenAbout = "OpenAbout";

const std::string BrowserToolbarPreset::sSlot_GetNext = "GetNext";
const std::string BrowserToolbarPreset::sSlot_GetPrevious = "GetPrevious";
const std::string BrowserToolbarPreset::sSlot_NewPresetToLoad = "NewPresetToLoad";
const std::string BrowserToolbarPreset::sSlot_ConvertSingleToMulti = "ConvertSingleToMulti";
const std::string BrowserToolbarPreset::sSlot_ConvertSingleToMultiWithoutDuplicatingChild =
    "ConvertSingleToMultiWithoutDuplicatingChild";
const std::string BrowserToolbarPreset::sSlot_ConvertMultiToSingle = "ConvertMultiToSingle";
const std::string BrowserToolbarPreset::sSlot_ConvertSingleToMultiUsingSlots = "ConvertSingleToMultiUsingSlots";
const std::string BrowserToolbarPreset::sSlot_ResultListChanged = "ResultListChanged";
const std::string BrowserToolbarPreset::sSlot_ResetSlot = "ResetSlot";
const std::string BrowserToolbarPreset::sSlot_SaveSlot = "SaveSlot";
const std::string BrowserToolbarPreset::sSlot_SaveAs = "SaveAs";
const std::string BrowserToolbarPreset::sSlot_SetSlotEdited = "SetSlotEdited";
const std::string BrowserToolbarPreset::sSlot_SetAudioSettingsEnabled = "SetAudioSettingsEnabled";
const std::string BrowserToolbarPreset::sSlot_SetPresetName = "SetPresetName";

namespace
{
const std::string kMissingButtons = "Missing mandatory button in toolbar. ";
const std::string kProductName = "Tone Field 2";

juce::String textOf (const std::string& text)
{
    // Names are held as UTF-8. The juce::String constructor taking a plain char pointer expects
    // ASCII, so accented names would come out wrong without this conversion.
    return juce::String::fromUTF8 (text.c_str());
}
} // namespace

// Blocks until the dialog is closed. A cancelled dialog gives an empty string, so callers must
// test for that before writing.
std::string FileSaveChooser::ChooseFileToSave (const std::string& title, const juce::File& initialFile,
                                               const std::string& pattern)
{
    juce::FileChooser chooser (textOf (title), initialFile, textOf (pattern), true);
    // The argument makes the dialog ask for confirmation before an existing file is chosen as the
    // target.
    if (! chooser.browseForFileToSave (true))
        return {};
    return chooser.getResult().getFullPathName().toStdString();
}

//==============================================================================
BrowserToolbarPreset::BrowserToolbarPreset (const std::string& name, IPresetManager& presetManager,
                                            const std::string& exportExtension, unsigned slot, InstrumentId product)
    : SmartComponent (name)
    , ISmartComponentListener (name + "_Listener")
    , mPresetManager (presetManager)
    , mSlot (slot)
    , mProduct (product)
    , mExportExtension (exportExtension)
    , mTypeMenu (presetManager, PresetBrowserController::kAnyMode)
{
    using namespace DeclarativeUI;
    // Each signal is registered with the address of a member and a tag for its argument types. The
    // tag has to match the way the member is called: the two slot name signals, for instance, are
    // sent with a text and an index and are tagged e_void_string_int.
    RegisterSignal (sSignal_LoadPreset, e_void_void, &mSignalLoadPreset);
    RegisterSignal (sSignal_LoadPresetMulti, e_void_void, &mSignalLoadPresetMulti);
    RegisterSignal (sSignal_StartLoadPreset, e_void_void, &mSignalStartLoadPreset);
    RegisterSignal (sSignal_StartLoadPresetMulti, e_void_void, &mSignalStartLoadPresetMulti);
    RegisterSignal (sSignal_StopLoadPreset, e_void_void, &mSignalStopLoadPreset);
    RegisterSignal (sSignal_StopLoadPresetMulti, e_void_void, &mSignalStopLoadPresetMulti);
    RegisterSignal (sSignal_StartLoadingOnAnotherInstrument, e_void_void, &mSignalStartLoadingOnAnotherInstrument);
    RegisterSignal (sSignal_ChangeCurrentPresetName, e_void_string, &mSignalChangeCurrentPresetName);
    RegisterSignal (sSignal_ChangeCurrentPresetMultiName, e_void_string, &mSignalChangeCurrentPresetMultiName);
    RegisterSignal (sSignal_ChangeCurrentInstrumentName, e_void_string, &mSignalChangeCurrentInstrumentName);
    RegisterSignal (sSignal_SlotPresetNameChanged, e_void_string_int, &mSignalSlotPresetNameChanged);
    RegisterSignal (sSignal_SlotInstrumentNameChanged, e_void_string_int, &mSignalSlotInstrumentNameChanged);
    RegisterSignal (sSignal_OpenAudioSettings, e_void_void, &mSignalOpenAudioSettings);
    RegisterSignal (sSignal_OpenAbout, e_void_void, &mSignalOpenAbout);

    // The two stepping slots take a double because they are connected to the value signal of
    // controlled buttons; LoadNext and LoadPrevious decide which values count as a press.
    RegisterSlot (sSlot_GetNext, std::function<void (double)> ([this] (double value)
                                                               { LoadNext (value); }));
    RegisterSlot (sSlot_GetPrevious, std::function<void (double)> ([this] (double value)
                                                                   { LoadPrevious (value); }));
    RegisterSlot (sSlot_NewPresetToLoad, std::function<void (const std::string&, int)> ([this] (const std::string& path, int target)
                                                                                        { NewPresetToLoad (path, target); }));
    RegisterSlot (sSlot_ConvertSingleToMulti, std::function<void()> ([this]
                                                                     { mPresetManager.ConvertCurrentEditedPresetFromSingleToMulti (true); }));
    RegisterSlot (sSlot_ConvertSingleToMultiWithoutDuplicatingChild,
                  std::function<void()> ([this]
                                         { mPresetManager.ConvertCurrentEditedPresetFromSingleToMulti (false); }));
    RegisterSlot (sSlot_ConvertMultiToSingle,
                  std::function<void()> ([this]
                                         { mPresetManager.ConvertCurrentEditedPresetFromMultiToSingle(); }));
    RegisterSlot (sSlot_ConvertSingleToMultiUsingSlots, std::function<void()> ([this]
                                                                               { ConvertSingleToMultiUsingSlots(); }));
    RegisterSlot (sSlot_ResultListChanged, std::function<void()> ([this]
                                                                  { ResultListChanged(); }));
    // Negative targets are dropped here because the cast would turn -1 into a huge slot number.
    // Target 0 has no effect either, since LoadPreset ignores slot 0 with an empty path; targets
    // from 1 up reach the loader with the empty path.
    RegisterSlot (sSlot_ResetSlot, std::function<void (int)> ([this] (int target)
                                                              { if (target >= 0) LoadPreset (static_cast<unsigned> (target), {}); }));
    RegisterSlot (sSlot_SaveSlot, std::function<void (int)> ([this] (int target)
                                                             { if (target >= 0) Save (true, static_cast<unsigned> (target)); }));
    // Saving as uses the same method as SaveSlot, with the target fixed to slot 0.
    RegisterSlot (sSlot_SaveAs, std::function<void()> ([this]
                                                       { Save (true, 0); }));
    RegisterSlot (sSlot_SetSlotEdited, std::function<void (int)> ([this] (int target)
                                                                  { if (target >= 0) mPresetManager.SetSlotEdited (static_cast<std::uint32_t> (target)); }));
    RegisterSlot (sSlot_SetAudioSettingsEnabled,
                  std::function<void (int)> ([this] (int value)
                                             { mAudioSettingsEnabled = value > 0; }));
    RegisterSlot (sSlot_SetPresetName, std::function<void (const std::string&, int)> ([this] (const std::string& text, int target)
                                                                                      { if (target >= 0) mPresetManager.SetPresetName (text, static_cast<std::uint32_t> (target)); }));

    // Listening starts after the signals and slots are registered, because a notification may send
    // those signals straight away. From here on callbacks can arrive before the buttons are bound,
    // which is why the handlers test the button pointers for null.
    mPresetManager.AddListener (this);
}

BrowserToolbarPreset::~BrowserToolbarPreset()
{
    // A pending delayed load must not fire while the toolbar is being taken apart, as the callback
    // uses the preset manager and the stored path.
    stopTimer();
    // If a button is missing, UpdateAfterChildrenLoading threw before adding any listener, so
    // there is nothing to remove. The check also writes an error to the log in that case.
    if (IsMandatoryButtonsDefined())
        for (auto* button : {mTypeButton, mPresetButton, mSettingsButton, mPreviousButton, mNextButton})
            button->RemoveListener (this);
    mPresetManager.RemoveListener (this);
}

// Builds a toolbar from its UI description element and returns it as a bare new object, so the
// caller has to take ownership. The slot and the product come from the shared description state,
// not from attributes.
DeclarativeUI::SmartComponent* BrowserToolbarPreset::Create (const void* handle, const std::string& name,
                                                             IPresetManager& presetManager,
                                                             const DeclarativeUI::SShared& shared,
                                                             SResolutionAccess resolutions)
{
    const auto* node = AsXmlNode (handle);
    const auto* style = GetElementStyle (node, shared);
    const std::string extension =
        SubstituteText (AttributeText (GetFirstAttribute (sTagAttribute_ExportExtension, node, style)), shared);
    const int itemHeight = ElementAttributes (node, name, shared, style).IntExpression (sTagAttribute_PopupItemHeight, 0);

    auto* toolbar = new BrowserToolbarPreset (name, presetManager, extension, shared.mSlot, shared.mProduct);
    // The height is still in pixels at this point. UpdateAfterChildrenLoading turns it into a
    // share of the toolbar's height, so it has to be set before the children are bound.
    toolbar->SetPopupMenuItemHeight (itemHeight);
    toolbar->SetUIBuilderRef (std::move (resolutions));
    return toolbar;
}

//==============================================================================
PresetBrowserController& BrowserToolbarPreset::controller() const
{
    // The cast gives null both when there is no catalogue and when it is of another kind, so both
    // cases throw the same error. ResultListChanged does its own cast because it must return
    // quietly instead.
    auto* catalogue = dynamic_cast<PresetBrowserController*> (mPresetManager.GetPresetCatalogue());
    if (catalogue == nullptr)
        throw std::runtime_error ("The preset Browser Controller hasn't been created yet");
    return *catalogue;
}

int BrowserToolbarPreset::popupItemHeight() const
{
    // Scales the menu rows with the toolbar: a row of 25 in a toolbar loaded at height 50 gives a
    // ratio of 0.5, and at height 75 the result is 37.5, cut to 37. A ratio of 0 gives 0, which
    // leaves the row height to JUCE's default.
    return static_cast<int> (std::trunc (static_cast<float> (getHeight()) * mItemHeightRatio));
}

bool BrowserToolbarPreset::IsMandatoryButtonsDefined() const
{
    if (mTypeButton != nullptr && mPresetButton != nullptr && mSettingsButton != nullptr && mPreviousButton != nullptr
        && mNextButton != nullptr)
        return true;
    // This is not a silent test: each failing call adds a log entry, so avoid calling it from code
    // that runs often.
    logger().buildLog ("internal", eLogError, kMissingButtons);
    return false;
}

void BrowserToolbarPreset::showError (const std::string& message) const
{
    ErrorMessageDialog dialog (textOf (message));
    dialog.SetWindowTitle ("Error");
    dialog.SetLabelDescription (textOf (message), -1);
    dialog.ShowDialogModalAndClose();
}

//==============================================================================
void BrowserToolbarPreset::UpdateAfterChildrenLoading()
{
    // A child that is absent and a child that is not a Button both come back as null, and both
    // lead to the exception below.
    const auto find = [this] (const std::string& title)
    { return dynamic_cast<Button*> (GetChild (title, false, 0)); };
    mTypeButton = find (sButtonType);
    mPresetButton = find (sButtonPreset);
    mSettingsButton = find (sButtonSettings);
    mPreviousButton = find (sButtonPrevious);
    mNextButton = find (sButtonNext);
    if (! IsMandatoryButtonsDefined())
        throw CException ("Missing at least one mandatory button", __FILE__, __LINE__);

    auto* next = dynamic_cast<ButtonControlled*> (mNextButton);
    auto* previous = dynamic_cast<ButtonControlled*> (mPreviousButton);
    // The value signals are connected only if both arrows are controlled buttons. With plain
    // buttons, stepping works through the click listener alone.
    if (next != nullptr && previous != nullptr)
    {
        const auto& signal = SmartComponent::sSignal_ParameterValueChanged;
        // A failed connection stops the loading with an exception that names the signal and the
        // slot, rather than leaving an arrow that ignores its controller.
        if (! DeclarativeUI::SignalConnector (next, this).Connect (signal, sSlot_GetNext))
            throw CException ("Cannot connect signal " + signal + " from ButtonControlled Next to slot " + sSlot_GetNext
                                  + " from BrowserToolbarPreset",
                              __FILE__, __LINE__);
        if (! DeclarativeUI::SignalConnector (previous, this).Connect (signal, sSlot_GetPrevious))
            throw CException ("Cannot connect signal " + signal + " from ButtonControlled Previous to slot "
                                  + sSlot_GetPrevious + " from BrowserToolbarPreset",
                              __FILE__, __LINE__);
    }

    for (auto* button : {mTypeButton, mPresetButton, mSettingsButton, mPreviousButton, mNextButton})
        button->AddListener (this);

    mTypeButton->SetText (PresetPopupMenu::kAllTypes);
    mTypeButton->repaint();
    // The ratio is fixed at the height the toolbar has when loaded: 24 pixels in a toolbar 60 high
    // give 0.4. The test avoids a division by zero when the toolbar has no height yet.
    mItemHeightRatio = getHeight() > 0 ? static_cast<float> (mPopupItemHeight) / static_cast<float> (getHeight()) : 0.0f;
    loadMenuIcons();

    // In the product the name only shows: a click opens nothing, and it looks as it did.
    if (mProduct == kInstrumentToneField)
        mPresetButton->setInterceptsMouseClicks (false, false);
}

// Finishes the set-up that needs the whole component tree, since the browser and the save popup
// live outside this toolbar. It throws when either is absent or of another type, and must run
// after the buttons are bound.
void BrowserToolbarPreset::InitAfterAllGUILoaded (DeclarativeUI::SmartComponent* root)
{
    if (root != nullptr)
        mBrowser = dynamic_cast<PresetBrowser*> (root->GetChild (PresetBrowser::sComponentMandatoryName, true, 0));
    if (mBrowser == nullptr)
        throw std::runtime_error ("Mandatory component preset browser not found in BrowserToolbarPreset");
    // The browser is given the manager's mode before the first refresh below reaches it.
    mBrowser->SetSoundDesignModeActive (mPresetManager.IsSoundDesignModeActive());

    mSavePopup = dynamic_cast<PresetSavePopup*> (root->GetChild (PresetSavePopup::sComponentMandatoryName, true, 0));
    if (mSavePopup == nullptr)
        throw std::runtime_error ("Mandatory component preset save popup not found in BrowserToolbarPreset");

    // PresetManagerChanged returns at once while the browser is unknown, so earlier calls of it
    // had no effect. This one shows the current preset's name, passes the preset to the browser if
    // this is the slot 0 toolbar, and sends the first round of signals.
    PresetManagerChanged();

    // A catalogue that could not be opened is the damage to report; one still
    // filling in the background (every start of the plug-in) is not.
    if (isVisible() && ! controller().getDatabase().isInitialized())
        showError ("Some critical files are corrupted. Please reinstall your plugin.");
}

void BrowserToolbarPreset::onSmartComponentClicked (DeclarativeUI::SmartComponent* component, const juce::MouseEvent&)
{
    // Without this test a null component would compare equal to a button pointer that is still
    // null, and the branch would then use that pointer.
    if (component == nullptr)
        return;
    if (component == mSettingsButton)
    {
        // The menu opens only when the click has switched the button on; the click that switches
        // it off does nothing here.
        if (mSettingsButton->GetToggleState())
            OpenSettingsMenu();
    }
    else if (component == mNextButton)
        LoadNext (1.0);
    else if (component == mPreviousButton)
        LoadPrevious (1.0);
    else if (component == mTypeButton)
        OpenTypeList();
    else if (component == mPresetButton)
    {
        // OpenResultList returns after the menu has closed, so the button looks pressed for as
        // long as the menu is shown.
        mPresetButton->SetToggleState (true);
        OpenResultList();
        mPresetButton->SetToggleState (false);
    }
}

//==============================================================================
void BrowserToolbarPreset::LoadPreset (unsigned slot, const std::string& path)
{
    // Slot 0 without a path has nothing to load. Other slots may pass an empty path, which is how
    // the ResetSlot slot uses this method.
    if (slot == 0 && path.empty())
        return;
    auto& loader = mPresetManager.GetLoader();
    // This must come first: the mode, the slot change and the pending id read below come from the
    // loader and describe the load being prepared here.
    const auto result = loader.InitPresetToLoad (slot, path, mProduct);
    if (result == PresetLoader::kReady)
    {
        if (mNextButton != nullptr)
            mNextButton->SetToggleState (false);
        if (mPreviousButton != nullptr)
            mPreviousButton->SetToggleState (false);
        // PresetCurrentChanged makes the same test on the loader's pending preset, so a start
        // signal is paired with the stop signal of the same kind.
        if (loader.GetPresetLoading().id.mode == PresetDataId::Multi)
            mSignalStartLoadPresetMulti();
        else
            mSignalStartLoadPreset();
        if (loader.HaveSlotsChanged())
            mSignalStartLoadingOnAnotherInstrument();
        const auto& pending = loader.GetPresetLoading().id;
        // A pending load is recognised by a name and a pack that are both filled in. The loader's
        // timer step is then called directly, after the start signals have gone out, instead of
        // waiting for a tick.
        if (! pending.name.empty() && ! pending.pack.empty())
            loader.timerCallback();
        return;
    }
    // A hidden toolbar fails without a dialog, so no message appears for something the user cannot
    // see.
    if (! isVisible())
        return;
    // Any result other than ready or file not found is reported as a preset that needs a newer
    // version.
    if (result == PresetLoader::kFileNotFound)
        showError ("The preset file was not found on disk.");
    else
        showError ("This preset can't be opened in this version of " + kProductName
                   + ".\nPlease update to the latest version.");
}

// Resolves a path coming from another component and loads it into the given slot. An absolute
// path, or any path that already leads to a file, is used as it is; otherwise the path is placed
// under the presets folder.
void BrowserToolbarPreset::NewPresetToLoad (const std::string& path, int slot)
{
    // Slot 0 addresses the whole preset, so a toolbar bound to a single slot, say 2, may not
    // replace it.
    if (slot == 0 && mSlot != 0)
    {
        logger().buildLog ("preset", eLogWarning, "Cannot load a preset on slot 0 in other toolbar than the main ones");
        return;
    }
    // Has to precede the cast to unsigned at the end, where -1 would become a very large slot
    // number.
    if (slot < 0)
        return;
    // Catalogue and playlist paths are relative to the presets root.
    // The root comes without a trailing separator: joined as a path, not glued on.
    std::string resolved = path;
    // An empty path stays empty. Joined with the root it would become a folder name, and
    // LoadPreset would no longer recognise it as having no path.
    if (! resolved.empty() && ! juce::File (textOf (resolved)).existsAsFile())
    {
        resolved = GetPresetsDatabaseFolder();
        AppendPathElement (resolved, path);
    }
    LoadPreset (static_cast<unsigned> (slot), resolved);
}

void BrowserToolbarPreset::LoadNext (double value)
{
    // A controlled button reports its value on change, so zero, as after a release, must not step
    // again. A mouse click passes 1.0 and always gets through.
    if (value <= 0.0)
        return;
    logger().buildLog ("preset", eLogNotice, "Load Next Preset - val:", value);
    const int row = controller().getNext();
    if (row == -1 || mBrowser == nullptr)
        return;
    // The row is selected before the timer is restarted, because PreviousNextReloadTimer takes the
    // name and the path from the model's selection.
    mBrowser->UpdateResultListSelect (row);
    PreviousNextReloadTimer();
}

void BrowserToolbarPreset::LoadPrevious (double value)
{
    if (value <= 0.0)
        return;
    logger().buildLog ("preset", eLogNotice, "Load Previous Preset - val:", value);
    const int row = controller().getPrevious();
    // With no row to step back to, the method returns before touching the timer, so a load already
    // waiting from an earlier press still takes place.
    if (row == -1 || mBrowser == nullptr)
        return;
    mBrowser->UpdateResultListSelect (row);
    PreviousNextReloadTimer();
}

// Shows the selected preset at once but delays its load, so that quick stepping stays responsive.
// The model's selection must already be up to date when this is called.
void BrowserToolbarPreset::PreviousNextReloadTimer()
{
    const auto& model = controller().getModel();
    // The path is taken now rather than when the timer fires, so the load matches the name put on
    // the button below.
    mPendingPresetPath = model.getSelectedPresetPath();
    const auto& selected = model.getSelectedPreset();
    logger().buildLog ("preset", eLogNotice, "PreviousNextReloadTimer Selected : ", selected.pack, ",", selected.name);
    if (mPresetButton != nullptr)
    {
        mPresetButton->SetText (selected.name);
        mPresetButton->repaint();
    }
    // Each call starts the wait afresh. Three presses, each within kPreviousNextDelayMs of the one
    // before, therefore load the third preset and skip the first two.
    stopTimer();
    startTimer (kPreviousNextDelayMs);
}

void BrowserToolbarPreset::timerCallback()
{
    // A JUCE timer repeats until it is stopped, so without this the same preset would be loaded
    // again and again. An empty pending path is harmless, as LoadPreset returns for slot 0.
    stopTimer();
    LoadPreset (0, mPendingPresetPath);
}

//==============================================================================
void BrowserToolbarPreset::OpenResultList()
{
    auto& catalogue = controller();
    juce::PopupMenu menu;
    const auto& rows = catalogue.getResultList();
    // The rows are not read once the menu shows: its modal loop may run a query that replaces them.
    const std::size_t count = rows.size();
    // Item ids are the row plus one because JUCE returns 0 for a dismissed menu. Rows without a
    // name are left out but keep their number, so id 5 still means row 4 when row 2 was skipped.
    for (std::size_t i = 0; i < count; ++i)
        if (! rows[i].name.empty())
            menu.addItem (static_cast<int> (i) + 1, textOf (rows[i].name), true, false);

    auto options = juce::PopupMenu::Options().withStandardItemHeight (popupItemHeight());
    if (mPresetButton != nullptr)
        options = options.withTargetComponent (mPresetButton).withMinimumWidth (mPresetButton->getWidth());
    const int chosen = PopupMenuSeam::Get().Show (menu, options);
    if (chosen <= 0)
        return;
    // The bound is the count taken before the menu opened, matching the ids that were handed out.
    if (chosen <= static_cast<int> (count))
        catalogue.setSelectedPresetInModel (chosen - 1);
    PreviousNextReloadTimer();
}

// Opens the type menu and turns the choice into a filter, a button text and a selected preset.
// Which part of the menu the choice came from decides how the filters change.
void BrowserToolbarPreset::OpenTypeList()
{
    if (mBrowser == nullptr || mTypeButton == nullptr)
        return;
    mTypeMenu.SetAttachedComponent (mTypeButton);
    mTypeMenu.SetItemWidth (mTypeButton->getWidth());
    mTypeMenu.SetItemHeight (popupItemHeight());

    mTypeButton->SetToggleState (true);
    const int chosen = mTypeMenu.ShowPopupMenu (PresetPopupMenu::kTypesMenu, true);
    mTypeButton->SetToggleState (false);
    if (chosen < 1)
        return;

    // The menu remembers the preset behind the chosen item; its type is used for the filter and
    // the id for the selection.
    const PresetDataId id = mTypeMenu.GetSelectedPresetDataId().first;
    auto& catalogue = controller();
    const auto index = static_cast<std::size_t> (chosen - 1);
    const auto allStart = mTypeMenu.GetAllTypesStart();
    // The menu has three consecutive ranges. With a start of 3 and a count of 10, indices 0 to 2
    // leave the filters alone, 3 to 12 clear them for all types, and 13 onwards filter by the
    // preset's own type. A choice of 14 is index 13 and so falls in the last range.
    if (index >= allStart && index < allStart + mTypeMenu.GetAllTypesCount())
    {
        mTypeButton->SetText (PresetPopupMenu::kAllTypes);
        mTypeButton->repaint();
        mBrowser->clearFilterPresetList (true);
    }
    else if (index >= allStart + mTypeMenu.GetAllTypesCount())
    {
        // The playlist selection is dropped first, because ResultListChanged lets a selected
        // playlist take precedence over the types when it names the button.
        if (auto* playlists = catalogue.getPlaylistsComponent())
        {
            playlists->clearSelection();
            playlists->SelectPlaylistOnGuiSide (-1);
        }
        // The order matters: old filters are cleared, then the one type is selected, and only then
        // is the list filtered with it.
        mBrowser->clearFilterPresetList (true);
        if (auto* types = catalogue.getTypesComponent())
            types->SetSelected ({id.type});
        mBrowser->filterResultList (true);
        mTypeButton->SetText (id.type);
        mTypeButton->repaint();
    }
    // The preset is selected after the list has its new content, and before the timer call below,
    // which reads the selection.
    mBrowser->setSelectedPreset (id, catalogue.getPresetPath (id));
    PreviousNextReloadTimer();
}

// Gives the type button a text that sums up what the result list shows: the playlist's name, a
// single type, a general filter text or all types.
void BrowserToolbarPreset::ResultListChanged()
{
    if (mTypeButton == nullptr)
        return;
    auto* catalogue = dynamic_cast<PresetBrowserController*> (mPresetManager.GetPresetCatalogue());
    if (catalogue == nullptr)
        return;
    const std::string search = mBrowser != nullptr ? mBrowser->getFilterText() : std::string();

    // A playlist counts only while the catalogue is in playlist mode and an entry is selected; an
    // index of -1 means none.
    auto* playlists = dynamic_cast<PlaylistComponent*> (catalogue->getPlaylistsComponent());
    const bool playlistSelected = playlists != nullptr && catalogue->IsPlaylistMode()
        && static_cast<int> (playlists->GetSelectedPlaylist()) != -1;
    if (playlistSelected)
        mTypeButton->SetText (playlists->GetPlaylist (playlists->GetSelectedPlaylist()).name);
    else
    {
        // Widgets may be absent, in which case they count as having nothing selected.
        const auto countOf = [] (ISmartFilledComponent* widget)
        { return widget == nullptr ? std::size_t{0} : widget->GetSelectedNames().size(); };
        const auto types = catalogue->getTypesComponent() != nullptr
            ? catalogue->getTypesComponent()->GetSelectedNames()
            : std::vector<std::string>();
        // One type alone does not count as a filter, since its name says enough. Type "Bass" by
        // itself shows "Bass"; "Bass" with "Lead", or "Bass" with a search text, shows the filter
        // text; no selection at all shows the text for all types.
        const bool filtered = types.size() > 1 || ! search.empty() || countOf (catalogue->getFactoryPacksComponent()) > 0
            || countOf (catalogue->getUserPacksComponent()) > 0 || countOf (catalogue->getCharacteristicsComponent()) > 0
            || countOf (catalogue->getInstrumentsComponent()) > 0;
        if (filtered)
            mTypeButton->SetText (PresetPopupMenu::kFilter);
        else if (types.size() == 1)
            mTypeButton->SetText (types.front());
        else
            mTypeButton->SetText (PresetPopupMenu::kAllTypes);
    }
    mTypeButton->repaint();
}

//==============================================================================
PresetDataId BrowserToolbarPreset::GetCurrentToolbarPreset() const
{
    const auto& current = mPresetManager.GetCurrentPreset();
    // Toolbar slots count from 1 and children from 0, so slot 2 shows children[1]. Slot 0, or a
    // slot beyond the children present, falls back to the preset as a whole; testing for 1 first
    // also keeps the subtraction from wrapping.
    if (mSlot >= 1 && current.children.size() >= mSlot)
        return current.children[mSlot - 1];
    return current.id;
}

std::vector<PresetDataId> BrowserToolbarPreset::GetCurrentToolbarPresetChild() const
{
    const auto& current = mPresetManager.GetCurrentPreset();
    // Uses the same numbering as GetCurrentToolbarPreset, but returns the group below that slot.
    // If there is no such group, the direct children of the current preset are returned.
    if (mSlot >= 1 && current.childGroups.size() >= mSlot)
        return current.childGroups[mSlot - 1];
    return current.children;
}

void BrowserToolbarPreset::PresetManagerChanged()
{
    if (mBrowser == nullptr)
        return;
    repaint();
    PresetCurrentChanged();
}

// Brings the toolbar in line with a preset that has become current. It updates the text, then the
// browser, then sends the stop, load and name signals in that order, and finally enables the
// controls again.
void BrowserToolbarPreset::PresetCurrentChanged()
{
    if (mPresetButton != nullptr)
    {
        mPresetButton->SetText (GetCurrentToolbarPreset().name + mPresetManager.GetModifiedText());
        mPresetButton->repaint();
    }
    // Only the toolbar for slot 0 moves the browser's selection; toolbars bound to a slot just
    // update themselves.
    if (mSlot == 0 && mBrowser != nullptr)
    {
        // The browser lists the part a product single plays, not the single itself.
        const auto& current = mPresetManager.GetCurrentPreset();
        PresetDataId id = current.id;
        // The replacement needs at least one child; a product single without parts is passed on
        // under its own id.
        if (id.instrument == kInstrumentToneField && id.mode == PresetDataId::Single && ! current.children.empty())
            id = current.children.front();
        mBrowser->PresetCurrentChanged (id);
    }
    if (mPresetManager.GetLoader().GetPresetLoading().id.mode == PresetDataId::Multi)
        mSignalStopLoadPresetMulti();
    else
        mSignalStopLoadPreset();
    TrigSignalsForPresetLoad();
    for (auto* button : {mNextButton, mPreviousButton})
        if (button != nullptr)
            button->setEnabled (true);
    setEnabled (true);
}

void BrowserToolbarPreset::PresetModified (const PresetDataId& id, bool childModified)
{
    // When a part was changed, the id is not used for the text: the button keeps the name of the
    // preset this toolbar stands for.
    const std::string base = childModified ? GetCurrentToolbarPreset().name : id.name;
    const std::string text = base + mPresetManager.GetModifiedText();
    // Repeated edits usually leave the text the same, so the repaint is skipped then. The name
    // signals below are sent regardless.
    if (mPresetButton != nullptr && mPresetButton->GetText() != text)
    {
        mPresetButton->SetText (text);
        mPresetButton->repaint();
    }
    TrigSignalsForPresetNameChanged();
}

void BrowserToolbarPreset::TrigSignalsForPresetLoad()
{
    // Tests the preset this toolbar shows, so a slot toolbar can report a single while the current
    // preset as a whole is a multi.
    if (GetCurrentToolbarPreset().mode != PresetDataId::Single)
        mSignalLoadPresetMulti();
    else
        mSignalLoadPreset();
    TrigSignalsForPresetNameChanged();
}

void BrowserToolbarPreset::TrigSignalsForPresetNameChanged()
{
    const auto shown = GetCurrentToolbarPreset();
    const std::string text = shown.name + mPresetManager.GetModifiedText();
    if (shown.mode == PresetDataId::Multi)
        mSignalChangeCurrentPresetMultiName (text);
    else
        mSignalChangeCurrentPresetName (text);

    // What follows describes the whole preset, so slot toolbars stop here and the details are not
    // sent once per toolbar.
    if (mSlot != 0)
        return;
    const auto& current = mPresetManager.GetCurrentPreset();
    if (current.id.mode == PresetDataId::Multi)
    {
        // The index sent is the child's position from 0, while toolbars number their slots from 1:
        // index 0 belongs to the toolbar with slot 1.
        for (std::size_t i = 0; i < current.children.size(); ++i)
        {
            mSignalSlotPresetNameChanged (current.children[i].name, static_cast<int> (i));
            mSignalSlotInstrumentNameChanged (GetInstrumentName (current.children[i].instrument), static_cast<int> (i));
        }
    }
    // A product Single names its instrument through its part; before one is
    // loaded (the start-up preset) it has no instrument to name yet.
    else if (current.id.instrument != kInstrumentNone
             && (current.id.instrument != kInstrumentToneField || ! current.children.empty()))
        mSignalChangeCurrentInstrumentName (GetInstrumentName (current.GetSingleInstrumentId()));
}

void BrowserToolbarPreset::ConvertSingleToMultiUsingSlots()
{
    const auto& pending = mPresetManager.GetLoader().GetPresetLoading().id;
    // The same name and pack test that LoadPreset uses; converting now would change the preset
    // underneath the load in progress.
    if (! pending.name.empty() && ! pending.pack.empty())
    {
        logger().buildLog ("preset", eLogWarning, "Cannot convert to multi during a preset load");
        return;
    }
    mPresetManager.ConvertSingleToMultiUsingSlots();
    // The converted preset no longer corresponds to a row, so the selection is cleared in the
    // model and, with -1, in the visible list as well.
    controller().getModel().unselectedPreset();
    if (mBrowser != nullptr)
        mBrowser->UpdateResultListSelect (-1);
    mPresetManager.GetLoader().Reset();
}

//==============================================================================
void BrowserToolbarPreset::cpaintOverChildren (juce::Graphics& g) const
{
    if (mPresetButton == nullptr || mProduct != kInstrumentToneField)
        return;
    const int h = mPresetButton->getHeight();
    const int w = mPresetButton->getWidth();
    const int x = mPresetButton->getX();
    const int y = mPresetButton->getY();
    // Both marks and a gap before them fit in kMarksShareOfHeight of h.
    const int d = h / 5;
    // Being half of d, e centres the rings vertically. With h 50 and w 200, d is 10 and e is 5:
    // the rings start 20 below the button's top, the first at x + 185, leaving 5 free on the
    // right, and the second at x + 180, covering half of the first.
    const int e = h / 10;
    g.setColour (mPresetButton->GetTextColour());
    const auto ring = [&] (int left)
    { g.drawEllipse (static_cast<float> (left), static_cast<float> (y + h / 2 - e), static_cast<float> (d),
                     static_cast<float> (d), 1.5f); };
    ring (x + w - d - e);
    if (mPresetManager.GetCurrentPreset().id.mode == PresetDataId::Multi)
        ring (x + w - d - e - e);
}

} // namespace JuceQuorvelLib
} // namespace Quorvel
