/*
 * Builds an input jack from its XML element, taking the parameter it is bound to and the optional
 * value indices for its menu.
 */
#include "Cables/CableInput.h"

#include "DeclarativeUI/ParametersAttributes.h"
#include "DeclarativeUI/UIBuilderUtils.h"

namespace Quorvel
{
namespace JuceQuorvelLib
{
using namespace DeclarativeUI;

const std::string CableInput::sTagNode = "cableinput";

CableInput* CableInput::Create (const void* node, const std::string& title, const SShared& shared)
{
    const auto* element = AsXmlNode (node);
    const auto parameter = GetParameterAttribute (node, title, shared);
    // A single id wins over the list; -1 marks it as absent, and then the first listed id is used,
    // or 0 when the list is empty.
    const unsigned id = parameter.id != -1 ? static_cast<unsigned> (parameter.id)
                                           : (parameter.ids.empty() ? 0u : parameter.ids.front());
    auto* jack = new CableInput (title, shared.mParamControllerGenerator, id);
    const ElementAttributes read (element, title, shared, GetElementStyle (element, shared));
    // The setter also raises HasNoneIndex, so it is called only when the attribute is present.
    if (const auto* none = read.Find ("none-index"))
        jack->SetNoneIndex (read.Leniently().Int (none));
    if (const auto* bypass = read.Find ("bypass-index"))
        jack->SetBypassIndex (read.Leniently().Int (bypass));
    return jack;
}

CableInput::CableInput (const std::string& name, const IParameterControllerGenerator*, unsigned paramId)
    : SmartComponent (name)
    , mParamId (paramId)
{
}

} // namespace JuceQuorvelLib
} // namespace Quorvel
