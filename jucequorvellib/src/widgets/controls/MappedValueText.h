#pragma once

#include <string>

namespace Quorvel
{
namespace JuceQuorvelLib
{
/** The text of a displayed value at a precision (decimals; -1 chooses them from
    the value: 2 for 0, 3 below 1, 2 below 10, 1 below 100, 0 above). The value
    is rounded to those decimals first, and a result that rounds to nothing is
    printed as 0, never as "-0". The text is as long as the value needs. */
std::string MappedValueText (double value, int precision);

/** The decimals a value is shown with when no precision is given: 2 for 0,
    3 below 1, 2 below 10, 1 below 100, 0 above. */
int AutomaticDecimals (double value);

} // namespace JuceQuorvelLib
} // namespace Quorvel
