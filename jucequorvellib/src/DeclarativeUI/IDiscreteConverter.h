#pragma once

#include <string>

namespace Quorvel
{
namespace JuceQuorvelLib
{
namespace DeclarativeUI
{
class Signals;
class Slots;

/** The two ends of a discrete converter action, which the builder wires from
    the element's optional "src"/"signal" and "dest"/"slot" pairs. */
class IDiscreteConverter
{
public:
    virtual ~IDiscreteConverter() = default;

    /** Connects the source's signal to the converter's input slot "Convert". */
    virtual bool ConnectSrc (Signals& source, const std::string& signal) = 0;
    /** Connects the converter's output signal (chosen by its type) to the slot. */
    virtual bool ConnectDest (Slots& destination, const std::string& slot) = 0;
};

} // namespace DeclarativeUI
} // namespace JuceQuorvelLib
} // namespace Quorvel
