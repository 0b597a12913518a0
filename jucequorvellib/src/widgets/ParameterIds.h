#pragma once

#include "DeclarativeUI/ParametersAttributes.h"

#include <vector>

namespace Quorvel
{
namespace JuceQuorvelLib
{
/** Which single parameter an element without a multi-parameter binding brings. */
enum class SingleParameter
{
    kUnlessUnresolved, ///< any id but -1, the mark of a parameter that did not resolve
    kWhenNonNegative, ///< only an id of 0 or above
};

/** The parameters an element binds, in reading order: its multi-parameter
    binding, or else its single parameter when the rule accepts that one. */
inline std::vector<unsigned> ParameterIds (const SParameterAttribute& parameters,
                                           SingleParameter rule = SingleParameter::kUnlessUnresolved)
{
    std::vector<unsigned> ids (parameters.ids.begin(), parameters.ids.end());
    const bool single = rule == SingleParameter::kWhenNonNegative ? parameters.id >= 0 : parameters.id != -1;
    if (ids.empty() && single)
        ids.push_back (static_cast<unsigned> (parameters.id));
    return ids;
}

} // namespace JuceQuorvelLib
} // namespace Quorvel
