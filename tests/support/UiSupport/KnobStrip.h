#pragma once

#include <juce_graphics/juce_graphics.h>

#include <string>

namespace Quorvel
{
namespace TestSupport
{
/** A film strip of a rotary knob drawn in code: frames stacked from top to
    bottom, frame n showing the pointer at (n - 1) / (frames - 1) of the arc.
    Tests and benchmarks make it in their own folders, so no artwork is kept. */
juce::Image MakeKnobStrip (int frames, int size);

/** Writes MakeKnobStrip as a PNG file (its folder made); false on failure. */
bool WriteKnobStrip (const std::string& path, int frames, int size);

/** A cursor image for faders: a rounded cap with a groove. */
bool WriteFaderCursor (const std::string& path, int width, int height);

} // namespace TestSupport
} // namespace Quorvel
