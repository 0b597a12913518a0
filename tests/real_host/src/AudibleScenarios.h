#pragma once

#include "HostedInstrument.h"

#include <map>
#include <string>

namespace Quorvel
{
namespace RealHost
{
/** What a scenario of this group is given: the bundle, the host's formats and the checks to record in. */
struct AudibleContext
{
    std::string bundle;
    juce::AudioPluginFormatManager& formats;
    Checks& checks;
};

/** Scenarios that check by ear what a host automates: the output level under
    Master Gain, and the sound under a macro, across state and preset changes. */
const std::map<std::string, void (*) (AudibleContext&)>& audibleScenarios();

} // namespace RealHost
} // namespace Quorvel
