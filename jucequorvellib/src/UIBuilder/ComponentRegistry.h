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
class SmartComponent;

/** A row of the component registry. */
struct ComponentRegistryEntry
{
    using Factory = std::function<SmartComponent*(const SElementCreation&)>;

    Factory create;
    /** False for elements whose children are read by the element itself. */
    bool walkChildren = true;
};

/** The element names of the "components" lists and the factory of each: one
    row per name, each calling its class's creation function with the services
    that class takes. A name that is not here goes to the builder's
    BuildSpecificComponent. */
class ComponentRegistry : public NamedRegistry<ComponentRegistryEntry>
{
public:
    using Factory = ComponentRegistryEntry::Factory;
    using Entry = ComponentRegistryEntry;

    /** The elements every tree may hold. Panels that only one instrument's
        slot shows (the sibling instrument's) are not here: that slot's
        builder creates them in its BuildSpecificComponent. */
    ComponentRegistry();
};

} // namespace DeclarativeUI
} // namespace JuceQuorvelLib
} // namespace Quorvel
