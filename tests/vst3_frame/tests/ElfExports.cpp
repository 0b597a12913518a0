/*
 * Reads an ELF file whole into memory and lists the names in its dynamic symbol table that other
 * objects can bind to. exportedSymbols walks the section headers, follows each dynamic symbol
 * table to the string table it links to, and copies the names out of that. The fixed-size records
 * all come through readRecord, so one that runs past the end of the file is never used.
 */
#include "ElfExports.h"

#include <elf.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>

namespace Quorvel
{
namespace FrameTest
{

namespace
{

// Copies the bytes instead of casting, since offset need not be aligned for Record. The room is
// checked by subtraction so that a huge offset cannot wrap: in a 100-byte file a 64-byte record
// fits at offset 36 but not at 37.
template <typename Record>
bool readRecord (const std::vector<char>& file, std::uint64_t offset, Record& record)
{
    if (offset > file.size() || file.size() - offset < sizeof (Record))
        return false;

    std::memcpy (&record, file.data() + offset, sizeof (Record));
    return true;
}

} // namespace

std::vector<std::string> exportedSymbols (const std::string& path)
{
    std::ifstream stream (path, std::ios::binary);
    const std::vector<char> file ((std::istreambuf_iterator<char> (stream)), std::istreambuf_iterator<char>());

    Elf64_Ehdr header{};
    if (! readRecord (file, 0, header) || std::memcmp (header.e_ident, ELFMAG, SELFMAG) != 0
        || header.e_ident[EI_CLASS] != ELFCLASS64)
        return {};

    std::vector<std::string> names;

    for (unsigned i = 0; i < header.e_shnum; ++i)
    {
        Elf64_Shdr symbols{};
        if (! readRecord (file, header.e_shoff + static_cast<std::uint64_t> (i) * header.e_shentsize, symbols)
            || symbols.sh_type != SHT_DYNSYM || symbols.sh_entsize < sizeof (Elf64_Sym))
            continue;

        Elf64_Shdr strings{};
        if (! readRecord (file, header.e_shoff + static_cast<std::uint64_t> (symbols.sh_link) * header.e_shentsize, strings))
            return {};

        // Entry 0 of an ELF symbol table is the reserved null symbol, so the walk starts one entry
        // in.
        for (std::uint64_t offset = symbols.sh_entsize; offset + sizeof (Elf64_Sym) <= symbols.sh_size;
             offset += symbols.sh_entsize)
        {
            Elf64_Sym symbol{};
            if (! readRecord (file, symbols.sh_offset + offset, symbol))
                return {};

            const auto binding = ELF64_ST_BIND (symbol.st_info);
            if (symbol.st_shndx == SHN_UNDEF || ELF64_ST_VISIBILITY (symbol.st_other) != STV_DEFAULT
                || (binding != STB_GLOBAL && binding != STB_WEAK && binding != STB_GNU_UNIQUE))
                continue;

            const auto nameOffset = strings.sh_offset + symbol.st_name;
            if (nameOffset >= file.size())
                return {};

            // The length is capped at the end of the file in case the last name has no terminator.
            const auto* name = file.data() + nameOffset;
            names.emplace_back (name, strnlen (name, file.size() - nameOffset));
        }
    }

    std::sort (names.begin(), names.end());
    return names;
}

} // namespace FrameTest
} // namespace Quorvel
