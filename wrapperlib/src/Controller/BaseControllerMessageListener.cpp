/*
 * Brings parameter changes over to the message thread. A change is packed with its own copy of the
 * value, and on delivery handleMessage dispatches by type: to the parameter object, to the
 * controller, or to the load of the preset manager's preset. Queued calls arrive the same way and
 * so stay in order with the changes. Without a controller a delivered message has no effect.
 */
#include "Controller/BaseControllerMessageListener.h"

#include "CLog.h"
#include "Preset/PresetManager.h"
#include "Controller/BaseController.h"

#include <cstring>

namespace Quorvel
{
namespace WrapperLib
{
namespace
{
/** A copy that owns its bytes: a float as it is, a data block into a fresh zeroed block. */
ParamValue ownedCopy (const ParamValue& value)
{
    if (value.GetType() == kType_Float)
        return ParamValue (value.GetFloat());

    ParamValue copy;
    if (value.GetType() == kType_Data)
    {
        const auto size = value.GetDataSize();
        copy.InitData (size);
        if (size > 0 && copy.GetMutableData() != nullptr)
        {
            // Zeroed first, so that a value with a size but a null data pointer still yields
            // defined bytes.
            std::memset (copy.GetMutableData(), 0, static_cast<std::size_t> (size));
            if (value.GetData() != nullptr)
                std::memcpy (copy.GetMutableData(), value.GetData(), static_cast<std::size_t> (size));
        }
        return copy;
    }

    // Neither float nor data: the mismatch is reported and the value stays as its default
    // constructor left it.
    QUORVEL_ASSERT_REPORT (false, "internal", "type is wrong");
    return copy;
}
} // namespace

BaseControllerMessageListener::PostParamMessage::PostParamMessage (Type type, ControllerId origin,
                                                                   std::uint32_t paramId, const ParamValue& value)
    : mType (type)
    , mOrigin (origin)
    , mParamId (paramId)
    , mValue (ownedCopy (value))
{
}

BaseControllerMessageListener::BaseControllerMessageListener (BaseController* controller)
    : mController (controller)
{
}

BaseControllerMessageListener::~BaseControllerMessageListener() = default;

void BaseControllerMessageListener::handleMessage (const juce::Message& message)
{
    if (const auto* call = dynamic_cast<const CallMessage*> (&message))
    {
        if (mController != nullptr && call->mCall)
            call->mCall();
        return;
    }

    const auto* change = dynamic_cast<const PostParamMessage*> (&message);
    if (change == nullptr || mController == nullptr)
        return;

    switch (change->mType)
    {
        case kTypeSetValue:
            // An id without a parameter object is dropped silently.
            if (auto* parameter = mController->GetBaseParameter (change->mParamId))
                parameter->SetValue (change->mValue, change->mOrigin);
            break;

        case kTypeSetParamFromX:
            mController->SetParamFromX (change->mOrigin, change->mParamId, change->mValue);
            break;

        case kTypeLoadPresetToLoad:
            loadPresetToLoad (change->mValue);
            break;

        default:
            break;
    }
}

void BaseControllerMessageListener::loadPresetToLoad (const ParamValue& value)
{
    auto* manager = dynamic_cast<PresetManager*> (mController->GetPresetManager());
    if (manager == nullptr)
        return;

    auto* wrapper = manager->GetPresetParamWrapper();
    if (wrapper == nullptr)
        return;

    wrapper->UpdateFlagsToLoadState();
    // The loading flag spans the whole load. No path between here and the reset at the end returns
    // early, and an added return would leave it set.
    manager->SetLoadingPreset (true, 0);
    // The preset is copied: applying it may replace the manager's preset to load.
    const auto preset = manager->GetPresetToLoad();
    wrapper->LoadAllParametersFromPreset (preset, 0);

    // A value of exactly 1.0 also makes the preset current and pushes it on the state, provided it
    // has both a name and a pack. With 0.0 the parameters are loaded all the same, but the current
    // preset stays.
    if (value.GetType() != kType_Float)
        QUORVEL_ASSERT_REPORT (false, "internal", "type is wrong");
    else if (value.GetFloat() == 1.0f && ! preset.id.name.empty() && ! preset.id.pack.empty())
    {
        manager->SetCurrentPreset (preset, 0);
        manager->PushOnCurrentState (preset);
    }

    manager->SetLoadingPreset (false, 0);
}

} // namespace WrapperLib
} // namespace Quorvel
