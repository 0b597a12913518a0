#include "Crc32.h"

#include <boost/crc.hpp>

namespace Quorvel::zip
{
std::uint32_t crc32 (std::uint32_t /*startValue*/, const void* bytes, std::size_t length)
{
    // crc_32_type is the table-driven crc_optimal<32, 0x04C11DB7, ~0, ~0, true, true>;
    // its table is a function-local static, so its first use initialises it once.
    boost::crc_32_type crc;
    if (bytes != nullptr && length > 0)
        crc.process_bytes (bytes, length);
    return crc.checksum();
}

} // namespace Quorvel::zip
