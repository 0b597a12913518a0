#pragma once

#include <fstream>
#include <iterator>
#include <string>

namespace Quorvel
{
namespace TestSupport
{
/** The bytes of the file at path, "" when it cannot be read. Header-only, so
    that fuzz targets, which link no test library, read files the same way. */
inline std::string readFile (const std::string& path)
{
    std::ifstream in (path, std::ios::binary);
    return std::string (std::istreambuf_iterator<char> (in), std::istreambuf_iterator<char>());
}

} // namespace TestSupport
} // namespace Quorvel
