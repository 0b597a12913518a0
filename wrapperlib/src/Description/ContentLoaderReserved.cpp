// ContentLoader: the parameters every instrument carries besides those of its
// description, and the check of the internal parameters addressed by fixed id.

#include "Description/ContentLoader.h"

#include "CLog.h"
#include "Params/InternalParamIds.h"
#include "Params/OptionalParamIds.h"
#include "Params/ParamIdSpace.h"
#include "Params/SBindingInfo.h"
#include "Params/VSTParamIds.h"

#include <cstring>
#include <memory>

namespace Quorvel
{
namespace WrapperLib
{
using Flags = ParameterDescriptor::Flags;

namespace
{
constexpr const char* kCategory = "description";

// These values match the VST 3 ParameterInfo flag bits: bit 1 for read-only, bit 4 for hidden, bit
// 15 for program change. None of them sets bit 0, the SDK's automation bit.
constexpr std::int32_t kVstNoFlags = 0;
constexpr std::int32_t kVstIsReadOnly = 0x2;
constexpr std::int32_t kVstIsHidden = 0x10;
constexpr std::int32_t kVstIsProgramChange = 0x8000;

constexpr std::uint32_t kNbProgramChanges = 128;
constexpr std::uint32_t kNbKeyboardParameters = 128;
// One entry for All plus one for each of the 16 MIDI channels.
constexpr std::uint32_t kNbMidiChannelItems = 17;
constexpr std::uint64_t kMidiAssignmentChangedSize = 24;
constexpr std::uint64_t kHardwareDisplaySize = 32;

/** The plug-in's own parameters never reach an engine. */
void keepFromEngine (ParameterDescriptor& descriptor, bool named)
{
    descriptor.mBinding.mTransmitToEngine = false;
    // Transmission is switched off in both cases. The flag only decides whether the binding also
    // carries the marker name or an empty one.
    descriptor.mBinding.mProcessorParamName = named ? SBindingInfo::DONT_TRANSMIT_TO_ENGINE : std::string();
}

void nameAs (ParameterDescriptor& descriptor, const std::string& name)
{
    descriptor.SetName (name);
    descriptor.SetDisplayName (name);
}

/** A descriptor of the reserved VST browsing and control parameters: read-only for the host. */
ParameterDescriptor makeReservedVstControl()
{
    ParameterDescriptor descriptor;
    descriptor.mData.SetFloat (0.5f);
    descriptor.mResetValueNormalized = 0.5f;
    descriptor.mVstFlags = kVstIsReadOnly;
    // Reaching the processor and reaching the engine are separate matters: the flag here asks for
    // the first, while keepFromEngine rules out the second.
    descriptor.mFlags = Flags::kFlagTransmittedToProcessor | Flags::kFlagIgnoreOnLoad;
    keepFromEngine (descriptor, true);
    return descriptor;
}

/** Makes a default descriptor a MIDI CC helper; the names are the caller's. */
void makeMidiCCHelper (ParameterDescriptor& descriptor)
{
    descriptor.mData.SetFloat (-1.0f);
    // Value and reset value are both -1, outside the 0 to 1 range of normalized values, so neither
    // can be mistaken for a real controller position.
    descriptor.mResetValueNormalized = -1.0f;
    descriptor.mVstFlags = kVstIsHidden;
    descriptor.mFlags = 0;
    keepFromEngine (descriptor, false);
}

/** The MIDI CC helpers every player description has, channel by channel,
    controllers 0 to 129 in each: made once for the process and shared by every
    description instead of 2,080 descriptors of each. They live until the module
    unloads, as the names they refer to do: a host that loads the module again
    gets them made again, not a second copy left behind. */
const std::vector<ParameterDescriptor>& sharedMidiCCHelpers()
{
    // A function-local static is initialized once, even when several threads make the first call
    // together, and is const afterwards, so descriptions can share it without a lock.
    static const std::vector<ParameterDescriptor> helpers = []
    {
        std::vector<ParameterDescriptor> made;
        // 16 channels of 130 controllers give the 2,080 entries. Reserving them up front spares
        // the vector from moving descriptors as it grows.
        made.reserve (VSTParamIds::kNbMidiCCHelpers);
        for (const std::string& name : VSTParamIds::GetMidiCCHelperNames())
        {
            auto& midiHelper = made.emplace_back();
            makeMidiCCHelper (midiHelper);
            // The loop takes each name by reference because the helper refers to the string
            // instead of owning it. A per-iteration copy would be gone before the helper is used.
            midiHelper.ShareNames (name);
        }
        return made;
    }();
    return helpers;
}

/** The same as DisableMidiAssign leaves them, not learnable; made on the first
    call only, since the instruments of slots (which lose MIDI learn) have no helpers. */
const std::vector<ParameterDescriptor>& unlearnableMidiCCHelpers()
{
    static const std::vector<ParameterDescriptor> unlearnable = []
    {
        // This works on a full copy: the list behind sharedMidiCCHelpers also serves descriptions
        // that keep MIDI learn, so its entries must stay assignable.
        std::vector<ParameterDescriptor> made = sharedMidiCCHelpers();
        for (auto& midiHelper : made)
            midiHelper.mMidiAssignable = false;
        return made;
    }();
    return unlearnable;
}

/** The macro and hardware mapping targets: a 4-byte parameter id, -1 for none. */
ParameterDescriptor makeMappingTarget()
{
    ParameterDescriptor descriptor;
    const std::int32_t noParameter = -1;
    // The data block has to be sized before the copy below writes four bytes into it. With -1
    // every byte is 0xFF, so the stored default reads the same in either byte order.
    descriptor.mData.InitData (sizeof (noParameter));
    std::memcpy (descriptor.mData.GetMutableData(), &noParameter, sizeof (noParameter));
    // Unlike the reserved controls, a mapping is part of what the user saves, so it goes into both
    // state and preset and is not ignored on load.
    descriptor.mFlags = Flags::kFlagSavedInState | Flags::kFlagSavedInPreset;
    descriptor.mMidiAssignable = false;
    descriptor.mIsMappingParam = true;
    return descriptor;
}
} // namespace

// Builds the parameter flagged to the host as its program change. It is not flagged for the
// processor, and its items are the texts "0" to "127", one for each MIDI program number.
ParameterDescriptor ContentLoader::GetParamDescVSTProgramChange()
{
    ParameterDescriptor descriptor;
    nameAs (descriptor, VSTParamIds::kVSTReservedNames[VSTParamIds::kProgramChange]);
    descriptor.mData.SetFloat (0.0f);
    descriptor.mResetValueNormalized = 0.5f;
    descriptor.mVstFlags = kVstIsProgramChange;
    descriptor.mFlags = Flags::kFlagIgnoreOnLoad;
    keepFromEngine (descriptor, false);

    // The same 128 numbers in every description: one list for the process.
    static const auto programs = []
    {
        auto items = std::make_shared<DiscreteItems>();
        items->mTexts.reserve (kNbProgramChanges);
        for (std::uint32_t program = 0; program < kNbProgramChanges; ++program)
            items->mTexts.push_back (std::to_string (program));
        // The list is handed out as pointer to const because every description holds the same
        // object. A change made through one of them would show in all.
        return std::shared_ptr<const DiscreteItems> (std::move (items));
    }();
    descriptor.mIsDiscrete = true;
    descriptor.ShareItems (programs);
    return descriptor;
}

ParameterDescriptor ContentLoader::GetParamDescVSTPresetLoading()
{
    ParameterDescriptor descriptor;
    nameAs (descriptor, VSTParamIds::kVSTReservedNames[VSTParamIds::kPresetLoading]);
    descriptor.mData.SetFloat (0.0f);
    // The reset value of -1 lies outside the normalized range, whereas the current value starts at
    // a valid 0.
    descriptor.mResetValueNormalized = -1.0f;
    descriptor.mVstFlags = kVstNoFlags;
    descriptor.mFlags = Flags::kFlagTransmittedToProcessor | Flags::kFlagIgnoreOnLoad;
    keepFromEngine (descriptor, true);
    return descriptor;
}

void ContentLoader::LinkVST3ParamsToSteinbergIds()
{
    // The name table and the controller number table are read with the same index, so they must
    // keep the same order and length. An entry inserted in only one of them would link every later
    // name to the wrong controller.
    auto& paramDesc = GetInstrumentParamDesc();
    for (std::uint32_t i = 0; i < VSTParamIds::kNbVst3ParamIds; ++i)
        paramDesc.LinkParamToSteinbergId (VSTParamIds::VST3_ParamNames[static_cast<VSTParamIds::VST3_ParamIds> (i)],
                                          VSTParamIds::kVST3ControllerNumbers[i]);
}

bool ContentLoader::InitVSTQuorvelReservedParameterDescriptors (ParametersParsingHelper& helper)
{
    helper.AddDescriptor (GetParamDescVSTProgramChange(), false);
    helper.AddDescriptor (GetParamDescVSTPresetLoading(), false);

    // One descriptor serves as the template for the whole range. Only its two names change on each
    // pass, so flags, value and binding are identical for all these controls.
    ParameterDescriptor control = makeReservedVstControl();
    for (std::uint32_t reserved = VSTParamIds::kSelectPresetTimeout; reserved < VSTParamIds::kNbReserved; ++reserved)
    {
        nameAs (control, VSTParamIds::kVSTReservedNames[static_cast<VSTParamIds::Reserved> (reserved)]);
        helper.AddDescriptor (control, false);
    }

    // The second argument is the function itself, not its result. The unlearnable copy of the list
    // is therefore built only if the helper calls it.
    helper.AddSharedMidiCCHelpers (sharedMidiCCHelpers(), &unlearnableMidiCCHelpers);
    return true;
}

bool ContentLoader::InitInternalReservedParameterDescriptors (ParametersParsingHelper& helper)
{
    // One template is renamed for each target. All indices of the first prefix are added before
    // those of the second, numbered from 0, so the names end in 0, 1, 2 and so on.
    ParameterDescriptor mappingTarget = makeMappingTarget();
    for (const std::string* prefix :
         {&InternalParamIds::kParamMappingReservedName, &InternalParamIds::kHardwareMappingReservedName})
        for (std::uint32_t i = 0; i < InternalParamIds::kInternalReservedSize[0]; ++i)
        {
            mappingTarget.SetName (*prefix + std::to_string (i));
            helper.AddDescriptor (mappingTarget, false);
        }

    ParameterDescriptor controller;
    controller.SetName (InternalParamIds::kInternalReservedNames[InternalParamIds::kMidiController]);
    controller.mData.SetFloat (0.5f);
    controller.mFlags = Flags::kFlagTransmittedToProcessor | Flags::kFlagIgnoreOnLoad;
    controller.mMidiAssignable = false;
    keepFromEngine (controller, true);
    controller.mIsDiscrete = true;
    // The item list is never empty: without controller names it holds the single entry "None". The
    // names are read at this moment, so mControllerNames must be filled before this method runs.
    controller.SetItems (mControllerNames.empty() ? std::vector<std::string>{"None"} : mControllerNames);
    helper.AddDescriptor (std::move (controller), false);

    ParameterDescriptor display;
    display.SetName (InternalParamIds::kInternalReservedNames[InternalParamIds::kHardwareDisplay]);
    // The display is a raw block of 32 bytes, not a float. It is neither sent to the processor nor
    // saved, and its flag keeps updates from marking the preset as modified.
    display.mData.InitData (kHardwareDisplaySize);
    display.mFlags = Flags::kFlagShouldNotSetPresetModified;
    display.mMidiAssignable = false;
    keepFromEngine (display, true);
    helper.AddDescriptor (std::move (display), false);
    return true;
}

// Looks up by id and compares names, which catches a description whose parameters are in the wrong
// order. The id must carry the internal flag and be within the list, since the lookup comes before
// any test.
bool ContentLoader::CheckInternalQuorvelMandatoryParameterDescriptor (const std::string& name, std::uint32_t id)
{
    const auto& actual = GetInstrumentParamDesc().GetDescriptor (id).Name();
    if (actual == name)
        return true;

    logger().buildLog (kCategory, eLogError, "[XML] Internal Params Mandatory (", id, ") shoud be ", name, " but is ",
                       actual);
    return false;
}

// Code elsewhere can address these parameters by fixed id only if the description declares them in
// the expected places. A false result means at least one rule was broken, with the reason in the
// log.
bool ContentLoader::CheckInternalQuorvelMandatoryParameterDescriptors()
{
    using namespace InternalParamIds;

    auto& log = logger();
    const auto& paramDesc = GetInstrumentParamDesc();
    // Indices start at 0, so the size must exceed kCpu for that entry to exist. This has to come
    // before the lookups by fixed id below.
    if (paramDesc.GetInternalParametersSize() <= kCpu)
    {
        log.buildLog (kCategory, eLogError, "[XML] Missing Internal Params mandatory");
        return false;
    }

    bool namesRight = true;
    // The loop stops at the first wrong name but does not leave the method. The attribute checks
    // still run and can log their own error, and the name result is returned at the end.
    for (std::uint32_t index = 0; index < kNbMandatory && namesRight; ++index)
        namesRight = CheckInternalQuorvelMandatoryParameterDescriptor (
            kMandatoryNames[static_cast<Mandatory> (index)], index | ParamIdSpace::kInternalFlag);

    const auto& assignmentChanged = paramDesc.GetDescriptor (kParamIdMidiAssignmentChanged | ParamIdSpace::kInternalFlag);
    const auto& midiChannel = paramDesc.GetDescriptor (kMidiChannel | ParamIdSpace::kInternalFlag);
    const auto& cpu = paramDesc.GetDescriptor (kCpu | ParamIdSpace::kInternalFlag);
    const std::string dontTransmitHint = " : add attribute processor_paramname=\"DONT_TRANSMIT_TO_ENGINE\"";

    // From here on each failed check logs and returns at once, so a description with several wrong
    // attributes reports them one run at a time.
    if (! assignmentChanged.HasFlags (Flags::kFlagShouldNotSetPresetModified))
    {
        log.buildLog (kCategory, eLogError,
                      "[XML] Internal Params Mandatory kParamIdMidiAssignmentChanged shoud have the flag notsetmodified=1");
        return false;
    }
    if (! assignmentChanged.HasFlags (Flags::kFlagTransmittedToProcessor))
    {
        log.buildLog (kCategory, eLogError,
                      "[XML] Internal Params Mandatory kParamIdMidiAssignmentChanged should have attribute "
                      "transmittedtoprocessor=1");
        return false;
    }
    // The type is tested as well as the size, since the parameter must be a raw data block of
    // exactly 24 bytes.
    if (assignmentChanged.mData.GetType() != kType_Data
        || assignmentChanged.mData.GetDataSize() != kMidiAssignmentChangedSize)
    {
        log.buildLog (kCategory, eLogError,
                      "[XML] Internal Params Mandatory kParamIdMidiAssignmentChanged should have a datasize of ",
                      kMidiAssignmentChangedSize);
        return false;
    }
    if (! midiChannel.HasFlags (Flags::kFlagTransmittedToProcessor))
    {
        log.buildLog (kCategory, eLogError, "[XML] Internal Params Mandatory kMidiChannel shoud be transmitted to the processor",
                      dontTransmitHint);
        return false;
    }
    if (midiChannel.Items().size() != kNbMidiChannelItems)
    {
        log.buildLog (kCategory, eLogError,
                      "[XML] Internal Params Mandatory kMidiChannel support only a list of 17 channel [All, 1, ..., 16]");
        return false;
    }
    if (! cpu.HasFlags (Flags::kFlagTransmittedToProcessor))
    {
        log.buildLog (kCategory, eLogError, "[XML] Internal Params Mandatory kCPU shoud be transmitted to the processor",
                      dontTransmitHint);
        return false;
    }

    // The keyboard families are 128 consecutive parameters of one list, in order.
    const auto checkFamily = [&] (OptionalParamIds::Optional first, const std::string& prefix, bool mustTransmit)
    {
        std::uint32_t firstId = 0;
        // The family is optional: if its first name is not declared there is nothing to check.
        // Once that name exists, all 128 must follow.
        if (! paramDesc.GetParamIdFromName (OptionalParamIds::kOptionalNames[first], firstId))
            return true;

        const bool internal = ParamIdSpace::IsInternal (firstId);
        const std::size_t listSize =
            internal ? paramDesc.GetInternalParametersSize() : paramDesc.GetVstParametersSize();
        // The flag is removed to get a plain position that can be compared with the list size,
        // while firstId keeps it for lookups. With a first index of 40 in a list of 160, k = 121
        // gives index 160 and the check fails.
        const std::uint32_t firstIndex = firstId & ~ParamIdSpace::kInternalFlag;

        for (std::uint32_t k = 1; k <= kNbKeyboardParameters; ++k)
        {
            const std::uint32_t index = firstIndex + k - 1;
            // The bound is tested first, so GetDescriptor is not called past the end of the list.
            // Names count from 1 while positions count from the first id, so k = 1 checks the
            // first parameter itself against the prefix followed by "1".
            if (index >= listSize || paramDesc.GetDescriptor (firstId + k - 1).Name() != prefix + std::to_string (k))
            {
                log.buildLog (kCategory, eLogError,
                              "[XML] One parameter KeyboardNote is defined - 128 need to be defined to handle the "
                              "keyboard gui automatically");
                return false;
            }

            const auto& descriptor = paramDesc.GetDescriptor (firstId + k - 1);
            // Only the note family passes mustTransmit as true. The colour family is checked for
            // names and completeness alone.
            if (mustTransmit && ! descriptor.HasFlags (Flags::kFlagTransmittedToProcessor))
            {
                log.buildLog (kCategory, eLogError, "[XML] Internal Params ", descriptor.Name(),
                              " shoud be transmitted to the processor", dontTransmitHint);
                return false;
            }
        }
        return true;
    };

    if (! checkFamily (OptionalParamIds::kKeyboardNote, OptionalParamIds::kMidiNoteReservedName, true))
        return false;
    if (! checkFamily (OptionalParamIds::kNoteColor, OptionalParamIds::kMidiNoteColorReservedName, false))
        return false;

    // Every other check has passed by now, so the result depends only on the mandatory names
    // compared at the start.
    return namesRight;
}

} // namespace WrapperLib
} // namespace Quorvel
