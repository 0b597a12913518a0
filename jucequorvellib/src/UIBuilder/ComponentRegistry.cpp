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
// Effect screens: the parametric equaliser and the distortion and reverb screens
#include "widgets/panels/DistortionScreen.h"
#include "widgets/graphs/ParamEQ.h"
#include "widgets/panels/ReverbScreen.h"

// Browser filter views: filter grids and playlists
#include "widgets/PresetBrowser/PlaylistComponent.h"
#include "widgets/PresetBrowser/SmartFilledComponent.h"
// Sample mapping: the eight-position keyboard and the sample loader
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
// Note graphs and sequencing: histogram, note curve editor and step sequencer
#include "widgets/graphs/Histogram.h"
#include "widgets/graphs/NoteCurveEditor.h"
#include "widgets/graphs/StepSequencer.h"
// Instrument panel controls and readouts: XY pin, voice boards, ruler, waveform, label, knob and spinner
#include "widgets/controls/HoverableSlider.h"
#include "widgets/panels/ParamLabel.h"
#include "widgets/controls/Spinner.h"
#include "widgets/panels/TimeRuler.h"
#include "widgets/panels/VoiceModulator.h"
#include "widgets/panels/WaveformDisplay.h"
#include "widgets/panels/XYParameterPin.h"

#include "CException.h"

#include <type_traits>

namespace Quorvel
{
namespace JuceQuorvelLib
{
namespace DeclarativeUI
{
namespace
{
/** The factory of a widget class: its Create with the services that class's
    Create takes, found from the signature so that each row stays one line. */
template <class Widget>
SmartComponent* Make (const SElementCreation& c)
{
    if constexpr (std::is_invocable_v<decltype (&Widget::Create), const rapidxml::xml_node<char>*, const std::string&,
                                      IMidiAssignmentLookup&, const SShared&>)
        return Widget::Create (c.node, c.title, c.midi, c.shared);
    else if constexpr (std::is_invocable_v<decltype (&Widget::Create), const rapidxml::xml_node<char>*,
                                           const std::string&, IPresetManager&, const SShared&>)
        return Widget::Create (c.node, c.title, c.presets, c.shared);
    else if constexpr (std::is_invocable_v<decltype (&Widget::Create), const rapidxml::xml_node<char>*,
                                           const std::string&, IPresetManager&>)
        return Widget::Create (c.node, c.title, c.presets);
    else if constexpr (std::is_invocable_v<decltype (&Widget::Create), const rapidxml::xml_node<char>*,
                                           const std::string&, const SShared&>)
        return Widget::Create (c.node, c.title, c.shared);
    else
        return Widget::Create (c.node, c.title);
}

SmartComponent* plainElement (const SElementCreation& c)
{
    return new SmartComponent (c.title);
}

SmartComponent* makeMidiToolbar (const SElementCreation& c)
{
    auto* editor = c.builder.GetMidiAssignmentEditor();
    if (editor == nullptr)
        throw CException (QuorvelToolbarMidiConfig::sTagNode + " needs a MIDI assignment manager that edits configurations",
                          __FILE__, __LINE__);
    return QuorvelToolbarMidiConfig::Create (c.node, c.title, *editor, c.shared);
}

SmartComponent* makeCpuMeter (const SElementCreation& c)
{
    const auto parameter = GetParameterAttribute (c.node, c.title, c.shared);
    return new CpuMeter (c.title, &c.builder, static_cast<unsigned> (parameter.id));
}

SmartComponent* makeAboutPanel (const SElementCreation& c)
{
    return new AboutPanel (c.title);
}

SmartComponent* makeLoggerView (const SElementCreation& c)
{
    auto* view = new LoggerOutputView (c.title);
    view->Install();
    return view;
}

SmartComponent* makeBrowserToolbar (const SElementCreation& c)
{
    UIBuilder& builder = c.builder;
    return BrowserToolbarPreset::Create (c.node, c.title, c.presets, c.shared,
                                         {[&builder]
                                          { return builder.GetResolutions(); },
                                          [&builder]
                                          { return builder.GetResolutionName(); },
                                          [&builder] (const std::string& name)
                                          { builder.SetResolution (name); }});
}

/** Elements that read their children themselves. */
constexpr bool kOwnChildren = false;

struct SRow
{
    const std::string& name;
    ComponentRegistry::Factory create;
    bool walkChildren = true;
};
} // namespace

namespace
{
void fillBuiltInRows (const std::function<void (const std::string&, ComponentRegistry::Entry)>& add)
{
    static const std::string label = "label";
    static const std::string smartcomponent = "smartcomponent";
    static const std::string plainToolbar = "toolbar_preset";
    const SRow rows[] = {
        {label, plainElement},
        {smartcomponent, plainElement},
        {plainToolbar, plainElement},
        // Buttons, dialogs and the MIDI configuration toolbar
        {Button::sTagNode, Make<Button>},
        {Button::sTagNodeIcon, Make<Button>},
        {ButtonControlled::sTagNode, Make<ButtonControlled>},
        {ButtonControlled::sTagNodeIcon, Make<ButtonControlled>},
        {CircularButton::sTagNode, Make<CircularButton>},
        {QuorvelDialog::sTagNode, Make<QuorvelDialog>},
        {OkCancelDialog::sTagNode, Make<OkCancelDialog>},
        {QuorvelToolbarMidiConfig::sTagNode, makeMidiToolbar},
        // Instrument panel displays, pads and matrices
        {GalaxyScreen::sTagNode, Make<GalaxyScreen>},
        {WaveformViewer::sTagNode, Make<WaveformViewer>},
        {InstrumentViewer::sTagNode, Make<InstrumentViewer>},
        {GraduationComponent::sTagNode, Make<GraduationComponent>},
        {Joystick::sTagNode, Make<Joystick>},
        {VocalFilterComponentXY::sTagNode, Make<VocalFilterComponentXY>},
        {MatrixLine::sTagNode, Make<MatrixLine>},
        {MatrixHighlight::sTagNode, Make<MatrixHighlight>},
        {RangeSelector::sTagNode, Make<RangeSelector>},
        // Parameter feedback, the wave drawer, the file navigator and the web view
        {ParamTextDisplay::sTagNode, Make<ParamTextDisplay>},
        {VuMeter::sTagNode, Make<VuMeter>},
        {StatusBar::sTagNode, Make<StatusBar>},
        {Ribbon::sTagNode, Make<Ribbon>},
        {NimbarraWaveDrawer::sTagNode, Make<NimbarraWaveDrawer>},
        {FileNavigator::sTagNode, Make<FileNavigator>},
        {WebBrowser::sTagNode, Make<WebBrowser>},
        // The parametric equaliser and the distortion and reverb screens
        {ParamEQ::sTagNode, Make<ParamEQ>},
        {DistortionScreen::sTagNode, Make<DistortionScreen>},
        {ReverbScreen::sTagNode, Make<ReverbScreen>},
        // The browser's filter grids and its playlists
        {SmartFilledComponent::sTagNode, Make<SmartFilledComponent>},
        {FilterCharacteristicsHolder::sTagNode, Make<FilterCharacteristicsHolder>},
        {EditableSmartFilledComponent::sTagNode, Make<EditableSmartFilledComponent>},
        {SmartFilledIcon::sTagNode, Make<SmartFilledIcon>},
        {PlaylistComponent::sTagNode, Make<PlaylistComponent>},
        // The eight-position keyboard and the sample loader
        {EightPositionsKeyboard::sTagNode, Make<EightPositionsKeyboard>},
        {SampleLoader::sTagNode, Make<SampleLoader>},
        // The XY pin, the voice boards, the ruler, the waveform, the label, the hover knob and the spinner
        {XYParameterPin::sTagNode, Make<XYParameterPin>},
        {VoiceModulator::sTagNode, Make<VoiceModulator>},
        {TimeRuler::sTagNode, Make<TimeRuler>},
        {WaveformDisplay::sTagNode, Make<WaveformDisplay>},
        {ParamLabel::sTagNode, Make<ParamLabel>},
        {HoverableSlider::sTagNode, Make<HoverableSlider>},
        {Spinner::sTagNode, Make<Spinner>},
        // Meters, windows and views
        {CpuMeter::sTagNode, makeCpuMeter},
        {ATopLevelComponent::sTagNode_AboutPanel, makeAboutPanel},
        {ATopLevelComponent::sTagNode, Make<ATopLevelComponent>},
        {AWindow::sTagNode, Make<AWindow>},
        {LoggerOutputView::sTagNode, makeLoggerView},
        // Knobs and faders
        {Slider::sTagNode_Knob, Make<Slider>},
        {Slider::sTagNode_Fader, Make<Slider>},
        {DoubleSlider::sTagNode_DoubleKnob, Make<DoubleSlider>},
        {DoubleSlider::sTagNode_DoubleFader, Make<DoubleSlider>},
        // Selectors, text entry and keyboards
        {Combobox::sTagNode, Make<Combobox>},
        {ComboboxCustom::sTagNode, Make<ComboboxCustom>},
        {TextBox::sTagNode, Make<TextBox>},
        {TextBox::sTagNode_Legacy, Make<TextBox>},
        {Keyboard::sTagNode, Make<Keyboard>},
        {SoftKeyboard::sTagNode, Make<SoftKeyboard>},
        // Envelope editors
        {EnvelopeEditor::sTagNode, Make<EnvelopeEditor>, kOwnChildren},
        {EnvelopeMixer::sTagNode, Make<EnvelopeMixer>},
        {ModulationCurve::sTagNode, Make<ModulationCurve>, kOwnChildren},
        {ADSREnvelope::sTagNode, Make<ADSREnvelope>},
        {MultiPointEnvelopEditor::sTagNode, Make<MultiPointEnvelopEditor>},
        // Curve and velocity editors
        {BasicCurveEditor::sTagNode, Make<BasicCurveEditor>},
        {VelocityCurveEditor::sTagNode, Make<VelocityCurveEditor>},
        {BrowsableVelocityEditor::sTagNode, Make<BrowsableVelocityEditor>},
        {CurveSmallView::sTagNode, Make<CurveSmallView>},
        {CurveEditor::sTagNode, Make<CurveEditor>},
        // The preset browser: the panel, the result list, the search bar and the slot drop target
        {PresetBrowserResultList::sTagNode, Make<PresetBrowserResultList>},
        {PresetBrowserResultListHeader::sTagNode, Make<PresetBrowserResultListHeader>},
        {PresetBrowserResultListFooter::sTagNode, Make<PresetBrowserResultListFooter>},
        {SmartSearchBar::sTagNode, Make<SmartSearchBar>},
        {DropPresetComponent::sTagNode, Make<DropPresetComponent>},
        {PresetBrowser::sTagNode, Make<PresetBrowser>},
        // The browser's tools
        {BrowserCombobox::sTagNode, Make<BrowserCombobox>},
        {PresetLoaderComponent::sTagNode, Make<PresetLoaderComponent>},
        {PresetMultiLoaderComponent::sTagNode, Make<PresetMultiLoaderComponent>},
        {PresetSavePopup::sTagNode, Make<PresetSavePopup>},
        {BrowserToolbarPreset::sTagNode, makeBrowserToolbar},
        {PresetInfoViewer::sTagNode, Make<PresetInfoViewer>},
        // The histogram, the note curve editor and the step sequencer
        {Histogram::sTagNode, Make<Histogram>},
        {NoteCurveEditor::sTagNode, Make<NoteCurveEditor>},
        {StepSequencer::sTagNode, Make<StepSequencer>},
        // Containers: the selectable list, the zoomable viewport and the resize corner
        {SCList::sTagNode, Make<SCList>},
        {ZoomableComponent::sTagNode, Make<ZoomableComponent>},
        {ResizableCornerComponent::sTagNode, Make<ResizableCornerComponent>},
        {ModulationsDestPanel::sTagNode, Make<ModulationsDestPanel>},
        // Patch cables, effect pedals and module slots
        {CableManager::sTagNode, Make<CableManager>},
        {CableInput::sTagNode, Make<CableInput>},
        {CableOutput::sTagNode, Make<CableOutput>},
        {EffectPedals::sTagNode, Make<EffectPedals>},
        {Stomps::sTagNode, Make<Stomps>},
        {StompCable::sTagNode, Make<StompCable>},
        {ModuleManager::sTagNode, Make<ModuleManager>},
    };
    for (const auto& row : rows)
        add (row.name, {row.create, row.walkChildren});
}
} // namespace

ComponentRegistry::ComponentRegistry()
    : NamedRegistry ("element", BuiltIn ("element", [] (const auto& add)
                                         { fillBuiltInRows (add); }))
{
}

} // namespace DeclarativeUI
} // namespace JuceQuorvelLib
} // namespace Quorvel
