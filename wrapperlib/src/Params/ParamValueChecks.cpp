/*
 * Decides which values a parameter may hold and converts between ParamValue and raw bytes.
 * MakeValueFromBytes refuses a float that IsInDescriptorRange turns down, whereas
 * MakeAcceptedValue clamps a finite one. The functions keep no state and report a refusal through
 * their return value.
 */
#include "Params/ParamValueChecks.h"

#include "Params/ParamIdSpace.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace Quorvel
{
namespace WrapperLib
{
bool GetValueBytes (const ParamValue& value, std::uint32_t& size, const void*& data)
{
    if (value.GetType() == kType_Float)
    {
        // data points into value itself, so it is good only while value lives unchanged.
        size = sizeof (float);
        data = value.GetFloatAddress();
        return true;
    }
    if (value.GetType() == kType_Data)
    {
        size = static_cast<std::uint32_t> (value.GetDataSize());
        data = value.GetData();
        return true;
    }
    size = 0;
    data = nullptr;
    return false;
}

bool IsInDescriptorRange (const ParameterDescriptor& descriptor, float value)
{
    if (! std::isfinite (value))
        return false;
    const bool normalised = descriptor.mIsDiscrete || ! descriptor.Items().empty()
        || descriptor.HasFlags (ParameterDescriptor::kFlagSavedInPrefFile);
    // A value of 12 passes for a parameter with no steps, items or preference flag, and fails for
    // one with any of these.
    return ! normalised || (value >= 0.0f && value <= 1.0f);
}

bool MakeValueFromBytes (const ParameterDescriptor& descriptor, const void* data, std::uint32_t size, ParamValue& out,
                         const char*& why)
{
    // A float declares 4 bytes, so with the check below exactly four get through: 8 stop here, 3
    // stop there.
    if (size > descriptor.mData.GetDataSize())
    {
        why = " desc size shorter than param size received ";
        return false;
    }

    if (descriptor.mData.GetType() == kType_Float)
    {
        if (data == nullptr || size < sizeof (float))
        {
            why = "a float value needs four bytes";
            return false;
        }
        float value = 0.0f;
        std::memcpy (&value, data, sizeof (float));
        if (! std::isfinite (value))
        {
            why = "a value that is not a finite number is refused";
            return false;
        }
        if (! IsInDescriptorRange (descriptor, value))
        {
            why = "a value outside 0...1 is refused for a parameter of steps";
            return false;
        }
        out = ParamValue (value);
        return true;
    }

    // Past what data holds, the block stays zero.
    out = ParamValue();
    // The block takes the size received: 10 bytes for a declared 16 make a block of 10. Null data
    // leaves it all zero.
    out.InitData (size);
    if (size > 0 && out.GetMutableData() != nullptr)
    {
        std::memset (out.GetMutableData(), 0, size);
        if (data != nullptr)
            std::memcpy (out.GetMutableData(), data, size);
    }
    return true;
}

bool FitsDescriptor (const ParameterDescriptor& descriptor, const ParamValue& value)
{
    return value.GetType() == descriptor.mData.GetType() && value.GetDataSize() <= descriptor.mData.GetDataSize();
}

bool MakeAcceptedValue (std::uint32_t paramId, const ParamValue& value, ParamValue& accepted)
{
    accepted = value;
    if (value.GetType() != kType_Float)
        return true;
    // Tested before the clamp, because std::clamp hands NaN back unchanged. On false, accepted
    // already holds the refused value.
    if (! std::isfinite (value.GetFloat()))
        return false;
    if (! ParamIdSpace::IsInternal (paramId))
        accepted = ParamValue (std::clamp (value.GetFloat(), 0.0f, 1.0f));
    return true;
}

} // namespace WrapperLib
} // namespace Quorvel
