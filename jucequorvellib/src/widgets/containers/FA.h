#pragma once

#include <string>

namespace Quorvel
{
/** Icon glyphs drawn as text: each constant is the UTF-8 encoding of one code
    point. U+F0xx and U+F1xx are positions of "fontawesome-webfont.ttf", U+E9xx
    of the product's own "Quorvel.ttf"; a widget that draws one selects the
    matching font (see FontFileOf).

    The constants are per-file statics on purpose: every file that includes
    this header has them initialised with its own statics, so they are ready
    for any static of that file that uses them. */
namespace FA
{
static const std::string kCheck = "\xEF\x81\x98"; // U+F058
static const std::string kCircleO = "\xEF\x84\x8C"; // U+F10C
static const std::string kCrossCircle = "\xEF\x81\x97"; // U+F057
static const std::string kUp = "\xEF\x82\xAA"; // U+F0AA
static const std::string kDown = "\xEF\x82\xAB"; // U+F0AB
static const std::string kDownload = "\xEF\x80\x99"; // U+F019
static const std::string kFolder = "\xEF\x81\xBC"; // U+F07C
static const std::string kWarning = "\xEF\x81\xB1"; // U+F071
static const std::string kRefresh = "\xEF\x80\xA1"; // U+F021
static const std::string kLock = "\xEF\x80\xA3"; // U+F023
static const std::string kShopping = "\xEF\x81\xBA"; // U+F07A
static const std::string kPlay = "\xEF\x81\x8B"; // U+F04B
static const std::string kPause = "\xEF\x81\x8C"; // U+F04C
static const std::string kRepeat = "\xEF\x80\x9E"; // U+F01E
static const std::string kStop = "\xEF\x81\x8D"; // U+F04D
static const std::string kCross = "\xEF\x80\x8D"; // U+F00D
static const std::string kHome = "\xEF\x80\x95"; // U+F015
static const std::string kCogs = "\xEF\x82\x85"; // U+F085
static const std::string kCog = "\xEF\x80\x93"; // U+F013
static const std::string kSquare = "\xEF\x82\x96"; // U+F096
static const std::string kCheckSquare = "\xEF\x81\x86"; // U+F046
static const std::string kChevronLeft = "\xEF\x81\x93"; // U+F053
static const std::string kChevronRight = "\xEF\x81\x94"; // U+F054
static const std::string kChevronUp = "\xEF\x81\xB7"; // U+F077
static const std::string kChevronDown = "\xEF\x81\xB8"; // U+F078
static const std::string kChevronCircleLeft = "\xEF\x84\xB7"; // U+F137
static const std::string kChevronCircleRight = "\xEF\x84\xB8"; // U+F138
static const std::string kChevronCircleUp = "\xEF\x84\xB9"; // U+F139
static const std::string kChevronCircleDown = "\xEF\x84\xBA"; // U+F13A
static const std::string kPlus = "\xEF\x81\xA7"; // U+F067
static const std::string kMinus = "\xEF\x81\xA8"; // U+F068
static const std::string kPlusCircle = "\xEF\x81\x95"; // U+F055
static const std::string kMinusCircle = "\xEF\x81\x96"; // U+F056
static const std::string kUser = "\xEF\x80\x87"; // U+F007
static const std::string kGlobe = "\xEF\x82\xAC"; // U+F0AC
static const std::string kInfo = "\xEF\x81\x9A"; // U+F05A
static const std::string kSearch = "\xEF\x80\x82"; // U+F002
static const std::string kFilter = "\xEF\x82\xB0"; // U+F0B0
static const std::string kEdit = "\xEF\x81\x84"; // U+F044
static const std::string kLaunch = "\xEF\x86\x8E"; // U+F18E
static const std::string kSpinner = "\xEF\x84\x90"; // U+F110
static const std::string kChevronThinUp = "\xEE\xA4\x86"; // U+E906
static const std::string kChevronThinDown = "\xEE\xA4\x93"; // U+E913
static const std::string kEditPen = "\xEE\xA4\x87"; // U+E907
static const std::string kCancel = "\xEE\xA4\x85"; // U+E905
static const std::string kStudio = "\xEE\xA5\xAF"; // U+E96F
static const std::string kFavorites = "\xEE\xA5\xA1"; // U+E961
static const std::string kFavoritesEmpty = "\xEE\xA5\xB0"; // U+E970
static const std::string kQuorvelLogo = "\xEE\xA4\x80"; // U+E900

/** The font file whose glyph table holds text's first code point: "Quorvel.ttf"
    for the product's own icons (U+E000 to U+EFFF), else "fontawesome-webfont.ttf". */
inline std::string FontFileOf (const std::string& glyph)
{
    const bool ownFont = glyph.size() == 3 && static_cast<unsigned char> (glyph[0]) == 0xEE;
    return ownFont ? "Quorvel.ttf" : "fontawesome-webfont.ttf";
}

} // namespace FA
} // namespace Quorvel
