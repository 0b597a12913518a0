/*
 * Collects one deferred writer per file and replaces all the files in one pass. Create() and Add()
 * fill two parallel lists, the writers and their target paths, which share an index. Commit() then
 * works in three rounds over them: flush, rename, folder flush, and a writer that fails one round
 * is left out of the next.
 */
#include "files/AtomicFileBatch.h"

#include "CLog.h"

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace Quorvel
{
namespace
{
constexpr const char* kCategory = "files";

std::string folderOf (const std::string& path)
{
    const std::string folder = std::filesystem::path (path).parent_path().string();
    return folder.empty() ? "." : folder;
}
} // namespace

AtomicFileBatch::AtomicFileBatch() = default;
AtomicFileBatch::~AtomicFileBatch() = default;

AtomicFileWriter& AtomicFileBatch::Create (const std::string& targetPath)
{
    // The writer is held by pointer, so the reference handed out stays valid when the list grows.
    mWriters.push_back (std::make_unique<AtomicFileWriter> (targetPath, AtomicFileWriter::Durability::deferred));
    mTargets.push_back (targetPath);
    return *mWriters.back();
}

bool AtomicFileBatch::Add (const std::string& targetPath, const std::string& bytes, AtomicFileWriter::Check check,
                           std::string& error)
{
    AtomicFileWriter& writer = Create (targetPath);
    return writer.Open (error) && writer.Write (bytes, error, check);
}

void AtomicFileBatch::AddFolderToFlush (const std::string& folder)
{
    mExtraFolders.insert (folder);
}

std::size_t AtomicFileBatch::Commit()
{
    // Every file is on the disk before any rename, so that a crash between two
    // renames finds whole files under either name.
    std::vector<AtomicFileWriter*> flushed;
    for (auto& writer : mWriters)
    {
        std::string reason;
        // Passes over writers committed by an earlier call and those never opened or already
        // failed, whose temporary path is empty.
        if (! writer->IsCommitted() && ! writer->GetTemporaryPath().empty() && writer->FlushToDisk (reason))
            flushed.push_back (writer.get());
    }

    std::set<std::string> folders;
    std::size_t replaced = 0;
    for (AtomicFileWriter* writer : flushed)
    {
        std::string reason;
        if (! writer->Commit (reason))
            continue;
        ++replaced;
        // For a link this is the folder of the file it names, where the rename took place.
        folders.insert (folderOf (writer->GetDestinationPath()));
    }

    folders.insert (mExtraFolders.begin(), mExtraFolders.end());
    // The added "/." makes the folder itself the parent: "/a/b/." flushes "/a/b", not "/a".
    for (const std::string& folder : folders)
        if (! AtomicFileWriter::FlushFolderOf (folder + "/."))
            logger().buildLog (kCategory, eLogWarning, "could not flush the folder ", folder, " : ",
                               std::strerror (errno));
    return replaced;
}

bool AtomicFileBatch::IsReplaced (const std::string& targetPath) const
{
    // Searches from the newest entry, so a target created twice answers for its last writer.
    for (std::size_t i = mTargets.size(); i-- > 0;)
        if (mTargets[i] == targetPath)
            return mWriters[i]->IsCommitted();
    return false;
}

} // namespace Quorvel
