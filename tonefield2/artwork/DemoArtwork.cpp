// tf_demo_artwork <folder>
//
// Draws the images of the demo panels into folder: the film strip of the knobs
// (knob_64.png, 64 frames of 64 x 64 pixels, top to bottom), the cursor of
// the faders (fader_cursor.png) and the curve handles (curve_handle.png and
// curve_handle_hover.png). They are made at build time so that the
// artwork lives as code beside the build rather than as binary files.

#include <juce_graphics/juce_graphics.h>

#include <iostream>

namespace
{
juce::Image knobStrip (int frames, int size)
{
    constexpr float start = juce::MathConstants<float>::pi * 1.25f;
    constexpr float end = juce::MathConstants<float>::pi * 2.75f;
    juce::Image strip (juce::Image::ARGB, size, size * frames, true);
    juce::Graphics g (strip);
    const float s = static_cast<float> (size);
    const float thickness = s * 0.09f;
    const float radius = s * 0.5f - thickness;
    for (int n = 0; n < frames; ++n)
    {
        const juce::Point<float> centre (s * 0.5f, s * static_cast<float> (n) + s * 0.5f);
        const float t = frames > 1 ? static_cast<float> (n) / static_cast<float> (frames - 1) : 0.0f;
        const float angle = start + t * (end - start);

        juce::Path track;
        track.addCentredArc (centre.x, centre.y, radius, radius, 0.0f, start, end, true);
        g.setColour (juce::Colour (0xff3a3f47));
        g.strokePath (track, juce::PathStrokeType (thickness, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
        juce::Path value;
        value.addCentredArc (centre.x, centre.y, radius, radius, 0.0f, start, angle, true);
        g.setColour (juce::Colour (0xffe89a3c));
        g.strokePath (value, juce::PathStrokeType (thickness, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));

        const float cap = radius - thickness * 1.2f;
        g.setColour (juce::Colour (0xff2c3038));
        g.fillEllipse (centre.x - cap, centre.y - cap, cap * 2.0f, cap * 2.0f);
        const auto tip = centre.getPointOnCircumference (cap * 0.8f, angle);
        g.setColour (juce::Colour (0xffeeeeee));
        g.drawLine (juce::Line<float> (centre.getPointOnCircumference (cap * 0.2f, angle), tip), thickness * 0.6f);
    }
    return strip;
}

juce::Image faderCursor (int width, int height)
{
    juce::Image cursor (juce::Image::ARGB, width, height, true);
    juce::Graphics g (cursor);
    const auto area = cursor.getBounds().toFloat().reduced (1.0f);
    g.setColour (juce::Colour (0xffd8dce3));
    g.fillRoundedRectangle (area, 3.0f);
    g.setColour (juce::Colour (0xff1b1e23));
    g.fillRect (area.withSizeKeepingCentre (area.getWidth() * 0.7f, 2.0f));
    return cursor;
}

/** The handle of the curve editors: a square with a light rim, brighter while hovered or held. */
juce::Image curveHandle (int size, bool hover)
{
    juce::Image handle (juce::Image::ARGB, size, size, true);
    juce::Graphics g (handle);
    const auto area = handle.getBounds().toFloat().reduced (1.0f);
    g.setColour (juce::Colour (hover ? 0xfff5b25e : 0xffe89a3c).withAlpha (hover ? 0.9f : 0.6f));
    g.fillRoundedRectangle (area, 2.0f);
    g.setColour (juce::Colour (0xfff2f2f2));
    g.drawRoundedRectangle (area, 2.0f, 1.5f);
    return handle;
}

bool write (const juce::Image& image, const juce::File& file)
{
    file.deleteFile();
    juce::FileOutputStream stream (file);
    return stream.openedOk() && juce::PNGImageFormat().writeImageToStream (image, stream);
}
} // namespace

int main (int argc, char* argv[])
{
    if (argc != 2)
    {
        std::cerr << "usage: tf_demo_artwork <folder>" << std::endl;
        return 2;
    }
    const juce::File folder (juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]));
    if (! folder.createDirectory())
    {
        std::cerr << "cannot make " << folder.getFullPathName() << std::endl;
        return 1;
    }
    if (! write (knobStrip (64, 64), folder.getChildFile ("knob_64.png"))
        || ! write (faderCursor (24, 12), folder.getChildFile ("fader_cursor.png"))
        || ! write (curveHandle (14, false), folder.getChildFile ("curve_handle.png"))
        || ! write (curveHandle (14, true), folder.getChildFile ("curve_handle_hover.png")))
    {
        std::cerr << "cannot write the images into " << folder.getFullPathName() << std::endl;
        return 1;
    }
    return 0;
}
