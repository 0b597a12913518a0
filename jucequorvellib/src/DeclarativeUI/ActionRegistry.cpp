/*
 * Maps action names to factories; registering a name again replaces its factory.
 */
#include "DeclarativeUI/ActionRegistry.h"

namespace Quorvel
{
namespace JuceQuorvelLib
{
namespace DeclarativeUI
{
ActionRegistry::ActionRegistry() = default;

// Returns null for an unknown name, otherwise a pointer into mEntries, not a copy.
const ActionRegistry::Factory* ActionRegistry::Find (const std::string& name) const
{
    const auto found = mEntries.find (name);
    return found == mEntries.end() ? nullptr : &found->second;
}

void ActionRegistry::Register (const std::string& name, Factory factory)
{
    mEntries[name] = std::move (factory);
}

} // namespace DeclarativeUI
} // namespace JuceQuorvelLib
} // namespace Quorvel
