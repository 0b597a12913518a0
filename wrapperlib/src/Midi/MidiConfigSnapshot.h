#pragma once

#include "Midi/MidiAssignmentConfig.h"

namespace Quorvel
{
namespace WrapperLib
{
/** What the audio thread reads of a manager's configurations: copies of the
    current user configuration and of the current fallback configuration (all
    zero when the current name names none). Published whole, never changed
    while published. */
struct MidiConfigSnapshot
{
    MidiAssignmentConfig mUser;
    MidiAssignmentConfig mFallback;
};

} // namespace WrapperLib
} // namespace Quorvel
