#pragma once

#include <string>
#include <vector>

namespace Quorvel
{
namespace Platform
{
/** POSIX-shell words without a shell: quoting a text as one word, and splitting
    a command line back into its words.

    Splitting understands exactly the quoting a POSIX shell applies to plain
    words (blanks, backslash, single and double quotes) and refuses every
    construct a shell would expand or interpret (variables, command
    substitution, globbing, tilde, comments, redirection, pipes, command
    separators). A line it accepts therefore yields the same words a shell
    would pass to the command, and a line that needs a shell is rejected rather
    than run differently.
*/
class ShellWords
{
public:
    /** The text as one single-quoted word: 'text', each ' written as '\''.
        The empty text gives ''. */
    static std::string Quote (const std::string& text);

    /** The text unchanged when it is not empty and holds only characters that
        never need quoting (letters, digits and _ @ % + = : , . / -), otherwise
        Quote (text). */
    static std::string QuoteIfNeeded (const std::string& text);

    /** The words, each QuoteIfNeeded, separated by single blanks. */
    static std::string Join (const std::vector<std::string>& words);

    /** Splits the line into words as a shell would. On success fills words
        and returns true; otherwise leaves words empty, writes the reason into
        error and returns false. A line with no words is accepted and gives an
        empty list. */
    static bool Split (const std::string& line, std::vector<std::string>& words, std::string& error);
};

} // namespace Platform
} // namespace Quorvel
