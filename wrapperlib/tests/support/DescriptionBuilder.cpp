/*
 * Collects parameter descriptors through chained calls and then writes them, with the fixed
 * parameters each description carries, into an InstrumentParamDesc. The static makers shape single
 * descriptors, the Add calls queue them, and BuildInto allocates room for the full counts and adds
 * everything section by section. Position matters: FakeController makes parameter ids from list
 * indices, so moving a step renumbers what follows it. Building leaves the builder as it was, so
 * one builder can fill several descriptions.
 */
#include "support/DescriptionBuilder.h"

#include "Params/InternalParamIds.h"
#include "Params/VSTParamIds.h"

namespace Quorvel
{
namespace TestSupport
{
using namespace WrapperLib;

namespace
{
// Takes a copy, changes it and hands it back, so calls can be nested around a maker. The binding's
// name and its transmit flag are set together so that both say the same.
ParameterDescriptor notForEngine (ParameterDescriptor descriptor)
{
    descriptor.mBinding.mProcessorParamName = SBindingInfo::DONT_TRANSMIT_TO_ENGINE;
    descriptor.mBinding.mTransmitToEngine = false;
    return descriptor;
}

// Clears the whole flag word, so other flags the descriptor carried go too.
ParameterDescriptor nonAutomatable (ParameterDescriptor descriptor)
{
    descriptor.mVstFlags = 0;
    return descriptor;
}
} // namespace

DescriptionBuilder::DescriptionBuilder (bool isPlayer)
    : mIsPlayer (isPlayer)
{
}

ParameterDescriptor DescriptionBuilder::Float (const std::string& name, float defaultValue)
{
    ParameterDescriptor descriptor;
    descriptor.SetName (name);
    descriptor.SetDisplayName (name);
    descriptor.mData = ParamValue (defaultValue);
    // The default is also the reset value, so a reset leads back to the starting value.
    descriptor.mResetValueNormalized = defaultValue;
    return descriptor;
}

ParameterDescriptor DescriptionBuilder::Data (const std::string& name, std::uint64_t size)
{
    ParameterDescriptor descriptor;
    descriptor.SetName (name);
    descriptor.SetDisplayName (name);
    descriptor.mData.InitData (size);
    descriptor.mMidiAssignable = false;
    return descriptor;
}

ParameterDescriptor DescriptionBuilder::List (const std::string& name, const std::vector<std::string>& items,
                                              const std::vector<std::uint32_t>& processorValues, float defaultValue)
{
    // defaultValue is the normalised start value, as for a float, and not an item index.
    auto descriptor = Float (name, defaultValue);
    descriptor.mIsDiscrete = true;
    std::vector<std::uint32_t> values = processorValues;
    // Without engine values each item gets its own index: three items get 0, 1 and 2.
    if (values.empty())
        for (std::uint32_t i = 0; i < items.size(); ++i)
            values.push_back (i);
    descriptor.SetItems (items, std::move (values));
    return descriptor;
}

DescriptionBuilder& DescriptionBuilder::AddVst (ParameterDescriptor descriptor)
{
    mVst.push_back (std::move (descriptor));
    return *this;
}

DescriptionBuilder& DescriptionBuilder::AddVstFloats (const std::string& prefix, std::uint32_t count)
{
    for (std::uint32_t i = 0; i < count; ++i)
        AddVst (Float (prefix + std::to_string (i)));
    return *this;
}

DescriptionBuilder& DescriptionBuilder::AddInternal (ParameterDescriptor descriptor)
{
    mInternal.push_back (std::move (descriptor));
    return *this;
}

DescriptionBuilder& DescriptionBuilder::WithoutMandatoryInternals()
{
    mWithMandatory = false;
    return *this;
}

DescriptionBuilder& DescriptionBuilder::WithHardwareControllers (const std::vector<std::string>& names)
{
    mHardwareControllers = names;
    return *this;
}

void DescriptionBuilder::BuildInto (InstrumentParamDesc& description) const
{
    const auto nbMandatory = mWithMandatory ? InternalParamIds::kNbMandatory : 0u;

    // The totals must match the calls below. With three file parameters a player gets 3 + 12 +
    // 2080 = 2095 VST descriptors, another instrument just 3.
    description.AllocateVSTDescriptors (mVst.size() + (mIsPlayer ? VSTParamIds::kNbReserved + VSTParamIds::kNbMidiCCHelpers : 0));
    // Two internal parameters of the test's own give 6 + 2 + 42 = 50, or 44 without the mandatory
    // six.
    description.AllocateInternalDescriptors (nbMandatory + mInternal.size() + InternalParamIds::kInternalReserved_ParamIdsNb);

    // 1. The file's "vst" parameters, in file order.
    for (const auto& descriptor : mVst)
        description.AddVstDescriptor (descriptor, false);

    // 2. The VST3 controller links, in table order.
    for (std::uint32_t i = 0; i < VSTParamIds::kNbVst3ParamIds; ++i)
        description.LinkParamToSteinbergId (VSTParamIds::VST3_ParamNames[static_cast<VSTParamIds::VST3_ParamIds> (i)],
                                            VSTParamIds::kVST3ControllerNumbers[i]);

    // 3. The player's reserved VST parameters and MIDI CC helpers.
    if (mIsPlayer)
    {
        for (const auto& name : VSTParamIds::kVSTReservedNames)
            description.AddVstDescriptor (nonAutomatable (notForEngine (Float (name, 0.0f))), false);

        // The channel is the outer loop, so all helpers of one channel lie side by side. Only the
        // helpers pass true as the last argument.
        for (std::uint32_t channel = 0; channel < VSTParamIds::kNbMidiChannels; ++channel)
            for (std::uint32_t controller = 0; controller < VSTParamIds::kNbControllersPerChannel; ++controller)
                description.AddVstDescriptor (
                    nonAutomatable (notForEngine (Float (VSTParamIds::GetMidiCCHelperName (channel, controller), 0.0f))),
                    true);
    }

    // 4. The file's "internal" parameters: the six mandatory ones first.
    if (mWithMandatory)
    {
        // Seventeen items whose values are their indices, so value 0 is All and value n is channel
        // n.
        std::vector<std::string> channels{"All"};
        for (int channel = 1; channel <= 16; ++channel)
            channels.push_back (std::to_string (channel));

        for (std::uint32_t i = 0; i < InternalParamIds::kNbMandatory; ++i)
        {
            const auto& name = InternalParamIds::kMandatoryNames[static_cast<InternalParamIds::Mandatory> (i)];
            // The MIDI channel is the one list among the six; the others are floats starting at 0,
            // not at Float's usual 0.5.
            auto descriptor = i == InternalParamIds::kMidiChannel ? List (name, channels) : Float (name, 0.0f);
            descriptor.mMidiAssignable = false;
            description.AddInternalDescriptor (notForEngine (std::move (descriptor)));
        }
    }

    // These go in as the test gave them, with their engine binding untouched.
    for (const auto& descriptor : mInternal)
        description.AddInternalDescriptor (descriptor);

    // 5. The 42 reserved internal parameters.
    for (std::uint32_t i = 0; i < InternalParamIds::kInternalReservedSize[0]; ++i)
        description.AddInternalDescriptor (notForEngine (Data (InternalParamIds::kParamMappingReservedName + std::to_string (i), 4)));

    for (std::uint32_t i = 0; i < InternalParamIds::kInternalReservedSize[1]; ++i)
        description.AddInternalDescriptor (
            notForEngine (Data (InternalParamIds::kHardwareMappingReservedName + std::to_string (i), 4)));

    // An empty list becomes the single item None, so the reserved parameter has at least one
    // choice.
    const auto controllers = mHardwareControllers.empty() ? std::vector<std::string>{"None"} : mHardwareControllers;
    auto midiController = List (InternalParamIds::kInternalReservedNames[InternalParamIds::kMidiController], controllers);
    midiController.mMidiAssignable = false;
    description.AddInternalDescriptor (notForEngine (std::move (midiController)));
    description.AddInternalDescriptor (
        notForEngine (Data (InternalParamIds::kInternalReservedNames[InternalParamIds::kHardwareDisplay], 32)));
}

} // namespace TestSupport
} // namespace Quorvel
