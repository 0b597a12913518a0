#pragma once

#include <cstdint>

namespace Quorvel
{
namespace WrapperLib
{
/** What the take-over rules remember of one controller entry between two of
    its messages. The default value is the reset value. */
struct TakeOverState
{
    float mLastIncoming = -1.0f; ///< the previous incoming value; -1 when none since the reset
    float mLastOutput = -1.0f; ///< the parameter value the previous message left; -1 after a reset
    std::int32_t mPickedUp = 0; ///< 1 once the controller has taken the parameter over
};

} // namespace WrapperLib
} // namespace Quorvel
