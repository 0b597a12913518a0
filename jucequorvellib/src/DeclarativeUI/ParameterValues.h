#pragma once

#include <cstddef>
#include <string>

namespace Quorvel
{
namespace JuceQuorvelLib
{
namespace DeclarativeUI
{
/** A value written to a parameter: within [0, 1], and 0 for what is not a finite number. */
float ClampUnit (float value);

/** Refuses an element whose parameter list is shorter than its widget reads: throws CException
    "<element> needs <needs>, got <count>", so the UI author reads which element, what it needs and
    what it has. */
void RequireParameterCount (std::size_t count, std::size_t needed, const std::string& element,
                            const std::string& needs);

} // namespace DeclarativeUI
} // namespace JuceQuorvelLib
} // namespace Quorvel
