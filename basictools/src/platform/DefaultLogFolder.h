#pragma once

#include <string>

namespace Quorvel
{
namespace Platform
{
/** Where a log file named without a folder goes, and the engines' data dumps:
    "$XDG_STATE_HOME/Quorvel/logs/" when XDG_STATE_HOME is an absolute path, else
    "$HOME/.local/state/Quorvel/logs/". Ends in "/". Empty when neither variable
    is usable: a plug-in never writes into the host's working directory. */
std::string GetDefaultLogFolder();

/** GetDefaultLogFolder(), made with its missing parents when it does not exist
    yet. Empty when there is no such folder or it cannot be made. */
std::string CreateDefaultLogFolder();

} // namespace Platform
} // namespace Quorvel
