/*
 * Maps value kinds to their texts and, by a linear scan, texts back to kinds.
 */
#include "Params/ParamType.h"

namespace Quorvel
{
namespace WrapperLib
{
namespace ParamType
{
std::map<ParamValueType, std::string> createParamTypeNameMap()
{
    return {{kType_Float, "float"}, {kType_Data, "data"}};
}

// Filled during dynamic initialisation, so initialisers of statics in other source files must not
// rely on it.
const std::map<ParamValueType, std::string> gParamTypeNameMap = createParamTypeNameMap();

ParamValueType GetTypeEnumValue (const std::string& text)
{
    for (const auto& [type, name] : gParamTypeNameMap)
        if (name == text)
            return type;

    return static_cast<ParamValueType> (2);
}
} // namespace ParamType

} // namespace WrapperLib
} // namespace Quorvel
