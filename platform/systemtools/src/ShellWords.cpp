#include "ShellWords.h"

#include <cctype>

namespace Quorvel
{
namespace Platform
{
namespace
{
bool needsNoQuoting (char c)
{
    if (std::isalnum (static_cast<unsigned char> (c)))
        return true;
    switch (c)
    {
        case '_':
        case '@':
        case '%':
        case '+':
        case '=':
        case ':':
        case ',':
        case '.':
        case '/':
        case '-':
            return true;
        default:
            return false;
    }
}

bool isBlank (char c)
{
    return c == ' ' || c == '\t';
}

// Characters that make a shell do more than split words when they stand
// unquoted anywhere in a word.
bool isInterpretedAnywhere (char c)
{
    switch (c)
    {
        case '$':
        case '`':
        case '|':
        case '&':
        case ';':
        case '<':
        case '>':
        case '(':
        case ')':
        case '*':
        case '?':
        case '[':
        case '\n':
            return true;
        default:
            return false;
    }
}

std::string describe (char c)
{
    if (c == '\n')
        return "a line break";
    return std::string ("'") + c + "'";
}
} // namespace

std::string ShellWords::Quote (const std::string& text)
{
    std::string quoted = "'";
    for (const char c : text)
    {
        if (c == '\'')
            quoted += "'\\''";
        else
            quoted += c;
    }
    quoted += '\'';
    return quoted;
}

std::string ShellWords::QuoteIfNeeded (const std::string& text)
{
    if (text.empty())
        return Quote (text);
    for (const char c : text)
        if (! needsNoQuoting (c))
            return Quote (text);
    return text;
}

std::string ShellWords::Join (const std::vector<std::string>& words)
{
    std::string line;
    for (const auto& word : words)
    {
        if (! line.empty())
            line += ' ';
        line += QuoteIfNeeded (word);
    }
    return line;
}

bool ShellWords::Split (const std::string& line, std::vector<std::string>& words, std::string& error)
{
    words.clear();
    std::vector<std::string> result;
    std::string word;
    bool inWord = false; // a word has started, even an empty quoted one

    const auto fail = [&] (const std::string& reason, std::size_t position)
    {
        error = reason + " at offset " + std::to_string (position);
        return false;
    };

    for (std::size_t i = 0; i < line.size(); ++i)
    {
        const char c = line[i];

        if (c == '\0')
            return fail ("a NUL character", i);

        if (isBlank (c))
        {
            if (inWord)
                result.push_back (std::move (word));
            word.clear();
            inWord = false;
            continue;
        }

        if (c == '\\')
        {
            if (i + 1 >= line.size())
                return fail ("a backslash at the end of the line", i);
            ++i;
            if (line[i] == '\0')
                return fail ("a NUL character", i);
            if (line[i] != '\n') // backslash and line break join two lines
            {
                word += line[i];
                inWord = true;
            }
            continue;
        }

        if (c == '\'')
        {
            const auto end = line.find ('\'', i + 1);
            if (end == std::string::npos)
                return fail ("an unterminated single quote", i);
            const auto content = line.substr (i + 1, end - i - 1);
            if (content.find ('\0') != std::string::npos)
                return fail ("a NUL character", i);
            word += content;
            inWord = true;
            i = end;
            continue;
        }

        if (c == '"')
        {
            std::size_t j = i + 1;
            for (;; ++j)
            {
                if (j >= line.size())
                    return fail ("an unterminated double quote", i);
                const char d = line[j];
                if (d == '"')
                    break;
                if (d == '\0')
                    return fail ("a NUL character", j);
                if (d == '$' || d == '`')
                    return fail ("an expansion " + describe (d) + " inside double quotes", j);
                if (d == '\\' && j + 1 < line.size())
                {
                    const char next = line[j + 1];
                    if (next == '$' || next == '`' || next == '"' || next == '\\')
                    {
                        word += next;
                        ++j;
                        continue;
                    }
                    if (next == '\n')
                    {
                        ++j;
                        continue;
                    }
                }
                word += d;
            }
            inWord = true;
            i = j;
            continue;
        }

        if (isInterpretedAnywhere (c))
            return fail ("the shell character " + describe (c), i);

        if (! inWord && (c == '~' || c == '#'))
            return fail ("the shell character " + describe (c) + " at the start of a word", i);

        word += c;
        inWord = true;
    }

    if (inWord)
        result.push_back (std::move (word));

    words = std::move (result);
    error.clear();
    return true;
}

} // namespace Platform
} // namespace Quorvel
