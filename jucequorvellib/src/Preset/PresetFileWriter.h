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

/** Replaces one user-data file safely: the new bytes go to a temporary file in the
    same folder (hidden: "." + name + ".tmp" + a unique suffix), which is flushed to
    disk and renamed over the target only when the caller commits. Until then the
    old file is untouched; a writer destroyed without a commit removes its
    temporary file. A target that exists but may not be written is refused, as
    opening it for writing would be. Hold GetPresetFileWriteMutex() around its use. */
class PresetFileWriter
{
public:
    explicit PresetFileWriter (std::string targetPath);
    ~PresetFileWriter();

    /** Creates the temporary file; false with a reason when it cannot be created
        or the target may not be written. */
    bool Open (std::string& error);

    /** Writes all bytes, flushes them to disk and closes the temporary file. */
    bool Write (const std::string& bytes, std::string& error);

    /** Where the bytes are until Commit(), for reading them back. */
    const std::string& GetTemporaryPath() const noexcept { return mTemporaryPath; }

    /** Renames the temporary file over the target. */
    bool Commit (std::string& error);

private:
    void closeAndRemove() noexcept;

    std::string mTargetPath;
    std::string mTemporaryPath;
    int mDescriptor = -1;
    bool mCommitted = false;

    PresetFileWriter (const PresetFileWriter&) = delete;
    PresetFileWriter& operator= (const PresetFileWriter&) = delete;
};

} // namespace JuceQuorvelLib
} // namespace Quorvel
