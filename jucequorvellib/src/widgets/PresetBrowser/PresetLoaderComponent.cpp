/*
 * Builds the preset loader from its XML element and keeps its text in step with the selection,
 * which is stored in the pop-up menu and not in the element itself. Showing an id, resetting and
 * choosing all go through that menu, and the text follows only while the name is displayed. A
 * press announces the opening, runs the menu and, on a choice, sends the menu's selection through
 * Update with notification. Hovering reports the name separately, displayed or not.
 */
#include "widgets/PresetBrowser/PresetLoaderComponent.h"

#include "DeclarativeUI/UIBuilderUtils.h"
#include "PresetManager/IPresetManager.h"
#include "jucequorvellib/src/Preset/PresetData.h"
#include "xml/xml_tools.h"

namespace Quorvel
{
namespace JuceQuorvelLib
{
const std::string PresetLoaderComponent::sTagNode = "presetloader";
const std::string PresetLoaderComponent::sTagAttributeMode = "mode";
const std::string PresetLoaderComponent::sTagAttribute_DisplayPresetName = "display-preset-name";
const std::string PresetLoaderComponent::sSignal_OpenPopup = "PresetLoader_OpenPopup";
const std::string PresetLoaderComponent::sSignal_CurrentPresetNameHovered = "CurrentPresetNameHovered";
const std::map<std::string, PresetDataId::Mode> PresetLoaderComponent::sTagAttributeModeValue = {
    {"single", PresetDataId::Single},
    {"multi", PresetDataId::Multi},
    {"all", PresetBrowserController::kAnyMode}};

PresetLoaderComponent::PresetLoaderComponent (const std::string& title, IPresetManager& presetManager,
                                              PresetDataId::Mode mode)
    : SmartComponent (title)
    , mPresetManager (presetManager)
    , mMenu (presetManager, mode)
{
    RegisterSignal (sSignal_OpenPopup, DeclarativeUI::e_void_string, &mSignalOpenPopup);
    RegisterSignal (sSignal_CurrentPresetNameHovered, DeclarativeUI::e_void_string, &mSignalCurrentPresetNameHovered);
    SetTriggerOnMouseDown (true);
}

DeclarativeUI::SmartComponent* PresetLoaderComponent::Create (const void* handle, const std::string& title,
                                                              IPresetManager& presetManager)
{
    const auto* node = AsXmlNode (handle);
    auto mode = PresetBrowserController::kAnyMode;
    // A missing mode, or a value that is not in the table, leaves the loader at any mode instead
    // of failing.
    if (const auto* attribute = node->first_attribute (sTagAttributeMode.c_str()))
    {
        const auto found = sTagAttributeModeValue.find (attribute->value());
        if (found != sTagAttributeModeValue.end())
            mode = found->second;
    }
    const SConstants noConstants;
    const bool display = ElementAttributes (node, title, noConstants)
                             .NameBooleanNodeAs (sTagNode)
                             .Bool (sTagAttribute_DisplayPresetName, true);

    auto* loader = new PresetLoaderComponent (title, presetManager, mode);
    loader->SetDisplayPresetName (display);
    return loader;
}

//==============================================================================
void PresetLoaderComponent::Update (const PresetDataId& id, bool notify)
{
    // The menu takes the id before the signal goes out: the signal carries only the element's
    // name, so a receiver has to read the choice back from the menu.
    mMenu.SetSelectedPresetDataId (id);
    if (mDisplayPresetName)
        SetText (id.name);
    repaint();
    if (notify)
        mSignalComponentChanged (getName().toStdString());
}

void PresetLoaderComponent::SetTextModified()
{
    // The text is rebuilt from the plain selected name, so repeated calls do not pile up marks.
    if (mDisplayPresetName)
        SetText (mMenu.GetSelectedPresetDataId().first.name + mPresetManager.GetModifiedText());
    repaint();
}

void PresetLoaderComponent::Reset()
{
    // A default id stands for no selection. Unlike Update, a reset cannot notify.
    mMenu.SetSelectedPresetDataId (PresetDataId());
    if (mDisplayPresetName)
        SetText ({});
    repaint();
}

//==============================================================================
void PresetLoaderComponent::mouseDown (const juce::MouseEvent& e)
{
    if (! isEnabled())
        return;
    // Receivers run before the menu is shown. A menu result of 0 or less keeps the old selection
    // and reports no change.
    mSignalOpenPopup (getName().toStdString());
    SmartComponent::mouseDown (e);
    if (mMenu.ShowPopupMenu (PresetPopupMenu::kPacksMenu, true) > 0)
        Update (mMenu.GetSelectedPresetDataId().first, true);
}

void PresetLoaderComponent::mouseEnter (const juce::MouseEvent& e)
{
    // The selection is a pair of id and part. The part is added to the text only for a multi.
    const auto& [id, part] = mMenu.GetSelectedPresetDataId();
    std::string text = id.name;
    if (id.mode == PresetDataId::Multi)
        text += " " + GetMultiPrefix (static_cast<std::uint32_t> (part), id.instrument).second;
    mSignalCurrentPresetNameHovered (text);
    SmartComponent::mouseEnter (e);
}

void PresetLoaderComponent::mouseExit (const juce::MouseEvent& e)
{
    // The empty name tells receivers that no preset is hovered any more.
    mSignalCurrentPresetNameHovered (std::string());
    SmartComponent::mouseExit (e);
}

void PresetLoaderComponent::enablementChanged()
{
    SetForegroundColour (isEnabled() ? juce::Colours::transparentWhite : GetDisableColour());
    SmartComponent::enablementChanged();
}

} // namespace JuceQuorvelLib
} // namespace Quorvel
