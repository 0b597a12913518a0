/*
 * Keeps one parameter object per id in a map and runs reads, edits and controller registrations
 * against it. Descriptions come from the store through the proxy; building a slot turns them into
 * VstParam and InternalParam objects, and the value setters find the object, check the value and
 * then store it there. Rebuilding a slot destroys its old objects, so pointers to them and
 * controllers registered on them don't carry over. Restarts and edit gestures are only noted in
 * public lists for tests to read.
 */
#include "support/FakeController.h"

#include "Params/InternalParam.h"
#include "Params/ParamIdSpace.h"
#include "Params/ParamValueChecks.h"
#include "Params/VstParam.h"

#include <stdexcept>

namespace Quorvel
{
namespace TestSupport
{
using namespace WrapperLib;

// The map holds the one reference that new gave a VstParam; release drops it, and the object lives
// on if someone else has taken a reference.
void FakeController::ParameterDeleter::operator() (BaseParameter* parameter) const
{
    // Host-visible parameters are reference-counted SDK objects.
    if (auto* vst = dynamic_cast<VstParam*> (parameter))
        vst->release();
    else
        delete parameter;
}

FakeController::FakeController (InstrumentParamDescArray& store)
    : IParametersModifier (store)
{
    SetInitialised (true);
    // Slot 0 is built at once from what the store holds now; a store filled later needs another
    // CreateAllParameters (0). Other slots have no objects until they are set.
    CreateAllParameters (0);
}

FakeController::~FakeController() = default;

// For slot 0 the index is ignored and the call merely rebuilds.
void FakeController::SetSlotInstrument (std::uint32_t slot, std::int32_t index)
{
    if (slot != 0)
        GetInstrumentParamDescProxy().SetInstrumentIndexForSlot (slot, index);

    CreateAllParameters (slot);
}

void FakeController::removeSlotParameters (std::uint32_t slot)
{
    for (auto it = mParameters.begin(); it != mParameters.end();)
        it = ParamIdSpace::GetSlot (it->first) == slot ? mParameters.erase (it) : std::next (it);
}

void FakeController::CreateAllParameters (std::uint32_t slot)
{
    // Old objects go first: when a description of ten VST parameters gives way to one of four,
    // indices 4 to 9 would otherwise still be found.
    removeSlotParameters (slot);
    auto& proxy = GetInstrumentParamDescProxy();

    if (proxy.HasInstrumentInSlot (slot))
    {
        for (std::uint32_t i = 0; i < proxy.GetVstParametersSize (slot); ++i)
        {
            const auto id = ParamIdSpace::MakeParamId (slot, i, false);
            const auto& d = proxy.GetDescriptor (id);
            auto* parameter = new VstParam (id, d.mIsDiscrete, d.DisplayName(), d.UnitText(), d.mData.GetValue(),
                                            d.mVstFlags, d.Items(), d.mVstUnitId, d.mMapping);
            mParameters[id] = ParameterPtr (parameter);
        }

        for (std::uint32_t i = 0; i < proxy.GetInternalParametersSize (slot); ++i)
        {
            // The index starts again at 0; the last argument tells internal ids from the VST ones.
            const auto id = ParamIdSpace::MakeParamId (slot, i, true);
            mParameters[id] = ParameterPtr (new InternalParam (id, proxy.GetDescriptor (id)));
        }
    }

    // Runs for an emptied slot too, so that the cached ids follow the change.
    LoadAllOptionalParametersIds (slot);
}

BaseParameter* FakeController::FindParameter (std::uint32_t paramId) const
{
    const auto found = mParameters.find (paramId);
    return found != mParameters.end() ? found->second.get() : nullptr;
}

// An unknown id gives -1, which lies outside the normalised range 0 to 1.
float FakeController::GetVstParameterValue (std::uint32_t paramId) const
{
    const auto* parameter = FindParameter (paramId);
    return parameter != nullptr ? parameter->GetParamValue().GetValue() : -1.0f;
}

// An unknown id or a refused value changes nothing, and the caller isn't told.
void FakeController::SetVstValue (std::uint32_t paramId, float value, ControllerId origin)
{
    // The controller's route: the value comes back through SetParamFromX.
    ParamValue accepted;
    if (auto* parameter = FindParameter (paramId); parameter != nullptr && MakeAcceptedValue (paramId, ParamValue (value), accepted))
        parameter->SetValue (accepted, origin);
}

void FakeController::GetInternalParamDataAndSize (std::uint32_t paramId, std::uint32_t& size,
                                                  const void*& data) const
{
    // Set first so that an unknown id reports zero bytes and null.
    size = 0;
    data = nullptr;
    if (const auto* parameter = FindParameter (paramId))
        GetValueBytes (parameter->GetParamValue(), size, data);
}

bool FakeController::SetInternalValue (std::uint32_t paramId, std::uint32_t size, const void* data,
                                       ControllerId origin)
{
    auto* parameter = FindParameter (paramId);
    if (parameter == nullptr)
        return false;

    ParamValue value;
    const char* why = "";
    // A refusal leaves the parameter as it was; the text in why goes no further than here.
    if (! MakeValueFromBytes (GetDescriptor (paramId), data, size, value, why))
        return false;

    parameter->SetValue (value, origin);
    return true;
}

// Throws for an unknown id where FindParameter gives null, so SetParamResetValue throws as well.
ParamInterface* FakeController::GetParamInterface (std::uint32_t paramId) const
{
    if (auto* parameter = FindParameter (paramId))
        return parameter;

    throw std::out_of_range ("ParamInterface " + std::to_string (paramId) + " not found");
}

void FakeController::SetParamDisplayName (std::uint32_t paramId, const std::string& name)
{
    auto* parameter = FindParameter (paramId);
    if (parameter == nullptr || parameter->GetTitle() == name)
        return;

    parameter->SetTitle (name);

    // The title has changed in any case; only the report to the host depends on these conditions.
    // Renaming an internal parameter, for instance, adds nothing to mRestartFlags.
    if (mHasComponentHandler && ! ParamIdSpace::IsInternal (paramId) && mReady)
        RestartComponent (kParamTitlesChanged);
}

void FakeController::SetParamResetValue (std::uint32_t paramId, float value)
{
    GetParamInterface (paramId)->SetResetValue (value);
}

bool FakeController::RestartComponent (std::int32_t flags)
{
    if (! mHasComponentHandler)
        return false;

    mRestartFlags.push_back (flags);
    return true;
}

bool FakeController::GetPrefGuiValue (const std::string& name, float& value) const
{
    return mPreferences.GetPrefGuiValue (name, value);
}

void FakeController::SetPrefGuiValue (const std::string& name, float value)
{
    mPreferences.SetPrefGuiValue (name, value);
}

void FakeController::SetParamEditionStart (ControllerId, std::uint32_t paramId)
{
    mEditGestures.emplace_back (paramId, true);
}

void FakeController::SetParamEditionEnd (ControllerId, std::uint32_t paramId)
{
    mEditGestures.emplace_back (paramId, false);
}

bool FakeController::SetParamFromX (ControllerId origin, std::uint32_t paramId, const ParamValue& value)
{
    auto* parameter = FindParameter (paramId);
    if (parameter == nullptr)
        return false;

    ParamValue accepted;
    if (! FitsDescriptor (GetDescriptor (paramId), value) || ! MakeAcceptedValue (paramId, value, accepted))
        return false;

    // A value from the hardware display goes out through NotifyFakeValue but isn't stored. The
    // false means not stored, so MappingController doesn't hand it to the mapping manager.
    if (origin == kControllerIdHardwareDisplay)
    {
        parameter->NotifyFakeValue (accepted, kControllerIdHardwareDisplay);
        return false;
    }

    parameter->SetValue (accepted, origin);
    return true;
}

ControllerId FakeController::RegisterControllerAndGetId (std::uint32_t paramId, GuiParamController* controller)
{
    if (auto* parameter = FindParameter (paramId))
        parameter->AddController (controller);

    // An id is handed out even if the parameter is unknown. Ids are shared by all parameters, step
    // by two and aren't given back: first, first + 2, first + 4.
    const auto id = static_cast<ControllerId> (mNextControllerId);
    mNextControllerId += 2;
    return id;
}

void FakeController::UnregisterController (std::uint32_t paramId, GuiParamController* controller)
{
    if (auto* parameter = FindParameter (paramId))
        parameter->RemoveController (controller);
}

ParamInterface* FakeController::findCached (bool found, std::uint32_t id) const
{
    // After a failed lookup the id means nothing and must not be searched for, so found decides.
    return found ? FindParameter (id) : nullptr;
}

ParamInterface* FakeController::GetParamInterfaceForOptionalParamId (OptionalParamIds::Optional which) const
{
    std::uint32_t id = 0;
    const bool found = GetOptionalParamId (which, id, 0);
    return findCached (found, id);
}

ParamInterface* FakeController::GetParamInterfaceForReservedParamId (InternalParamIds::Reserved which) const
{
    std::uint32_t id = 0;
    const bool found = GetReservedParamId (which, id, 0);
    return findCached (found, id);
}

ParamInterface* FakeController::GetParamInterfaceForReservedParamId (VSTParamIds::Reserved which) const
{
    std::uint32_t id = 0;
    const bool found = GetReservedParamId (which, id, 0);
    return findCached (found, id);
}

} // namespace TestSupport
} // namespace Quorvel
