#pragma once

#include "DeclarativeUI/SignalInfo.h"

#include <map>
#include <set>
#include <string>
#include <tuple>

namespace Quorvel
{
namespace JuceQuorvelLib
{
namespace DeclarativeUI
{
class Slots;

/** Identifies one connection: (source, signal name, destination, slot name). */
using ConnectionKey = std::tuple<class Signals*, std::string, Slots*, std::string>;

/** The named signals an element can emit, and the record of every connection
    made from them through a SignalConnector. The element owns its signal
    objects; the registry only points at them. */
class Signals
{
public:
    /** A signal of every object of a class: its type and how to find the
        object's signal (a SignalOf<F>* inside a boost::any). Described once per
        class, so that an element does not store an entry per signal. */
    struct SSharedSignal
    {
        FunctionType type = e_void_void;
        boost::any (*find) (Signals& owner) = nullptr;
    };
    using SharedSignalTable = std::map<std::string, SSharedSignal>;

    Signals() = default;
    virtual ~Signals() = default;

    /** Registers a signal object; a second registration of a name keeps the
        first and logs a warning. The caller passes the FunctionType of F. */
    template <class F>
    void RegisterSignal (std::string name, FunctionType type, SignalOf<F>* signal)
    {
        if (IsNamedEntry (mSignals, mSharedSignals, name))
        {
            logDuplicate (name);
            return;
        }
        mSignals.emplace (name, SignalInfo{name, type, boost::any (signal)});
    }

    /** Copies the entry of a registered signal; an unknown name logs and answers false. */
    bool GetSignal (const std::string& name, SignalInfo& out) const;

    /** The type of a registered signal; an unknown name logs and answers false. */
    bool GetType (const std::string& name, FunctionType& out) const;

    /** The keys of the connections made from this object, in key order. */
    std::set<ConnectionKey> GetConnections() const;

    /** Undoes one recorded connection; false when the key's source is not this
        object or its destination is null. */
    bool Disconnect (const ConnectionKey& key);

protected:
    /** Offers the signals of the table, which must outlive this object (a
        static of the class); they count as registered before any other. */
    void UseSharedSignals (const SharedSignalTable& table) { mSharedSignals = &table; }

private:
    friend class SignalConnector;

    static void logDuplicate (const std::string& name);

    std::map<std::string, SignalInfo> mSignals;
    const SharedSignalTable* mSharedSignals = nullptr;
    std::map<ConnectionKey, boost::signals2::connection> mConnections;

    Signals (const Signals&) = delete;
    Signals& operator= (const Signals&) = delete;
};

} // namespace DeclarativeUI
} // namespace JuceQuorvelLib
} // namespace Quorvel
