#pragma once

#include <algorithm>
#include <cctype>
#include <string>

namespace Quorvel
{
namespace JuceQuorvelLib
{
/** What the views that edit a preset's description accept in their fields:
    the viewer and the save pop-up must agree, or a preset saved in one could
    not be edited in the other. */
namespace PresetFields
{
/** The longest name, sound designer and bank, in characters. */
constexpr int kNameLength = 21;
/** The longest type and characteristic. */
constexpr int kTypeLength = 16;
constexpr int kCommentLength = 250;

/** The text with its letters in lower case, byte by byte, to compare texts whatever their case. */
inline std::string LowerCase (std::string text)
{
    std::transform (text.begin(), text.end(), text.begin(), [] (unsigned char c)
                    { return static_cast<char> (std::tolower (c)); });
    return text;
}
} // namespace PresetFields

} // namespace JuceQuorvelLib
} // namespace Quorvel
