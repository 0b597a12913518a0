#pragma once

#include "dialogs/QuorvelDialog.h"

namespace Quorvel
{
namespace JuceQuorvelLib
{
/** One error message with a single "Ok" button (button 0), centred on the
    screen; a modal showing answers 0 for "Ok", -1 for the close button or
    Escape. Message thread only. */
class ErrorMessageDialog : public QuorvelDialog
{
public:
    explicit ErrorMessageDialog (const juce::String& message);

private:
    JUCE_DECLARE_NON_COPYABLE (ErrorMessageDialog)
};

} // namespace JuceQuorvelLib
} // namespace Quorvel
