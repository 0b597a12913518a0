#pragma once

#include "Params/ControllerId.h"

#include <cstdint>
#include <string>

namespace Quorvel
{
namespace WrapperLib
{
class IParametersModifier;
class ParamInterface;

/** What the parameter model's helpers (parameter actions, preset and samples
    managers) need of the edit controller. The controller implements it; tests
    use a fake. All calls are made on the message thread. */
class IControllerServices
{
public:
    /** restartComponent flag telling the host that parameter titles changed. */
    static constexpr std::int32_t kParamTitlesChanged = 16;

    virtual ~IControllerServices() = default;

    /** The controller's parameter model (descriptors, cached ids, values). */
    virtual IParametersModifier& GetParametersModifier() = 0;

    /** The parameter object of an id; throws std::out_of_range when there is none. */
    virtual ParamInterface* GetParamInterface (std::uint32_t paramId) const = 0;

    /** Renames a parameter; a host-visible one whose title changed makes the
        controller tell the host (restartComponent with kParamTitlesChanged). */
    virtual void SetParamDisplayName (std::uint32_t paramId, const std::string& name) = 0;

    /** Sets the value a widget resets the parameter to; the id must exist. */
    virtual void SetParamResetValue (std::uint32_t paramId, float value) = 0;

    /** Sets an internal parameter from raw bytes as an edit from outside. */
    virtual bool SetInternalValue (std::uint32_t paramId, std::uint32_t size, const void* data,
                                   ControllerId origin) = 0;

    /** Asks the host to re-read what flags name (VST3 restart flags); false when
        there is no host component handler yet. */
    virtual bool RestartComponent (std::int32_t flags) = 0;

    /** The user interface's values kept in the preferences file. */
    virtual bool GetPrefGuiValue (const std::string& name, float& value) const = 0;
    virtual void SetPrefGuiValue (const std::string& name, float value) = 0;
};

} // namespace WrapperLib
} // namespace Quorvel
