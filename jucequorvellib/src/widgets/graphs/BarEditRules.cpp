/*
 * Turns a mouse gesture over a row of bars into calls of a setter, either along a straight line or
 * by scaling.
 */
#include "widgets/graphs/BarEditRules.h"

#include <algorithm>

namespace Quorvel
{
namespace JuceQuorvelLib
{
namespace BarEditRules
{
void Line (int pressBar, float pressValue, int pointerBar, float pointerValue, const SetBar& set)
{
    if (pressBar == pointerBar)
    {
        set (pointerBar, pointerValue);
        return;
    }
    // Ordering the ends keeps span positive. A press on bar 5 at 1.0 with the pointer on bar 3 at
    // 0.0 sets 3 to 0.0, 4 to 0.5 and 5 to 1.0.
    const bool pressFirst = pressBar < pointerBar;
    const int from = pressFirst ? pressBar : pointerBar;
    const int to = pressFirst ? pointerBar : pressBar;
    const float fromValue = pressFirst ? pressValue : pointerValue;
    const float toValue = pressFirst ? pointerValue : pressValue;
    const int span = to - from;
    for (int k = 0; k <= span; ++k)
        set (from + k, fromValue + static_cast<float> (k) * (toValue - fromValue) / static_cast<float> (span));
}

void Scale (std::vector<float>& working, float baseline, float factor, const SetBar& set)
{
    for (std::size_t bar = 0; bar < working.size(); ++bar)
    {
        auto& value = working[bar];
        if (value == baseline)
            continue;
        // Each call builds on the last: 0.8 with factor 0.5 is kept as 1.2 while set gets 1.0.
        value *= 1.0f + factor;
        set (static_cast<int> (bar), std::clamp (value, 0.0f, 1.0f));
    }
}

} // namespace BarEditRules
} // namespace JuceQuorvelLib
} // namespace Quorvel
