#pragma once

// Reading the X server's screen into an image, for the host programs whose
// plug-in editors draw into windows of their own. Header-only, so that a host
// built on a JUCE of its own (not the test support's) can use it too; include
// it from source files that speak Xlib.

#include <juce_graphics/juce_graphics.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace Quorvel
{
namespace TestSupport
{
/** The pixels of a screen area as the server shows them now, whichever
    client's windows drew them; a null image when the server refuses. */
inline juce::Image CaptureScreenArea (Display* display, juce::Rectangle<int> area)
{
    if (display == nullptr || area.isEmpty())
        return {};
    const auto shiftOf = [] (unsigned long mask)
    {
        int shift = 0;
        while (mask != 0 && (mask & 1u) == 0)
        {
            mask >>= 1;
            ++shift;
        }
        return shift;
    };
    XSync (display, False);
    XImage* shot = XGetImage (display, DefaultRootWindow (display), area.getX(), area.getY(),
                              static_cast<unsigned> (area.getWidth()), static_cast<unsigned> (area.getHeight()),
                              AllPlanes, ZPixmap);
    if (shot == nullptr)
        return {};
    juce::Image image (juce::Image::RGB, area.getWidth(), area.getHeight(), true);
    const int redShift = shiftOf (shot->red_mask);
    const int greenShift = shiftOf (shot->green_mask);
    const int blueShift = shiftOf (shot->blue_mask);
    for (int y = 0; y < area.getHeight(); ++y)
        for (int x = 0; x < area.getWidth(); ++x)
        {
            const auto pixel = XGetPixel (shot, x, y);
            image.setPixelAt (x, y,
                              juce::Colour (static_cast<juce::uint8> ((pixel & shot->red_mask) >> redShift),
                                            static_cast<juce::uint8> ((pixel & shot->green_mask) >> greenShift),
                                            static_cast<juce::uint8> ((pixel & shot->blue_mask) >> blueShift)));
        }
    XDestroyImage (shot);
    return image;
}

} // namespace TestSupport
} // namespace Quorvel
