#pragma once

#include <cstddef>
#include <cstdint>

#include "interfaces/ParameterPacket.h"

namespace Quorvel
{
namespace Processor
{
/** A block of bytes for a data parameter. Towards an engine the id is the
    engine's; on the plug-in's queues it is the plug-in's parameter id. The bytes
    belong to whoever filled the record (see ProcessData). */
struct DataMessage
{
    uint32_t mParamId = kNoParamId;
    uint32_t mUnused = 0;
    /** Size of the block in bytes. */
    uint64_t mSize = 0;
    /** The bytes, null when mSize is 0. */
    void* mData = nullptr;
};

static_assert (sizeof (DataMessage) == 24, "DataMessage is a binary contract");
static_assert (alignof (DataMessage) == 8, "DataMessage is a binary contract");
static_assert (offsetof (DataMessage, mParamId) == 0, "DataMessage layout");
static_assert (offsetof (DataMessage, mSize) == 8, "DataMessage layout");
static_assert (offsetof (DataMessage, mData) == 16, "DataMessage layout");

} // namespace Processor
} // namespace Quorvel
