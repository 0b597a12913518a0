#include "stlutils.h"

namespace Quorvel
{
namespace stlutils
{
std::string replace_all (const std::string& text, const std::string& from, const std::string& to)
{
    std::string result = text;
    if (from.empty())
        return result;

    for (auto pos = result.find (from); pos != std::string::npos; pos = result.find (from, pos + to.size()))
        result.replace (pos, from.size(), to);
    return result;
}

void tokenize (const std::string& text, std::vector<std::string>& tokens, const std::string& separators,
               bool wholeSeparator)
{
    if (wholeSeparator)
    {
        if (separators.empty())
        {
            tokens.push_back (text);
            return;
        }

        std::string::size_type start = text.compare (0, separators.size(), separators) == 0 ? separators.size() : 0;
        for (;;)
        {
            const auto found = text.find (separators, start);
            if (found == std::string::npos)
            {
                tokens.push_back (text.substr (start));
                return;
            }
            tokens.push_back (text.substr (start, found - start));
            start = found + separators.size();
        }
    }

    auto start = text.find_first_not_of (separators);
    auto end = text.find_first_of (separators, start);
    while (start != std::string::npos || end != std::string::npos)
    {
        tokens.push_back (text.substr (start, end == std::string::npos ? std::string::npos : end - start));
        start = text.find_first_not_of (separators, end);
        end = text.find_first_of (separators, start);
    }
}

} // namespace stlutils
} // namespace Quorvel
