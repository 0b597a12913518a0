/*
 * Draws a cable as a line through the rounded positions of its nodes. updateView copies the
 * positions into mPoints, in the parent's coordinates, fits the component around them and builds
 * mPath in local coordinates; cpaint then strokes that path in the shades prepared by setColor.
 * hasChanged, getRange and intersects work on mPoints, so their answers refer to the last
 * updateView and not to where the nodes are now.
 */
#include "Cables/CableStyle.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Quorvel
{
namespace JuceQuorvelLib
{
namespace
{
// hasChanged and updateView must round in the same way, or a cable at rest could look as if it had
// moved.
int wholePixel (double value)
{
    return static_cast<int> (value + 0.5);
}

// A t of 0 gives bright and 1 gives dark: from 200 to 100 at 0.25 the result is 175. The
// difference is a signed int, so a dark channel above the bright one works too.
std::uint8_t towards (std::uint8_t bright, std::uint8_t dark, float t)
{
    const float step = static_cast<float> (bright - dark) * t;
    return static_cast<std::uint8_t> (bright - static_cast<int> (step));
}
} // namespace

// A negative node count becomes 0, which keeps the size of mPoints valid. That size is read from
// mNodeCount, so mNodeCount must be declared before mPoints in the class.
CableStyle::CableStyle (const std::string& name, int width, int nodeCount)
    : SmartComponent (name)
    , mWidth (width)
    , mNodeCount (std::max (0, nodeCount))
    , mPoints (static_cast<std::size_t> (mNodeCount), {0, 0})
{
    mShades.fill (juce::Colour());
    // Mouse events pass through to the components behind, so a cable hanging over a jack does not
    // block it.
    setInterceptsMouseClicks (false, false);
}

// Fills the shade table from dark at index 0, where t is 1, to bright at index 255, where t is 0.
// The bright end also loses half its saturation, which makes it look like a highlight.
void CableStyle::setColor (juce::Colour colour)
{
    const auto dark = colour.withMultipliedBrightness (0.5f);
    const auto bright = colour.withMultipliedBrightness (2.0f).withMultipliedSaturation (0.5f);
    for (int j = 0; j < 256; ++j)
    {
        const float t = static_cast<float> (255 - j) / 255.0f;
        mShades[static_cast<std::size_t> (j)] = juce::Colour (towards (bright.getRed(), dark.getRed(), t),
                                                              towards (bright.getGreen(), dark.getGreen(), t),
                                                              towards (bright.getBlue(), dark.getBlue(), t),
                                                              bright.getAlpha());
    }
}

// The weight runs backwards: t = 0 gives c2 and t = 255 gives c1. A channel going from 0 to 100 at
// t = 51 gives 100 - 100 * 51 / 255 = 80. Alpha is taken from c2 and not blended.
juce::Colour CableStyle::GetGradientCColor (juce::Colour c1, juce::Colour c2, std::uint8_t t)
{
    const auto channel = [t] (std::uint8_t from, std::uint8_t to)
    { return static_cast<std::uint8_t> (to - (to - from) * static_cast<int> (t) / 255); };
    return juce::Colour (channel (c1.getRed(), c2.getRed()), channel (c1.getGreen(), c2.getGreen()),
                         channel (c1.getBlue(), c2.getBlue()), c2.getAlpha());
}

bool CableStyle::hasChanged (const std::vector<CableNode>& nodes) const
{
    int sum = 0;
    const auto count = std::min (nodes.size(), mPoints.size());
    for (std::size_t i = 0; i < count; ++i)
    {
        const int moved = std::abs (wholePixel (nodes[i].getX()) - mPoints[i].first)
            + std::abs (wholePixel (nodes[i].getY()) - mPoints[i].second);
        // The square root damps large moves and the floor drops the fraction, so many nodes moving
        // a little count for more than one moving far. Eleven nodes moving 1 pixel add up to 11
        // and report a change; ten nodes moving 3 pixels add up to 10 and do not.
        sum += static_cast<int> (std::floor (std::sqrt (static_cast<double> (moved))));
        if (sum > 10)
            return true;
    }
    return false;
}

// Joins one box per segment, padded by the cable width on each side, and expresses the result
// relative to origin.
juce::Rectangle<int> CableStyle::segmentsArea (juce::Point<int> origin) const
{
    juce::Rectangle<int> area;
    for (std::size_t i = 0; i + 1 < mPoints.size(); ++i)
    {
        const auto [x1, y1] = mPoints[i];
        const auto [x2, y2] = mPoints[i + 1];
        const juce::Rectangle<int> box (std::min (x1, x2) - origin.x - mWidth, std::min (y1, y2) - origin.y - mWidth,
                                        std::abs (x1 - x2) + 2 * mWidth, std::abs (y1 - y2) + 2 * mWidth);
        if (box.isEmpty())
            continue;
        area = area.isEmpty() ? box : area.getUnion (box);
    }
    return area;
}

void CableStyle::updateView (const std::vector<CableNode>& nodes)
{
    // The old position and area must be taken first, since the loop below overwrites mPoints and
    // setBounds moves the component.
    const auto oldOrigin = getPosition();
    const auto oldArea = segmentsArea (oldOrigin);

    const auto count = std::min (nodes.size(), mPoints.size());
    if (count == 0)
        return;
    int minX = std::numeric_limits<int>::max(), minY = std::numeric_limits<int>::max();
    int maxX = 0, maxY = 0;
    for (std::size_t i = 0; i < count; ++i)
    {
        mPoints[i] = {wholePixel (nodes[i].getX()), wholePixel (nodes[i].getY())};
        minX = std::min (minX, mPoints[i].first);
        minY = std::min (minY, mPoints[i].second);
        maxX = std::max (maxX, mPoints[i].first);
        maxY = std::max (maxY, mPoints[i].second);
    }
    // The margin of 10 pixels on each side leaves room for the stroke around the line: points from
    // x 40 to 100 give a left edge of 30 and a width of 80.
    setBounds (minX - 10, minY - 10, maxX - minX + 20, maxY - minY + 20);

    const auto origin = getPosition();
    mPath.clear();
    mPath.startNewSubPath (static_cast<float> (mPoints[0].first - origin.x),
                           static_cast<float> (mPoints[0].second - origin.y));
    for (std::size_t i = 1; i < count; ++i)
        mPath.lineTo (static_cast<float> (mPoints[i].first - origin.x), static_cast<float> (mPoints[i].second - origin.y));

    // The old area is kept in the new coordinates so that the trail the cable
    // leaves is cleared as well.
    auto area = segmentsArea (origin);
    // If the left edge moves from 30 to 50, an old area starting at local x 5 now starts at 5 + 30
    // - 50 = -15.
    const auto oldShifted = oldArea.translated (oldOrigin.x - origin.x, oldOrigin.y - origin.y);
    if (! oldShifted.isEmpty())
        area = area.isEmpty() ? oldShifted : area.getUnion (oldShifted);
    if (isVisible() && ! area.isEmpty())
        repaint (area);
}

// Strokes the same path several times, each pass narrower and brighter than the one before, which
// gives the cable a rounded look. Width 6 makes three passes with stroke widths 4, 3 and 2 and
// shades 0, 128 and 255.
void CableStyle::cpaint (juce::Graphics& g) const
{
    const float width = static_cast<float> (mWidth);
    for (int k = 0; width * 0.5f > static_cast<float> (k); ++k)
    {
        // Width 2 divides by zero: that pass takes the darkest shade.
        const float position = 512.0f * static_cast<float> (k) / (width - 2.0f);
        // Converting a NaN to int is undefined, so the value is tested before the cast.
        int index = std::isfinite (position) ? static_cast<int> (position) : 0;
        // The last pass can overshoot the table: at width 6 and k = 2 the position is 256.
        index = juce::jlimit (0, 255, index);
        auto colour = mShades[static_cast<std::size_t> (index)];
        // The widest pass is half transparent, which softens the edge against the background.
        if (k == 0)
            colour = colour.withAlpha (0.5f);
        g.setColour (colour);
        g.strokePath (mPath, juce::PathStrokeType (width / 1.5f - static_cast<float> (k), juce::PathStrokeType::beveled, juce::PathStrokeType::rounded));
    }
}

// Tells whether a point lies within 4 pixels of a segment, measured straight along the shorter
// axis. For (0, 0) to (10, 5) and the point (4, 5), the line is at y 2 when x is 4, so the gap of
// 3 is a hit. A segment of no length is tested as a small square around its point.
bool CableStyle::over (double px, double py, double x1, double y1, double x2, double y2)
{
    const double ax = std::fabs (x2 - x1);
    const double ay = std::fabs (y2 - y1);
    if (ax == 0.0 && ay == 0.0)
        return std::fabs (px - x1) < 4.0 && std::fabs (py - y1) < 4.0;
    // Dividing by the longer extent avoids a zero divisor for vertical and horizontal segments.
    // Equal extents take the second branch, where y2 - y1 cannot be zero.
    if (ax > ay)
    {
        if (px < std::min (x1, x2) - 4.0 || px > std::max (x1, x2) + 4.0)
            return false;
        return std::fabs ((y2 - y1) * (px - x1) / (x2 - x1) + y1 - py) < 4.0;
    }
    if (py < std::min (y1, y2) - 4.0 || py > std::max (y1, y2) + 4.0)
        return false;
    return std::fabs ((x2 - x1) * (py - y1) / (y2 - y1) + x1 - px) < 4.0;
}

// The box is in the parent's coordinates with 5 pixels added on each side. Without points the
// result is false and range is left as it was.
bool CableStyle::getRange (juce::Rectangle<int>& range) const
{
    if (mPoints.empty())
        return false;
    auto minX = mPoints[0].first, maxX = minX, minY = mPoints[0].second, maxY = minY;
    for (const auto& [x, y] : mPoints)
    {
        minX = std::min (minX, x);
        maxX = std::max (maxX, x);
        minY = std::min (minY, y);
        maxY = std::max (maxY, y);
    }
    range = juce::Rectangle<int> (minX - 5, minY - 5, maxX - minX + 10, maxY - minY + 10);
    return true;
}

// The area must be in the same coordinates as mPoints, those of the parent. Growing it by 5 pixels
// lets a near miss count, and a cable with fewer than two points has no segment to hit.
bool CableStyle::intersects (juce::Rectangle<int> area) const
{
    const auto grown = area.expanded (5).toFloat();
    for (std::size_t i = 0; i + 1 < mPoints.size(); ++i)
    {
        const juce::Line<float> segment (static_cast<float> (mPoints[i].first), static_cast<float> (mPoints[i].second),
                                         static_cast<float> (mPoints[i + 1].first),
                                         static_cast<float> (mPoints[i + 1].second));
        if (grown.intersects (segment))
            return true;
    }
    return false;
}

} // namespace JuceQuorvelLib
} // namespace Quorvel
