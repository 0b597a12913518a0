#pragma once

#include "jucequorvellib/src/Preset/PresetData.h"

#include <pluginterfaces/base/ibstream.h>

namespace Quorvel
{
namespace WrapperLib
{
/*  The plug-in state in a host's VST3 stream: exactly the bytes of the preset
    text archive of one PresetData, from the position where writing started to
    the end of the stream, with no header or length of its own. */

/** Writes data's archive into the stream; a short write is logged ("error while
    writing in IBstream"). */
Steinberg::IBStream& operator<< (Steinberg::IBStream& stream, const JuceQuorvelLib::PresetData& data);

/** Reads the archive from the stream's position to its end into data (the
    stream is read, so it is taken as non-const). A short read or a corrupt
    archive is logged and throws the archive library's error; data is replaced
    only by a state that was read whole. */
JuceQuorvelLib::PresetData& operator<< (JuceQuorvelLib::PresetData& data, Steinberg::IBStream& stream);

/** The same without exceptions for callers that only need to know: false, with
    a log, for a short read or a corrupt archive; data is then untouched. */
bool ReadPresetState (Steinberg::IBStream& stream, JuceQuorvelLib::PresetData& data);

/** True when at least one byte is left at the stream's position, which is kept:
    some hosts hand over an empty stream instead of no state. */
bool HasStateBytes (Steinberg::IBStream& stream);

} // namespace WrapperLib
} // namespace Quorvel
