// Scratch folder of the harnesses whose readers take a path, not bytes.

#pragma once

#include <cstdlib>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

namespace Quorvel::Fuzz
{
/** A folder of this process's own, <base>/<stem><pid>, created when missing, so
    that parallel fuzzing jobs each write their own files. The base is TMPDIR
    when set, else /dev/shm when the system has it, else /tmp: a file rewritten
    for every input belongs in memory, since on a disk each rewrite may wait for
    the journal behind whatever else the machine writes. */
inline std::string scratchFolder (const char* stem)
{
    std::string base = "/tmp";
    struct stat info
    {
    };
    if (const char* folder = std::getenv ("TMPDIR"); folder != nullptr && *folder != '\0')
        base = folder;
    else if (::stat ("/dev/shm", &info) == 0 && S_ISDIR (info.st_mode) && ::access ("/dev/shm", W_OK) == 0)
        base = "/dev/shm";

    std::string path = base + "/" + stem + std::to_string (::getpid());
    ::mkdir (path.c_str(), 0700);
    return path;
}
} // namespace Quorvel::Fuzz
