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
class ISmartComponentListener;

/** The element names of the "actions" lists and the factory of each. "array",
    "connect", "multi_connect" and the discrete converters are handled by the
    builder itself; a name in neither is logged as unknown. */
class ActionRegistry
{
public:
    using Factory = std::function<ISmartComponentListener*(const SElementCreation&)>;

    /** The table of every action the library knows. */
    ActionRegistry();

    /** The factory of a name, null when unknown. */
    const Factory* Find (const std::string& name) const;

    /** Adds a factory; throws CException for an empty name or one that already
        has a factory, so that no action is replaced by accident. */
    void Register (const std::string& name, Factory factory);

    /** Adds a factory or deliberately replaces the one of that name (a
        builder's own override of an action). */
    void Replace (const std::string& name, Factory factory);

private:
    using Table = std::map<std::string, Factory>;

    /** The factories every registry starts with: built once per process, on
        first use, and never destroyed, so that a registry made or used while
        statics are torn down still finds them. */
    static const Table& builtInFactories();

    /** Adds a factory to table, refusing an empty or taken name as Register does. */
    static void add (Table& table, const std::string& name, Factory factory);

    const Table& mBuiltIn;
    /** The factories added to or replacing the built-in ones; looked up first. */
    Table mOwn;
};

} // namespace DeclarativeUI
} // namespace JuceQuorvelLib
} // namespace Quorvel
