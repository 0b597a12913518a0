/*
 * Supplies the system version as three numeric parts, taken from uname unless an override is set.
 * The override lives in function-local statics guarded by one mutex, so it applies to the whole
 * process and may be changed from any thread.
 */
#include "gestalt/OsVersion.h"

#include <sys/utsname.h>

#include <cctype>
#include <mutex>

namespace Quorvel
{
namespace UpdateManager
{
namespace
{
std::mutex& overrideMutex()
{
    static std::mutex mutex;
    return mutex;
}

std::optional<std::string>& overrideText()
{
    static std::optional<std::string> text;
    return text;
}
} // namespace

std::string OsVersion::GetVersionText()
{
    {
        std::lock_guard<std::mutex> lock (overrideMutex());
        // Tests whether a text is set, not whether it is filled: an empty override is returned as
        // it is.
        if (overrideText())
            return *overrideText();
    }
    utsname names{};
    if (::uname (&names) != 0)
        return {};
    return FromKernelRelease (names.release);
}

void OsVersion::SetOverride (std::optional<std::string> text)
{
    std::lock_guard<std::mutex> lock (overrideMutex());
    overrideText() = std::move (text);
}

std::string OsVersion::FromKernelRelease (const std::string& release)
{
    std::string parts[3];
    std::size_t index = 0;
    // "6.1.0-18-amd64" fills 6, 1 and 0 and stops at the dash. A dot moves on only after a digit,
    // so "6..1" stops at the second dot and becomes "6.0.0".
    for (char c : release)
    {
        if (std::isdigit (static_cast<unsigned char> (c)))
            parts[index] += c;
        else if (c == '.' && ! parts[index].empty() && index < 2)
            ++index;
        else
            break;
    }
    if (parts[0].empty())
        return {};
    // Missing parts count as zero: "5.15" becomes "5.15.0".
    for (auto& part : parts)
        if (part.empty())
            part = "0";
    return parts[0] + "." + parts[1] + "." + parts[2];
}

} // namespace UpdateManager
} // namespace Quorvel
