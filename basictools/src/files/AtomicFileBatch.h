#pragma once

#include "files/AtomicFileWriter.h"

#include <memory>
#include <set>
#include <string>
#include <vector>

namespace Quorvel
{
/** Replaces many user-data files with the same guarantee as AtomicFileWriter,
    one writer per file, but forces them to the disk together: every file's
    write-out starts as soon as it is written, Commit() then waits for each
    file, renames it over its target and flushes each folder once. A crash at
    any moment leaves each target either as it was or holding its whole new
    bytes; only hidden temporary files may stay behind.

    Each file stands alone: one that fails to write, flush or rename keeps its
    old file (logged by its writer) and the others go on. A batch destroyed
    without a commit removes every temporary file it made.

    Not thread-safe, like the writer. */
class AtomicFileBatch
{
public:
    AtomicFileBatch();
    ~AtomicFileBatch();

    /** A writer of targetPath that belongs to this batch, not yet opened: the
        caller opens, writes and checks it as a single writer, and leaves the
        commit to the batch. Valid until the batch goes. */
    AtomicFileWriter& Create (const std::string& targetPath);

    /** Create, Open and Write in one; false (with the reason) when the file
        could not be written, and its old file is then kept. */
    bool Add (const std::string& targetPath, const std::string& bytes, AtomicFileWriter::Check check,
              std::string& error);

    /** Flushes this folder too after the renames: a folder the caller made for
        a new file, whose own entry in its parent must survive a crash. */
    void AddFolderToFlush (const std::string& folder);

    /** Flushes every written file, renames each over its target and flushes
        their folders, each once; answers how many files were replaced. */
    std::size_t Commit();

    /** Whether the last commit replaced targetPath (as given to Create). */
    bool IsReplaced (const std::string& targetPath) const;

private:
    std::vector<std::unique_ptr<AtomicFileWriter>> mWriters;
    std::vector<std::string> mTargets;
    std::set<std::string> mExtraFolders;

    AtomicFileBatch (const AtomicFileBatch&) = delete;
    AtomicFileBatch& operator= (const AtomicFileBatch&) = delete;
};

} // namespace Quorvel
