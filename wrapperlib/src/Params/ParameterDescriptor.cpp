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

/** What a descriptor without items answers. Made as the library loads, not on
    a first call: the audio thread reads items too, and takes no guard. */
const DiscreteItems kNoItems;
const MacroTargets kNoMacroTargets;
} // namespace

ParameterDescriptor::ParameterDescriptor()
    : mMapping (linearUnitMapping())
{
}

const std::string& ParameterDescriptor::MappingParamName() const noexcept
{
    return mMacroTargets != nullptr ? mMacroTargets->mMappingParamName : kNoMacroTargets.mMappingParamName;
}

const std::string& ParameterDescriptor::AmountParamName() const noexcept
{
    return mMacroTargets != nullptr ? mMacroTargets->mAmountParamName : kNoMacroTargets.mAmountParamName;
}

void ParameterDescriptor::SetMacroTargets (std::string mappingParamName, std::string amountParamName)
{
    mMacroTargets = std::make_shared<const MacroTargets> (
        MacroTargets{std::move (mappingParamName), std::move (amountParamName)});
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
    return mItems != nullptr ? mItems->mTexts : kNoItems.mTexts;
}

const std::vector<std::uint32_t>& ParameterDescriptor::ItemProcessorValues() const noexcept
{
    return mItems != nullptr ? mItems->mProcessorValues : kNoItems.mProcessorValues;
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
