#pragma once

#include <string>

namespace Quorvel::zip::detail
{
/** The source location every archive error is thrown with. Callers and log
    readers know the errors by this name and the fixed line, not by where the
    statement happens to sit in our files. */
inline constexpr const char* kThrowLocation = "ziptool/src/ZipFile";

/** The fixed line of each thrown error. */
enum ThrowLine : int
{
    kLineEntryWithoutData = 108,
    kLineUnknownSignatureInDirectory = 201,
    kLineMoreThanOneDisk = 215,
    kLineRecordCountsDiffer = 227,
    kLineLocalHeaderSignature = 274,
    kLineLocalHeaderMismatch = 328,
    kLineCentralRecordSignature = 350,
    kLineTruncated = 410,
    kLineEntryOutsideArchive = 420,
    kLineChecksumMismatch = 430,
    kLineArchiveTooLarge = 440
};

/** Logs a warning (level 3) in category "common". */
void logWarning (const std::string& text);

/** Logs an error (level 4) in category "common". */
void logError (const std::string& text);

/** Logs text as an error in category "common", then throws it as a CException
    located at kThrowLocation and the given line. */
[[noreturn]] void fail (const std::string& text, ThrowLine line);

} // namespace Quorvel::zip::detail
