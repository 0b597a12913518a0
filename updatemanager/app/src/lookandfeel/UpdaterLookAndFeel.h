#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace Quorvel
{
namespace Updater
{
/** The updater's look: JUCE's V3 look, except for the progress bar, which is
    a flat light-blue fill over the bar's background with its text centred on
    top. A negative progress (the update window's "busy") shows an empty bar;
    there is no animation for an unknown amount of progress. */
class UpdaterLookAndFeel : public juce::LookAndFeel_V3
{
public:
    UpdaterLookAndFeel();
    ~UpdaterLookAndFeel() override;

    void drawProgressBar (juce::Graphics& graphics, juce::ProgressBar& progressBar, int width, int height,
                          double progress, const juce::String& text) override;

    /** The filled width for a progress value: clamped to 0 to 1 (anything not
        above 0, NaN included, is 0), times the width, truncated. */
    static int FilledWidth (int width, double progress);

private:
    JUCE_DECLARE_NON_COPYABLE (UpdaterLookAndFeel)
};

} // namespace Updater
} // namespace Quorvel
