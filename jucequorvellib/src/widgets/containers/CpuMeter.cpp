/*
 * Turns the parameter's value into a whole level and paints one bar more than that level, so level
 * 0 still shows a bar.
 */
#include "widgets/containers/CpuMeter.h"

#include <cmath>

namespace Quorvel
{
namespace JuceQuorvelLib
{
const std::string CpuMeter::sTagNode = "cpumeter";

CpuMeter::CpuMeter (const std::string& title, const DeclarativeUI::IParameterControllerGenerator* generator,
                    unsigned paramId)
    : SmartComponent (title)
    , IViewControlled (generator, paramId, this)
{
}

void CpuMeter::UpdateViewFromModel (unsigned)
{
    float value = GetParameterController (0)->GetValue();
    // A value from outside is kept within the meter's range.
    value = std::isfinite (value) ? juce::jlimit (0.0f, 1.0f, value) : 0.0f;
    // Adding 0.5 before the cast rounds to the nearest level: 0.26 becomes 3.1 and so 3.
    const auto level = static_cast<std::int32_t> (value * 10.0f + 0.5f);
    if (level == mLevel)
        return;
    mLevel = level;
    repaint();
}

void CpuMeter::cpaint (juce::Graphics& g) const
{
    const int w = getWidth();
    const int h = getHeight();
    // Bar width and gap are both b: a width of 303 gives 10, with bars starting at x 11, 31, 51
    // and so on.
    const int b = (w - 3) / 30;
    g.setColour (GetBackgroundColor());
    g.fillRect (0, 0, w, h);
    g.setColour (mForegroundColour);
    if (mLevel < 0)
        return;
    for (int k = 0; k <= mLevel; ++k)
        g.fillRect (b + 1 + 2 * b * k, b + 1, b, h - 2 * b - 2);
}

} // namespace JuceQuorvelLib
} // namespace Quorvel
