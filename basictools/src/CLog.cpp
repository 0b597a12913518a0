#include "CLog.h"

#include "platform/DefaultLogFolder.h"
#include "stlutils.h"

#include <pthread.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <ctime>
#include <iomanip>
#include <limits>
#include <thread>

namespace Quorvel
{
namespace
{
constexpr std::size_t kConfLineBufferSize = 256;

const char* levelName (ELogLevel level, char (&fallback)[16])
{
    if (level >= 0 && static_cast<std::size_t> (level) < DicoLog.size())
        return DicoLog[static_cast<std::size_t> (level)];
    std::snprintf (fallback, sizeof fallback, "%d", static_cast<int> (level));
    return fallback;
}

/** Leading blanks, an optional sign and digits, as strtol reads them. */
long long readLeadingInteger (const std::string& text, bool& fits32)
{
    errno = 0;
    char* end = nullptr;
    const long long value = std::strtoll (text.c_str(), &end, 10);
    fits32 = errno != ERANGE && value >= INT32_MIN && value <= INT32_MAX;
    return value;
}

bool isBlankLine (const std::string& line)
{
    return line.find_first_not_of (" \t") == std::string::npos;
}
} // namespace

CLog::CLog()
{
    {
        std::lock_guard<std::mutex> lock (mCategoryWriteMutex);
        publish ({});
    }

    std::cout.clear();
    mLogFile.writeToStandardOutput ("#### Log engine initialization.\n");

    mStartTime = std::chrono::system_clock::now();
    StartWorkingThread();
}

CLog::~CLog()
{
    StopWorkingThread();

    static constexpr const char* destruction = "#### Log engine destruction.";
    mLogFile.write (std::string (destruction) + "\n");
    if (auto* output = getOutput())
        output->Print (destruction);
    mLogFile.close();
}

bool CLog::passesNewCategory (const char* category, ELogLevel level)
{
    // Another thread may have registered it meanwhile, with whatever threshold.
    return level >= thresholdOf (category);
}

ELogLevel CLog::thresholdOf (const char* category)
{
    ELogLevel threshold{};
    if (mCategoryLevels.load (std::memory_order_acquire)->find (category, threshold))
        return threshold;

    std::lock_guard<std::mutex> lock (mCategoryWriteMutex);
    const auto* current = mCategoryLevels.load (std::memory_order_acquire);
    if (current->find (category, threshold))
        return threshold; // registered by another thread meanwhile

    auto updated = current->getLevels();
    updated.emplace (category != nullptr ? category : "", eLogWarning);
    publish (std::move (updated));
    return eLogWarning;
}

void CLog::publish (CategoryMap map)
{
    // Caller holds mCategoryWriteMutex. The replaced set stays alive until the
    // logger dies: readers may still be looking at it.
    auto levels = std::make_unique<const CategoryLevels> (std::move (map));
    mCategoryLevels.store (levels.get(), std::memory_order_release);
    mCategoryMaps.push_back (std::move (levels));
}

void CLog::mergeCategories (const std::vector<std::pair<std::string, ELogLevel>>& settings, bool replace)
{
    std::lock_guard<std::mutex> lock (mCategoryWriteMutex);
    auto updated = replace ? CategoryMap() : mCategoryLevels.load (std::memory_order_acquire)->getLevels();
    for (const auto& [category, level] : settings)
        updated.emplace (category, level); // the first setting of a category wins
    publish (std::move (updated));
}

bool CLog::getCategoryLevel (const std::string& category, ELogLevel& level) const
{
    return mCategoryLevels.load (std::memory_order_acquire)->find (category.c_str(), level);
}

std::string CLog::getOutputFileName() const
{
    std::lock_guard<std::mutex> lock (mConfigMutex);
    return mOutputFileName;
}

void CLog::writeLine (const std::string& line)
{
    mLogFile.writeIfOpen (line);

    // Sequentially consistent on purpose: a replacement stores the new sink and
    // then reads these counters; a line counts itself in before it reads the
    // sink. So either the replacement sees this line counted, or this line
    // reads the new sink. The thread that logs never waits.
    auto& readers = mOutputReaders[mOutputGeneration.load() & 1u];
    readers.fetch_add (1);
    if (auto* output = mOutput.load())
        output->Print (line);
    readers.fetch_sub (1);
}

void CLog::setOutput (Output* output)
{
    std::lock_guard<std::mutex> lock (mOutputWriteMutex);
    mOutput.store (output);
    waitForOutputReaders();
}

bool CLog::removeOutput (Output* output)
{
    if (output == nullptr)
        return false;
    std::lock_guard<std::mutex> lock (mOutputWriteMutex);
    auto* expected = output;
    const bool removed = mOutput.compare_exchange_strong (expected, nullptr);
    // Even when another sink replaced it, that replacement already waited for
    // the lines that were reaching it.
    if (removed)
        waitForOutputReaders();
    return removed;
}

void CLog::waitForOutputReaders()
{
    // A line counted in either generation before the store may still hold the
    // old sink. Flip the generation so new lines count elsewhere, drain the
    // old one, and do the same for the other.
    for (int pass = 0; pass < 2; ++pass)
    {
        const auto previous = mOutputGeneration.fetch_add (1u) & 1u;
        while (mOutputReaders[previous].load() != 0)
            std::this_thread::yield();
    }
}

void CLog::writeConsole (const std::string& text, bool flush)
{
    mLogFile.write (text + "\n", flush);
}

std::string CLog::getLogMsg (const char* category, ELogLevel level, const std::ostringstream& message) const
{
    const auto elapsed = std::chrono::duration_cast<std::chrono::microseconds> (std::chrono::system_clock::now()
                                                                                - mStartTime)
                             .count();
    const auto* thread = reinterpret_cast<const void*> (static_cast<std::uintptr_t> (pthread_self()));
    return formatLine (static_cast<std::int64_t> (elapsed / 1000), thread, category, level, message.str());
}

std::string CLog::formatLine (std::int64_t elapsedMilliseconds, const void* thread, const char* category,
                              ELogLevel level, const std::string& message)
{
    char fallback[16];
    std::ostringstream line;
    line << std::left << "[LOG] " << std::setw (6) << elapsedMilliseconds << " | " << std::setw (5) << thread << " | "
         << std::setw (15) << (category != nullptr ? category : "") << " | " << std::setw (6)
         << levelName (level, fallback) << " | " << message << '\n';
    return line.str();
}

const char* CLog::fileNameOf (const char* path)
{
    if (path == nullptr)
        return "";
    const char* slash = std::strrchr (path, '/');
    return slash != nullptr ? slash + 1 : path;
}

std::string CLog::makeTimeStamp (std::chrono::system_clock::time_point time)
{
    static constexpr const char* months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                             "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const std::time_t seconds = std::chrono::system_clock::to_time_t (time);
    std::tm local{};
    if (localtime_r (&seconds, &local) == nullptr)
        return {};

    // Day of month padded with a blank that becomes "_", as in the calendar form.
    char stamp[64];
    std::snprintf (stamp, sizeof stamp, "_%04d_%s_%c%d_%02d-%02d-%02d", local.tm_year + 1900,
                   months[local.tm_mon % 12], local.tm_mday < 10 ? '_' : static_cast<char> ('0' + local.tm_mday / 10),
                   local.tm_mday % 10, local.tm_hour, local.tm_min, local.tm_sec);
    return stamp;
}

void CLog::parseConfFile (const std::string& confPath)
{
    std::lock_guard<std::mutex> lock (mConfigMutex);
    std::vector<std::pair<std::string, ELogLevel>> settings;
    parseConfInto (confPath, settings);
    mergeCategories (settings, false);
}

void CLog::parseConfInto (const std::string& confPath, std::vector<std::pair<std::string, ELogLevel>>& settings)
{
    std::ifstream file (confPath);
    if (! file.is_open())
        return;

    long long debugAll = 0;
    char buffer[kConfLineBufferSize];
    for (;;)
    {
        file.getline (buffer, sizeof buffer);
        if (file.bad())
            break;
        if (file.fail())
        {
            if (file.eof())
                break; // nothing left to read
            // The line does not fit the buffer: skip the rest of it.
            file.clear();
            file.ignore (std::numeric_limits<std::streamsize>::max(), '\n');
            writeConsole (std::string ("## WARNING : this line is ignored as longer than ")
                          + std::to_string (kConfLineBufferSize - 1) + " characters");
            if (file.eof())
                break;
            continue;
        }

        std::string line (buffer);
        line.erase (std::remove_if (line.begin(), line.end(), [] (char c)
                                    { return c == '\n' || c == '\r'; }),
                    line.end());

        const bool lastLine = file.eof();
        if (! isBlankLine (line) && line.compare (0, 2, "//") != 0)
        {
            std::vector<std::string> tokens;
            stlutils::tokenize (line, tokens, "\t ", false);
            if (tokens.size() != 2)
            {
                writeConsole ("## WARNING : this line is ignored as not well-formed " + line);
            }
            else
            {
                const auto& key = tokens[0];
                const auto& value = tokens[1];
                bool fits32 = false;
                if (key == "OutputFile")
                {
                    writeConsole ("## OutputFile : " + value);
                    mOutputFileName = value;
                }
                else if (key == "ExtendedFilename")
                {
                    writeConsole ("## ExtendedFilename : " + value);
                    mExtendedFilename = readLeadingInteger (value, fits32) > 0;
                }
                else if (key == "DebugAllFlag")
                {
                    writeConsole ("## DebugAllFlag : " + value);
                    const auto read = readLeadingInteger (value, fits32);
                    debugAll = fits32 ? read : 0;
                }
                else
                {
                    std::ostringstream message;
                    message << std::left << "## Category : " << std::setw (12) << key << " level : " << value;
                    writeConsole (message.str());

                    ELogLevel threshold = eLogDebug;
                    if (debugAll <= 0)
                    {
                        const auto known = std::find_if (DicoLog.begin(), DicoLog.end(),
                                                         [&value] (const char* name)
                                                         { return value == name; });
                        if (known != DicoLog.end())
                        {
                            threshold = static_cast<ELogLevel> (known - DicoLog.begin());
                        }
                        else
                        {
                            threshold = eLogError;
                            writeConsole ("Log level " + value + " not existing.", false);
                        }
                    }
                    settings.emplace_back (key, threshold);
                }
            }
        }
        if (lastLine)
            break;
    }
}

void CLog::reloadConf (const std::string& confPath, const std::string& outputFile)
{
    std::lock_guard<std::mutex> lock (mConfigMutex);
    std::vector<std::pair<std::string, ELogLevel>> settings;

    if (confPath.empty())
    {
        writeConsole ("#### Log conf file empty.");
    }
    else
    {
        writeConsole ("## Config File : " + confPath);
        if (std::ifstream (confPath).is_open())
        {
            writeConsole ("###################### ");
            writeConsole ("## Log Conf parsing ## ");
            writeConsole ("###################### ");
            parseConfInto (confPath, settings);
            writeConsole ("###################### ");
        }
        else
        {
            writeConsole ("Conf file " + confPath + " not found.");
        }
    }
    // Readers switch from the old thresholds to the new ones in one step.
    mergeCategories (settings, true);

    if (! outputFile.empty())
        mOutputFileName = outputFile;

    // A bare name goes into the user's log folder, made when first needed; with
    // no such folder there is no file rather than one in the host's working directory.
    bool placed = true;
    if (! mOutputFileName.empty())
    {
        if (mOutputFileName.find_first_of ("/\\") == std::string::npos)
        {
            const auto folder = Platform::CreateDefaultLogFolder();
            placed = ! folder.empty();
            mOutputFileName = folder + mOutputFileName;
        }
        if (mExtendedFilename)
            mOutputFileName += makeTimeStamp (mStartTime);
    }

    writeConsole ("## Final Output File : " + mOutputFileName);

    // The process's standard streams stay its own: the log has a file of its own.
    if (placed && mLogFile.open (mOutputFileName))
        writeConsole ("#### Log written to file " + mOutputFileName);
    else
        writeConsole ("#### Output file not open (" + mOutputFileName + ")");
}

} // namespace Quorvel
