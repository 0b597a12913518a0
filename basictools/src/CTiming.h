#pragma once

#include <chrono>
#include <cstdint>
#include <string>

namespace Quorvel
{
/** Measures a scope: logs its name and the elapsed time (category "timing",
    level 2) when it goes away. */
class CTiming
{
public:
    /** Starts measuring; milliseconds false measures in microseconds. */
    explicit CTiming (std::string name, bool milliseconds = true);
    virtual ~CTiming();

    /** The time since construction in the timer's unit; may be read before the end. */
    virtual std::int64_t GetDuration();

    /** "ms" or "micros". */
    virtual std::string GetUnit() const;

private:
    std::string mName;
    std::chrono::system_clock::time_point mStart;
    std::chrono::system_clock::time_point mEnd{};
    bool mInMilliseconds = true;

    CTiming (const CTiming&) = delete;
    CTiming& operator= (const CTiming&) = delete;
};

} // namespace Quorvel
