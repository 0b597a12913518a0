#pragma once

#include <string>

namespace Quorvel
{
namespace UpdateManager
{
/** Extracts a zip installer below a target folder, keeping the archive's folder
    structure. An archive is refused as a whole, before anything is written,
    when one of its entry names is absolute or climbs out of the target with
    "..": nothing is ever written outside the target folder. */
class ZipExtractor
{
public:
    /** Extracts every entry of archive below target (created when missing).
        False, with the reason in error, when the archive cannot be opened or
        read, names an entry that is refused, or an entry fails to extract
        (incompletely extracted files are removed). */
    static bool Extract (const std::string& archive, const std::string& target, std::string& error);

    /** Whether an entry name stays below the folder it is extracted into: not
        empty, not absolute (no leading "/" or "\", no drive letter), and
        without a ".." component, whichever separator is used. */
    static bool IsSafeEntryName (const std::string& name);
};

} // namespace UpdateManager
} // namespace Quorvel
