#pragma once

#include "CLog.h"

#include <algorithm>
#include <mutex>
#include <string>
#include <vector>

namespace Quorvel::WrapperLib::Testing
{
/** Collects the log lines that pass while it exists. Lines reach the sink on
    the thread that logs, so a test sees them as soon as the call returns. */
class LogCapture : public CLog::Output
{
public:
    LogCapture() { CSingleton<CLog>::getInstance()->setOutput(this); }
    ~LogCapture() { CSingleton<CLog>::getInstance()->setOutput(nullptr); }

    void Print(const std::string& line) override
    {
        std::lock_guard<std::mutex> lock(mMutex);
        mLines.push_back(line);
    }

    /** True when a captured line holds the text. */
    bool contains(const std::string& text) const
    {
        std::lock_guard<std::mutex> lock(mMutex);
        return std::any_of(mLines.begin(), mLines.end(),
                           [&text](const std::string& line) { return line.find(text) != std::string::npos; });
    }

    std::vector<std::string> lines() const
    {
        std::lock_guard<std::mutex> lock(mMutex);
        return mLines;
    }

private:
    mutable std::mutex mMutex;
    std::vector<std::string> mLines;

    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;
};

} // namespace Quorvel::WrapperLib::Testing
