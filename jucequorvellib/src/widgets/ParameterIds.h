#pragma once

#include "DeclarativeUI/ParametersAttributes.h"

#include <vector>

namespace Quorvel
{
namespace JuceQuorvelLib
{
/** The parameters an element binds, in reading order: its multi-parameter
    binding, or else its single parameter when that one resolved. */
inline std::vector<unsigned> ParameterIds (const SParameterAttribute& parameters)
{
    std::vector<unsigned> ids (parameters.ids.begin(), parameters.ids.end());
    if (ids.empty() && parameters.id != -1)
        ids.push_back (static_cast<unsigned> (parameters.id));
    return ids;
}

} // namespace JuceQuorvelLib
} // namespace Quorvel
