#pragma once

#include "DeclarativeUI/SmartComponent.h"

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace Quorvel
{
namespace JuceQuorvelLib
{
/** The editor's one dialog: a description label, a column of text entries and
    toggles, an optional custom component and a right-aligned row of text
    buttons, shown as the content of a small desktop window of its own, modal
    or not. A button's callback decides whether the dialog closes; a modal
    showing answers the closing button's index, the result given to
    CloseDialog, or -1 for the window's close button and Escape. Entered values
    are kept by name once the dialog closed. Declared in the UI XML as "dialog"
    or built in code. Message thread only; a modal showing runs a nested event
    loop, so callers keep the dialog alive until it returns. */
class QuorvelDialog : public DeclarativeUI::SmartComponent
    , public juce::ComboBox::Listener
    , public juce::TextEditor::Listener
    , public juce::Button::Listener
    , public juce::ComponentListener
    , public juce::MessageListener
{
public:
    using DialogCallback = std::function<bool (QuorvelDialog*)>;

    static const std::string sTagNode;
    static const std::string sTagAttribute_WindowTitle;
    static const std::string sTagAttribute_PaddingWidth;
    static const std::string sTagAttribute_ComponentsHeight;
    static const std::string sTagAttribute_EditLengthMax;
    static const std::string sTagAttribute_Modal;
    static const std::string sTagAttribute_DarkeningParent;
    static const std::string sSignal_ButtonClosePressed;

    /** The window that shows a dialog; its close button and Escape close the dialog with -1. */
    class TempDialog : public juce::DialogWindow
    {
    public:
        explicit TempDialog (QuorvelDialog* dialog);
        void paint (juce::Graphics& g) override;
        void closeButtonPressed() override;
        bool escapeKeyPressed() override;

    private:
        QuorvelDialog* mDialog;
    };

    QuorvelDialog (const std::string& name, int width, int height, juce::Component* componentToCentreAround);
    ~QuorvelDialog() override;

    /** The factory of "dialog"; throws CException. */
    static DeclarativeUI::SmartComponent* Create (const void* node, const std::string& name,
                                                  const DeclarativeUI::SShared& shared);

    void AddTextButton (const juce::String& text, DialogCallback callback);
    void AddToggleButton (const std::string& name, const std::string& text, bool initialState, int height,
                          DialogCallback callback);
    void AddTextEntry (const std::string& name, const std::string& label, std::string initialText, int height,
                       int maxLength, DialogCallback callback, bool unchecked);
    void AddCustomComp (juce::Component* comp, std::function<void()> callback);

    virtual void SetLabelDescription (const juce::String& text, int height);
    virtual void ShowErrorMessage (const juce::String& text, bool flag);
    void SetModal (bool modal) { mModal = modal; }
    /** The title of the dialog's window, from its next showing on. */
    void SetWindowTitle (const std::string& title) { mTitle = title; }
    const std::string& GetWindowTitle() const { return mTitle; }
    void SetDarkeningParent (bool darkening);

    /** Shows the dialog modally and answers how it was closed (see the class). */
    int ShowDialogModalAndClose();
    void ShowDialogNonModal();
    void Open (const std::string& argument) override;
    void CloseDialog (int result);
    void DialogClosed();

    std::string GetAttributeValue (std::string name);
    void FillAttributesValues();
    static bool DoNothing (QuorvelDialog*) { return true; }

    juce::TextButton* GetTextButton (std::size_t index) const
    {
        return index < mTextButtons.size() ? mTextButtons[index].first.get() : nullptr;
    }
    std::size_t GetTextButtonCount() const { return mTextButtons.size(); }
    juce::TextEditor* GetTextEntry (std::size_t index) const
    {
        return index < mTextEntries.size() ? mTextEntries[index].first.get() : nullptr;
    }
    juce::ToggleButton* GetToggleButton (std::size_t index) const
    {
        return index < mToggleButtons.size() ? mToggleButtons[index].first.get() : nullptr;
    }
    const juce::Label& GetDescriptionLabel() const { return mDescriptionLabel; }
    TempDialog* GetWindow() const { return mWindow.get(); }

    void buttonClicked (juce::Button* button) override;
    virtual void Callback (juce::TextEditor& editor);
    void textEditorTextChanged (juce::TextEditor& editor) override;
    void textEditorReturnKeyPressed (juce::TextEditor& editor) override;
    void textEditorEscapeKeyPressed (juce::TextEditor& editor) override;
    void componentVisibilityChanged (juce::Component& component) override;
    void handleMessage (const juce::Message& message) override;
    void comboBoxChanged (juce::ComboBox*) override {}

    void visibilityChanged() override;
    void childBoundsChanged (juce::Component* child) override;
    void UpdateAfterChildrenLoading() override;
    void BoundsChanged() override;

    // Callers may set these directly, before showing.
    int mMarginX = 10;
    int mButtonSpacing = 20;
    int mPaddingWidth = 100;
    int mMarginY = 5;
    int mButtonsHeight = 32;
    bool mModal = true;
    std::string mTitle;
    juce::Component* mComponentToCentreAround;

protected:
    int mBaseWidth;
    int mBaseHeight;
    std::vector<std::pair<std::unique_ptr<juce::TextButton>, DialogCallback>> mTextButtons;
    juce::Label mDescriptionLabel{"DialogDescription", {}};
    int mEditLengthMax = 128;
    std::vector<std::pair<std::unique_ptr<juce::ToggleButton>, DialogCallback>> mToggleButtons;
    std::vector<std::pair<std::unique_ptr<juce::TextEditor>, DialogCallback>> mTextEntries;
    std::vector<bool> mEntryUnchecked;
    std::vector<std::unique_ptr<juce::Label>> mEntryLabels;
    juce::Component* mCustomComp = nullptr;
    std::function<void()> mCustomCompCallback;
    float mComponentsHeight = -1.0f;
    std::vector<juce::Component*> mStackedComponents;
    std::unordered_map<std::string, std::string> mAttributeValues;

private:
    class CloseNonModalMessage : public juce::Message
    {
    };

    void showWindow();
    void tearDownWindow();

    std::unique_ptr<TempDialog> mWindow;
    DeclarativeUI::SmartComponent* mDarkeningParent = nullptr;
    DeclarativeUI::SmartComponent mTransparentPanel;
    DeclarativeUI::SignalOf<void()> mButtonClosePressed;
    bool mLayingOut = false;

    JUCE_DECLARE_NON_COPYABLE (QuorvelDialog)
};

} // namespace JuceQuorvelLib
} // namespace Quorvel
