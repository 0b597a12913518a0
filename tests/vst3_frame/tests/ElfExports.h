#pragma once

#include <string>
#include <vector>

namespace Quorvel
{
namespace FrameTest
{

/** The names a shared object exports: the defined, visible entries of its
    dynamic symbol table, read from the ELF file itself. Empty when the file is
    not a readable 64-bit ELF object. */
std::vector<std::string> exportedSymbols (const std::string& path);

} // namespace FrameTest
} // namespace Quorvel
