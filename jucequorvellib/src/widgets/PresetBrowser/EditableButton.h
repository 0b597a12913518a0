#pragma once

#include "widgets/controls/Button.h"
#include "widgets/controls/TextBox.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <string>

namespace Quorvel
{
namespace JuceQuorvelLib
{
/** One notification when the mouse enters a component and one when it leaves,
    for the component and all its children together: moving from the component
    onto a child is neither. The notifications come from the message loop, after
    the mouse event that caused them. Message thread only. */
class MouseEnterGroup
{
public:
    explicit MouseEnterGroup (juce::Component& watched);
    virtual ~MouseEnterGroup();

    virtual void onMouseEnterGroup (const juce::MouseEvent&) {}
    virtual void onMouseExitGroup (const juce::MouseEvent&) {}

    bool IsMouseInGroup() const { return mMouseInGroup; }

    /** The listener that the watched component and its children report entering and leaving to. */
    juce::MouseListener& GetGroupListener() { return mHelper; }

private:
    class Helper : public juce::MouseListener
        , public juce::AsyncUpdater
    {
    public:
        explicit Helper (MouseEnterGroup& owner)
            : mOwner (owner)
        {
        }
        void mouseEnter (const juce::MouseEvent& event) override;
        void mouseExit (const juce::MouseEvent& event) override;
        void handleAsyncUpdate() override;

    private:
        MouseEnterGroup& mOwner;
    };

    void keep (const juce::MouseEvent& event, bool inGroup);

    juce::Component& mWatched;
    bool mMouseInGroup = false;
    bool mMouseInGroupPending = false;
    std::unique_ptr<juce::MouseEvent> mLastEvent;
    Helper mHelper;

    JUCE_DECLARE_NON_COPYABLE (MouseEnterGroup)
};

/** The entry of the browser's filter grids and of the playlists: a toggle button
    that turns into a one-line editor in place (to type a new name or rename the
    entry), carries edit and delete icons while the mouse is over it, and can be
    the source of a drag with a description text. Its owner creates, configures
    and listens to it. Message thread only. */
class EditableButton : public Button
    , public MouseEnterGroup
    , public juce::TextEditor::Listener
    , public DeclarativeUI::ISmartComponentListener
{
public:
    EditableButton (const std::string& name, bool editable);
    ~EditableButton() override;

    /** Whether releasing the mouse on the button opens the editor; turning it off closes an open editor. */
    void SetEditable (bool editable);
    bool IsEditable() const { return mEditable; }

    /** The editor over the whole button, with the keyboard focus. */
    void openEditor();
    /** Hides and empties the editor. */
    void closeEditor();
    bool IsEditorOpen() const { return mTextBox->isVisible(); }

    void SetInputRestrictions (int maxLength, const std::string& allowedCharacters);
    void SetFont (const juce::Font& font) override;
    virtual void SetIconInfo (const SIconInfo& info);
    const SIconInfo& GetIconInfo() const { return mIconInfo; }

    /** The toggle look: backgrounds on and off, text colours on, hover and off. */
    void SetToggleColours (juce::Colour backgroundOn, juce::Colour backgroundOff, juce::Colour textOn,
                           juce::Colour textHover, juce::Colour textOff);
    juce::Colour GetBackgroundOn() const { return mBackgroundColourActive; }
    juce::Colour GetBackgroundOff() const { return mBackgroundColourInactive; }
    /** The text colour while off, re-applied at once unless the button is on. */
    void SetTextColourOff (juce::Colour colour);

    /** The delete icon (rightmost) and the rename icon, shown while the mouse is over the button. */
    void AddDeleteIcon();
    void AddEditIcon();
    Button* GetDeleteIcon() const { return mDeleteIcon.get(); }
    Button* GetEditIcon() const { return mEditIcon.get(); }

    void SetDragEnable (bool enabled, const std::string& description);
    bool IsDragging() const { return mIsDragging; }

    /** Gives the editor the button's colours and font. */
    void UpdateTextBoxAttribute();
    TextBox& GetTextBox() { return *mTextBox; }
    const TextBox& GetTextBox() const { return *mTextBox; }

    void onMouseEnterGroup (const juce::MouseEvent& event) override;
    void onMouseExitGroup (const juce::MouseEvent& event) override;

    void BoundsChanged() override;
    void mouseUp (const juce::MouseEvent& event) override;
    void mouseDrag (const juce::MouseEvent& event) override;

    void textEditorFocusLost (juce::TextEditor& editor) override;

    // Return and Escape reach the button once its text box has handled them.
    void onSmartComponentClicked (DeclarativeUI::SmartComponent*, const juce::MouseEvent&) override {}
    void onSmartComponentTextValidated (DeclarativeUI::SmartComponent* component, bool validated) override;

private:
    void SetIconProperties (Button& icon, const std::string& glyph);
    /** Ends an edit: the button keeps text (when given), the editor closes, the button goes off. */
    void endEdit (const std::string* text);

    std::unique_ptr<TextBox> mTextBox;
    bool mEditable;
    bool mDragEnabled = false;
    std::string mDragDescription;
    bool mIsDragging = false;
    std::unique_ptr<Button> mDeleteIcon;
    std::unique_ptr<Button> mEditIcon;
    SIconInfo mIconInfo;
    float mIconSizeRatio = 0.0f;

    JUCE_DECLARE_NON_COPYABLE (EditableButton)
};

} // namespace JuceQuorvelLib
} // namespace Quorvel
