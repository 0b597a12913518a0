#pragma once

#include <string>

namespace Quorvel
{
namespace JuceQuorvelLib
{
/** The presets root: "<program data>/Quorvel/Presets" when it exists, otherwise
    "preset" beside the resources folder, created when missing. Computed and
    logged at every call. */
std::string GetPresetsDatabaseFolder();

/** "presets.featured.xml", the featured-presets file in the presets root. */
std::string GetPresetFeaturedFilename();

/** Appends element to path with one "/" between them where needed; an empty
    element appends nothing. Never lets an absolute element replace the path. */
void AppendPathElement (std::string& path, const std::string& element);

/** Whether a name may become one element of a path inside the preset tree: not
    empty, not "." or "..", and without "/", "\" or NUL. Preset names and packs
    come from users, imported archives and hosts; anything else could reach a file
    outside the tree. */
bool IsSafePathElement (const std::string& name);

/** The path between double quotes, with "&" put before any double quote or "&"
    inside it, as file-system errors print paths. */
std::string QuotePath (const std::string& path);

/** The last element of a path ("c" for "a/b/c"); trailing separators count as an element end. */
std::string GetLastPathElement (const std::string& path);

/** Orders paths by their full texts byte by byte (unsigned), a prefix first; not
    element by element as the file-system path type does. */
struct PathLess
{
    bool operator() (const std::string& a, const std::string& b) const noexcept;
};

} // namespace JuceQuorvelLib
} // namespace Quorvel
