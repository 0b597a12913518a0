#include "Relaunch.h"

#include <cerrno>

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

void Relaunch::Exec (const std::vector<std::string>& arguments)
{
    if (arguments.empty())
    {
        errno = ENOENT;
        return;
    }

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
