/*
 * Checks text byte by byte, names by length and allowed characters and integers by their form
 * alone. In IsTxtValid the first rule broken picks the message.
 */
#include "dialogs/TextsUtils.h"

#include "dialogs/UITexts.h"
#include "ValidChars.h"

#include <cctype>

namespace Quorvel
{
namespace JuceQuorvelLib
{
namespace TextsUtils
{
bool HasInvalidCharacter (const std::string& text)
{
    return text.find_first_not_of (valid_chars) != std::string::npos;
}

bool IsTxtValid (const std::string& text, int maxLength, std::string& errorText)
{
    // Compared as signed 64-bit values: against an unsigned size, a maxLength of -1 would turn
    // into a huge limit.
    if (static_cast<long long> (text.size()) > maxLength)
    {
        errorText = std::string (EditorTexts::kNameIsTooLong_begin) + std::to_string (maxLength) + EditorTexts::kNameIsTooLong_end;
        return false;
    }
    if (text.empty())
    {
        errorText = EditorTexts::kNameIsEmpty;
        return false;
    }
    if (HasInvalidCharacter (text))
    {
        errorText = EditorTexts::kUseAlphanumericOnly;
        return false;
    }
    // errorText is left as the caller passed it.
    return true;
}

bool IsInteger (const std::string& text)
{
    if (text.empty())
        return false;
    // isdigit is undefined for negative values, which bytes above 127 can be as plain char.
    const auto first = static_cast<unsigned char> (text[0]);
    if (! std::isdigit (first) && first != '-' && first != '+')
        return false;
    // Digits after the sign and nothing else: the value's range plays no part.
    const std::size_t digits = (first == '-' || first == '+') ? 1 : 0;
    // A lone "+" or "-" is no number.
    if (digits == text.size())
        return false;
    for (std::size_t i = digits; i < text.size(); ++i)
        if (! std::isdigit (static_cast<unsigned char> (text[i])))
            return false;
    return true;
}
} // namespace TextsUtils
} // namespace JuceQuorvelLib
} // namespace Quorvel
