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
    /** The shape of the assignment table the MIDI-learn user interface shows. */
    static constexpr int kNbChannels = 16;
    static constexpr int kNbControllersPerChannel = 130;

    virtual ~IMidiAssignmentLookup() = default;

    /** The first controller and zero-based channel assigned to paramId, or -1
        and -1 when none is. */
    virtual void GetMIDICCAssigned (std::uint32_t paramId, int& controller, int& channel) const = 0;

    /** Whether the manager's table has that many channels and controllers per
        channel; the UI builder refuses a manager whose table is not the one the
        user interface shows. */
    virtual bool IsChannelAndControlPerChannelOK (int channels, int controllersPerChannel) = 0;
};

} // namespace JuceQuorvelLib
} // namespace Quorvel
