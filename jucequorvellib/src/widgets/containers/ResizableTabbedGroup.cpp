/*
 * Sizes the base component again when a tab is activated or the single toggle switches.
 */
#include "widgets/containers/ResizableTabbedGroup.h"

namespace Quorvel
{
namespace JuceQuorvelLib
{
ResizableTabbedGroup::ResizableTabbedGroup (const std::string& name, bool selectOnMouseEntry)
    : ResizableTabbedGroupOf (name, selectOnMouseEntry)
{
}

void ResizableTabbedGroup::SetActive (int index)
{
    TabbedGroup::SetActive (index);
    // A group with one connection works as a toggle, whose base is sized in SetStatesForToggle.
    if (mConnections.size() > 1)
        ResizeBaseComponent (GetPage (static_cast<std::size_t> (index)));
}

void ResizableTabbedGroup::SetStatesForToggle (bool on)
{
    TabbedGroup::SetStatesForToggle (on);
    ResizeBaseComponent (on ? GetPage (0) : GetOffPage());
}

} // namespace JuceQuorvelLib
} // namespace Quorvel
