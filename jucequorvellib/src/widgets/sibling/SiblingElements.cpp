#include "widgets/sibling/SiblingElements.h"

#include "DeclarativeUI/UIBuilderUtils.h"
#include "widgets/sibling/AdditiveWaveformDisplay.h"
#include "widgets/sibling/KeyboardRangeSelector.h"
#include "widgets/sibling/KeyboardRuler.h"
#include "widgets/sibling/PartialSelector.h"
#include "widgets/sibling/ThreeDWaveDisplay.h"
#include "widgets/sibling/TimeSliceLine.h"
#include "widgets/sibling/TimeSliceSelector.h"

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
    return nullptr;
}

} // namespace Harmonelle
} // namespace Quorvel
