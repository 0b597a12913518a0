#pragma once

#include <optional>
#include <string>

namespace Quorvel
{
namespace UpdateManager
{
/** The running operating system's version as "major.minor.patch", the text
    the release range of a product is checked against. Here it is the kernel
    release of uname (its first three numeric parts); tests put another text in
    its place so that every range rule can be exercised. */
class OsVersion
{
public:
    /** The override when one is set, else the system's version ("" when it
        cannot be read). */
    static std::string GetVersionText();

    /** Answers text from now on; std::nullopt gives the system's answer back. */
    static void SetOverride (std::optional<std::string> text);

    /** The "major.minor.patch" of a uname release such as "6.1.0-18-amd64". */
    static std::string FromKernelRelease (const std::string& release);
};

} // namespace UpdateManager
} // namespace Quorvel
