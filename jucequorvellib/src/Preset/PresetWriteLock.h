#pragma once

#include <mutex>
#include <string>

namespace Quorvel
{
namespace JuceQuorvelLib
{
/** The one lock that serialises every write of a preset file or side file in the
    process: saves from the user interface, the name and pack repair on read, and
    the catalogue when it rewrites files. Recursive, so the catalogue may hold it
    around calls that take it again. Readers never take it: files are replaced by
    a rename, so a reader sees the old file or the new one, never a mix. */
std::recursive_mutex& GetPresetFileWriteMutex();

} // namespace JuceQuorvelLib
} // namespace Quorvel
