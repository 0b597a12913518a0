#include "platform/UserFolder.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include <unistd.h>

namespace Quorvel
{
namespace Platform
{
namespace
{
constexpr const char* kProductFolder = "Quorvel";

std::string withoutTrailingSlashes (std::string path)
{
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

/** The variable's value when it is an absolute path, else empty. */
std::string absoluteVariable (const char* name)
{
    const char* value = std::getenv (name);
    return value != nullptr && value[0] == '/' ? withoutTrailingSlashes (value) : std::string();
}

std::string belowHome (const char* relative)
{
    const char* home = std::getenv ("HOME");
    if (home == nullptr || home[0] == '\0')
        return {};
    const auto base = withoutTrailingSlashes (home);
    return (base == "/" ? std::string() : base) + "/" + relative;
}

/** A folder of the product's own in the temporary folder, for a session
    without a runtime folder; the uid keeps users apart. */
std::string privateRuntimeFolder()
{
    std::error_code ignored;
    auto temporary = std::filesystem::temp_directory_path (ignored);
    if (temporary.empty())
        temporary = "/tmp";
    return (temporary / (std::string (kProductFolder) + "-" + std::to_string (::getuid()))).string();
}
} // namespace

std::string GetUserFolder (UserFolder kind)
{
    switch (kind)
    {
        case UserFolder::data:
            if (auto folder = absoluteVariable ("XDG_DATA_HOME"); ! folder.empty())
                return folder;
            return belowHome (".local/share");
        case UserFolder::state:
            if (auto folder = absoluteVariable ("XDG_STATE_HOME"); ! folder.empty())
                return folder;
            return belowHome (".local/state");
        case UserFolder::runtime:
            if (auto folder = absoluteVariable ("XDG_RUNTIME_DIR"); ! folder.empty())
                return folder;
            return privateRuntimeFolder();
    }
    return {};
}

std::string GetProductUserFolder (UserFolder kind)
{
    if (kind == UserFolder::runtime && absoluteVariable ("XDG_RUNTIME_DIR").empty())
        return privateRuntimeFolder();
    const auto base = GetUserFolder (kind);
    if (base.empty())
        return {};
    return (base == "/" ? std::string() : base) + "/" + kProductFolder;
}

} // namespace Platform
} // namespace Quorvel
