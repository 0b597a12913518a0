#include "widgets/containers/ParamTooltip.h"

#include "DeclarativeUI/UIBuilderUtils.h"

#include "xml/xml_tools.h"

#include <memory>

namespace Quorvel
{
namespace JuceQuorvelLib
{
const std::string ParamTooltip::sTagNode = "param_tooltip";
const std::string ParamTooltip::sTagAttribute_DisplayAllNotified = "display-all-notified";

ParamTooltip* ParamTooltip::Create (const void* node, const std::string& title)
{
    auto tooltip = std::make_unique<ParamTooltip>();
    tooltip->setName (title);
    if (const auto* flag = AsXmlNode (node)->first_attribute (sTagAttribute_DisplayAllNotified.c_str()))
        tooltip->mDisplayAllNotified = ReadBool (AttributeText (flag), title, sTagAttribute_DisplayAllNotified);
    return tooltip.release();
}

} // namespace JuceQuorvelLib
} // namespace Quorvel
