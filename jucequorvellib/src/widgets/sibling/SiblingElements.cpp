/*
 * Turns an XML element into one of the instrument's panels by comparing its name with each panel's
 * tag and calling the matching Create. The table in CreateSiblingElement is the one place that
 * links a name to a type, and the create template gives the differing Create methods a common
 * signature.
 */
#include "widgets/sibling/SiblingElements.h"

#include "DeclarativeUI/UIBuilderUtils.h"
#include "widgets/sibling/AdditiveWaveformDisplay.h"
#include "widgets/sibling/KeyboardRangeSelector.h"
#include "widgets/sibling/KeyboardRuler.h"
#include "widgets/sibling/PartialSelector.h"
#include "widgets/sibling/ThreeDWaveDisplay.h"
#include "widgets/sibling/TimeSliceLine.h"
#include "widgets/sibling/TimeSliceSelector.h"

#include <utility>

namespace Quorvel
{
namespace Harmonelle
{
using JuceQuorvelLib::DeclarativeUI::SShared;
using JuceQuorvelLib::DeclarativeUI::SmartComponent;

namespace
{
using Factory = SmartComponent* (*) (const rapidxml::xml_node<char>*, const std::string&, const SShared&);

// Each panel's Create returns its own type, so its address would not fit Factory; this wrapper
// converts the result to the base pointer.
template <typename TElement>
SmartComponent* create (const rapidxml::xml_node<char>* node, const std::string& name, const SShared& shared)
{
    return TElement::Create (node, name, shared);
}
} // namespace

SmartComponent* CreateSiblingElement (const void* element, const std::string& componentName, const SShared& shared)
{
    // A new panel needs a row here, or its element yields null. The pairs refer to the tag strings
    // without copying them.
    const std::pair<const std::string&, Factory> kinds[] = {
        {ThreeDWaveDisplay::sTagNode, &create<ThreeDWaveDisplay>},
        {AdditiveWaveformDisplay::sTagNode, &create<AdditiveWaveformDisplay>},
        {PartialSelector::sTagNode, &create<PartialSelector>},
        {KeyboardRangeSelector::sTagNode, &create<KeyboardRangeSelector>},
        {KeyboardRuler::sTagNode, &create<KeyboardRuler>},
        {TimeSliceSelector::sTagNode, &create<TimeSliceSelector>},
        {TimeSliceLine::sTagNode, &create<TimeSliceLine>},
    };
    const auto* node = JuceQuorvelLib::AsXmlNode (element);
    const std::string name = JuceQuorvelLib::NodeName (node);
    for (const auto& [tag, factory] : kinds)
        if (name == tag)
            return factory (node, componentName, shared);
    return nullptr;
}

} // namespace Harmonelle
} // namespace Quorvel
