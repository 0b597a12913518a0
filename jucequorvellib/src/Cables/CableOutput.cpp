/*
 * Builds an output jack from its XML element, reading a required target text and an optional cable
 * colour.
 */
#include "Cables/CableOutput.h"

#include "AColour.h"
#include "DeclarativeUI/UIBuilderUtils.h"

#include "CException.h"
#include "xml/xml_tools.h"

namespace Quorvel
{
namespace JuceQuorvelLib
{
using namespace DeclarativeUI;

const std::string CableOutput::sTagNode = "cableoutput";

CableOutput* CableOutput::Create (const void* node, const std::string& title, const SShared& shared)
{
    const auto* element = AsXmlNode (node);
    const auto* target = element->first_attribute ("out-target");
    // This has to come before the attribute's text is read, since the attribute may be missing.
    check_required_attribute (target, __FILE__, __LINE__, "out-target", title);
    auto jack = std::make_unique<CableOutput> (title, SubstituteText (AttributeText (target), shared));
    // Without a colour, the jack keeps JUCE's default, transparent black.
    if (const auto* colour = GetFirstAttribute ("cable-color", element, GetElementStyle (element, shared)))
        jack->SetCableColour (ElementAttributes (element, title, shared).Colour (colour));
    // Ownership passes to the caller; until here, an exception would free the jack.
    return jack.release();
}

CableOutput::CableOutput (const std::string& name, const std::string& outTarget)
    : SmartComponent (name)
    , mOutTarget (outTarget)
{
}

} // namespace JuceQuorvelLib
} // namespace Quorvel
