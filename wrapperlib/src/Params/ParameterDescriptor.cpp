#include "Params/ParameterDescriptor.h"

#include <utility>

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

void ParameterDescriptor::SetName (std::string name)
{
    ownNames();
    mName = std::move (name);
}

void ParameterDescriptor::SetDisplayName (std::string name)
{
    ownNames();
    mDisplayName = std::move (name);
}

std::string& ParameterDescriptor::EditName()
{
    ownNames();
    return mName;
}

std::string& ParameterDescriptor::EditDisplayName()
{
    ownNames();
    return mDisplayName;
}

void ParameterDescriptor::ShareNames (const std::string& name) noexcept
{
    mName.clear();
    mDisplayName.clear();
    mSharedName = &name;
}

void ParameterDescriptor::ownNames()
{
    if (mSharedName == nullptr)
        return;

    mName = *mSharedName;
    mDisplayName = *mSharedName;
    mSharedName = nullptr;
}

const std::vector<std::string>& ParameterDescriptor::Items() const noexcept
{
    static const std::vector<std::string> none;
    return mItems != nullptr ? mItems->mTexts : none;
}

const std::vector<std::uint32_t>& ParameterDescriptor::ItemProcessorValues() const noexcept
{
    static const std::vector<std::uint32_t> none;
    return mItems != nullptr ? mItems->mProcessorValues : none;
}

void ParameterDescriptor::SetItems (std::vector<std::string> texts, std::vector<std::uint32_t> processorValues)
{
    if (texts.empty() && processorValues.empty())
        mItems.reset();
    else
        mItems = std::make_shared<const DiscreteItems> (DiscreteItems{std::move (texts), std::move (processorValues)});
}

std::string ParameterDescriptor::ToString() const
{
    return "Name " + Name() + " , Bind {" + std::to_string (mBinding.mProcessorId) + ", "
        + mBinding.mProcessorParamName + ": " + std::to_string (mBinding.mEngineParamId) + "}";
}

} // namespace WrapperLib
} // namespace Quorvel
