#include "ServiceLocation.h"

#include "platform/UserFolder.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace Quorvel
{
namespace IPC
{
namespace fs = std::filesystem;

std::string ServiceLocation::DefaultFolder()
{
    return Platform::GetUserFolder (Platform::UserFolder::runtime);
}

std::string ServiceLocation::GetServiceName (const std::string& serverName)
{
    return kMacDomainName + serverName;
}

std::string ServiceLocation::GetSocketPath (const std::string& folder, const std::string& serverName)
{
    return (fs::path (folder.empty() ? DefaultFolder() : folder) / GetServiceName (serverName)).string();
}

bool ServiceLocation::PrepareFolder (const std::string& folder, std::string& error)
{
    if (folder.empty())
    {
        error = "no service folder";
        return false;
    }
    if (::mkdir (folder.c_str(), 0700) != 0 && errno != EEXIST)
    {
        error = "cannot make the service folder " + folder + ": " + std::strerror (errno);
        return false;
    }

    struct stat info
    {
    };
    if (::lstat (folder.c_str(), &info) != 0)
    {
        error = "cannot inspect the service folder " + folder + ": " + std::strerror (errno);
        return false;
    }
    if (! S_ISDIR (info.st_mode))
    {
        error = "the service folder " + folder + " is not a directory";
        return false;
    }
    if (info.st_uid != ::geteuid() || (info.st_mode & (S_IWGRP | S_IWOTH)) != 0)
    {
        error = "the service folder " + folder + " must belong to this user and be writable by no one else";
        return false;
    }
    return true;
}

bool ServiceLocation::FitsSocketAddress (const std::string& path)
{
    return ! path.empty() && path.size() < sizeof (sockaddr_un::sun_path);
}

} // namespace IPC
} // namespace Quorvel
