/*
 * Tests text against a fixed set of allowed characters; an empty text passes the test.
 */
#include "ValidChars.h"

namespace Quorvel
{
const std::string valid_chars = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789._- (){}[]&'";

bool HasOnlyValidChars (const std::string& text)
{
    return text.find_first_not_of (valid_chars) == std::string::npos;
}

} // namespace Quorvel
