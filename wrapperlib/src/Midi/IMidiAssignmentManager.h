#pragma once

#include "Midi/MidiConfigManager.h"

#include <cstdint>
#include <string>

namespace Quorvel
{
namespace WrapperLib
{
/** The MIDI CC assignments as the MIDI-learn user interface sees them: the
    manager plus what only its owner can answer. The edit controller and the
    audio processor each derive from it and keep their own configurations; the
    controller makes every edit and forwards it to the processor as a
    MidiAssignChangedData record. The manager itself never calls these. */
class IMidiAssignmentManager : public MidiConfigManager
{
public:
    ~IMidiAssignmentManager() override = default;

    /** Whether the controller number stands for channel aftertouch (128 on the controller side). */
    virtual bool IsMIDICCAftertouch (int controller) = 0;

    /** Whether the controller number stands for pitch bend (129 on the controller side). */
    virtual bool IsMIDICCPitchBend (int controller) = 0;

    /** Whether a table of that shape (16 × 130) is the one the owner handles. */
    bool IsChannelAndControlPerChannelOK (int channels, int controllersPerChannel) override = 0;

    /** Whether MIDI learn is on. */
    virtual bool IsMIDIAssignModeOn() = 0;

    /** The internal parameter that switches MIDI learn ("MIDI Assign", 0x80000001; 0 when none). */
    virtual std::uint32_t GetParamIdMIDIAssignModeOn() = 0;

    /** The internal parameter that carries edits to the processor (0x80000004). */
    virtual std::uint32_t GetParamIdMIDIAssignmentChanged() = 0;

    /** The name of a parameter as its description gives it (empty when unknown). */
    virtual std::string GetParamName (int paramId) = 0;
};

} // namespace WrapperLib
} // namespace Quorvel
