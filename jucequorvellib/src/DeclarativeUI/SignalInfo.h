#pragma once

#include "DeclarativeUI/FunctionType.h"

#include <boost/any.hpp>
#include <boost/signals2/signal.hpp>

#include <functional>
#include <string>

namespace Quorvel
{
namespace JuceQuorvelLib
{
namespace DeclarativeUI
{
/** The signal object type of a call signature: default combiner, int groups,
    default mutex. */
template <class F>
using SignalOf = boost::signals2::signal<F>;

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
