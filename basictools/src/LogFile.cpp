#include "LogFile.h"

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
    mOpen.store (false, std::memory_order_release);

    mFile.clear();
    mFile.open (path, std::ios::out | std::ios::trunc);
    if (! mFile.is_open())
        return false;

    mFile << mHeld;
    mFile.flush();
    mHeld.clear();
    mHeld.shrink_to_fit();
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

    // Whatever does not fit is dropped: a logger without a file must not grow without end.
    if (mHeld.size() < kHeldLimit)
        mHeld.append (text.substr (0, kHeldLimit - mHeld.size()));
}

void LogFile::writeIfOpen (std::string_view text)
{
    if (! isOpen())
        return;
    std::lock_guard<std::mutex> lock (mMutex);
    if (mFile.is_open())
        mFile << text;
}

std::string LogFile::heldText() const
{
    std::lock_guard<std::mutex> lock (mMutex);
    return mHeld;
}

} // namespace Quorvel
