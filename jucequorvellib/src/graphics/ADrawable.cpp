/*
 * Draws a rectangle with background, border and text whose geometry is stored as fractions, so
 * that it scales with its parent. Setters turn pixels into fractions and the drawing code turns
 * them back using the current parent size. The parent size has to come first: SetRelBounds throws
 * without it, and the other setters keep the old value or hold pixels for later. Position and size
 * refer to the parent, corners and border to the drawable's width, and the font to its height.
 * cpaintDrawable paints in layers, with text on top.
 */
#include "graphics/ADrawable.h"

#include "AColour.h"

#include "CException.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace Quorvel
{
namespace JuceQuorvelLib
{
namespace
{
/** Sets fraction to pixels of extent; unchanged while the extent is unknown (0). */
void setFractionOf (float& fraction, int pixels, int extent)
{
    if (extent != 0)
        fraction = static_cast<float> (pixels) / static_cast<float> (extent);
}
} // namespace

ADrawable::ADrawable (std::string name)
    : IDrawable (std::move (name))
    , mTextColour (CSingleton<AColour>::getInstance()->GetColour (AColour::sSmartComponentDefaultText))
{
}

ADrawable::~ADrawable() = default;

void ADrawable::SetParentBounds (int width, int height)
{
    // Read before the base class replaces it: a previous width of 0 is how the code below knows
    // that the corner size is still in pixels.
    const int previousWidth = mParentBounds.getWidth();
    IDrawable::SetParentBounds (width, height);

    const float drawableHeight = static_cast<float> (height) * mRelHeight;
    // A negative mRelFontHeight means it was not worked out yet. It is set once here, so later
    // parent sizes scale the font instead of resetting the fraction: 12 points in a drawable 24
    // high give 0.5.
    if (width > 0 && height > 0 && mRelFontHeight < 0.0f && drawableHeight > 0.0f)
        mRelFontHeight = mFont.getHeightInPoints() / drawableHeight;

    // A corner size given before the parent size was known is held in pixels.
    if (previousWidth == 0 && width > 0 && mRoundedCornersSize > 0.0f && mRelWidth > 0.0f)
        mRoundedCornersSize /= static_cast<float> (width) * mRelWidth;
}

void ADrawable::SetRelBounds (int x, int y, int width, int height)
{
    const float W = static_cast<float> (mParentBounds.getWidth());
    const float H = static_cast<float> (mParentBounds.getHeight());
    // Both are divisors below.
    if (W == 0.0f || H == 0.0f)
        QUORVEL_THROW ("Parent Bounds should be defined before parsing the line");

    // Needed after mRelWidth is overwritten, to convert the corner size.
    const float previousRelWidth = mRelWidth;
    mRelX = static_cast<float> (x) / W;
    mRelY = static_cast<float> (y) / H;
    mRelWidth = static_cast<float> (width) / W;
    mRelHeight = static_cast<float> (height) / H;

    // A zero height or width leaves the font and corner fractions as they were:
    // there is no size to refer them to.
    if (height != 0)
        mRelFontHeight = mFont.getHeightInPoints() / static_cast<float> (height);
    // The corner keeps its size in pixels while the width it refers to changes. In a parent 200
    // wide, a drawable of 0.5 with a corner of 0.1 has 10 pixels; at 0.25 the fraction becomes 0.1
    // * 0.5 / 0.25 = 0.2, and 0.2 of 50 is 10 again.
    if (previousRelWidth > 0.0f)
    {
        if (mRelWidth != 0.0f)
            mRoundedCornersSize = mRoundedCornersSize * previousRelWidth / mRelWidth;
    }
    else if (width != 0)
    {
        // There was no width before, so the corner size is still in pixels and becomes a fraction
        // here for the first time.
        mRoundedCornersSize /= static_cast<float> (width);
    }
}

void ADrawable::SetRoundedCornersSize (float pixels)
{
    const float drawableWidth = static_cast<float> (mParentBounds.getWidth()) * mRelWidth;
    // With no width to refer to, the pixels are stored as they are until SetParentBounds or
    // SetRelBounds converts them. cornerPixels tests the same condition, so it knows which of the
    // two it reads.
    mRoundedCornersSize = (mParentBounds.getWidth() > 0 && mRelWidth > 0.0f) ? pixels / drawableWidth : pixels;
}

float ADrawable::cornerPixels() const
{
    if (mParentBounds.getWidth() > 0 && mRelWidth > 0.0f)
        return static_cast<float> (mParentBounds.getWidth()) * mRelWidth * mRoundedCornersSize;
    return mRoundedCornersSize;
}

float ADrawable::GetRoundedCornersSize() const
{
    return cornerPixels();
}

void ADrawable::SetBorderThickness (float pixels)
{
    const float drawableWidth = static_cast<float> (mParentBounds.getWidth()) * mRelWidth;
    // Unlike the corner size, the thickness does not wait in pixels: without a width, or with a
    // non-finite value, the earlier one stays. On a drawable 100 wide, 2 pixels are stored as
    // 0.02.
    if (drawableWidth != 0.0f && std::isfinite (pixels))
        mBorderThickness = pixels / drawableWidth;
}

float ADrawable::borderPixels() const
{
    if (! mDisplayBorder)
        return 0.0f;
    // A visible border never gets thinner than one pixel: 0.02 of a width of 30 is 0.6 and is
    // drawn as 1.
    return std::max (static_cast<float> (mParentBounds.getWidth()) * mRelWidth * mBorderThickness, 1.0f);
}

float ADrawable::GetBorderThickness() const
{
    return borderPixels();
}

// The values take effect in DrawRectangleBackground. There, size is the share of the height the
// gradient covers, and a gradientColour of transparentWhite means none, so that two shades of the
// fill are used.
void ADrawable::SetBackgroundGradient (bool gradient, bool alwaysDown, const juce::Colour& gradientColour, float size,
                                       bool invertHover, bool invertDirection)
{
    mBackgroundGradient = gradient;
    mGradientAlwaysDown = alwaysDown;
    mGradientColour = gradientColour;
    mGradientSize = size;
    mGradientInvertHover = invertHover;
    mGradientInvertDirection = invertDirection;
}

void ADrawable::SetTextXPos (int pixels)
{
    // An offset from the drawable's left edge, but as a fraction of the parent's width. It thus
    // has the same base as mRelX, and GetAbsoluteTextX can add the two.
    setFractionOf (mTextX, pixels, mParentBounds.getWidth());
}

void ADrawable::SetTextWPos (int pixels)
{
    setFractionOf (mTextWidth, pixels, mParentBounds.getWidth());
}

void ADrawable::SetTextYPos (int pixels)
{
    setFractionOf (mTextY, pixels, mParentBounds.getHeight());
}

void ADrawable::SetTextHPos (int pixels)
{
    setFractionOf (mTextHeight, pixels, mParentBounds.getHeight());
}

void ADrawable::SetTextMultiline (bool multiline)
{
    // Multiline and fitted exclude each other: switching one on switches the other off. Switching
    // one off leaves the other alone, and with both off the text is drawn on a single line.
    mTextMultiline = multiline;
    if (multiline)
        mTextFitted = false;
}

void ADrawable::SetTextFitted (bool fitted, int maxLines)
{
    mTextFitted = fitted;
    // A negative maxLines keeps the limit set earlier.
    if (maxLines >= 0)
        mFittedMaxLines = maxLines;
    if (fitted)
        mTextMultiline = false;
}

void ADrawable::SetTextColourStyle (const std::string& style, const std::string& skin)
{
    // The style's name is remembered, not just its colour, so that ReloadSkin can look it up again
    // in another skin.
    mTextColourStyle = style;
    ReloadSkin (skin);
}

void ADrawable::ReloadSkin (const std::string& skin)
{
    // Without a style the colour stays, so one set directly survives a change of skin.
    if (! mTextColourStyle.empty())
        SetTextColour (CSingleton<AColour>::getInstance()->GetColour (skin, mTextColourStyle));
}

void ADrawable::SetFont (const juce::Font& font)
{
    mFont = font;
    const float drawableHeight = static_cast<float> (mParentBounds.getHeight()) * mRelHeight;
    // While the height is unknown the fraction is left alone, and SetParentBounds fills it in if
    // it was never set.
    if (mParentBounds.getHeight() > 0 && drawableHeight > 0.0f)
        mRelFontHeight = mFont.getHeightInPoints() / drawableHeight;
}

juce::Font ADrawable::GetFont() const
{
    const float drawableHeight = static_cast<float> (mParentBounds.getHeight()) * mRelHeight;
    const float points = mRelFontHeight * drawableHeight;
    // The stored font is the reference and is not changed. A fraction of 0.5 gives 12 points at a
    // height of 24 and 24 points at 48. With resizing off, or without a usable height, the font is
    // returned as it was set.
    if (mResizeFont && mRelFontHeight >= 0.0f && points > 0.0f && std::isfinite (points))
        return mFont.withPointHeight (points);
    return mFont;
}

juce::Rectangle<float> ADrawable::GetAbsoluteBounds() const
{
    const float W = static_cast<float> (mParentBounds.getWidth());
    const float H = static_cast<float> (mParentBounds.getHeight());
    return {mRelX * W, mRelY * H, W * mRelWidth, H * mRelHeight};
}

namespace
{
/** Truncation toward zero that never turns a non-finite or huge value into an undefined int. */
int toPixels (float value)
{
    if (! std::isfinite (value))
        return 0;
    // The limit of 1.0e9 is inside the int range and leaves room for sums such as tx + tw / 2 in
    // DrawText, at most 1.5e9.
    return static_cast<int> (juce::jlimit (-1.0e9f, 1.0e9f, value));
}
} // namespace

int ADrawable::GetAbsoluteTextX() const
{
    return toPixels ((mRelX + mTextX) * static_cast<float> (mParentBounds.getWidth()));
}

int ADrawable::GetAbsoluteTextY() const
{
    return toPixels ((mRelY + mTextY) * static_cast<float> (mParentBounds.getHeight()));
}

int ADrawable::GetAbsoluteTextWidth() const
{
    const float w = GetAbsoluteBounds().getWidth();
    if (mTextWidth > 0.0f)
        return toPixels (mTextWidth * w);
    // With no width given, the text runs from its offset to the right edge: a width of 100 and an
    // offset of 10 leave 90.
    return toPixels (w - mTextX * static_cast<float> (mParentBounds.getWidth()));
}

int ADrawable::GetAbsoluteTextHeight() const
{
    const float h = GetAbsoluteBounds().getHeight();
    if (mTextHeight > 0.0f)
        return toPixels (mTextHeight * h);
    // The same downwards: without a height, the text reaches from its offset to the bottom edge.
    return toPixels (h - mTextY * static_cast<float> (mParentBounds.getHeight()));
}

juce::Colour ADrawable::GetColorFromARGBString (const std::string& text)
{
    // A string that cannot be read gives transparentWhite, the value the background code takes as
    // no colour given, so a bad string does not stop the caller.
    try
    {
        return AColour::GetColorFromARGBString (text);
    }
    catch (...)
    {
        return juce::Colours::transparentWhite;
    }
}

void ADrawable::cpaintDrawable (juce::Graphics& g) const
{
    // Drawn as neither pressed nor hovered; transparentWhite selects the drawable's own background
    // colour.
    DrawRectangleBackground (g, false, false, juce::Colours::transparentWhite);
    DrawRectangleBorder (g);
    DrawText (g);
}

// Gives the outline that both the fill and the border use. For a border, offset is half the
// thickness, so the stroke, centred on the path, stays inside the box: with 4 pixels on a width of
// 100 the path runs from 2 to 98 and the stroke from 0 to 100.
juce::Path ADrawable::makeShape (float offset, float thickness) const
{
    const auto box = GetAbsoluteBounds();
    const float cs = cornerPixels();
    const float X = box.getX() + offset, Y = box.getY() + offset;
    // Held at 0 when the border is thicker than the box.
    const float Wb = thickness > 0.0f ? std::max (box.getWidth() - thickness, 0.0f) : box.getWidth();
    const float Hb = thickness > 0.0f ? std::max (box.getHeight() - thickness, 0.0f) : box.getHeight();
    juce::Path path;

    if (mBorderBottom)
    {
        // A corner is rounded when at least one of the two sides meeting there is flagged, so
        // kRoundedTop alone rounds both upper corners.
        const bool top = (mRoundedCorners & kRoundedTop) != 0, bottom = (mRoundedCorners & kRoundedBottom) != 0;
        const bool left = (mRoundedCorners & kRoundedLeft) != 0, right = (mRoundedCorners & kRoundedRight) != 0;
        path.addRoundedRectangle (X, Y, Wb, Hb, cs, cs, top || left, top || right, bottom || left, bottom || right);
        return path;
    }

    // Open at the bottom, both top corners rounded whatever the flags.
    const float r1 = std::min (0.5f * Hb, cs), r2 = std::min (0.5f * Wb, cs);
    // Runs from the bottom left over the top to the bottom right and is not closed, so a stroke
    // leaves the bottom edge out, while a fill still covers the whole area.
    path.startNewSubPath (X, Y + Hb);
    path.lineTo (X, Y + r1);
    // Both control points lie 0.45 of the radius from the corner, which comes close to a quarter
    // circle.
    path.cubicTo (X, Y + 0.45f * r1, X + 0.45f * r2, Y, X + r2, Y);
    path.lineTo (X + Wb - r2, Y);
    path.cubicTo (X + Wb - 0.45f * r2, Y, X + Wb, Y + 0.45f * r1, X + Wb, Y + r1);
    path.lineTo (X + Wb, Y + Hb);
    return path;
}

void ADrawable::DrawRectangleBackground (juce::Graphics& g, bool isDown, bool isOver, const juce::Colour& colour) const
{
    // transparentWhite stands for no colour passed. If the chosen fill is fully transparent,
    // nothing is drawn, not even a gradient.
    const juce::Colour fill = colour != juce::Colours::transparentWhite ? colour : mBackgroundColour;
    if (fill.getAlpha() == 0)
        return;

    juce::Graphics::ScopedSaveState state (g);
    const auto box = GetAbsoluteBounds();
    if (! mBackgroundGradient)
    {
        g.setColour (fill);
    }
    else
    {
        const float h = box.getHeight();
        // The two ends of the gradient in whole pixels: a height of 100 and a size of 0.25 give
        // 100 and 75, a size of 1 gives 100 and 0.
        const float hi = static_cast<float> (toPixels (h));
        const float lo = static_cast<float> (toPixels ((1.0f - mGradientSize) * h));
        // True when exactly one of the two holds: the direction is inverted, or the mouse is over
        // a drawable that inverts on hover. With both, the inversions cancel out.
        const bool swapped = mGradientInvertDirection != (isOver && mGradientInvertHover);
        const float y1 = swapped ? lo : hi, y2 = swapped ? hi : lo;
        if (mGradientColour != juce::Colours::transparentWhite)
            g.setGradientFill (juce::ColourGradient (mGradientColour, 0.0f, y1, mBackgroundColour, 0.0f, y2, false));
        else
            g.setGradientFill (juce::ColourGradient (fill.withMultipliedBrightness (1.1f), 0.0f, y1,
                                                     fill.withMultipliedBrightness (0.9f), 0.0f, y2, false));
    }

    // Square corners need no path, and the relief outline further down is for rounded shapes
    // alone.
    if (mRoundedCorners == kRoundedNone)
    {
        g.fillRect (box);
        return;
    }

    // Fills the full box without an inset; the border is painted over its edge later.
    g.fillPath (makeShape (0.0f, 0.0f));
    if (mBackgroundGradient && mGradientOutlineColour != juce::Colours::transparentWhite)
        DrawRoundedRectReliefOutline (g, 0.0f, 0.0f, box.getWidth(), box.getHeight(), cornerPixels(),
                                      mGradientOutlineColour, mGradientOutlineColour.withMultipliedBrightness (0.4f),
                                      mGradientAlwaysDown || isDown);
}

void ADrawable::DrawRoundedRectReliefOutline (juce::Graphics& g, float x, float y, float w, float h, float cs,
                                              juce::Colour light, juce::Colour dark, bool isDown) const
{
    // Swapping the two colours turns a raised look into a pressed one: light falls on the top and
    // right edges when up, on the bottom and left edges when down.
    const juce::Colour c1 = isDown ? dark : light, c2 = isDown ? light : dark;
    const float t = borderPixels();
    // Moves the path inwards by half the stroke, so the outline stays within the given rectangle.
    x += t / 2.0f;
    y += t / 2.0f;
    w -= t;
    h -= t;
    // Reduced by the same half stroke, so the stroke's outer edge keeps the radius cs: 10 with a
    // stroke of 4 gives 8. It is limited to half of each side, and to 0 when the stroke is thicker
    // than the corner.
    const float r = std::max (0.0f, std::min ({0.5f * w, 0.5f * h, cs - t / 2.0f}));
    const float k = 0.45f * r;

    // Four open pieces going clockwise: p1 is the top and right edge, p2 the lower right corner,
    // p3 the bottom and left edge, p4 the upper left corner. The two corners between light and
    // dark are separate so that they can carry a gradient.
    juce::Path p1, p2, p3, p4;
    p1.startNewSubPath (x + r, y);
    p1.lineTo (x + w - r, y);
    p1.cubicTo (x + w - k, y, x + w, y + k, x + w, y + r);
    p1.lineTo (x + w, y + h - r);
    p2.startNewSubPath (x + w, y + h - r);
    p2.cubicTo (x + w, y + h - k, x + w - k, y + h, x + w - r, y + h);
    p3.startNewSubPath (x + w - r, y + h);
    p3.lineTo (x + r, y + h);
    p3.cubicTo (x + k, y + h, x, y + h - k, x, y + h - r);
    p3.lineTo (x, y + r);
    p4.startNewSubPath (x, y + r);
    p4.cubicTo (x, y + k, x + k, y, x + r, y);

    // A pressed shape gets a soft shadow cast by a thin band along its top and right edges. It is
    // drawn before the strokes so that they cover its edge.
    if (isDown)
    {
        juce::Path shadow;
        shadow.startNewSubPath (x + r + 1, y);
        shadow.lineTo (x + w - r, y);
        shadow.cubicTo (x + w - k, y, x + w, y + k, x + w, y + r);
        shadow.lineTo (x + w, y + h - r - 1);
        shadow.lineTo (x + w - 1, y + h - r + 2);
        shadow.lineTo (x + w - 1, y + r + 1);
        shadow.cubicTo (x + w - k - 1, y + 1, x + w - 1, y + k + 1, x + w - r - 1, y + 1);
        shadow.lineTo (x + r - 2, y + 1);
        shadow.closeSubPath();
        juce::DropShadow (juce::Colours::black.withAlpha (0.5f), 2, {-1, 1}).drawForPath (g, shadow);
    }

    const juce::PathStrokeType stroke (t);
    g.setColour (c1);
    g.strokePath (p1, stroke);
    // The gradient runs between the two ends of the corner, so it starts in the colour of p1 and
    // ends in that of p3 without a visible seam. p4 does the same on the way back.
    g.setGradientFill (juce::ColourGradient (c1, x + w, y + h - r, c2, x + w - r, y + h, false));
    g.strokePath (p2, stroke);
    g.setColour (c2);
    g.strokePath (p3, stroke);
    g.setGradientFill (juce::ColourGradient (c2, x, y + r, c1, x + r, y, false));
    g.strokePath (p4, stroke);
}

void ADrawable::DrawRectangleBorder (juce::Graphics& g) const
{
    if (! mDisplayBorder)
        return;
    juce::Graphics::ScopedSaveState state (g);
    g.setColour (mBorderColour);
    // At least 1 here, as a hidden border has already returned.
    const float t = borderPixels();
    const float half = t / 2.0f;
    juce::Path path;
    if (mRoundedCorners == kRoundedNone)
    {
        const auto box = GetAbsoluteBounds();
        // The same inset by half the stroke that makeShape applies to rounded shapes.
        path.addRectangle (box.getX() + half, box.getY() + half, std::max (box.getWidth() - t, 0.0f),
                           std::max (box.getHeight() - t, 0.0f));
    }
    else
    {
        // Uses the outline of the background, so fill and border agree, including an open bottom.
        path = makeShape (half, t);
    }
    g.strokePath (path, juce::PathStrokeType (t));
}

namespace
{
/** Lines as distinct glyph tops (baseline less the font's ascent). */
int countLines (juce::GlyphArrangement& glyphs)
{
    std::set<int> tops;
    // Cut to whole pixels before they are compared: tops of 12.0 and 12.3 count as one line.
    for (int i = 0; i < glyphs.getNumGlyphs(); ++i)
        tops.insert (toPixels (glyphs.getGlyph (i).getTop()));
    return static_cast<int> (tops.size());
}
} // namespace

void ADrawable::DrawText (juce::Graphics& g) const
{
    if (mText.empty() || ! mTextDisplay)
        return;

    juce::Graphics::ScopedSaveState state (g);
    g.setColour (mTextColour);
    // A copy, so the shrinking below lasts for this drawing only.
    juce::Font font = GetFont();
    g.setFont (font);

    std::string text = mText;
    // Changes ASCII letters only. The bytes of multi-byte UTF-8 characters are above that range,
    // so they pass unchanged and the text stays valid for the decoding below.
    if (mTextStyle == kTextUpperCase)
        for (char& c : text)
            if (c >= 'a' && c <= 'z')
                c = static_cast<char> (c - 'a' + 'A');
    const juce::String shown = juce::String::fromUTF8 (text.c_str(), static_cast<int> (text.size()));

    const int tx = GetAbsoluteTextX(), ty = GetAbsoluteTextY();
    const int tw = GetAbsoluteTextWidth(), th = GetAbsoluteTextHeight();
    // A non-finite angle would put non-finite coordinates into the rasteriser.
    if (mTextRotation != 0.0f && std::isfinite (mTextRotation))
        g.addTransform (juce::AffineTransform::rotation (mTextRotation, static_cast<float> (tx + tw / 2),
                                                         static_cast<float> (ty + th / 2)));

    if (mTextMultiline)
    {
        juce::GlyphArrangement glyphs;
        // JUCE takes this y as the baseline of the first line, hence one font height is added to
        // bring that line below ty. The text wraps at tw, and no limit is set on the number of
        // lines.
        glyphs.addJustifiedText (font, shown, static_cast<float> (tx), static_cast<float> (ty) + font.getHeight(),
                                 static_cast<float> (tw), mJustification);
        glyphs.draw (g);
    }
    else if (mTextFitted)
    {
        juce::GlyphArrangement glyphs;
        const auto layout = [&]
        {
            // Each attempt starts from an empty arrangement; otherwise the glyphs of the earlier
            // sizes would be counted and drawn too.
            glyphs.clear();
            glyphs.addFittedText (font, shown, static_cast<float> (tx), static_cast<float> (ty),
                                  static_cast<float> (tw), static_cast<float> (th), mJustification, mFittedMaxLines,
                                  0.0f);
        };
        layout();
        // Shrinks in steps of 0.1 until the lines fit the limit or the height is down to about 8.
        // The lower bound ends the loop for text that can never fit: from a height of 12 it takes
        // about 40 steps.
        while (countLines (glyphs) > mFittedMaxLines && font.getHeight() > 8.0f)
        {
            font.setHeight (font.getHeight() - 0.1f);
            layout();
        }
        glyphs.draw (g);
    }
    else
    {
        // The false turns off the ellipsis for text that is too long.
        g.drawText (shown, tx, ty, tw, th, mJustification, false);
    }
}

} // namespace JuceQuorvelLib
} // namespace Quorvel
