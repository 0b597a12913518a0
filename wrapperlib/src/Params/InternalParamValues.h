#pragma once

#include "Params/ParamValue.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

namespace Quorvel
{
namespace WrapperLib
{
class InstrumentParamDesc;

/** The audio processor's current values of one slot's internal parameters,
    indexed by internal index. Ids given here are per-instrument internal ids
    (bit 31 set). Reads and writes of existing values allocate nothing.

    A float value's one home is its atomic copy, which both threads write; the
    value objects belong to the message thread, which brings a float's object up
    to date from the atomic before it hands the object out. Data values are
    written on the message thread only. */
class InternalParamValues
{
public:
    InternalParamValues() = default;

    /** Movable, so an owner can keep one per slot in a container; never copied. */
    InternalParamValues (InternalParamValues&&) noexcept = default;
    InternalParamValues& operator= (InternalParamValues&&) noexcept = default;

    bool IsReady() const noexcept { return mReady; }

    /** Sizes the store for the instrument and loads every default; always true. */
    bool Init (const InstrumentParamDesc& description);

    /** Drops every value and clears ready. */
    void Terminate();

    /** The stored value of an internal parameter, or null. Message thread. */
    const ParamValue* GetInternalParamValueData (std::uint32_t slotParamId) const;

    /** Overwrites a stored value from raw bytes (its type never changes). An id
        past the end is refused with an assertion log: ids come from the other
        side's messages, and nothing may throw into the audio callback. */
    bool SetInternalParamValueData (std::uint32_t slotParamId, std::int32_t inDataByteSize, const void* inData);

    /** The audio thread's write: a float parameter's atomic copy only. False,
        nothing stored, for a data parameter or a bad id; never logs. */
    bool SetFloatFromAudioThread (std::uint32_t slotParamId, float value) noexcept;

    /** The float of a float parameter, read from its atomic copy: the audio
        thread reads it while the message thread may store a new one. False,
        value untouched, for a data parameter or a bad id. */
    bool GetFloat (std::uint32_t slotParamId, float& value) const noexcept;

private:
    /** Mutable: reading a float refreshes its object from the atomic copy. */
    mutable std::vector<ParamValue> mValues;
    /** One atomic copy per value; only float parameters' entries are used. */
    std::unique_ptr<std::atomic<float>[]> mFloats;
    /** Which values are floats, fixed at Init: the audio thread asks this, never
        the value objects the message thread writes. */
    std::unique_ptr<bool[]> mIsFloat;
    bool mReady = false;

    InternalParamValues (const InternalParamValues&) = delete;
    InternalParamValues& operator= (const InternalParamValues&) = delete;
};

} // namespace WrapperLib
} // namespace Quorvel
