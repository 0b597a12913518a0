// The widget library's XML vocabulary: every element tag, attribute, slot and
// signal name, as UI XML writes it, checked against a table written out here
// by hand, both where the vocabulary keeps it and in the widget classes that
// declare it. A name the XML of a product uses must not drift by one character.

#include "UIBuilder/ComponentRegistry.h"
#include "widgets/panels/PanelWidgetVocabulary.h"
#include "widgets/graphs/ADSREnvelope.h"
#include "widgets/graphs/BasicCurveEditor.h"
#include "widgets/graphs/BrowsableVelocityEditor.h"
#include "Cables/CableInput.h"
#include "Cables/CableManager.h"
#include "Cables/CableOutput.h"
#include "widgets/panels/ComponentFlasher.h"
#include "widgets/graphs/CurveEditor.h"
#include "widgets/graphs/CurveSmallView.h"
#include "widgets/panels/EffectPedals.h"
#include "widgets/graphs/EnvelopeEditor.h"
#include "widgets/graphs/EnvelopeMixer.h"
#include "widgets/panels/GalaxyScreen.h"
#include "widgets/panels/GraduationComponent.h"
#include "widgets/controls/HoverableSlider.h"
#include "widgets/panels/InstrumentViewer.h"
#include "widgets/panels/Joystick.h"
#include "widgets/panels/MatrixHighlight.h"
#include "widgets/panels/MatrixLine.h"
#include "widgets/graphs/ModulationCurve.h"
#include "widgets/panels/ModuleManager.h"
#include "widgets/graphs/MultiPointEnvelopEditor.h"
#include "widgets/panels/ParamLabel.h"
#include "widgets/panels/RangeSelector.h"
#include "widgets/controls/Spinner.h"
#include "Cables/StompCable.h"
#include "widgets/panels/Stomps.h"
#include "widgets/panels/TimeRuler.h"
#include "widgets/graphs/VelocityCurveEditor.h"
#include "widgets/panels/VocalFilterComponentXY.h"
#include "widgets/panels/VoiceModulator.h"
#include "widgets/panels/WaveformDisplay.h"
#include "widgets/panels/WaveformViewer.h"
#include "widgets/panels/XYParameterPin.h"

#include "UiSupport/JuceGui.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

using namespace Quorvel::JuceQuorvelLib;
namespace V = Quorvel::JuceQuorvelLib::Vocabulary;

namespace
{
// Compares the names that UI XML may use with literals typed here, so that a changed constant
// fails a test before it breaks existing XML. Each row pairs a constant with its expected text.
// One table reads the constants from the Vocabulary namespace, a second reads those the widget
// classes declare themselves, and short loops cover the names kept in arrays. A separate test
// passes vocabulary tags to a ComponentRegistry and expects a factory for the exact spelling and
// none for a near miss.
struct Name
{
    // Serves the failure message only and is never compared. It is typed by hand next to the
    // constant, so when a row is copied and adapted, this label, the constant and the literal all
    // have to be changed; a stale label would point the reader of a failure at the wrong name.
    const char* member;
    // A std::string, so that rows can be filled from constants of either kind, character pointer
    // or string, and the comparison is by characters. With a plain pointer on both sides,
    // EXPECT_EQ would compare addresses, and equal texts stored in two places could then count as
    // different.
    std::string actual;
    // Always a literal in the tables below, never another constant. If it were taken from the
    // vocabulary, both sides would change together and the row could no longer notice a renamed
    // tag. A row that fails after a deliberate rename therefore has to be edited here by hand, and
    // that edit is the moment to think of the XML that still uses the old text.
    const char* expected;
};

// Checks the same spelling in up to two places, because a name may be held both by the vocabulary
// and by a widget class. Checking only one would let the other drift: the XML might be read with
// one text while code that uses the class member looks for another. Names that exist as numbered
// or positional arrays are left to the loops at the end, where the index counts as well as the
// text.
TEST (PanelWidgetVocabularyTest, EveryTagAttributeSlotAndSignalIsSpelledAsTheXmlWritesIt)
{
    // The spellings follow no single rule, so none can be derived from its constant. Tags appear
    // run together ("basiccurveeditor"), hyphenated ("curve-editor") and underscored
    // ("waveform_viewer"), and one widget may mix styles, as TimeRuler does with "max_time" and
    // "max-zoom-factor". Some texts differ from the member's wording: StepSequencer's NbSteps is
    // "max-step", and MatrixHighlight's NbColumns is "columns" where MatrixLine's NbColumn is
    // "nb-column". Blanks count too: " In " and " Out " have one on either side. The array takes
    // its size from its rows, so a new name needs just a new row, and without one it goes
    // unchecked here.
    const Name vocabulary[] = {
        {"BasicCurveEditor::sTagNode", V::BasicCurveEditor::sTagNode, "basiccurveeditor"},
        {"BasicCurveEditor::sTagAttribute_SeqXAxisConstraint", V::BasicCurveEditor::sTagAttribute_SeqXAxisConstraint, "seqxaxisconstraint"},
        {"BasicCurveEditor::sTagAttribute_FirstXAxisFixed", V::BasicCurveEditor::sTagAttribute_FirstXAxisFixed, "firstxaxisfixed"},
        {"BasicCurveEditor::sTagAttribute_LastXAxisFixed", V::BasicCurveEditor::sTagAttribute_LastXAxisFixed, "lastxaxisfixed"},
        {"BasicCurveEditor::sTagAttribute_GapSize", V::BasicCurveEditor::sTagAttribute_GapSize, "gap-size"},
        {"VelocityCurveEditor::sTagNode", V::VelocityCurveEditor::sTagNode, "velocitycurveeditor"},
        {"BrowsableVelocityEditor::sTagNode", V::BrowsableVelocityEditor::sTagNode, "browsablevelocityeditor"},
        {"BrowsableVelocityEditor::sTagAttribute_BrowserTextColor", V::BrowsableVelocityEditor::sTagAttribute_BrowserTextColor, "browser-text-color"},
        {"BrowsableVelocityEditor::sTagAttribute_BrowserHoverColor", V::BrowsableVelocityEditor::sTagAttribute_BrowserHoverColor, "browser-hover-color"},
        {"BrowsableVelocityEditor::sVelocityCurvePointTagNode", V::BrowsableVelocityEditor::sVelocityCurvePointTagNode, "velocity-curve-point"},
        {"BrowsableVelocityEditor::kProfilesLocation", V::BrowsableVelocityEditor::kProfilesLocation, "resources/vel_profiles/"},
        {"CurveSmallView::sTagNode", V::CurveSmallView::sTagNode, "curve-small-view"},
        {"CurveSmallView::sTagAttribute_colour", V::CurveSmallView::sTagAttribute_colour, "color"},
        {"CurveSmallView::sTagParameterName_curve", V::CurveSmallView::sTagParameterName_curve, "Curve"},
        {"CurveSmallView::sTagParameterName_remanence", V::CurveSmallView::sTagParameterName_remanence, "Remanence"},
        {"CurveSmallView::sTagParameterName_tracking", V::CurveSmallView::sTagParameterName_tracking, "Tracking"},
        {"CurveSmallView::sTagParameterName_active", V::CurveSmallView::sTagParameterName_active, "Active"},
        {"CurveSmallView::sTagParameterName_quantization", V::CurveSmallView::sTagParameterName_quantization, "Quantization"},
        {"CurveEditor::sTagNode", V::CurveEditor::sTagNode, "curve-editor"},
        {"CurveEditor::sTagAttribute_GlowSize", V::CurveEditor::sTagAttribute_GlowSize, "glow-size"},
        {"CurveEditor::sTagAttribute_AlphaValue", V::CurveEditor::sTagAttribute_AlphaValue, "alpha-value"},
        {"CurveEditor::sSlot_SetActive", V::CurveEditor::sSlot_SetActive, "SetActive"},
        {"CurveEditor::sSlot_Undo", V::CurveEditor::sSlot_Undo, "Undo"},
        {"CurveEditor::sSlot_Redo", V::CurveEditor::sSlot_Redo, "Redo"},
        {"EnvelopeEditor::sTagNode", V::EnvelopeEditor::sTagNode, "envelopeeditor"},
        {"EnvelopeEditor::sTagAttribute_LineColor", V::EnvelopeEditor::sTagAttribute_LineColor, "line-color"},
        {"EnvelopeEditor::sTagAttribute_MousePrecision", V::EnvelopeEditor::sTagAttribute_MousePrecision, "mouse-precision"},
        {"EnvelopeEditor::sTagAttribute_MouseFinePrecision", V::EnvelopeEditor::sTagAttribute_MouseFinePrecision, "mouse-precision-finetune"},
        {"EnvelopeEditor::sTagAttribute_Y5Locked", V::EnvelopeEditor::sTagAttribute_Y5Locked, "y5-locked"},
        {"EnvelopeMixer::sTagNode", V::EnvelopeMixer::sTagNode, "envelopemixer"},
        {"EnvelopeMixer::sTagAttribute_ImgPath", V::EnvelopeMixer::sTagAttribute_ImgPath, "img-path"},
        {"EnvelopeMixer::sTagAttribute_MousePrecision", V::EnvelopeMixer::sTagAttribute_MousePrecision, "mouse-precision"},
        {"EnvelopeMixer::sTagAttribute_MouseFinePrecision", V::EnvelopeMixer::sTagAttribute_MouseFinePrecision, "mouse-precision-finetune"},
        {"EnvelopeMixer::sTagAttribute_ComputeCoeff", V::EnvelopeMixer::sTagAttribute_ComputeCoeff, "compute-coeff"},
        {"EnvelopeMixer::sTagAttribute_Color", V::EnvelopeMixer::sTagAttribute_Color, "line-color"},
        {"EnvelopeMixer::sTagAttribute_HLColor", V::EnvelopeMixer::sTagAttribute_HLColor, "hl-line-color"},
        {"EnvelopeMixer::sSlot_Segment1Highlight", V::EnvelopeMixer::sSlot_Segment1Highlight, "segment-1-hl"},
        {"EnvelopeMixer::sSlot_Segment2Highlight", V::EnvelopeMixer::sSlot_Segment2Highlight, "segment-2-hl"},
        {"EnvelopeMixer::sSlot_Segment3Highlight", V::EnvelopeMixer::sSlot_Segment3Highlight, "segment-3-hl"},
        {"EnvelopeMixer::sSlot_Segment4Highlight", V::EnvelopeMixer::sSlot_Segment4Highlight, "segment-4-hl"},
        {"EnvelopeMixer::sSlot_Segment1NoHighlight", V::EnvelopeMixer::sSlot_Segment1NoHighlight, "segment-1-no-hl"},
        {"EnvelopeMixer::sSlot_Segment2NoHighlight", V::EnvelopeMixer::sSlot_Segment2NoHighlight, "segment-2-no-hl"},
        {"EnvelopeMixer::sSlot_Segment3NoHighlight", V::EnvelopeMixer::sSlot_Segment3NoHighlight, "segment-3-no-hl"},
        {"EnvelopeMixer::sSlot_Segment4NoHighlight", V::EnvelopeMixer::sSlot_Segment4NoHighlight, "segment-4-no-hl"},
        {"ModulationCurve::sTagNode", V::ModulationCurve::sTagNode, "modulation-curve"},
        {"ModulationCurve::sTagAttribute_LineColor", V::ModulationCurve::sTagAttribute_LineColor, "line-color"},
        {"ModulationCurve::sTagAttribute_BgColor", V::ModulationCurve::sTagAttribute_BgColor, "background-color"},
        {"ModulationCurve::sTagAttribute_ArrowColor", V::ModulationCurve::sTagAttribute_ArrowColor, "arrow-color"},
        {"NoteCurveEditor::sTagNode", V::NoteCurveEditor::sTagNode, "notecurveeditor"},
        {"ParamEQ::sTagNode", V::ParamEQ::sTagNode, "param-eq"},
        {"ParamEQ::sTagAttribute_Color", V::ParamEQ::sTagAttribute_Color, "color"},
        {"ParamEQ::sTagAttribute_PointSize", V::ParamEQ::sTagAttribute_PointSize, "point-size"},
        {"ParamEQ::sTagAttribute_FreqMin", V::ParamEQ::sTagAttribute_FreqMin, "min-freq"},
        {"ParamEQ::sTagAttribute_FreqMax", V::ParamEQ::sTagAttribute_FreqMax, "max-freq"},
        {"ParamEQ::sTagAttribute_GriddB", V::ParamEQ::sTagAttribute_GriddB, "dB-lines"},
        {"ParamEQ::sTagAttribute_GridFreq", V::ParamEQ::sTagAttribute_GridFreq, "freq-lines"},
        {"ParamEQ::sTagAttribute_DrawGrid", V::ParamEQ::sTagAttribute_DrawGrid, "draw-grid"},
        {"ParamEQ::sTagAttribute_DrawGlow", V::ParamEQ::sTagAttribute_DrawGlow, "draw-glow"},
        {"ParamEQ::sTagAttribute_PinImage", V::ParamEQ::sTagAttribute_PinImage, "pin-image"},
        {"ParamEQ::sTagAttribute_Min1", V::ParamEQ::sTagAttribute_Min1, "min1"},
        {"ParamEQ::sTagAttribute_Max1", V::ParamEQ::sTagAttribute_Max1, "max1"},
        {"ParamEQ::sTagAttribute_Min2", V::ParamEQ::sTagAttribute_Min2, "min2"},
        {"ParamEQ::sTagAttribute_Max2", V::ParamEQ::sTagAttribute_Max2, "max2"},
        {"ParamEQ::sTagAttribute_Min3", V::ParamEQ::sTagAttribute_Min3, "min3"},
        {"ParamEQ::sTagAttribute_Max3", V::ParamEQ::sTagAttribute_Max3, "max3"},
        {"ParamEQ::sTagAttribute_Min4", V::ParamEQ::sTagAttribute_Min4, "min4"},
        {"ParamEQ::sTagAttribute_Max4", V::ParamEQ::sTagAttribute_Max4, "max4"},
        {"StepSequencer::sTagNode", V::StepSequencer::sTagNode, "step-sequencer"},
        {"StepSequencer::sTagAttribute_NbSteps", V::StepSequencer::sTagAttribute_NbSteps, "max-step"},
        {"StepSequencer::sTagAttribute_StepOffColor", V::StepSequencer::sTagAttribute_StepOffColor, "off-color"},
        {"StepSequencer::sTagAttribute_StepAccentColor", V::StepSequencer::sTagAttribute_StepAccentColor, "accent-color"},
        {"StepSequencer::sTagAttribute_CurrentStepColor", V::StepSequencer::sTagAttribute_CurrentStepColor, "current-color"},
        {"StepSequencer::sTagAttribute_CurrentStepTextColor", V::StepSequencer::sTagAttribute_CurrentStepTextColor, "current-text-color"},
        {"StepSequencer::sTagAttribute_BgColor", V::StepSequencer::sTagAttribute_BgColor, "step-bg-color"},
        {"StepSequencer::sTagAttribute_LengthBarOnColor", V::StepSequencer::sTagAttribute_LengthBarOnColor, "length-over-color"},
        {"StepSequencer::sSlot_SelectCurrentTool", V::StepSequencer::sSlot_SelectCurrentTool, "selectCurrentTool"},
        {"ADSREnvelope::sTagNode", V::ADSREnvelope::sTagNode, "adsrenvelope"},
        {"ADSREnvelope::sTagIndex", V::ADSREnvelope::sTagIndex, "index"},
        {"ADSREnvelope::sSlot_Status", V::ADSREnvelope::sSlot_Status, "adsrenvelope_status"},
        {"Histogram::sTagNode", V::Histogram::sTagNode, "histogram"},
        {"Histogram::sTagAttribute_BarsCount", V::Histogram::sTagAttribute_BarsCount, "bars-count"},
        {"Histogram::sTagAttribute_Signed", V::Histogram::sTagAttribute_Signed, "signed"},
        {"Histogram::sTagAttribute_Shift", V::Histogram::sTagAttribute_Shift, "shift"},
        {"Histogram::sSignal_AnimationTriggered", V::Histogram::sSignal_AnimationTriggered, "AnimationTriggered"},
        {"Histogram::sSlot_SwitchTool", V::Histogram::sSlot_SwitchTool, "SwitchTool"},
        {"Histogram::sSlot_SwitchRestriction", V::Histogram::sSlot_SwitchRestriction, "SwitchRestriction"},
        {"Histogram::sSlot_Reset", V::Histogram::sSlot_Reset, "Reset"},
        {"Histogram::sSlot_SineHarmonics", V::Histogram::sSlot_SineHarmonics, "SineHarmonics"},
        {"Histogram::sSlot_SawtoothHarmonics", V::Histogram::sSlot_SawtoothHarmonics, "SawtoothHarmonics"},
        {"Histogram::sSlot_TriangleHarmonics", V::Histogram::sSlot_TriangleHarmonics, "TriangleHarmonics"},
        {"Histogram::sSlot_TrianglePhases", V::Histogram::sSlot_TrianglePhases, "TrianglePhases"},
        {"Histogram::sSlot_SquareHarmonics", V::Histogram::sSlot_SquareHarmonics, "SquareHarmonics"},
        {"Histogram::sSlot_Animate", V::Histogram::sSlot_Animate, "Animate"},
        {"MultiPointEnvelopEditor::sTagNode", V::MultiPointEnvelopEditor::sTagNode, "multipointenvelopeditor"},
        {"MultiPointEnvelopEditor::sTagSegmentColor", V::MultiPointEnvelopEditor::sTagSegmentColor, "segment-color"},
        {"MultiPointEnvelopEditor::sTagMaxPoint", V::MultiPointEnvelopEditor::sTagMaxPoint, "max-points"},
        {"MultiPointEnvelopEditor::sTagMinX", V::MultiPointEnvelopEditor::sTagMinX, "min-x"},
        {"MultiPointEnvelopEditor::sTagMaxX", V::MultiPointEnvelopEditor::sTagMaxX, "max-x"},
        {"MultiPointEnvelopEditor::sTagMinY", V::MultiPointEnvelopEditor::sTagMinY, "min-y"},
        {"MultiPointEnvelopEditor::sTagMaxY", V::MultiPointEnvelopEditor::sTagMaxY, "max-y"},
        {"MultiPointEnvelopEditor::sTagMaxTension", V::MultiPointEnvelopEditor::sTagMaxTension, "max-tension"},
        {"MultiPointEnvelopEditor::sTagCursorColor", V::MultiPointEnvelopEditor::sTagCursorColor, "cursor-color"},
        {"MultiPointEnvelopEditor::sTagCursorWidth", V::MultiPointEnvelopEditor::sTagCursorWidth, "cursor-width"},
        {"MultiPointEnvelopEditor::sTagCursorRate", V::MultiPointEnvelopEditor::sTagCursorRate, "cursor-rate"},
        {"MultiPointEnvelopEditor::sLastActiveIndex", V::MultiPointEnvelopEditor::sLastActiveIndex, "EnvelopLastActivePointIndex"},
        {"CableInput::sTagNode", V::CableInput::sTagNode, "cableinput"},
        {"CableInput::sTagAttribute_NoneIndex", V::CableInput::sTagAttribute_NoneIndex, "none-index"},
        {"CableInput::sTagAttribute_BypassIndex", V::CableInput::sTagAttribute_BypassIndex, "bypass-index"},
        {"CableManager::sTagNode", V::CableManager::sTagNode, "cablemanager"},
        {"CableManager::sTagInputSubMenuNode", V::CableManager::sTagInputSubMenuNode, "input-submenu"},
        {"CableManager::sTagOutputSubMenuNode", V::CableManager::sTagOutputSubMenuNode, "output-submenu"},
        {"CableManager::sTagAttribute_NbInputs", V::CableManager::sTagAttribute_NbInputs, "nb-inputs"},
        {"CableManager::sTagAttribute_NbOutputs", V::CableManager::sTagAttribute_NbOutputs, "nb-outputs"},
        {"CableManager::sTagAttribute_NoneIndex", V::CableManager::sTagAttribute_NoneIndex, "none-index"},
        {"CableManager::sTagAttribute_BypassIndex", V::CableManager::sTagAttribute_BypassIndex, "bypass-index"},
        {"CableManager::sTagAttribute_gravity", V::CableManager::sTagAttribute_gravity, "gravity"},
        {"CableManager::sTagAttribute_spring_damping", V::CableManager::sTagAttribute_spring_damping, "spring_damping"},
        {"CableManager::sTagAttribute_air_damping", V::CableManager::sTagAttribute_air_damping, "air_damping"},
        {"CableManager::sTagAttribute_spring_strength", V::CableManager::sTagAttribute_spring_strength, "spring_strength"},
        {"CableManager::sTagAttribute_delta_time", V::CableManager::sTagAttribute_delta_time, "delta_time"},
        {"CableManager::sTagAttribute_finger_active", V::CableManager::sTagAttribute_finger_active, "finger_active"},
        {"CableManager::sTagAttribute_finger_size", V::CableManager::sTagAttribute_finger_size, "finger_size"},
        {"CableManager::sTagAttribute_finger_strength", V::CableManager::sTagAttribute_finger_strength, "finger_strength"},
        {"CableManager::sTagAttribute_cable_tension", V::CableManager::sTagAttribute_cable_tension, "cable_tension"},
        {"CableManager::sTagAttribute_mass", V::CableManager::sTagAttribute_mass, "mass"},
        {"CableManager::sSlot_SetInputMenuItemEnabled", V::CableManager::sSlot_SetInputMenuItemEnabled, "SetInputMenuItemEnabled"},
        {"CableManager::sSlot_SetInputSubMenuEnabled", V::CableManager::sSlot_SetInputSubMenuEnabled, "SetInputSubMenuEnabled"},
        {"CableManager::sSlot_SetOutputMenuItemEnabled", V::CableManager::sSlot_SetOutputMenuItemEnabled, "SetOutputMenuItemEnabled"},
        {"CableManager::sSlot_SetOutputSubMenuEnabled", V::CableManager::sSlot_SetOutputSubMenuEnabled, "SetOutputSubMenuEnabled"},
        {"CableManager::sInputStringId", V::CableManager::sInputStringId, " In "},
        {"CableManager::sOutputStringId", V::CableManager::sOutputStringId, " Out "},
        {"CableOutput::sTagNode", V::CableOutput::sTagNode, "cableoutput"},
        {"CableOutput::sTagAttribute_OutTarget", V::CableOutput::sTagAttribute_OutTarget, "out-target"},
        {"CableOutput::sTagAttribute_CableColor", V::CableOutput::sTagAttribute_CableColor, "cable-color"},
        {"ComponentFlasher::sTagNode", V::ComponentFlasher::sTagNode, "component-flasher"},
        {"ComponentFlasher::sTagAttribute_FlashColor", V::ComponentFlasher::sTagAttribute_FlashColor, "flash-color"},
        {"ComponentFlasher::sTagAttribute_FadeInDuration", V::ComponentFlasher::sTagAttribute_FadeInDuration, "fade-in"},
        {"ComponentFlasher::sTagAttribute_FadeOutDuration", V::ComponentFlasher::sTagAttribute_FadeOutDuration, "fade-out"},
        {"ComponentFlasher::sTagAttribute_RefreshRate", V::ComponentFlasher::sTagAttribute_RefreshRate, "refresh-rate"},
        {"ComponentFlasher::sTagAttribute_FlashType", V::ComponentFlasher::sTagAttribute_FlashType, "flash-type"},
        {"ComponentFlasher::sSlot_FlashComponents", V::ComponentFlasher::sSlot_FlashComponents, "FlashComponents"},
        {"DistortionScreen::sTagNode", V::DistortionScreen::sTagNode, "distortion-screen"},
        {"DistortionScreen::sTagAttribute_BgColor", V::DistortionScreen::sTagAttribute_BgColor, "background-color"},
        {"DistortionScreen::sTagAttribute_CurveColor", V::DistortionScreen::sTagAttribute_CurveColor, "curve-color"},
        {"EffectPedals::sTagNode", V::EffectPedals::sTagNode, "effect-pedals"},
        {"EffectPedals::sTagAttribute_CableInImgPath", V::EffectPedals::sTagAttribute_CableInImgPath, "cable-in-img-path"},
        {"EffectPedals::sTagAttribute_CableOutImgPath", V::EffectPedals::sTagAttribute_CableOutImgPath, "cable-out-img-path"},
        {"EffectPedals::sTagAttribute_CableDirectOutImgPath", V::EffectPedals::sTagAttribute_CableDirectOutImgPath, "cable-direct-out-img-path"},
        {"EffectPedals::sTagAttribute_CableLinkImgPath", V::EffectPedals::sTagAttribute_CableLinkImgPath, "cable-link-img-path"},
        {"EffectPedals::sTagAttribute_CableNoStompImgPath", V::EffectPedals::sTagAttribute_CableNoStompImgPath, "cable-nostomp-img-path"},
        {"EffectPedals::sTagAttribute_CableNoStompDirectImgPath", V::EffectPedals::sTagAttribute_CableNoStompDirectImgPath, "cable-nostomp-direct-img-path"},
        {"EffectPedals::sTagAttribute_NbSlots", V::EffectPedals::sTagAttribute_NbSlots, "nb-slots"},
        {"EffectPedals::sTagAttribute_SlotWidth", V::EffectPedals::sTagAttribute_SlotWidth, "slot-width"},
        {"StompCable::sTagNode", V::StompCable::sTagNode, "stomp-cable"},
        {"StompCable::sTagAttribute_FromSlot", V::StompCable::sTagAttribute_FromSlot, "from-slot"},
        {"StompCable::sTagAttribute_ToSlot", V::StompCable::sTagAttribute_ToSlot, "to-slot"},
        {"Stomps::sTagNode", V::Stomps::sTagNode, "stomps"},
        {"Stomps::sTagAttribute_NbEffects", V::Stomps::sTagAttribute_NbEffects, "nb-effects"},
        {"GalaxyScreen::sTagNode", V::GalaxyScreen::sTagNode, "galaxy-screen"},
        {"GalaxyScreen::sTagAttribute_BgColor", V::GalaxyScreen::sTagAttribute_BgColor, "background-color"},
        {"GalaxyScreen::sTagAttribute_AxisColor", V::GalaxyScreen::sTagAttribute_AxisColor, "axis-color"},
        {"GraduationComponent::sTagNode", V::GraduationComponent::sTagNode, "graduation"},
        {"GraduationComponent::sAttribute_Padding", V::GraduationComponent::sAttribute_Padding, "padding"},
        {"GraduationComponent::sAttribute_MappingType", V::GraduationComponent::sAttribute_MappingType, "mapping-type"},
        {"GraduationComponent::sAttribute_MappingMin", V::GraduationComponent::sAttribute_MappingMin, "mapping-min"},
        {"GraduationComponent::sAttribute_MappingMax", V::GraduationComponent::sAttribute_MappingMax, "mapping-max"},
        {"GraduationComponent::sAttribute_MappingPrecision", V::GraduationComponent::sAttribute_MappingPrecision, "mapping-precision"},
        {"GraduationComponent::sAttribute_Param", V::GraduationComponent::sAttribute_Param, "param"},
        {"GraduationComponent::sAttribute_MinDistance", V::GraduationComponent::sAttribute_MinDistance, "min-distance"},
        {"GraduationComponent::sAttribute_GraduationStep", V::GraduationComponent::sAttribute_GraduationStep, "graduation-step"},
        {"GraduationComponent::sAttribute_Factor", V::GraduationComponent::sAttribute_Factor, "factor"},
        {"GraduationComponent::sAttribute_Style", V::GraduationComponent::sAttribute_Style, "style"},
        {"GraduationComponent::sStyle_BottomToTop", V::GraduationComponent::sStyle_BottomToTop, "bottom-to-top"},
        {"GraduationComponent::sStyle_TopToBottom", V::GraduationComponent::sStyle_TopToBottom, "top-to-bottom"},
        {"GraduationComponent::sStyle_LeftToRight", V::GraduationComponent::sStyle_LeftToRight, "left-to-right"},
        {"GraduationComponent::sStyle_RightToLeft", V::GraduationComponent::sStyle_RightToLeft, "right-to-left"},
        {"InstrumentViewer::sTagNode", V::InstrumentViewer::sTagNode, "instrument-viewer"},
        {"InstrumentViewer::sTagAttribute_AttachedComp", V::InstrumentViewer::sTagAttribute_AttachedComp, "attached_comp"},
        {"InstrumentViewer::sTagAttribute_FitInstrumentSize", V::InstrumentViewer::sTagAttribute_FitInstrumentSize, "fit-instrument"},
        {"Joystick::sTagNode", V::Joystick::sTagNode, "joystick"},
        {"Joystick::sTagAttribute_Img", V::Joystick::sTagAttribute_Img, "image"},
        {"Joystick::sTagAttribute_ImgNb", V::Joystick::sTagAttribute_ImgNb, "image-nb"},
        {"Joystick::sTagAttribute_Mapping", V::Joystick::sTagAttribute_Mapping, "mapping"},
        {"Joystick::sTagAttribute_MappingMin", V::Joystick::sTagAttribute_MappingMin, "mapping-min"},
        {"Joystick::sTagAttribute_MappingMax", V::Joystick::sTagAttribute_MappingMax, "mapping-max"},
        {"Joystick::sTagAttribute_MappingPrecision", V::Joystick::sTagAttribute_MappingPrecision, "mapping-precision"},
        {"Joystick::sTagAttribute_Rotate", V::Joystick::sTagAttribute_Rotate, "rotate"},
        {"MatrixHighlight::sTagNode", V::MatrixHighlight::sTagNode, "matrixhighlight"},
        {"MatrixHighlight::sTagAttribute_NbColumns", V::MatrixHighlight::sTagAttribute_NbColumns, "columns"},
        {"MatrixHighlight::sTagAttribute_HLColor", V::MatrixHighlight::sTagAttribute_HLColor, "hl-color"},
        {"MatrixHighlight::sTagAttribute_Color", V::MatrixHighlight::sTagAttribute_Color, "color"},
        {"MatrixLine::sTagNode", V::MatrixLine::sTagNode, "matrixline"},
        {"MatrixLine::sTagAttribute_ImgOn", V::MatrixLine::sTagAttribute_ImgOn, "img-on"},
        {"MatrixLine::sTagAttribute_ImgOff", V::MatrixLine::sTagAttribute_ImgOff, "img-off"},
        {"MatrixLine::sTagAttribute_ImgPath", V::MatrixLine::sTagAttribute_ImgPath, "img-path"},
        {"MatrixLine::sTagAttribute_Mask", V::MatrixLine::sTagAttribute_Mask, "mask"},
        {"MatrixLine::sTagAttribute_MouseParent", V::MatrixLine::sTagAttribute_MouseParent, "mouse-to-parent"},
        {"MatrixLine::sTagAttribute_NbColumn", V::MatrixLine::sTagAttribute_NbColumn, "nb-column"},
        {"ModuleManager::sTagNode", V::ModuleManager::sTagNode, "modulemanager"},
        {"ModuleManager::sTagAttribute_EmptyIndex", V::ModuleManager::sTagAttribute_EmptyIndex, "empty-index"},
        {"ModuleManager::sSignal_ModuleChanged", V::ModuleManager::sSignal_ModuleChanged, "ModuleChanged"},
        {"RangeSelector::sTagNode", V::RangeSelector::sTagNode, "rangeselector"},
        {"RangeSelector::sTagAttribute_SelectorColor", V::RangeSelector::sTagAttribute_SelectorColor, "selector-color"},
        {"ReverbScreen::sTagNode", V::ReverbScreen::sTagNode, "reverb-screen"},
        {"ReverbScreen::sTagAttribute_Color", V::ReverbScreen::sTagAttribute_Color, "color"},
        {"VocalFilterComponentXY::sTagNode", V::VocalFilterComponentXY::sTagNode, "vocalfilter"},
        {"WaveformViewer::sTagNode", V::WaveformViewer::sTagNode, "waveform_viewer"},
        {"WaveformViewer::sSlot_FileChanged", V::WaveformViewer::sSlot_FileChanged, "FileChanged"},
        {"WaveformViewer::sSignal_SelectWaveform", V::WaveformViewer::sSignal_SelectWaveform, "SelectWaveform"},
        {"XYParameterPin::sTagNode", V::XYParameterPin::sTagNode, "xyparameterpin"},
        {"VoiceModulator::sTagNode", V::VoiceModulator::sTagNode, "voicemodulator"},
        {"VoiceModulator::sTagAttribute_color_active", V::VoiceModulator::sTagAttribute_color_active, "active-color"},
        {"EightPositionsKeyboard::sTagNode", V::EightPositionsKeyboard::sTagNode, "eight-positions-keyboard"},
        {"TimeRuler::sTagNode", V::TimeRuler::sTagNode, "timeruler"},
        {"TimeRuler::sTagAttribute_MaxTime", V::TimeRuler::sTagAttribute_MaxTime, "max_time"},
        {"TimeRuler::sTagAttribute_RulerHeight", V::TimeRuler::sTagAttribute_RulerHeight, "ruler_height"},
        {"TimeRuler::sTagAttribute_ZoomReset", V::TimeRuler::sTagAttribute_ZoomReset, "zoom_reset"},
        {"TimeRuler::sTagAttribute_DefaultZoom", V::TimeRuler::sTagAttribute_DefaultZoom, "default_zoom"},
        {"TimeRuler::sTagAttribute_MaxZoomFactor", V::TimeRuler::sTagAttribute_MaxZoomFactor, "max-zoom-factor"},
        {"WaveformDisplay::sTagNode", V::WaveformDisplay::sTagNode, "waveformdisplay"},
        {"WaveformDisplay::sTagAttribute_AxisColor", V::WaveformDisplay::sTagAttribute_AxisColor, "axis-color"},
        {"WaveformDisplay::sTagAttribute_WaveColor", V::WaveformDisplay::sTagAttribute_WaveColor, "wave-color"},
        {"WaveformDisplay::sTagAttribute_Centerd", V::WaveformDisplay::sTagAttribute_Centerd, "centered"},
        {"WaveformDisplay::sWaveForm", V::WaveformDisplay::sWaveForm, "WaveForm"},
        {"WaveformDisplay::sPhase", V::WaveformDisplay::sPhase, "Phase"},
        {"ParamLabel::sTagNode", V::ParamLabel::sTagNode, "param-label"},
        {"ParamLabel::sTagAttribute_Unit", V::ParamLabel::sTagAttribute_Unit, "unit"},
        {"ParamLabel::sTagAttribute_MinValue", V::ParamLabel::sTagAttribute_MinValue, "min-val"},
        {"ParamLabel::sTagAttribute_MaxValue", V::ParamLabel::sTagAttribute_MaxValue, "max-val"},
        {"HoverableSlider::sTagNode", V::HoverableSlider::sTagNode, "hoverable_knob"},
        {"HoverableSlider::sTagAttribute_HoverImg", V::HoverableSlider::sTagAttribute_HoverImg, "hover-image"},
        {"HoverableSlider::sTagAttribute_HitRadius", V::HoverableSlider::sTagAttribute_HitRadius, "hit-radius"},
        {"Spinner::sTagNode", V::Spinner::sTagNode, "spinner"},
        {"Spinner::sTagAttribute_Spinning", V::Spinner::sTagAttribute_Spinning, "spinning"},
        {"Spinner::sTagAttribute_Period", V::Spinner::sTagAttribute_Period, "period"},
        {"Spinner::sSlot_SetSpinning", V::Spinner::sSlot_SetSpinning, "SetSpinning"},
        {"SampleLoader::sTagNode", V::SampleLoader::sTagNode, "sampleloader"},
        {"SampleLoader::sSlot_FileSelected", V::SampleLoader::sSlot_FileSelected, "FileSelected"},
    };
    // Uses EXPECT, not ASSERT, so one run reports every row that differs instead of stopping at
    // the first. All rows share this one statement, and the line given in a failure is the same
    // for each, which is why the member's label is streamed into the message. The rows are taken
    // by reference to avoid copying the string in each.
    for (const auto& name : vocabulary)
        EXPECT_EQ (name.actual, name.expected) << name.member;

    // The classes that declare a name of their own take the same text.
    const Name declared[] = {
        {"BasicCurveEditor::sTagNode", BasicCurveEditor::sTagNode, "basiccurveeditor"},
        {"BasicCurveEditor::sTagAttribute_SeqXAxisConstraint", BasicCurveEditor::sTagAttribute_SeqXAxisConstraint, "seqxaxisconstraint"},
        {"BasicCurveEditor::sTagAttribute_FirstXAxisFixed", BasicCurveEditor::sTagAttribute_FirstXAxisFixed, "firstxaxisfixed"},
        {"BasicCurveEditor::sTagAttribute_LastXAxisFixed", BasicCurveEditor::sTagAttribute_LastXAxisFixed, "lastxaxisfixed"},
        {"BasicCurveEditor::sTagAttribute_GapSize", BasicCurveEditor::sTagAttribute_GapSize, "gap-size"},
        {"VelocityCurveEditor::sTagNode", VelocityCurveEditor::sTagNode, "velocitycurveeditor"},
        {"BrowsableVelocityEditor::sTagNode", BrowsableVelocityEditor::sTagNode, "browsablevelocityeditor"},
        {"BrowsableVelocityEditor::sTagAttribute_BrowserTextColor", BrowsableVelocityEditor::sTagAttribute_BrowserTextColor, "browser-text-color"},
        {"BrowsableVelocityEditor::sTagAttribute_BrowserHoverColor", BrowsableVelocityEditor::sTagAttribute_BrowserHoverColor, "browser-hover-color"},
        {"BrowsableVelocityEditor::sVelocityCurvePointTagNode", BrowsableVelocityEditor::sVelocityCurvePointTagNode, "velocity-curve-point"},
        {"BrowsableVelocityEditor::kProfilesLocation", BrowsableVelocityEditor::kProfilesLocation, "resources/vel_profiles/"},
        {"CurveSmallView::sTagNode", CurveSmallView::sTagNode, "curve-small-view"},
        {"CurveSmallView::sTagAttribute_colour", CurveSmallView::sTagAttribute_colour, "color"},
        {"CurveSmallView::sTagParameterName_curve", CurveSmallView::sTagParameterName_curve, "Curve"},
        {"CurveSmallView::sTagParameterName_remanence", CurveSmallView::sTagParameterName_remanence, "Remanence"},
        {"CurveSmallView::sTagParameterName_tracking", CurveSmallView::sTagParameterName_tracking, "Tracking"},
        {"CurveSmallView::sTagParameterName_active", CurveSmallView::sTagParameterName_active, "Active"},
        {"CurveSmallView::sTagParameterName_quantization", CurveSmallView::sTagParameterName_quantization, "Quantization"},
        {"CurveEditor::sTagNode", CurveEditor::sTagNode, "curve-editor"},
        {"CurveEditor::sTagAttribute_GlowSize", CurveEditor::sTagAttribute_GlowSize, "glow-size"},
        {"CurveEditor::sTagAttribute_AlphaValue", CurveEditor::sTagAttribute_AlphaValue, "alpha-value"},
        {"CurveEditor::sSlot_SetActive", CurveEditor::sSlot_SetActive, "SetActive"},
        {"CurveEditor::sSlot_Undo", CurveEditor::sSlot_Undo, "Undo"},
        {"CurveEditor::sSlot_Redo", CurveEditor::sSlot_Redo, "Redo"},
        {"EnvelopeEditor::sTagNode", EnvelopeEditor::sTagNode, "envelopeeditor"},
        {"EnvelopeEditor::sTagAttribute_LineColor", EnvelopeEditor::sTagAttribute_LineColor, "line-color"},
        {"EnvelopeEditor::sTagAttribute_MousePrecision", EnvelopeEditor::sTagAttribute_MousePrecision, "mouse-precision"},
        {"EnvelopeEditor::sTagAttribute_MouseFinePrecision", EnvelopeEditor::sTagAttribute_MouseFinePrecision, "mouse-precision-finetune"},
        {"EnvelopeEditor::sTagAttribute_Y5Locked", EnvelopeEditor::sTagAttribute_Y5Locked, "y5-locked"},
        {"EnvelopeMixer::sTagNode", EnvelopeMixer::sTagNode, "envelopemixer"},
        {"EnvelopeMixer::sTagAttribute_ImgPath", EnvelopeMixer::sTagAttribute_ImgPath, "img-path"},
        {"EnvelopeMixer::sTagAttribute_MousePrecision", EnvelopeMixer::sTagAttribute_MousePrecision, "mouse-precision"},
        {"EnvelopeMixer::sTagAttribute_MouseFinePrecision", EnvelopeMixer::sTagAttribute_MouseFinePrecision, "mouse-precision-finetune"},
        {"EnvelopeMixer::sTagAttribute_ComputeCoeff", EnvelopeMixer::sTagAttribute_ComputeCoeff, "compute-coeff"},
        {"EnvelopeMixer::sTagAttribute_Color", EnvelopeMixer::sTagAttribute_Color, "line-color"},
        {"EnvelopeMixer::sTagAttribute_HLColor", EnvelopeMixer::sTagAttribute_HLColor, "hl-line-color"},
        {"ModulationCurve::sTagNode", ModulationCurve::sTagNode, "modulation-curve"},
        {"ModulationCurve::sTagAttribute_LineColor", ModulationCurve::sTagAttribute_LineColor, "line-color"},
        {"ModulationCurve::sTagAttribute_BgColor", ModulationCurve::sTagAttribute_BgColor, "background-color"},
        {"ModulationCurve::sTagAttribute_ArrowColor", ModulationCurve::sTagAttribute_ArrowColor, "arrow-color"},
        {"ADSREnvelope::sTagNode", ADSREnvelope::sTagNode, "adsrenvelope"},
        {"ADSREnvelope::sTagIndex", ADSREnvelope::sTagIndex, "index"},
        {"ADSREnvelope::sSlot_Status", ADSREnvelope::sSlot_Status, "adsrenvelope_status"},
        {"MultiPointEnvelopEditor::sTagNode", MultiPointEnvelopEditor::sTagNode, "multipointenvelopeditor"},
        {"MultiPointEnvelopEditor::sTagSegmentColor", MultiPointEnvelopEditor::sTagSegmentColor, "segment-color"},
        {"MultiPointEnvelopEditor::sTagMaxPoint", MultiPointEnvelopEditor::sTagMaxPoint, "max-points"},
        {"MultiPointEnvelopEditor::sTagMaxTension", MultiPointEnvelopEditor::sTagMaxTension, "max-tension"},
        {"MultiPointEnvelopEditor::sLastActiveIndex", MultiPointEnvelopEditor::sLastActiveIndex, "EnvelopLastActivePointIndex"},
        {"CableInput::sTagNode", CableInput::sTagNode, "cableinput"},
        {"CableManager::sTagNode", CableManager::sTagNode, "cablemanager"},
        {"CableManager::sSlot_SetInputMenuItemEnabled", CableManager::sSlot_SetInputMenuItemEnabled, "SetInputMenuItemEnabled"},
        {"CableManager::sSlot_SetInputSubMenuEnabled", CableManager::sSlot_SetInputSubMenuEnabled, "SetInputSubMenuEnabled"},
        {"CableManager::sSlot_SetOutputMenuItemEnabled", CableManager::sSlot_SetOutputMenuItemEnabled, "SetOutputMenuItemEnabled"},
        {"CableManager::sSlot_SetOutputSubMenuEnabled", CableManager::sSlot_SetOutputSubMenuEnabled, "SetOutputSubMenuEnabled"},
        {"CableOutput::sTagNode", CableOutput::sTagNode, "cableoutput"},
        {"ComponentFlasher::sTagNode", ComponentFlasher::sTagNode, "component-flasher"},
        {"ComponentFlasher::sSlot_FlashComponents", ComponentFlasher::sSlot_FlashComponents, "FlashComponents"},
        {"EffectPedals::sTagNode", EffectPedals::sTagNode, "effect-pedals"},
        {"StompCable::sTagNode", StompCable::sTagNode, "stomp-cable"},
        {"Stomps::sTagNode", Stomps::sTagNode, "stomps"},
        {"GalaxyScreen::sTagNode", GalaxyScreen::sTagNode, "galaxy-screen"},
        {"GraduationComponent::sTagNode", GraduationComponent::sTagNode, "graduation"},
        {"InstrumentViewer::sTagNode", InstrumentViewer::sTagNode, "instrument-viewer"},
        {"Joystick::sTagNode", Joystick::sTagNode, "joystick"},
        {"MatrixHighlight::sTagNode", MatrixHighlight::sTagNode, "matrixhighlight"},
        {"MatrixLine::sTagNode", MatrixLine::sTagNode, "matrixline"},
        {"ModuleManager::sTagNode", ModuleManager::sTagNode, "modulemanager"},
        {"ModuleManager::sSignal_ModuleChanged", ModuleManager::sSignal_ModuleChanged, "ModuleChanged"},
        {"RangeSelector::sTagNode", RangeSelector::sTagNode, "rangeselector"},
        {"VocalFilterComponentXY::sTagNode", VocalFilterComponentXY::sTagNode, "vocalfilter"},
        {"WaveformViewer::sTagNode", WaveformViewer::sTagNode, "waveform_viewer"},
        {"WaveformViewer::sSlot_FileChanged", WaveformViewer::sSlot_FileChanged, "FileChanged"},
        {"WaveformViewer::sSignal_SelectWaveform", WaveformViewer::sSignal_SelectWaveform, "SelectWaveform"},
        {"XYParameterPin::sTagNode", XYParameterPin::sTagNode, "xyparameterpin"},
        {"VoiceModulator::sTagNode", VoiceModulator::sTagNode, "voicemodulator"},
        {"VoiceModulator::sTagAttribute_color_active", VoiceModulator::sTagAttribute_color_active, "active-color"},
        {"TimeRuler::sTagNode", TimeRuler::sTagNode, "timeruler"},
        {"TimeRuler::sTagAttribute_MaxTime", TimeRuler::sTagAttribute_MaxTime, "max_time"},
        {"TimeRuler::sTagAttribute_RulerHeight", TimeRuler::sTagAttribute_RulerHeight, "ruler_height"},
        {"TimeRuler::sTagAttribute_ZoomReset", TimeRuler::sTagAttribute_ZoomReset, "zoom_reset"},
        {"TimeRuler::sTagAttribute_DefaultZoom", TimeRuler::sTagAttribute_DefaultZoom, "default_zoom"},
        {"TimeRuler::sTagAttribute_MaxZoomFactor", TimeRuler::sTagAttribute_MaxZoomFactor, "max-zoom-factor"},
        {"WaveformDisplay::sTagNode", WaveformDisplay::sTagNode, "waveformdisplay"},
        {"WaveformDisplay::sTagAttribute_AxisColor", WaveformDisplay::sTagAttribute_AxisColor, "axis-color"},
        {"WaveformDisplay::sTagAttribute_WaveColor", WaveformDisplay::sTagAttribute_WaveColor, "wave-color"},
        {"WaveformDisplay::sTagAttribute_Centerd", WaveformDisplay::sTagAttribute_Centerd, "centered"},
        {"WaveformDisplay::sWaveForm", WaveformDisplay::sWaveForm, "WaveForm"},
        {"WaveformDisplay::sPhase", WaveformDisplay::sPhase, "Phase"},
        {"ParamLabel::sTagNode", ParamLabel::sTagNode, "param-label"},
        {"ParamLabel::sTagAttribute_Unit", ParamLabel::sTagAttribute_Unit, "unit"},
        {"ParamLabel::sTagAttribute_MinValue", ParamLabel::sTagAttribute_MinValue, "min-val"},
        {"ParamLabel::sTagAttribute_MaxValue", ParamLabel::sTagAttribute_MaxValue, "max-val"},
        {"HoverableSlider::sTagNode", HoverableSlider::sTagNode, "hoverable_knob"},
        {"HoverableSlider::sTagAttribute_HoverImg", HoverableSlider::sTagAttribute_HoverImg, "hover-image"},
        {"HoverableSlider::sTagAttribute_HitRadius", HoverableSlider::sTagAttribute_HitRadius, "hit-radius"},
        {"Spinner::sTagNode", Spinner::sTagNode, "spinner"},
        {"Spinner::sTagAttribute_Spinning", Spinner::sTagAttribute_Spinning, "spinning"},
        {"Spinner::sTagAttribute_Period", Spinner::sTagAttribute_Period, "period"},
        {"Spinner::sSlot_SetSpinning", Spinner::sSlot_SetSpinning, "SetSpinning"},
    };
    // The added "(class member)" is needed because the labels here repeat those of the first
    // table. A failure for "CurveEditor::sSlot_Undo", for example, would otherwise not tell
    // whether the vocabulary or the class has the wrong text. This table is the shorter one.
    // Histogram, ParamEQ, StepSequencer and SampleLoader, among others, have rows only in the
    // vocabulary table, and CableManager is checked here for its tag and its four menu slots, but
    // not for its attributes.
    for (const auto& name : declared)
        EXPECT_EQ (name.actual, name.expected) << name.member << " (class member)";

    // The order is part of what is checked, since the names are reached by index: "attack" has to
    // be at 0, "delay" at 5 and "feedback_phase_position" at 8. Exchanging two names in the tested
    // arrays fails at both positions even though the set of names stays the same. The 9 has to
    // move with the list: a tenth literal would not compile, and a shorter list would leave null
    // pointers in the last places.
    const std::array<const char*, 9> stages{"attack", "peak", "decay", "sustain", "release", "delay", "initial_peak",
                                            "feedback_current_phase", "feedback_phase_position"};
    // The bound comes from the list above, not from the arrays under test, so positions 0 to 8 are
    // checked and nothing is said about how long those arrays are. A stage added to them has to be
    // added to the list as well to be covered.
    for (std::size_t i = 0; i < stages.size(); ++i)
    {
        // STREQ compares the characters of two C strings. A plain EXPECT_EQ on two character
        // pointers would compare where the texts are stored, and could fail on equal texts or pass
        // only because the linker merged two literals.
        EXPECT_STREQ (V::ADSREnvelope::sParamNames[i], stages[i]);
        // The class keeps its own array of the same names, so it is held to the same positions. If
        // only one of the two checks fails at an index, the two arrays have drifted apart; if both
        // fail, the order or spelling was changed in both, or the list above is out of date.
        EXPECT_EQ (ADSREnvelope::sParamNames[i], stages[i]);
    }
    // The class holds the segment slots as two arrays of four, while the vocabulary has a separate
    // constant for each, such as sSlot_Segment1Highlight. Those constants were compared row by row
    // in the first table. Here the class's arrays are held to the same texts, so renaming a
    // segment slot means changing the constant, the array, the table rows and the pattern built in
    // this loop.
    for (std::size_t i = 0; i < 4; ++i)
    {
        // Array positions count from 0 and the names from 1: position 0 must hold "segment-1-hl"
        // and position 3 "segment-4-hl". The + 1 keeps the two apart; without it the loop would
        // look for a "segment-0-hl" that no row of the table has. The right side is a std::string,
        // so the comparison is by characters.
        EXPECT_EQ (EnvelopeMixer::sSlot_SegmentHighlight[i], "segment-" + std::to_string (i + 1) + "-hl");
        // The counterpart that ends a highlight has to sit at the same position as the slot that
        // starts it, so position 2 pairs "segment-3-hl" with "segment-3-no-hl". Code that uses one
        // index for both arrays relies on this.
        EXPECT_EQ (EnvelopeMixer::sSlot_SegmentNoHighlight[i], "segment-" + std::to_string (i + 1) + "-no-hl");
    }
}

// Complements the spelling test: a correctly spelled tag is of use only if the registry knows it,
// and a misspelled one must not be quietly accepted. The near misses go in several directions.
// "CableManager" and "TimeRuler" are class names where the tags are all lower case, "param_label"
// has an underscore where the tag has a hyphen, and "xy-parameter-pin" puts hyphens into a tag
// that has none. Making the lookup more lenient, by folding case or trimming blanks, would fail
// here.
TEST (PanelWidgetVocabularyTest, OnlyTheExactTagSelectsAFactory)
{
    // This is a plain TEST without a fixture, so no SetUp prepares JUCE for it. The call comes
    // first, ahead of the registry that holds the factories for JUCE widgets.
    Quorvel::TestSupport::EnsureJuceGui();
    // Nothing is registered by the test between this line and the lookups, so they show what a
    // newly built registry can already find. It is const because looking a tag up must not need to
    // change it.
    const DeclarativeUI::ComponentRegistry registry;
    // The tags come from the vocabulary constants on purpose. The other test ties each constant to
    // its literal and this one ties the constant to a factory, so together they show that
    // "timeruler" written in XML leads to a widget. The nine tags are a selection, with some of
    // each style: run together, hyphenated and underscored. Only the presence of a factory is
    // checked; none is called and no widget is built. The tag is streamed because all rounds share
    // one statement.
    for (const char* tag : {V::XYParameterPin::sTagNode, V::VoiceModulator::sTagNode, V::TimeRuler::sTagNode,
                            V::WaveformDisplay::sTagNode, V::ParamLabel::sTagNode, V::HoverableSlider::sTagNode,
                            V::Spinner::sTagNode, V::CableManager::sTagNode, V::WaveformViewer::sTagNode})
        EXPECT_NE (registry.Find (tag), nullptr) << tag;
    // Case, a trailing blank, or hyphens for underscores name nothing.
    for (const char* nearMiss : {"CableManager", "cablemanager ", "hoverable-knob", "waveform-viewer", "TimeRuler",
                                 "xy-parameter-pin", "param_label", "Spinner"})
        EXPECT_EQ (registry.Find (nearMiss), nullptr) << nearMiss;
}
} // namespace
