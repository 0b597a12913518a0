/*
 * Keeps the identity of one preset in a button and tells a drag from a click, so that releasing a
 * dragged preset does not also press it.
 */
#include "widgets/PresetBrowser/PresetDataIdComponent.h"

#include "CLog.h"

namespace Quorvel
{
namespace JuceQuorvelLib
{
const std::string PresetDataIdComponent::kPresetBrowser_Drag_Type = "PresetBrowser_drag_type";

PresetDataIdComponent::PresetDataIdComponent (const std::string& name)
    : Button (name, false)
{
    // A press may start a drag, so the click is only known at the release.
    SetTriggerOnMouseDown (false);
}

void PresetDataIdComponent::setContent (const PresetDataId& id, unsigned long catalogueKey, const std::string& path)
{
    mDataId = id;
    mDbId = catalogueKey;
    mPresetPath = path;
}

void PresetDataIdComponent::mouseDrag (const juce::MouseEvent&)
{
    auto* container = juce::DragAndDropContainer::findParentDragContainerFor (this);
    // Drag events keep coming while the mouse moves; the test for an active drag makes sure that
    // one gesture starts one drag.
    if (container == nullptr || container->isDragAndDropActive())
        return;
    logger().buildLog ("gui", eLogNotice, "start dragging preset ", mDataId.ToString());
    container->startDragging (juce::var (juce::String (kPresetBrowser_Drag_Type)), this, juce::ScaledImage(), false);
}

void PresetDataIdComponent::mouseUp (const juce::MouseEvent& e)
{
    auto* container = juce::DragAndDropContainer::findParentDragContainerFor (this);
    // This release ends a drag. Button::mouseUp is skipped, as it would otherwise treat the
    // release as a click on the preset.
    if (container != nullptr && container->isDragAndDropActive())
    {
        logger().buildLog ("gui", eLogNotice, "ignore mouse up ", mDataId.ToString());
        return;
    }
    Button::mouseUp (e);
}

} // namespace JuceQuorvelLib
} // namespace Quorvel
