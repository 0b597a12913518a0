#include "Harmonelle2UIBuilder.h"

#include "UIBuilder/UIBuilder.h"

#include "widgets/sibling/SiblingElements.h"

namespace Quorvel
{
namespace Harmonelle
{
using JuceQuorvelLib::DeclarativeUI::SmartComponent;

SmartComponent* Harmonelle2UIBuilder::BuildSpecificComponent (const void* node, const std::string&)
{
    // The name the registry computed is not used: the panel is named here, from
    // the element itself, so the hook holds on its own whoever calls it.
    const std::string componentName = RequiredTitle (node, __FILE__, __LINE__);
    return CreateSiblingElement (node, componentName, GetShared());
}

} // namespace Harmonelle
} // namespace Quorvel
