#pragma once

#include <cstddef>
#include <string>

namespace Quorvel
{
namespace JuceQuorvelLib
{
class IParameterController;

namespace DeclarativeUI
{
/** A value written to a parameter: within [0, 1], and 0 for what is not a finite number. */
float ClampUnit (float value);

/** The item of a discrete parameter that its value stands on: 0 without items and for a
    value that is not a finite number above 0, the last item for a value of 1 and above. */
int ItemOf (const IParameterController& controller);

/** The value that selects an item among count: items outside the list give 0 or 1, and a
    list of one item or none gives 0. */
float ValueOfItem (int item, int count);

/** Refuses an element whose parameter list is shorter than its widget reads: throws CException
    "<element> needs <needs>, got <count>", so the UI author reads which element, what it needs and
    what it has. */
void RequireParameterCount (std::size_t count, std::size_t needed, const std::string& element,
                            const std::string& needs);

} // namespace DeclarativeUI
} // namespace JuceQuorvelLib
} // namespace Quorvel
