#pragma once

#include "Params/ParamValueType.h"

#include <map>
#include <string>

namespace Quorvel
{
namespace WrapperLib
{
/** Texts of the value kinds, as the description's "type" attribute gives them. */
namespace ParamType
{
/** Builds {1: "float", 0: "data"}. */
std::map<ParamValueType, std::string> createParamTypeNameMap();

extern const std::map<ParamValueType, std::string> gParamTypeNameMap;

/** The kind whose text equals text exactly (first in key order); 2, which is
        no kind, when none does. */
ParamValueType GetTypeEnumValue (const std::string& text);
} // namespace ParamType

} // namespace WrapperLib
} // namespace Quorvel
