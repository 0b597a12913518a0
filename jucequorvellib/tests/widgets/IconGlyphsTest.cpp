// The icon glyph table: one three-byte code point per constant, and the font
// that holds it.
#include "widgets/containers/FA.h"

#include <juce_core/juce_core.h>

#include <gtest/gtest.h>

#include <set>

namespace Quorvel
{
namespace
{
// Decodes the bytes and returns only the first code point. The bytes EF 81 98, for example, come
// back as 0xF058. Anything after the first character is ignored, so the tests check the length of
// the string separately.
juce::juce_wchar codePointOf (const std::string& glyph)
{
    return juce::String::fromUTF8 (glyph.c_str(), static_cast<int> (glyph.size()))[0];
}

TEST (IconGlyphs, EachIsOneCodePointInItsFont)
{
    const struct
    {
        // A reference is enough because each entry binds directly to a named constant, and no
        // string is copied.
        const std::string& glyph;
        juce::juce_wchar codePoint;
        const char* font;
    } cases[] = {
        {FA::kCheck, 0xF058, "fontawesome-webfont.ttf"},
        {FA::kCross, 0xF00D, "fontawesome-webfont.ttf"},
        {FA::kLaunch, 0xF18E, "fontawesome-webfont.ttf"},
        {FA::kSpinner, 0xF110, "fontawesome-webfont.ttf"},
        {FA::kChevronCircleDown, 0xF13A, "fontawesome-webfont.ttf"},
        {FA::kCancel, 0xE905, "Quorvel.ttf"},
        {FA::kChevronThinUp, 0xE906, "Quorvel.ttf"},
        {FA::kChevronThinDown, 0xE913, "Quorvel.ttf"},
        {FA::kEditPen, 0xE907, "Quorvel.ttf"},
        {FA::kFavorites, 0xE961, "Quorvel.ttf"},
        {FA::kFavoritesEmpty, 0xE970, "Quorvel.ttf"},
        {FA::kQuorvelLogo, 0xE900, "Quorvel.ttf"},
    };
    for (const auto& c : cases)
    {
        // UTF-8 spends three bytes on code points from 0x0800 to 0xFFFF, which covers each value
        // in the table. Together with the next check this rules out trailing characters.
        EXPECT_EQ (c.glyph.size(), 3u);
        EXPECT_EQ (codePointOf (c.glyph), c.codePoint);
        EXPECT_EQ (FA::FontFileOf (c.glyph), c.font);
    }
    EXPECT_NE (FA::kCancel, FA::kCross);
}

TEST (IconGlyphs, WholeTableIsThreeByteUtf8)
{
    // Holds addresses, so the constants themselves are examined. A glyph added here also needs
    // both counts of 49 raised.
    const std::string* all[] = {
        &FA::kCheck, &FA::kCircleO, &FA::kCrossCircle, &FA::kUp, &FA::kDown, &FA::kDownload, &FA::kFolder,
        &FA::kWarning, &FA::kRefresh, &FA::kLock, &FA::kShopping, &FA::kPlay, &FA::kPause, &FA::kRepeat,
        &FA::kStop, &FA::kCross, &FA::kHome, &FA::kCogs, &FA::kCog, &FA::kSquare, &FA::kCheckSquare,
        &FA::kChevronLeft, &FA::kChevronRight, &FA::kChevronUp, &FA::kChevronDown, &FA::kChevronCircleLeft,
        &FA::kChevronCircleRight, &FA::kChevronCircleUp, &FA::kChevronCircleDown, &FA::kPlus, &FA::kMinus,
        &FA::kPlusCircle, &FA::kMinusCircle, &FA::kUser, &FA::kGlobe, &FA::kInfo, &FA::kSearch, &FA::kFilter,
        &FA::kEdit, &FA::kLaunch, &FA::kSpinner, &FA::kChevronThinUp, &FA::kChevronThinDown, &FA::kEditPen,
        &FA::kCancel, &FA::kStudio, &FA::kFavorites, &FA::kFavoritesEmpty, &FA::kQuorvelLogo};
    ASSERT_EQ (sizeof (all) / sizeof (all[0]), 49u);
    std::set<std::string> distinct;
    for (const auto* glyph : all)
    {
        // The validity check is told to read exactly three bytes, so a string of another length
        // has to stop the test first.
        ASSERT_EQ (glyph->size(), 3u);
        EXPECT_TRUE (juce::CharPointer_UTF8::isValidString (glyph->c_str(), 3));
        const auto point = codePointOf (*glyph);
        // Two blocks are allowed: 0xE900 to 0xE9FF, where the test above expects Quorvel.ttf, and
        // 0xF000 to 0xF1FF, where it expects fontawesome-webfont.ttf.
        EXPECT_TRUE ((point >= 0xE900 && point <= 0xE9FF) || (point >= 0xF000 && point <= 0xF1FF)) << std::hex << point;
        distinct.insert (*glyph);
    }
    // The set merges equal strings, so two names sharing one code point would leave 48 entries.
    EXPECT_EQ (distinct.size(), 49u);
}

} // namespace
} // namespace Quorvel
