/*
 * Implements a toggle button that can become a one-line text editor, and the mouse tracking that
 * shows its icons. Mouse events from the button and its children go through MouseEnterGroup, which
 * merges them into one entered or left call on the message loop. A click on an editable button
 * opens the text box over it; endEdit closes the box and turns the button off, unless a listener
 * has closed it already. BoundsChanged places the text box and the icons, so adding an icon or
 * closing the editor runs it again.
 */
#include "widgets/PresetBrowser/EditableButton.h"

#include "CLog.h"
#include "widgets/containers/FA.h"

#include <exception>

namespace Quorvel
{
namespace JuceQuorvelLib
{
//==============================================================================
MouseEnterGroup::MouseEnterGroup (juce::Component& watched)
    : mWatched (watched)
    , mHelper (*this)
{
    // The true asks for the events of nested children as well; without it, moving onto an icon
    // would look like leaving the button.
    mWatched.addMouseListener (&mHelper, true);
}

MouseEnterGroup::~MouseEnterGroup()
{
    // An update still queued would call into an owner that is being destroyed. In EditableButton
    // the Button base outlives this one, so mWatched is still a valid component here.
    mHelper.cancelPendingUpdate();
    mWatched.removeMouseListener (&mHelper);
}

// Stores only the newest state and event, then asks for one later call. Moving from the button
// onto an icon gives an exit and an enter; if both arrive before handleAsyncUpdate runs, the enter
// wins and nothing is reported.
void MouseEnterGroup::keep (const juce::MouseEvent& event, bool inGroup)
{
    mMouseInGroupPending = inGroup;
    mLastEvent = std::make_unique<juce::MouseEvent> (event.getEventRelativeTo (&mWatched));
    mHelper.triggerAsyncUpdate();
}

void MouseEnterGroup::Helper::mouseEnter (const juce::MouseEvent& event)
{
    mOwner.keep (event, true);
}

void MouseEnterGroup::Helper::mouseExit (const juce::MouseEvent& event)
{
    mOwner.keep (event, false);
}

void MouseEnterGroup::Helper::handleAsyncUpdate()
{
    if (mOwner.mMouseInGroupPending == mOwner.mMouseInGroup || mOwner.mLastEvent == nullptr)
        return;
    // Set before the callbacks, so that IsMouseInGroup gives the new state inside them.
    mOwner.mMouseInGroup = mOwner.mMouseInGroupPending;
    if (mOwner.mMouseInGroup)
        mOwner.onMouseEnterGroup (*mOwner.mLastEvent);
    else
        mOwner.onMouseExitGroup (*mOwner.mLastEvent);
}

//==============================================================================
namespace
{
TextBox::STextBoxAttribute entryTextBoxAttributes()
{
    TextBox::STextBoxAttribute attributes;
    attributes.editable = false;
    attributes.multiline = false;
    attributes.immediateTextUpdate = true;
    attributes.maxLength = 0;
    return attributes;
}

/** An entry's delete or rename icon: a glyph in one colour, clickable anywhere in its bounds. */
class EntryIcon : public Button
{
public:
    explicit EntryIcon (const std::string& name)
        : Button (name, false)
    {
        mAlphaHitTestDisabled = true;
    }

    void SetGlyphColour (juce::Colour colour)
    {
        mManageTextColours = true;
        mTextColourActive = colour;
        mTextColourHover = colour;
        mTextColourInactive = colour;
        SetTextColour (colour);
    }
};
} // namespace

EditableButton::EditableButton (const std::string& name, bool editable)
    : Button (name, true)
    , MouseEnterGroup (static_cast<juce::Component&> (*this))
    , DeclarativeUI::ISmartComponentListener (name + "_Listener")
    , mTextBox (std::make_unique<TextBox> (name + "_textEditor", entryTextBoxAttributes()))
    , mEditable (editable)
{
    // An editable button's editor takes typing; the others' stays read-only.
    mTextBox->SetEditable (editable);
    mTextBox->SetBackgroundColor (juce::Colours::transparentWhite);
    mTextBox->SetTextColour (GetTextColour());
    // The box starts hidden and disabled, and addChildComponent leaves it so until openEditor.
    mTextBox->setVisible (false);
    mTextBox->setEnabled (false);
    addChildComponent (mTextBox.get());
    mTextBox->AddTextBoxListener (this);
    mTextBox->AddListener (this);
}

EditableButton::~EditableButton()
{
    mTextBox->RemoveListener (this);
    mTextBox->RemoveTextBoxListener (this);
}

void EditableButton::SetEditable (bool editable)
{
    mTextBox->SetEditable (editable);
    // Closing empties the box, so text typed but not yet validated is dropped.
    if (! editable && mTextBox->isVisible())
        closeEditor();
    mEditable = editable;
}

void EditableButton::openEditor()
{
    mTextBox->setEnabled (true);
    mTextBox->setVisible (true);
    mTextBox->setBounds (0, 0, getWidth(), getHeight());
    mTextBox->BoundsChanged();
    mTextBox->SetTextEditorState (true);
}

// Because the box is emptied here, a caller that wants the typed text must copy it first, as
// onSmartComponentTextValidated does. Once the box is hidden, a late textEditorFocusLost finds it
// invisible and does not end the edit a second time.
void EditableButton::closeEditor()
{
    mTextBox->setEnabled (false);
    mTextBox->setVisible (false);
    mTextBox->SetTextBoxText ("");
    mTextBox->SetTextEditorState (false);
    BoundsChanged();
}

void EditableButton::SetInputRestrictions (int maxLength, const std::string& allowedCharacters)
{
    mTextBox->SetInputRestrictions (maxLength, allowedCharacters);
}

void EditableButton::SetFont (const juce::Font& font)
{
    Button::SetFont (font);
    mTextBox->SetFont (font);
}

void EditableButton::SetIconInfo (const SIconInfo& info)
{
    mIconInfo = info;
    // Keeps the font's share of the button height for BoundsChanged to scale by: a font of 12 in a
    // button 24 high gives 0.5, so at height 30 the font becomes 15. A button without a size
    // leaves the ratio as it was.
    if (getWidth() != 0 && getHeight() != 0)
        mIconSizeRatio = mIconInfo.font.getHeight() / static_cast<float> (getHeight());
}

void EditableButton::SetToggleColours (juce::Colour backgroundOn, juce::Colour backgroundOff, juce::Colour textOn,
                                       juce::Colour textHover, juce::Colour textOff)
{
    mManageBackground = true;
    mBackgroundColourActive = backgroundOn;
    mBackgroundColourInactive = backgroundOff;
    mManageTextColours = true;
    mTextColourActive = textOn;
    mTextColourHover = textHover;
    mTextColourInactive = textOff;
    SetBackgroundColor (mToggleState ? backgroundOn : backgroundOff);
    SetTextColour (mToggleState ? textOn : textOff);
}

void EditableButton::SetTextColourOff (juce::Colour colour)
{
    mTextColourInactive = colour;
    if (! mToggleState)
        SetTextColour (colour);
}

void EditableButton::AddDeleteIcon()
{
    if (mDeleteIcon != nullptr)
        return;
    mDeleteIcon = std::make_unique<EntryIcon> (getName().toStdString() + " delete");
    SetIconProperties (*mDeleteIcon, FA::kCancel);
}

void EditableButton::AddEditIcon()
{
    if (mEditIcon != nullptr)
        return;
    mEditIcon = std::make_unique<EntryIcon> (getName().toStdString() + " edit");
    SetIconProperties (*mEditIcon, FA::kEditPen);
}

void EditableButton::SetIconProperties (Button& icon, const std::string& glyph)
{
    // The icon is already stored in its member, so this lays it out before its width is read
    // below.
    BoundsChanged();
    SIconInfo info = mIconInfo;
    info.isIcon = true;
    info.text = glyph;
    // The glyph decides the font: the rename and delete glyphs are the product's own.
    info.fontName = FA::FontFileOf (glyph);
    const float width = static_cast<float> (juce::jmax (1, icon.getWidth()));
    // The size is a fraction of the icon's width: a font 12 high on an icon 18 wide gives about
    // 0.67. Before the button has a size it falls back to 0.75.
    info.fontSize = icon.getWidth() > 0 && info.font.getHeight() > 1.0f ? info.font.getHeight() / width : 0.75f;
    try
    {
        icon.SetIcon (info);
    }
    catch (const std::exception& e)
    {
        // Without its icon font the icon stays a plain, still clickable, button.
        logger().buildLog ("gui", eLogError, "Icon of ", icon.getName().toStdString(), " not drawn: ", e.what());
    }
    icon.SetHoverColour (juce::Colours::transparentWhite);
    icon.SetBackgroundColor (juce::Colours::transparentWhite);
    icon.SetRoundedCorners (kRoundedNone);
    static_cast<EntryIcon&> (icon).SetGlyphColour (mTextColourHover);
    addChildComponent (&icon);
    // The mouse may already be over the button, and then no enter call would follow to show the
    // icon.
    icon.setVisible (IsMouseInGroup());
    icon.repaint();
}

void EditableButton::SetDragEnable (bool enabled, const std::string& description)
{
    mDragEnabled = enabled;
    mDragDescription = description;
}

void EditableButton::UpdateTextBoxAttribute()
{
    mTextBox->SetHighlightColor (mBackgroundColourActive);
    mTextBox->SetFocusedBorderColor (mBackgroundColourActive);
    mTextBox->SetHighlightedTextColor (mBackgroundColourInactive);
    mTextBox->SetFont (GetFont());
    mTextBox->SetTextColour (mTextColourInactive);
    mTextBox->SetBackgroundColor (mBackgroundColourInactive);
    BoundsChanged();
}

//==============================================================================
void EditableButton::onMouseEnterGroup (const juce::MouseEvent&)
{
    if (mDeleteIcon == nullptr && mEditIcon == nullptr)
        return;
    SetBackgroundColor (mToggleState ? mBackgroundColourActive : mHoverColour);
    for (auto* icon : {mDeleteIcon.get(), mEditIcon.get()})
        if (icon != nullptr)
            icon->setVisible (true);
    repaint();
}

void EditableButton::onMouseExitGroup (const juce::MouseEvent&)
{
    if (mDeleteIcon == nullptr && mEditIcon == nullptr)
        return;
    SetBackgroundColor (mToggleState ? mBackgroundColourActive : mBackgroundColourInactive);
    for (auto* icon : {mDeleteIcon.get(), mEditIcon.get()})
        if (icon != nullptr)
            icon->setVisible (false);
    repaint();
}

void EditableButton::BoundsChanged()
{
    if (GetJustificationType().getOnlyHorizontalFlags() == juce::Justification::left)
        SetTextXPos (10);
    Button::BoundsChanged();
    mTextBox->setBounds (0, 0, getWidth(), getHeight());

    const int height = getHeight();
    const int width = getWidth();
    // Icons are squares of three quarters of the height. For a button 200 by 24, size is 18 and
    // margin 3, so the delete icon starts at x 179 and the edit icon at x 158, with 3 pixels
    // between them.
    const int size = height * 3 / 4;
    const int margin = (height - size) / 2;
    if (mDeleteIcon != nullptr)
        mDeleteIcon->setBounds (width - size - margin, margin, size, size);
    if (mEditIcon != nullptr)
        mEditIcon->setBounds (width - 2 * margin - 2 * size, margin, size, size);
    if (mIconSizeRatio > 0.0f)
        mIconInfo.font.setHeight (static_cast<float> (height) * mIconSizeRatio);
    repaint();
}

void EditableButton::mouseUp (const juce::MouseEvent& event)
{
    // The release that ends a drag is not a click: it neither reaches Button::mouseUp nor opens
    // the editor.
    if (mDragEnabled && mIsDragging)
    {
        mIsDragging = false;
        return;
    }
    Button::mouseUp (event);
    if (mEditable)
        openEditor();
}

void EditableButton::mouseDrag (const juce::MouseEvent& event)
{
    // Without the distance test, a press held still could count as a drag, and mouseUp would
    // swallow its click.
    if (event.getDistanceFromDragStart() == 0 || ! mDragEnabled)
        return;
    auto* container = juce::DragAndDropContainer::findParentDragContainerFor (this);
    if (container == nullptr)
        return;
    mIsDragging = true;
    // mouseDrag comes again for each movement, but only the first may start the drag.
    if (! container->isDragAndDropActive())
        container->startDragging (juce::String (mDragDescription), this, juce::ScaledImage(), false);
}

//==============================================================================
void EditableButton::endEdit (const std::string* text)
{
    if (text != nullptr)
        SetText (*text);
    closeEditor();
    SetToggleState (false);
}

void EditableButton::onSmartComponentTextValidated (DeclarativeUI::SmartComponent* component, bool validated)
{
    if (component != mTextBox.get() || ! mTextBox->isVisible())
        return;
    if (validated)
    {
        // The button's own listeners see the validated text first (a playlist
        // rename, for one); when one of them has ended the edit, it is over.
        const auto listeners = mListeners;
        // The loop runs over a copy, so a listener may add or remove listeners during the call.
        for (auto* listener : listeners)
            listener->onSmartComponentTextValidated (this, true);
        // PlaylistComponent, for one, sets its own numbered label and closes the editor; going on
        // would replace that label with the bare typed text.
        if (! mTextBox->isVisible())
            return;
    }
    // Escape puts back what the text box stored last, which with immediate
    // updates is what was typed: both keys end the edit with the typed text.
    const std::string text = mTextBox->GetText();
    endEdit (&text);
}

void EditableButton::textEditorFocusLost (juce::TextEditor&)
{
    // Losing the focus discards the typed text and keeps the old label, unlike Return and Escape.
    if (mTextBox->isVisible())
        endEdit (nullptr);
}

} // namespace JuceQuorvelLib
} // namespace Quorvel
