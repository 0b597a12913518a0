#pragma once

#include <chrono>
#include <cstdint>
#include <functional>

namespace Quorvel
{
namespace JuceQuorvelLib
{
namespace DeclarativeUI
{
/** The clock the animators read on each tick. Motion follows the time that
    passed, not the number of ticks, so tests replace the clock with synthetic
    time points and print exact timelines. */
class AnimationClock
{
public:
    using TimePoint = std::chrono::steady_clock::time_point;

    /** The steady clock's current time, or the installed replacement's. */
    TimePoint Now() const { return mNow ? mNow() : std::chrono::steady_clock::now(); }
    /** Installs a replacement; an empty function restores the steady clock. */
    void Set (std::function<TimePoint()> now) { mNow = std::move (now); }

    /** Whole milliseconds from earlier to later, the remainder dropped. */
    static std::int64_t WholeMs (TimePoint earlier, TimePoint later)
    {
        return std::chrono::duration_cast<std::chrono::nanoseconds> (later - earlier).count() / 1000000;
    }

private:
    std::function<TimePoint()> mNow;
};

} // namespace DeclarativeUI
} // namespace JuceQuorvelLib
} // namespace Quorvel
