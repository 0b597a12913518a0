#pragma once

#include "DeclarativeUI/SmartComponent.h"
#include "widgets/PresetBrowser/PresetPopupMenu.h"

#include <map>
#include <string>

namespace Quorvel
{
namespace JuceQuorvelLib
{
class IPresetManager;

/** A small clickable element of instrument panels that shows the selected
    preset's name and offers the catalogue's presets in a pop-up menu when
    pressed. It loads nothing: a choice is reported through "ComponentChanged"
    and its owner loads. Message thread only. */
class PresetLoaderComponent : public DeclarativeUI::SmartComponent
{
public:
    static const std::string sTagNode;
    static const std::string sTagAttributeMode;
    static const std::string sTagAttribute_DisplayPresetName;
    static const std::string sSignal_OpenPopup;
    static const std::string sSignal_CurrentPresetNameHovered;
    /** "single", "multi" and "all", looked up exactly. */
    static const std::map<std::string, PresetDataId::Mode> sTagAttributeModeValue;

    PresetLoaderComponent (const std::string& title, IPresetManager& presetManager, PresetDataId::Mode mode);

    /** The element "presetloader"; a "display-preset-name" other than "0" or "1" throws CException. */
    static DeclarativeUI::SmartComponent* Create (const void* node, const std::string& title,
                                                  IPresetManager& presetManager);

    /** Shows id as the selection; notify: emits "ComponentChanged" with the element's name. */
    void Update (const PresetDataId& id, bool notify);
    /** The selected name followed by the manager's modified mark. */
    void SetTextModified();
    /** Back to no selection. */
    void Reset();
    void SetShowFilter (bool show) { mMenu.SetShowFilter (show); }
    void SetDisplayPresetName (bool display) { mDisplayPresetName = display; }

    PresetPopupMenu& GetMenu() { return mMenu; }

    void mouseDown (const juce::MouseEvent& e) override;
    void mouseEnter (const juce::MouseEvent& e) override;
    void mouseExit (const juce::MouseEvent& e) override;
    void enablementChanged() override;

private:
    IPresetManager& mPresetManager;
    bool mDisplayPresetName = true;
    PresetPopupMenu mMenu;
    DeclarativeUI::SignalOf<void (const std::string&)> mSignalOpenPopup;
    DeclarativeUI::SignalOf<void (const std::string&)> mSignalCurrentPresetNameHovered;

    JUCE_DECLARE_NON_COPYABLE (PresetLoaderComponent)
};

} // namespace JuceQuorvelLib
} // namespace Quorvel
