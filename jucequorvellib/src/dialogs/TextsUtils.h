#pragma once

#include <string>

namespace Quorvel
{
namespace JuceQuorvelLib
{
/** Checks of texts the user types into the editor's dialogs (names of MIDI
    configurations, saved files) and of integer attributes. Bytes are
    characters: any byte of a multi-byte UTF-8 character is outside the
    allowed set. */
namespace TextsUtils
{
/** True when at least one byte of text is not in valid_chars; false for "". */
bool HasInvalidCharacter (const std::string& text);

/** True for an acceptable name. Otherwise false with the user's message in
    errorText: too long (checked first, so a negative maxLength refuses even
    ""), empty, or holding a character outside valid_chars. */
bool IsTxtValid (const std::string& text, int maxLength, std::string& errorText);

/** True when the whole text is one decimal integer with an optional sign,
    whatever its size. */
bool IsInteger (const std::string& text);
} // namespace TextsUtils

} // namespace JuceQuorvelLib
} // namespace Quorvel
