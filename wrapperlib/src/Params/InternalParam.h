#pragma once

#include "Params/BaseParameter.h"

namespace Quorvel
{
namespace WrapperLib
{
class ParameterDescriptor;

/** The object of an internal parameter: its value is the stored value itself. */
class InternalParam : public BaseParameter
{
public:
    InternalParam (const std::uint32_t& paramId, const std::string& title, bool discrete,
                   const std::vector<std::string>& itemNames, const std::string& unit, float resetValue);

    /** Built from its descriptor: title, items and unit from it, reset value the
        default's float (0 for a data parameter), value a copy of the default. */
    InternalParam (std::uint32_t paramId, const ParameterDescriptor& descriptor);

    const ParamValue& GetParamValue() const override { return mValue; }
    void SetValueSpecialized (const ParamValue&, ControllerId) override {}
};

} // namespace WrapperLib
} // namespace Quorvel
