#pragma once

#include "Params/ControllerId.h"
#include "Params/InternalParamIds.h"
#include "Params/OptionalParamIds.h"
#include "Params/VSTParamIds.h"

#include <cstdint>
#include <string>

namespace Quorvel
{
namespace WrapperLib
{
class GuiParamController;
class IMidiAssignmentManager;
class ParamInterface;
class ParamValue;

/** The parameter manager seen by widgets, GUI controllers, MIDI and mapping
    code; the edit controller implements it. Edits go in through SetParamFromX
    under the caller's ControllerId; values come back through the listeners. */
class IParamManager
{
public:
    virtual ~IParamManager() = default;

    virtual IMidiAssignmentManager* GetMidiAssignmentManager() = 0;
    virtual void SetLastSelectedParameterId (std::uint32_t paramId, bool, void* context) = 0;

    /** Open and close the host's edit gesture around a widget's edit. */
    virtual void SetParamEditionStart (ControllerId origin, std::uint32_t paramId) = 0;
    virtual void SetParamEditionEnd (ControllerId origin, std::uint32_t paramId) = 0;

    /** The one entry for edits from widgets, MIDI and mappings; true when sent on. */
    virtual bool SetParamFromX (ControllerId origin, std::uint32_t paramId, const ParamValue& value) = 0;

    /** Hooks for the UI's reaction to an edit; nothing by default. */
    virtual void DoGuiReponseForParamEdit (std::uint32_t, void*) {}
    virtual void BeginGuiReponseForParamEdit (std::uint32_t, void*) {}
    virtual void EndGuiReponseForParamEdit (std::uint32_t, void*) {}

    /** Renames a parameter; nothing by default. */
    virtual void SetParamDisplayName (std::uint32_t, const std::string&) {}

    /** Sets the value a widget resets a parameter to; nothing by default. */
    virtual void SetParamResetValue (std::uint32_t, float) {}

    /** Adds controller to the parameter's listeners and hands out its own origin id. */
    virtual ControllerId RegisterControllerAndGetId (std::uint32_t paramId, GuiParamController* controller) = 0;
    virtual void UnregisterController (std::uint32_t paramId, GuiParamController* controller) = 0;

    /** The parameter object of an id; throws std::out_of_range when there is none. */
    virtual ParamInterface* GetParamInterface (std::uint32_t paramId) const = 0;

    virtual ParamInterface* GetParamInterfaceForOptionalParamId (OptionalParamIds::Optional which) const = 0;
    virtual ParamInterface* GetParamInterfaceForReservedParamId (InternalParamIds::Reserved which) const = 0;
    virtual ParamInterface* GetParamInterfaceForReservedParamId (VSTParamIds::Reserved which) const = 0;

    virtual void DebugMethod (std::uint32_t, std::uint32_t, float, void*) {}
};

} // namespace WrapperLib
} // namespace Quorvel
