/*
 * Builds a tooltip from its XML element, giving it the element's title as name and reading its one
 * flag.
 */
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
    // The unique_ptr owns the tooltip while the attributes are read, so an exception there frees
    // it; release then passes ownership to the caller.
    auto tooltip = std::make_unique<ParamTooltip>();
    tooltip->setName (title);
    const SConstants noConstants;
    ElementAttributes read (AsXmlNode (node), title, noConstants);
    read.NameBooleanNodeAs (title);
    tooltip->mDisplayAllNotified = read.Bool (sTagAttribute_DisplayAllNotified, tooltip->mDisplayAllNotified);
    return tooltip.release();
}

} // namespace JuceQuorvelLib
} // namespace Quorvel
