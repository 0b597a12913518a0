// Scratch file shared by the harnesses whose readers take a path, not bytes.

#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <unistd.h>

namespace Quorvel::Fuzz
{
/** A path of the form <TMPDIR or /tmp>/<stem><pid><extension>, so that parallel
    fuzzing jobs each write their own file. */
inline std::string scratchPath (const char* stem, const char* extension)
{
    const char* folder = std::getenv ("TMPDIR");
    return std::string (folder != nullptr ? folder : "/tmp") + "/" + stem + std::to_string (::getpid()) + extension;
}

/** Replaces the file at path with the fuzzer's bytes; false if it cannot be opened. */
inline bool writeScratchFile (const std::string& path, const std::uint8_t* data, std::size_t size)
{
    std::FILE* file = std::fopen (path.c_str(), "wb");
    if (file == nullptr)
        return false;
    std::fwrite (data, 1, size, file);
    std::fclose (file);
    return true;
}
} // namespace Quorvel::Fuzz
