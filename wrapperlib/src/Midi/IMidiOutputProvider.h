#pragma once

#include "Midi/IMidiOutputPort.h"

#include <memory>
#include <string>
#include <vector>

namespace Quorvel::WrapperLib
{
/** The MIDI outputs of the system as the feedback manager sees them: their names
    and a way to open one. Lets the manager run against recorded ports in tests
    and on machines without MIDI hardware. */
class IMidiOutputProvider
{
public:
    virtual ~IMidiOutputProvider() = default;

    /** The names of the output devices present now, in the system's order. */
    virtual std::vector<std::string> getDeviceNames() const = 0;

    /** Opens the first device of that exact name; null when it is absent or
        cannot be opened. */
    virtual std::unique_ptr<IMidiOutputPort> openDevice (const std::string& name) = 0;
};

} // namespace Quorvel::WrapperLib
