/*
 * Supplies the default fill colour and paints the progress bar back to front: background, fill,
 * then text if there is some. The width arithmetic sits in a static function, so it can be checked
 * without a graphics context.
 */
#include "lookandfeel/UpdaterLookAndFeel.h"

namespace Quorvel
{
namespace Updater
{
UpdaterLookAndFeel::UpdaterLookAndFeel()
{
    setColour (juce::ProgressBar::foregroundColourId, juce::Colours::lightblue);
}

UpdaterLookAndFeel::~UpdaterLookAndFeel() = default;

int UpdaterLookAndFeel::FilledWidth (int width, double progress)
{
    double clamped = 0.0;
    // NaN fails both comparisons and keeps the 0.0, so it never reaches the cast to int, where it
    // would be undefined behaviour.
    if (progress > 1.0)
        clamped = 1.0;
    else if (progress > 0.0)
        clamped = progress;
    return static_cast<int> (width * clamped);
}

void UpdaterLookAndFeel::drawProgressBar (juce::Graphics& graphics, juce::ProgressBar& progressBar, int width,
                                          int height, double progress, const juce::String& text)
{
    // Read through the bar, so that colours set on the bar itself win.
    const auto background = progressBar.findColour (juce::ProgressBar::backgroundColourId);
    const auto foreground = progressBar.findColour (juce::ProgressBar::foregroundColourId);

    graphics.fillAll (background);
    graphics.setColour (foreground);
    graphics.fillRect (0, 0, FilledWidth (width, progress), height);

    if (text.isNotEmpty())
    {
        // Centred text can straddle the edge of the fill, so its colour has to stand out against
        // both.
        graphics.setColour (juce::Colour::contrasting (background, foreground));
        graphics.setFont (static_cast<float> (height) * 0.6f);
        graphics.drawText (text, 0, 0, width, height, juce::Justification::centred, false);
    }
}

} // namespace Updater
} // namespace Quorvel
