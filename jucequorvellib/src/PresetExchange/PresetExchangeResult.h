#pragma once

#include "jucequorvellib/src/Preset/PresetData.h"

#include <cstddef>
#include <string>
#include <vector>

namespace Quorvel
{
namespace JuceQuorvelLib
{
/** What an import or an export of presets did, for the code that tells the
    user: every preset left out has been logged with its reason, and message is
    one line the user can be shown as it is. */
struct PresetExchangeResult
{
    enum class Outcome
    {
        /** Every preset went through. */
        done,
        /** The operation went through, leaving out the skipped presets. */
        doneWithSkips,
        /** Nothing was imported, or no archive was written; stored files are as they were. */
        failed
    };

    Outcome outcome = Outcome::failed;
    /** Presets written into the archive, or saved into the preset tree. */
    std::size_t done = 0;
    /** Presets left out: unreadable, refused, or not saved. */
    std::size_t skipped = 0;
    std::string message;
    /** An import's saved presets with the identities they were saved under. */
    std::vector<PresetData> presets;

    bool Succeeded() const noexcept { return outcome != Outcome::failed; }
};

} // namespace JuceQuorvelLib
} // namespace Quorvel
