/*
 * Sends text to one file, or to the standard output while none is open. The stream changes only
 * under the mutex that the writers also take, and an atomic flag mirrors its state for checks
 * without the lock.
 */
#include "LogFile.h"

#include <iostream>

namespace Quorvel
{
LogFile::~LogFile()
{
    close();
}

bool LogFile::open (const std::string& path)
{
    std::lock_guard<std::mutex> lock (mMutex);
    if (mFile.is_open())
        mFile.close();
    // Cleared before the attempt, so after a failed open isOpen() is false and write uses the
    // standard output.
    mOpen.store (false, std::memory_order_release);

    mFile.clear();
    mFile.open (path, std::ios::out | std::ios::trunc);
    if (! mFile.is_open())
        return false;

    mOpen.store (true, std::memory_order_release);
    return true;
}

void LogFile::close()
{
    std::lock_guard<std::mutex> lock (mMutex);
    mOpen.store (false, std::memory_order_release);
    if (mFile.is_open())
    {
        mFile.flush();
        mFile.close();
    }
}

void LogFile::write (std::string_view text, bool flush)
{
    std::lock_guard<std::mutex> lock (mMutex);
    if (mFile.is_open())
    {
        mFile << text;
        if (flush)
            mFile.flush();
        return;
    }

    std::cout << text;
    if (flush)
        std::cout.flush();
}

void LogFile::writeToStandardOutput (std::string_view text)
{
    std::lock_guard<std::mutex> lock (mMutex);
    std::cout << text << std::flush;
}

void LogFile::writeIfOpen (std::string_view text)
{
    if (! isOpen())
        return;
    // The file may have been closed since the check without the lock, so the stream itself is
    // tested again.
    std::lock_guard<std::mutex> lock (mMutex);
    if (mFile.is_open())
        mFile << text;
}

} // namespace Quorvel
