#pragma once

#include <array>
#include <cstdint>

namespace Quorvel
{
/** Severity of a log line, and threshold of a category. */
enum ELogLevel : std::int32_t
{
    eLogDebug = 0, ///< tracing
    eLogInfo = 1, ///< information
    eLogNotice = 2, ///< notable events
    eLogWarning = 3, ///< default threshold of a category nobody configured
    eLogError = 4, ///< errors; failed assertions log at this level
    eLogExcept = 5, ///< threshold only
    eLogAssert = 6 ///< threshold only; a category at this level makes cond_assert return
};

/** Level names, indexed by ELogLevel; also the names log.conf uses. */
inline constexpr std::array<const char*, 7> DicoLog{"debug", "info", "notice", "warning", "error", "except", "assert"};

} // namespace Quorvel
