#pragma once

#include <atomic>
#include <cstddef>
#include <fstream>
#include <mutex>
#include <string>
#include <string_view>

namespace Quorvel
{
/** The logger's own file: the one place its text goes.

    The logger shares its process with a host (or the updater's own command-line
    output), so it never writes to or redirects the process's standard streams.
    Text the logger writes before its file is open (its start-up notices, the
    configuration it read) is held, up to kHeldLimit bytes, and becomes the start
    of the file when it opens; with no file it is never seen. Writes from any
    thread are serialised, a whole text at a time. */
class LogFile
{
public:
    /** How much early text is held for a file not yet open. */
    static constexpr std::size_t kHeldLimit = 64 * 1024;

    LogFile() = default;
    ~LogFile();

    /** Opens path (emptied first), closing any file open before, and writes the
        held text into it; false when it cannot be opened. */
    bool open (const std::string& path);

    /** Flushes and closes the file; later text is held again. */
    void close();

    bool isOpen() const { return mOpen.load (std::memory_order_acquire); }

    /** Appends text to the file, or holds it while none is open. */
    void write (std::string_view text, bool flush = true);

    /** Appends text only when a file is open (log lines are not held). */
    void writeIfOpen (std::string_view text);

    /** The text held for a file not yet open. */
    std::string heldText() const;

private:
    mutable std::mutex mMutex;
    std::ofstream mFile;
    std::string mHeld;
    std::atomic<bool> mOpen{false};

    LogFile (const LogFile&) = delete;
    LogFile& operator= (const LogFile&) = delete;
};

} // namespace Quorvel
