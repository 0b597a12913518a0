/*
 * Keeps one value object per internal parameter, with an atomic float and a type flag at the same
 * index. Init has to run first because it sizes all three together; before it, or after Terminate,
 * the value list is empty and each accessor fails its index check. A float written as raw bytes
 * goes through the value object and then into the atomic, while the audio thread's write goes to
 * the atomic alone.
 */
#include "Params/InternalParamValues.h"

#include "CLog.h"
#include "Params/InstrumentParamDesc.h"
#include "Params/InternalParamIds.h"

namespace Quorvel
{
namespace WrapperLib
{
namespace
{
constexpr const char* kCategory = "parameters";
constexpr const char* kSource = "InternalParamValues";

} // namespace

bool InternalParamValues::Init (const InstrumentParamDesc& description)
{
    const auto count = description.GetInternalParametersSize();
    mValues.resize (count);

    mFloats = std::make_unique<std::atomic<float>[]> (count);
    mIsFloat = std::make_unique<bool[]> (count);
    for (std::size_t i = 0; i < count; ++i)
    {
        // The lookup wants an id, not an index, so index 3 is passed as 0x80000003.
        mValues[i] = description.GetDescriptor (static_cast<std::uint32_t> (i) | ParamIdSpace::kInternalFlag).mData;
        mIsFloat[i] = mValues[i].GetType() == kType_Float;
        if (mIsFloat[i])
            mFloats[i].store (mValues[i].GetFloat(), std::memory_order_relaxed);
    }

    mReady = true;
    return true;
}

// Storage is replaced without a lock here and in Init, so no other thread may be using the store
// during either call.
void InternalParamValues::Terminate()
{
    mValues.clear();
    mFloats.reset();
    mIsFloat.reset();
    mReady = false;
}

const ParamValue* InternalParamValues::GetInternalParamValueData (std::uint32_t slotParamId) const
{
    if (! InternalParamIds::IsInternalParam (slotParamId))
    {
        logger().report_assert (false, "InternalParamIds::IsInternalParam(inParamId)", 53, kSource, kCategory,
                                "not internal param id");
        return nullptr;
    }

    // Clearing bit 31 turns the id back into an index: 0x80000003 gives 3.
    const auto index = slotParamId & ~ParamIdSpace::kInternalFlag;
    if (index >= mValues.size())
        return nullptr;

    auto& value = mValues[index];
    // SetFloatFromAudioThread writes only the atomic, so without this refresh the caller could see
    // an older float.
    if (mIsFloat != nullptr && mIsFloat[index])
        value.SetFloat (mFloats[index].load (std::memory_order_relaxed));
    // The pointer leads into mValues and must not be kept across Init or Terminate.
    return &value;
}

bool InternalParamValues::SetInternalParamValueData (std::uint32_t slotParamId, std::int32_t inDataByteSize,
                                                     const void* inData)
{
    // Runs on the audio thread: the logger is reached only when something is wrong.
    if (! InternalParamIds::IsInternalParam (slotParamId))
        logger().report_assert (false, "InternalParamIds::IsInternalParam(inParamId)", 60, kSource, kCategory,
                                "not internal param id");

    const auto index = slotParamId & ~ParamIdSpace::kInternalFlag;
    if (index >= mValues.size())
    {
        logger().report_assert (false, "index < mValues.size()", 61, kSource, kCategory,
                                "internal param index out of range ", index);
        return false;
    }

    auto& value = mValues[index];

    if (static_cast<int> (value.GetDataSize()) < inDataByteSize)
        logger().report_assert (false, "static_cast<int>(value.GetDataSize()) >= inDataByteSize", 63, kSource,
                                kCategory, "nbad size");

    if (inData == nullptr)
        logger().report_assert (false, "inData != nullptr", 64, kSource, kCategory);

    // A negative size would become a huge unsigned count: refuse it before it reaches the copy.
    if (inDataByteSize < 0)
        return false;

    // Passing the value's own type keeps the type that Init loaded. The atomic must follow a
    // successful copy, or the next GetInternalParamValueData would overwrite the new float with
    // the old one.
    const bool stored = value.FromBuffer (inData, value.GetType(), static_cast<std::uint64_t> (inDataByteSize));
    if (stored && mIsFloat != nullptr && mIsFloat[index])
        mFloats[index].store (value.GetFloat(), std::memory_order_relaxed);
    return stored;
}

bool InternalParamValues::SetFloatFromAudioThread (std::uint32_t slotParamId, float value) noexcept
{
    const auto index = slotParamId & ~ParamIdSpace::kInternalFlag;
    // The tests run left to right, so the flag array is read only once the index is known to be in
    // range and the array to exist.
    if (! InternalParamIds::IsInternalParam (slotParamId) || index >= mValues.size() || mIsFloat == nullptr
        || ! mIsFloat[index])
        return false;

    mFloats[index].store (value, std::memory_order_relaxed);
    return true;
}

bool InternalParamValues::GetFloat (std::uint32_t slotParamId, float& value) const noexcept
{
    const auto index = slotParamId & ~ParamIdSpace::kInternalFlag;
    if (! InternalParamIds::IsInternalParam (slotParamId) || index >= mValues.size() || mIsFloat == nullptr
        || ! mIsFloat[index])
        return false;

    // Relaxed: each value is read whole and stands alone.
    value = mFloats[index].load (std::memory_order_relaxed);
    return true;
}

} // namespace WrapperLib
} // namespace Quorvel
