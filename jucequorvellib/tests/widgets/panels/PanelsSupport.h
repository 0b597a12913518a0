#pragma once

// What the tests of the pin, voice boards, ruler, waveform, label, hover knob
// and spinner share: a window on the test's X server (some widgets act only
// while they show on screen) and the folder of their PNG references.

#include "UiSupport/ImageCompare.h"
#include "../ReferencePicture.h"

#include <gtest/gtest.h>

#include <juce_gui_basics/juce_gui_basics.h>

#include <cmath>
#include <string>

namespace Quorvel
{
namespace JuceQuorvelLib
{
namespace PanelTests
{
/** A top-level window that shows whatever is added to it while it lives. */
class ScreenWindow
{
public:
    explicit ScreenWindow (juce::Component& content)
        : mContent (content)
    {
        mContent.setVisible (true);
        mContent.addToDesktop (juce::ComponentPeer::windowIsTemporary);
    }
    ~ScreenWindow() { mContent.removeFromDesktop(); }

private:
    juce::Component& mContent;
    JUCE_DECLARE_NON_COPYABLE (ScreenWindow)
};

/** Writes a knob strip of our own: frames square frames of size pixels stacked
    downwards, each an opaque disc in colour with a pointer turning with the
    frame number, on a faint square. False when the file cannot be written. */
inline bool WriteKnobStrip (const std::string& path, int frames, int size, juce::Colour colour)
{
    juce::Image strip (juce::Image::ARGB, size, size * frames, true);
    {
        juce::Graphics g (strip);
        for (int n = 0; n < frames; ++n)
        {
            const auto cell = juce::Rectangle<float> (0.0f, static_cast<float> (n * size), static_cast<float> (size),
                                                      static_cast<float> (size));
            g.setColour (colour.withAlpha (0.4f));
            g.fillRect (cell);
            g.setColour (colour);
            g.fillEllipse (cell.reduced (2.0f));
            const float turn = frames > 1 ? static_cast<float> (n) / static_cast<float> (frames - 1) : 0.0f;
            const float angle = juce::MathConstants<float>::pi * (0.75f + 1.5f * turn);
            const auto centre = cell.getCentre();
            const auto tip = centre + juce::Point<float> (std::cos (angle), std::sin (angle)) * (static_cast<float> (size) * 0.4f);
            g.setColour (juce::Colours::white);
            g.drawLine ({centre, tip}, 3.0f);
        }
    }
    return TestSupport::ImageCompare::WritePng (strip, path);
}

/** Compares image with references/<name>.png beside these tests (TF_UPDATE_REFERENCES=1 rewrites it). */
inline void ExpectLooksLike (const juce::Image& image, const std::string& name)
{
    WidgetTesting::ExpectMatchesReference (image, "widgets/panels/references/" + name, "rendered/panels/" + name);
}

} // namespace PanelTests
} // namespace JuceQuorvelLib
} // namespace Quorvel
