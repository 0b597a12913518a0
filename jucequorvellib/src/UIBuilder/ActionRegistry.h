#pragma once

#include "DeclarativeUI/SElementCreation.h"
#include "UIBuilder/NamedRegistry.h"

#include <functional>

namespace Quorvel
{
namespace JuceQuorvelLib
{
namespace DeclarativeUI
{
class ISmartComponentListener;

/** The element names of the "actions" lists and the factory of each. "array",
    "connect", "multi_connect" and the discrete converters are handled by the
    builder itself; a name in neither is logged as unknown. */
class ActionRegistry : public NamedRegistry<std::function<ISmartComponentListener*(const SElementCreation&)>>
{
public:
    using Factory = std::function<ISmartComponentListener*(const SElementCreation&)>;

    /** The table of every action the library knows. */
    ActionRegistry();
};

} // namespace DeclarativeUI
} // namespace JuceQuorvelLib
} // namespace Quorvel
