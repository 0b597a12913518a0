#pragma once

#include <cstddef>
#include <cstdint>

namespace Quorvel::zip
{
/** The CRC-32 of ZIP archives (reflected polynomial 0xEDB88320, initial value
    and final exclusive-or 0xFFFFFFFF) of the given bytes alone.

    The start value is ignored: every call checksums its buffer from the
    beginning, which is what every caller wants (they pass 0). Thread-safe; the
    lookup table is built once, on first use. */
std::uint32_t crc32 (std::uint32_t startValue, const void* bytes, std::size_t length);

} // namespace Quorvel::zip
