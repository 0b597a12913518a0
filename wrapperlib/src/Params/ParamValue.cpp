/*
 * Holds a parameter value that is either a float or a block of bytes owned by the object, with
 * mType telling which one applies. Copying duplicates the block, while moving hands over the
 * pointer and leaves the source as float 0, so no two values share a block. FromBuffer does not
 * allocate: a value needs a block, from InitData or from assigning a data value, before bytes can
 * be read into it.
 */
#include "Params/ParamValue.h"

#include "CLog.h"

#include <cstring>

namespace Quorvel
{
namespace WrapperLib
{
namespace
{
constexpr const char* kCategory = "internal";

} // namespace

ParamValue::ParamValue (float value) noexcept
    : mValue (value)
{
}

ParamValue::ParamValue (ParamValue&& other) noexcept
    : mValue (other.mValue)
    , mType (other.mType)
    , mData (other.mData)
    , mDataByteSize (other.mDataByteSize)
{
    // The source must give up the pointer, or both destructors would delete the same block.
    other.mData = nullptr;
    other.mValue = 0.0f;
    other.mDataByteSize = 4;
    other.mType = kType_Float;
}

ParamValue::~ParamValue()
{
    freeData();
}

ParamValue& ParamValue::operator= (const ParamValue& other)
{
    if (this == &other)
        return *this;

    switch (other.mType)
    {
        case kType_Float:
            SetFloat (other.mValue);
            break;

        case kType_Data:
        {
            // Allocate before freeing, so a failed allocation leaves this value intact.
            auto* block = new std::uint8_t[other.mDataByteSize]();
            // A source without a block yields a zero-filled one of the recorded size.
            if (other.mData != nullptr)
                std::memcpy (block, other.mData, other.mDataByteSize);
            freeData();
            mData = block;
            mDataByteSize = other.mDataByteSize;
            mValue = 0.0f;
            mType = kType_Data;
            break;
        }

        default:
            logger().cond_assert (false, "false", 142, "ParamValue", kCategory);
            break;
    }

    return *this;
}

ParamValue& ParamValue::operator= (ParamValue&& other) noexcept
{
    // Without this test a self-move would free the block and end as float 0.
    if (this == &other)
        return *this;

    freeData();
    mValue = other.mValue;
    mData = other.mData;
    mDataByteSize = other.mDataByteSize;
    mType = other.mType;

    other.mData = nullptr;
    other.mValue = 0.0f;
    other.mDataByteSize = 4;
    other.mType = kType_Float;
    return *this;
}

bool ParamValue::operator== (const ParamValue& other) const
{
    if (mType != other.mType)
        return false;

    switch (mType)
    {
        case kType_Float:
            return mValue == other.mValue;

        case kType_Data:
            if (mDataByteSize != other.mDataByteSize)
                return false;
            // The sizes are known to be equal here. Two missing blocks count as equal, but a
            // missing block differs from an existing one unless the size is 0.
            if (mDataByteSize == 0 || (mData == nullptr && other.mData == nullptr))
                return true;
            if (mData == nullptr || other.mData == nullptr)
                return false;
            return std::memcmp (mData, other.mData, mDataByteSize) == 0;

        default:
            logger().cond_assert (false, "false", 128, "ParamValue", kCategory);
            return false;
    }
}

float ParamValue::GetValue() const
{
    if (mType != kType_Float)
    {
        logger().report_assert (false, "false", 172, "ParamValue", kCategory, "type is wrong");
        return 0.0f;
    }

    return mValue;
}

// Unlike GetValue, this returns mValue even after reporting a wrong type.
float ParamValue::GetFloat() const
{
    if (mType != kType_Float)
        logger().report_assert (false, "mType==::Quorvel::Processor::ParamInfo::kType_Float", 150, "ParamValue",
                                kCategory);
    return mValue;
}

bool ParamValue::FromBuffer (const void* buffer, ParamValueType type, std::uint64_t size)
{
    if (buffer == nullptr)
        return false;

    switch (type)
    {
        case kType_Float:
            if (size >= 4)
                std::memcpy (&mValue, buffer, 4);

            if (size == 4)
            {
                mType = kType_Float;
                return true;
            }

            logger().buildLog (kCategory, eLogError, "datasize should be 4");
            return false;

        case kType_Data:
            if (mData == nullptr)
            {
                logger().buildLog (kCategory, eLogError, "param value : data copied but buffer not initialized ");
                return false;
            }

            // Shorter input is accepted. With a block of 16 bytes and 5 bytes of input, the last
            // 11 become zero and the recorded size stays 16.
            if (mDataByteSize < size)
            {
                logger().buildLog (kCategory, eLogError, "param value : data copied is bigger than the buffer size ",
                                   "\n[LOG] ## ", "mDataByteSize", " = ", mDataByteSize, "\n[LOG] ## ",
                                   "inDataSize", " = ", size);
                return false;
            }

            std::memset (mData, 0, mDataByteSize);
            std::memcpy (mData, buffer, size);
            mType = kType_Data;
            return true;

        default:
            logger().buildLog (kCategory, eLogError, "\n[LOG] ## ", "mType", " = ",
                               static_cast<std::uint32_t> (mType));
            return false;
    }
}

void ParamValue::SetFloat (float value) noexcept
{
    freeData();
    mValue = value;
    mDataByteSize = 4;
    mType = kType_Float;
}

void ParamValue::InitData (std::uint64_t size)
{
    // Allocating first means that the old value survives if new throws. The trailing parentheses
    // zero the block.
    auto* block = new std::uint8_t[size]();
    freeData();
    mData = block;
    mDataByteSize = size;
    mValue = 0.0f;
    mType = kType_Data;
}

// Clears only the pointer; callers that keep the object in use have to set type and size
// themselves.
void ParamValue::freeData() noexcept
{
    delete[] mData;
    mData = nullptr;
}

} // namespace WrapperLib
} // namespace Quorvel
