/*
 * Builds a component and its controller step by step and takes them down again. create() first
 * destroys an earlier instance, and a step that makes it give up goes through fail(), which runs
 * the same destroy(). The two initialised flags tell destroy() which objects are due a
 * terminate(), so they have to be set before fail() is called.
 */
#include "TestHost/PluginInstance.h"

#include <public.sdk/source/common/memorystream.h>

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace Quorvel
{
namespace TestHost
{

PluginInstance::~PluginInstance()
{
    destroy();
}

bool PluginInstance::fail (const std::string& message)
{
    destroy();
    lastError = message;
    return false;
}

bool PluginInstance::create (IPluginFactory& factory, const TUID componentClass,
                             FUnknown* hostContext, IComponentHandler* handler, bool requireController)
{
    destroy();
    lastError.clear();

    void* obj = nullptr;
    if (factory.createInstance (componentClass, IComponent::iid, &obj) != kResultOk || obj == nullptr)
        return fail ("the factory could not create the component");

    // owned() takes over the reference that createInstance() returned, without adding one.
    componentPtr = owned (static_cast<IComponent*> (obj));

    if (componentPtr->initialize (hostContext) != kResultOk)
    {
        // Hosts still terminate a component whose initialize failed.
        componentInitialised = true;
        return fail ("the component's initialize failed");
    }

    componentInitialised = true;
    processorPtr = FUnknownPtr<IAudioProcessor> (componentPtr);

    // A single-object plug-in is its own controller.
    controllerPtr = FUnknownPtr<IEditController> (componentPtr);
    // When true, destroy() skips the controller's terminate(), because the component's terminate()
    // reaches the same object.
    controllerIsComponent = controllerPtr != nullptr;

    if (controllerPtr == nullptr)
    {
        TUID controllerClass{};
        // obj still holds the component, so it is cleared for the null check below to speak for
        // the controller.
        obj = nullptr;

        if (componentPtr->getControllerClassId (controllerClass) == kResultOk
            && factory.createInstance (controllerClass, IEditController::iid, &obj) == kResultOk && obj != nullptr)
        {
            controllerPtr = owned (static_cast<IEditController*> (obj));

            if (controllerPtr->initialize (hostContext) != kResultOk)
            {
                // Set on failure too, so that fail() terminates the controller and then the
                // component.
                controllerInitialised = true;
                return fail ("the controller's initialize failed");
            }

            controllerInitialised = true;
            connect();
        }
        else if (requireController)
        {
            return fail ("the factory could not create the component's controller");
        }
    }

    if (controllerPtr != nullptr && handler != nullptr)
        controllerPtr->setComponentHandler (handler);

    // A state that cannot be handed over is not reported; create() still answers true.
    transferState();
    return true;
}

void PluginInstance::connect()
{
    FUnknownPtr<IConnectionPoint> componentPoint (componentPtr);
    FUnknownPtr<IConnectionPoint> controllerPoint (controllerPtr);

    // If either side lacks a connection point, both proxies stay null and create() carries on.
    if (componentPoint == nullptr || controllerPoint == nullptr)
        return;

    toController = owned (new ConnectionProxy (componentPoint));
    toComponent = owned (new ConnectionProxy (controllerPoint));

    toController->connect (controllerPoint);
    toComponent->connect (componentPoint);
}

void PluginInstance::transferState()
{
    if (controllerPtr == nullptr || controllerIsComponent)
        return;

    auto stream = owned (new MemoryStream());

    if (componentPtr->getState (stream) == kResultOk)
    {
        // Writing leaves the stream's position at its end; without the rewind the controller would
        // find nothing to read.
        stream->seek (0, IBStream::kIBSeekSet, nullptr);
        controllerPtr->setComponentState (stream);
    }
}

void PluginInstance::destroy()
{
    // Both links are cut before either object is terminated, so the proxies carry no message to a
    // terminated one.
    if (toController != nullptr)
        toController->disconnectBoth();

    if (toComponent != nullptr)
        toComponent->disconnectBoth();

    toController = nullptr;
    toComponent = nullptr;

    if (controllerPtr != nullptr && controllerInitialised)
        controllerPtr->setComponentHandler (nullptr);

    if (controllerPtr != nullptr && controllerInitialised && ! controllerIsComponent)
        controllerPtr->terminate();

    if (componentPtr != nullptr && componentInitialised)
        componentPtr->terminate();

    controllerInitialised = false;
    componentInitialised = false;
    controllerIsComponent = false;
    // The references go after the terminate() calls, which still need the objects.
    controllerPtr = nullptr;
    processorPtr = nullptr;
    componentPtr = nullptr;
}

} // namespace TestHost
} // namespace Quorvel
