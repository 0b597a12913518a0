#pragma once

#include <pluginterfaces/base/funknown.h>
#include <pluginterfaces/vst/vsttypes.h>

#include <cmath>

// What the frame test plug-in and its tests agree on.
namespace Quorvel
{
namespace FrameTest
{

inline const Steinberg::FUID processorUid (0x51756F72, 0x4672616D, 0x65546573, 0x50726F63);
inline const Steinberg::FUID controllerUid (0x51756F72, 0x4672616D, 0x65546573, 0x4374726C);

/** Scales the input copied to the output (normalised value = factor). */
constexpr Steinberg::Vst::ParamID gainId = 0;
/** Set to 1 by the controller when the processor reports its activation. */
constexpr Steinberg::Vst::ParamID activatedId = 1;
/** Reported by the processor at offset 0 of each block: note-ons of the block / 128. */
constexpr Steinberg::Vst::ParamID noteCountId = 2;

/** Sent by the processor when activated; carries the float attribute "sampleRate". */
constexpr const char* activatedMessage = "FrameProcessorActive";

/** The frequency of a note, as the processor plays it. */
inline double noteFrequency (int pitch)
{
    return 440.0 * std::pow (2.0, (pitch - 69) / 12.0);
}

} // namespace FrameTest
} // namespace Quorvel
