#pragma once

#include <cstdint>

namespace Quorvel
{
namespace WrapperLib
{
/** The kind of a parameter value. The numbers are those of the engine interface's
    parameter information type, so values pass to and from the engines unchanged. */
enum ParamValueType : std::uint32_t
{
    kType_Data = 0, ///< an opaque block of bytes of the parameter's fixed size
    kType_Float = 1, ///< a normalised float, 4 bytes
};

} // namespace WrapperLib
} // namespace Quorvel
