#pragma once

#include "jucequorvellib/src/Preset/PresetDataId.h"
#include "widgets/containers/ATopLevelComponent.h"

#include <string>

namespace Quorvel
{
namespace JuceQuorvelLib
{
class BrowserCombobox;
class Button;
class EditableSmartFilledComponent;
class IPresetManager;
class OkCancelDialog;
class TextBox;

/** Told once the user confirmed a save: every field passed its checks, and an
    existing preset of the same identity was confirmed for overwriting. */
class SavePopupListener
{
public:
    virtual ~SavePopupListener() = default;
    virtual void PopupSaveOk (const PresetDataId& id) = 0;
};

/** The overlay in which the user names and describes a preset before it is
    written: name, author, pack ("bank" in its messages), type, comment and
    characteristics. The owner fills it with Init and opens it; the pop-up
    checks the fields, asks before overwriting, and hands the edited identity
    to its listener. It writes nothing itself. Its ten parts come from the UI
    description under fixed names. Message thread only; its dialogs run modal
    loops. */
class PresetSavePopup : public ATopLevelComponent
{
public:
    static const std::string sTagNode;
    /** The name the UI description must give the pop-up: its owners find it by it. */
    static const std::string sComponentMandatoryName;

    static const std::string sPresetNameEditor;
    static const std::string sAuthorNameEditor;
    static const std::string sPackSelector;
    static const std::string sTypeSelector;
    static const std::string sCommentEditor;
    static const std::string sCharacteristics;
    static const std::string sButtonCancel;
    static const std::string sButtonOk;
    static const std::string sInformationDialog;
    static const std::string sTitle;

    PresetSavePopup (const std::string& name, IPresetManager& presetManager, bool darkeningParent);
    ~PresetSavePopup() override;

    /** The element "preset-save-popup"; "darkening-parent" is "0" or "1" (default "1"),
        anything else throws CException. */
    static DeclarativeUI::SmartComponent* Create (const void* node, const std::string& name,
                                                  IPresetManager& presetManager);

    /** Fills the fields from id for a save of slot (0: the whole preset). */
    void Init (const PresetDataId& id, SavePopupListener* listener, unsigned slot);
    /** The identity as the fields now describe it, stamped now. */
    PresetDataId GetUpdatedPresetDataId() const;
    /** Shows the dialog with subject followed by tail, Cancel hidden. */
    void BadInformationPopup (const std::string& subject, const std::string& title, const std::string& tail);
    bool IsMandatoryButtonsDefined() const;

    /** Finds the ten parts; throws CException when one is missing. */
    void UpdateAfterChildrenLoading() override;
    void onSmartComponentClicked (DeclarativeUI::SmartComponent* element, const juce::MouseEvent& event) override;

    const PresetDataId& GetPresetDataId() const { return mPresetDataId; }
    OkCancelDialog* GetDialog() const { return mDialog; }
    TextBox* GetNameEditor() const { return mNameEditor; }
    TextBox* GetAuthorEditor() const { return mAuthorEditor; }
    TextBox* GetCommentEditor() const { return mCommentEditor; }
    BrowserCombobox* GetPackSelector() const { return mPackSelector; }
    BrowserCombobox* GetTypeSelector() const { return mTypeSelector; }
    EditableSmartFilledComponent* GetCharacteristics() const { return mCharacteristics; }
    Button* GetOkButton() const { return mOkButton; }
    Button* GetCancelButton() const { return mCancelButton; }
    Button* GetTitle() const { return mTitleButton; }

private:
    /** The first failed check shows its message: false. */
    bool checkFields();
    void okPressed();

    IPresetManager& mPresetManager;
    SavePopupListener* mListener = nullptr;
    PresetDataId mPresetDataId;

    TextBox* mNameEditor = nullptr;
    TextBox* mAuthorEditor = nullptr;
    BrowserCombobox* mPackSelector = nullptr;
    BrowserCombobox* mTypeSelector = nullptr;
    TextBox* mCommentEditor = nullptr;
    EditableSmartFilledComponent* mCharacteristics = nullptr;
    Button* mCancelButton = nullptr;
    Button* mOkButton = nullptr;
    OkCancelDialog* mDialog = nullptr;
    Button* mTitleButton = nullptr;

    JUCE_DECLARE_NON_COPYABLE (PresetSavePopup)
};

} // namespace JuceQuorvelLib
} // namespace Quorvel
