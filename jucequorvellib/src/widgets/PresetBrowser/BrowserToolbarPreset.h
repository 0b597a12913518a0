#pragma once

#include "DeclarativeUI/ISmartComponentListener.h"
#include "DeclarativeUI/PlatformSeam.h"
#include "DeclarativeUI/SResolution.h"
#include "DeclarativeUI/SShared.h"
#include "DeclarativeUI/SmartComponent.h"
#include "PresetManager/IPresetManager.h"
#include "widgets/PresetBrowser/PresetPopupMenu.h"
#include "widgets/PresetBrowser/PresetSavePopup.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <string>
#include <vector>

namespace Quorvel
{
namespace JuceQuorvelLib
{
class Button;
class PresetBrowser;
struct PresetExchangeResult;

/** Asks the user where to write a file and waits for the answer. The real one
    runs the desktop's save dialog, which asks before overwriting; tests
    install one that answers at once. */
class IFileSaveChooser
{
public:
    virtual ~IFileSaveChooser() = default;

    /** The chosen path, empty when the user cancelled. */
    virtual std::string ChooseFileToSave (const std::string& title, const juce::File& initialFile,
                                          const std::string& pattern) = 0;
};

/** The toolkit's synchronous native save dialog (modal loops are enabled in this build). */
class FileSaveChooser : public IFileSaveChooser
{
public:
    std::string ChooseFileToSave (const std::string& title, const juce::File& initialFile,
                                  const std::string& pattern) override;
};

/** Where the toolbar reaches the save dialog. */
using FileSaveChooserSeam = DeclarativeUI::PlatformSeam<IFileSaveChooser, FileSaveChooser>;

/** The strip above the preset browser: it shows the playing preset's name
    (with the manager's modified mark) and a label for the current type or
    filter, steps through the browser's results, offers the results and the
    presets by type in pop-ups, and opens the settings menu (save, import,
    export, window size, audio settings, about). Every load it starts goes
    through the preset manager's timed loader and is announced by
    "StartLoadPreset" and "StopLoadPreset".

    A toolbar of slot 0 shows the current preset and makes the browser follow
    it; one of slot N shows child N of the current preset. Message thread only;
    its menus and dialogs run modal loops. */
class BrowserToolbarPreset : public DeclarativeUI::SmartComponent
    , public DeclarativeUI::ISmartComponentListener
    , public IPresetManager::IListener
    , public SavePopupListener
    , public juce::Timer
{
public:
    static const std::string sTagNode;
    static const std::string sTagAttribute_ExportExtension;
    static const std::string sTagAttribute_PopupItemHeight;
    static const std::string sTagAttribute_EnableDelete;

    static const std::string sButtonType;
    static const std::string sButtonPreset;
    static const std::string sButtonSettings;
    static const std::string sButtonPrevious;
    static const std::string sButtonNext;

    static const std::string sSignal_LoadPreset;
    static const std::string sSignal_LoadPresetMulti;
    static const std::string sSignal_StartLoadPreset;
    static const std::string sSignal_StartLoadPresetMulti;
    static const std::string sSignal_StopLoadPreset;
    static const std::string sSignal_StopLoadPresetMulti;
    static const std::string sSignal_StartLoadingOnAnotherInstrument;
    static const std::string sSignal_ChangeCurrentPresetName;
    static const std::string sSignal_ChangeCurrentPresetMultiName;
    static const std::string sSignal_ChangeCurrentInstrumentName;
    static const std::string sSignal_SlotPresetNameChanged;
    static const std::string sSignal_SlotInstrumentNameChanged;
    static const std::string sSignal_OpenAudioSettings;
    static const std::string sSignal_OpenAbout;

    static const std::string sSlot_GetNext;
    static const std::string sSlot_GetPrevious;
    static const std::string sSlot_NewPresetToLoad;
    static const std::string sSlot_ConvertSingleToMulti;
    static const std::string sSlot_ConvertSingleToMultiWithoutDuplicatingChild;
    static const std::string sSlot_ConvertMultiToSingle;
    static const std::string sSlot_ConvertSingleToMultiUsingSlots;
    static const std::string sSlot_ResultListChanged;
    static const std::string sSlot_ResetSlot;
    static const std::string sSlot_SaveSlot;
    static const std::string sSlot_SaveAs;
    static const std::string sSlot_SetSlotEdited;
    static const std::string sSlot_SetAudioSettingsEnabled;
    static const std::string sSlot_SetPresetName;

    /** Settings menu ids. Packs and window sizes come from ranges that cannot
        meet, whatever the number of packs. */
    enum MenuId : int
    {
        kMenuSave = 1,
        kMenuSaveAs = 2,
        kMenuImport = 3,
        kMenuExportPreset = 4,
        kMenuAudioSettings = 5,
        kMenuAbout = 6,
        kMenuFirstResolution = 201,
        kMenuFirstPack = 100001
    };

    /** How long Previous and Next wait for another click before loading. */
    static constexpr int kPreviousNextDelayMs = 150;
    /** The right end of the preset-name button, as a share of its height,
        that the single and multi marks painted over it take: the name stops
        before it. */
    static constexpr float kMarksShareOfHeight = 0.5f;

    /** The window sizes the UI builder offers, which sits above this widget. */
    struct SResolutionAccess
    {
        std::function<std::vector<DeclarativeUI::SResolution>()> list;
        std::function<std::string()> current;
        std::function<void (const std::string&)> select;
    };

    /** product: the one the tree is built for; in it the preset name only shows
        and carries the single/multi rings. */
    BrowserToolbarPreset (const std::string& name, IPresetManager& presetManager, const std::string& exportExtension,
                          unsigned slot, InstrumentId product);
    ~BrowserToolbarPreset() override;

    /** The element "browser_toolbar_preset"; the slot is the one of the tree being built. */
    static DeclarativeUI::SmartComponent* Create (const void* node, const std::string& name,
                                                  IPresetManager& presetManager, const DeclarativeUI::SShared& shared,
                                                  SResolutionAccess resolutions);

    void SetPopupMenuItemHeight (int height) { mPopupItemHeight = height; }
    void SetUIBuilderRef (SResolutionAccess resolutions) { mResolutions = std::move (resolutions); }

    //==========================================================================
    void LoadPreset (unsigned slot, const std::string& path);
    void LoadNext (double value);
    void LoadPrevious (double value);
    void NewPresetToLoad (const std::string& path, int slot);
    void PreviousNextReloadTimer();
    void OpenResultList();
    void OpenTypeList();
    void ResultListChanged();
    void TrigSignalsForPresetLoad();
    void TrigSignalsForPresetNameChanged();
    bool IsMandatoryButtonsDefined() const;
    PresetDataId GetCurrentToolbarPreset() const;
    std::vector<PresetDataId> GetCurrentToolbarPresetChild() const;
    void ConvertSingleToMultiUsingSlots();

    //==========================================================================
    // Saving, the settings menu, import and export.
    void Save (bool askUser, unsigned slot);
    PresetDataId PrepareToSave (const PresetData& data, unsigned& slot) const;
    PresetData PostSave (const PresetDataId& id, const PresetData& data, unsigned slot) const;
    void OpenSettingsMenu();
    void ImportPresets();
    void ExportCurrentPreset();
    void ExportPack (const std::string& pack);

    //==========================================================================
    void UpdateAfterChildrenLoading() override;
    void InitAfterAllGUILoaded (DeclarativeUI::SmartComponent* root) override;
    void cpaintOverChildren (juce::Graphics& g) const override;
    void onSmartComponentClicked (DeclarativeUI::SmartComponent* component, const juce::MouseEvent& event) override;
    void PresetManagerChanged() override;
    void PresetCurrentChanged() override;
    void PresetModified (const PresetDataId& id, bool childModified) override;
    void timerCallback() override;
    void PopupSaveOk (const PresetDataId& id) override;

    unsigned GetSlot() const { return mSlot; }
    bool IsAudioSettingsEnabled() const { return mAudioSettingsEnabled; }
    const std::string& GetPendingPresetPath() const { return mPendingPresetPath; }
    Button* GetTypeButton() const { return mTypeButton; }
    Button* GetPresetButton() const { return mPresetButton; }
    Button* GetSettingsButton() const { return mSettingsButton; }
    Button* GetPreviousButton() const { return mPreviousButton; }
    Button* GetNextButton() const { return mNextButton; }
    PresetPopupMenu& GetTypeMenu() { return mTypeMenu; }

private:
    PresetBrowserController& controller() const;
    int popupItemHeight() const;
    void loadMenuIcons();
    void showError (const std::string& message) const;
    void reportExchange (const PresetExchangeResult& result) const;
    std::string instrumentName() const;
    std::string filePattern() const;
    std::vector<std::string> exportablePacks() const;
    PresetBrowserController::PacksFilter exportPacksFilter() const;
    InstrumentId exportInstrument() const;
    void selectSavedPreset();

    IPresetManager& mPresetManager;
    Button* mTypeButton = nullptr;
    Button* mPresetButton = nullptr;
    Button* mSettingsButton = nullptr;
    Button* mPreviousButton = nullptr;
    Button* mNextButton = nullptr;
    PresetBrowser* mBrowser = nullptr;
    PresetSavePopup* mSavePopup = nullptr;
    unsigned mSlot;
    InstrumentId mProduct;
    bool mAudioSettingsEnabled = false;
    unsigned mSavingSlot = 0;
    std::string mExportExtension;
    int mPopupItemHeight = 0;
    float mItemHeightRatio = 0.0f;
    PresetPopupMenu mTypeMenu;
    std::string mPendingPresetPath;
    SResolutionAccess mResolutions;

    juce::Drawable* mSaveIcon = nullptr;
    juce::Drawable* mSaveAsIcon = nullptr;
    juce::Drawable* mExportIcon = nullptr;
    juce::Drawable* mImportIcon = nullptr;
    juce::Drawable* mInfoIcon = nullptr;
    juce::Drawable* mZoomIcon = nullptr;
    juce::Drawable* mSettingsIcon = nullptr;

    DeclarativeUI::SignalOf<void()> mSignalLoadPreset;
    DeclarativeUI::SignalOf<void()> mSignalLoadPresetMulti;
    DeclarativeUI::SignalOf<void()> mSignalStartLoadPreset;
    DeclarativeUI::SignalOf<void()> mSignalStartLoadPresetMulti;
    DeclarativeUI::SignalOf<void()> mSignalStopLoadPreset;
    DeclarativeUI::SignalOf<void()> mSignalStopLoadPresetMulti;
    DeclarativeUI::SignalOf<void()> mSignalStartLoadingOnAnotherInstrument;
    DeclarativeUI::SignalOf<void (const std::string&)> mSignalChangeCurrentPresetName;
    DeclarativeUI::SignalOf<void (const std::string&)> mSignalChangeCurrentPresetMultiName;
    DeclarativeUI::SignalOf<void (const std::string&)> mSignalChangeCurrentInstrumentName;
    DeclarativeUI::SignalOf<void (const std::string&, int)> mSignalSlotPresetNameChanged;
    DeclarativeUI::SignalOf<void (const std::string&, int)> mSignalSlotInstrumentNameChanged;
    DeclarativeUI::SignalOf<void()> mSignalOpenAudioSettings;
    DeclarativeUI::SignalOf<void()> mSignalOpenAbout;

    JUCE_DECLARE_NON_COPYABLE (BrowserToolbarPreset)
};

} // namespace JuceQuorvelLib
} // namespace Quorvel
