// The controller's parameter values and its link with the processor: reading
// and writing values, finding parameter objects, the messages both ways, and
// the message-thread hop every change goes through.

#include "Controller/BaseController.h"

#include "CLog.h"
#include "Params/ParamIdSpace.h"
#include "Params/ParamValueChecks.h"
#include "Preset/PresetManager.h"
#include "VST3/HostCallGuard.h"
#include "VST3/SteinbergMessageHelper.h"
#include "VST3/linux/PluginMessageThread.h"

#include <cmath>
#include <cstring>
#include <stdexcept>

namespace Quorvel
{
namespace WrapperLib
{
using namespace Steinberg;

namespace
{
/** The value a message or a caller hands over, checked against its descriptor
    (see MakeValueFromBytes), and a MIDI assignment change at least one whole
    record long. False, with the reason in why, when it must be refused. */
bool makeCheckedValue (const ParameterDescriptor& descriptor, std::uint32_t paramId, const void* data,
                       std::uint32_t size, ParamValue& out, const char*& why)
{
    // The general check runs first and fills both the value and the reason; the second check only
    // adds a lower limit for one id.
    if (! MakeValueFromBytes (descriptor, data, size, out, why))
        return false;

    // A change sent as a float is exempt. In any other type, data shorter than one record is
    // refused, so a reader of the value can count on a whole record being there.
    if (paramId == BaseController::kMidiAssignmentChangedId && descriptor.mData.GetType() != kType_Float
        && (data == nullptr || size < MidiAssignChangedData::kRecordSize))
    {
        why = "a MIDI assignment change needs a whole record";
        return false;
    }
    return true;
}
} // namespace

//==============================================================================
BaseParameter* BaseController::GetBaseParameter (std::uint32_t paramId) const
{
    // Finds the object behind an id, or null. The proxy turns the id into a slot and an index.
    // Internal parameters and those of slots above 0 are then found by index, slot 0's VST
    // parameters by id in the SDK container.
    BaseParameter* result = nullptr;
    try
    {
        std::uint32_t index = 0;
        std::uint32_t slot = 0;
        // The slot is checked against mSlots because the proxy's answer is used as an index right
        // after.
        if (GetInstrumentParamDescProxy().GetSlotParamIdxFromParamId (paramId, index, slot) && slot < mSlots.size())
        {
            const auto& data = mSlots[slot];
            if (ParamIdSpace::IsInternal (paramId))
            {
                if (index < data.mInternalParameters.size())
                    result = data.mInternalParameters[index].get();
            }
            else if (slot == 0)
            {
                // The const_cast only lets this const method call the container's lookup; nothing
                // is changed. An object that is not a VstParam gives null.
                result = dynamic_cast<VstParam*> (
                    const_cast<Vst::ParameterContainer&> (parameters).getParameter (paramId));
            }
            else if (index < data.mVstParameters.size())
            {
                result = data.mVstParameters[index].get();
            }
        }
    }
    catch (...)
    {
        // An exception during the lookup counts as not found, so callers have one failure to
        // handle: null.
        result = nullptr;
    }

    // The failure is logged here, so callers need not log it again. Reading mSlots[0] relies on at
    // least one slot existing.
    if (result == nullptr)
    {
        const auto internalCount = mSlots[0].mInternalParameters.size();
        const auto vstCount = const_cast<Vst::ParameterContainer&> (parameters).getParameterCount();
        logger().buildLog ("internal", eLogError, "Error on read parameters ", "\n[LOG] ## inParamId = ", paramId,
                           "\n[LOG] ## InternalParamIds::GetParamIndex(inParamId) = ",
                           paramId & ~ParamIdSpace::kInternalFlag,
                           "\n[LOG] ## mSlots[0].mInternalParameters.size() = ", internalCount,
                           "\n[LOG] ## parameters.getParameterCount() = ", vstCount);
    }
    return result;
}

float BaseController::GetVstParameterValue (std::uint32_t paramId) const
{
    const auto* parameter = GetBaseParameter (paramId);
    // -1 is the answer for a parameter that cannot be found.
    if (parameter == nullptr)
        return -1.0f;
    return parameter->GetParamValue().GetValue();
}

void BaseController::GetInternalParamDataAndSize (std::uint32_t paramId, std::uint32_t& size, const void*& data) const
{
    const auto* parameter = GetBaseParameter (paramId);
    // An unknown parameter gives size 0 and a null pointer, so both outputs are set on this path
    // too.
    if (parameter == nullptr)
    {
        size = 0;
        data = nullptr;
        return;
    }

    if (! GetValueBytes (parameter->GetParamValue(), size, data))
        logger().buildLog ("internal", eLogError, "type is wrong");
}

// True means the value passed its checks and was handed to postMessage, not that it has been
// applied: from another thread it is still in the queue. A refused value is logged and changes
// nothing.
bool BaseController::SetInternalValue (std::uint32_t paramId, std::uint32_t size, const void* data, ControllerId origin)
{
    const auto& descriptor = GetDescriptor (paramId);
    // An empty name marks a descriptor that was never filled in, so its type and size cannot be
    // used to check the data.
    if (descriptor.Name().empty())
    {
        logger().buildLog ("internal", eLogError, QUORVEL_HERE, "descriptor is not initialized");
        return false;
    }

    ParamValue value;
    const char* why = "";
    if (! makeCheckedValue (descriptor, paramId, data, size, value, why))
    {
        const auto inByteSize = size;
        const auto descSize = descriptor.mData.GetDataSize();
        logger().buildLog ("state", eLogError, QUORVEL_HERE, why, QUORVEL_VAR (inByteSize), QUORVEL_VAR (descSize),
                           QUORVEL_VAR (paramId));
        return false;
    }

    postMessage (kParamMessageSetFromOutside, origin, paramId, value);
    return true;
}

// There is no result: a refused value is logged and dropped. Unlike SetInternalValue, this also
// requires the parameter object to exist before it posts.
void BaseController::SetVstValue (std::uint32_t paramId, float value, ControllerId origin)
{
    if (GetDescriptor (paramId).Name().empty())
    {
        logger().buildLog ("internal", eLogError, QUORVEL_HERE, "descriptor is not initialized");
        return;
    }
    if (GetBaseParameter (paramId) == nullptr)
    {
        logger().buildLog ("internal", eLogError, QUORVEL_HERE, "local value not initialized");
        return;
    }
    // NaN compares false with every number, so a later range test could let it through. It is
    // stopped here, along with the infinities.
    if (! std::isfinite (value))
    {
        logger().buildLog ("parameters", eLogError, QUORVEL_HERE, "a value that is not a finite number is refused, id ",
                           paramId);
        return;
    }
    postMessage (kParamMessageSetFromOutside, origin, paramId, ParamValue (value));
}

//==============================================================================
void BaseController::postMessage (ParamMessageType type, ControllerId origin, std::uint32_t paramId,
                                  const ParamValue& value)
{
    // Without a listener the change is dropped without a log entry.
    if (mMessageListener == nullptr)
        return;

    // Asks for the manager without creating one, because JUCE would tie a new manager to the
    // calling thread. With no manager, the message is queued as it is from a foreign thread.
    auto* manager = juce::MessageManager::getInstanceWithoutCreating();
    if (manager == nullptr || ! manager->isThisTheMessageThread())
    {
        // The queue takes over the new message. A change made on the message thread is handled at
        // once, so it can overtake one queued earlier from another thread.
        mMessageListener->postMessage (new BaseControllerMessageListener::PostParamMessage (type, origin, paramId, value));
        return;
    }

    // Handled at once; the message is reference counted, so it lives on the heap all the same.
    const juce::Message::Ptr message (new BaseControllerMessageListener::PostParamMessage (type, origin, paramId, value));
    // The handler runs before postMessage returns, so a caller on the message thread finds the
    // change already handled, and must expect whatever the handler sets off to happen inside its
    // own call.
    mMessageListener->handleMessage (*message);
}

//==============================================================================
bool BaseController::SendParameterToProcessor (const void* data, std::uint32_t size, std::uint32_t paramId)
{
    const auto& descriptor = GetDescriptor (paramId);
    // The id without its internal flag is used only in the log texts; the message carries the full
    // id.
    const auto idx = paramId & ~ParamIdSpace::kInternalFlag;

    if (descriptor.Name().empty())
    {
        logger().buildLog ("description", eLogError, "BC::paramid descriptor not found - idx = ", idx, " name : ",
                           descriptor.Name());
        return false;
    }
    // Data shorter than the descriptor's size is let through; only longer or missing data is
    // refused.
    if (data == nullptr || size > descriptor.mData.GetDataSize())
    {
        logger().buildLog ("description", eLogError, "BC::incoherent datasizeof no data - idx = ", idx, " name : ",
                           descriptor.Name());
        return false;
    }
    // Only parameters flagged for the processor may cross. The synchronisation parameter needs
    // this flag too, since setState and finishStateSynchronisation send it through here.
    if (! descriptor.HasFlags (ParameterDescriptor::kFlagTransmittedToProcessor))
    {
        logger().buildLog ("message", eLogError, "BC::this message should not be send to the processor - idx = ", idx,
                           " name : ", descriptor.Name());
        return false;
    }

    // The message is requested from the host first. If the host supplies none, the SDK's own
    // HostMessage takes its place. In both cases owned takes over the first reference, so the
    // message is released on each way out.
    IPtr<Vst::IMessage> message = owned (allocateMessage());
    if (message == nullptr)
        message = owned (static_cast<Vst::IMessage*> (new Vst::HostMessage()));
    if (! SteinbergMessageHelper::ParamDataToSteinbergMessage (paramId, data, size, *message, *mAttributeList))
    {
        logger().buildLog ("message", eLogError, "BC::could not convert data to steinberg msg - idx = ", idx,
                           " name : ", descriptor.Name());
        return false;
    }
    // This fails when no processor is connected, among other reasons. The value is not kept for a
    // later attempt.
    if (sendMessage (message) != kResultOk)
    {
        logger().buildLog ("message", eLogError, "BC::could not send steinberg msg - idx = ", idx, " name : ",
                           descriptor.Name());
        return false;
    }
    return true;
}

tresult PLUGIN_API BaseController::connect (Vst::IConnectionPoint* other)
{
    return HostCallGuard::run ("init", "connect", tresult (kResultFalse), [&]() -> tresult
                               {
    const PluginMessageThread::ScopedAccess access;
    logger().buildLog ("init", eLogDebug, QUORVEL_HERE_AS ("connect"), "BaseController connect()\n");
    // The base class stores the other side as the peer, and sendMessage needs that peer, so this
    // has to come before the message below.
    const auto result = EditControllerEx1::connect (other);

    if (JuceQuorvelLib::GetStandardFolderName (JuceQuorvelLib::InstrumentId (1)) == "Tone Field 2")
    {
        // This is the address of a member of this controller, so it is valid only as long as the
        // controller lives.
        mControllerToProcessor.mParamMappingMgr = &mParamMappingMgr;
        IPtr<Vst::IMessage> message = owned (allocateMessage());
        if (message == nullptr)
            message = owned (static_cast<Vst::IMessage*> (new Vst::HostMessage()));
        // A failure to pack or send this extra message does not undo the connection made above.
        if (! SteinbergMessageHelper::ControllerToProcessorToSteinbergMessage (mControllerToProcessor, *message))
            return kResultOk;
        if (sendMessage (message) != kResultOk)
            logger().buildLog ("message", eLogError, "BC::could not send steinberg ControllerToProcessor");
    }
    return result; });
}

tresult PLUGIN_API BaseController::disconnect (Vst::IConnectionPoint* other)
{
    return HostCallGuard::run ("exit", "disconnect", tresult (kResultFalse), [&]() -> tresult
                               {
    const PluginMessageThread::ScopedAccess access;
    logger().buildLog ("exit", eLogDebug, QUORVEL_HERE_AS ("disconnect"), "BaseController::disconnect()\n");
    return EditControllerEx1::disconnect (other); });
}

// A message is first tried as parameter data. If it is that, the result tells whether
// ApplyParameterFromProcessor took it; anything else is left to the base class, whose refusal
// becomes kResultFalse.
tresult PLUGIN_API BaseController::notify (Vst::IMessage* message)
{
    const PluginMessageThread::ScopedAccess access;
    return HostCallGuard::run ("message", "notify", kResultFalse, [&]() -> tresult
                               {
        if (message == nullptr)
        {
            logger().buildLog ("message", eLogError, "input message ptr is null");
            return kResultFalse;
        }

        std::uint32_t paramId = 0;
        const void* data = nullptr;
        std::size_t size = 0;
        if (SteinbergMessageHelper::SteinbergMessageToParamData (*message, paramId, data, size))
        {
            // The size is tested before it is narrowed to 32 bits. Without the test, 4294967297
            // bytes would turn into 1 and pass as a short value.
            const bool applied = size <= 0xFFFFFFFFu
                && ApplyParameterFromProcessor (data, static_cast<std::uint32_t> (size), paramId);
            // The base class sees parameter messages too, but its answer is ignored because the
            // value has already been dealt with.
            EditControllerEx1::notify (message);
            return applied ? kResultOk : kResultFalse;
        }

        if (EditControllerEx1::notify (message) != kResultOk)
        {
            logger().buildLog ("message", eLogError, "could not convert message");
            return kResultFalse;
        }
        return kResultOk; });
}

// True means that the message needs no complaint, which includes values dropped on purpose: before
// initialisation, while a state loads, or for other slots while the engine loads. False is kept
// for missing or refused data and for an id without a slot.
bool BaseController::ApplyParameterFromProcessor (const void* data, std::uint32_t size, std::uint32_t paramId)
{
    if (data == nullptr)
    {
        logger().buildLog ("internal", eLogError, "feedback data parameter of applyprocessing feedback is null");
        return false;
    }

    if (! IsInitialised())
    {
        logger().buildLog ("internal", eLogError, "[P->C] do not process as Controller not yet initialized [Id:",
                           paramId, "]");
        return true;
    }

    const auto& descriptor = GetDescriptor (paramId);
    ParamValue value;
    const char* why = "";
    // The name is tested first, so for an unfilled descriptor the value check does not run and the
    // logged reason stays empty.
    if (descriptor.Name().empty() || ! makeCheckedValue (descriptor, paramId, data, size, value, why))
    {
        logger().buildLog ("message", eLogError, QUORVEL_HERE, "[P->C] value refused [Id:", paramId, "] size ", size,
                           " : ", why);
        return false;
    }

    // This comes before the loading test on purpose. The processor's report arrives while
    // mIsLoadingState is still set, so testing that first would drop the report and leave only the
    // timeout to end the wait. Once finishStateSynchronisation has cleared the flag, the report
    // itself goes on and is posted like any other value.
    std::uint32_t synchroId = 0;
    if (GetOptionalParamId (OptionalParamIds::kStateSynchronisation, synchroId, 0) && paramId == synchroId
        && mStateSyncStatus == 2 && value.GetType() == kType_Float
        && value.GetFloat() == GetSynchroStateValue (kSynchroStep4))
    {
        logger().buildLog ("state", eLogNotice, "[SYNCHRO] C<-P : Processor done");
        finishStateSynchronisation (false);
    }

    // What the processor sends during a restore may still describe the old state, so it is dropped
    // but counted as handled.
    if (mIsLoadingState)
    {
        logger().buildLog ("internal", eLogNotice, "[P->C] do not process as Controller is loading its state [Id:",
                           paramId, "][State Status ", mStateSyncStatus, "]");
        return true;
    }

    // While the engine loads, only slot 0's values go on; those of other slots are dropped and
    // answered with true.
    if (auto* manager = dynamic_cast<PresetManager*> (mPresetManager.get()); manager != nullptr && manager->IsLoadingEngine())
    {
        std::uint32_t slot = 0;
        if (! GetInstrumentParamDescProxy().GetSlotIdFromParamId (paramId, slot))
        {
            logger().buildLog ("internal", eLogError, "[P->C] cannot find slot id associated to parameter [Id:",
                               paramId, "]");
            return false;
        }
        if (slot != 0)
        {
            logger().buildLog ("internal", eLogNotice,
                               "[P->C] do not process other parameter than slot 0 during engine loading [Id:", paramId,
                               "][SlotId:", slot, "]");
            return true;
        }
    }

    // Checked before posting, so that no message is sent for a parameter without an object.
    // GetBaseParameter has already logged the details.
    if (GetBaseParameter (paramId) == nullptr)
    {
        const auto inId = paramId;
        logger().buildLog ("process", eLogError, "can' t apply param ", QUORVEL_VAR (inId), " as parameter is not found ",
                           QUORVEL_HERE);
        return true;
    }

    logger().buildLog ("parameters", eLogDebug, "BaseController::Apply internal parameter (Proc->Cont) ", paramId,
                       " name:", descriptor.Name());

    // From here the change goes through the message-thread hop. When notify runs on another
    // thread, the value is applied after this method has returned.
    postMessage (kParamMessageSetValue, kControllerIdPlugIn, paramId, value);

    std::uint32_t programChangeId = 0;
    // A program change from the processor is posted a second time as a change from outside, after
    // the plain value. The first message alone would treat it as ordinary feedback from the
    // processor.
    if (GetReservedParamId (VSTParamIds::kProgramChange, programChangeId, 0) && paramId == programChangeId)
        postMessage (kParamMessageSetFromOutside, kControllerIdPlugIn, paramId, value);

    return true;
}

} // namespace WrapperLib
} // namespace Quorvel
