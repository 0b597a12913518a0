/*
 * Looks up an element's signals by name, and lists and undoes the connections recorded for it.
 * GetSignal tries the object's own entries before the class's shared table, GetType builds on it,
 * and Disconnect hands the parts of a key to a temporary SignalConnector.
 */
#include "DeclarativeUI/Signals.h"

#include "DeclarativeUI/SignalConnector.h"

#include "CLog.h"

namespace Quorvel
{
namespace JuceQuorvelLib
{
namespace DeclarativeUI
{
bool Signals::GetSignal (const std::string& name, SignalInfo& out) const
{
    // A shared entry answers a pointer to this object's own signal, as a
    // registered entry holds.
    if (FindNamedEntry (mSignals, mSharedSignals, &SSharedSignal::find, const_cast<Signals&> (*this), name, out))
        return true;
    logger().buildLog ("internal", eLogWarning, "this signal is not registered: ", name);
    return false;
}

bool Signals::GetType (const std::string& name, FunctionType& out) const
{
    SignalInfo info;
    if (! GetSignal (name, info))
        return false;
    out = info.type;
    return true;
}

// The set is a copy, so a caller can Disconnect its keys while walking it.
std::set<ConnectionKey> Signals::GetConnections() const
{
    std::set<ConnectionKey> keys;
    for (const auto& entry : mConnections)
        keys.insert (entry.first);
    return keys;
}

bool Signals::Disconnect (const ConnectionKey& key)
{
    // A key taken from another object's connections is refused here, before a connector is built.
    if (std::get<0> (key) != this || std::get<2> (key) == nullptr)
        return false;
    return SignalConnector (this, std::get<2> (key)).Disconnect (std::get<1> (key), std::get<3> (key));
}

void Signals::logDuplicate (const std::string& name)
{
    logger().buildLog ("internal", eLogWarning, "signal is registered for the second time : ", name);
}

} // namespace DeclarativeUI
} // namespace JuceQuorvelLib
} // namespace Quorvel
