#pragma once

#include <cstdint>

namespace Quorvel
{
namespace JuceQuorvelLib
{
/** What the MIDI-learn state of a widget asks of the MIDI assignment manager:
    which controller and channel a parameter is assigned to. The manager of the
    wrapper library implements it. */
class IMidiAssignmentLookup
{
public:
    virtual ~IMidiAssignmentLookup() = default;

    /** The first controller and zero-based channel assigned to paramId, or -1
        and -1 when none is. */
    virtual void GetMIDICCAssigned (std::uint32_t paramId, int& controller, int& channel) const = 0;
};

} // namespace JuceQuorvelLib
} // namespace Quorvel
