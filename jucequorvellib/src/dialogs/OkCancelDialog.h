#pragma once

#include "dialogs/QuorvelDialog.h"

#include <string>

namespace Quorvel
{
namespace JuceQuorvelLib
{
/** A dialog with a message, Cancel (button 0) and OK (button 1): OK first
    checks every text entry as a name and shows the reason in red when one is
    refused. Buttons added later answer 2 and up. A modal showing answers 1 for
    OK, 0 for Cancel (Escape in an entry), -1 for the close button; only 1
    confirms. Message thread only. */
class OkCancelDialog : public QuorvelDialog
{
public:
    static const std::string sTagNode;
    static const std::string sTagAttribute_Label;

    OkCancelDialog (const std::string& name, const juce::String& message, DialogCallback okCallback,
                    const std::string& okText, const std::string& cancelText);

    /** The factory of "okcanceldialog"; throws CException. */
    static DeclarativeUI::SmartComponent* Create (const void* node, const std::string& name,
                                                  const DeclarativeUI::SShared& shared);

    void SetEnableButtonOk (bool enabled);
    void SetVisibleButtonCancel (bool visible);
    bool IsTxtValid (const std::string& text);
    bool textEditorValidTextCheck();
    juce::TextButton* GetOkButton() const { return GetTextButton (1); }
    juce::TextButton* GetCancelButton() const { return GetTextButton (0); }

    void ShowErrorMessage (const juce::String& text, bool enableOk) override;
    void buttonClicked (juce::Button* button) override;
    void textEditorTextChanged (juce::TextEditor& editor) override;
    void textEditorReturnKeyPressed (juce::TextEditor& editor) override;
    void textEditorEscapeKeyPressed (juce::TextEditor& editor) override;
    void comboBoxChanged (juce::ComboBox* box) override;

private:
    JUCE_DECLARE_NON_COPYABLE (OkCancelDialog)
};

} // namespace JuceQuorvelLib
} // namespace Quorvel
