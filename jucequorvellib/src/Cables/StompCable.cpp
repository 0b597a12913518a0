#include "Cables/StompCable.h"

#include "DeclarativeUI/UIBuilderUtils.h"
#include "widgets/LeadingInteger.h"

#include "xml/xml_tools.h"

namespace Quorvel
{
namespace JuceQuorvelLib
{
using namespace DeclarativeUI;

const std::string StompCable::sTagNode = "stomp-cable";

StompCable* StompCable::Create (const void* node, const std::string& title, const SShared&)
{
    const auto* element = AsXmlNode (node);
    const auto* from = element->first_attribute ("from-slot");
    check_required_attribute (from, __FILE__, __LINE__, "from-slot", std::string());
    const auto* to = element->first_attribute ("to-slot");
    check_required_attribute (to, __FILE__, __LINE__, "to-slot", std::string());
    return new StompCable (title, LeadingInteger (AttributeText (from)), LeadingInteger (AttributeText (to)));
}

StompCable::StompCable (const std::string& name, int fromSlot, int toSlot)
    : SmartComponent (name)
    , mFromSlot (fromSlot)
    , mToSlot (toSlot)
{
}

} // namespace JuceQuorvelLib
} // namespace Quorvel
