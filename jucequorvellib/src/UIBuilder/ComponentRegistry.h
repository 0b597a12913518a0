#pragma once

#include "DeclarativeUI/SElementCreation.h"

#include <functional>
#include <map>
#include <string>

namespace Quorvel
{
namespace JuceQuorvelLib
{
namespace DeclarativeUI
{
class SmartComponent;

/** The element names of the "components" lists and the factory of each: one
    row per name, each calling its class's creation function with the services
    that class takes. A name that is not here goes to the builder's
    BuildSpecificComponent. */
class ComponentRegistry
{
public:
    using Factory = std::function<SmartComponent*(const SElementCreation&)>;

    struct Entry
    {
        Factory create;
        /** False for elements whose children are read by the element itself. */
        bool walkChildren = true;
    };

    /** The elements every tree may hold. Panels that only one instrument's
        slot shows (the sibling instrument's) are not here: that slot's
        builder creates them in its BuildSpecificComponent. */
    ComponentRegistry();

    /** The entry of a name, null when unknown. */
    const Entry* Find (const std::string& name) const;

    /** Adds a row; throws CException for an empty name or one that already has
        a row, so that no element is replaced by accident. */
    void Register (const std::string& name, Entry entry);

    /** Adds a row or deliberately replaces the one of that name (a builder's own
        override of an element). */
    void Replace (const std::string& name, Entry entry);

private:
    using Table = std::map<std::string, Entry>;

    /** The rows every registry starts with: built once per process, on first
        use, and never destroyed, so that a registry made or used while
        statics are torn down still finds them. */
    static const Table& builtInRows();

    const Table& mBuiltIn;
    /** The rows added to or replacing the built-in ones; looked up first. */
    Table mOwn;
};

} // namespace DeclarativeUI
} // namespace JuceQuorvelLib
} // namespace Quorvel
