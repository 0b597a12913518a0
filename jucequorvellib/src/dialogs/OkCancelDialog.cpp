/*
 * Puts Cancel and OK under a message and stands between the entries and the base dialog when OK is
 * pressed. A click on OK stores the entries' values, then checks them; a refused one shows its
 * reason and disables OK until an edit enables it again. Return and Escape in an entry become
 * clicks on the two buttons, so they follow the same path as the mouse.
 */
#include "dialogs/OkCancelDialog.h"

#include "DeclarativeUI/UIBuilderUtils.h"
#include "dialogs/TextsUtils.h"
#include "dialogs/UITexts.h"

#include "xml/xml_tools.h"

namespace Quorvel
{
namespace JuceQuorvelLib
{
const std::string OkCancelDialog::sTagNode = "okcanceldialog";
const std::string OkCancelDialog::sTagAttribute_Label = "label";

OkCancelDialog::OkCancelDialog (const std::string& name, const juce::String& message, DialogCallback okCallback,
                                const std::string& okText, const std::string& cancelText)
    : QuorvelDialog (name, 400, 200, nullptr)
{
    SetLabelDescription (message, -1);
    // Cancel has to be added before OK, because GetCancelButton and GetOkButton find them by
    // position, 0 and 1.
    AddTextButton (cancelText.empty() ? MessagesTexts::kCancel : juce::String::fromUTF8 (cancelText.c_str()), DoNothing);
    AddTextButton (okText.empty() ? MessagesTexts::kOK : juce::String::fromUTF8 (okText.c_str()), std::move (okCallback));
}

DeclarativeUI::SmartComponent* OkCancelDialog::Create (const void* node, const std::string& name,
                                                       const DeclarativeUI::SShared&)
{
    const auto* element = AsXmlNode (node);
    const auto* title = element->first_attribute (sTagAttribute_WindowTitle.c_str());
    // Runs before the dialog is allocated, so nothing is left behind when it throws.
    check_required_attribute (title, __FILE__, __LINE__, sTagAttribute_WindowTitle, name);
    const auto message = AttributeText (element->first_attribute (sTagAttribute_Label.c_str()));
    auto* dialog = new OkCancelDialog (name, juce::String::fromUTF8 (message.c_str()), DoNothing, {}, {});
    dialog->mTitle = AttributeText (title);
    return dialog;
}

void OkCancelDialog::SetEnableButtonOk (bool enabled)
{
    if (auto* ok = GetOkButton())
        ok->setEnabled (enabled);
}

void OkCancelDialog::SetVisibleButtonCancel (bool visible)
{
    if (auto* cancel = GetCancelButton())
        cancel->setVisible (visible);
}

// More than a query: a refusal also shows the reason and disables OK.
bool OkCancelDialog::IsTxtValid (const std::string& text)
{
    std::string message;
    const bool valid = TextsUtils::IsTxtValid (text, mEditLengthMax, message);
    if (! valid)
        ShowErrorMessage (juce::String::fromUTF8 (message.c_str()), false);
    return valid;
}

bool OkCancelDialog::textEditorValidTextCheck()
{
    // mEntryUnchecked runs parallel to mTextEntries; flagged entries are skipped, and the first
    // refusal ends the loop, so one message appears.
    for (std::size_t i = 0; i < mTextEntries.size(); ++i)
        if (! mEntryUnchecked[i] && ! IsTxtValid (mTextEntries[i].first->getText().toStdString()))
            return false;
    return true;
}

void OkCancelDialog::ShowErrorMessage (const juce::String& text, bool enableOk)
{
    SetEnableButtonOk (enableOk);
    QuorvelDialog::ShowErrorMessage (text, false);
}

void OkCancelDialog::buttonClicked (juce::Button* button)
{
    // Cancel and any added buttons skip the entry check.
    if (button != GetOkButton())
    {
        QuorvelDialog::buttonClicked (button);
        return;
    }
    FillAttributesValues();
    if (textEditorValidTextCheck())
        QuorvelDialog::buttonClicked (button);
    if (mCustomComp != nullptr && mCustomCompCallback)
        mCustomCompCallback();
}

void OkCancelDialog::textEditorTextChanged (juce::TextEditor& editor)
{
    // Only lifts the block left by a refusal; the text itself is checked on the next OK.
    if (editor.getText().isNotEmpty())
        SetEnableButtonOk (true);
}

void OkCancelDialog::textEditorReturnKeyPressed (juce::TextEditor& editor)
{
    if (editor.getText().isEmpty())
        return;
    // A disabled button ignores triggerClick, so OK is enabled first.
    SetEnableButtonOk (true);
    if (auto* ok = GetOkButton())
        ok->triggerClick();
}

void OkCancelDialog::textEditorEscapeKeyPressed (juce::TextEditor&)
{
    if (auto* cancel = GetCancelButton())
        cancel->triggerClick();
}

void OkCancelDialog::comboBoxChanged (juce::ComboBox* box)
{
    if (box != nullptr && IsTxtValid (box->getText().toStdString()))
        SetEnableButtonOk (true);
}

} // namespace JuceQuorvelLib
} // namespace Quorvel
