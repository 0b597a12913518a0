#pragma once

// Small helpers shared by the source files of ParamMappingMgr; not part of its interface.

#include "CLog.h"
#include "Params/InternalParamIds.h"
#include "Params/ParamIdSpace.h"

#include <cctype>
#include <cstdint>
#include <string>

namespace Quorvel
{
namespace WrapperLib
{
namespace MappingDetail
{
template <class... Values>
void logLine (const char* category, int level, const Values&... values)
{
    logger().buildLog (category, level, values...);
}

inline constexpr std::uint32_t kMidiAssignId = ParamIdSpace::MakeParamId (0, InternalParamIds::kMidiAssign, true);

/** The leading decimal integer of text from position from; 0 when there is none. */
inline std::uint64_t leadingNumber (const std::string& text, std::size_t from)
{
    std::uint64_t number = 0;
    for (std::size_t i = from; i < text.size() && std::isdigit (static_cast<unsigned char> (text[i])); ++i)
        number = number * 10 + static_cast<std::uint64_t> (text[i] - '0');
    return number;
}
} // namespace MappingDetail
} // namespace WrapperLib
} // namespace Quorvel
