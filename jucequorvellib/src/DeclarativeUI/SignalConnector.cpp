/*
 * Connects and disconnects signals and slots that are looked up by name, with function types known
 * only at run time. The public calls first resolve both names through CheckConnection, then
 * dispatch turns the run-time type into a template argument and runs the typed overload. Live
 * connections are stored in the source's mConnections, keyed by both objects and both names, which
 * is how a duplicate is refused and a later disconnect finds its entry. Failures are logged and
 * mostly reported as false.
 */
#include "DeclarativeUI/SignalConnector.h"

#include "CLog.h"

#include <mutex>

namespace Quorvel
{
namespace JuceQuorvelLib
{
namespace DeclarativeUI
{
namespace
{
// Wraps the typed member in a class template because dispatch takes its operation as a template
// template parameter, which a member function template cannot be.
template <class F>
struct ConnectOperation
{
    static bool run (SignalConnector& connector, Signals& source, Slots& destination, const SignalInfo& signal,
                     const SignalInfo& slot)
    {
        return connector.Connect<F> (source, destination, signal, slot);
    }
};

template <class F>
struct DisconnectOperation
{
    static bool run (SignalConnector& connector, Signals& source, Slots& destination, const SignalInfo& signal,
                     const SignalInfo& slot)
    {
        return connector.Disconnect<F> (source, destination, signal, slot);
    }
};
} // namespace

bool SignalConnector::CheckConnection (const std::string& signalName, const std::string& slotName,
                                       SignalInfo& signalOut, SignalInfo& slotOut)
{
    // The null test comes first, so a connector without a source reports a missing signal instead
    // of dereferencing it. The destination is handled likewise below.
    if (mSource == nullptr || ! mSource->GetSignal (signalName, signalOut))
    {
        logger().buildLog ("description", eLogError, "The signal ", signalName, " does not exist in this component");
        return false;
    }
    if (mDestination == nullptr || ! mDestination->GetSlot (slotName, slotOut))
    {
        logger().buildLog ("description", eLogError, "The slot ", slotName, " does not exist in this component");
        return false;
    }
    // Equal types are required because dispatch picks the function type from the signal alone and
    // applies it to the slot as well.
    if (signalOut.type != slotOut.type)
    {
        logger().buildLog ("description", eLogError, "The signal type ", GetFunctionTypeString (signalOut.type),
                           " is not compatible with the slot type ", GetFunctionTypeString (slotOut.type));
        return false;
    }
    return true;
}

// Needs a successful CheckConnection beforehand, since both pointers are dereferenced without a
// test. One switch serves both operations, so a new signal type needs one new case:
// e_void_int_float, for example, selects void (int, float) for connecting and disconnecting alike.
template <template <class> class Operation>
bool SignalConnector::dispatch (const SignalInfo& signal, const SignalInfo& slot)
{
    Signals& source = *mSource;
    Slots& destination = *mDestination;
    switch (static_cast<int> (signal.type))
    {
        case e_void_void:
            return Operation<void()>::run (*this, source, destination, signal, slot);
        case e_void_int:
            return Operation<void (int)>::run (*this, source, destination, signal, slot);
        case e_void_int_int:
            return Operation<void (int, int)>::run (*this, source, destination, signal, slot);
        case e_void_int_float:
            return Operation<void (int, float)>::run (*this, source, destination, signal, slot);
        case e_void_string:
            return Operation<void (const std::string&)>::run (*this, source, destination, signal, slot);
        case e_void_string_string:
            return Operation<void (const std::string&, const std::string&)>::run (*this, source, destination,
                                                                                  signal, slot);
        case e_void_string_int:
            return Operation<void (const std::string&, int)>::run (*this, source, destination, signal, slot);
        case e_void_double:
            return Operation<void (double)>::run (*this, source, destination, signal, slot);
        case e_void_double_double:
            return Operation<void (double, double)>::run (*this, source, destination, signal, slot);
        default:
            logger().buildLog ("description", eLogError, "This signal type does not exist");
            return false;
    }
}

bool SignalConnector::Connect (const std::string& signalName, const std::string& slotName)
{
    SignalInfo signal, slot;
    if (! CheckConnection (signalName, slotName, signal, slot))
        return false;
    return dispatch<ConnectOperation> (signal, slot);
}

// Both names must still resolve and their types agree, just as for connecting; otherwise the
// stored connection is not looked for.
bool SignalConnector::Disconnect (const std::string& signalName, const std::string& slotName)
{
    SignalInfo signal, slot;
    if (! CheckConnection (signalName, slotName, signal, slot))
        return false;
    return dispatch<DisconnectOperation> (signal, slot);
}

template <class F>
bool SignalConnector::Connect (Signals& source, Slots& destination, const SignalInfo& signal, const SignalInfo& slot)
{
    // This form of any_cast throws boost::bad_any_cast when the held type differs, so the test
    // below concerns a stored null pointer.
    auto* signalObject = boost::any_cast<SignalOf<F>*> (signal.value);
    if (signalObject == nullptr)
    {
        logger().buildLog ("internal", eLogError, "any_cast<boost::signals2::signal<??? *> failed ");
        return false;
    }
    // The slot is copied out as a std::function; an empty one is refused here, before it can be
    // connected and called.
    std::function<F> function = boost::any_cast<std::function<F>> (slot.value);
    if (! function)
    {
        logger().buildLog ("internal", eLogError, "any_cast<boost::signals2::slot<??? *> failed ");
        return false;
    }

    // One signal may feed several slots, as each pair has its own key. Connecting the same pair
    // twice returns false, which keeps the slot from running twice per emission.
    ConnectionKey key{&source, signal.name, &destination, slot.name};
    if (source.mConnections.count (key) != 0)
    {
        logger().buildLog ("internal", eLogError, "connection already exists");
        return false;
    }
    // signals2 guards its slot list with the signal's own mutex during connect.
    source.mConnections.emplace (std::move (key), signalObject->connect (function, boost::signals2::at_back));
    return true;
}

template <class F>
bool SignalConnector::Disconnect (Signals& source, Slots& destination, const SignalInfo& signal,
                                  const SignalInfo& slot)
{
    const ConnectionKey key{&source, signal.name, &destination, slot.name};
    const auto found = source.mConnections.find (key);
    if (found == source.mConnections.end())
    {
        // Logged as a notice rather than an error; a second disconnect of the same pair ends here
        // and changes nothing.
        logger().buildLog ("internal", eLogNotice, "connection does not exist");
        return false;
    }
    // The connection is reached through the map entry, so it is cut before erase invalidates the
    // iterator. With the entry gone, the same pair can be connected again.
    found->second.disconnect();
    source.mConnections.erase (found);
    return true;
}

} // namespace DeclarativeUI
} // namespace JuceQuorvelLib
} // namespace Quorvel
