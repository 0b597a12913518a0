#pragma once

#include "TestHost/ConnectionProxy.h"

#include <pluginterfaces/base/ipluginbase.h>
#include <pluginterfaces/vst/ivstaudioprocessor.h>
#include <pluginterfaces/vst/ivstcomponent.h>
#include <pluginterfaces/vst/ivsteditcontroller.h>

#include <string>

namespace Quorvel
{
namespace TestHost
{

/** One plug-in instance as a host sets it up: the component created from the
    factory and initialised with the host context, its edit controller created
    from the class the component names, both connected through connection
    proxies, and the component's state handed to the controller.

    destroy() (and the destructor) undo it in the order hosts use: disconnect,
    terminate the controller, terminate the component, release both.
*/
class PluginInstance
{
public:
    PluginInstance() = default;
    ~PluginInstance();

    /** Creates and wires the instance; false, with error() set, when any step fails
        (what was made is torn down again). The handler, when given, is set on the
        controller after its initialize. A component whose controller class cannot
        be created is an error only when requireController is true. */
    bool create (Steinberg::IPluginFactory& factory, const Steinberg::TUID componentClass,
                 Steinberg::FUnknown* hostContext,
                 Steinberg::Vst::IComponentHandler* handler = nullptr,
                 bool requireController = true);

    /** Tears the instance down; safe to call twice. */
    void destroy();

    Steinberg::Vst::IComponent* component() const { return componentPtr; }
    Steinberg::Vst::IAudioProcessor* processor() const { return processorPtr; }
    Steinberg::Vst::IEditController* controller() const { return controllerPtr; }

    /** The proxies; null when not connected. */
    ConnectionProxy* componentToController() const { return toController; }
    ConnectionProxy* controllerToComponent() const { return toComponent; }

    const std::string& error() const { return lastError; }

private:
    bool fail (const std::string& message);
    void connect();
    void transferState();

    Steinberg::IPtr<Steinberg::Vst::IComponent> componentPtr;
    Steinberg::IPtr<Steinberg::Vst::IAudioProcessor> processorPtr;
    Steinberg::IPtr<Steinberg::Vst::IEditController> controllerPtr;
    Steinberg::IPtr<ConnectionProxy> toController, toComponent;
    bool componentInitialised = false;
    bool controllerInitialised = false;
    bool controllerIsComponent = false;
    std::string lastError;

    PluginInstance (const PluginInstance&) = delete;
    PluginInstance& operator= (const PluginInstance&) = delete;
};

} // namespace TestHost
} // namespace Quorvel
