/*
 * Fixes the exact behaviour of the string helpers, mostly through tables of edge cases:
 * replacement of one text or of a whole table, splitting in two modes, joining of iterator ranges,
 * and an array indexed by an enum. Splitting on a whole separator and splitting on a set of
 * characters treat empty pieces differently, and callers depend on which one they choose.
 */
#include "stlutils.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <list>
#include <set>

using namespace Quorvel;
using Tokens = std::vector<std::string>;

TEST (StlutilsTest, ReplaceAllScansLeftToRightWithoutRescanning)
{
    struct Case
    {
        std::string text, from, to, expected;
    };
    // The search goes on after the inserted text, which is why replacing "a" by "aa" ends. Matches
    // do not overlap: in "/././x" the first match uses up the slash that a second would need,
    // leaving "/./x".
    const Case cases[] = {
        {"a/./b/./c", "/./", "/", "a/b/c"},
        {"x", "y", "z", "x"},
        {" a \tb ", " ", "", "a\tb"},
        {"aa", "a", "ab", "abab"},
        {"aa", "a", "aa", "aaaa"},
        {"aaa", "aa", "b", "ba"},
        {"/././x", "/./", "/", "/./x"},
        {"abc", "", "z", "abc"}, // nothing to search for: unchanged, and it ends
        {"", "a", "b", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ (stlutils::replace_all (c.text, c.from, c.to), c.expected)
            << c.text << " / " << c.from << " -> " << c.to;
}

TEST (StlutilsTest, ReplaceAllTableAppliesEntriesInNameOrderOnTheRunningText)
{
    using Map = std::map<std::string, std::string>;
    // The map is walked in key order, each entry working on the result of the one before: "$A"
    // becomes "1$B", then "$B" becomes "2", giving "12".
    EXPECT_EQ (ReplaceAll<std::string> ("$A", Map{{"$A", "1$B"}, {"$B", "2"}}), "12");
    // "$A" has had its turn before "$B" inserts it, so it stays in the result.
    EXPECT_EQ (ReplaceAll<std::string> ("$B", Map{{"$B", "$A"}, {"$A", "x"}}), "$A");
    // "$W" sorts before "$WIDTH" and replaces its beginning, so a name that is the start of
    // another one prevents the longer one from matching.
    EXPECT_EQ (ReplaceAll<std::string> ("$WIDTH", Map{{"$W", "1"}, {"$WIDTH", "2"}}), "1IDTH");
    EXPECT_EQ (ReplaceAll<std::string> ("keep", Map{}), "keep");
}

TEST (StlutilsTest, ReplaceAllTableConverterAndItsFailure)
{
    const std::map<std::string, int> values{{"$N", 7}};
    EXPECT_EQ (ReplaceAll<int> ("n=$N", values, [] (const int& v)
                                { return std::to_string (v * 2); }),
               "n=14");

    // An empty converter fails only when an entry needs it. With an empty table, as on the next
    // line, it is never called.
    EXPECT_THROW (ReplaceAll<int> ("n=$N", values, std::function<std::string (const int&)>()), std::bad_function_call);
    EXPECT_EQ (ReplaceAll<int> ("n", {}, std::function<std::string (const int&)>()), "n");
}

TEST (StlutilsTest, TokenizeWithWholeSeparator)
{
    // One separator at the very start is skipped, so ",a" gives one token while ",,a" gives an
    // empty one and "a". Separators in the middle or at the end do produce empty tokens.
    const std::pair<std::string, Tokens> cases[] = {
        {"a,b", {"a", "b"}},
        {"a,,b", {"a", "", "b"}},
        {"a,", {"a", ""}},
        {",a", {"a"}},
        {",,a", {"", "a"}},
        {"", {""}},
        {"abc", {"abc"}},
        {",a,", {"a", ""}},
    };
    for (const auto& [text, expected] : cases)
    {
        Tokens tokens;
        stlutils::tokenize (text, tokens, ",", true);
        EXPECT_EQ (tokens, expected) << "text: " << text;
    }

    Tokens multi;
    stlutils::tokenize ("a::b", multi, "::", true);
    EXPECT_EQ (multi, (Tokens{"a", "b"}));

    // With no separator to look for, the whole text comes back as one token.
    Tokens noSeparator;
    stlutils::tokenize ("a,b", noSeparator, "", true);
    EXPECT_EQ (noSeparator, (Tokens{"a,b"}));
}

TEST (StlutilsTest, TokenizeWithSeparatorSet)
{
    struct Case
    {
        std::string text, separators;
        Tokens expected;
    };
    // Any character of the set separates, and a run of them counts as one, so no empty tokens
    // arise: " a, b,,c " gives a, b and c. Text without a token adds nothing, unlike the other
    // mode, where empty text gives one empty token.
    const Case cases[] = {
        {"  a  b ", " ", {"a", "b"}},
        {" a, b,,c ", " ,", {"a", "b", "c"}},
        {"", " ", {}},
        {" \t \t", "\t ", {}},
        {"abc", "", {"abc"}},
        {"", "", {}},
        {"gui  \t debug", "\t ", {"gui", "debug"}},
    };
    for (const auto& c : cases)
    {
        Tokens tokens;
        stlutils::tokenize (c.text, tokens, c.separators, false);
        EXPECT_EQ (tokens, c.expected) << "text: '" << c.text << "'";
    }
}

TEST (StlutilsTest, TokenizeAppendsToWhatTheVectorHeld)
{
    // Neither mode clears the vector, so a caller that reuses one must empty it first.
    Tokens tokens{"kept"};
    stlutils::tokenize ("a b", tokens, " ", false);
    stlutils::tokenize ("c,d", tokens, ",", true);
    EXPECT_EQ (tokens, (Tokens{"kept", "a", "b", "c", "d"}));
}

TEST (StlutilsTest, JoinStrings)
{
    const Tokens empty;
    const Tokens one{"a"};
    const Tokens two{"a", "b"};
    EXPECT_EQ (stlutils::join (", ", empty.begin(), empty.end()), "");
    EXPECT_EQ (stlutils::join ("-", one.begin(), one.end()), "a");
    EXPECT_EQ (stlutils::join ("", two.begin(), two.end()), "ab");
    EXPECT_EQ (stlutils::join (std::string (", "), two.begin(), two.end()), "a, b");

    // Joining follows the order of iteration, so a set comes out sorted whatever order it was
    // filled in.
    const std::set<std::string> ordered{"z", "m", "a"};
    EXPECT_EQ (stlutils::join (",", ordered.begin(), ordered.end()), "a,m,z");
    const std::list<std::string> listed{"x", "y"};
    EXPECT_EQ (stlutils::join ("+", listed.begin(), listed.end()), "x+y");
}

TEST (StlutilsTest, JoinWithConverter)
{
    // The last value has all 32 bits set and becomes -1 when read as signed, which shows that the
    // converter, not a default conversion, makes the text.
    const std::vector<std::uint32_t> items{1, 2, 3, 0xFFFFFFFFu};
    const auto asSigned = [] (std::uint32_t v)
    { return std::to_string (static_cast<std::int32_t> (v)); };
    EXPECT_EQ (stlutils::join (",", items.begin(), items.begin() + 3, asSigned), "1,2,3");
    EXPECT_EQ (stlutils::join (",", items.begin(), items.end(), asSigned), "1,2,3,-1");
    EXPECT_EQ (stlutils::join (",", items.begin(), items.begin(), asSigned), "");

    const std::set<std::pair<std::string, bool>> packs{{"Bass", true}, {"Mine", false}};
    const auto packRow = [] (const std::pair<std::string, bool>& p)
    {
        return "'" + p.first + "'," + (p.second ? "1" : "0");
    };
    // The separator closes one row and opens the next, so the result lacks only the outermost
    // brackets, which the caller has to add.
    EXPECT_EQ (stlutils::join ("),(", packs.begin(), packs.end(), packRow), "'Bass',1),('Mine',0");
}

namespace
{
enum class Colour
{
    red,
    green,
    blue
};
} // namespace

TEST (StlutilsTest, EnumArrayIsIndexedByEnumerator)
{
    static const stlutils::enum_array<std::string, Colour, 3> names{"Red", "Green", "Blue"};
    EXPECT_EQ (names[Colour::red], "Red");
    EXPECT_EQ (names[Colour::blue], "Blue");
    EXPECT_EQ (names.size(), 3u);
    EXPECT_EQ (stlutils::join (",", names.begin(), names.end()), "Red,Green,Blue");
    // The enumerators run from 0 to 2, so 3 is the first value out of range; at() checks it and
    // throws.
    EXPECT_THROW (names.at (static_cast<Colour> (3)), std::out_of_range);
}
