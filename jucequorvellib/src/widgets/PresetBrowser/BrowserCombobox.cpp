/*
 * Combines a text box and a button into a field that can be typed into or filled from a menu of
 * sound types or packs. The lists come from the preset browser controller and are read again on
 * each SetText and each button click. UpdateAfterChildrenLoading must find the two children first;
 * until then the text methods have no box to act on. The text in the box and the remembered index
 * can differ, since typing changes only the text.
 */
#include "widgets/PresetBrowser/BrowserCombobox.h"

#include "DeclarativeUI/UIBuilderUtils.h"
#include "PresetBrowser/PresetBrowserController.h"
#include "ValidChars.h"
#include "widgets/controls/Button.h"
#include "widgets/containers/PopupMenuRunner.h"
#include "widgets/PresetBrowser/SmartFilledComponent.h"
#include "widgets/controls/TextBox.h"

#include <stdexcept>

namespace Quorvel
{
namespace JuceQuorvelLib
{
const std::string BrowserCombobox::sTagNode = "browsercombobox";
const std::string BrowserCombobox::sTagItemType = "item-type";

BrowserCombobox::BrowserCombobox (const std::string& title, PresetBrowserController& controller)
    : SmartComponent (title)
    , ISmartComponentListener (title + "_Listener")
    , mController (controller)
{
}

BrowserCombobox::~BrowserCombobox()
{
    // These are plain pointers, so the children must still exist when this destructor runs.
    if (mTextBox != nullptr)
        mTextBox->RemoveListener (this);
    if (mButton != nullptr)
        mButton->RemoveListener (this);
}

DeclarativeUI::SmartComponent* BrowserCombobox::Create (const void* handle, const std::string& title,
                                                        IPresetManager& presets, const DeclarativeUI::SShared& shared)
{
    const auto* node = AsXmlNode (handle);
    const auto* attribute = GetFirstAttribute (sTagItemType, node, GetElementStyle (node, shared));
    // RequiredAttributeText is consulted only when the lookup that includes the element's style
    // finds nothing.
    const std::string type = attribute != nullptr ? AttributeText (attribute) : RequiredAttributeText (node, sTagItemType);
    auto* combo = new BrowserCombobox (title, SmartFilledComponent::ControllerOf (presets));
    // Matching is exact and case-sensitive; any other text leaves the item type as it was
    // constructed, with no error raised here.
    if (type == "Types")
        combo->SetItemType (Types);
    else if (type == "Packs")
        combo->SetItemType (Packs);
    return combo;
}

//==============================================================================
void BrowserCombobox::readList (bool everyPack)
{
    switch (mItemType)
    {
        case Types:
            mItems = mController.GetTypes (PresetBrowserController::kAnyMode, PresetBrowserController::kAnyInstrument);
            break;
        case Packs:
        {
            // The condition groups as (everyPack or sound design mode): either one gives all
            // packs, and only when both are false is the list limited to user packs.
            const auto filter = everyPack || mController.IsSoundDesignModeActive() ? PresetBrowserController::kAllPacks
                                                                                   : PresetBrowserController::kUserPacks;
            mItems = mController.GetPacks (filter, PresetBrowserController::kAnyMode,
                                           PresetBrowserController::kAnyInstrument);
            break;
        }
        // Leaves mItems untouched, so a caller that wants an empty list has to clear it itself.
        case NoList:
            break;
    }
}

void BrowserCombobox::Refresh()
{
    readList (false);
}

void BrowserCombobox::RefreshAll()
{
    readList (true);
}

void BrowserCombobox::SetText (const std::string& text)
{
    // The list is read first so that the index refers to current items. The first equal item wins.
    // Text that is not in the list is still shown but leaves mSelectedIdx alone: with index 2 and
    // an unlisted "Foo", the index stays 2, and GetSelectedIdx then returns 0 because item 2 no
    // longer matches the box.
    Refresh();
    for (std::size_t i = 0; i < mItems.size(); ++i)
        if (mItems[i] == text)
        {
            mSelectedIdx = static_cast<int> (i);
            break;
        }
    if (mTextBox != nullptr)
    {
        mTextBox->SetTextBoxText (text);
        mTextBox->repaint();
    }
}

// The index counts only while it is inside the list and its item equals the text in the box,
// because the list can shrink on a refresh and the user can type over a chosen item.
int BrowserCombobox::GetSelectedIdx() const
{
    // 0 also stands for the first item: owners that must know whether the text is
    // new compare it with the list themselves.
    if (mSelectedIdx >= 0 && mSelectedIdx < static_cast<int> (mItems.size())
        && GetSelectedText() == mItems[static_cast<std::size_t> (mSelectedIdx)])
        return mSelectedIdx;
    return 0;
}

std::string BrowserCombobox::GetSelectedText() const
{
    return mTextBox != nullptr ? mTextBox->GetTextBoxText() : std::string();
}

void BrowserCombobox::SetEmptyText (const std::string& text)
{
    if (mTextBox != nullptr)
        mTextBox->SetEmptyText (text);
}

void BrowserCombobox::SetInputRestrictions (int maxLength, const std::string& allowedCharacters)
{
    if (mTextBox != nullptr)
        mTextBox->SetInputRestrictions (maxLength, allowedCharacters);
}

//==============================================================================
void BrowserCombobox::onSmartComponentClicked (DeclarativeUI::SmartComponent* element, const juce::MouseEvent&)
{
    // mButton can be null when no button was found, so a null element has to be rejected
    // separately.
    if (element == nullptr || element != mButton)
        return;

    // With NoList the refresh changes nothing, so clearing first keeps old items out of the menu.
    // The refresh also replaces a list loaded by RefreshAll, so outside sound design mode the menu
    // offers user packs only.
    mItems.clear();
    Refresh();

    juce::PopupMenu menu;
    menu.setLookAndFeel (&getLookAndFeel());
    // Menu ids start at 1 because a JUCE popup menu returns 0 when dismissed. The third item has
    // index 2 and id 3, and a result of 3 is turned back into index 2 below.
    for (std::size_t i = 0; i < mItems.size(); ++i)
        menu.addItem (static_cast<int> (i) + 1, juce::String::fromUTF8 (mItems[i].c_str()), true,
                      static_cast<int> (i) == mSelectedIdx);

    const auto options = juce::PopupMenu::Options()
                             .withTargetComponent (this)
                             .withMinimumWidth (getWidth())
                             .withMaximumNumColumns (1)
                             .withStandardItemHeight (getHeight());
    const int result = PopupMenuSeam::Get().Show (menu, options);
    // A dismissed menu keeps the previous selection and text; the upper bound keeps the index
    // valid for mItems.
    if (result <= 0 || result > static_cast<int> (mItems.size()))
        return;
    mSelectedIdx = result - 1;
    if (mTextBox != nullptr)
    {
        mTextBox->SetTextBoxText (mItems[static_cast<std::size_t> (mSelectedIdx)]);
        mTextBox->repaint();
    }
}

void BrowserCombobox::onSmartComponentDoubleClicked (DeclarativeUI::SmartComponent*, const juce::MouseEvent& event)
{
    // The event's position is relative to the component that was clicked, so it is converted to
    // this component's coordinates before the base class handles it.
    SmartComponent::mouseDoubleClick (event.getEventRelativeTo (this));
}

void BrowserCombobox::UpdateAfterChildrenLoading()
{
    for (unsigned i = 0; i < GetChildCount(); ++i)
    {
        auto* child = GetChildByIdx (i);
        if (child == nullptr)
            continue;
        const std::string name = child->getName().toStdString();
        // Children are recognised by name, and "text" is tested before "button": a child called
        // "text_button" is taken as the text box and throws if it is not a TextBox. Children
        // matching neither word are ignored.
        if (name.find ("text") != std::string::npos)
        {
            mTextBox = dynamic_cast<TextBox*> (child);
            if (mTextBox == nullptr)
                throw std::runtime_error ("TextBox is nullptr");
            mTextBox->SetInputRestrictions (0, valid_chars);
            mTextBox->SetEditable (true);
            mTextBox->AddListener (this);
        }
        else if (name.find ("button") != std::string::npos)
        {
            mButton = dynamic_cast<Button*> (child);
            if (mButton == nullptr)
                throw std::runtime_error ("button is nullptr");
            mButton->AddListener (this);
        }
    }
}

void BrowserCombobox::enablementChanged()
{
    // JUCE reports a component as disabled when a parent is disabled too, so the children follow
    // either cause. A disabled field keeps its text visible but hides the button, which leaves no
    // way to open the menu.
    const bool enabled = isEnabled();
    if (mTextBox != nullptr)
    {
        mTextBox->setEnabled (enabled);
        // Enabling never steals the keyboard focus; disabling closes a typing in progress.
        if (! enabled)
            mTextBox->SetTextEditorState (false);
    }
    if (mButton != nullptr)
    {
        mButton->setEnabled (enabled);
        mButton->setVisible (enabled);
    }
    SmartComponent::enablementChanged();
}

} // namespace JuceQuorvelLib
} // namespace Quorvel
