/*
 * Hands the message and a single button to the base dialog; DoNothing means pressing it triggers
 * no extra action.
 */
#include "dialogs/ErrorMessageDialog.h"

#include "dialogs/UITexts.h"

namespace Quorvel
{
namespace JuceQuorvelLib
{
ErrorMessageDialog::ErrorMessageDialog (const juce::String& message)
    : QuorvelDialog (MessagesTexts::kError, 360, 150, nullptr)
{
    SetLabelDescription (message, 100);
    AddTextButton (MessagesTexts::kOK, DoNothing);
}

} // namespace JuceQuorvelLib
} // namespace Quorvel
