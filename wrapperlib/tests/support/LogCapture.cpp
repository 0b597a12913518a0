/*
 * Keeps log lines in memory by installing itself as the logger's output; one mutex guards the
 * list, so logging threads and the reading test can overlap.
 */
#include "support/LogCapture.h"

namespace Quorvel
{
namespace TestSupport
{
LogCapture::LogCapture()
{
    CSingleton<CLog>::getInstance()->setOutput (this);
}

LogCapture::~LogCapture()
{
    CSingleton<CLog>::getInstance()->setOutput (nullptr);
}

void LogCapture::Print (const std::string& line)
{
    std::lock_guard<std::mutex> lock (mMutex);
    mLines.push_back (line);
}

std::vector<std::string> LogCapture::GetLines() const
{
    std::lock_guard<std::mutex> lock (mMutex);
    // The copy is made under the lock, so later logging doesn't change the caller's list.
    return mLines;
}

std::size_t LogCapture::Count (const std::string& text) const
{
    std::lock_guard<std::mutex> lock (mMutex);
    std::size_t count = 0;
    for (const auto& line : mLines)
        if (line.find (text) != std::string::npos)
            ++count;
    return count;
}

void LogCapture::Clear()
{
    std::lock_guard<std::mutex> lock (mMutex);
    mLines.clear();
}

} // namespace TestSupport
} // namespace Quorvel
