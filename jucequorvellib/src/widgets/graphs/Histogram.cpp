/*
 * Edits a row of bars, one per parameter, with drawing tools, preset harmonic shapes and a growing
 * animation. A mouse event is turned into a bar and a value, HandleMouse picks the tool, and the
 * tools write through SetBarValue, which applies the restriction and the shift before notifying
 * the controller. Changes from the model come in through UpdateViewFromModel. While the timer
 * runs, mBarValues holds the moving picture and mAnimationTargets the real values, so updates go
 * to the targets.
 */
#include "widgets/graphs/Histogram.h"

#include "CException.h"
#include "DeclarativeUI/ParametersAttributes.h"
#include "DeclarativeUI/UIBuilderUtils.h"
#include "widgets/graphs/GraphEditorMouse.h"
#include "widgets/ParameterIds.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>

namespace Quorvel
{
namespace JuceQuorvelLib
{
using namespace DeclarativeUI;
using GraphEditorMouse::ClampUnit;

const std::string Histogram::sTagNode = "histogram";
const std::string Histogram::sTagAttribute_BarsCount = "bars-count";
const std::string Histogram::sTagAttribute_Signed = "signed";
const std::string Histogram::sTagAttribute_Shift = "shift";
const std::string Histogram::sSignal_AnimationTriggered = "AnimationTriggered";
const std::string Histogram::sSlot_SwitchTool = "SwitchTool";
const std::string Histogram::sSlot_SwitchRestriction = "SwitchRestriction";
const std::string Histogram::sSlot_Reset = "Reset";
const std::string Histogram::sSlot_Animate = "Animate";
const std::string Histogram::sSlot_SineHarmonics = "SineHarmonics";
const std::string Histogram::sSlot_SawtoothHarmonics = "SawtoothHarmonics";
const std::string Histogram::sSlot_TriangleHarmonics = "TriangleHarmonics";
const std::string Histogram::sSlot_SquareHarmonics = "SquareHarmonics";
const std::string Histogram::sSlot_TrianglePhases = "TrianglePhases";

namespace
{
// Used when the element gives no count; the constructor then demands exactly this many parameters.
constexpr int kDefaultBarCount = 16;

/** x modulo 1 within [0, 1), also for a negative shift. */
float wrapUnit (double x)
{
    // The result of fmod keeps the sign of x: -0.25 stays -0.25, and adding 1 makes it 0.75.
    double wrapped = std::fmod (x, 1.0);
    if (wrapped < 0.0)
        wrapped += 1.0;
    return static_cast<float> (wrapped);
}

bool isPowerOfTwo (int n)
{
    // Clearing the lowest set bit leaves 0 only for a power of two: 8 & 7 is 0, while 6 & 5 is 4.
    // Zero has to be excluded separately.
    return n > 0 && (n & (n - 1)) == 0;
}

/** The value bar i (harmonic i + 1) takes in a waveform's series. */
float schemeValue (int scheme, int bar)
{
    // Bars count from 0 and harmonics from 1. Bar 2 is harmonic 3: a third for sawtooth and
    // square, a ninth for triangle, and 0.5 in the triangle phases, which also mark harmonics 7,
    // 11 and so on.
    const int n = bar + 1;
    const bool odd = (n % 2) == 1;
    switch (scheme)
    {
        case Histogram::kReset: return 0.0f;
        case Histogram::kSine: return n == 1 ? 1.0f : 0.0f;
        case Histogram::kSawtooth: return 1.0f / static_cast<float> (n);
        case Histogram::kTriangle:
            return odd ? static_cast<float> (1.0 / (static_cast<double> (n) * static_cast<double> (n))) : 0.0f;
        case Histogram::kSquare: return odd ? 1.0f / static_cast<float> (n) : 0.0f;
        case Histogram::kTrianglePhases: return (n % 4) == 3 ? 0.5f : 0.0f;
        default: return 0.0f;
    }
}
} // namespace

Histogram* Histogram::Create (const void* handle, const std::string& title, const SShared& shared)
{
    const auto* node = AsXmlNode (handle);
    const auto parameters = GetParameterAttribute (handle, title, shared);
    const auto attributes = ElementAttributes (node, title, shared).Leniently();
    // A count that does not match the parameters, 0 or below included, is refused by the constructor.
    const int barCount = attributes.Int (sTagAttribute_BarsCount, kDefaultBarCount);
    // Only the number 1 means signed; other numbers leave the bars growing from the bottom.
    const bool isSigned = attributes.Int (sTagAttribute_Signed, 0) == 1;
    // The standard string-to-float conversion: "0.5dB" is 0.5, a text without a number is refused.
    const float shiftValue = attributes.FloatAtStart (sTagAttribute_Shift, 0.0f);
    return new Histogram (title, shared.mParamControllerGenerator, ParameterIds (parameters), barCount, isSigned,
                          shiftValue);
}

Histogram::Histogram (const std::string& title, const IParameterControllerGenerator* generator,
                      const std::vector<unsigned>& ids, int barCount, bool isSigned, float shift)
    : SmartComponent (title)
    , IViewControlled (generator, ids, this)
    , mParamIds (ids)
    , mBarCount (barCount)
    , mSigned (isSigned)
    , mShift (shift)
    , mBaseline (isSigned ? 0.5f : 0.0f)
{
    // The sign is tested before the cast, which would turn a negative count into a huge one. From
    // here on a bar index below mBarCount is valid for mParamIds and for the four vectors sized
    // below.
    if (barCount < 0 || static_cast<std::size_t> (barCount) != mParamIds.size())
        QUORVEL_THROW ("Histogram: The number of bars is different from the number of parameters");
    // An infinite or undefined shift would make wrapUnit return NaN for the bars.
    if (! std::isfinite (shift))
        QUORVEL_THROW ("Histogram: The shift must be a finite number");

    const auto count = static_cast<std::size_t> (barCount);
    mBarValues.assign (count, mBaseline);
    mOffsetValues.assign (count, mBaseline);
    mAnimationTargets.assign (count, mBaseline);
    mDisabled.assign (count, false);
    // Needs mDisabled at its full size, since it writes one flag per bar.
    UpdateRestriction (kAllHarmonics);

    RegisterSignal (sSignal_AnimationTriggered, e_void_void, &mSignalAnimationTriggered);
    RegisterSlot (sSlot_SwitchTool, std::function<void (int)> ([this] (int tool)
                                                               { SwitchTool (tool); }));
    RegisterSlot (sSlot_SwitchRestriction, std::function<void (int)> ([this] (int restriction)
                                                                      { UpdateRestriction (restriction); }));
    RegisterSlot (sSlot_Animate, std::function<void()> ([this]
                                                        { Animate(); }));
    const std::pair<const std::string*, int> schemes[] = {{&sSlot_Reset, kReset},
                                                          {&sSlot_SineHarmonics, kSine},
                                                          {&sSlot_SawtoothHarmonics, kSawtooth},
                                                          {&sSlot_TriangleHarmonics, kTriangle},
                                                          {&sSlot_SquareHarmonics, kSquare},
                                                          {&sSlot_TrianglePhases, kTrianglePhases}};
    // The scheme number is copied into each lambda, because the table is local to the constructor
    // and the slots are called later.
    for (const auto& [name, scheme] : schemes)
        RegisterSlot (*name, std::function<void()> ([this, s = scheme]
                                                    { DrawPredefinedScheme (s); }));

    // An editor opened over a preset shows its bars, not an empty row.
    for (int bar = 0; bar < mBarCount; ++bar)
        mBarValues[static_cast<std::size_t> (bar)] =
            fromModel (bar, ClampUnit (GetParameterController (mParamIds[static_cast<std::size_t> (bar)])->GetValue()));
}

Histogram::~Histogram()
{
    // No callback may arrive once the vectors that timerCallback uses are being destroyed.
    stopTimer();
}

float Histogram::GetBarValue (int bar) const
{
    // A bar outside the row reads as the resting level and is not an error.
    return bar >= 0 && bar < mBarCount ? mBarValues[static_cast<std::size_t> (bar)] : mBaseline;
}

int Histogram::barOf (unsigned paramId) const
{
    // The first match wins, so an id bound to two bars updates the lower one.
    const auto found = std::find (mParamIds.begin(), mParamIds.end(), paramId);
    return found == mParamIds.end() ? -1 : static_cast<int> (found - mParamIds.begin());
}

void Histogram::UpdateRestriction (int restriction)
{
    mRestriction = restriction;
    // These flags serve the painting; edits ask IsBarDisabled directly. Changing the restriction
    // leaves the values of the bars it locks as they are.
    for (int bar = 0; bar < mBarCount; ++bar)
        mDisabled[static_cast<std::size_t> (bar)] = IsBarDisabled (bar);
    repaint();
}

bool Histogram::IsBarDisabled (int bar) const
{
    const int n = bar + 1;
    switch (mRestriction)
    {
        case kOddHarmonics: return (n % 2) == 0;
        case kEvenHarmonics: return (n % 2) == 1;
        case kOctaves: return ! isPowerOfTwo (n);
        // With 16 bars this leaves harmonics 3, 6 and 12 editable, while the plain octaves leave
        // 1, 2, 4, 8 and 16.
        case kOctavesOfThird: return ! ((n % 3) == 0 && isPowerOfTwo (n / 3));
        default: return false;
    }
}

float Histogram::fromModel (int bar, float sent) const
{
    if (mShift == 0.0f)
        return sent;
    // With a shift of 0.5, a bar drawn at 0.75 is sent as 0.25 and shown as 0.75 again.
    const float shown = wrapUnit (static_cast<double> (sent + mShift));
    // A drawn top wraps to exactly 0 on its way back; a bar that stood up keeps showing the top.
    if (shown == 0.0f && mBarValues[static_cast<std::size_t> (bar)] > mBaseline)
        return 1.0f;
    return shown;
}

void Histogram::SetBarValue (int bar, float value, bool respectRestriction)
{
    // A bad index is dropped here, so the tools need no range checks of their own.
    if (bar < 0 || bar >= mBarCount || (respectRestriction && IsBarDisabled (bar)))
        return;
    const float sent = mShift != 0.0f ? wrapUnit (static_cast<double> (value + mShift)) : value;
    NotifyControllerThatOneParameterChange (mParamIds[static_cast<std::size_t> (bar)], sent, false);
    // Stores what the sent value looks like when it comes back, so the picture agrees with a later
    // update from the model.
    mBarValues[static_cast<std::size_t> (bar)] = fromModel (bar, sent);
}

void Histogram::UpdateViewFromModel (unsigned paramId)
{
    const int bar = barOf (paramId);
    if (bar < 0)
        return;
    const float value = fromModel (bar, ClampUnit (GetParameterController (paramId)->GetValue()));
    if (isTimerRunning())
    {
        // The animated heights are recomputed from the step number, so writing mBarValues here
        // would be lost at the next tick. Setting the step to 0 makes the whole row grow again
        // from the baseline towards the new target.
        mAnimationTargets[static_cast<std::size_t> (bar)] = value;
        mAnimationStep = 0;
    }
    else
    {
        mBarValues[static_cast<std::size_t> (bar)] = value;
    }
    repaint();
}

void Histogram::BoundsChanged()
{
    SmartComponent::BoundsChanged();
    // The bars cover the whole element: a column each, value 1 at the top.
    mCanvas.SetArea (getLocalBounds().toFloat());
    mCanvas.SetColumns (mBarCount);
}

void Histogram::GetBarAndValFromCoords (int x, int y, int& bar, float& value) const
{
    // A pointer beyond either side draws the bar at that side.
    const int column = mCanvas.ColumnAt (static_cast<float> (std::clamp (x, 0, getWidth())));
    // The lower limit is applied first, so a row without bars gives -1, which SetBarValue ignores.
    bar = getWidth() > 0 ? std::min (mBarCount - 1, std::max (column, 0)) : 0;
    value = mCanvas.UnitY (static_cast<float> (y));
}

void Histogram::mouseDown (const juce::MouseEvent& e)
{
    // The press position stays as the anchor: the line tool starts there, and the eraser clears
    // from there to the pointer.
    GetBarAndValFromCoords (e.x, e.y, mPressBar, mPressValue);
    // The bars are sent as plain values: the press opens no host edit.
    mCanvas.Press (mPressBar, std::vector<unsigned>{});
    // Must follow Press, because the offset tool recognises the start of its gesture by a pressed
    // canvas that is not yet dragging.
    HandleMouse (e.x, e.y, e);
}

void Histogram::mouseDrag (const juce::MouseEvent& e)
{
    // Set before the tool runs, so that the offset tool scales the bars instead of taking a new
    // reference.
    mDragging = true;
    if (mCanvas.IsPressed())
        HandleMouse (e.x, e.y, e);
}

void Histogram::mouseUp (const juce::MouseEvent&)
{
    mCanvas.Release();
    mDragging = false;
    mPressBar = mCurrentBar = -1;
}

bool Histogram::HandleMouse (int x, int y, const juce::MouseEvent& e)
{
    int tool = mTool;
    if (tool == kByModifier)
    {
        const auto& mods = e.mods;
        // The right button outranks Shift, and Shift outranks Alt. This is worked out for each
        // event, so changing a key during a drag changes the tool.
        tool = mods.isRightButtonDown() ? kEraser : mods.isShiftDown() ? kLine
            : mods.isAltDown()                                         ? kOffset
                                                                       : kPen;
    }
    GetBarAndValFromCoords (x, y, mCurrentBar, mCurrentValue);
    switch (tool)
    {
        case kPen: PenTool (mCurrentBar, mCurrentBar, mCurrentValue); break;
        case kLine: BarEditRules::Line (mPressBar, mPressValue, mCurrentBar, mCurrentValue, setBar()); break;
        // The ends are sorted because a drag may go either way: a press on bar 5 with the pointer
        // on bar 2 clears bars 2 to 5.
        case kEraser: PenTool (std::min (mPressBar, mCurrentBar), std::max (mPressBar, mCurrentBar), mBaseline); break;
        case kOffset: OffsetTool (y); break;
        default: break;
    }
    repaint();
    return true;
}

void Histogram::PenTool (int fromBar, int toBar, float value)
{
    for (int bar = fromBar; bar <= toBar; ++bar)
        SetBarValue (bar, value, true);
}

void Histogram::LineTool (int fromBar, int toBar, float fromValue, float toValue)
{
    // A reversed range draws nothing. The value and bar arguments are interleaved in
    // BarEditRules::Line, unlike in this method.
    if (toBar >= fromBar)
        BarEditRules::Line (fromBar, fromValue, toBar, toValue, setBar());
}

BarEditRules::SetBar Histogram::setBar()
{
    // The callback captures this and respects the restriction, so it must not be kept longer than
    // the histogram lives.
    return [this] (int bar, float value)
    { SetBarValue (bar, value, true); };
}

void Histogram::OffsetTool (int y)
{
    // The press itself changes no bar. It takes a copy of the row and the height from which the
    // first move is measured.
    if (mCanvas.IsPressed() && ! mDragging)
    {
        mOffsetReferenceY = static_cast<float> (y);
        mOffsetValues = mBarValues;
        return;
    }
    const int h = getHeight();
    if (h <= 0)
        return;
    // Share of the height moved since the previous event, positive upwards: 20 pixels up in a
    // height of 200 is 0.1. The reference then moves along, so the next event counts its own step
    // alone.
    const float factor = (mOffsetReferenceY - static_cast<float> (y)) / static_cast<float> (h);
    mOffsetReferenceY = static_cast<float> (y);
    BarEditRules::Scale (mOffsetValues, mBaseline, factor, setBar());
}

void Histogram::DrawPredefinedScheme (int scheme)
{
    if (scheme < kReset || scheme > kTrianglePhases)
        return;
    // Written straight to the row and not through SetBarValue, so bars locked by the restriction
    // change too. The full shape is in place before the first notification goes out.
    for (int bar = 0; bar < mBarCount; ++bar)
        mBarValues[static_cast<std::size_t> (bar)] = schemeValue (scheme, bar);
    for (int bar = 0; bar < mBarCount; ++bar)
        NotifyControllerThatOneParameterChange (mParamIds[static_cast<std::size_t> (bar)],
                                                mBarValues[static_cast<std::size_t> (bar)], true);
    repaint();
}

void Histogram::Animate()
{
    // A second start while growing would take the half-grown bars as targets and lose the real
    // values.
    if (isTimerRunning())
        return;
    // The copy has to come before the fill, as it is then the only record of the heights to return
    // to.
    mAnimationTargets = mBarValues;
    std::fill (mBarValues.begin(), mBarValues.end(), mBaseline);
    mAnimationStep = 0;
    startTimer (kAnimationPeriodMs);
    mSignalAnimationTriggered();
    repaint();
}

void Histogram::timerCallback()
{
    const float t = static_cast<float> (mAnimationStep) / static_cast<float> (kAnimationSteps);
    // Slow at both ends and fast in the middle. The two halves meet at 0.5 when t is 0.5; t = 0.25
    // gives about 0.031 and t = 1 gives exactly 1.
    const float ease = t < 0.5f ? 8.0f * t * t * t * t : 1.0f - 8.0f * std::pow (t - 1.0f, 4.0f);
    bool done = true;
    for (std::size_t bar = 0; bar < mBarValues.size(); ++bar)
    {
        const float target = mAnimationTargets[bar];
        auto& value = mBarValues[bar];
        if (mSigned && target < 0.5f)
        {
            // Falls from the centre and stops at the target: for 0.2 the value is 0.5 - 0.8 *
            // ease, which arrives when ease is 0.375. A signed bar arrives by ease 0.5 at the
            // latest, while an unsigned one above 0 needs the full run to 1.
            value = std::max (target, mBaseline - (1.0f - target) * ease);
            done = done && value <= target;
        }
        else
        {
            value = std::min (target, mBaseline + target * ease);
            done = done && value >= target;
        }
    }
    if (done)
    {
        // Copies the targets exactly, after which updates from the model go to mBarValues again
        // because the timer is stopped.
        mBarValues = mAnimationTargets;
        stopTimer();
    }
    ++mAnimationStep;
    repaint();
}

void Histogram::cpaint (juce::Graphics& g) const
{
    const int w = getWidth(), h = getHeight();
    g.setColour (GetBackgroundColor());
    g.fillRect (0, 0, w, h);
    if (mBarCount <= 0)
        return;

    const auto foreground = GetForegroundColour();
    const float pitch = static_cast<float> (w) / static_cast<float> (mBarCount);
    // Two pixels less than the pitch, with x moved right by one, leaves a gap on both sides. A
    // width of 160 with 16 bars gives a pitch of 10, and bar 3 covers pixels 31 to 38.
    const int slotWidth = static_cast<int> (pitch - 2.0f);
    for (int bar = 0; bar < mBarCount; ++bar)
    {
        const int x = static_cast<int> (std::round (static_cast<float> (bar) * pitch)) + 1;
        // Alpha is set, not multiplied: a transparent foreground still shows its slots.
        g.setColour (foreground.withAlpha (0.1f));
        g.fillRect (x, 0, slotWidth, h);

        const float v = mBarValues[static_cast<std::size_t> (bar)];
        int top = 0, height = 0;
        if (! mSigned)
        {
            // At a height of 100, a value of 0.25 gives a top of 75 and a height of 25.
            top = std::max (0, static_cast<int> (static_cast<float> (h) * (1.0f - v)));
            height = h - top;
        }
        else if (v >= 0.5f)
        {
            // At a height of 100, a value of 0.75 starts at row 26 and is 25 high, ending on the
            // centre row. A value of 0.5 gives a height of 0 and is not drawn.
            const int fromTop = static_cast<int> (static_cast<float> (h) * (1.0f - v));
            top = fromTop + 1;
            height = h / 2 - fromTop;
        }
        else
        {
            // Bars below the centre hang down from it: 0.25 at a height of 100 starts at row 50
            // and is 25 high.
            top = h / 2;
            height = static_cast<int> (static_cast<float> (h) * (0.5f - v));
        }
        if (height != 0)
        {
            g.setColour (mDisabled[static_cast<std::size_t> (bar)] ? foreground.withAlpha (0.5f) : foreground);
            g.fillRect (x, top, slotWidth, height);
        }
    }
    g.setColour (foreground);
    // The baseline is drawn last, over the bars: in the middle for signed values, on the bottom
    // row otherwise.
    const int lineY = mBaseline == 0.5f ? static_cast<int> (static_cast<float> (h) * 0.5f) : h - 1;
    g.fillRect (0, lineY, w, 1);
}

} // namespace JuceQuorvelLib
} // namespace Quorvel
