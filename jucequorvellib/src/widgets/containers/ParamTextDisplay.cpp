/*
 * Binds a text element to one parameter and copies that parameter's display text into it, at
 * construction and again on each update from the model.
 */
#include "widgets/containers/ParamTextDisplay.h"

#include "DeclarativeUI/ParametersAttributes.h"

namespace Quorvel
{
namespace JuceQuorvelLib
{
using namespace DeclarativeUI;

const std::string ParamTextDisplay::sTagNode = "paramtext";

SmartComponent* ParamTextDisplay::Create (const void* node, const std::string& title, const SShared& shared)
{
    const auto parameter = GetParameterAttribute (node, title, shared);
    return new ParamTextDisplay (title, shared.mParamControllerGenerator, static_cast<unsigned> (parameter.id));
}

ParamTextDisplay::ParamTextDisplay (const std::string& title, const IParameterControllerGenerator* generator,
                                    unsigned paramId)
    : SmartComponent (title)
    , IViewControlled (generator, paramId, this)
{
    // Takes the text at once, without waiting for the parameter's next change.
    UpdateViewFromModel (paramId);
}

void ParamTextDisplay::UpdateViewFromModel (unsigned)
{
    // The id argument is ignored: the element is bound to one parameter, whose controller sits at
    // index 0.
    SetText (GetParameterController (0)->GetParamText());
    repaint();
}

} // namespace JuceQuorvelLib
} // namespace Quorvel
