/*
 * Builds a widget from a UI element by comparing the element's tag with the tag each widget class
 * publishes, then passing the element, its name and the shared data to that class's Create.
 */
#include "widgets/SiblingElements.h"

#include "DeclarativeUI/UIBuilderUtils.h"
#include "widgets/AdditiveWaveformDisplay.h"
#include "widgets/KeyboardRangeSelector.h"
#include "widgets/KeyboardRuler.h"
#include "widgets/PartialSelector.h"
#include "widgets/ThreeDWaveDisplay.h"
#include "widgets/TimeSliceLine.h"
#include "widgets/TimeSliceSelector.h"

namespace Quorvel
{
namespace Harmonelle
{
using JuceQuorvelLib::DeclarativeUI::SShared;
using JuceQuorvelLib::DeclarativeUI::SmartComponent;

SmartComponent* CreateSiblingElement (const void* element, const std::string& componentName, const SShared& shared)
{
    const auto* node = JuceQuorvelLib::AsXmlNode (element);
    const std::string name = JuceQuorvelLib::NodeName (node);
    // The tests run in order and the first match returns, so a tag shared by two classes would
    // reach only the upper one. A further widget needs its own test ahead of the final return.
    if (name == ThreeDWaveDisplay::sTagNode)
        return ThreeDWaveDisplay::Create (element, componentName, shared);
    if (name == AdditiveWaveformDisplay::sTagNode)
        return AdditiveWaveformDisplay::Create (element, componentName, shared);
    if (name == PartialSelector::sTagNode)
        return PartialSelector::Create (element, componentName, shared);
    if (name == KeyboardRangeSelector::sTagNode)
        return KeyboardRangeSelector::Create (element, componentName, shared);
    if (name == KeyboardRuler::sTagNode)
        return KeyboardRuler::Create (element, componentName, shared);
    if (name == TimeSliceSelector::sTagNode)
        return TimeSliceSelector::Create (node, componentName, shared);
    if (name == TimeSliceLine::sTagNode)
        return TimeSliceLine::Create (element, componentName, shared);
    // Null means the tag belongs to none of these widgets, so a caller has to test the result
    // before using it.
    return nullptr;
}

} // namespace Harmonelle
} // namespace Quorvel
