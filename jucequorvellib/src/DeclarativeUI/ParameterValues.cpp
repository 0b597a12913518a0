/*
 * Converts between the float value of a parameter and the item index of a discrete one, and checks
 * parameter counts.
 */
#include "DeclarativeUI/ParameterValues.h"

#include "DeclarativeUI/IParameterController.h"

#include "CException.h"

#include <algorithm>
#include <cmath>

namespace Quorvel
{
namespace JuceQuorvelLib
{
namespace DeclarativeUI
{
float ClampUnit (float value)
{
    // The finite test comes first because std::clamp would hand a NaN back unchanged.
    return std::isfinite (value) ? std::clamp (value, 0.0f, 1.0f) : 0.0f;
}

int ItemOf (const IParameterController& controller)
{
    const int count = controller.GetNbDiscreteValue();
    const float value = controller.GetValue();
    if (count < 1 || ! std::isfinite (value) || value <= 0.0f)
        return 0;
    // With 4 items, 0.5 gives item 2, while 1.0 gives 4 and is limited to 3.
    return std::min (count - 1, static_cast<int> (value * static_cast<float> (count)));
}

float ValueOfItem (int item, int count)
{
    // Item 1 of 4 gives 1/3, which ItemOf reads back as 1 (1.33 truncated).
    return count > 1 ? ClampUnit (static_cast<float> (item) / static_cast<float> (count - 1)) : 0.0f;
}

void RequireParameterCount (std::size_t count, std::size_t needed, const std::string& element,
                            const std::string& needs)
{
    if (count < needed)
        QUORVEL_THROW (element + " needs " + needs + ", got " + std::to_string (count));
}

} // namespace DeclarativeUI
} // namespace JuceQuorvelLib
} // namespace Quorvel
