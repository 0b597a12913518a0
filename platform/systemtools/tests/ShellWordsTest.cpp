#include "ShellWords.h"

#include <gtest/gtest.h>

namespace Quorvel
{
namespace Platform
{
namespace
{
using Words = std::vector<std::string>;

// Texts a path may hold; each must come back as one unchanged word.
const Words kAwkwardTexts = {
    "plain",
    "/Volumes/updatemanager/My Product.pkg",
    "it's",
    "$HOME and `date` and $(id)",
    "a\"b",
    "back\\slash",
    "",
    "tab\there",
    "new\nline",
    "*.pkg?[x]",
    "~user",
    "#not a comment",
    "'''",
    "\xc3\xbcnicode \xe2\x82\xac",
    "a;b|c&d>e<f",
    "trailing\\",
};

TEST (ShellWordsTest, QuotedTextSplitsBackIntoOneUnchangedWord)
{
    for (const auto& text : kAwkwardTexts)
    {
        SCOPED_TRACE (text);
        for (const auto& quoted : {ShellWords::Quote (text), ShellWords::QuoteIfNeeded (text)})
        {
            Words words;
            std::string error;
            ASSERT_TRUE (ShellWords::Split (quoted, words, error)) << quoted << ": " << error;
            EXPECT_EQ (words, Words{text}) << quoted;
        }
    }
}

TEST (ShellWordsTest, JoinedWordsSplitBackIntoTheSameVector)
{
    Words words;
    std::string error;
    ASSERT_TRUE (ShellWords::Split (ShellWords::Join (kAwkwardTexts), words, error)) << error;
    EXPECT_EQ (words, kAwkwardTexts);
}

TEST (ShellWordsTest, QuoteIfNeededLeavesSafeWordsBare)
{
    EXPECT_EQ (ShellWords::QuoteIfNeeded ("/usr/bin/tool-1.2_x=y:z,a@b%c+d"), "/usr/bin/tool-1.2_x=y:z,a@b%c+d");
    EXPECT_EQ (ShellWords::QuoteIfNeeded ("a b"), "'a b'");
    EXPECT_EQ (ShellWords::Quote ("it's"), "'it'\\''s'");
    EXPECT_EQ (ShellWords::Quote (""), "''");
}

TEST (ShellWordsTest, SplitsAsAShellWould)
{
    const struct
    {
        std::string line;
        Words words;
    } cases[] = {
        {"", {}},
        {" \t ", {}},
        {"a  b\tc", {"a", "b", "c"}},
        {"\"a b\"c", {"a bc"}},
        {"'x'\"y\"z", {"xyz"}},
        {"a\\ b", {"a b"}},
        {"\"\" ''", {"", ""}},
        {"\"a\\\"b\\\\c\\$d\\`e\"", {"a\"b\\c$d`e"}},
        {"\"a\\nb\"", {"a\\nb"}}, // only $ ` " \ and a line break are escaped in double quotes
        {"'a\\b'", {"a\\b"}},
        {"a\\\nb", {"ab"}},
        {"x=~y a#b {c} !d", {"x=~y", "a#b", "{c}", "!d"}},
        {"sh '/tmp/it'\\''s here'", {"sh", "/tmp/it's here"}},
        {"'multi\nline'", {"multi\nline"}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.line);
        Words words{"stale"};
        std::string error;
        ASSERT_TRUE (ShellWords::Split (c.line, words, error)) << error;
        EXPECT_EQ (words, c.words);
    }
}

TEST (ShellWordsTest, RefusesWhatAShellWouldExpandOrInterpret)
{
    const std::string lines[] = {
        "echo $HOME",
        "a;b",
        "a|b",
        "a &",
        "a>b",
        "a<b",
        "$(id)",
        "`id`",
        "\"$x\"",
        "\"`id`\"",
        "rm *.pkg",
        "a?",
        "[ab]",
        "~/x",
        "#c",
        "(a)",
        "'unterminated",
        "\"unterminated",
        "trailing\\",
        "two\nlines",
        std::string ("nul\0byte", 8),
    };
    for (const auto& line : lines)
    {
        SCOPED_TRACE (line);
        Words words{"stale"};
        std::string error;
        EXPECT_FALSE (ShellWords::Split (line, words, error));
        EXPECT_TRUE (words.empty());
        EXPECT_FALSE (error.empty());
    }
}

} // namespace
} // namespace Platform
} // namespace Quorvel
