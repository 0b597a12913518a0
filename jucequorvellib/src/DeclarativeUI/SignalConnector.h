#pragma once

#include "DeclarativeUI/Signals.h"
#include "DeclarativeUI/Slots.h"

#include <string>

namespace Quorvel
{
namespace JuceQuorvelLib
{
namespace DeclarativeUI
{
/** Joins a signal of one element to a slot of another by name, for one
    operation: built on the stack, it owns neither side. A connection is
    recorded in the source's Signals so that it can be undone later. */
class SignalConnector
{
public:
    SignalConnector (Signals* source, Slots* destination)
        : mSource (source)
        , mDestination (destination)
    {
    }
    virtual ~SignalConnector() = default;

    /** Connects the named signal to the named slot when both exist and their
        types match; every failure is logged and answers false. */
    bool Connect (const std::string& signalName, const std::string& slotName);

    /** Undoes a connection made by Connect. */
    bool Disconnect (const std::string& signalName, const std::string& slotName);

    /** Looks both names up and checks that their types match, copying both entries out. */
    bool CheckConnection (const std::string& signalName, const std::string& slotName, SignalInfo& signalOut,
                          SignalInfo& slotOut);

    /** The connection for one signature. A holder of another signature throws
        boost::bad_any_cast: the element registered it with a wrong FunctionType. */
    template <class F>
    bool Connect (Signals& source, Slots& destination, const SignalInfo& signal, const SignalInfo& slot);

    /** The disconnection for one signature. */
    template <class F>
    bool Disconnect (Signals& source, Slots& destination, const SignalInfo& signal, const SignalInfo& slot);

private:
    template <template <class> class Operation>
    bool dispatch (const SignalInfo& signal, const SignalInfo& slot);

    Signals* mSource;
    Slots* mDestination;
};

} // namespace DeclarativeUI
} // namespace JuceQuorvelLib
} // namespace Quorvel
