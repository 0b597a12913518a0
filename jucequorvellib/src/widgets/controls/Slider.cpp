// Slider: attributes, creation and the values that move between the widget and
// its parameter. Drawing and input are in SliderInteraction.cpp.

#include "widgets/controls/Slider.h"

#include "AColour.h"
#include "CException.h"
#include "CLog.h"
#include "DeclarativeUI/FaceImage.h"
#include "DeclarativeUI/FunctionType.h"
#include "DeclarativeUI/ParametersAttributes.h"
#include "DeclarativeUI/UIBuilderUtils.h"
#include "widgets/containers/ParamTooltipManager.h"
#include "widgets/controls/MappedValueText.h"
#include "xml/xml_tools.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace Quorvel
{
namespace JuceQuorvelLib
{
using namespace DeclarativeUI;

const std::string Slider::sTagNode_Knob = "knob";
const std::string Slider::sTagNode_Fader = "fader";
const std::string Slider::sSignal_ValueScaledChanged = "ValueScaledChanged";
const std::string Slider::sImageKey = "image";

namespace
{
using Node = rapidxml::xml_node<char>;

// A precision of -1 lets the size of the value decide. Any other is held within 0 to 20, which
// also bounds the text in printedAt: the largest float has 39 digits before the point, so with
// sign, point, 20 decimals and terminator it takes 62 of the 64 characters.
int decimalsFor (double value, int precision)
{
    return precision != -1 ? std::clamp (precision, 0, 20) : AutomaticDecimals (value);
}

/** The value printed with the precision's decimals (half away from zero). */
std::string printedAt (double value, int precision)
{
    const int decimals = decimalsFor (value, precision);
    const double scale = std::pow (10.0, decimals);
    double rounded = std::round (value * scale) / scale;
    // Removes the sign of a negative zero: -0.001 at 2 decimals rounds to -0.0 and would print as
    // "-0.00".
    if (std::fabs (rounded) < std::numeric_limits<double>::epsilon())
        rounded = 0.0;
    char text[64];
    std::snprintf (text, sizeof (text), "%.*f", decimals, rounded);
    return text;
}

/** The value as the text shows it, so a written value equals what is read. */
float roundedAt (double value, int precision)
{
    // Goes through the printed text instead of repeating the arithmetic, so both share one
    // rounding: 0.1278 at 2 decimals prints "0.13" and comes back as the float nearest 0.13.
    return std::strtof (printedAt (value, precision).c_str(), nullptr);
}

// Accepts one optional sign followed by digits only. An empty text or a lone sign is refused, as
// is "64x"; the range is not checked here, which is why the caller still has to handle a failed
// ParseWholeNumber.
bool isInteger (const std::string& text)
{
    if (text.empty())
        return false;
    const std::size_t first = (text[0] == '-' || text[0] == '+') ? 1 : 0;
    return first < text.size()
        && std::all_of (text.begin() + static_cast<std::ptrdiff_t> (first), text.end(),
                        [] (char c)
                        { return c >= '0' && c <= '9'; });
}

} // namespace

//==============================================================================
// Attributes and creation

int Slider::StyleFromName (const std::string& name)
{
    static const std::map<std::string, int> styles{
        {"kRotaryKnob", kRotaryKnob},
        {"kVerticalFader", kVerticalFader},
        {"kVerticalBar", kVerticalBar},
        {"kVerticalFaderAndBar", kVerticalFaderAndBar},
        {"kHorizontalFader", kHorizontalFader},
        {"kHorizontalBar", kHorizontalBar},
        {"kHorizontalFaderAndBar", kHorizontalFaderAndBar},
        {"kDraggableText", kDraggableText},
        {"kDraggableIcon", kDraggableIcon},
    };
    const auto found = styles.find (name);
    if (found != styles.end())
        return found->second;
    logger().buildLog ("description", eLogWarning, "unknown style :", name, ", set it to default value kRotaryKnob");
    return kRotaryKnob;
}

// Starts from the defaults of SSliderAttribute and overwrites what the element gives, so most
// absent attributes simply keep their default. Values are checked here only in part: the inner
// width, for one, is corrected later in construct.
Slider::SSliderAttribute Slider::GetSliderAttribute (const Node* node, const SShared& shared)
{
    SSliderAttribute attributes;
    const auto* style = GetElementStyle (node, shared);
    const ElementAttributes read (node, shared, style);
    // The numbers below were always read the C library's way: trailing text
    // ignored, a text without a number 0.
    const auto leniently = read.Leniently();
    const auto attribute = [&] (const char* name)
    { return read.Find (name); };

    if (const auto* a = attribute ("style"))
        attributes.style = StyleFromName (AttributeText (a));
    attributes.innerWidth = leniently.Float ("inner-width", attributes.innerWidth);
    if (const auto* a = attribute ("shift-px"))
        attributes.shiftPx = TruncateToInt (leniently.Float (a), "shift-px");
    attributes.reverse = read.Bool ("style-reverse", attributes.reverse);
    attributes.circular = read.Bool ("circular", attributes.circular);
    attributes.fineTune = read.Bool ("fine-tune", attributes.fineTune);
    attributes.followMouse = read.Bool ("follow-mouse", attributes.followMouse);

    if (const auto* image = attribute ("image"))
    {
        attributes.imagePath = SubstituteText (AttributeText (image), shared);
        // An explicit image-nb wins over the count in the file name, which is then not looked at.
        if (const auto* count = attribute ("image-nb"))
        {
            attributes.frameCount = leniently.SubstitutedIntAtStart (count);
        }
        else
        {
            // Takes the count from the end of the name: "img/knob_64.png" loses its extension, and
            // the text after the last underscore, "64", gives 64 frames. The dot must come after
            // the last slash, otherwise a folder such as "skin.a/knob_64" would be cut at its own
            // dot.
            std::string name = attributes.imagePath;
            const auto dot = name.rfind ('.');
            const auto slash = name.rfind ('/');
            if (dot != std::string::npos && (slash == std::string::npos || dot > slash))
                name.erase (dot);
            const auto underscore = name.rfind ('_');
            const std::string suffix = underscore == std::string::npos ? std::string() : name.substr (underscore + 1);
            // A suffix that is not a number leaves the default frame count, except for a rotary
            // knob, where image-nb is then treated as a missing required attribute.
            if (isInteger (suffix))
            {
                if (! ParseWholeNumber (suffix, attributes.frameCount))
                    read.Fail ("attribute image: \"" + attributes.imagePath + "\" has the frame count " + suffix
                               + ", out of range for a whole number");
            }
            else if (attributes.style == kRotaryKnob)
                check_required_attribute<char> (nullptr, __FILE__, __LINE__, "image-nb", {});
        }
        // A strip cannot have fewer than no frames; such a count means no strip.
        attributes.frameCount = std::max (0, attributes.frameCount);
    }

    attributes.showGhost = read.Bool ("show-ghost", attributes.showGhost);

    const auto* law = attribute ("mapping");
    // Any one of the three attributes is enough to replace the parameter's mapping, and the law is
    // linear unless it is named. ownMapping records this, since construct could not tell from the
    // mapping itself whether the element asked for one.
    if (law != nullptr || read.Has ("mapping-min") || read.Has ("mapping-max"))
    {
        const float low = leniently.Float ("mapping-min");
        const float high = leniently.Float ("mapping-max");
        attributes.mapping = MappingTools::Mapping (low, high, law != nullptr ? AttributeText (law) : "linear", -1);
        attributes.ownMapping = true;
    }
    attributes.precision = leniently.Int ("mapping-precision", attributes.precision);
    attributes.fineTunePrecision = leniently.Int ("mapping-precision-finetune", attributes.fineTunePrecision);

    if (const auto* a = attribute ("automatic-reset-ms"))
        attributes.automaticResetMs = read.IntExpression (a);
    if (const auto* a = attribute ("fader-cursor-size"))
        attributes.faderCursorSize = read.IntExpression (a);
    if (const auto* a = attribute ("discrete-value-offset"))
        attributes.discreteValueOffset = read.IntExpression (a);
    if (const auto* a = attribute ("origin"))
        attributes.origin = static_cast<float> (read.Expression (a));
    return attributes;
}

// Reads all attributes first, then builds the slider and attaches image, colours, bounds,
// parameter attributes, MIDI assignment and tooltip. The unique_ptr holds the slider until the
// last line, so an exception from any step frees it; on success the caller receives a raw pointer
// that nothing here owns any more.
Slider* Slider::Create (const Node* node, const std::string& title, IMidiAssignmentLookup& midi,
                        const SShared& shared)
{
    const auto* style = GetElementStyle (node, shared);
    const auto parameters = GetParameterAttribute (node, title, shared);
    const auto attributes = GetSliderAttribute (node, shared);

    auto slider = std::make_unique<Slider> (title, attributes, shared.mParamControllerGenerator,
                                            static_cast<unsigned> (parameters.id));
    AddFaceImage (*slider, sImageKey, attributes.imagePath, attributes.frameCount, "slider " + title);

    const auto* focusedBg = GetFirstAttribute ("focused-bg-color", node, style);
    const auto* focusedBorder = GetFirstAttribute ("focused-border-color", node, style);
    // The two colours are applied only as a pair; one without the other leaves both at the default
    // set in construct.
    if (focusedBg != nullptr && focusedBorder != nullptr)
        slider->InitTextEditorColour (ElementAttributes (node, title, shared).Colour (focusedBg),
                                      ElementAttributes (node, title, shared).Colour (focusedBorder));
    if (GetFirstAttribute ("type-value", node, style) != nullptr)
        slider->mTypeValue = true;

    // Must follow AddFaceImage, which registers the image under the key that is looked up here.
    slider->InitBoundsFromImage (sImageKey);
    SetViewControlledAttributes (node, title, shared, parameters, slider.get());
    slider->InitMidiAssignable (midi, slider.get());
    RecordParamTooltip (shared, parameters, *slider, *slider);
    return slider.release();
}

//==============================================================================
// Construction

Slider::Slider (const std::string& name, const SSliderAttribute& attributes,
                const IParameterControllerGenerator* generator, unsigned paramId)
    : SmartComponent (name)
    , IViewControlled (generator, paramId, this)
{
    construct (attributes);
}

// Binds several parameters to one slider. Edits and discrete items go through entryController,
// which follows the viewed parameter, while the drawn position is taken from index 0.
Slider::Slider (const std::string& name, const SSliderAttribute& attributes,
                const IParameterControllerGenerator* generator, const std::vector<unsigned>& paramIds)
    : SmartComponent (name)
    , IViewControlled (generator, paramIds, this)
{
    construct (attributes);
}

Slider::~Slider()
{
    // The timer stops before any member is destroyed, so no reset step can reach a slider that is
    // half gone.
    mTimerReset.Stop();
    if (mTextEditor != nullptr)
        mTextEditor->removeListener (this);
}

// Common body of both constructors. The plain fields come first because later steps read them:
// updateDiscreteCount needs the discrete offset, GetValue needs the reverse flag, and
// UpdateViewFromModel needs the style and the frame count. The mapping starts as a copy of the
// controller's, and the element's own settings are laid over that copy, so the parameter keeps its
// mapping.
void Slider::construct (const SSliderAttribute& attributes)
{
    mFocusedBgColour = AColour::sDefaultColour;
    mFocusedBorderColour = AColour::sDefaultColour;
    mFrameCount = std::max (0, attributes.frameCount);
    // The test relies on kRotaryKnob being the first and kDraggableIcon the last value of the
    // style enumeration; a style added outside that span would turn into a knob.
    mStyle = (attributes.style >= kRotaryKnob && attributes.style <= kDraggableIcon) ? attributes.style : kRotaryKnob;
    mReverse = attributes.reverse;
    mCircular = attributes.circular;
    mFaderCursorSize = attributes.faderCursorSize;
    mFineTuneEnabled = attributes.fineTune;
    mFollowMouse = attributes.followMouse;
    mDiscreteValueOffset = attributes.discreteValueOffset;
    mOrigin = attributes.origin;
    mShowGhost = attributes.showGhost;
    // A width outside 0 to 1 becomes the full 1 instead of the nearest bound, so -0.2 gives 1 and
    // not 0. NaN needs its own test because both comparisons are false for it.
    mInnerWidth = (attributes.innerWidth < 0.0f || attributes.innerWidth > 1.0f || ! std::isfinite (attributes.innerWidth))
        ? 1.0f
        : attributes.innerWidth;
    mShiftPx = attributes.shiftPx;
    SetTriggerOnMouseDown (true);

    if (mStyle == kDraggableText)
    {
        setMouseCursor (juce::MouseCursor::UpDownResizeCursor);
        mTextEditor = std::make_unique<juce::TextEditor>();
        mTextEditor->setInputRestrictions (6, "-0.123456789");
        mTextEditor->setSelectAllWhenFocused (true);
        mTextEditor->setColour (juce::TextEditor::textColourId, juce::Colours::red);
        mTextEditor->setColour (juce::TextEditor::highlightColourId, juce::Colour (255, 153, 0).withAlpha (0.4f));
        mTextEditor->setColour (juce::TextEditor::outlineColourId, juce::Colours::transparentBlack);
        // addChildComponent, unlike addAndMakeVisible, leaves the editor hidden until something
        // shows it.
        addChildComponent (mTextEditor.get());
    }

    updateDiscreteCount();
    auto* controller = entryController();
    mMapping = controller->GetMapping();
    mValueAtPress = GetValue (0);
    mFineTuneOffset = mMapping.GetFineTuneOffset (mappedValue (controller->GetValue()));

    UpdateViewFromModel (0);
    RegisterSignal<void (double, double)> (sSignal_ValueScaledChanged, e_void_double_double, &mValueScaledChanged);

    // Only the bounds and the law are replaced; the precisions copied from the controller stay
    // unless the next block sets them.
    if (attributes.ownMapping)
    {
        mMapping.mMin = attributes.mapping.mMin;
        mMapping.mMax = attributes.mapping.mMax;
        mMapping.mPotardMapping = attributes.mapping.mPotardMapping;
    }
    // mapping-precision-finetune counts only together with mapping-precision. Without it, fine
    // tuning uses the normal precision.
    if (attributes.precision != -1)
    {
        mMapping.mPrecision = attributes.precision;
        mMapping.mFineTunePrecision = attributes.fineTunePrecision != -1 ? attributes.fineTunePrecision
                                                                         : attributes.precision;
    }
    if (attributes.automaticResetMs != -1)
        mTimerReset.SetResetMs (attributes.automaticResetMs);
}

// Caches the item count as a float for the divisions in SetValue. A continuous parameter is marked
// by -1, so the rest of the class tests mNbDiscrete > 0 to tell the two kinds apart.
void Slider::updateDiscreteCount()
{
    auto* controller = entryController();
    if (controller->IsDiscrete())
    {
        mNbDiscrete = static_cast<float> (controller->GetNbDiscreteValue());
        return;
    }
    mNbDiscrete = -1.0f;
    if (mDiscreteValueOffset != 0)
        QUORVEL_THROW ("The slider attribute discrete-value-offset can be used only for discrete parameters.");
}

//==============================================================================
// Values

IParameterController* Slider::entryController() const
{
    // A negative viewed index means that no parameter is singled out, and the first one stands in.
    // The two MIDI methods below follow the same rule, so the overlay and the edits concern the
    // same parameter.
    const int viewed = GetViewedIndex();
    return GetParameterController (GetParamIdFromIdx (viewed < 0 ? 0 : viewed));
}

bool Slider::isAnyAssignModeOn() const
{
    const int viewed = GetViewedIndex();
    return GetMidiAssignable (GetParamIdFromIdx (viewed < 0 ? 0 : viewed)).IsAnyAssignModeOn();
}

bool Slider::paintMidiOverlay (juce::Graphics& g) const
{
    const int viewed = GetViewedIndex();
    return GetMidiAssignable (GetParamIdFromIdx (viewed < 0 ? 0 : viewed)).PaintMidiAssignement (g);
}

// Converts from parameter to view space, where a reversed slider is mirrored: 0.25 becomes 0.75.
// Mirroring twice gives the value back, so SetValue uses the same formula in the other direction.
// A value that is not finite is taken as 0 before the mirroring, and so shows as 1 on a reversed
// slider.
float Slider::GetNormalizedGuiValueAssociatedToParamValue (float paramValue) const
{
    const float p = std::isfinite (paramValue) ? std::clamp (paramValue, 0.0f, 1.0f) : 0.0f;
    return mReverse ? 1.0f - p : p;
}

float Slider::GetValue (unsigned idx) const
{
    const unsigned id = GetParamIdFromIdx (static_cast<int> (idx));
    return GetNormalizedGuiValueAssociatedToParamValue (GetParameterController (id)->GetValue());
}

float Slider::GetResetViewValue() const
{
    return GetNormalizedGuiValueAssociatedToParamValue (entryController()->GetResetValue());
}

// A mapping that uses tables counts as having a range even when its two bounds are equal.
bool Slider::mappingHasRange() const
{
    return mMapping.mPotardMapping->UsesTables() || mMapping.mMax != mMapping.mMin;
}

float Slider::mappedValue (float paramValue) const
{
    return mMapping.ScaleNormalized (paramValue);
}

float Slider::inverseMapped (float mapped) const
{
    return mMapping.NormalizeFloat (mapped);
}

// Takes a position in view space, undoes the mirroring, snaps the result to an item or to the
// displayed precision, and sends it to the parameter. The signals follow the notification. A
// position that is not finite is dropped at once, since clamping would let NaN through.
void Slider::SetValue (const float& viewValue)
{
    if (! std::isfinite (viewValue))
        return;
    float x = std::clamp (mReverse ? 1.0f - viewValue : viewValue, 0.0f, 1.0f);
    if (mNbDiscrete > 0.0f)
    {
        const int n = static_cast<int> (mNbDiscrete);
        // Splits the travel into n equal zones and sends item k as k / (n - 1). With 5 items, 0.5
        // falls in zone 2 and sends 2 / 4 = 0.5. At x = 1 the product is 5, which min brings back
        // to the last item, 4. A single item sends 0, as the division would be by zero.
        const int k = n >= 1 ? std::min (n - 1, static_cast<int> (x * static_cast<float> (n))) : 0;
        x = mNbDiscrete == 1.0f ? 0.0f : static_cast<float> (k) / (mNbDiscrete - 1.0f);
    }
    else
    {
        // A mapping that shows one value has nothing to edit.
        if (! mappingHasRange())
            return;
        if (mMapping.mPrecision != -1)
        {
            const float m = mappedValue (x);
            // Rounds in displayed units, not in the 0 to 1 range. Outside fine tuning the stored
            // offset is added after the rounding, so a coarse move keeps the fine part: with
            // precision 0 and an offset of 0.25, a mapped 7.6 becomes 8.25. A precision of -1
            // skips this and sends the position unrounded.
            const float v = mFineTuneActive ? roundedAt (m, mMapping.mFineTunePrecision)
                                            : roundedAt (m, mMapping.mPrecision) + mFineTuneOffset;
            x = inverseMapped (v);
        }
    }
    // Checked again because the trip through the mapping and back can produce a value that is not
    // finite even from a finite position.
    if (! std::isfinite (x))
        return;

    NotifyController (x, true);
    const auto id = entryController()->GetParamId();
    // The two signals carry different units: this one the mapped value that the user reads, the
    // next one the normalized parameter value. Both use x after the mirroring was undone.
    mValueScaledChanged (static_cast<double> (id), static_cast<double> (mappedValue (x)));
    mParameterValueChangedWithParamId (static_cast<int> (id), x);
}

std::string Slider::GetMappedValue (unsigned idx) const
{
    if (mNbDiscrete > 0.0f)
    {
        const int n = entryController()->GetNbDiscreteValue();
        // Recovers the item from its normalized value: k / (n - 1) times n is k plus a fraction
        // below 1, so truncation gives k, and min handles the last item, where the product reaches
        // n. For n = 5 and 0.5, 2.5 gives item 2, and an offset of 1 prints "3".
        const int k = n >= 1 ? std::min (n - 1, static_cast<int> (static_cast<float> (n) * GetValue (0))) : 0;
        return std::to_string (k + mDiscreteValueOffset);
    }
    const unsigned id = GetParamIdFromIdx (static_cast<int> (idx));
    const float m = mappedValue (GetParameterController (id)->GetValue());
    // A value lying off the coarse grid is printed with the fine-tune decimals, so a fine
    // adjustment stays visible after fine tuning has ended.
    const int precision = mMapping.GetFineTuneOffset (m) != 0.0f ? mMapping.mFineTunePrecision : mMapping.mPrecision;
    return printedAt (m, precision);
}

// Frames are numbered from 1. With 64 frames, 0 gives 1, 0.5 gives 33, and 1 gives 64 because min
// holds the index at 63. The frame count must be above 0, which showFrame checks before calling.
int Slider::frameOf (float viewValue) const
{
    const float v = std::isfinite (viewValue) ? std::clamp (viewValue, 0.0f, 1.0f) : 0.0f;
    return std::min (mFrameCount - 1, static_cast<int> (static_cast<float> (mFrameCount) * v)) + 1;
}

// Serves both the current and the ghost frame, passed in as shown. With a strip, a repaint happens
// only when the frame changes: of 64 frames, 0.50 and 0.51 both give 33. Without a strip there is
// no frame to compare, so each call repaints.
void Slider::showFrame (int& shown, float viewValue)
{
    if (mFrameCount > 0)
    {
        const int frame = frameOf (viewValue);
        if (frame != shown)
        {
            shown = frame;
            repaint();
        }
        return;
    }
    shown = 1;
    repaint();
}

void Slider::UpdateViewFromModel (unsigned)
{
    if (mStyle != kDraggableText)
    {
        showFrame (mCurrentFrame, GetValue (0));
        return;
    }
    // Only a discrete parameter has its text written here; for a continuous one the repaint alone
    // follows the new value.
    if (mNbDiscrete > 0.0f)
    {
        auto* controller = entryController();
        const int n = controller->GetNbDiscreteValue();
        const int k = n >= 1 ? std::min (n - 1, static_cast<int> (static_cast<float> (n) * GetValue (0))) : 0;
        const auto items = controller->GetTextArray();
        // A list shorter than the count shows the index rather than nothing.
        const std::string text = static_cast<std::size_t> (k) < items.size() ? items[static_cast<std::size_t> (k)]
                                                                             : std::to_string (k);
        if (text != GetText())
            SetText (text);
    }
    repaint();
}

void Slider::UpdateViewFromHardwareValue (unsigned, float value)
{
    if (! mShowGhost || std::isnan (value))
        return;
    // A negative value is stored as it came. Clamping would turn it into 0, an ordinary position,
    // and its sign would be lost.
    mGhostValue = value < 0.0f ? value : GetNormalizedGuiValueAssociatedToParamValue (value);
    if (value < 0.0f || mStyle == kDraggableText)
        return;
    showFrame (mGhostFrame, mGhostValue);
}

void Slider::InitTextEditorColour (const juce::Colour& focusedBg, const juce::Colour& focusedBorder)
{
    mFocusedBgColour = focusedBg;
    mFocusedBorderColour = focusedBorder;
}

// Saves the parameter's own value, not the view position, so the saved state does not depend on
// whether the slider is reversed. SetStateProperties sends it back without mirroring for the same
// reason.
std::map<std::string, std::string> Slider::GetStateProperties() const
{
    auto properties = SmartComponent::GetStateProperties();
    properties["slidervalue"] = std::to_string (entryController()->GetValue());
    return properties;
}

// The number is parsed before the base class restores anything, so an unreadable value leaves the
// component as it was. When the entry is absent, the base properties are still restored, but the
// result is false and the parameter is not touched.
bool Slider::SetStateProperties (const std::map<std::string, std::string>& properties)
{
    const auto found = properties.find ("slidervalue");
    float value = 0.0f;
    if (found != properties.end())
    {
        // Read as std::stof would: the number the text begins with, so a value
        // written with a unit or a stray character after it still restores.
        const char* text = found->second.c_str();
        char* end = nullptr;
        // strtof sets errno on a range error but does not clear it on success, so a value left by
        // an earlier call would make a good number look out of range.
        errno = 0;
        value = std::strtof (text, &end);
        if (end == text || errno == ERANGE || ! std::isfinite (value))
        {
            logger().buildLog ("gui", eLogError, QUORVEL_HERE, "slider ", getName().toStdString(),
                               ": the saved value is not a number: ", found->second);
            return false;
        }
    }
    if (! SmartComponent::SetStateProperties (properties) || found == properties.end())
        return false;
    NotifyController (value, false);
    return true;
}

} // namespace JuceQuorvelLib
} // namespace Quorvel
