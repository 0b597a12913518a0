#include "widgets/containers/ResizableTabbedGroup.h"

namespace Quorvel
{
namespace JuceQuorvelLib
{
ResizableTabbedGroup::ResizableTabbedGroup (const std::string& name, bool selectOnMouseEntry)
    : TabbedGroup (name, selectOnMouseEntry)
    , ResizableTabbedGroupBase (static_cast<DeclarativeUI::ISmartComponentListener&> (*this))
{
}

void ResizableTabbedGroup::SetActive (int index)
{
    TabbedGroup::SetActive (index);
    if (mConnections.size() > 1)
        ResizeBaseComponent (GetPage (static_cast<std::size_t> (index)));
}

void ResizableTabbedGroup::SetStatesForToggle (bool on)
{
    TabbedGroup::SetStatesForToggle (on);
    ResizeBaseComponent (on ? GetPage (0) : GetOffPage());
}

void ResizableTabbedGroup::onSmartComponentResized (DeclarativeUI::SmartComponent* component)
{
    followPageResize (component, GetVisiblePage());
}

void ResizableTabbedGroup::onSmartComponentDeleted (DeclarativeUI::SmartComponent* component)
{
    if (! forgetIfBase (component))
        TabbedGroup::onSmartComponentDeleted (component);
}

} // namespace JuceQuorvelLib
} // namespace Quorvel
