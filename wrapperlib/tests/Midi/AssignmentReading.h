#pragma once

#include "Midi/MidiConfigManager.h"

#include <cstdint>

namespace Quorvel::WrapperLib::Testing
{
/** The five outputs of GetMIDICCAssignment, each preset to a value the call
    must overwrite. */
struct Assignment
{
    std::uint32_t paramId = 0;
    float min = -1.0f;
    float max = -1.0f;
    bool relative = true;
    MidiTakeOver takeOver = MidiTakeOver::scale;
};

/** What manager answers for a controller on a channel. */
inline Assignment readAssignment (const MidiConfigManager& manager, int cc, int channel, bool useFallback)
{
    Assignment a;
    manager.GetMIDICCAssignment (cc, channel, a.paramId, a.min, a.max, a.relative, a.takeOver, useFallback);
    return a;
}

} // namespace Quorvel::WrapperLib::Testing
