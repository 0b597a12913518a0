#pragma once

#include <string>

namespace Quorvel
{
/** Replaces one user-data file so that a reader, a crash or a full disk never
    leaves a half-written file: every save of presets, side files, preferences,
    MIDI assignments and exports goes through it.

    The new bytes go to a temporary file created exclusively in the target's
    folder under a hidden name ("." + name + ".tmp" + a unique suffix, so folder
    scanners skip it). Every write is checked, the file is flushed to disk and,
    when the caller asks, read back and compared. Commit() renames it over the
    target and flushes the folder. Any failure keeps the old file, removes the
    temporary file, logs the reason (category "files") and reports false; a
    writer destroyed without a commit removes its temporary file too.

    Symbolic links: a target that is a link replaces the file the link points to
    and keeps the link, as writing in place would. A dangling link is replaced
    by the new file.
    Permissions: a replaced file keeps its mode bits; a new file gets
    0666 & ~umask. A target that exists but may not be written is refused, as
    opening it for writing would be.

    Durability: on its own, a writer flushes the file in Write() and its folder
    in Commit(). A writer made by an AtomicFileBatch defers both, so that many
    files are flushed together; the batch flushes each file before it renames
    it, so a crash still finds either the old file or the whole new one.

    Not thread-safe; callers that may write the same file from several threads
    hold their own lock around it. */
class AtomicFileWriter
{
public:
    /** Whether Write() reads the temporary file back and compares it. */
    enum class Check
    {
        none,
        readBack
    };

    /** When the written bytes are forced to the disk. */
    enum class Durability
    {
        /** Write() flushes the file and Commit() its folder. */
        onWrite,
        /** Write() only starts the write-out; FlushToDisk() must run before
            Commit(), and the folder is left to the caller (AtomicFileBatch). */
        deferred
    };

    explicit AtomicFileWriter (std::string targetPath, Durability durability = Durability::onWrite);
    ~AtomicFileWriter();

    /** Creates the temporary file; false with a reason when it cannot be created
        or the target may not be written. */
    bool Open (std::string& error);

    /** Writes all bytes, flushes them to disk and closes the temporary file;
        with Check::readBack the file is then read back and must hold exactly
        these bytes. One call per writer. */
    bool Write (const std::string& bytes, std::string& error, Check check = Check::none);

    /** Reads the written temporary file back; false (and the temporary file is
        removed) unless it holds exactly expected. Write() calls it with
        Check::readBack; a caller that writes first and checks later calls it itself. */
    bool VerifyReadBack (const std::string& expected, std::string& error);

    /** Where the bytes are until Commit(), for a caller's own read-back check. */
    const std::string& GetTemporaryPath() const noexcept { return mTemporaryPath; }

    /** The file that is replaced: the target, or the file its link points to. */
    const std::string& GetDestinationPath() const noexcept { return mDestination; }

    /** With deferred durability: waits until the written temporary file is on
        the disk; false (and the temporary file is removed) when it cannot be. */
    bool FlushToDisk (std::string& error);

    /** Renames the temporary file over the destination and, unless durability
        is deferred, flushes the folder. */
    bool Commit (std::string& error);

    /** Whether Commit() has replaced the destination. */
    bool IsCommitted() const noexcept { return mCommitted; }

    /** Flushes the folder that holds path, so that a rename or a new entry in
        it survives a crash; false with errno set when it cannot. */
    static bool FlushFolderOf (const std::string& path);

    /** Open, Write and Commit in one; false (with the reason in error) when any
        step failed, and the old file is then untouched. */
    static bool Replace (const std::string& targetPath, const std::string& bytes, Check check, std::string& error);

private:
    bool fail (std::string& error, const std::string& reason);
    void closeAndRemove() noexcept;

    std::string mTargetPath;
    std::string mDestination;
    std::string mTemporaryPath;
    Durability mDurability;
    int mDescriptor = -1;
    bool mWritten = false;
    bool mFlushed = false;
    bool mCommitted = false;

    AtomicFileWriter (const AtomicFileWriter&) = delete;
    AtomicFileWriter& operator= (const AtomicFileWriter&) = delete;
};

} // namespace Quorvel
