#pragma once

#include "CLog.h"

#include <cstddef>
#include <mutex>
#include <string>
#include <vector>

namespace Quorvel
{
namespace TestSupport
{
/** Collects the lines the logger lets through while it exists. The logger calls
    its sink on the thread that logs, so a test sees a line as soon as the
    logging call returns. The logger holds one sink, so only one attached
    capture may exist at a time.
*/
class LogCapture final : public CLog::Output
{
public:
    /** Whether the capture installs itself as the logger's sink. */
    enum class Attach
    {
        toLogger, ///< installed on construction, removed on destruction
        byTest ///< the test installs it where it wants (its own logger, a later point)
    };

    explicit LogCapture (Attach attach = Attach::toLogger);
    ~LogCapture();

    void Print (const std::string& line) override;

    /** The lines received so far, each as the logger formatted it. */
    std::vector<std::string> GetLines() const;

    /** All the lines received so far, joined. */
    std::string GetText() const;

    /** Number of lines received so far. */
    std::size_t GetLineCount() const;

    /** The lines that contain text. */
    std::vector<std::string> GetLinesWith (const std::string& text) const;

    /** Number of lines that contain text. */
    std::size_t Count (const std::string& text) const;

    /** True when a line contains text. */
    bool Contains (const std::string& text) const { return Count (text) > 0; }

    /** True when a line of the category, at the level (a name as log.conf
        spells it, such as "error"), contains text. */
    bool Contains (const std::string& category, const std::string& levelName, const std::string& text) const;

    /** Forgets the lines received so far. */
    void Clear();

    /** Lets the lines of category at level and above through the process-wide
        logger, unless it already does. The logger may have been rebuilt or
        reconfigured by earlier tests of the process, so call this per test. */
    static void EnableCategory (const std::string& category, ELogLevel level);

    LogCapture (const LogCapture&) = delete;
    LogCapture& operator= (const LogCapture&) = delete;

private:
    const bool mAttached;
    mutable std::mutex mMutex;
    std::vector<std::string> mLines;
};

} // namespace TestSupport
} // namespace Quorvel
