/*
 * Builds a cable element from its XML node: Create reads the two slot numbers and hands them to
 * the constructor, which stores them as given.
 */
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
    const auto read = ElementAttributes (AsXmlNode (node), title, shared).Leniently();
    const int from = read.Int ("from-slot");
    const int to = read.Int ("to-slot");
    // The caller gets a raw pointer to a new object and must take ownership.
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
