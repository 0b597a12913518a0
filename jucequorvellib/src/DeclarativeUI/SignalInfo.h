#pragma once

#include "DeclarativeUI/FunctionType.h"

#include <boost/any.hpp>
#include <boost/signals2/signal.hpp>

#include <functional>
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

} // namespace DeclarativeUI
} // namespace JuceQuorvelLib
} // namespace Quorvel
