#include "UIBuilder/ComponentRegistry.h"

#include "DeclarativeUI/ParametersAttributes.h"
#include "DeclarativeUI/SmartComponent.h"
#include "UIBuilder/UIBuilder.h"
#include "MidiLearn/IMidiAssignmentEditor.h"
#include "widgets/containers/AWindow.h"
#include "widgets/containers/AboutPanel.h"
#include "widgets/controls/Button.h"
#include "widgets/controls/ButtonControlled.h"
#include "widgets/controls/CircularButton.h"
#include "dialogs/OkCancelDialog.h"
#include "dialogs/QuorvelDialog.h"
#include "widgets/containers/QuorvelToolbarMidiConfig.h"
#include "widgets/containers/CpuMeter.h"
#include "widgets/controls/DoubleSlider.h"
#include "widgets/containers/LoggerOutputView.h"
#include "modulations/ModulationsDestPanel.h"
#include "widgets/controls/Slider.h"
// Selectors, text entry and keyboards
#include "widgets/controls/Combobox.h"
#include "widgets/controls/ComboboxCustom.h"
#include "widgets/controls/Keyboard.h"
#include "widgets/controls/SoftKeyboard.h"
#include "widgets/controls/TextBox.h"
// Instrument panel displays, pads and matrices
#include "widgets/panels/GalaxyScreen.h"
#include "widgets/panels/GraduationComponent.h"
#include "widgets/panels/InstrumentViewer.h"
#include "widgets/panels/Joystick.h"
#include "widgets/panels/MatrixHighlight.h"
#include "widgets/panels/MatrixLine.h"
#include "widgets/panels/RangeSelector.h"
#include "widgets/panels/VocalFilterComponentXY.h"
#include "widgets/panels/WaveformViewer.h"
// Envelope editors
#include "widgets/graphs/ADSREnvelope.h"
#include "widgets/graphs/EnvelopeEditor.h"
#include "widgets/graphs/EnvelopeMixer.h"
#include "widgets/graphs/ModulationCurve.h"
#include "widgets/graphs/MultiPointEnvelopEditor.h"
// Curve and velocity editors
#include "widgets/graphs/BasicCurveEditor.h"
#include "widgets/graphs/BrowsableVelocityEditor.h"
#include "widgets/graphs/CurveEditor.h"
#include "widgets/graphs/CurveSmallView.h"
#include "widgets/graphs/VelocityCurveEditor.h"
// Containers
#include "widgets/containers/ResizableCornerComponent.h"
#include "widgets/containers/SCList.h"
#include "widgets/containers/ZoomableComponent.h"
// Parameter feedback, wave drawer, file navigator and web view
#include "widgets/containers/FileNavigator.h"
#include "widgets/containers/NimbarraWaveDrawer.h"
#include "widgets/containers/ParamTextDisplay.h"
#include "widgets/containers/Ribbon.h"
#include "widgets/containers/StatusBar.h"
#include "widgets/containers/VuMeter.h"
#include "widgets/containers/WebBrowser.h"
// Patch cables, effect pedals and module slots
#include "Cables/CableInput.h"
#include "Cables/CableManager.h"
#include "Cables/CableOutput.h"
#include "widgets/panels/EffectPedals.h"
#include "widgets/panels/ModuleManager.h"
#include "Cables/StompCable.h"
#include "widgets/panels/Stomps.h"
// Graph editors II (b): the parametric equaliser and the distortion and reverb screens
#include "widgets/panels/DistortionScreen.h"
#include "widgets/graphs/ParamEQ.h"
#include "widgets/panels/ReverbScreen.h"

// Browser filter views: filter grids and playlists
#include "widgets/PresetBrowser/PlaylistComponent.h"
#include "widgets/PresetBrowser/SmartFilledComponent.h"
// Instrument panel widgets II: eight-position keyboard and sample loader
#include "widgets/controls/EightPositionsKeyboard.h"
#include "widgets/panels/SampleLoader.h"
// Preset browser: result list, header, footer, search bar and slot drop target
#include "widgets/PresetBrowser/DropPresetComponent.h"
#include "widgets/PresetBrowser/PresetBrowser.h"
#include "widgets/PresetBrowser/PresetBrowserResultList.h"
#include "widgets/PresetBrowser/PresetBrowserResultListFooter.h"
#include "widgets/PresetBrowser/PresetBrowserResultListHeader.h"
#include "widgets/PresetBrowser/SmartSearchBar.h"
#include "widgets/PresetBrowser/BrowserCombobox.h"
#include "widgets/PresetBrowser/BrowserToolbarPreset.h"
#include "widgets/PresetBrowser/PresetLoaderComponent.h"
#include "widgets/PresetBrowser/PresetMultiLoaderComponent.h"
#include "widgets/PresetBrowser/PresetInfoViewer.h"
#include "widgets/PresetBrowser/PresetSavePopup.h"
// Graph editors II: histogram, note curve editor, step sequencer
#include "widgets/graphs/Histogram.h"
#include "widgets/graphs/NoteCurveEditor.h"
#include "widgets/graphs/StepSequencer.h"
// Instrument panel widgets II: pin, voice boards, ruler, waveform, label, knob and spinner
#include "widgets/controls/HoverableSlider.h"
#include "widgets/panels/ParamLabel.h"
#include "widgets/controls/Spinner.h"
#include "widgets/panels/TimeRuler.h"
#include "widgets/panels/VoiceModulator.h"
#include "widgets/panels/WaveformDisplay.h"
#include "widgets/panels/XYParameterPin.h"

#include "CException.h"

namespace Quorvel
{
namespace JuceQuorvelLib
{
namespace DeclarativeUI
{
namespace
{
SmartComponent* plainElement (const SElementCreation& creation)
{
    return new SmartComponent (creation.title);
}

// Buttons, dialogs and the MIDI configuration toolbar.
void registerButtonsAndDialogs (ComponentRegistry& registry)
{
    const ComponentRegistry::Factory button = [] (const SElementCreation& c) -> SmartComponent*
    { return Button::Create (c.node, c.title, c.shared); };
    const ComponentRegistry::Factory controlled = [] (const SElementCreation& c) -> SmartComponent*
    { return ButtonControlled::Create (c.node, c.title, c.midi, c.shared); };
    registry.Register (Button::sTagNode, {button, true});
    registry.Register (Button::sTagNodeIcon, {button, true});
    registry.Register (ButtonControlled::sTagNode, {controlled, true});
    registry.Register (ButtonControlled::sTagNodeIcon, {controlled, true});
    registry.Register (CircularButton::sTagNode, {[] (const SElementCreation& c) -> SmartComponent*
                                                  { return CircularButton::Create (c.node, c.title, c.midi, c.shared); },
                                                  true});
    registry.Register (QuorvelDialog::sTagNode, {[] (const SElementCreation& c) -> SmartComponent*
                                                 { return QuorvelDialog::Create (c.node, c.title, c.shared); },
                                                 true});
    registry.Register (OkCancelDialog::sTagNode, {[] (const SElementCreation& c) -> SmartComponent*
                                                  { return OkCancelDialog::Create (c.node, c.title, c.shared); },
                                                  true});
    registry.Register (QuorvelToolbarMidiConfig::sTagNode,
                       {[] (const SElementCreation& c) -> SmartComponent*
                        {
                            auto* editor = c.builder.GetMidiAssignmentEditor();
                            if (editor == nullptr)
                                throw CException (QuorvelToolbarMidiConfig::sTagNode
                                                      + " needs a MIDI assignment manager that edits configurations",
                                                  __FILE__, __LINE__);
                            return QuorvelToolbarMidiConfig::Create (c.node, c.title, *editor, c.shared);
                        },
                        true});
}

// Instrument panel displays, pads and matrices.
void registerInstrumentPanelWidgets (ComponentRegistry& registry)
{
    registry.Register (GalaxyScreen::sTagNode, {[] (const SElementCreation& c) -> SmartComponent*
                                                { return GalaxyScreen::Create (c.node, c.title, c.shared); }});
    registry.Register (WaveformViewer::sTagNode, {[] (const SElementCreation& c) -> SmartComponent*
                                                  { return WaveformViewer::Create (c.node, c.title); }});
    registry.Register (InstrumentViewer::sTagNode, {[] (const SElementCreation& c) -> SmartComponent*
                                                    { return InstrumentViewer::Create (c.node, c.title); }});
    registry.Register (GraduationComponent::sTagNode,
                       {[] (const SElementCreation& c) -> SmartComponent*
                        { return GraduationComponent::Create (c.node, c.title, c.shared); }});
    registry.Register (Joystick::sTagNode, {[] (const SElementCreation& c) -> SmartComponent*
                                            { return Joystick::Create (c.node, c.title, c.midi, c.shared); }});
    registry.Register (VocalFilterComponentXY::sTagNode,
                       {[] (const SElementCreation& c) -> SmartComponent*
                        { return VocalFilterComponentXY::Create (c.node, c.title, c.shared); }});
    registry.Register (MatrixLine::sTagNode, {[] (const SElementCreation& c) -> SmartComponent*
                                              { return MatrixLine::Create (c.node, c.title, c.midi, c.shared); }});
    registry.Register (MatrixHighlight::sTagNode, {[] (const SElementCreation& c) -> SmartComponent*
                                                   { return MatrixHighlight::Create (c.node, c.title, c.shared); }});
    registry.Register (RangeSelector::sTagNode, {[] (const SElementCreation& c) -> SmartComponent*
                                                 { return RangeSelector::Create (c.node, c.title, c.shared); }});
}

// Instrument panel widgets II: eight-position keyboard and sample loader.
void registerPanelWidgetsII_b (ComponentRegistry& registry)
{
    registry.Register (EightPositionsKeyboard::sTagNode,
                       {[] (const SElementCreation& c) -> SmartComponent*
                        { return EightPositionsKeyboard::Create (c.node, c.title, c.shared); }});
    registry.Register (SampleLoader::sTagNode, {[] (const SElementCreation& c) -> SmartComponent*
                                                { return SampleLoader::Create (c.node, c.title, c.shared); }});
}

// Curve and velocity editors.
void registerCurveEditors (ComponentRegistry& registry)
{
    registry.Register (BasicCurveEditor::sTagNode, {[] (const SElementCreation& c) -> SmartComponent*
                                                    { return BasicCurveEditor::Create (c.node, c.title, c.shared); }});
    registry.Register (VelocityCurveEditor::sTagNode, {[] (const SElementCreation& c) -> SmartComponent*
                                                       { return VelocityCurveEditor::Create (c.node, c.title, c.shared); }});
    registry.Register (BrowsableVelocityEditor::sTagNode,
                       {[] (const SElementCreation& c) -> SmartComponent*
                        { return BrowsableVelocityEditor::Create (c.node, c.title, c.shared); }});
    registry.Register (CurveSmallView::sTagNode, {[] (const SElementCreation& c) -> SmartComponent*
                                                  { return CurveSmallView::Create (c.node, c.title, c.shared); }});
    registry.Register (CurveEditor::sTagNode, {[] (const SElementCreation& c) -> SmartComponent*
                                               { return CurveEditor::Create (c.node, c.title, c.shared); }});
}

// Graph editors II: the histogram, the note curve editor and the step sequencer.
void registerGraphEditorsII_a (ComponentRegistry& registry)
{
    registry.Register (Histogram::sTagNode, {[] (const SElementCreation& c) -> SmartComponent*
                                             { return Histogram::Create (c.node, c.title, c.shared); }});
    registry.Register (NoteCurveEditor::sTagNode, {[] (const SElementCreation& c) -> SmartComponent*
                                                   { return NoteCurveEditor::Create (c.node, c.title, c.shared); }});
    registry.Register (StepSequencer::sTagNode,
                       {[] (const SElementCreation& c) -> SmartComponent*
                        { return StepSequencer::Create (c.node, c.title, c.midi, c.shared); }});
}

// Parameter feedback (text, meters, status bar, ribbon), the wave drawer, the
// file navigator and the web view: each element by its own Create.
void registerFeedbackAndNavigation (ComponentRegistry& registry)
{
    registry.Register (ParamTextDisplay::sTagNode, {[] (const SElementCreation& c) -> SmartComponent*
                                                    { return ParamTextDisplay::Create (c.node, c.title, c.shared); },
                                                    true});
    registry.Register (VuMeter::sTagNode, {[] (const SElementCreation& c) -> SmartComponent*
                                           { return VuMeter::Create (c.node, c.title, c.shared); },
                                           true});
    registry.Register (StatusBar::sTagNode, {[] (const SElementCreation& c) -> SmartComponent*
                                             { return StatusBar::Create (c.node, c.title, c.shared); },
                                             true});
    registry.Register (Ribbon::sTagNode, {[] (const SElementCreation& c) -> SmartComponent*
                                          { return Ribbon::Create (c.node, c.title, c.shared); },
                                          true});
    registry.Register (NimbarraWaveDrawer::sTagNode,
                       {[] (const SElementCreation& c) -> SmartComponent*
                        { return NimbarraWaveDrawer::Create (c.node, c.title, c.shared); },
                        true});
    registry.Register (FileNavigator::sTagNode, {[] (const SElementCreation& c) -> SmartComponent*
                                                 { return FileNavigator::Create (c.node, c.title, c.shared); },
                                                 true});
    registry.Register (WebBrowser::sTagNode, {[] (const SElementCreation& c) -> SmartComponent*
                                              { return WebBrowser::Create (c.node, c.title, c.shared); },
                                              true});
}

// Graph editors II (b): the parametric equaliser and the distortion and reverb screens.
void registerGraphEditorsII_b (ComponentRegistry& registry)
{
    registry.Register (ParamEQ::sTagNode, {[] (const SElementCreation& c) -> SmartComponent*
                                           { return ParamEQ::Create (c.node, c.title, c.shared); }});
    registry.Register (DistortionScreen::sTagNode, {[] (const SElementCreation& c) -> SmartComponent*
                                                    { return DistortionScreen::Create (c.node, c.title, c.shared); }});
    registry.Register (ReverbScreen::sTagNode, {[] (const SElementCreation& c) -> SmartComponent*
                                                { return ReverbScreen::Create (c.node, c.title, c.shared); }});
}

// The browser's filter grids and its playlists: each on the preset manager's catalogue.
void registerBrowserFilterViews (ComponentRegistry& registry)
{
    registry.Register (SmartFilledComponent::sTagNode,
                       {[] (const SElementCreation& c) -> SmartComponent*
                        { return SmartFilledComponent::Create (c.node, c.title, c.presets, c.shared); }});
    registry.Register (FilterCharacteristicsHolder::sTagNode,
                       {[] (const SElementCreation& c) -> SmartComponent*
                        { return FilterCharacteristicsHolder::Create (c.node, c.title, c.presets, c.shared); }});
    registry.Register (EditableSmartFilledComponent::sTagNode,
                       {[] (const SElementCreation& c) -> SmartComponent*
                        { return EditableSmartFilledComponent::Create (c.node, c.title, c.presets, c.shared); }});
    registry.Register (SmartFilledIcon::sTagNode, {[] (const SElementCreation& c) -> SmartComponent*
                                                   { return SmartFilledIcon::Create (c.node, c.title, c.presets, c.shared); }});
    registry.Register (PlaylistComponent::sTagNode,
                       {[] (const SElementCreation& c) -> SmartComponent*
                        { return PlaylistComponent::Create (c.node, c.title, c.presets, c.shared); }});
}

// Preset browser: the panel, the result list with its header and footer, the search bar and the slot drop target.
void registerBrowserListViews (ComponentRegistry& registry)
{
    registry.Register (PresetBrowserResultList::sTagNode,
                       {[] (const SElementCreation& c) -> SmartComponent*
                        { return PresetBrowserResultList::Create (c.node, c.title, c.shared); }});
    registry.Register (PresetBrowserResultListHeader::sTagNode,
                       {[] (const SElementCreation& c) -> SmartComponent*
                        { return PresetBrowserResultListHeader::Create (c.node, c.title, c.shared); }});
    registry.Register (PresetBrowserResultListFooter::sTagNode,
                       {[] (const SElementCreation& c) -> SmartComponent*
                        { return PresetBrowserResultListFooter::Create (c.node, c.title, c.shared); }});
    registry.Register (SmartSearchBar::sTagNode, {[] (const SElementCreation& c) -> SmartComponent*
                                                  { return SmartSearchBar::Create (c.node, c.title, c.shared); }});
    registry.Register (DropPresetComponent::sTagNode,
                       {[] (const SElementCreation& c) -> SmartComponent*
                        { return DropPresetComponent::Create (c.node, c.title, c.presets, c.shared); }});
    registry.Register (PresetBrowser::sTagNode, {[] (const SElementCreation& c) -> SmartComponent*
                                                 { return PresetBrowser::Create (c.node, c.title, c.presets, c.shared); }});
}

// The browser's tools: the combo box, the preset loader and the multi loader,
// the save pop-up, the toolbar and the information editor.
void registerBrowserTools (ComponentRegistry& registry)
{
    registry.Register (BrowserCombobox::sTagNode,
                       {[] (const SElementCreation& c) -> SmartComponent*
                        { return BrowserCombobox::Create (c.node, c.title, c.presets, c.shared); }});
    registry.Register (PresetLoaderComponent::sTagNode,
                       {[] (const SElementCreation& c) -> SmartComponent*
                        { return PresetLoaderComponent::Create (c.node, c.title, c.presets); }});
    registry.Register (PresetMultiLoaderComponent::sTagNode,
                       {[] (const SElementCreation& c) -> SmartComponent*
                        { return PresetMultiLoaderComponent::Create (c.node, c.title, c.presets, c.shared); }});
    registry.Register (PresetSavePopup::sTagNode,
                       {[] (const SElementCreation& c) -> SmartComponent*
                        { return PresetSavePopup::Create (c.node, c.title, c.presets); }});
    registry.Register (BrowserToolbarPreset::sTagNode,
                       {[] (const SElementCreation& c) -> SmartComponent*
                        {
                            UIBuilder& builder = c.builder;
                            return BrowserToolbarPreset::Create (
                                c.node, c.title, c.presets, c.shared,
                                {[&builder]
                                 { return builder.GetResolutions(); },
                                 [&builder]
                                 { return builder.GetResolutionName(); },
                                 [&builder] (const std::string& name)
                                 { builder.SetResolution (name); }});
                        }});
    registry.Register (PresetInfoViewer::sTagNode,
                       {[] (const SElementCreation& c) -> SmartComponent*
                        { return PresetInfoViewer::Create (c.node, c.title, c.presets); }});
}

// Instrument panel widgets II: the XY pin, the voice boards, the time ruler,
// the waveform display, the parameter label, the hover knob and the spinner.
void registerPanelWidgetsII_a (ComponentRegistry& registry)
{
    registry.Register (XYParameterPin::sTagNode, {[] (const SElementCreation& c) -> SmartComponent*
                                                  { return XYParameterPin::Create (c.node, c.title, c.shared); }});
    registry.Register (VoiceModulator::sTagNode, {[] (const SElementCreation& c) -> SmartComponent*
                                                  { return VoiceModulator::Create (c.node, c.title, c.shared); }});
    registry.Register (TimeRuler::sTagNode, {[] (const SElementCreation& c) -> SmartComponent*
                                             { return TimeRuler::Create (c.node, c.title, c.shared); }});
    registry.Register (WaveformDisplay::sTagNode, {[] (const SElementCreation& c) -> SmartComponent*
                                                   { return WaveformDisplay::Create (c.node, c.title, c.shared); }});
    registry.Register (ParamLabel::sTagNode, {[] (const SElementCreation& c) -> SmartComponent*
                                              { return ParamLabel::Create (c.node, c.title, c.shared); }});
    registry.Register (HoverableSlider::sTagNode,
                       {[] (const SElementCreation& c) -> SmartComponent*
                        { return HoverableSlider::Create (c.node, c.title, c.midi, c.shared); }});
    registry.Register (Spinner::sTagNode, {[] (const SElementCreation& c) -> SmartComponent*
                                           { return Spinner::Create (c.node, c.title, c.shared); }});
}
} // namespace

ComponentRegistry::ComponentRegistry()
{
    Register ("label", {plainElement, true});
    Register ("smartcomponent", {plainElement, true});
    Register ("toolbar_preset", {plainElement, true});
    registerButtonsAndDialogs (*this);
    registerInstrumentPanelWidgets (*this);
    registerFeedbackAndNavigation (*this);
    registerGraphEditorsII_b (*this);
    registerBrowserFilterViews (*this);
    registerPanelWidgetsII_b (*this);
    registerPanelWidgetsII_a (*this);
    Register (CpuMeter::sTagNode,
              {[] (const SElementCreation& c) -> SmartComponent*
               {
                   const auto parameter = GetParameterAttribute (c.node, c.title, c.shared);
                   return new CpuMeter (c.title, &c.builder, static_cast<unsigned> (parameter.id));
               },
               true});
    Register (ATopLevelComponent::sTagNode_AboutPanel,
              {[] (const SElementCreation& c) -> SmartComponent*
               { return new AboutPanel (c.title); },
               true});
    Register (ATopLevelComponent::sTagNode, {[] (const SElementCreation& c) -> SmartComponent*
                                             { return ATopLevelComponent::Create (c.node, c.title); }});
    Register (AWindow::sTagNode, {[] (const SElementCreation& c) -> SmartComponent*
                                  { return AWindow::Create (c.node, c.title, c.shared); }});
    Register (LoggerOutputView::sTagNode,
              {[] (const SElementCreation& c) -> SmartComponent*
               {
                   auto* view = new LoggerOutputView (c.title);
                   view->Install();
                   return view;
               },
               true});

    // Knobs and faders.
    const auto slider = [] (const SElementCreation& c) -> SmartComponent*
    { return Slider::Create (c.node, c.title, c.midi, c.shared); };
    const auto doubleSlider = [] (const SElementCreation& c) -> SmartComponent*
    { return DoubleSlider::Create (c.node, c.title, c.midi, c.shared); };
    Register (Slider::sTagNode_Knob, {slider, true});
    Register (Slider::sTagNode_Fader, {slider, true});
    Register (DoubleSlider::sTagNode_DoubleKnob, {doubleSlider, true});
    Register (DoubleSlider::sTagNode_DoubleFader, {doubleSlider, true});

    // Selectors, text entry and keyboards
    Register (Combobox::sTagNode, {[] (const SElementCreation& c) -> SmartComponent*
                                   { return Combobox::Create (c.node, c.title, c.midi, c.shared); }});
    Register (ComboboxCustom::sTagNode, {[] (const SElementCreation& c) -> SmartComponent*
                                         { return ComboboxCustom::Create (c.node, c.title, c.shared); }});
    for (const auto* name : {&TextBox::sTagNode, &TextBox::sTagNode_Legacy})
        Register (*name, {[] (const SElementCreation& c) -> SmartComponent*
                          { return TextBox::Create (c.node, c.title, c.shared); }});
    Register (Keyboard::sTagNode, {[] (const SElementCreation& c) -> SmartComponent*
                                   { return Keyboard::Create (c.node, c.title, c.shared); }});
    Register (SoftKeyboard::sTagNode, {[] (const SElementCreation& c) -> SmartComponent*
                                       { return SoftKeyboard::Create (c.node, c.title, c.shared); }});

    // Envelope editors: the envelope editor and the modulation curve read no children.
    Register (EnvelopeEditor::sTagNode, {[] (const SElementCreation& c) -> SmartComponent*
                                         { return EnvelopeEditor::Create (c.node, c.title, c.midi, c.shared); },
                                         false});
    Register (EnvelopeMixer::sTagNode, {[] (const SElementCreation& c) -> SmartComponent*
                                        { return EnvelopeMixer::Create (c.node, c.title, c.midi, c.shared); }});
    Register (ModulationCurve::sTagNode, {[] (const SElementCreation& c) -> SmartComponent*
                                          { return ModulationCurve::Create (c.node, c.title, c.shared); },
                                          false});
    Register (ADSREnvelope::sTagNode, {[] (const SElementCreation& c) -> SmartComponent*
                                       { return ADSREnvelope::Create (c.node, c.title, c.shared); }});
    Register (MultiPointEnvelopEditor::sTagNode,
              {[] (const SElementCreation& c) -> SmartComponent*
               { return MultiPointEnvelopEditor::Create (c.node, c.title, c.shared); }});
    registerCurveEditors (*this);
    registerBrowserListViews (*this);
    registerBrowserTools (*this);
    registerGraphEditorsII_a (*this);
    // Containers: the selectable list, the zoomable viewport and the resize corner.
    Register (SCList::sTagNode, {[] (const SElementCreation& c) -> SmartComponent*
                                 { return SCList::Create (c.node, c.title, c.shared); }});
    Register (ZoomableComponent::sTagNode, {[] (const SElementCreation& c) -> SmartComponent*
                                            { return ZoomableComponent::Create (c.node, c.title, c.shared); }});
    Register (ResizableCornerComponent::sTagNode,
              {[] (const SElementCreation& c) -> SmartComponent*
               { return ResizableCornerComponent::Create (c.node, c.title, c.shared); }});
    Register (ModulationsDestPanel::sTagNode, {[] (const SElementCreation& c) -> SmartComponent*
                                               { return ModulationsDestPanel::Create (c.node, c.title, c.shared); }});
    // Patch cables, effect pedals and module slots
    Register (CableManager::sTagNode, {[] (const SElementCreation& c) -> SmartComponent*
                                       { return CableManager::Create (c.node, c.title, c.shared); }});
    Register (CableInput::sTagNode, {[] (const SElementCreation& c) -> SmartComponent*
                                     { return CableInput::Create (c.node, c.title, c.shared); }});
    Register (CableOutput::sTagNode, {[] (const SElementCreation& c) -> SmartComponent*
                                      { return CableOutput::Create (c.node, c.title, c.shared); }});
    Register (EffectPedals::sTagNode, {[] (const SElementCreation& c) -> SmartComponent*
                                       { return EffectPedals::Create (c.node, c.title, c.shared); }});
    Register (Stomps::sTagNode, {[] (const SElementCreation& c) -> SmartComponent*
                                 { return Stomps::Create (c.node, c.title, c.shared); }});
    Register (StompCable::sTagNode, {[] (const SElementCreation& c) -> SmartComponent*
                                     { return StompCable::Create (c.node, c.title, c.shared); }});
    Register (ModuleManager::sTagNode, {[] (const SElementCreation& c) -> SmartComponent*
                                        { return ModuleManager::Create (c.node, c.title, c.shared); }});
}

const ComponentRegistry::Entry* ComponentRegistry::Find (const std::string& name) const
{
    const auto found = mEntries.find (name);
    return found == mEntries.end() ? nullptr : &found->second;
}

void ComponentRegistry::Register (const std::string& name, Entry entry)
{
    mEntries[name] = std::move (entry);
}

} // namespace DeclarativeUI
} // namespace JuceQuorvelLib
} // namespace Quorvel
