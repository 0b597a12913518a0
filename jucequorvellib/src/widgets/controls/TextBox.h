#pragma once

#include "DeclarativeUI/SShared.h"
#include "DeclarativeUI/SmartComponent.h"

#include <string>

namespace Quorvel
{
namespace JuceQuorvelLib
{
/** The single-field text entry of the UI: a box drawn as an element, with a
    toolkit text editor on its text area. A data type decides what may be
    typed and how committed text is normalised. Return, loss of focus (and,
    with immediate update, every edit) commit; Escape reverts. Each commit
    that changes the text is announced. Message thread only. */
class TextBox : public DeclarativeUI::SmartComponent
    , public juce::TextEditor::Listener
{
public:
    enum DataType
    {
        kString = 0,
        kFilename = 1,
        kLimitedString = 2,
        kDec = 3,
        kHex = 4
    };

    /** The parsed attributes of an element. */
    struct STextBoxAttribute
    {
        DataType dataType = kString;
        bool editable = false;
        bool multiline = false;
        bool returnStartsNewLine = false;
        bool immediateTextUpdate = true;
        char passwordChar = 0;
        int maxLength = 0;
        juce::Colour highlightColour = juce::Colours::transparentWhite;
        juce::Colour highlightedTextColour = juce::Colours::transparentWhite;
        juce::Colour focusedBorderColour = juce::Colours::transparentWhite;
        std::string emptyText;
    };

    static const std::string sTagNode;
    static const std::string sTagNode_Legacy;
    static const std::string sAttribute_PasswordChar;
    static const std::string sAttribute_Editable;
    static const std::string sAttribute_HighlightColor;
    static const std::string sAttribute_HighlightedTextColor;
    static const std::string sAttribute_FocusedBorderColor;
    static const std::string sAttribute_DataType;
    static const std::string sAttribute_Multiline;
    static const std::string sAttribute_ReturnStartsNewLine;
    static const std::string sAttribute_ImmediateTextUpdate;
    static const std::string sAttribute_MaxLength;
    static const std::string sAttribute_EmptyText;
    static const std::string sDataType_Dec;
    static const std::string sDataType_Hex;
    static const std::string sDataType_String;
    static const std::string sDataType_Filename;
    static const std::string sDataType_LimitedString;
    static const std::string sSignal_ReturnKeyPressed;
    static const std::string sSignal_EscapeKeyPressed;
    static const std::string sSignal_TextChanged;
    static const std::string sSignal_TextChangedVoid;
    static const std::string sSlot_SetTextBoxText;
    static const std::string sSlot_SetEditable;

    /** The characters a file name may not hold. */
    static const std::string kFilenameForbiddenCharacters;

    TextBox (const std::string& name, const STextBoxAttribute& attributes);
    ~TextBox() override;

    /** The elements "textbox" and "data_message_textbox": a parameter-bound box
        when the element names a parameter. Throws CException on a configuration error. */
    static DeclarativeUI::SmartComponent* Create (const void* node, const std::string& title,
                                                  const DeclarativeUI::SShared& shared);
    static STextBoxAttribute GetTextBoxAttribute (const void* node, const DeclarativeUI::SShared& shared);

    void SetEditable (bool editable);
    bool IsEditable() const { return mEditable; }
    void SetTextEditorState (bool focused);
    void UpdateBorderColor (bool focused);

    /** What the editor holds now, committed or not. */
    std::string GetTextBoxText() const;
    void SetTextBoxText (const std::string& text);
    /** Commits text after the data type's normalisation. */
    void UpdateText (const std::string& text);
    /** Commits what the editor holds. */
    void UpdateText();

    void SetEmptyText (const std::string& text);
    /** Replaces the data type's typing rule; an empty set allows every character. */
    void SetInputRestrictions (int maxLength, const std::string& allowedCharacters);
    void SetHighlightColor (juce::Colour colour);
    void SetHighlightedTextColor (juce::Colour colour);
    void SetFocusedBorderColor (juce::Colour colour) { mFocusedBorderColour = colour; }
    void SetMultiLine (bool multiLine, bool returnStartsNewLine);
    void AddTextBoxListener (juce::TextEditor::Listener* listener);
    void RemoveTextBoxListener (juce::TextEditor::Listener* listener);

    void SetTextColour (const juce::Colour& colour) override;
    void SetFont (const juce::Font& font) override;
    /** Tells the element's listeners that the committed text changed. */
    virtual void TextChanged();

    /** The text as the data type stores it (numbers rewritten, the typing rule applied). */
    std::string FilterInputText (const std::string& text, DataType type);

    DataType GetDataType() const { return mDataType; }
    juce::TextEditor& GetEditor() { return mEditor; }

    void textEditorTextChanged (juce::TextEditor&) override;
    void textEditorReturnKeyPressed (juce::TextEditor&) override;
    void textEditorEscapeKeyPressed (juce::TextEditor&) override;
    void textEditorFocusLost (juce::TextEditor&) override;

    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseDoubleClick (const juce::MouseEvent& e) override;
    void enablementChanged() override;
    void focusGained (FocusChangeType cause) override;
    void focusOfChildComponentChanged (FocusChangeType cause) override;
    void UpdateAfterChildrenLoading() override;
    void BoundsChanged() override;

protected:
    /** Shows text as committed without announcing it (a change from the model). */
    void ShowCommittedText (const std::string& text);

    DataType mDataType;
    DeclarativeUI::SignalOf<void (const std::string&)> mSignalTextChanged;
    DeclarativeUI::SignalOf<void()> mSignalTextChangedVoid;

private:
    void releaseEditorFocus();
    void notifyValidated (bool validated);
    void applyPlaceholder();

    juce::TextEditor mEditor;
    bool mEditable = false;
    std::string mEmptyText;
    bool mImmediateTextUpdate = true;
    juce::Colour mFocusedBorderColour = juce::Colours::transparentWhite;
    juce::Colour mBorderColour = juce::Colours::transparentWhite;
    juce::Colour mEnabledBackgroundColour;
    DeclarativeUI::SignalOf<void()> mSignalReturnKeyPressed;
    DeclarativeUI::SignalOf<void()> mSignalEscapeKeyPressed;

    JUCE_DECLARE_NON_COPYABLE (TextBox)
};

/** The 32-bit unsigned value of a decimal or hexadecimal text as the text
    boxes read it: false (and an error logged under operation) when nothing
    parses; 2^32 and more give 4294967295. */
bool ParseTextBoxNumber (const std::string& text, bool hexadecimal, const char* operation, std::uint32_t& value);

} // namespace JuceQuorvelLib
} // namespace Quorvel
