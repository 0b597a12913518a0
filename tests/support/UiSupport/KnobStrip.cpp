/*
 * Draws knob and fader pictures with JUCE's vector graphics on transparent images and stores them
 * as PNG files through ImageCompare::WritePng. The knob strip is one tall image painted frame by
 * frame, each frame size pixels below the last. Both writers return WritePng's result.
 */
#include "UiSupport/KnobStrip.h"

#include "UiSupport/ImageCompare.h"

namespace Quorvel
{
namespace TestSupport
{
juce::Image MakeKnobStrip (int frames, int size)
{
    // JUCE counts angles clockwise from twelve o'clock: 225 to 495 degrees runs from lower left
    // over the top to lower right, a sweep of 270. The end lies beyond a full turn so that it
    // stays above the start.
    constexpr float start = juce::MathConstants<float>::pi * 1.25f;
    constexpr float end = juce::MathConstants<float>::pi * 2.75f;
    juce::Image strip (juce::Image::ARGB, size, size * frames, true);
    juce::Graphics g (strip);
    const float s = static_cast<float> (size);
    const float thickness = std::max (2.0f, s * 0.1f);
    // A stroke spreads half its thickness to each side, so this radius keeps it inside its frame:
    // at size 40, thickness 4 and radius 16 reach 18 of the 20 available.
    const float radius = s * 0.5f - thickness;
    for (int n = 0; n < frames; ++n)
    {
        const float cx = s * 0.5f;
        const float cy = s * static_cast<float> (n) + s * 0.5f;
        // n counts from 0, so n = 2 of 5 frames gives t = 0.5 and points straight up; a single
        // frame stays at the start instead of dividing by zero.
        const float t = frames > 1 ? static_cast<float> (n) / static_cast<float> (frames - 1) : 0.0f;
        const float angle = start + t * (end - start);

        g.setColour (juce::Colour (0xff2c3038));
        g.fillEllipse (cx - radius, cy - radius, radius * 2.0f, radius * 2.0f);
        juce::Path track;
        track.addCentredArc (cx, cy, radius, radius, 0.0f, start, end, true);
        g.setColour (juce::Colour (0xff4a505a));
        g.strokePath (track, juce::PathStrokeType (thickness));
        juce::Path value;
        value.addCentredArc (cx, cy, radius, radius, 0.0f, start, angle, true);
        g.setColour (juce::Colour (0xffe89a3c));
        g.strokePath (value, juce::PathStrokeType (thickness));
        const auto tip = juce::Point<float> (cx, cy).getPointOnCircumference (radius * 0.7f, angle);
        g.setColour (juce::Colour (0xffeeeeee));
        g.drawLine (juce::Line<float> ({cx, cy}, tip), std::max (1.5f, thickness * 0.6f));
    }
    return strip;
}

bool WriteKnobStrip (const std::string& path, int frames, int size)
{
    return ImageCompare::WritePng (MakeKnobStrip (frames, size), path);
}

bool WriteFaderCursor (const std::string& path, int width, int height)
{
    juce::Image cursor (juce::Image::ARGB, width, height, true);
    juce::Graphics g (cursor);
    // A 20 x 40 cursor gets an 18 x 38 cap with a groove 14.4 wide and 2 high.
    const auto area = cursor.getBounds().toFloat().reduced (1.0f);
    g.setColour (juce::Colour (0xffd8dce3));
    g.fillRoundedRectangle (area, 3.0f);
    g.setColour (juce::Colour (0xff1b1e23));
    g.fillRect (area.withSizeKeepingCentre (area.getWidth() * 0.8f, 2.0f));
    return ImageCompare::WritePng (cursor, path);
}

} // namespace TestSupport
} // namespace Quorvel
