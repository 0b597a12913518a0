/*
 * Builds a parameter object that holds its own value, either from separate fields or from a
 * descriptor whose default also becomes the starting value.
 */
#include "Params/InternalParam.h"

#include "Params/ParameterDescriptor.h"

namespace Quorvel
{
namespace WrapperLib
{
InternalParam::InternalParam (const std::uint32_t& paramId, const std::string& title, bool discrete,
                              const std::vector<std::string>& itemNames, const std::string& unit, float resetValue)
    : BaseParameter (paramId, title, discrete, itemNames, unit, resetValue)
{
}

InternalParam::InternalParam (std::uint32_t paramId, const ParameterDescriptor& descriptor)
    : BaseParameter (paramId, descriptor.DisplayName(),
                     descriptor.mIsDiscrete, descriptor.Items(), descriptor.UnitText(),
                     descriptor.mData.GetType() == kType_Float ? descriptor.mData.GetValue() : 0.0f)
{
    // The base constructor takes only a float reset value, so the full default, data included, is
    // copied here.
    mValue = descriptor.mData;
}

} // namespace WrapperLib
} // namespace Quorvel
