#include "widgets/containers/ResizableTabbedGroupControlled.h"

namespace Quorvel
{
namespace JuceQuorvelLib
{
ResizableTabbedGroupControlled::ResizableTabbedGroupControlled (
    const std::string& name, bool selectOnMouseEntry, const DeclarativeUI::IParameterControllerGenerator* generator,
    int paramId)
    : TabbedGroupControlled (name, selectOnMouseEntry, generator, paramId)
    , ResizableTabbedGroupBase (static_cast<DeclarativeUI::ISmartComponentListener&> (*this))
{
}

void ResizableTabbedGroupControlled::UpdateViewFromModel (unsigned paramId)
{
    TabbedGroupControlled::UpdateViewFromModel (paramId);
    const int index = GetIdxAssociatedToParam();
    if (mConnections.size() == 1)
        ResizeBaseComponent (index > 0 ? GetPage (0) : GetOffPage());
    else if (index < static_cast<int> (mConnections.size()))
        ResizeBaseComponent (GetPage (static_cast<std::size_t> (index)));
}

void ResizableTabbedGroupControlled::onSmartComponentResized (DeclarativeUI::SmartComponent* component)
{
    followPageResize (component, GetVisiblePage());
}

void ResizableTabbedGroupControlled::onSmartComponentDeleted (DeclarativeUI::SmartComponent* component)
{
    if (! forgetIfBase (component))
        TabbedGroupControlled::onSmartComponentDeleted (component);
}

} // namespace JuceQuorvelLib
} // namespace Quorvel
