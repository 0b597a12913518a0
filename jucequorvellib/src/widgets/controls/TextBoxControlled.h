#pragma once

#include "DeclarativeUI/IViewControlled.h"
#include "widgets/controls/TextBox.h"

#include <string>

namespace Quorvel
{
namespace JuceQuorvelLib
{
/** A text box that edits a data parameter: every committed text is encoded
    and written, every change of the parameter's bytes is decoded and shown.
    Numeric boxes store a 32-bit unsigned number as four bytes, least
    significant first; the other types store the text's bytes. */
class TextBoxControlled : public TextBox
    , public DeclarativeUI::IViewControlled
{
public:
    TextBoxControlled (const std::string& name, const TextBox::STextBoxAttribute& attributes, unsigned paramId,
                       const DeclarativeUI::IParameterControllerGenerator* generator);

    void TextChanged() override;
    void UpdateViewFromModel (unsigned paramId) override;

    /** The bytes the parameter stores for text; empty for a number that does not parse. */
    static std::string EncodeText (const std::string& text, TextBox::DataType type);
    /** The text shown for the parameter's bytes; missing high bytes of a number count as zero. */
    static std::string DecodeText (const std::string& data, TextBox::DataType type);

private:
    JUCE_DECLARE_NON_COPYABLE (TextBoxControlled)
};

} // namespace JuceQuorvelLib
} // namespace Quorvel
