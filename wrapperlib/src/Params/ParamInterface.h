#pragma once

#include "Params/ControllerId.h"

#include <cstdint>
#include <string>

namespace Quorvel
{
namespace WrapperLib
{
class GuiParamController;
class IParamListener;
class ParamValue;

/** How other parts reach a parameter object (IParamManager::GetParamInterface). */
class ParamInterface
{
public:
    virtual ~ParamInterface() = default;

    /** Appends a listener; duplicates are allowed and called once per entry. */
    virtual void AddListener (IParamListener* listener) = 0;

    /** Removes the first entry of listener; false, with a warning, when absent. */
    virtual bool RemoveListener (IParamListener* listener) = 0;

    virtual const ParamValue& GetParamValue() const = 0;
    virtual const std::string& GetTitle() const = 0;
    virtual std::uint32_t GetParamId() const = 0;
    virtual float GetResetValue() const = 0;

    /** Tells every listener the current value with origin. */
    virtual void Notify (ControllerId origin) = 0;

    virtual void AddController (GuiParamController* controller) = 0;
    virtual void RemoveController (GuiParamController* controller) = 0;

    /** Lets the concrete parameter apply a value that was just stored. */
    virtual void SetValueSpecialized (const ParamValue& value, ControllerId origin) = 0;

    virtual void SetTitle (const std::string& title) = 0;
    virtual void SetResetValue (float value) = 0;

    /** Tells every listener value without storing it (hardware take-over display). */
    virtual void NotifyFakeValue (const ParamValue& value, ControllerId origin) = 0;
};

} // namespace WrapperLib
} // namespace Quorvel
