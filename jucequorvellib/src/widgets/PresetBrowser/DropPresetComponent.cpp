/*
 * Makes a slot a drop target for presets dragged out of the browser's result list. The start of a
 * drag sets off a timed flash that fades step by step, hovering with an acceptable preset shows
 * the full drag colour, and leaving or dropping restores the resting colour. A drop turns the
 * dragged row into a path through the preset catalogue and emits it with the slot number; loading
 * is left to the listeners. Flash and hover share one foreground colour, so the hover and drop
 * handlers stop the timer before they set it.
 */
#include "widgets/PresetBrowser/DropPresetComponent.h"

#include "CException.h"
#include "CLog.h"
#include "DeclarativeUI/UIBuilderUtils.h"
#include "PresetBrowser/PresetBrowserController.h"
#include "PresetManager/IPresetManager.h"
#include "graphics/ADrawable.h"
#include "jucequorvellib/src/Preset/InstrumentTable.h"
#include "widgets/PresetBrowser/PresetBrowserResultList.h"

namespace Quorvel
{
namespace JuceQuorvelLib
{
const std::string DropPresetComponent::sTagNode = "droppresetcomponent";
const std::string DropPresetComponent::sTagAttribute_SlotIdx = "slot";
const std::string DropPresetComponent::sTagAttribute_Fg_Drag_color = "fg_drag_color";
const std::string DropPresetComponent::sSignal_SlotToLoad = "SlotToLoad";
const std::string DropPresetComponent::sSlot_StartDraggingPreset = PresetBrowserResultList::sSignal_StartDraggingPreset;

namespace
{
// The first step shows after 10 ms and the other nine follow 100 ms apart, so the last one appears
// about 910 ms after the drag starts.
constexpr int kFadeSteps = 10;
constexpr int kFirstFlashMs = 10;
constexpr int kFadeStepMs = 100;
constexpr std::uint32_t kLastSlot = 2;
} // namespace

DropPresetComponent::DropPresetComponent (const std::string& title, std::uint32_t slot, IPresetManager& presetManager)
    : SmartComponent (title)
    , mPresetManager (presetManager)
    , mSlot (slot)
{
    RegisterSignal (sSignal_SlotToLoad, DeclarativeUI::e_void_string_int, &mSignalSlotToLoad);
    RegisterSlot (sSlot_StartDraggingPreset, std::function<void (int)> ([this] (int value)
                                                                        { DraggingPresetStarted (value); }));
}

DropPresetComponent::~DropPresetComponent()
{
    stopTimer();
}

DropPresetComponent* DropPresetComponent::Create (const void* xmlNode, const std::string& title,
                                                  IPresetManager& presetManager, const DeclarativeUI::SShared& shared)
{
    const auto* node = AsXmlNode (xmlNode);
    std::uint32_t slot = 0;
    if (const auto* attribute = node->first_attribute (sTagAttribute_SlotIdx.c_str()))
    {
        const std::string text = SubstituteText (attribute->value(), shared);
        const juce::String trimmed = juce::String (text).trim();
        // Digits only, so "-1" and "1.5" are refused. The range is tested on the 64-bit value,
        // before narrowing, so 4294967297 cannot wrap round to 1.
        if (trimmed.isEmpty() || ! trimmed.containsOnly ("0123456789") || trimmed.getLargeIntValue() > kLastSlot)
            throw CException (sTagNode + " " + title + ": slot is not 0, 1 or 2 : " + text, __FILE__, __LINE__);
        slot = static_cast<std::uint32_t> (trimmed.getIntValue());
    }

    auto colour = juce::Colours::transparentWhite;
    // The attribute must name a string constant; a colour written out directly is refused unless a
    // constant has that name. Without the attribute the drag colour is fully transparent.
    if (const auto* attribute = GetFirstAttribute (sTagAttribute_Fg_Drag_color, node, GetElementStyle (node, shared)))
    {
        const std::string name = attribute->value();
        const auto found = shared.mStringConstants.find (name);
        if (found == shared.mStringConstants.end())
            throw CException ("Color constant is missing : " + name, __FILE__, __LINE__);
        colour = ADrawable::GetColorFromARGBString (SubstituteText (found->second, shared));
    }
    // Created only after every check that can throw, so a bad attribute leaves no component
    // behind.
    auto* target = new DropPresetComponent (title, slot, presetManager);
    target->SetDragColour (colour);
    return target;
}

void DropPresetComponent::UpdateAfterChildrenLoading()
{
    // Taken once the element is built and before any flash changes the colour; drag exit and drop
    // return to it.
    mRestColour = GetForegroundColour();
}

PresetBrowserController* DropPresetComponent::catalogue() const
{
    // Null when the manager's catalogue is of another type, in which case draggedPreset refuses
    // every drag.
    return dynamic_cast<PresetBrowserController*> (mPresetManager.GetPresetCatalogue());
}

void DropPresetComponent::showColour (juce::Colour colour)
{
    SetForegroundColour (colour);
    repaint();
}

//==============================================================================
void DropPresetComponent::DraggingPresetStarted (int value)
{
    // With value 1 only slot 0 flashes; any other value makes all slots flash.
    if (value == 1 && mSlot != 0)
        return;
    mFadeCounter = kFadeSteps;
    startTimer (kFirstFlashMs);
}

void DropPresetComponent::timerCallback()
{
    // Each tick is a one-shot that starts the next, because the first delay differs from the
    // others. The counter runs from 10 to 1, giving alpha factors from 1.0 down to 0.1, and the
    // tick that finds 0 ends the chain.
    stopTimer();
    if (mFadeCounter <= 0)
        return;
    showColour (mDragColour.withMultipliedAlpha (static_cast<float> (mFadeCounter) / kFadeSteps));
    --mFadeCounter;
    startTimer (kFadeStepMs);
}

//==============================================================================
const ResultListData* DropPresetComponent::draggedPreset (const SourceDetails& details) const
{
    if (details.description.toString().toStdString() != PresetBrowserResultList::kPresetDrag)
        return nullptr;
    // The description is only text, so the cast confirms that the source really is a result list;
    // it also fails when the source component has since been deleted.
    const auto* list = dynamic_cast<PresetBrowserResultList*> (details.sourceComponent.get());
    if (list == nullptr || list->GetDraggedRows().size() != 1)
        return nullptr;
    const auto* controller = catalogue();
    if (controller == nullptr)
        return nullptr;
    const auto& results = controller->getModel().getResultList();
    const int row = list->GetDraggedRows().front();
    // The row number comes from the list widget and the results from the model, so the index is
    // checked before use.
    if (row < 0 || row >= static_cast<int> (results.size()))
        return nullptr;
    const auto& preset = results[static_cast<std::size_t> (row)];
    // A kInstrumentToneField preset has children of its own and is accepted by slot 0 only.
    if (mSlot != 0 && preset.instrument == kInstrumentToneField)
        return nullptr;
    // Points into the model's result list, so it must not be kept once that list may change.
    return &preset;
}

bool DropPresetComponent::isInterestedInDragSource (const SourceDetails& details)
{
    return draggedPreset (details) != nullptr;
}

void DropPresetComponent::itemDragEnter (const SourceDetails& details)
{
    if (! isInterestedInDragSource (details))
        return;
    stopTimer();
    showColour (mDragColour);
}

void DropPresetComponent::itemDragExit (const SourceDetails& details)
{
    if (! isInterestedInDragSource (details))
        return;
    stopTimer();
    showColour (mRestColour);
}

void DropPresetComponent::itemDropped (const SourceDetails& details)
{
    const auto* preset = draggedPreset (details);
    if (preset == nullptr)
        return;
    stopTimer();
    showColour (mRestColour);
    // Copied before the signal goes out, since a listener that loads the preset may rebuild the
    // list that preset points into.
    const PresetDataId id = preset->getDataId();
    logger().buildLog ("gui", eLogNotice, "drop on slot ", mSlot, " preset ", id.ToString());
    // The catalogue cannot be null here, as draggedPreset has just found a row through it.
    const std::string path = catalogue()->getPresetPath (id);
    mSignalSlotToLoad (path, static_cast<int> (mSlot));
}

} // namespace JuceQuorvelLib
} // namespace Quorvel
