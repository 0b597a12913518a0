/*
 * Holds names as inline constexpr character arrays, so one definition is shared by the source
 * files that include it. A nested namespace per element keeps equal identifiers such as sTagNode
 * apart, and the same text may appear in several of them. ParamLabel.cpp shows the path a name
 * takes: a static std::string is built from the array, then used to find the attribute on the XML
 * node. The arrays are compile-time constants, so such strings can be built from them during
 * static initialisation in whatever order the source files run. Applying == to two arrays compares
 * addresses, so compare them through a string type.
 */
#pragma once

/** The XML vocabulary of the graph editors and instrument-panel widgets: every
    element tag, attribute, child element, fixed value, parameter name, slot and
    signal name exactly as a product's UI XML writes it. A widget's static
    members take their text from here, so the XML, the widget and its peers share
    one spelling. Matching is exact and case-sensitive: "cablemanager " or
    "hoverable-knob" name nothing. Names follow the widget's own members. */

namespace Quorvel
{
namespace JuceQuorvelLib
{
namespace Vocabulary
{

// Graph editors.
namespace BasicCurveEditor
{
// The tag is one unbroken word, while "curve-editor" and "curve-small-view" below have hyphens. No
// rule derives a tag from its namespace name, so the spelling has to be looked up here.
inline constexpr char sTagNode[] = "basiccurveeditor";
// This name and the two after it run their words together, whereas "gap-size" in the same element
// has a hyphen. An attribute written "first-x-axis-fixed" would not match.
inline constexpr char sTagAttribute_SeqXAxisConstraint[] = "seqxaxisconstraint";
inline constexpr char sTagAttribute_FirstXAxisFixed[] = "firstxaxisfixed";
inline constexpr char sTagAttribute_LastXAxisFixed[] = "lastxaxisfixed";
inline constexpr char sTagAttribute_GapSize[] = "gap-size";
} // namespace BasicCurveEditor

namespace VelocityCurveEditor
{
inline constexpr char sTagNode[] = "velocitycurveeditor";
} // namespace VelocityCurveEditor

namespace BrowsableVelocityEditor
{
inline constexpr char sTagNode[] = "browsablevelocityeditor";
// Hyphens separate the words here even though the tag above has none, so the style of a tag says
// nothing about the style of its attributes.
inline constexpr char sTagAttribute_BrowserTextColor[] = "browser-text-color";
inline constexpr char sTagAttribute_BrowserHoverColor[] = "browser-hover-color";
// Names a second element, distinct from the editor's own tag. It also differs in style, with
// hyphens where the editor's tag is one word.
inline constexpr char sVelocityCurvePointTagNode[] = "velocity-curve-point";
// The trailing slash lets a file name be appended as it stands: adding "soft" gives
// "resources/vel_profiles/soft". There is no leading slash, so the path is relative and its base
// is chosen by the code that uses it.
inline constexpr char kProfilesLocation[] = "resources/vel_profiles/";
} // namespace BrowsableVelocityEditor

namespace CurveSmallView
{
inline constexpr char sTagNode[] = "curve-small-view";
// The identifier says colour and the XML text says "color". Matching uses the text, so the
// identifier's spelling has no effect on the XML.
inline constexpr char sTagAttribute_colour[] = "color";
// The five parameter names start with a capital, unlike the attribute name above. Looking for
// "curve" would not find "Curve".
inline constexpr char sTagParameterName_curve[] = "Curve";
inline constexpr char sTagParameterName_remanence[] = "Remanence";
inline constexpr char sTagParameterName_tracking[] = "Tracking";
inline constexpr char sTagParameterName_active[] = "Active";
inline constexpr char sTagParameterName_quantization[] = "Quantization";
} // namespace CurveSmallView

namespace CurveEditor
{
inline constexpr char sTagNode[] = "curve-editor";
inline constexpr char sTagAttribute_GlowSize[] = "glow-size";
inline constexpr char sTagAttribute_AlphaValue[] = "alpha-value";
// Slots are written as joined capitalised words here, in hyphenated lower case in EnvelopeMixer,
// and with a small first letter in StepSequencer. Copy each one exactly.
inline constexpr char sSlot_SetActive[] = "SetActive";
inline constexpr char sSlot_Undo[] = "Undo";
inline constexpr char sSlot_Redo[] = "Redo";
} // namespace CurveEditor

namespace EnvelopeEditor
{
inline constexpr char sTagNode[] = "envelopeeditor";
// EnvelopeMixer and ModulationCurve hold the same text in constants of their own, so an edit here
// leaves those two elements unchanged.
inline constexpr char sTagAttribute_LineColor[] = "line-color";
inline constexpr char sTagAttribute_MousePrecision[] = "mouse-precision";
// This text begins with the whole of "mouse-precision", so a prefix comparison would confuse the
// two. The full name has to be compared.
inline constexpr char sTagAttribute_MouseFinePrecision[] = "mouse-precision-finetune";
inline constexpr char sTagAttribute_Y5Locked[] = "y5-locked";
} // namespace EnvelopeEditor

namespace EnvelopeMixer
{
inline constexpr char sTagNode[] = "envelopemixer";
inline constexpr char sTagAttribute_ImgPath[] = "img-path";
inline constexpr char sTagAttribute_MousePrecision[] = "mouse-precision";
inline constexpr char sTagAttribute_MouseFinePrecision[] = "mouse-precision-finetune";
inline constexpr char sTagAttribute_ComputeCoeff[] = "compute-coeff";
// Color stands for "line-color" here and HLColor for "hl-line-color". MatrixHighlight gives the
// same two identifiers the texts "color" and "hl-color", so constants of equal name cannot be
// swapped between namespaces.
inline constexpr char sTagAttribute_Color[] = "line-color";
inline constexpr char sTagAttribute_HLColor[] = "hl-line-color";
// Segments 1 to 4 each have a pair of slots. "segment-1-no-hl" also ends in "-hl", so testing for
// that ending does not tell the two kinds apart.
inline constexpr char sSlot_Segment1Highlight[] = "segment-1-hl";
inline constexpr char sSlot_Segment2Highlight[] = "segment-2-hl";
inline constexpr char sSlot_Segment3Highlight[] = "segment-3-hl";
inline constexpr char sSlot_Segment4Highlight[] = "segment-4-hl";
inline constexpr char sSlot_Segment1NoHighlight[] = "segment-1-no-hl";
inline constexpr char sSlot_Segment2NoHighlight[] = "segment-2-no-hl";
inline constexpr char sSlot_Segment3NoHighlight[] = "segment-3-no-hl";
inline constexpr char sSlot_Segment4NoHighlight[] = "segment-4-no-hl";
} // namespace EnvelopeMixer

namespace ModulationCurve
{
inline constexpr char sTagNode[] = "modulation-curve";
inline constexpr char sTagAttribute_LineColor[] = "line-color";
// BgColor is "background-color" in this element but "step-bg-color" in StepSequencer.
inline constexpr char sTagAttribute_BgColor[] = "background-color";
inline constexpr char sTagAttribute_ArrowColor[] = "arrow-color";
} // namespace ModulationCurve

namespace NoteCurveEditor
{
// Written as one word, like "velocitycurveeditor" and unlike "curve-editor".
inline constexpr char sTagNode[] = "notecurveeditor";
} // namespace NoteCurveEditor

namespace ParamEQ
{
inline constexpr char sTagNode[] = "param-eq";
inline constexpr char sTagAttribute_Color[] = "color";
inline constexpr char sTagAttribute_PointSize[] = "point-size";
// The text reverses the word order of the identifier: FreqMin is "min-freq" and FreqMax is
// "max-freq".
inline constexpr char sTagAttribute_FreqMin[] = "min-freq";
inline constexpr char sTagAttribute_FreqMax[] = "max-freq";
// The capital B belongs to the name; "db-lines" would not be found.
inline constexpr char sTagAttribute_GriddB[] = "dB-lines";
inline constexpr char sTagAttribute_GridFreq[] = "freq-lines";
inline constexpr char sTagAttribute_DrawGrid[] = "draw-grid";
inline constexpr char sTagAttribute_DrawGlow[] = "draw-glow";
inline constexpr char sTagAttribute_PinImage[] = "pin-image";
// The four pairs are numbered from 1 and have no hyphen before the digit. Code that builds these
// names from a zero-based index must add one: index 0 gives "min1" and index 3 gives "min4".
inline constexpr char sTagAttribute_Min1[] = "min1";
inline constexpr char sTagAttribute_Max1[] = "max1";
inline constexpr char sTagAttribute_Min2[] = "min2";
inline constexpr char sTagAttribute_Max2[] = "max2";
inline constexpr char sTagAttribute_Min3[] = "min3";
inline constexpr char sTagAttribute_Max3[] = "max3";
inline constexpr char sTagAttribute_Min4[] = "min4";
inline constexpr char sTagAttribute_Max4[] = "max4";
} // namespace ParamEQ

namespace StepSequencer
{
inline constexpr char sTagNode[] = "step-sequencer";
// NbSteps reads "max-step", in the singular, while the similar name in MultiPointEnvelopEditor is
// the plural "max-points".
inline constexpr char sTagAttribute_NbSteps[] = "max-step";
inline constexpr char sTagAttribute_StepOffColor[] = "off-color";
inline constexpr char sTagAttribute_StepAccentColor[] = "accent-color";
inline constexpr char sTagAttribute_CurrentStepColor[] = "current-color";
inline constexpr char sTagAttribute_CurrentStepTextColor[] = "current-text-color";
inline constexpr char sTagAttribute_BgColor[] = "step-bg-color";
// The identifier says LengthBarOn and the text says "length-over", so searching the XML for the
// identifier's words finds nothing.
inline constexpr char sTagAttribute_LengthBarOnColor[] = "length-over-color";
// The small first letter is part of the slot name. Histogram's "SwitchTool" starts with a capital.
inline constexpr char sSlot_SelectCurrentTool[] = "selectCurrentTool";
} // namespace StepSequencer

namespace ADSREnvelope
{
inline constexpr char sTagNode[] = "adsrenvelope";
inline constexpr char sTagIndex[] = "index";
// The tag text is written out again inside this name, so changing sTagNode does not change the
// slot.
inline constexpr char sSlot_Status[] = "adsrenvelope_status";
// An array of nine pointers to literals, unlike the single character arrays around it. A name's
// position is its index, from "attack" at 0 through "sustain" at 3 to "feedback_phase_position" at
// 8. Inserting or reordering entries shifts the indices of those that follow, so code that pairs
// an index with a name depends on this order.
inline constexpr const char* sParamNames[] = {"attack", "peak", "decay", "sustain", "release", "delay", "initial_peak", "feedback_current_phase", "feedback_phase_position"};
} // namespace ADSREnvelope

namespace Histogram
{
inline constexpr char sTagNode[] = "histogram";
inline constexpr char sTagAttribute_BarsCount[] = "bars-count";
inline constexpr char sTagAttribute_Signed[] = "signed";
inline constexpr char sTagAttribute_Shift[] = "shift";
// A signal, kept apart from the slot "Animate" at the end of this group; the two texts are not
// interchangeable.
inline constexpr char sSignal_AnimationTriggered[] = "AnimationTriggered";
inline constexpr char sSlot_SwitchTool[] = "SwitchTool";
inline constexpr char sSlot_SwitchRestriction[] = "SwitchRestriction";
inline constexpr char sSlot_Reset[] = "Reset";
inline constexpr char sSlot_SineHarmonics[] = "SineHarmonics";
inline constexpr char sSlot_SawtoothHarmonics[] = "SawtoothHarmonics";
// The triangle has one name for harmonics and one for phases. The sine, sawtooth and square shapes
// have a harmonics name only.
inline constexpr char sSlot_TriangleHarmonics[] = "TriangleHarmonics";
inline constexpr char sSlot_TrianglePhases[] = "TrianglePhases";
inline constexpr char sSlot_SquareHarmonics[] = "SquareHarmonics";
inline constexpr char sSlot_Animate[] = "Animate";
} // namespace Histogram

namespace MultiPointEnvelopEditor
{
// "envelop" without a final e is the spelling the tag requires, although EnvelopeEditor's tag is
// "envelopeeditor".
inline constexpr char sTagNode[] = "multipointenvelopeditor";
// Identifiers here drop the "Attribute_" part used in most other groups. They all have the same
// kind of type as the tag, so the compiler will not notice if one is passed in place of another.
inline constexpr char sTagSegmentColor[] = "segment-color";
inline constexpr char sTagMaxPoint[] = "max-points";
inline constexpr char sTagMinX[] = "min-x";
inline constexpr char sTagMaxX[] = "max-x";
inline constexpr char sTagMinY[] = "min-y";
inline constexpr char sTagMaxY[] = "max-y";
inline constexpr char sTagMaxTension[] = "max-tension";
inline constexpr char sTagCursorColor[] = "cursor-color";
inline constexpr char sTagCursorWidth[] = "cursor-width";
inline constexpr char sTagCursorRate[] = "cursor-rate";
// Looked up among the element's parameter names (a namespace-level name in the library).
inline constexpr char sLastActiveIndex[] = "EnvelopLastActivePointIndex";
} // namespace MultiPointEnvelopEditor


// Panel widgets.
namespace CableInput
{
inline constexpr char sTagNode[] = "cableinput";
// CableManager declares the same two texts again. The constants are independent, so renaming an
// attribute for both elements takes an edit in each namespace.
inline constexpr char sTagAttribute_NoneIndex[] = "none-index";
inline constexpr char sTagAttribute_BypassIndex[] = "bypass-index";
} // namespace CableInput

namespace CableManager
{
inline constexpr char sTagNode[] = "cablemanager";
// Two more element names besides the manager's own tag, one for each direction.
inline constexpr char sTagInputSubMenuNode[] = "input-submenu";
inline constexpr char sTagOutputSubMenuNode[] = "output-submenu";
// Two styles meet in this element: the names up to "bypass-index" use hyphens, while those from
// "spring_damping" to "cable_tension" use underscores. "spring-damping" would not match.
inline constexpr char sTagAttribute_NbInputs[] = "nb-inputs";
inline constexpr char sTagAttribute_NbOutputs[] = "nb-outputs";
inline constexpr char sTagAttribute_NoneIndex[] = "none-index";
inline constexpr char sTagAttribute_BypassIndex[] = "bypass-index";
inline constexpr char sTagAttribute_gravity[] = "gravity";
inline constexpr char sTagAttribute_spring_damping[] = "spring_damping";
inline constexpr char sTagAttribute_air_damping[] = "air_damping";
inline constexpr char sTagAttribute_spring_strength[] = "spring_strength";
inline constexpr char sTagAttribute_delta_time[] = "delta_time";
inline constexpr char sTagAttribute_finger_active[] = "finger_active";
inline constexpr char sTagAttribute_finger_size[] = "finger_size";
inline constexpr char sTagAttribute_finger_strength[] = "finger_strength";
inline constexpr char sTagAttribute_cable_tension[] = "cable_tension";
inline constexpr char sTagAttribute_mass[] = "mass";
// The four slots cover input and output, each with a menu item and a submenu form. The texts
// differ by a single word, so check both the direction and the "Sub" when choosing one.
inline constexpr char sSlot_SetInputMenuItemEnabled[] = "SetInputMenuItemEnabled";
inline constexpr char sSlot_SetInputSubMenuEnabled[] = "SetInputSubMenuEnabled";
inline constexpr char sSlot_SetOutputMenuItemEnabled[] = "SetOutputMenuItemEnabled";
inline constexpr char sSlot_SetOutputSubMenuEnabled[] = "SetOutputSubMenuEnabled";
// The spaces on both sides are part of the text. Joining "A", " In " and "2" gives "A In 2", and a
// search for " In " does not stop at "Input". Trimming the constant would change both results.
inline constexpr char sInputStringId[] = " In ";
inline constexpr char sOutputStringId[] = " Out ";
} // namespace CableManager

namespace CableOutput
{
inline constexpr char sTagNode[] = "cableoutput";
inline constexpr char sTagAttribute_OutTarget[] = "out-target";
inline constexpr char sTagAttribute_CableColor[] = "cable-color";
} // namespace CableOutput

namespace ComponentFlasher
{
inline constexpr char sTagNode[] = "component-flasher";
inline constexpr char sTagAttribute_FlashColor[] = "flash-color";
// The text carries no unit, so whoever reads the value fixes it. The same holds for "fade-out" and
// "refresh-rate".
inline constexpr char sTagAttribute_FadeInDuration[] = "fade-in";
inline constexpr char sTagAttribute_FadeOutDuration[] = "fade-out";
inline constexpr char sTagAttribute_RefreshRate[] = "refresh-rate";
inline constexpr char sTagAttribute_FlashType[] = "flash-type";
inline constexpr char sSlot_FlashComponents[] = "FlashComponents";
} // namespace ComponentFlasher

namespace DistortionScreen
{
inline constexpr char sTagNode[] = "distortion-screen";
// ModulationCurve and GalaxyScreen use this same text through constants of their own.
inline constexpr char sTagAttribute_BgColor[] = "background-color";
inline constexpr char sTagAttribute_CurveColor[] = "curve-color";
} // namespace DistortionScreen

namespace EffectPedals
{
inline constexpr char sTagNode[] = "effect-pedals";
inline constexpr char sTagAttribute_CableInImgPath[] = "cable-in-img-path";
inline constexpr char sTagAttribute_CableOutImgPath[] = "cable-out-img-path";
inline constexpr char sTagAttribute_CableDirectOutImgPath[] = "cable-direct-out-img-path";
inline constexpr char sTagAttribute_CableLinkImgPath[] = "cable-link-img-path";
// NoStomp becomes the single word "nostomp", although the other word breaks of the identifier turn
// into hyphens.
inline constexpr char sTagAttribute_CableNoStompImgPath[] = "cable-nostomp-img-path";
inline constexpr char sTagAttribute_CableNoStompDirectImgPath[] = "cable-nostomp-direct-img-path";
inline constexpr char sTagAttribute_NbSlots[] = "nb-slots";
inline constexpr char sTagAttribute_SlotWidth[] = "slot-width";
} // namespace EffectPedals

namespace StompCable
{
inline constexpr char sTagNode[] = "stomp-cable";
inline constexpr char sTagAttribute_FromSlot[] = "from-slot";
inline constexpr char sTagAttribute_ToSlot[] = "to-slot";
} // namespace StompCable

namespace Stomps
{
// The plural is the whole tag. "stomp-cable" above is a different element that shares the first
// five letters.
inline constexpr char sTagNode[] = "stomps";
inline constexpr char sTagAttribute_NbEffects[] = "nb-effects";
} // namespace Stomps

namespace GalaxyScreen
{
inline constexpr char sTagNode[] = "galaxy-screen";
inline constexpr char sTagAttribute_BgColor[] = "background-color";
inline constexpr char sTagAttribute_AxisColor[] = "axis-color";
} // namespace GalaxyScreen

namespace GraduationComponent
{
// The tag leaves out the Component part of the namespace name. The attribute constants below start
// with sAttribute_ instead of sTagAttribute_.
inline constexpr char sTagNode[] = "graduation";
inline constexpr char sAttribute_Padding[] = "padding";
inline constexpr char sAttribute_MappingType[] = "mapping-type";
// Joystick repeats the min, max and precision texts, but its remaining mapping attribute is plain
// "mapping" where this element has "mapping-type".
inline constexpr char sAttribute_MappingMin[] = "mapping-min";
inline constexpr char sAttribute_MappingMax[] = "mapping-max";
inline constexpr char sAttribute_MappingPrecision[] = "mapping-precision";
inline constexpr char sAttribute_Param[] = "param";
inline constexpr char sAttribute_MinDistance[] = "min-distance";
inline constexpr char sAttribute_GraduationStep[] = "graduation-step";
inline constexpr char sAttribute_Factor[] = "factor";
inline constexpr char sAttribute_Style[] = "style";
// The four sStyle_ texts are values to compare with the content of an attribute, not attribute
// names to look up.
inline constexpr char sStyle_BottomToTop[] = "bottom-to-top";
inline constexpr char sStyle_TopToBottom[] = "top-to-bottom";
inline constexpr char sStyle_LeftToRight[] = "left-to-right";
inline constexpr char sStyle_RightToLeft[] = "right-to-left";
} // namespace GraduationComponent

namespace InstrumentViewer
{
inline constexpr char sTagNode[] = "instrument-viewer";
// This name has an underscore and the next one a hyphen, and FitInstrumentSize loses its last word
// in "fit-instrument".
inline constexpr char sTagAttribute_AttachedComp[] = "attached_comp";
inline constexpr char sTagAttribute_FitInstrumentSize[] = "fit-instrument";
} // namespace InstrumentViewer

namespace Joystick
{
inline constexpr char sTagNode[] = "joystick";
inline constexpr char sTagAttribute_Img[] = "image";
// "nb" comes last in this name, whereas EffectPedals and Stomps put it first, as in "nb-slots" and
// "nb-effects".
inline constexpr char sTagAttribute_ImgNb[] = "image-nb";
inline constexpr char sTagAttribute_Mapping[] = "mapping";
inline constexpr char sTagAttribute_MappingMin[] = "mapping-min";
inline constexpr char sTagAttribute_MappingMax[] = "mapping-max";
inline constexpr char sTagAttribute_MappingPrecision[] = "mapping-precision";
inline constexpr char sTagAttribute_Rotate[] = "rotate";
} // namespace Joystick

namespace MatrixHighlight
{
inline constexpr char sTagNode[] = "matrixhighlight";
// NbColumns is just "columns" here, while NbColumn in MatrixLine is "nb-column".
inline constexpr char sTagAttribute_NbColumns[] = "columns";
inline constexpr char sTagAttribute_HLColor[] = "hl-color";
inline constexpr char sTagAttribute_Color[] = "color";
} // namespace MatrixHighlight

namespace MatrixLine
{
inline constexpr char sTagNode[] = "matrixline";
inline constexpr char sTagAttribute_ImgOn[] = "img-on";
inline constexpr char sTagAttribute_ImgOff[] = "img-off";
inline constexpr char sTagAttribute_ImgPath[] = "img-path";
inline constexpr char sTagAttribute_Mask[] = "mask";
// The text has a "to" that the identifier leaves out.
inline constexpr char sTagAttribute_MouseParent[] = "mouse-to-parent";
inline constexpr char sTagAttribute_NbColumn[] = "nb-column";
} // namespace MatrixLine

namespace ModuleManager
{
inline constexpr char sTagNode[] = "modulemanager";
// Not the same name as the "none-index" of the cable elements.
inline constexpr char sTagAttribute_EmptyIndex[] = "empty-index";
inline constexpr char sSignal_ModuleChanged[] = "ModuleChanged";
} // namespace ModuleManager

namespace RangeSelector
{
// RangeSelector.cpp writes this tag and "selector-color" as literals of its own, so a new spelling
// has to be entered in both places.
inline constexpr char sTagNode[] = "rangeselector";
inline constexpr char sTagAttribute_SelectorColor[] = "selector-color";
} // namespace RangeSelector

namespace ReverbScreen
{
inline constexpr char sTagNode[] = "reverb-screen";
inline constexpr char sTagAttribute_Color[] = "color";
} // namespace ReverbScreen

namespace VocalFilterComponentXY
{
// The tag is shorter than the namespace name, with neither Component nor XY in it.
inline constexpr char sTagNode[] = "vocalfilter";
} // namespace VocalFilterComponentXY

namespace WaveformViewer
{
// An underscore joins the words here, while WaveformDisplay's tag has no separator.
inline constexpr char sTagNode[] = "waveform_viewer";
// The viewer registers these under their literal names; it declares no members for them.
inline constexpr char sSlot_FileChanged[] = "FileChanged";
inline constexpr char sSignal_SelectWaveform[] = "SelectWaveform";
} // namespace WaveformViewer

namespace XYParameterPin
{
inline constexpr char sTagNode[] = "xyparameterpin";
} // namespace XYParameterPin

namespace VoiceModulator
{
inline constexpr char sTagNode[] = "voicemodulator";
// The word order is reversed: color_active reads "active-color".
inline constexpr char sTagAttribute_color_active[] = "active-color";
} // namespace VoiceModulator

namespace EightPositionsKeyboard
{
inline constexpr char sTagNode[] = "eight-positions-keyboard";
} // namespace EightPositionsKeyboard

namespace TimeRuler
{
inline constexpr char sTagNode[] = "timeruler";
// The first four attribute names use underscores, but "max-zoom-factor" uses hyphens.
inline constexpr char sTagAttribute_MaxTime[] = "max_time";
inline constexpr char sTagAttribute_RulerHeight[] = "ruler_height";
inline constexpr char sTagAttribute_ZoomReset[] = "zoom_reset";
inline constexpr char sTagAttribute_DefaultZoom[] = "default_zoom";
inline constexpr char sTagAttribute_MaxZoomFactor[] = "max-zoom-factor";
} // namespace TimeRuler

namespace WaveformDisplay
{
inline constexpr char sTagNode[] = "waveformdisplay";
inline constexpr char sTagAttribute_AxisColor[] = "axis-color";
inline constexpr char sTagAttribute_WaveColor[] = "wave-color";
// The identifier is spelled Centerd and the XML text "centered"; the text is what has to match.
inline constexpr char sTagAttribute_Centerd[] = "centered";
// The capital F counts: "Waveform" is a different name.
inline constexpr char sWaveForm[] = "WaveForm";
inline constexpr char sPhase[] = "Phase";
} // namespace WaveformDisplay

namespace ParamLabel
{
inline constexpr char sTagNode[] = "param-label";
inline constexpr char sTagAttribute_Unit[] = "unit";
// ParamLabel::GetParamLabelAttribute requires this attribute and "max-val", while "unit" may be
// left out.
inline constexpr char sTagAttribute_MinValue[] = "min-val";
inline constexpr char sTagAttribute_MaxValue[] = "max-val";
} // namespace ParamLabel

namespace HoverableSlider
{
// The tag says knob where the namespace says Slider, and it has an underscore although both
// attributes have hyphens.
inline constexpr char sTagNode[] = "hoverable_knob";
inline constexpr char sTagAttribute_HoverImg[] = "hover-image";
inline constexpr char sTagAttribute_HitRadius[] = "hit-radius";
} // namespace HoverableSlider

namespace Spinner
{
inline constexpr char sTagNode[] = "spinner";
inline constexpr char sTagAttribute_Spinning[] = "spinning";
inline constexpr char sTagAttribute_Period[] = "period";
// The slot is a separate name from the "spinning" attribute, with its own capitals.
inline constexpr char sSlot_SetSpinning[] = "SetSpinning";
} // namespace Spinner

namespace SampleLoader
{
inline constexpr char sTagNode[] = "sampleloader";
// WaveformViewer's comparable slot is "FileChanged", so the two names cannot stand in for each
// other.
inline constexpr char sSlot_FileSelected[] = "FileSelected";
} // namespace SampleLoader

} // namespace Vocabulary
} // namespace JuceQuorvelLib
} // namespace Quorvel
