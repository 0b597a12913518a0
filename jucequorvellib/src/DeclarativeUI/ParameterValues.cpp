#include "DeclarativeUI/ParameterValues.h"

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
    return std::isfinite (value) ? std::clamp (value, 0.0f, 1.0f) : 0.0f;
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
