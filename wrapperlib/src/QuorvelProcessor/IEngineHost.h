#pragma once

#include "Params/IParametersModifier.h"

#include <cstdint>

namespace Quorvel
{
namespace WrapperLib
{
/** What the engine queues need of the audio processor that owns them: its
    parameter model, its link to the edit controller and the state flags the
    20 ms pump looks at. The audio processor implements it; tests use a fake.

    Every call comes from the message thread. */
class IEngineHost
{
public:
    virtual ~IEngineHost() = default;

    /** The processor's parameter model (values and descriptions of the three slots). */
    virtual IParametersModifier& GetParametersModifier() = 0;

    /** Hands one value to the connected edit controller; false (logged by the
        processor) when it could not be sent. */
    virtual bool SendParameterToController (const void* data, std::uint32_t size, std::uint32_t paramId) = 0;

    /** Reads a parameter's value back from the slot's engine and forwards it to
        the controller when it differs from the model. */
    virtual void SendEngineValueToController (std::uint32_t slot, std::uint32_t paramId) = 0;

    /** True while the processor is connected to its edit controller. */
    virtual bool IsConnectedToController() const = 0;

    /** True while a state or preset is being applied to the processor. */
    virtual bool IsLoadingState() const = 0;

    /** The processor's current step of the controller-processor synchronisation. */
    virtual IParametersModifier::ESynchroState GetSynchroState() const = 0;

    /** Called on every tick of the data pump, before anything is sent; lets the
        host end waits that must not last. Nothing by default. */
    virtual void OnDataPumpTick() {}
};

} // namespace WrapperLib
} // namespace Quorvel
