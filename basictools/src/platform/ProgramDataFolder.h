#pragma once

#include <string>

namespace Quorvel
{
namespace Platform
{
/** The shared program-data folder: $XDG_DATA_HOME when it is set to an absolute
    path, else "$HOME/.local/share"; no trailing "/". Product data lives below
    it, e.g. "<folder>/Quorvel/Presets". Empty when neither variable is usable.
    Tests point XDG_DATA_HOME at a temporary folder. */
std::string GetProgramDataFolder();

} // namespace Platform
} // namespace Quorvel
