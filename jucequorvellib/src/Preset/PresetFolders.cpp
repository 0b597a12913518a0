/*
 * Finds the presets root and supplies the path and name helpers used for the tree below it. The
 * root is looked up on disk at each call, while the other functions work on text alone.
 */
#include "jucequorvellib/src/Preset/PresetFolders.h"

#include "CLog.h"
#include "ModulePath.h"
#include "Resources.h"

#include <filesystem>
#include <system_error>

namespace Quorvel
{
namespace JuceQuorvelLib
{
namespace
{
bool existsNoThrow (const std::string& path)
{
    // The error-code overload does not throw on a file-system error; a path that cannot be
    // examined counts as missing.
    std::error_code error;
    return std::filesystem::exists (path, error);
}
} // namespace

std::string GetPresetsDatabaseFolder()
{
    auto& log = logger();
    auto* resources = CSingleton<Resources>::getInstance();

    std::string root = resources->GetProgramDataFolder() + "/" + "Quorvel" + "/" + "Presets";
    if (! existsNoThrow (root))
    {
        const std::string resourcesFolder = resources->GetResourcesFolder();
        if (resourcesFolder.empty())
            log.buildLog ("description", eLogError, "Resources Folder not yet defined");
        root = GetFolder (resourcesFolder) + "/preset";

        if (! existsNoThrow (root))
        {
            std::error_code error;
            // A failure is only logged and the path is returned all the same, so a returned root
            // does not prove that the folder exists.
            std::filesystem::create_directories (root, error);
            if (error)
                log.buildLog ("description", eLogError, "Could not create presets folder ", QuotePath (root),
                              " : ", error.message());
        }
    }

    log.buildLog ("description", eLogInfo, "[CONF] Presets located on ", root);
    return root;
}

std::string GetPresetFeaturedFilename()
{
    return "presets.featured.xml";
}

void AppendPathElement (std::string& path, const std::string& element)
{
    if (element.empty())
        return;

    // "a" and "b", "a/" and "b", and "a/" and "/b" all give "a/b"; an empty path takes the element
    // as it is.
    const bool pathEndsWithSeparator = ! path.empty() && path.back() == '/';
    const bool elementStartsWithSeparator = element.front() == '/';
    if (! path.empty() && ! pathEndsWithSeparator && ! elementStartsWithSeparator)
        path += '/';
    else if (pathEndsWithSeparator && elementStartsWithSeparator)
        path.pop_back();
    path += element;
}

bool IsSafePathElement (const std::string& name)
{
    if (name.empty() || name == "." || name == "..")
        return false;
    // The explicit length 3 keeps the NUL in the set; built from the literal alone, the string
    // would end before it.
    return name.find_first_of (std::string ("/\\\0", 3)) == std::string::npos;
}

std::string QuotePath (const std::string& path)
{
    std::string quoted;
    quoted.reserve (path.size() + 2);
    quoted += '"';
    for (char c : path)
    {
        // The text a&b comes out as "a&&b", quotes included.
        if (c == '"' || c == '&')
            quoted += '&';
        quoted += c;
    }
    quoted += '"';
    return quoted;
}

std::string GetLastPathElement (const std::string& path)
{
    return std::filesystem::path (path).filename().string();
}

bool PathLess::operator() (const std::string& a, const std::string& b) const noexcept
{
    // A space sorts before "/", so "a b/x" comes before "a/b", whereas comparing by elements would
    // put "a" first.
    return a.compare (b) < 0;
}

} // namespace JuceQuorvelLib
} // namespace Quorvel
