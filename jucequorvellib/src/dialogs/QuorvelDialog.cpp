/*
 * Builds a dialog from code or from an XML node, shows it in a desktop window and gathers what was
 * entered. Create or the constructor makes the dialog, the Add methods fill its lists, and
 * BoundsChanged lays them out again after an addition. Both ways of showing go through showWindow,
 * which makes the dialog the content of a fresh TempDialog. A modal showing waits in a nested loop
 * for a result, while a non-modal one returns and finishes later through
 * componentVisibilityChanged and handleMessage. Both then copy the values into mAttributeValues,
 * let go of the window in tearDownWindow and signal that the dialog is no longer visible.
 */
#include "dialogs/QuorvelDialog.h"

#include "AColour.h"
#include "DeclarativeUI/SShared.h"
#include "DeclarativeUI/UIBuilderUtils.h"

#include "CException.h"
#include "CLog.h"
#include "xml/xml_tools.h"

#include <algorithm>

namespace Quorvel
{
namespace JuceQuorvelLib
{
using DeclarativeUI::SmartComponent;

const std::string QuorvelDialog::sTagNode = "dialog";
const std::string QuorvelDialog::sTagAttribute_WindowTitle = "window-title";
const std::string QuorvelDialog::sTagAttribute_PaddingWidth = "padding-w";
const std::string QuorvelDialog::sTagAttribute_ComponentsHeight = "comp-h";
const std::string QuorvelDialog::sTagAttribute_EditLengthMax = "edit-length";
const std::string QuorvelDialog::sTagAttribute_Modal = "modal";
const std::string QuorvelDialog::sTagAttribute_DarkeningParent = "darkening-parent";
const std::string QuorvelDialog::sSignal_ButtonClosePressed = "ButtonClosePressed";


//==============================================================================
QuorvelDialog::TempDialog::TempDialog (QuorvelDialog* dialog)
    : juce::DialogWindow ({}, CSingleton<AColour>::getInstance()->GetColour ("window-bg"), true, true)
    , mDialog (dialog)
{
    // Inside a host there is no application to bring the window forward.
    if (juce::JUCEApplicationBase::getInstance() == nullptr)
        setAlwaysOnTop (true);
}

void QuorvelDialog::TempDialog::paint (juce::Graphics& g)
{
    // The base paints first, so the title bar lands on top. The title starts 6 pixels in and loses
    // 12 in width; a bar 10 pixels wide would give -2, which is raised to 1.
    juce::DialogWindow::paint (g);
    const int titleWidth = std::max (1, getTitleBarArea().getWidth() - 12);
    getLookAndFeel().drawDocumentWindowTitleBar (*this, g, getWidth(), getTitleBarHeight(), 6, titleWidth, nullptr, false);
}

void QuorvelDialog::TempDialog::closeButtonPressed()
{
    // CloseDialog takes -1 as the close button and raises mButtonClosePressed for it.
    if (mDialog != nullptr)
        mDialog->CloseDialog (-1);
}

bool QuorvelDialog::TempDialog::escapeKeyPressed()
{
    // The toolkit would only hide the window, which ends a modal loop with 0: Escape is the close button.
    closeButtonPressed();
    // Tells the window that the key has been dealt with.
    return true;
}

//==============================================================================
QuorvelDialog::QuorvelDialog (const std::string& name, int width, int height, juce::Component* componentToCentreAround)
    : SmartComponent (name)
    , mTitle (name)
    , mComponentToCentreAround (componentToCentreAround)
    , mBaseWidth (width)
    , mBaseHeight (height)
    , mTransparentPanel (name + "_TransparentPanel")
{
    // The label is a member, so it exists, empty, before any text is set; BoundsChanged starts the
    // stack from its bottom edge.
    addAndMakeVisible (mDescriptionLabel);
    RegisterSignal (sSignal_ButtonClosePressed, DeclarativeUI::e_void_void, &mButtonClosePressed);
    setSize (width, height);
}

// Undoes the links from outside before the members go. The window shows this dialog without owning
// it, and the darkened parent holds the panel as a child, so both must let go first. The parent is
// kept as a plain pointer and has to outlive the dialog.
QuorvelDialog::~QuorvelDialog()
{
    if (mWindow != nullptr)
    {
        // Taken off before the teardown hides anything, so a dialog being destroyed gets no notice
        // of it and posts no message to itself.
        mWindow->removeComponentListener (this);
        tearDownWindow();
    }
    if (mDarkeningParent != nullptr)
        mDarkeningParent->removeChildComponent (&mTransparentPanel);
    for (auto& [editor, callback] : mTextEntries)
        editor->removeListener (this);
    for (auto& [button, callback] : mTextButtons)
        button->removeListener (this);
    for (auto& [toggle, callback] : mToggleButtons)
        toggle->removeListener (this);
}

// Reads the attributes into a dialog of size 0 by 0 that centres its window around the root
// component. The unique_ptr frees the dialog if reading an attribute throws; on success release()
// hands ownership to the caller.
SmartComponent* QuorvelDialog::Create (const void* node, const std::string& name, const DeclarativeUI::SShared& shared)
{
    const auto* element = AsXmlNode (node);
    const auto* title = element->first_attribute (sTagAttribute_WindowTitle.c_str());
    check_required_attribute (title, __FILE__, __LINE__, sTagAttribute_WindowTitle, name);
    auto dialog = std::make_unique<QuorvelDialog> (name, 0, 0, shared.mRootComponent);
    ElementAttributes read (element, name, shared);
    read.NameBooleanNodeAs (name);
    // Twice the padding is taken from the width: held where that stays an int.
    constexpr int kMaxPadding = 1 << 24;
    // A value of 20000000 is cut to 16777216; twice that, 33554432, still fits an int.
    dialog->mPaddingWidth =
        std::clamp (read.Leniently().Int (sTagAttribute_PaddingWidth, dialog->mPaddingWidth), -kMaxPadding, kMaxPadding);
    // Read only when the attribute is there, so that otherwise mComponentsHeight keeps its -1.
    if (const auto* height = read.Find (sTagAttribute_ComponentsHeight))
        dialog->mComponentsHeight = static_cast<float> (read.Int (height));
    dialog->mEditLengthMax = read.Int (sTagAttribute_EditLengthMax, dialog->mEditLengthMax);
    dialog->mModal = read.Bool (sTagAttribute_Modal, dialog->mModal);
    if (const auto* darkening = read.Find (sTagAttribute_DarkeningParent))
        dialog->SetDarkeningParent (read.Bool (darkening));
    // Replaces the component name, which the constructor had put in as a first title.
    dialog->mTitle = AttributeText (title);
    return dialog.release();
}

//==============================================================================
void QuorvelDialog::AddTextButton (const juce::String& text, DialogCallback callback)
{
    // The order of calls matters: a button's position in mTextButtons sets its place in the row
    // and is the result of a modal showing that it closes. The first button answers 0.
    auto button = std::make_unique<juce::TextButton> (text);
    button->addListener (this);
    addAndMakeVisible (*button);
    // Stored before BoundsChanged runs, since the layout places only buttons found in the list.
    mTextButtons.emplace_back (std::move (button), std::move (callback));
    BoundsChanged();
}

void QuorvelDialog::AddToggleButton (const std::string& name, const std::string& text, bool initialState, int height,
                                     DialogCallback callback)
{
    auto toggle = std::make_unique<juce::ToggleButton> (juce::String::fromUTF8 (text.c_str()));
    toggle->setName (juce::String::fromUTF8 (name.c_str()));
    // Set without a notification, so the callback hears of the user's clicks but not of the
    // initial state.
    toggle->setToggleState (initialState, juce::dontSendNotification);
    addAndMakeVisible (*toggle);
    toggle->addListener (this);
    // The height given here lasts; the width is set again by each layout pass. A dialog 400 wide
    // with a padding of 100 leaves 200.
    toggle->setSize (getWidth() - 2 * mPaddingWidth, height);
    // The plain pointer is taken before the move below. Moving the unique_ptr leaves the toggle at
    // the same address, so it stays valid.
    mStackedComponents.push_back (toggle.get());
    mToggleButtons.emplace_back (std::move (toggle), std::move (callback));
    BoundsChanged();
}

void QuorvelDialog::AddTextEntry (const std::string& name, const std::string& label, std::string initialText, int height,
                                  int maxLength, DialogCallback callback, bool unchecked)
{
    auto editor = std::make_unique<juce::TextEditor> (juce::String::fromUTF8 (name.c_str()));
    addAndMakeVisible (*editor);
    editor->setWantsKeyboardFocus (true);
    // Holds the limit of the entry added last; each editor keeps its own through the restriction
    // below.
    mEditLengthMax = maxLength;
    // JUCE reads 0 as no limit, so a negative maxLength means unlimited too.
    editor->setInputRestrictions (std::max (0, maxLength));
    editor->addListener (this);
    // The true asks for a change notice, so unlike a toggle's initial state the initial text is
    // announced to the listener.
    editor->setText (juce::String::fromUTF8 (initialText.c_str()), true);
    editor->setSize (getWidth() - 2 * mPaddingWidth, height);
    editor->setSelectAllWhenFocused (true);
    auto entryLabel = std::make_unique<juce::Label> (juce::String::fromUTF8 (label.c_str()), juce::String::fromUTF8 (label.c_str()));
    // The label sits to the left of the editor, in the space mPaddingWidth leaves, and follows it
    // when the layout moves it. That is why it is not in mStackedComponents.
    entryLabel->attachToComponent (editor.get(), true);
    entryLabel->setVisible (true);
    mEntryLabels.push_back (std::move (entryLabel));
    mStackedComponents.push_back (editor.get());
    mTextEntries.emplace_back (std::move (editor), std::move (callback));
    // mTextEntries, mEntryLabels and mEntryUnchecked grow together, so one index means the same
    // entry in the three of them.
    mEntryUnchecked.push_back (unchecked);
    BoundsChanged();
}

// The component is not owned: the caller keeps it alive while the dialog uses it. A null one
// empties the slot, stores the callback and skips the layout.
void QuorvelDialog::AddCustomComp (juce::Component* comp, std::function<void()> callback)
{
    if (comp != nullptr && mCustomComp == nullptr)
    {
        // The base size is taken when the slot was empty, because the dialog's height depends on
        // the component afterwards. With a base of 200 and a component of 150, BoundsChanged asks
        // for 350; a replacement of 50 then makes it ask for 250.
        mBaseWidth = getWidth();
        mBaseHeight = getHeight();
    }
    mCustomComp = comp;
    mCustomCompCallback = std::move (callback);
    if (comp == nullptr)
        return;
    // A dialog 400 wide with margins of 10 allows 380. A component that is wider, or has no width
    // yet, gets exactly that and keeps its height.
    const int widest = getWidth() - 2 * mMarginX;
    if (comp->getWidth() < 1 || comp->getWidth() > widest)
        comp->setSize (widest, comp->getHeight());
    addAndMakeVisible (comp);
    BoundsChanged();
}

void QuorvelDialog::SetLabelDescription (const juce::String& text, int height)
{
    mDescriptionLabel.setText (text, juce::dontSendNotification);
    // A height of -1 fills the space above the button row: 200 - 5 - 32 = 163 in a dialog 200
    // high.
    const int h = height == -1 ? getHeight() - mMarginY - mButtonsHeight : height;
    mDescriptionLabel.setBounds (mMarginX, mMarginY, getWidth() - 2 * mMarginX, h);
    // An empty label keeps its position but loses its size, so its bottom is mMarginY and the
    // stack moves up to 10 with the default margin.
    if (text.isEmpty())
        mDescriptionLabel.setSize (0, 0);
    BoundsChanged();
}

void QuorvelDialog::ShowErrorMessage (const juce::String& text, bool)
{
    // The error takes the place of the description. With the default margin the label ends at 35,
    // and the stacked components start at 40.
    SetLabelDescription (text, 30);
    mDescriptionLabel.setFont (mDescriptionLabel.getFont().boldened());
    mDescriptionLabel.setColour (juce::Label::textColourId, juce::Colours::red);
    mDescriptionLabel.setVisible (true);
}

void QuorvelDialog::SetDarkeningParent (bool darkening)
{
    // Chooses the colour alone; showWindow makes the panel visible with either one.
    mTransparentPanel.SetBackgroundColor (darkening ? juce::Colours::black.withAlpha (0.5f) : juce::Colours::transparentWhite);
}

//==============================================================================
void QuorvelDialog::BoundsChanged()
{
    SmartComponent::BoundsChanged();
    // Resizing the dialog further down can lead back here. The flag ends such a nested call after
    // the base class has had its turn.
    if (mLayingOut)
        return;
    const juce::ScopedValueSetter<bool> guard (mLayingOut, true);
    if (mCustomComp != nullptr)
        setSize (mBaseWidth, mBaseHeight + mCustomComp->getHeight());
    const int w = getWidth();
    const int h = getHeight();

    const int n = static_cast<int> (mTextButtons.size());
    if (n > 0)
    {
        int buttonWidth = 80;
        // Buttons are 80 wide while they fit. Four of them need (20 + 80) * 4 = 400; at a width of
        // 300 each shrinks to 300 / 4 - 20 = 55.
        if ((mButtonSpacing + 80) * n > w)
            buttonWidth = w / n - mButtonSpacing;
        // Counted from the right edge: two buttons in a width of 400 start at 200 and 300, and the
        // last ends at 380, one spacing short of the edge.
        for (int i = 0; i < n; ++i)
            mTextButtons[static_cast<std::size_t> (i)].first->setBounds (w - (buttonWidth + mButtonSpacing) * (n - i),
                                                                         h - mButtonsHeight + mMarginY, buttonWidth,
                                                                         mButtonsHeight - 2 * mMarginY);
    }
    // Entries and toggles share one column in the order they were added. Each keeps its own height
    // and takes the width between the paddings.
    int y = mDescriptionLabel.getBottom() + mMarginY;
    for (auto* item : mStackedComponents)
    {
        item->setBounds (mPaddingWidth, y, w - 2 * mPaddingWidth, item->getHeight());
        y += item->getHeight() + mMarginY;
    }
    if (mCustomComp != nullptr)
        mCustomComp->setTopLeftPosition (mMarginX, y);
    // A window sizes itself around its content; only a dialog inside an element is centred.
    if (auto* parent = getParentComponent(); parent != nullptr && parent != mWindow.get())
        setCentreRelative (0.5f, 0.5f);
}

void QuorvelDialog::childBoundsChanged (juce::Component* child)
{
    // The layout's own moves of buttons and entries are reported here as well and are passed over.
    if (child != nullptr && child == mCustomComp)
        setSize (getWidth(), child->getHeight() + (mTextButtons.empty() ? 0 : 30));
}

void QuorvelDialog::visibilityChanged()
{
    if (mCustomComp != nullptr)
        mCustomComp->setVisible (isVisible());
    repaint();
}

void QuorvelDialog::UpdateAfterChildrenLoading()
{
    // The cast gives null both for a parent of another type and for no parent at all; either one
    // throws.
    auto* parent = dynamic_cast<SmartComponent*> (getParentComponent());
    if (parent == nullptr)
        throw CException ("The parent component of toplevel " + getName().toStdString() + " should be a smartcomponent",
                          __FILE__, __LINE__);
    // The one place where mDarkeningParent is set. A dialog that does not come through here is
    // shown without a panel.
    mDarkeningParent = parent;
    // Added hidden; showWindow makes it visible.
    parent->addChildComponent (mTransparentPanel);
}

//==============================================================================
void QuorvelDialog::showWindow()
{
    if (mDarkeningParent != nullptr)
    {
        // Measured at each showing, as the parent may have been resized since the last one.
        mTransparentPanel.setBounds (mDarkeningParent->getLocalBounds());
        mTransparentPanel.setVisible (true);
        mTransparentPanel.toFront (false);
    }
    // The dialog can be the content of one window at a time, so an earlier window lets go of it
    // first.
    if (mWindow != nullptr)
        tearDownWindow();
    mWindow = std::make_unique<TempDialog> (this);
    mWindow->addComponentListener (this);
    // Non-owned, so the window's end does not delete the dialog; the true makes the window take
    // its size from the content. Centring comes last because it needs that size.
    mWindow->setContentNonOwned (this, true);
    mWindow->setName (juce::String::fromUTF8 (mTitle.c_str()));
    mWindow->centreAroundComponent (mComponentToCentreAround, mWindow->getWidth(), mWindow->getHeight());
}

// Safe to reach more than once: without a window it does nothing. The order counts: the listener
// goes before the window is hidden, so this hiding is not taken for the user closing it, and the
// content is detached before the window is deleted.
void QuorvelDialog::tearDownWindow()
{
    if (mWindow == nullptr)
        return;
    mWindow->removeComponentListener (this);
    mWindow->removeFromDesktop();
    mWindow->clearContentComponent();
    mTransparentPanel.setVisible (false);
    Component::setVisible (false);
    mWindow.reset();
}

int QuorvelDialog::ShowDialogModalAndClose()
{
    showWindow();
    mWindow->setVisible (true);
    // The last argument keeps JUCE from deleting the window on dismissal, since mWindow owns it.
    mWindow->enterModalState (true, nullptr, false);
    mSignalIsVisible();
    if (! mTextEntries.empty())
        mTextEntries.front().first->grabKeyboardFocus();
    // Remains the answer where modal loops are not permitted, as no loop runs there.
    int result = 0;
#if JUCE_MODAL_LOOPS_PERMITTED
    // Blocks until exitModalState is called, by buttonClicked with a button index or by
    // CloseDialog with its argument.
    result = mWindow->runModalLoop();
#endif
    // The window may be gone already, for instance when DialogClosed was called during the loop.
    if (mWindow != nullptr)
        mWindow->exitModalState (0);
    // Done before the signal below, so its receivers can already read the values.
    FillAttributesValues();
    tearDownWindow();
    mSignalIsNotVisible();
    return result;
}

void QuorvelDialog::ShowDialogNonModal()
{
    showWindow();
    // Made visible before the focus is asked for, as a hidden editor cannot take it.
    mWindow->setVisible (true);
    mSignalIsVisible();
    if (! mTextEntries.empty())
        mTextEntries.front().first->grabKeyboardFocus();
}

void QuorvelDialog::Open (const std::string&)
{
    // The result of a modal showing is dropped here; whoever opens the dialog this way reads
    // GetAttributeValue or listens to the signals.
    if (mModal)
        ShowDialogModalAndClose();
    else
        ShowDialogNonModal();
}

void QuorvelDialog::CloseDialog (int result)
{
    // Raised even without a window. A receiver may take the window down, so mWindow is tested
    // after this call.
    if (result == -1)
        mButtonClosePressed();
    if (mWindow == nullptr)
        return;
    // With false, a window that has another modal component above it counts as modal too. A
    // non-modal window is just hidden, which starts the path through componentVisibilityChanged;
    // the result is not kept there.
    if (mWindow->isCurrentlyModal (false))
        mWindow->exitModalState (result);
    else
        mWindow->setVisible (false);
}

void QuorvelDialog::DialogClosed()
{
    // Drops the window at once, without the value gathering and the signal of the other ways of
    // closing.
    tearDownWindow();
}

std::string QuorvelDialog::GetAttributeValue (std::string name)
{
    // Finds what the last FillAttributesValues stored, not what an editor holds now. An unknown
    // name is logged and gives the same empty string as an empty entry.
    const auto found = mAttributeValues.find (name);
    if (found != mAttributeValues.end())
        return found->second;
    logger().buildLog ("gui", eLogError, "Attribute ", name, " not found for dialog ", getName().toStdString());
    return {};
}

void QuorvelDialog::FillAttributesValues()
{
    // Toggles are stored as "1" or "0". Entries follow, so where a toggle and an entry share a
    // name, the entry's text stays.
    for (const auto& [toggle, callback] : mToggleButtons)
        mAttributeValues[toggle->getName().toStdString()] = toggle->getToggleState() ? "1" : "0";
    for (const auto& [editor, callback] : mTextEntries)
        mAttributeValues[editor->getName().toStdString()] = editor->getText().toStdString();
}

//==============================================================================
void QuorvelDialog::buttonClicked (juce::Button* button)
{
    // What a toggle's callback returns is ignored; it cannot close the dialog that way.
    for (auto& [toggle, callback] : mToggleButtons)
        if (toggle.get() == button)
            callback (this);
    for (std::size_t i = 0; i < mTextButtons.size(); ++i)
    {
        if (mTextButtons[i].first.get() != button)
            continue;
        // A true answer ends the modal state of the parent, which is the window during a showing,
        // with the button's index as the result. False leaves the dialog open.
        if (mTextButtons[i].second (this))
            if (auto* parent = getParentComponent())
                parent->exitModalState (static_cast<int> (i));
        return;
    }
}

void QuorvelDialog::Callback (juce::TextEditor& editor)
{
    // Typing, Return and Escape in an editor all lead here, so the entry's callback cannot tell
    // them apart; its answer is ignored.
    for (auto& [entry, callback] : mTextEntries)
        if (entry.get() == &editor)
            callback (this);
}

void QuorvelDialog::textEditorTextChanged (juce::TextEditor& editor) { Callback (editor); }
void QuorvelDialog::textEditorReturnKeyPressed (juce::TextEditor& editor) { Callback (editor); }
void QuorvelDialog::textEditorEscapeKeyPressed (juce::TextEditor& editor) { Callback (editor); }

void QuorvelDialog::componentVisibilityChanged (juce::Component& component)
{
    // Lets through just one case: this dialog's own window, not modal, that has just been hidden.
    // A modal showing does its closing work after its loop.
    if (mWindow == nullptr || &component != mWindow.get() || mWindow->isCurrentlyModal (false) || mWindow->isVisible())
        return;
    FillAttributesValues();
    // Posted rather than done here, because the window is still inside its own visibility call and
    // deleting it now would pull it from under that call.
    postMessage (new CloseNonModalMessage());
}

void QuorvelDialog::handleMessage (const juce::Message& message)
{
    // When several messages were posted, or the window was torn down in between, mWindow is null
    // here and the signal is not raised again.
    if (dynamic_cast<const CloseNonModalMessage*> (&message) == nullptr || mWindow == nullptr)
        return;
    tearDownWindow();
    mSignalIsNotVisible();
}

} // namespace JuceQuorvelLib
} // namespace Quorvel
