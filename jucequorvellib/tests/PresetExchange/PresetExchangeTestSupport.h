#pragma once

#include "jucequorvellib/src/Preset/PresetData.h"
#include "Preset/PresetTestSupport.h"
#include "ZipFile.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace Quorvel
{
namespace JuceQuorvelLib
{
namespace PresetExchangeTestSupport
{
/** A single-instrument preset with one value. */
inline PresetData makePreset (const std::string& pack, const std::string& name, float cutoff = 0.25f,
                              InstrumentId instrument = kInstrumentCorvasse)
{
    PresetData preset;
    preset.id = PresetDataId (pack, name, "Lead", "Ann", PresetDataId::Single);
    preset.id.instrument = instrument;
    preset.id.timestamp = 1600000000;
    preset.floatValues["Cutoff"] = cutoff;
    preset.dataValues["Wave"] = std::string ("saw\0x", 5);
    return preset;
}

/** The preset file text of a preset. */
inline std::string presetText (const PresetData& preset)
{
    std::ostringstream out (std::ios::binary);
    out << preset;
    return out.str();
}

/** The bytes of a stored archive holding the given entries, in that order. */
inline std::string archiveBytes (const std::vector<std::pair<std::string, std::string>>& entries)
{
    zip::ZipFile archive;
    for (const auto& [name, bytes] : entries)
    {
        std::istringstream in (bytes, std::ios::binary);
        EXPECT_TRUE (archive.AddFile (name, in)) << name;
    }
    std::ostringstream out (std::ios::binary);
    out << archive;
    return out.str();
}

/** Reads an archive file with the archive reader alone. */
inline zip::ZipFile readArchive (const std::string& path)
{
    std::ifstream in (path, std::ios::binary);
    zip::ZipFile archive;
    archive << in;
    return archive;
}

inline void putLittleEndian32 (std::string& bytes, std::size_t offset, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes.at (offset + static_cast<std::size_t> (i)) = static_cast<char> ((value >> (8 * i)) & 0xFF);
}

/** Runs a program with its arguments, no shell, output discarded; its exit
    status, or -1 when it could not be started. */
inline int runProgram (const std::vector<std::string>& arguments)
{
    std::vector<char*> argv;
    for (const auto& argument : arguments)
        argv.push_back (const_cast<char*> (argument.c_str()));
    argv.push_back (nullptr);

    const pid_t child = ::fork();
    if (child < 0)
        return -1;
    if (child == 0)
    {
        const int null = ::open ("/dev/null", O_WRONLY);
        if (null >= 0)
        {
            ::dup2 (null, STDOUT_FILENO);
            ::dup2 (null, STDERR_FILENO);
        }
        ::execv (argv[0], argv.data());
        ::_exit (127);
    }
    int status = 0;
    if (::waitpid (child, &status, 0) != child || ! WIFEXITED (status))
        return -1;
    return WEXITSTATUS (status);
}

/** Every file below folder (relative paths, sorted), hidden files included. */
inline std::vector<std::string> allFiles (const std::string& folder)
{
    return PresetTestSupport::listFiles (folder);
}

} // namespace PresetExchangeTestSupport
} // namespace JuceQuorvelLib
} // namespace Quorvel
