#pragma once

#include <cstddef>
#include <cstdint>

namespace Quorvel
{
namespace Processor
{
/** The parameter id that stands for "no parameter". */
constexpr uint32_t kNoParamId = 0xFFFFFFFFu;

/** One parameter value at a sample position of a block. Towards an engine the id
    is the engine's and the value in engine scale; on the plug-in's own queues the
    id is the plug-in's parameter id and the value normalised. */
struct ParameterPacket
{
    uint32_t mParamId = kNoParamId;
    /** Sample offset within the block, 0 when none. */
    int32_t mSampleOffset = 0;
    float mValue = 0.0f;
};

static_assert (sizeof (ParameterPacket) == 12, "ParameterPacket is a binary contract");
static_assert (offsetof (ParameterPacket, mParamId) == 0, "ParameterPacket layout");
static_assert (offsetof (ParameterPacket, mSampleOffset) == 4, "ParameterPacket layout");
static_assert (offsetof (ParameterPacket, mValue) == 8, "ParameterPacket layout");

} // namespace Processor
} // namespace Quorvel
