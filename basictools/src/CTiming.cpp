/*
 * Times a scope: the constructor stores the start, and the destructor computes the elapsed time
 * and logs it with its unit.
 */
#include "CTiming.h"

#include "CLog.h"

namespace Quorvel
{
CTiming::CTiming (std::string name, bool milliseconds)
    : mName (std::move (name))
    , mStart (std::chrono::system_clock::now())
    , mInMilliseconds (milliseconds)
{
}

CTiming::~CTiming()
{
    // During destruction these virtual calls reach CTiming's own versions, not an override.
    const auto duration = GetDuration();
    logger().buildLog ("timing", eLogNotice, mName, " : ", duration, " ", GetUnit());
}

std::int64_t CTiming::GetDuration()
{
    mEnd = std::chrono::system_clock::now();
    const auto micros = std::chrono::duration_cast<std::chrono::microseconds> (mEnd - mStart).count();
    // Integer division drops the remainder: 1999 microseconds read as 1 ms.
    return static_cast<std::int64_t> (mInMilliseconds ? micros / 1000 : micros);
}

std::string CTiming::GetUnit() const
{
    return mInMilliseconds ? "ms" : "micros";
}

} // namespace Quorvel
