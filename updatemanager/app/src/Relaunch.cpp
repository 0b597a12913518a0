/*
 * Replaces the updater's process with the relaunch program while keeping the updater's own
 * descriptors out of it. main takes a snapshot with OpenDescriptors before the application starts
 * and passes it to Exec at the end. Exec lists the descriptors again, and what is new since the
 * snapshot is marked to close.
 */
#include "Relaunch.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

namespace Quorvel
{
namespace Updater
{
std::string Relaunch::ProgramPath (const std::vector<std::string>& arguments)
{
    if (arguments.empty())
        return {};

    auto path = arguments.front();
    if (! path.empty() && path.front() == '"')
        path.erase (0, 1);
    // Tested for empty again, since a lone quote was erased above and back() needs a character.
    if (! path.empty() && path.back() == '"')
        path.pop_back();
    return path;
}

std::vector<std::string> Relaunch::ArgumentVector (const std::vector<std::string>& arguments)
{
    auto vector = arguments;
    if (! vector.empty())
        vector.front() = ProgramPath (arguments);
    return vector;
}

std::vector<int> Relaunch::OpenDescriptors()
{
    std::vector<int> descriptors;
    if (DIR* folder = ::opendir ("/proc/self/fd"))
    {
        const int own = ::dirfd (folder);
        while (const dirent* entry = ::readdir (folder))
        {
            char* end = nullptr;
            const long number = std::strtol (entry->d_name, &end, 10);
            // Skips "." and "..", where strtol reads no digits, and the descriptor of this listing
            // itself, which is closed below.
            if (end != entry->d_name && *end == '\0' && number != own)
                descriptors.push_back (static_cast<int> (number));
        }
        ::closedir (folder);
    }
    std::sort (descriptors.begin(), descriptors.end());
    return descriptors;
}

void Relaunch::Exec (const std::vector<std::string>& arguments, const std::vector<int>& inherited)
{
    if (arguments.empty())
    {
        // execv is never reached here, so errno is set by hand to keep the header's promise.
        errno = ENOENT;
        return;
    }

    for (const int descriptor : OpenDescriptors())
    {
        if (descriptor <= STDERR_FILENO || std::find (inherited.begin(), inherited.end(), descriptor) != inherited.end())
            continue;
        // Marked rather than closed: the kernel closes them only if execv succeeds.
        const int flags = ::fcntl (descriptor, F_GETFD);
        if (flags >= 0)
            ::fcntl (descriptor, F_SETFD, flags | FD_CLOEXEC);
    }

    // argv points into these strings, so words must stay alive and unchanged until execv.
    const auto words = ArgumentVector (arguments);
    std::vector<char*> argv;
    argv.reserve (words.size() + 1);
    for (const auto& word : words)
        argv.push_back (const_cast<char*> (word.c_str()));
    argv.push_back (nullptr);

    ::execv (words.front().c_str(), argv.data());
}

} // namespace Updater
} // namespace Quorvel
