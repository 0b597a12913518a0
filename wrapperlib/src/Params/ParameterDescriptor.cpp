#include "Params/ParameterDescriptor.h"

namespace Quorvel
{
namespace WrapperLib
{
namespace
{
/** The linear law over [0, 1], looked up once: descriptions build thousands of
    descriptors, and the law cache keeps its laws for the life of the process. */
const MappingTools::Mapping& linearUnitMapping()
{
    static const MappingTools::Mapping mapping (0.0f, 1.0f, "linear", -1);
    return mapping;
}
} // namespace

ParameterDescriptor::ParameterDescriptor()
    : mMapping (linearUnitMapping())
{
}

std::string ParameterDescriptor::ToString() const
{
    return "Name " + mName + " , Bind {" + std::to_string (mBinding.mProcessorId) + ", "
        + mBinding.mProcessorParamName + ": " + std::to_string (mBinding.mEngineParamId) + "}";
}

} // namespace WrapperLib
} // namespace Quorvel
