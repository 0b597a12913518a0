#pragma once

#include <cstddef>
#include <string>

namespace Quorvel
{
namespace Updater
{
/** The updater's log file: one per run in the user's log folder
    ($XDG_STATE_HOME/Quorvel/logs/), named "updater-<pid>.log_<start time>" so
    that updaters running at the same moment never share one. The oldest runs'
    files are removed so that the folder keeps at most kKeptRuns of them. The
    file only receives the logger's lines: the program's standard output stays
    the caller's. */
class UpdaterLog
{
public:
    /** How many runs' log files the folder keeps, this run's included. */
    static constexpr std::size_t kKeptRuns = 10;

    /** Gives the process-wide logger this run's file. Answers the file's path,
        or an empty text when there is no log folder or the file cannot be
        opened (the lines then stay in memory, as before). */
    static std::string Open();

    /** Removes the oldest updater log files of folder until at most keep of
        them are left; other files are never touched. */
    static void RemoveOldRuns (const std::string& folder, std::size_t keep);

    /** Whether a file name is one this program gives its log files. */
    static bool IsUpdaterLogName (const std::string& fileName);
};

} // namespace Updater
} // namespace Quorvel
