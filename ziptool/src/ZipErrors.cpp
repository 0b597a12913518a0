/*
 * Sends archive messages to one log category; a fatal one is logged before the throw, so it stays
 * recorded even if the exception is swallowed.
 */
#include "ZipErrors.h"

#include "CException.h"
#include "CLog.h"

namespace Quorvel::zip::detail
{
void logWarning (const std::string& text)
{
    logger().buildLog ("common", eLogWarning, text);
}

void logError (const std::string& text)
{
    logger().buildLog ("common", eLogError, text);
}

void fail (const std::string& text, ThrowLine line)
{
    logError (text);
    throw CException (text, kThrowLocation, static_cast<int> (line));
}

} // namespace Quorvel::zip::detail
