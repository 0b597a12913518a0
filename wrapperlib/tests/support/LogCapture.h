#pragma once

#include "CLog.h"

#include <mutex>
#include <string>
#include <vector>

namespace Quorvel
{
namespace TestSupport
{
/** Collects every log line written while it exists (the logger's sink is
    called on the writing thread). Only one capture may exist at a time. */
class LogCapture : public CLog::Output
{
public:
    LogCapture();
    ~LogCapture();

    void Print (const std::string& line) override;

    /** The lines written so far. */
    std::vector<std::string> GetLines() const;

    /** Number of lines that contain text. */
    std::size_t Count (const std::string& text) const;

    bool Contains (const std::string& text) const { return Count (text) > 0; }

    void Clear();

    LogCapture (const LogCapture&) = delete;
    LogCapture& operator= (const LogCapture&) = delete;

private:
    mutable std::mutex mMutex;
    std::vector<std::string> mLines;
};

} // namespace TestSupport
} // namespace Quorvel
