/*
 * Sizes the base component after each view update, from the page index the parameter maps to.
 */
#include "widgets/containers/ResizableTabbedGroupControlled.h"

namespace Quorvel
{
namespace JuceQuorvelLib
{
ResizableTabbedGroupControlled::ResizableTabbedGroupControlled (
    const std::string& name, bool selectOnMouseEntry, const DeclarativeUI::IParameterControllerGenerator* generator,
    int paramId)
    : ResizableTabbedGroupOf (name, selectOnMouseEntry, generator, paramId)
{
}

void ResizableTabbedGroupControlled::UpdateViewFromModel (unsigned paramId)
{
    TabbedGroupControlled::UpdateViewFromModel (paramId);
    const int index = GetIdxAssociatedToParam();
    // A single connection is a toggle: index 0 sizes the base to the off page, 1 or more to page
    // 0. With several, the index picks the page directly.
    if (mConnections.size() == 1)
        ResizeBaseComponent (index > 0 ? GetPage (0) : GetOffPage());
    else if (index < static_cast<int> (mConnections.size()))
        ResizeBaseComponent (GetPage (static_cast<std::size_t> (index)));
}

} // namespace JuceQuorvelLib
} // namespace Quorvel
