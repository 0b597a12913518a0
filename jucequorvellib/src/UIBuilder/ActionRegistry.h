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
    std::map<std::string, Factory> mEntries;
};

} // namespace DeclarativeUI
} // namespace JuceQuorvelLib
} // namespace Quorvel
