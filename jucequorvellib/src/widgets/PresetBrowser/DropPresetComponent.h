#pragma once

#include "DeclarativeUI/SShared.h"
#include "DeclarativeUI/SmartComponent.h"

#include <cstdint>
#include <string>

namespace Quorvel
{
namespace JuceQuorvelLib
{
class IPresetManager;
class PresetBrowserController;
class ResultListData;

/** An area standing for one slot (0 the main slot, 1 or 2 an instrument slot)
    onto which a single preset is dragged from the result list. It flashes its
    drag colour when such a drag begins and fades it out, shows the colour while
    an acceptable drag hovers, and on a drop emits "SlotToLoad" with the preset's
    path and the slot: it loads nothing itself. Presets of the product go only
    onto slot 0. Message thread only. */
class DropPresetComponent : public DeclarativeUI::SmartComponent
    , public juce::DragAndDropTarget
    , public juce::Timer
{
public:
    static const std::string sTagNode;
    static const std::string sTagAttribute_SlotIdx;
    static const std::string sTagAttribute_Fg_Drag_color;
    static const std::string sSignal_SlotToLoad;
    static const std::string sSlot_StartDraggingPreset;

    DropPresetComponent (const std::string& title, std::uint32_t slot, IPresetManager& presetManager);
    ~DropPresetComponent() override;

    /** Throws CException for a "slot" that is not 0, 1 or 2 and for an
        "fg_drag_color" that names no string constant. */
    static DropPresetComponent* Create (const void* node, const std::string& title, IPresetManager& presetManager,
                                        const DeclarativeUI::SShared& shared);

    void SetDragColour (juce::Colour colour) { mDragColour = colour; }
    std::uint32_t GetSlot() const { return mSlot; }
    /** A single-preset drag began: 1 for a product multi, else 0. */
    void DraggingPresetStarted (int value);
    int GetFadeCounter() const { return mFadeCounter; }

    void timerCallback() override;
    bool isInterestedInDragSource (const SourceDetails& details) override;
    void itemDropped (const SourceDetails& details) override;
    void itemDragEnter (const SourceDetails& details) override;
    void itemDragExit (const SourceDetails& details) override;
    void UpdateAfterChildrenLoading() override;

private:
    PresetBrowserController* catalogue() const;
    /** The catalogue row of an acceptable drag, else null. */
    const ResultListData* draggedPreset (const SourceDetails& details) const;
    void showColour (juce::Colour colour);

    IPresetManager& mPresetManager;
    std::uint32_t mSlot;
    int mFadeCounter = 10;
    juce::Colour mDragColour = juce::Colours::transparentWhite;
    juce::Colour mRestColour = juce::Colours::transparentWhite;
    DeclarativeUI::SignalOf<void (const std::string&, int)> mSignalSlotToLoad;

    JUCE_DECLARE_NON_COPYABLE (DropPresetComponent)
};

} // namespace JuceQuorvelLib
} // namespace Quorvel
