// Scratch folder of the harnesses whose readers take a path, not bytes.

#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include <sys/stat.h>
#include <unistd.h>

namespace Quorvel::Fuzz
{
/** A folder of this process's own, <base>/<stem><pid>, so that parallel fuzzing
    jobs each write their own files; removed with its content when the object
    goes, i.e. when the process ends normally (a crash leaves it for a look).
    The base is TMPDIR when set, else /dev/shm when the system has it, else
    /tmp: a file rewritten for every input belongs in memory, since on a disk
    each rewrite may wait for the journal behind whatever else the machine
    writes. */
class ScratchFolder
{
public:
    explicit ScratchFolder (const char* stem)
        : mPath (baseFolder() + "/" + stem + std::to_string (::getpid()))
    {
        ::mkdir (mPath.c_str(), 0700);
    }

    ~ScratchFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all (mPath, ignored);
    }

    const std::string& path() const { return mPath; }

private:
    static std::string baseFolder()
    {
        if (const char* folder = std::getenv ("TMPDIR"); folder != nullptr && *folder != '\0')
            return folder;
        struct stat info
        {
        };
        if (::stat ("/dev/shm", &info) == 0 && S_ISDIR (info.st_mode) && ::access ("/dev/shm", W_OK) == 0)
            return "/dev/shm";
        return "/tmp";
    }

    std::string mPath;

    ScratchFolder (const ScratchFolder&) = delete;
    ScratchFolder& operator= (const ScratchFolder&) = delete;
};
} // namespace Quorvel::Fuzz
