#pragma once

#include <functional>
#include <vector>

namespace Quorvel
{
namespace JuceQuorvelLib
{
/** The editing rules of the editors that draw a row of bar values with the mouse (the step
    sequencer, the histogram), apart from any component so that they are tested on their own. */
namespace BarEditRules
{
/** Sets one bar to a value. */
using SetBar = std::function<void (int bar, float value)>;

/** A line drawn from the press to the pointer: every bar from the lower to the higher of the two,
    in that order, on the straight line between their values; with both on one bar, the pointer's
    value alone. */
void Line (int pressBar, float pressValue, int pointerBar, float pointerValue, const SetBar& set);

/** The values of a vertical scaling drag by factor (the move over the height): each working value
    grows by that share, the baseline values stay; the working values are not clamped, so that a
    drag back restores the shape, and set receives each changed value clamped to the unit range. */
void Scale (std::vector<float>& working, float baseline, float factor, const SetBar& set);

} // namespace BarEditRules
} // namespace JuceQuorvelLib
} // namespace Quorvel
