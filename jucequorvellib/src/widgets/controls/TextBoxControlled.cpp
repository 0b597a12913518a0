/*
 * Ties a text box to a parameter in both directions. A commit is encoded and sent to the
 * controller, and a model change is decoded and shown without being sent back. Numbers travel as
 * four bytes, lowest first, and other texts unchanged.
 */
#include "widgets/controls/TextBoxControlled.h"

#include <algorithm>
#include <cstdint>

namespace Quorvel
{
namespace JuceQuorvelLib
{
TextBoxControlled::TextBoxControlled (const std::string& name, const TextBox::STextBoxAttribute& attributes,
                                      unsigned paramId, const DeclarativeUI::IParameterControllerGenerator* generator)
    : TextBox (name, attributes)
    , IViewControlled (generator, paramId, this)
{
}

void TextBoxControlled::TextChanged()
{
    TextBox::TextChanged();
    // By now GetText holds the normalised text. An empty number box encodes to no bytes at all,
    // not to a zero.
    const std::string data = EncodeText (GetText(), mDataType);
    NotifyController (IParameterController::Data (reinterpret_cast<const std::uint8_t*> (data.data()),
                                                  static_cast<unsigned> (data.size())),
                      true);
}

void TextBoxControlled::UpdateViewFromModel (unsigned)
{
    const auto* controller = GetParameterController (0);
    std::string data;
    if (mDataType == kDec || mDataType == kHex)
    {
        // All the bytes: a number's zero bytes are part of it, where a text's first NUL ends it.
        const auto block = controller->GetData();
        if (block.first != nullptr)
            data.assign (reinterpret_cast<const char*> (block.first), block.second);
    }
    else
    {
        data = controller->GetDataAsString();
    }
    const std::string text = DecodeText (data, mDataType);
    // Skipping an equal text keeps the signals quiet and leaves an edit in progress alone.
    if (text == GetText())
        return;
    ShowCommittedText (text);
}

std::string TextBoxControlled::EncodeText (const std::string& text, TextBox::DataType type)
{
    if (type != kDec && type != kHex)
        return text;
    std::uint32_t value = 0;
    if (! ParseTextBoxNumber (text, type == kHex, "EncodeText", value))
        return {};
    std::string data (4, '\0');
    // Lowest byte first: 258 is stored as 02 01 00 00.
    for (std::size_t i = 0; i < 4; ++i)
        data[i] = static_cast<char> ((value >> (8 * i)) & 0xFFu);
    return data;
}

std::string TextBoxControlled::DecodeText (const std::string& data, TextBox::DataType type)
{
    if (type != kDec && type != kHex)
        return data;
    std::uint32_t value = 0;
    // Missing high bytes count as zero and bytes after the fourth are ignored, so 02 01 gives 258
    // and empty data gives 0. The unsigned char cast stops a byte such as FF from filling the
    // higher bits.
    for (std::size_t i = 0; i < std::min<std::size_t> (data.size(), 4); ++i)
        value |= static_cast<std::uint32_t> (static_cast<unsigned char> (data[i])) << (8 * i);
    if (type == kDec)
        return std::to_string (value);
    return "0x" + juce::String::toHexString (static_cast<juce::int64> (value)).toLowerCase().toStdString();
}

} // namespace JuceQuorvelLib
} // namespace Quorvel
