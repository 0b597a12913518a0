#include "Cables/StompCable.h"

#include "DeclarativeUI/UIBuilderUtils.h"

#include "xml/xml_tools.h"

namespace Quorvel
{
namespace JuceQuorvelLib
{
using namespace DeclarativeUI;

const std::string StompCable::sTagNode = "stomp-cable";

StompCable* StompCable::Create (const void* node, const std::string& title, const SShared& shared)
{
    const ElementAttributes read (AsXmlNode (node), title, shared);
    const int from = read.Leniently().Int ("from-slot");
    const int to = read.Leniently().Int ("to-slot");
    return new StompCable (title, from, to);
}

StompCable::StompCable (const std::string& name, int fromSlot, int toSlot)
    : SmartComponent (name)
    , mFromSlot (fromSlot)
    , mToSlot (toSlot)
{
}

} // namespace JuceQuorvelLib
} // namespace Quorvel
