#pragma once

#include <string>

namespace Quorvel
{
namespace Platform
{
/** Where a log file named without a folder goes: "$HOME/Desktop/" when that
    folder exists, else "$HOME/"; "~/Desktop/" when HOME is not set. Stands in
    for the desktop folder other systems offer. */
std::string GetDefaultLogFolder();

} // namespace Platform
} // namespace Quorvel
