/*
 * Checks the arithmetic of the fill first and then the pixels it leads to. The bar is painted into
 * an off-screen image by calling the look directly, so no window is needed, and the tests count or
 * look up colours in that image.
 */
#include "lookandfeel/UpdaterLookAndFeel.h"

#include "UiSupport/JuceGui.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using Quorvel::Updater::UpdaterLookAndFeel;

TEST (UpdaterLookAndFeelTest, FilledWidthClampsTheProgress)
{
    struct Case
    {
        double progress;
        int width;
    };
    // Truncation shows in the 0.999 row: 280 times 0.999 is 279.72, which gives 279, so a bar just
    // short of the end is not drawn as full.
    const Case cases[] = {
        {-1.0, 0},
        {0.0, 0},
        {0.5, 140},
        {0.999, 279},
        {1.0, 280},
        {1.7, 280},
        {std::numeric_limits<double>::quiet_NaN(), 0},
        {-std::numeric_limits<double>::infinity(), 0},
        {std::numeric_limits<double>::infinity(), 280},
    };
    for (const auto& c : cases)
        EXPECT_EQ (UpdaterLookAndFeel::FilledWidth (280, c.progress), c.width) << c.progress;
}

namespace
{
/** The bar drawn at 280 x 30 into an image, with the given colours set on the bar. */
juce::Image drawBar (UpdaterLookAndFeel& look, double progress, const juce::String& text)
{
    // The bar keeps a reference to this variable, so it is declared first and outlives the bar.
    double value = progress;
    juce::ProgressBar bar (value);
    // The fill colour is not set on the bar, so looking it up there has to reach the look's own
    // light blue.
    bar.setLookAndFeel (&look);
    bar.setColour (juce::ProgressBar::backgroundColourId, juce::Colours::white);
    juce::Image image (juce::Image::ARGB, 280, 30, true);
    juce::Graphics graphics (image);
    look.drawProgressBar (graphics, bar, 280, 30, progress, text);
    bar.setLookAndFeel (nullptr);
    return image;
}

/** Columns whose middle pixel has the colour. */
int columnsOf (const juce::Image& image, juce::Colour colour)
{
    int count = 0;
    for (int x = 0; x < image.getWidth(); ++x)
        count += image.getPixelAt (x, 2) == colour ? 1 : 0;
    return count;
}
} // namespace

TEST (UpdaterLookAndFeelTest, BarIsAFlatFillOverTheBackgroundWithCentredText)
{
    Quorvel::TestSupport::EnsureJuceGui();
    UpdaterLookAndFeel look;
    EXPECT_EQ (look.findColour (juce::ProgressBar::foregroundColourId), juce::Colours::lightblue);

    const auto busy = drawBar (look, -1.0, {});
    EXPECT_EQ (columnsOf (busy, juce::Colours::white), 280);

    const auto half = drawBar (look, 0.5, {});
    EXPECT_EQ (columnsOf (half, juce::Colours::lightblue), 140);
    // Half of 280 is 140 columns, numbered 0 to 139, so the edge lies between these two pixels.
    EXPECT_EQ (half.getPixelAt (139, 15), juce::Colours::lightblue);
    EXPECT_EQ (half.getPixelAt (140, 15), juce::Colours::white);

    const auto over = drawBar (look, 1.7, {});
    EXPECT_EQ (columnsOf (over, juce::Colours::lightblue), 280);

    // Text in the colour contrasting with both, only in the bar's middle.
    const auto withText = drawBar (look, 0.5, "50%");
    const auto ink = juce::Colour::contrasting (juce::Colours::white, juce::Colours::lightblue);
    // The box starts inside out, so the first inked pixel sets all four sides.
    int inked = 0, left = 280, right = 0, top = 30, bottom = 0;
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 280; ++x)
            if (withText.getPixelAt (x, y) == ink)
            {
                ++inked;
                left = std::min (left, x);
                right = std::max (right, x);
                top = std::min (top, y);
                bottom = std::max (bottom, y);
            }
    // Must stop the test: with no ink at all the untouched box would still have its centre at 140
    // and 15 and pass both checks below.
    ASSERT_GT (inked, 20);
    EXPECT_NEAR ((left + right) / 2.0, 140.0, 4.0);
    EXPECT_NEAR ((top + bottom) / 2.0, 15.0, 4.0);
    // An 18-pixel font (0.6 of 30): digits stand about 13 pixels high.
    EXPECT_GE (bottom - top, 10);
    EXPECT_LE (bottom - top, 18);
}
