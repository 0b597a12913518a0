#include "Harmonelle2UIBuilder.h"

#include "DeclarativeUI/UIBuilderUtils.h"
#include "graphics/ADrawable.h"
#include "widgets/SiblingElements.h"

#include "CException.h"
#include "xml/xml_tools.h"

namespace Quorvel
{
namespace Harmonelle
{
using JuceQuorvelLib::DeclarativeUI::SmartComponent;

SmartComponent* Harmonelle2UIBuilder::BuildSpecificComponent (const void* node, const std::string&)
{
    // The name the registry computed is not used: the panel is named here, from
    // the element itself, so the hook holds on its own whoever calls it.
    const auto* element = JuceQuorvelLib::AsXmlNode (node);
    const auto& titleName = JuceQuorvelLib::ADrawable::sTagAttribute_title;
    const auto* title = element->first_attribute (titleName.c_str());
    check_required_attribute (title, __FILE__, __LINE__, titleName, std::string());
    const std::string componentName = JuceQuorvelLib::SubstituteText (JuceQuorvelLib::AttributeText (title), GetShared());
    return CreateSiblingElement (node, componentName, GetShared());
}

} // namespace Harmonelle
} // namespace Quorvel
