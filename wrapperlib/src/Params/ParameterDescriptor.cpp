#include "Params/ParameterDescriptor.h"

namespace Quorvel
{
namespace WrapperLib
{
ParameterDescriptor::ParameterDescriptor()
    : mMapping (0.0f, 1.0f, "linear", -1)
{
}

std::string ParameterDescriptor::ToString() const
{
    return "Name " + mName + " , Bind {" + std::to_string (mBinding.mProcessorId) + ", "
        + mBinding.mProcessorParamName + ": " + std::to_string (mBinding.mEngineParamId) + "}";
}

} // namespace WrapperLib
} // namespace Quorvel
