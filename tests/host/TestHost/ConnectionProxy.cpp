#include "TestHost/ConnectionProxy.h"

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace Quorvel
{
namespace TestHost
{

ConnectionProxy::ConnectionProxy (IConnectionPoint* sourcePoint)
    : source (sourcePoint)
    , owningThread (std::this_thread::get_id())
{
}

// While connected the source holds this proxy, so it only dies disconnected.
ConnectionProxy::~ConnectionProxy() = default;

void ConnectionProxy::disconnectBoth()
{
    if (destination != nullptr)
        disconnect (destination);
}

tresult PLUGIN_API ConnectionProxy::connect (IConnectionPoint* other)
{
    if (other == nullptr || source == nullptr)
        return kInvalidArgument;

    if (destination != nullptr)
        return kResultFalse;

    destination = other;
    const auto result = source->connect (this);

    if (result != kResultTrue)
        destination = nullptr;

    return result;
}

tresult PLUGIN_API ConnectionProxy::disconnect (IConnectionPoint* other)
{
    if (other == nullptr || other != destination)
        return kInvalidArgument;

    // Kept alive across the call: the source's disconnect may drop the last other reference.
    IPtr<FUnknown> keepAlive (static_cast<FObject*> (this));
    if (source != nullptr)
        source->disconnect (this);

    destination = nullptr;
    return kResultTrue;
}

tresult PLUGIN_API ConnectionProxy::notify (IMessage* message)
{
    if (message == nullptr)
        return kInvalidArgument;

    if (destination == nullptr)
        return kResultFalse;

    if (std::this_thread::get_id() != owningThread)
        ++fromOtherThreads;

    ++forwarded;
    return destination->notify (message);
}

} // namespace TestHost
} // namespace Quorvel
