#pragma once

#include "DeclarativeUI/ISmartComponentListener.h"
#include "DeclarativeUI/SmartComponent.h"
#include "PresetBrowser/PresetInfoController.h"
#include "PresetManager/IPresetManager.h"

#include <string>
#include <vector>

namespace Quorvel
{
namespace JuceQuorvelLib
{
class BrowserCombobox;
class Button;
class OkCancelDialog;
class PresetBrowser;
class SmartFilledComponent;
class TextBox;

/** The placeholder of a field on which the selected presets disagree. */
extern const std::string sMultipleSelection;

/** The panel that shows the metadata of the presets selected in the browser's
    results and lets the user edit them: name, sound designer, type, pack,
    comment, favourite and characteristics; it also deletes them and shows an
    unsaved new multi. Several presets are edited together: a field on which
    they differ stays empty and, left empty, changes nobody. Factory presets
    are read-only outside sound-design mode. The data work is the controller's;
    the panel only binds its parts and asks. Message thread only; its dialogs
    run modal loops. */
class PresetInfoViewer : public DeclarativeUI::SmartComponent
    , public DeclarativeUI::ISmartComponentListener
    , public IPresetManager::IListener
{
public:
    static const std::string sTagNode;
    static const std::string sSignal_SaveAs;
    static const std::string sSlot_ComponentEvent;
    static const std::string sSlot_ReloadCurrentPresetInfo;
    static const std::string sSlot_SwitchEditMode;
    static const std::string sSlot_DeletePreset;

    static const std::string sCharacteristics;
    static const std::string sCommentEditor;
    static const std::string sNameEditor;
    static const std::string sSoundDesignerEditor;
    static const std::string sInstrumentEditor;
    static const std::string sTypeSelector;
    static const std::string sPackSelector;
    static const std::string sFavoriteSelector;
    static const std::string sEditSaveButton;
    static const std::string sDeleteCancelButton;
    static const std::string sPlaylistsViewer;
    static const std::string sDeleteDialog;

    PresetInfoViewer (const std::string& title, IPresetManager& presetManager);
    ~PresetInfoViewer() override;

    /** The element "preset-viewer"; it has no attributes of its own. */
    static DeclarativeUI::SmartComponent* Create (const void* node, const std::string& title,
                                                  IPresetManager& presetManager);

    /** Reads the record of the selected rows and shows it; leaves edit mode first. */
    void queryPresetData();
    void SetPresetInfo (const PresetDBInfo& info);
    void UpdateViewEditMode();
    void viewActiveCharacteristics (bool refill);
    void viewAllCharacteristics();
    void setActiveCharacteristics (const std::vector<std::string>& names);
    /** Writes the fields into every selected preset; n other than 0 does nothing. */
    void saveChange (int n);
    void saveCharacteristics();
    /** Shows the stored record again, dropping what was typed. */
    void Cancel();
    void switchEditMode (int n);
    bool HasMultipleSelection() const;
    bool CheckDeletePresetCredentials() const { return mController.CheckDeletePresetCredentials(); }
    void ConvertToMulti();

    /** The Edit / Save button's slot. */
    void SwitchEditModeSlot (int n);
    /** The Delete / Cancel button's slot. */
    void DeletePresetSlot (int n);

    bool IsEditMode() const { return mEditMode; }
    bool IsNewMultiState() const { return mNewMulti; }
    PresetInfoController& GetController() { return mController; }
    OkCancelDialog* GetDeleteDialog() const { return mDeleteDialog; }
    TextBox* GetNameEditor() const { return mNameEditor; }
    TextBox* GetCommentEditor() const { return mCommentEditor; }
    TextBox* GetSoundDesignerEditor() const { return mSoundDesignerEditor; }
    TextBox* GetInstrumentEditor() const { return mInstrumentEditor; }
    BrowserCombobox* GetTypeSelector() const { return mTypeSelector; }
    BrowserCombobox* GetPackSelector() const { return mPackSelector; }
    Button* GetFavoriteButton() const { return mFavoriteButton; }
    Button* GetEditButton() const { return mEditButton; }
    Button* GetDeleteButton() const { return mDeleteButton; }
    SmartFilledComponent* GetCharacteristics() const { return mCharacteristics; }
    SmartFilledComponent* GetPlaylistsViewer() const { return mPlaylists; }

    // ISmartComponentListener
    void onSmartComponentClicked (DeclarativeUI::SmartComponent* component, const juce::MouseEvent& event) override;
    void onSmartComponentDoubleClicked (DeclarativeUI::SmartComponent* component, const juce::MouseEvent& event) override;

    // IPresetManager::IListener
    void PresetManagerChanged() override {}
    void PresetCurrentChanged() override;
    void PresetModified (const PresetDataId&, bool) override {}

    /** Binds the parts; throws std::runtime_error naming the first one missing. */
    void UpdateAfterChildrenLoading() override;
    /** Finds the browser and the delete dialog; throws std::runtime_error. */
    void InitAfterAllGUILoaded (DeclarativeUI::SmartComponent* root) override;
    void InitAsynchronouslyAtTheEnd() override;
    bool ShouldSaveBounds() const override { return false; }

private:
    /** Sound-design mode, or no factory preset among the selection. */
    bool isAllowed() const { return mController.CheckDeletePresetCredentials(); }
    std::size_t selectedCount() const;
    /** The information dialog: title, description, Ok only. */
    void refuse (const std::string& title, const juce::String& message);
    TextBox* LoadChildrenTextbox (const std::string& name, int limit, bool editable);
    BrowserCombobox* LoadChildrenBrowserCombobox (const std::string& name, int limit);

    IPresetManager& mPresetManager;
    PresetInfoController mController;
    PresetBrowser* mBrowser = nullptr;
    OkCancelDialog* mDeleteDialog = nullptr;
    bool mEditMode = false;
    bool mNewMulti = false;

    SmartFilledComponent* mCharacteristics = nullptr;
    TextBox* mCommentEditor = nullptr;
    TextBox* mNameEditor = nullptr;
    TextBox* mSoundDesignerEditor = nullptr;
    TextBox* mInstrumentEditor = nullptr;
    BrowserCombobox* mTypeSelector = nullptr;
    BrowserCombobox* mPackSelector = nullptr;
    Button* mFavoriteButton = nullptr;
    Button* mEditButton = nullptr;
    Button* mDeleteButton = nullptr;
    SmartFilledComponent* mPlaylists = nullptr;

    DeclarativeUI::SignalOf<void()> mSignalSaveAs;

    JUCE_DECLARE_NON_COPYABLE (PresetInfoViewer)
};

} // namespace JuceQuorvelLib
} // namespace Quorvel
