/*
 * Stores each line the logger hands over, under a mutex, so that a test can ask later what was
 * logged. Lines arrive through Print, and the queries search the list under the lock or work on a
 * copy from GetLines. EnableCategory needs no instance: it changes the process-wide logger's
 * threshold through a small configuration file, so that the wanted lines get as far as a sink.
 */
#include "TestSupport/LogCapture.h"

#include "TestSupport/TemporaryFolder.h"

#include <algorithm>

namespace Quorvel
{
namespace TestSupport
{
LogCapture::LogCapture (Attach attach)
    : mAttached (attach == Attach::toLogger)
{
    if (mAttached)
        logger().setOutput (this);
}

LogCapture::~LogCapture()
{
    // A sink installed after this one (a log view under test) keeps its place.
    if (mAttached)
        logger().removeOutput (this);
}

void LogCapture::Print (const std::string& line)
{
    std::lock_guard<std::mutex> lock (mMutex);
    mLines.push_back (line);
}

std::vector<std::string> LogCapture::GetLines() const
{
    std::lock_guard<std::mutex> lock (mMutex);
    return mLines;
}

std::string LogCapture::GetText() const
{
    std::string joined;
    // GetLines takes the lock and returns a copy, so this loop runs unlocked. Holding mMutex here
    // as well would deadlock, as std::mutex is not recursive.
    for (const auto& line : GetLines())
        joined += line;
    return joined;
}

std::size_t LogCapture::GetLineCount() const
{
    std::lock_guard<std::mutex> lock (mMutex);
    return mLines.size();
}

std::vector<std::string> LogCapture::GetLinesWith (const std::string& text) const
{
    std::vector<std::string> found;
    for (const auto& line : GetLines())
        if (line.find (text) != std::string::npos)
            found.push_back (line);
    return found;
}

std::size_t LogCapture::Count (const std::string& text) const
{
    std::lock_guard<std::mutex> lock (mMutex);
    return static_cast<std::size_t> (std::count_if (mLines.begin(), mLines.end(), [&text] (const std::string& line)
                                                    { return line.find (text) != std::string::npos; }));
}

bool LogCapture::Contains (const std::string& category, const std::string& levelName, const std::string& text) const
{
    // The bar and blank anchor only the start of a field, so "| net" also matches "| network". The
    // order of the fields in the line is not checked.
    const auto categoryField = "| " + category;
    const auto levelField = "| " + levelName;
    std::lock_guard<std::mutex> lock (mMutex);
    return std::any_of (mLines.begin(), mLines.end(), [&] (const std::string& line)
                        { return line.find (categoryField) != std::string::npos && line.find (levelField) != std::string::npos
                              && line.find (text) != std::string::npos; });
}

void LogCapture::Clear()
{
    std::lock_guard<std::mutex> lock (mMutex);
    mLines.clear();
}

void LogCapture::EnableCategory (const std::string& category, ELogLevel level)
{
    auto* log = CSingleton<CLog>::getInstance();
    ELogLevel current{};
    const bool known = log->getCategoryLevel (category, current);
    // A lower level lets more through, so a threshold at or below the requested one is left alone.
    if (known && current <= level)
        return;

    TemporaryFolder folder;
    folder.write ("log.conf", category + " " + DicoLog.at (static_cast<std::size_t> (level)) + "\n");
    if (known)
        log->reloadConf (folder.file ("log.conf"), ""); // parsing keeps a known category's threshold
    else
        log->parseConfFile (folder.file ("log.conf"));
}

} // namespace TestSupport
} // namespace Quorvel
