#pragma once

#include "Params/ParamValueType.h"

#include <cstdint>

namespace Quorvel
{
namespace WrapperLib
{
/** A parameter's value: a normalised float or a block of bytes of fixed size.

    Values are deep copies: no two values share a buffer. A float never touches
    the heap, and FromBuffer() writes a data block in place, so updating a
    parameter of fixed size allocates nothing (the audio thread relies on it). */
class ParamValue
{
public:
    /** The float 0. */
    ParamValue() noexcept = default;

    /** A float value. */
    ParamValue (float value) noexcept;

    /** Inline for a float, the value of nearly every descriptor that a
        description read copies. */
    ParamValue (const ParamValue& other)
        : mValue (other.mValue)
    {
        if (other.mType != kType_Float)
        {
            mValue = 0.0f;
            *this = other;
        }
    }
    ParamValue (ParamValue&& other) noexcept;
    /** A value type: nothing derives from it, and every descriptor holds one. */
    ~ParamValue();

    /** Copies the kind and content of other; the buffer is reallocated when other is a data block. */
    ParamValue& operator= (const ParamValue& other);
    ParamValue& operator= (ParamValue&& other) noexcept;

    /** Same type and, for floats, equal values; for data blocks, same size and bytes. */
    bool operator== (const ParamValue& other) const;
    bool operator!= (const ParamValue& other) const { return ! (*this == other); }

    ParamValueType GetType() const noexcept { return mType; }

    /** The data block, or null for a float. */
    const void* GetData() const noexcept { return mData; }

    /** The address of the stored float, for readers that take raw bytes (4 of them). */
    const void* GetFloatAddress() const noexcept { return &mValue; }

    /** 4 for a float, the block's size for a data block. */
    std::uint64_t GetDataSize() const noexcept { return mDataByteSize; }

    /** The float of a float value; a data block logs "type is wrong" and answers 0. */
    float GetValue() const;

    /** The stored float for readers that only accept floats: a data block logs the
        failed type check and the stored float (0) is read regardless. */
    float GetFloat() const;

    /** Overwrites the value from raw bytes without reallocating: a float takes the
        first 4 bytes (exactly 4 are expected), a data block copies size bytes
        into its zeroed buffer (at most its own size). False, logged, when refused. */
    bool FromBuffer (const void* buffer, ParamValueType type, std::uint64_t size);

    /** Makes this a float value, freeing any block. */
    void SetFloat (float value) noexcept;

    /** Makes this a zero-filled data block of size bytes (value 0). */
    void InitData (std::uint64_t size);

    /** Writable access to the block of a data value (null for a float). */
    void* GetMutableData() noexcept { return mData; }

private:
    void freeData() noexcept;

    // The two small members side by side: every descriptor holds a value.
    float mValue = 0.0f;
    ParamValueType mType = kType_Float;
    std::uint8_t* mData = nullptr;
    std::uint64_t mDataByteSize = 4;
};

} // namespace WrapperLib
} // namespace Quorvel
