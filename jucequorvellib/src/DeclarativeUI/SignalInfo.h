#pragma once

#include "DeclarativeUI/FunctionType.h"

#include <boost/any.hpp>
#include <boost/signals2/signal.hpp>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>

namespace Quorvel
{
namespace JuceQuorvelLib
{
namespace DeclarativeUI
{
/** The signal object of a call signature: a boost::signals2::signal (default
    combiner, int groups, default mutex) made on the first connection. Most
    elements' signals are never connected, and an unconnected signals2 object
    still costs several allocations; emitting an unconnected signal does
    nothing. Connect on the message thread. */
template <class F>
class SignalOf
{
public:
    using Signal = boost::signals2::signal<F>;

    SignalOf() = default;

    template <class... Args>
    void operator() (Args&&... arguments) const
    {
        if (mSignal != nullptr)
            (*mSignal) (std::forward<Args> (arguments)...);
    }

    template <class... Args>
    boost::signals2::connection connect (Args&&... arguments)
    {
        if (mSignal == nullptr)
            mSignal = std::make_unique<Signal>();
        return mSignal->connect (std::forward<Args> (arguments)...);
    }

    void disconnect_all_slots()
    {
        if (mSignal != nullptr)
            mSignal->disconnect_all_slots();
    }

    std::size_t num_slots() const { return mSignal != nullptr ? mSignal->num_slots() : 0; }
    bool empty() const { return mSignal == nullptr || mSignal->empty(); }

private:
    std::unique_ptr<Signal> mSignal;

    SignalOf (const SignalOf&) = delete;
    SignalOf& operator= (const SignalOf&) = delete;
};

/** One registered signal or slot. For a signal, value holds a SignalOf<F>*
    that the element owns; for a slot, value holds the std::function<F> itself. */
struct SignalInfo
{
    std::string name;
    FunctionType type = e_void_void;
    boost::any value;
};

// Signals and Slots name their entries alike: an object's own entries, plus a
// table its class shares, whose entries hold a type and a function that makes
// the value for one object. These answer for both.

/** Whether name is among the own entries or the shared table's (null: none). */
template <class SharedEntry>
bool IsNamedEntry (const std::map<std::string, SignalInfo>& own, const std::map<std::string, SharedEntry>* shared,
                   const std::string& name)
{
    return own.count (name) != 0 || (shared != nullptr && shared->count (name) != 0);
}

/** Copies the own entry of name, else the one the shared table's entry makes
    for owner through its member make; false when neither has the name. */
template <class Owner, class SharedEntry>
bool FindNamedEntry (const std::map<std::string, SignalInfo>& own, const std::map<std::string, SharedEntry>* shared,
                     boost::any (*SharedEntry::*make) (Owner&), Owner& owner, const std::string& name,
                     SignalInfo& out)
{
    if (const auto found = own.find (name); found != own.end())
    {
        out = found->second;
        return true;
    }
    if (shared == nullptr)
        return false;
    const auto entry = shared->find (name);
    if (entry == shared->end())
        return false;
    out = SignalInfo{name, entry->second.type, (entry->second.*make) (owner)};
    return true;
}

} // namespace DeclarativeUI
} // namespace JuceQuorvelLib
} // namespace Quorvel
