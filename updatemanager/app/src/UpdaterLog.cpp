#include "UpdaterLog.h"

#include "CLog.h"
#include "platform/DefaultLogFolder.h"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <utility>
#include <vector>

#include <unistd.h>

namespace Quorvel
{
namespace Updater
{
namespace
{
constexpr const char* kNamePrefix = "updater-";
constexpr const char* kNameMark = ".log_";
} // namespace

bool UpdaterLog::IsUpdaterLogName (const std::string& fileName)
{
    return fileName.rfind (kNamePrefix, 0) == 0 && fileName.find (kNameMark) != std::string::npos;
}

void UpdaterLog::RemoveOldRuns (const std::string& folder, std::size_t keep)
{
    namespace fs = std::filesystem;
    std::error_code error;
    std::vector<std::pair<fs::file_time_type, fs::path>> runs;
    for (fs::directory_iterator entry (folder, error), end; ! error && entry != end; entry.increment (error))
    {
        if (! IsUpdaterLogName (entry->path().filename().string()) || ! entry->is_regular_file (error))
            continue;
        const auto written = entry->last_write_time (error);
        if (! error)
            runs.emplace_back (written, entry->path());
    }
    if (runs.size() <= keep)
        return;

    // Newest first; what lies beyond the kept ones goes. Another updater may
    // be pruning too, so a file already gone is no failure.
    std::sort (runs.begin(), runs.end(), [] (const auto& a, const auto& b)
               { return a.first > b.first; });
    for (auto run = runs.begin() + static_cast<std::ptrdiff_t> (keep); run != runs.end(); ++run)
        fs::remove (run->second, error);
}

std::string UpdaterLog::Open()
{
    const auto folder = Platform::CreateDefaultLogFolder();
    if (folder.empty())
        return {};

    // Room for this run's file among the kept ones.
    RemoveOldRuns (folder, kKeptRuns - 1);

    // The logger appends the start time to the name.
    auto& log = logger();
    log.reloadConf ("", folder + kNamePrefix + std::to_string (::getpid()) + ".log");
    return log.isOutputFileOpen() ? log.getOutputFileName() : std::string();
}

} // namespace Updater
} // namespace Quorvel
