#pragma once

#include <cstddef>

namespace Quorvel
{
namespace Processor
{
/** The processing set-up handed to an engine before it processes: the sample rate. */
struct SetUp
{
    /** Sample rate in Hz. */
    float mSampleRate = 44100.0f;
};

static_assert (sizeof (SetUp) == 4, "SetUp is a binary contract");
static_assert (offsetof (SetUp, mSampleRate) == 0, "SetUp layout");

} // namespace Processor
} // namespace Quorvel
