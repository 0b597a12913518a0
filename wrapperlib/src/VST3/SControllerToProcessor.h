#pragma once

namespace Quorvel
{
namespace WrapperLib
{
class ParamMappingMgr;

/** What the edit controller hands to its processor once, at connect: the address
    of its macro mapping manager. An address is meaningful only because both
    objects live in one process; the processor never frees it. */
struct SControllerToProcessor
{
    ParamMappingMgr* mParamMappingMgr = nullptr;
};

// The record travels as raw bytes: its size is part of the message format.
static_assert (sizeof (SControllerToProcessor) == 8, "the hand-over record is one 8-byte address");

} // namespace WrapperLib
} // namespace Quorvel
