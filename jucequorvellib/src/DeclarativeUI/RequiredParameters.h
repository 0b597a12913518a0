#pragma once

#include "DeclarativeUI/ParameterValues.h"

#include <string>
#include <vector>

namespace Quorvel
{
namespace JuceQuorvelLib
{
namespace DeclarativeUI
{
/** The ids themselves once RequireParameterCount has let them through: a widget
    whose base binds its parameters checks the list in its initialiser, before
    any controller is made for a list too short. */
inline const std::vector<unsigned>& RequiredParameters (const std::vector<unsigned>& ids, std::size_t needed,
                                                        const std::string& element, const std::string& needs)
{
    RequireParameterCount (ids.size(), needed, element, needs);
    return ids;
}

} // namespace DeclarativeUI
} // namespace JuceQuorvelLib
} // namespace Quorvel
