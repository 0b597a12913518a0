/*
 * Puts a juce::TextEditor inside a drawn element and keeps two texts apart: what the editor holds,
 * and the committed text returned by GetText. Return, loss of focus and, with immediate update,
 * each edit go through UpdateText, which normalises by data type, writes both texts and announces
 * a change. Escape copies the committed text back into the editor. The box itself receives the
 * mouse and passes events on, and it trades keyboard focus with the editor. Attributes are parsed
 * into a struct before construction, while final colours, border and editor bounds are taken in
 * UpdateAfterChildrenLoading.
 */
#include "widgets/controls/TextBox.h"

#include "AColour.h"
#include "DeclarativeUI/ParametersAttributes.h"
#include "DeclarativeUI/UIBuilderUtils.h"
#include "widgets/controls/RemoveCharactersFilter.h"
#include "widgets/controls/TextBoxControlled.h"

#include "CException.h"
#include "CLog.h"
#include "ValidChars.h"
#include "xml/xml_tools.h"

#include <cerrno>
#include <cstdlib>
#include <limits>

namespace Quorvel
{
namespace JuceQuorvelLib
{
using namespace DeclarativeUI;

const std::string TextBox::sTagNode = "textbox";
const std::string TextBox::sTagNode_Legacy = "data_message_textbox";
const std::string TextBox::sAttribute_PasswordChar = "password-char";
const std::string TextBox::sAttribute_Editable = "editable";
const std::string TextBox::sAttribute_HighlightColor = "highlight-color";
const std::string TextBox::sAttribute_HighlightedTextColor = "highlighted-text-color";
const std::string TextBox::sAttribute_FocusedBorderColor = "focused-border-color";
const std::string TextBox::sAttribute_DataType = "data-type";
const std::string TextBox::sAttribute_Multiline = "multiline";
const std::string TextBox::sAttribute_ReturnStartsNewLine = "return-starts-new-line";
const std::string TextBox::sAttribute_ImmediateTextUpdate = "immediate-text-update";
const std::string TextBox::sAttribute_MaxLength = "max-length";
const std::string TextBox::sAttribute_EmptyText = "empty-text";
const std::string TextBox::sDataType_Dec = "dec";
const std::string TextBox::sDataType_Hex = "hex";
const std::string TextBox::sDataType_String = "string";
const std::string TextBox::sDataType_Filename = "filename";
const std::string TextBox::sDataType_LimitedString = "limited-string";
const std::string TextBox::sSignal_ReturnKeyPressed = "ReturnKeyPressed";
const std::string TextBox::sSignal_EscapeKeyPressed = "EscapeKeyPressed";
const std::string TextBox::sSignal_TextChanged = "TextChanged";
const std::string TextBox::sSignal_TextChangedVoid = "TextChangedVoid";
const std::string TextBox::sSlot_SetTextBoxText = "SetTextBoxText";
const std::string TextBox::sSlot_SetEditable = "SetEditable";

const std::string TextBox::kFilenameForbiddenCharacters = "\\/:*?\"<>|";

namespace
{
constexpr const char* kDecCharacters = "0123456789";
// The x is allowed so that the 0x prefix, which committed hexadecimal text carries, can be typed
// and edited.
constexpr const char* kHexCharacters = "0123456789ABCDEFabcdefx";

juce::String fromUtf8 (const std::string& text)
{
    return juce::String::fromUTF8 (text.data(), static_cast<int> (text.size()));
}
} // namespace

// Parsing stops at the first character that does not fit, so "12ab" read as decimal gives 12. When
// nothing parses, value is left untouched.
bool ParseTextBoxNumber (const std::string& text, bool hexadecimal, const char* operation, std::uint32_t& value)
{
    const char* start = text.c_str();
    char* end = nullptr;
    // strtoull sets errno only on failure, so an old ERANGE would otherwise be mistaken for an
    // overflow of this text.
    errno = 0;
    const unsigned long long parsed = std::strtoull (start, &end, hexadecimal ? 16 : 10);
    if (end == start)
    {
        logger().buildLog ("gui", eLogError, QUORVEL_HERE_AS (operation), "the text entered in textbox is non ",
                           hexadecimal ? "hexa" : "", "decimal : ", text);
        return false;
    }
    if (errno == ERANGE)
    {
        logger().buildLog ("gui", eLogWarning, "the integer entered in textbox is too big : ", text, ".");
        value = std::numeric_limits<std::uint32_t>::max();
        return true;
    }
    // Numbers that fit 64 bits but not 32 are clamped without a log entry: 4294967296 becomes
    // 4294967295.
    value = parsed > std::numeric_limits<std::uint32_t>::max() ? std::numeric_limits<std::uint32_t>::max()
                                                               : static_cast<std::uint32_t> (parsed);
    return true;
}

// Virtual calls made during construction reach TextBox's own versions, so a commit made in here
// does not run a subclass's TextChanged.
TextBox::TextBox (const std::string& name, const STextBoxAttribute& attributes)
    : SmartComponent (name)
    , mDataType (attributes.dataType)
    , mEditor (juce::String (name + " TextEditor"))
    , mEmptyText (attributes.emptyText)
{
    RegisterSignal (sSignal_ReturnKeyPressed, e_void_void, &mSignalReturnKeyPressed);
    RegisterSignal (sSignal_EscapeKeyPressed, e_void_void, &mSignalEscapeKeyPressed);
    RegisterSignal (sSignal_TextChanged, e_void_string, &mSignalTextChanged);
    RegisterSignal (sSignal_TextChangedVoid, e_void_void, &mSignalTextChangedVoid);
    SetTextDisplay (false);
    // Must be taken before SetEditable, which ends in enablementChanged and paints the background
    // from this member. UpdateAfterChildrenLoading takes it again once the element's own colour is
    // known.
    mEnabledBackgroundColour = GetBackgroundColor();

    SetEditable (attributes.editable);

    addAndMakeVisible (mEditor);
    mEditor.addListener (this);
    // The box takes the clicks and hands them on, so a click anywhere on it edits.
    mEditor.setInterceptsMouseClicks (false, false);
    setWantsKeyboardFocus (true);

    RegisterSlot (sSlot_SetTextBoxText, std::function<void (const std::string&)> ([this] (const std::string& text)
                                                                                  { UpdateText (text); }));
    RegisterSlot (sSlot_SetEditable, std::function<void (int)> ([this] (int value)
                                                                { SetEditable (value != 0); }));

    // The filter installed here limits typing, and FilterInputText also applies it to committed
    // text of the non-numeric types. Numbers are rewritten without it, so with a maximum length of
    // 4 a typed "ffff" is still stored as the six characters "0xffff". For juce's own restriction
    // a length of 0 means no limit.
    switch (mDataType)
    {
        case kString: mEditor.setInputRestrictions (attributes.maxLength, {}); break;
        case kFilename:
            // The true argument makes the editor own the filter and delete it.
            mEditor.setInputFilter (new RemoveCharactersFilter (fromUtf8 (kFilenameForbiddenCharacters),
                                                                attributes.maxLength),
                                    true);
            break;
        case kLimitedString: mEditor.setInputRestrictions (attributes.maxLength, fromUtf8 (valid_chars)); break;
        case kDec: mEditor.setInputRestrictions (attributes.maxLength, kDecCharacters); break;
        case kHex: mEditor.setInputRestrictions (attributes.maxLength, kHexCharacters); break;
    }
    // Going through unsigned char keeps a byte above 127 in the range 128 to 255; a signed char
    // would be extended to a huge character code.
    if (attributes.passwordChar != 0)
        mEditor.setPasswordCharacter (static_cast<juce::juce_wchar> (static_cast<unsigned char> (attributes.passwordChar)));

    // The element draws background and border itself, so the editor's own are made transparent to
    // let them show through.
    for (const int id : {juce::TextEditor::backgroundColourId, juce::TextEditor::outlineColourId,
                         juce::TextEditor::focusedOutlineColourId, juce::TextEditor::shadowColourId})
        mEditor.setColour (id, juce::Colours::transparentBlack);
    mEditor.setScrollbarsShown (false);

    SetBackgroundColor (juce::Colours::black);
    SetTextColour (juce::Colours::white);
    SetBorderColor (juce::Colours::white);

    // Transparent white stands for "not given" in these three colours, which leaves the editor's
    // or the member's default in place.
    if (attributes.highlightColour != juce::Colours::transparentWhite)
        SetHighlightColor (attributes.highlightColour);
    if (attributes.highlightedTextColour != juce::Colours::transparentWhite)
        SetHighlightedTextColor (attributes.highlightedTextColour);
    if (attributes.focusedBorderColour != juce::Colours::transparentWhite)
        mFocusedBorderColour = attributes.focusedBorderColour;

    SetMultiLine (attributes.multiline, attributes.returnStartsNewLine);

    // Replaces the white border set above with mBorderColour, still transparent at this point;
    // UpdateAfterChildrenLoading gives it its real value.
    SetBorderColor (mBorderColour);
    repaint();
    releaseEditorFocus();
    mImmediateTextUpdate = attributes.immediateTextUpdate;
}

TextBox::~TextBox()
{
    // The editor is a member and is destroyed after this body, so it must not be able to call back
    // into a box that is already partly gone.
    mEditor.removeListener (this);
}

// Each attribute is looked up on the element together with its style, and an absent one keeps the
// default of STextBoxAttribute: a read-only, single-line string box with immediate update and no
// length limit.
TextBox::STextBoxAttribute TextBox::GetTextBoxAttribute (const void* node, const SShared& shared)
{
    const auto* element = AsXmlNode (node);
    const auto* style = GetElementStyle (element, shared);
    const std::string elementName = NodeName (element);
    const ElementAttributes read (element, shared, style);
    STextBoxAttribute attributes;

    if (const auto* a = GetFirstAttribute (sAttribute_DataType, element, style))
    {
        const std::string value = AttributeText (a);
        if (value == sDataType_Dec)
            attributes.dataType = kDec;
        else if (value == sDataType_String)
            attributes.dataType = kString;
        else if (value == sDataType_Filename)
            attributes.dataType = kFilename;
        else if (value == sDataType_LimitedString)
            attributes.dataType = kLimitedString;
        else if (value == sDataType_Hex)
            attributes.dataType = kHex;
        else
            QUORVEL_THROW (elementName + ": unknown data type '" + value + "'");
    }
    if (const auto* a = GetFirstAttribute (sAttribute_PasswordChar, element, style))
    {
        // The size counts bytes, so an empty value is refused, and so is a character that UTF-8
        // encodes in several bytes.
        if (a->value_size() != 1)
            QUORVEL_THROW (elementName + ": password-char: must be only one character.");
        attributes.passwordChar = a->value()[0];
    }
    attributes.editable = read.Bool (sAttribute_Editable, attributes.editable);
    attributes.maxLength = read.IntExpression (sAttribute_MaxLength, attributes.maxLength);
    // The Return setting is read only beside multiline, where it defaults to true. Without
    // multiline it stays false, so Return commits.
    if (read.Has (sAttribute_Multiline))
    {
        attributes.multiline = read.Bool (sAttribute_Multiline);
        attributes.returnStartsNewLine = read.Bool (sAttribute_ReturnStartsNewLine, true);
    }
    attributes.immediateTextUpdate = read.Bool (sAttribute_ImmediateTextUpdate, attributes.immediateTextUpdate);

    const auto colour = [&] (const std::string& name, juce::Colour& out)
    {
        const auto* a = GetFirstAttribute (name, element, style);
        if (a == nullptr)
            return;
        out = read.Colour (a);
        // The constructor could not tell this colour from an absent attribute and would silently
        // ignore it, so it is refused here.
        if (out == juce::Colours::transparentWhite)
            throw CException ("Cannot use transparentwhite colour for attribute " + name + " on component "
                                  + elementName + " as it is the default value",
                              "GetTextBoxAttribute", __LINE__);
    };
    colour (sAttribute_HighlightColor, attributes.highlightColour);
    colour (sAttribute_HighlightedTextColor, attributes.highlightedTextColour);
    colour (sAttribute_FocusedBorderColor, attributes.focusedBorderColour);

    if (const auto* a = GetFirstAttribute (sAttribute_EmptyText, element, style))
        attributes.emptyText = SubstituteText (AttributeText (a), shared);
    return attributes;
}

SmartComponent* TextBox::Create (const void* node, const std::string& title, const SShared& shared)
{
    const auto* element = AsXmlNode (node);
    const auto* style = GetElementStyle (element, shared);
    const auto attributes = GetTextBoxAttribute (node, shared);
    // The style is searched too, so a parameter named there also yields a bound box. In both cases
    // the caller receives a plain pointer to a new object.
    if (GetFirstAttribute (sTagAttribute_Param, element, style) != nullptr)
    {
        const auto parameter = GetParameterAttribute (node, title, shared);
        return new TextBoxControlled (title, attributes, static_cast<unsigned> (parameter.id),
                                      shared.mParamControllerGenerator);
    }
    return new TextBox (title, attributes);
}

//==============================================================================
void TextBox::releaseEditorFocus()
{
    mEditor.setHighlightedRegion ({});
    const bool wanted = getWantsKeyboardFocus();
    setWantsKeyboardFocus (true);
    grabKeyboardFocus();
    setWantsKeyboardFocus (wanted);
}

void TextBox::SetEditable (bool editable)
{
    if (! editable)
    {
        // A pending edit is committed before the editor is disabled, so switching to read-only
        // does not lose it.
        UpdateText();
        SetBorderColor (mBorderColour);
        repaint();
        releaseEditorFocus();
    }
    mEditor.setEnabled (editable);
    // Has to be set before enablementChanged, which picks the background from it.
    mEditable = editable;
    enablementChanged();
}

void TextBox::SetTextEditorState (bool focused)
{
    UpdateBorderColor (focused);
    if (focused)
        mEditor.grabKeyboardFocus();
    else
        releaseEditorFocus();
}

void TextBox::UpdateBorderColor (bool focused)
{
    if (focused)
    {
        SetBorderColor (mFocusedBorderColour);
        // Without a configured focus colour the caret takes the text colour, as transparent white
        // would make it invisible.
        mEditor.setColour (juce::CaretComponent::caretColourId, mFocusedBorderColour != juce::Colours::transparentWhite ? mFocusedBorderColour : GetTextColour());
    }
    else
    {
        SetBorderColor (mBorderColour);
    }
    repaint();
}

std::string TextBox::GetTextBoxText() const
{
    return mEditor.getText().toStdString();
}

void TextBox::SetTextBoxText (const std::string& text)
{
    UpdateText (text);
}

void TextBox::UpdateText()
{
    UpdateText (GetTextBoxText());
}

// The editor is rewritten even when the committed text stays the same: with "7" committed, typing
// "007" shows "7" again and announces nothing. Both texts are in place before the announcements,
// so a listener reading either one sees the new value.
void TextBox::UpdateText (const std::string& text)
{
    const std::string previous = GetText();
    const std::string committed = FilterInputText (text, mDataType);
    SetText (committed);
    // The false argument suppresses the editor's change message, which would otherwise lead back
    // here through textEditorTextChanged.
    mEditor.setText (fromUtf8 (committed), false);
    if (committed == previous)
        return;
    TextChanged();
    mSignalTextChanged (committed);
    mSignalTextChangedVoid();
}

// Raises the two text signals but does not call TextChanged. Element listeners are therefore not
// told, and a bound box does not send the value back to the parameter it came from.
void TextBox::ShowCommittedText (const std::string& text)
{
    SetText (text);
    mEditor.setText (fromUtf8 (text), false);
    mSignalTextChanged (text);
    mSignalTextChangedVoid();
    repaint();
}

// For numbers, "007" becomes "7" as decimal and "FF" becomes "0xff" as hexadecimal; text that does
// not parse becomes empty. For the other types the result depends on the filter installed in the
// editor, not on the type passed in.
std::string TextBox::FilterInputText (const std::string& text, DataType type)
{
    if (text.empty())
        return {};
    if (type == kDec || type == kHex)
    {
        std::uint32_t value = 0;
        if (! ParseTextBoxNumber (text, type == kHex, "FilterInputText", value))
            return {};
        if (type == kDec)
            return std::to_string (value);
        // Widening to 64 bits keeps the value positive, so 4294967295 is written as 0xffffffff.
        return "0x" + juce::String::toHexString (static_cast<juce::int64> (value)).toLowerCase().toStdString();
    }
    auto* filter = mEditor.getInputFilter();
    if (filter == nullptr)
        return text;
    // As if typed into an empty editor: the limits apply to the text alone.
    juce::TextEditor empty;
    return filter->filterNewText (empty, fromUtf8 (text)).toStdString();
}

void TextBox::applyPlaceholder()
{
    // An empty placeholder is skipped here, while SetEmptyText passes it on and so can clear one
    // shown earlier.
    if (! mEmptyText.empty())
        mEditor.setTextToShowWhenEmpty (fromUtf8 (mEmptyText), GetTextColour().withAlpha (0.7f));
}

void TextBox::SetEmptyText (const std::string& text)
{
    mEmptyText = text;
    mEditor.setTextToShowWhenEmpty (fromUtf8 (text), GetTextColour().withAlpha (0.7f));
}

void TextBox::SetInputRestrictions (int maxLength, const std::string& allowedCharacters)
{
    // This replaces the filter that FilterInputText uses, so later commits of non-numeric types
    // follow the new rule as well.
    mEditor.setInputRestrictions (maxLength, fromUtf8 (allowedCharacters));
}

void TextBox::SetHighlightColor (juce::Colour colour)
{
    mEditor.setColour (juce::TextEditor::highlightColourId, colour);
}

void TextBox::SetHighlightedTextColor (juce::Colour colour)
{
    mEditor.setColour (juce::TextEditor::highlightedTextColourId, colour);
}

void TextBox::SetMultiLine (bool multiLine, bool returnStartsNewLine)
{
    mEditor.setMultiLine (multiLine, true);
    mEditor.setReturnKeyStartsNewLine (returnStartsNewLine);
}

void TextBox::AddTextBoxListener (juce::TextEditor::Listener* listener)
{
    mEditor.addListener (listener);
}

void TextBox::RemoveTextBoxListener (juce::TextEditor::Listener* listener)
{
    mEditor.removeListener (listener);
}

void TextBox::SetTextColour (const juce::Colour& colour)
{
    SmartComponent::SetTextColour (colour);
    mEditor.setColour (juce::TextEditor::textColourId, colour);
    // The placeholder's colour is fixed when it is set, so it must be applied again after the text
    // colour changes.
    applyPlaceholder();
    // Existing text keeps the colour it was typed in until it is set again.
    const auto content = mEditor.getText();
    // The editor is emptied first because setText ignores a text equal to the one it holds.
    // Neither call sends a change message, so the empty moment is not committed.
    mEditor.setText ({}, false);
    mEditor.setText (content, false);
    repaint();
}

void TextBox::SetFont (const juce::Font& font)
{
    SmartComponent::SetFont (font);
    mEditor.applyFontToAllText (GetFont());
}

void TextBox::TextChanged()
{
    // Iterating over a copy lets a listener add or remove listeners during the call. One removed
    // by an earlier listener is still called in this round, so it must still exist.
    const auto listeners = mListeners;
    for (auto* listener : listeners)
        listener->onSmartComponentTextChanged (this);
}

void TextBox::notifyValidated (bool validated)
{
    const auto listeners = mListeners;
    for (auto* listener : listeners)
        listener->onSmartComponentTextValidated (this, validated);
}

//==============================================================================
void TextBox::textEditorTextChanged (juce::TextEditor&)
{
    // With immediate update the normalised form replaces the typing at once: "1" typed into an
    // empty hexadecimal box turns into "0x1".
    if (mImmediateTextUpdate)
        UpdateText();
}

void TextBox::textEditorReturnKeyPressed (juce::TextEditor&)
{
    if (mEditor.getReturnKeyStartsNewLine())
        return;
    // The commit comes before the signal and the validation notice, so their receivers find the
    // normalised text in GetText.
    UpdateText();
    SetBorderColor (mBorderColour);
    repaint();
    releaseEditorFocus();
    mSignalReturnKeyPressed();
    notifyValidated (true);
}

void TextBox::textEditorEscapeKeyPressed (juce::TextEditor&)
{
    // The old text must be back before the focus is released, because losing focus commits
    // whatever the editor holds. With immediate update the edits are already committed, so there
    // is nothing earlier to return to.
    mEditor.setText (fromUtf8 (GetText()), false);
    SetBorderColor (mBorderColour);
    repaint();
    releaseEditorFocus();
    // Called although the committed text has not changed, so listeners hear of the revert and a
    // bound box sends its value again.
    TextChanged();
    mSignalEscapeKeyPressed();
    notifyValidated (false);
}

void TextBox::textEditorFocusLost (juce::TextEditor&)
{
    UpdateText();
}

//==============================================================================
void TextBox::mouseDown (const juce::MouseEvent& e)
{
    if (! mEditable || ! isEnabled())
        return;
    mEditor.grabKeyboardFocus();
    UpdateBorderColor (true);
    mEditor.grabKeyboardFocus();
    // The event is relative to the box and the editor expects its own coordinates: a click at (15,
    // 8) with the editor at (10, 5) is passed on as (5, 3).
    mEditor.mouseDown (e.withNewPosition (e.position - mEditor.getPosition().toFloat()));
    repaint();
}

void TextBox::mouseDrag (const juce::MouseEvent& e)
{
    if (mEditable && isEnabled() && mEditor.isCaretVisible() && ! mEditor.isReadOnly())
        mEditor.mouseDrag (e.withNewPosition (e.position - mEditor.getPosition().toFloat()));
}

void TextBox::mouseDoubleClick (const juce::MouseEvent& e)
{
    SmartComponent::mouseDoubleClick (e);
    if (! mEditable || ! isEnabled())
        return;
    // Selects from the start of the caret's line to the end of the text, which in a single-line
    // box is everything.
    mEditor.moveCaretToStartOfLine (false);
    mEditor.moveCaretToEnd (true);
    repaint();
}

void TextBox::focusGained (FocusChangeType cause)
{
    // Only a click or the Tab key moves focus on to the editor. Other causes, such as the grab in
    // releaseEditorFocus, leave it on the box.
    if (cause == focusChangedByMouseClick || cause == focusChangedByTabKey)
        mEditor.grabKeyboardFocus();
}

void TextBox::focusOfChildComponentChanged (FocusChangeType cause)
{
    const bool editing = mEditable && isEnabled() && mEditor.hasKeyboardFocus (true);
    // While the editor has focus the box declines it, so that moving by Tab does not stop on the
    // box and get sent straight back to the editor.
    setWantsKeyboardFocus (! editing);
    UpdateBorderColor (editing);
    if (! editing)
        mEditor.setHighlightedRegion ({});
    SmartComponent::focusOfChildComponentChanged (cause);
}

void TextBox::enablementChanged()
{
    // Both the box's own flag and the component's enabled state must allow editing. The normal
    // colour lives in its own member because this call overwrites the current background.
    SetBackgroundColor (mEditable && isEnabled() ? mEnabledBackgroundColour : GetDisableColour());
    SmartComponent::enablementChanged();
}

void TextBox::UpdateAfterChildrenLoading()
{
    mEditor.setBounds (GetAbsoluteTextX(), GetAbsoluteTextY(), GetAbsoluteTextWidth(), GetAbsoluteTextHeight());
    mEditor.setColour (juce::TextEditor::textColourId, GetTextColour());
    applyPlaceholder();
    // Two members share this name: the inherited one holds the element's configured colour,
    // TextBox's own the colour shown without focus. mDisplayBorder has to be read before
    // SetDisplayBorder turns it on below; the border is then always drawn, transparent if none was
    // asked for, so that the focus colour can appear.
    mBorderColour = mDisplayBorder ? ADrawable::mBorderColour : juce::Colours::transparentWhite;
    SetBorderColor (mBorderColour);
    SetDisplayBorder (true);
    // Must precede enablementChanged, which may replace the background with the disabled colour.
    mEnabledBackgroundColour = GetBackgroundColor();
    enablementChanged();
}

void TextBox::BoundsChanged()
{
    // The base class handles the new bounds first; the font and the text area are read from it
    // afterwards.
    SmartComponent::BoundsChanged();
    mEditor.applyFontToAllText (GetFont());
    mEditor.setBounds (GetAbsoluteTextX(), GetAbsoluteTextY(), GetAbsoluteTextWidth(), GetAbsoluteTextHeight());
}

} // namespace JuceQuorvelLib
} // namespace Quorvel
