#pragma once

#include <string>

namespace Quorvel
{
/** The characters allowed in names the user types (74: letters, digits and
    "._- (){}[]&'"); a text holding any other character is refused. */
extern const std::string valid_chars;

/** True when every character of text is one of valid_chars. */
bool HasOnlyValidChars (const std::string& text);

} // namespace Quorvel
