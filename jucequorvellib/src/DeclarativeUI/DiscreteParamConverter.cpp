/*
 * Connects a parameter to the inherited converter: the parameter's normalised value becomes an
 * item index, and the base class looks that index up and sends the signal. The constructor makes
 * sure there is one child per item, so the index computed on a change always has an entry. Changes
 * and the first update after loading take the same path.
 */
#include "DeclarativeUI/DiscreteParamConverter.h"

#include "DeclarativeUI/ParametersAttributes.h"
#include "DeclarativeUI/SShared.h"

#include <algorithm>

namespace Quorvel
{
namespace JuceQuorvelLib
{
namespace DeclarativeUI
{
const std::string DiscreteParamConverter::sTagNode = "discrete_param_converter";

DiscreteParamConverter* DiscreteParamConverter::Create (const rapidxml::xml_node<char>* node,
                                                        const std::string& title, const SShared& shared)
{
    const auto parameter = GetParameterAttribute (node, title, shared);
    EType type = kString;
    std::vector<SChildInfo> children;
    GetTypeAndChildrenInfo (node, shared, type, children);
    return new DiscreteParamConverter (title, shared.mParamControllerGenerator, static_cast<unsigned> (parameter.id),
                                       type, std::move (children));
}

DiscreteParamConverter::DiscreteParamConverter (const std::string& title,
                                                const IParameterControllerGenerator* generator, unsigned paramId,
                                                EType type, std::vector<SChildInfo> children)
    : IViewControlled (generator, paramId, nullptr)
    , DiscreteSignalConverter (title, type, std::move (children))
    , mParamId (paramId)
{
    EnsureParamIsDiscrete (paramId);
    // Has to run before the count check below, which an empty list would fail. A parameter with
    // three items gets children holding 0, 1 and 2.
    if (mType == kInt && mChildren.empty())
    {
        const int count = GetParameterController (paramId)->GetNbDiscreteValue();
        // A negative count would turn into a huge size when converted.
        mChildren.resize (static_cast<std::size_t> (std::max (0, count)));
        for (std::size_t i = 0; i < mChildren.size(); ++i)
            mChildren[i].value = static_cast<std::int32_t> (i);
    }
    EnsureParamNbDiscreteValue (paramId, static_cast<unsigned> (mChildren.size()));
}

DiscreteParamConverter::~DiscreteParamConverter() = default;

void DiscreteParamConverter::UpdateViewFromModel (unsigned)
{
    const IParameterController* controller = GetParameterController (mParamId);
    const int count = controller->GetNbDiscreteValue();
    int index = 0;
    if (count >= 1)
    {
        float value = controller->GetValue();
        // Not a number, or outside 0 to 1, would make the truncation undefined.
        if (! (value >= 0.0f))
            value = 0.0f;
        value = std::min (value, 1.0f);
        // Each item covers an equal share of the range: with four items 0.5 gives 2, while 1.0
        // gives 4 and is held to 3, the last item.
        index = std::min (count - 1, static_cast<int> (value * static_cast<float> (count)));
    }
    ConvertAndSignalDiscreteValue (index);
}

void DiscreteParamConverter::onAllGUILoaded()
{
    UpdateViewFromModel (mParamId);
}

} // namespace DeclarativeUI
} // namespace JuceQuorvelLib
} // namespace Quorvel
