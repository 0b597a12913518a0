/*
 * Links a widget to one parameter through the manager. Edits leave under mControllerId, and
 * changes from other origins come back through ParamChangedNotification, which picks the model or
 * the hardware update. The manager is held by reference and used in the destructor, so it has to
 * outlive the controller.
 */
#include "Params/GuiParamController.h"

#include "Params/IParamManager.h"
#include "Params/ParamInterface.h"

namespace Quorvel
{
namespace WrapperLib
{
GuiParamController::GuiParamController (IParamManager& manager, std::uint32_t paramId, void* context)
    : mManager (manager)
    , mParamId (paramId)
    , mControllerId (kControllerIdHost)
    , mContext (context)
{
    // No value is shown yet, because the derived class's update methods cannot be reached during
    // base construction; UpdateFromModel can do it afterwards.
    mControllerId = mManager.RegisterControllerAndGetId (mParamId, this);
}

GuiParamController::~GuiParamController()
{
    mManager.UnregisterController (mParamId, this);
}

void GuiParamController::ParamChangedNotification (std::uint32_t paramId, const ParamValue& value,
                                                   ControllerId origin)
{
    if (origin == mControllerId || paramId != mParamId)
        return;

    if (origin == kControllerIdHardwareDisplay)
        UpdateControllerFromHardwareValue (&value);
    else
        UpdateControllerFromModel (&value);
}

void GuiParamController::ChangeParamId (std::uint32_t paramId)
{
    // Unregistering needs the old mParamId, so the new one is stored only after both calls;
    // mControllerId is replaced as well.
    mManager.UnregisterController (mParamId, this);
    mControllerId = mManager.RegisterControllerAndGetId (paramId, this);
    mParamId = paramId;
    UpdateControllerFromModel (&mManager.GetParamInterface (paramId)->GetParamValue());
}

void GuiParamController::UpdateFromModel()
{
    UpdateControllerFromModel (&mManager.GetParamInterface (mParamId)->GetParamValue());
}

bool GuiParamController::SetParamValueAndNotify (const ParamValue& value)
{
    return mManager.SetParamFromX (mControllerId, mParamId, value);
}

void GuiParamController::SetParamEditionStart()
{
    mManager.SetParamEditionStart (mControllerId, mParamId);
}

void GuiParamController::SetParamEditionEnd()
{
    mManager.SetParamEditionEnd (mControllerId, mParamId);
}

} // namespace WrapperLib
} // namespace Quorvel
