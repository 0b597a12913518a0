#pragma once

#include <base/source/fobject.h>
#include <pluginterfaces/vst/ivstmessage.h>

#include <atomic>
#include <thread>

namespace Quorvel
{
namespace TestHost
{

/** Stands between two connection points, as hosts do, so that neither side
    holds the other directly: the source connects to the proxy, the proxy passes
    the source's messages on to the destination.

    Messages are passed on from whatever thread sends them; the proxy counts
    those that do not come from the thread that made it, so a test can check
    that a plug-in keeps its messages on the message thread.
*/
class ConnectionProxy : public Steinberg::FObject
    , public Steinberg::Vst::IConnectionPoint
{
public:
    explicit ConnectionProxy (Steinberg::Vst::IConnectionPoint* source);
    ~ConnectionProxy() override;

    /** Disconnects from both sides if still connected. */
    void disconnectBoth();

    bool isConnected() const { return destination != nullptr; }
    int messagesForwarded() const { return forwarded.load(); }
    int messagesFromOtherThreads() const { return fromOtherThreads.load(); }

    //---from IConnectionPoint---
    /** Connects the source to this proxy and this proxy to other. */
    Steinberg::tresult PLUGIN_API connect (Steinberg::Vst::IConnectionPoint* other) override;
    Steinberg::tresult PLUGIN_API disconnect (Steinberg::Vst::IConnectionPoint* other) override;
    /** Passes the message to the destination; kResultFalse when not connected. */
    Steinberg::tresult PLUGIN_API notify (Steinberg::Vst::IMessage* message) override;

    OBJ_METHODS (ConnectionProxy, Steinberg::FObject)
    REFCOUNT_METHODS (Steinberg::FObject)
    DEFINE_INTERFACES
    DEF_INTERFACE (Steinberg::Vst::IConnectionPoint)
    END_DEFINE_INTERFACES (Steinberg::FObject)

private:
    Steinberg::IPtr<Steinberg::Vst::IConnectionPoint> source;
    Steinberg::IPtr<Steinberg::Vst::IConnectionPoint> destination;
    const std::thread::id owningThread;
    std::atomic<int> forwarded{0};
    std::atomic<int> fromOtherThreads{0};
};

} // namespace TestHost
} // namespace Quorvel
