#pragma once

#include "HostedInstrument.h"

#include <cstdint>
#include <string>

namespace Quorvel
{
namespace RealHost
{
/** The scenarios of a plug-in that behaves as a guest in its host's process:
    calls no host should make are answered with errors while the instance plays
    on, and the host's standard streams stay the host's.

    Answers false when name is none of them; otherwise runs it, recording its
    failures in checks. */
bool runGuestScenario (const std::string& name, const std::string& bundle, std::uint32_t seed, Checks& checks,
                       const char* program);

/** The names runGuestScenario answers, for the usage text. */
const char* const* guestScenarioNames();

} // namespace RealHost
} // namespace Quorvel
