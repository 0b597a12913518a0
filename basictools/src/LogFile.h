#pragma once

#include <atomic>
#include <cstddef>
#include <fstream>
#include <mutex>
#include <string>
#include <string_view>

namespace Quorvel
{
/** The logger's own file, and its few words on the standard output.

    The logger shares its process with a host (or the updater's own command-line
    output), so it never redirects the process's standard streams into its file.
    What the logger says of itself before its file is open (its start notices,
    the configuration it read) goes to the standard output at once; its lines
    and later text go to the file. Writes from any thread are serialised, a
    whole text at a time. */
class LogFile
{
public:
    LogFile() = default;
    ~LogFile();

    /** Opens path (emptied first), closing any file open before; false when it
        cannot be opened. */
    bool open (const std::string& path);

    /** Flushes and closes the file; later text goes to the standard output again. */
    void close();

    bool isOpen() const { return mOpen.load (std::memory_order_acquire); }

    /** Appends text to the file, or writes it to the standard output while none is open. */
    void write (std::string_view text, bool flush = true);

    /** Writes text to the standard output whether a file is open or not, flushed. */
    void writeToStandardOutput (std::string_view text);

    /** Appends text only when a file is open (log lines are not held). */
    void writeIfOpen (std::string_view text);

private:
    mutable std::mutex mMutex;
    std::ofstream mFile;
    std::atomic<bool> mOpen{false};

    LogFile (const LogFile&) = delete;
    LogFile& operator= (const LogFile&) = delete;
};

} // namespace Quorvel
