#pragma once

#include "Params/IParamListener.h"

#include <cstdint>

namespace Quorvel
{
namespace WrapperLib
{
class IParamManager;

/** The GUI side of one parameter: registers with the manager for its own origin
    id, sends a widget's edits under that id, and hands every other change of its
    parameter to the widget. Changes that carry its own id are its own echo and
    are ignored. */
class GuiParamController : public IParamListener
{
public:
    /** Registers with the manager; context (the widget) is passed back to the manager's GUI hooks. */
    GuiParamController (IParamManager& manager, std::uint32_t paramId, void* context);

    /** Unregisters from the manager. */
    ~GuiParamController() override;

    void ParamChangedNotification (std::uint32_t paramId, const ParamValue& value, ControllerId origin) override;

    /** Shows a value of the model in the widget. */
    virtual void UpdateControllerFromModel (const ParamValue* value) = 0;

    /** Shows a hardware controller's position that is not (yet) the model's value. */
    virtual void UpdateControllerFromHardwareValue (const ParamValue*) {}

    /** Moves the controller to another parameter and shows its value. */
    void ChangeParamId (std::uint32_t paramId);

    /** Pushes the parameter's current value to the widget. */
    void UpdateFromModel();

    /** A widget's edit, sent under the controller's own id. */
    bool SetParamValueAndNotify (const ParamValue& value);
    void SetParamEditionStart();
    void SetParamEditionEnd();

    std::uint32_t GetParamId() const noexcept { return mParamId; }
    ControllerId GetControllerId() const noexcept { return mControllerId; }

protected:
    IParamManager& mManager;
    std::uint32_t mParamId;
    ControllerId mControllerId;
    void* mContext;

private:
    GuiParamController (const GuiParamController&) = delete;
    GuiParamController& operator= (const GuiParamController&) = delete;
};

} // namespace WrapperLib
} // namespace Quorvel
