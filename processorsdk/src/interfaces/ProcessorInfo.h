#pragma once

#include <cstddef>
#include <cstdint>

namespace Quorvel
{
namespace Processor
{
/** What an engine tells the plug-in about itself after Init: how many parameters
    it has and how many audio input channels it takes. The plug-in keeps a copy.
    The layout is shared with engine libraries built elsewhere, so it is fixed. */
struct ProcessorInfo
{
    /** Number of engine parameters; the plug-in asks GetParamInfo for each index below it. */
    uint32_t mParameterNumber = 0;
    /** Not read by the plug-in. */
    uint32_t mReserved = 0;
    /** Audio input channels the engine takes; non-zero on the main engine gives the
        plug-in a stereo input bus. */
    uint32_t mInputChannelNumber = 0;
};

static_assert (sizeof (ProcessorInfo) == 12, "ProcessorInfo is a binary contract");
static_assert (alignof (ProcessorInfo) == 4, "ProcessorInfo is a binary contract");
static_assert (offsetof (ProcessorInfo, mParameterNumber) == 0, "ProcessorInfo layout");
static_assert (offsetof (ProcessorInfo, mReserved) == 4, "ProcessorInfo layout");
static_assert (offsetof (ProcessorInfo, mInputChannelNumber) == 8, "ProcessorInfo layout");

} // namespace Processor
} // namespace Quorvel
