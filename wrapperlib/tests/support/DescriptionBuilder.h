#pragma once

#include "Params/InstrumentParamDesc.h"
#include "Params/ParameterDescriptor.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Quorvel
{
namespace TestSupport
{
/** Fills an InstrumentParamDesc in exactly the order the description reader does:
    the file's "vst" parameters, the VST3 controller links, for the player's own
    description (instrument index 0) the 12 reserved VST parameters and the 2080
    MIDI CC helpers, then the file's "internal" parameters (the six mandatory ones
    first unless switched off) and the 42 reserved internal parameters. */
class DescriptionBuilder
{
public:
    /** isPlayer: the description of instrument index 0, which has the reserved VST parameters and helpers. */
    explicit DescriptionBuilder (bool isPlayer);

    /** A float parameter with a default normalised value. */
    static WrapperLib::ParameterDescriptor Float (const std::string& name, float defaultValue = 0.5f);

    /** A data parameter of size zero bytes. */
    static WrapperLib::ParameterDescriptor Data (const std::string& name, std::uint64_t size);

    /** A list parameter; processorValues are the items' engine values (or InstrumentIds). */
    static WrapperLib::ParameterDescriptor List (const std::string& name, const std::vector<std::string>& items,
                                                 const std::vector<std::uint32_t>& processorValues = {},
                                                 float defaultValue = 0.0f);

    /** Appends a parameter of the file's "vst" element. */
    DescriptionBuilder& AddVst (WrapperLib::ParameterDescriptor descriptor);

    /** Appends count float parameters named prefix + index to the "vst" element. */
    DescriptionBuilder& AddVstFloats (const std::string& prefix, std::uint32_t count);

    /** Appends a parameter of the file's "internal" element (after the mandatory six). */
    DescriptionBuilder& AddInternal (WrapperLib::ParameterDescriptor descriptor);

    /** Leaves out the six mandatory internal parameters (to build a broken description). */
    DescriptionBuilder& WithoutMandatoryInternals();

    /** Items of the reserved "MIDI Controller" list; "None" when empty. */
    DescriptionBuilder& WithHardwareControllers (const std::vector<std::string>& names);

    /** Fills description, which should be empty. */
    void BuildInto (WrapperLib::InstrumentParamDesc& description) const;

    /** Number of parameters of the file's "vst" element. */
    std::size_t GetNbFileVstParams() const noexcept { return mVst.size(); }

private:
    bool mIsPlayer;
    bool mWithMandatory = true;
    std::vector<std::string> mHardwareControllers;
    std::vector<WrapperLib::ParameterDescriptor> mVst;
    std::vector<WrapperLib::ParameterDescriptor> mInternal;
};

} // namespace TestSupport
} // namespace Quorvel
