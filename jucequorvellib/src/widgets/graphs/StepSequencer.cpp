/*
 * Draws and edits a row of step bars whose values live in bound parameters; the members are only a
 * cached copy. A press opens one edit over the step values, handleMouse turns the pointer into a
 * column and a value and sends them according to the current tool, and the release closes the
 * edit. GetChangedValues then reads the parameters back, so the painting shows what the
 * controllers hold, not what was sent. Picking and painting share the column edges of mCanvas, so
 * computeGeometry has to run after each size change.
 */
#include "widgets/graphs/StepSequencer.h"

#include "AColour.h"
#include "CException.h"
#include "DeclarativeUI/ParametersAttributes.h"
#include "DeclarativeUI/UIBuilderUtils.h"
#include "DeclarativeUI/ParameterValues.h"
#include "widgets/containers/ParamTooltipManager.h"
#include "widgets/ParameterIds.h"
#include "widgets/graphs/BarEditRules.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>

namespace Quorvel
{
namespace JuceQuorvelLib
{
using namespace DeclarativeUI;
using DeclarativeUI::ClampUnit;

const std::string StepSequencer::sTagNode = "step-sequencer";
const std::string StepSequencer::sTagAttribute_NbSteps = "max-step";
const std::string StepSequencer::sTagAttribute_StepOffColor = "off-color";
const std::string StepSequencer::sTagAttribute_StepAccentColor = "accent-color";
const std::string StepSequencer::sTagAttribute_CurrentStepColor = "current-color";
const std::string StepSequencer::sTagAttribute_CurrentStepTextColor = "current-text-color";
const std::string StepSequencer::sTagAttribute_BgColor = "step-bg-color";
const std::string StepSequencer::sTagAttribute_LengthBarOnColor = "length-over-color";
const std::string StepSequencer::sSlot_SelectCurrentTool = "selectCurrentTool";

namespace
{
const std::string kTooltipName = "Step";

// Reads a unit value as a switch that turns on at 0.5: 0.49 gives 0.98, cut to 0, and 0.5 gives 1.
// A full 1.0 gives 2, which the clamp brings back to 1.
int flagOf (float value)
{
    return std::clamp (static_cast<int> (ClampUnit (value) * 2.0f), 0, 1);
}
} // namespace

StepSequencer::SStepSequencerAttribute StepSequencer::GetStepSequencerAttribute (const void* handle,
                                                                                 const SShared& shared)
{
    const auto* node = AsXmlNode (handle);
    const auto* style = GetElementStyle (node, shared);
    SStepSequencerAttribute attributes;
    // Pairs each colour attribute with the field it fills. One found in neither the node nor its
    // style leaves the field at JUCE's default colour, transparent black.
    const std::pair<const std::string*, juce::Colour*> colours[] = {
        {&sTagAttribute_StepOffColor, &attributes.offColour},
        {&sTagAttribute_StepAccentColor, &attributes.accentColour},
        {&sTagAttribute_CurrentStepColor, &attributes.currentColour},
        {&sTagAttribute_BgColor, &attributes.stepBackgroundColour},
        {&sTagAttribute_LengthBarOnColor, &attributes.lengthColour},
        {&sTagAttribute_CurrentStepTextColor, &attributes.currentTextColour}};
    for (const auto& [name, colour] : colours)
        if (const auto* attribute = GetFirstAttribute (*name, node, style))
            *colour = ElementAttributes (node, shared, style).Colour (attribute);
    // A count below 2, a word's 0 included, is refused by the constructor.
    attributes.stepCount =
        ElementAttributes (node, shared, style).Leniently().Int (sTagAttribute_NbSteps, attributes.stepCount);
    return attributes;
}

StepSequencer* StepSequencer::Create (const void* node, const std::string& title, IMidiAssignmentLookup& midi,
                                      const SShared& shared)
{
    const auto parameters = GetParameterAttribute (node, title, shared);
    const auto attributes = GetStepSequencerAttribute (node, shared);
    // Held by a unique_ptr until the end, so an exception during the registrations below frees the
    // component. The caller receives a raw pointer and owns it.
    auto sequencer = std::make_unique<StepSequencer> (title, attributes, shared.mParamControllerGenerator,
                                                      ParameterIds (parameters));
    sequencer->InitMidiAssignable (midi, sequencer.get());
    RecordParamTooltip (shared, parameters, *sequencer, *sequencer);
    return sequencer.release();
}

StepSequencer::StepSequencer (const std::string& title, const SStepSequencerAttribute& attributes,
                              const IParameterControllerGenerator* generator, const std::vector<unsigned>& ids)
    : SmartComponent (title)
    , IViewControlled (generator, ids, this)
    , mParamIds (ids)
    , mOffColour (attributes.offColour)
    , mAccentColour (attributes.accentColour)
    , mCurrentColour (attributes.currentColour)
    , mStepBackgroundColour (attributes.stepBackgroundColour)
    , mLengthColour (attributes.lengthColour)
    , mCurrentTextColour (attributes.currentTextColour)
    , mStepCount (attributes.stepCount)
{
    SetTriggerOnMouseDown (true);
    // Comes before anything divides by the count or sizes a vector with it.
    if (mStepCount < 2)
        QUORVEL_THROW ("Invalid number of steps, must be at least 2");
    // Computed in 64 bits because three times a large count would overflow 32. Sixteen steps need
    // 50 ids; further ones are accepted and not read here.
    if (static_cast<std::int64_t> (mParamIds.size()) < 3 * static_cast<std::int64_t> (mStepCount) + 2)
        QUORVEL_THROW ("Invalid number of parameters, missing lenght param");
    // For 16 steps the values sit at 0 to 15, the playing step at 16, the joins at 17 to 32, the
    // accents at 33 to 48 and the length at 49. GetChangedValues reads by these positions and
    // writes into the vectors by index, so both must be ready before it runs.
    mPlayingStepPosition = mStepCount;
    mFirstJoinPosition = mStepCount + 1;
    mFirstAccentPosition = 2 * mStepCount + 1;
    mLengthPosition = 3 * mStepCount + 1;

    const auto n = static_cast<std::size_t> (mStepCount);
    mStepValues.assign (n, 0.5f);
    mJoinFlags.assign (n, 0);
    mAccentFlags.assign (n, 0);
    GetChangedValues();

    RegisterSlot (sSlot_SelectCurrentTool, std::function<void (int)> ([this] (int tool)
                                                                      { selectCurrentTool (tool); }));
    SetTooltipName (kTooltipName);
    // The geometry is defined before the first layout too.
    computeGeometry();
}

// Splits the unit range into n equal bins: with n = 16, 0.5 gives 8, and 1.0 gives 16, which the
// clamp brings back to 15. Below 1 the clamp's upper bound would drop under its lower one, hence
// the early return.
int StepSequencer::FloatToEnumValue (int n, float value)
{
    if (n < 1)
        return 0;
    return std::clamp (static_cast<int> (static_cast<float> (n) * ClampUnit (value)), 0, n - 1);
}

// The position is an index into mParamIds, not a step. The value is clamped because DrawStep turns
// it straight into pixels: above 1, a bar would rise into the row of step numbers.
float StepSequencer::readValue (std::size_t position) const
{
    return ClampUnit (GetParameterController (mParamIds[position])->GetValue());
}

float StepSequencer::GetStepValue (int step) const
{
    return step >= 0 && step < mStepCount ? mStepValues[static_cast<std::size_t> (step)] : 0.5f;
}

bool StepSequencer::IsJoined (int step) const
{
    return step >= 0 && step < mStepCount && mJoinFlags[static_cast<std::size_t> (step)] != 0;
}

bool StepSequencer::IsAccented (int step) const
{
    return step >= 0 && step < mStepCount && mAccentFlags[static_cast<std::size_t> (step)] != 0;
}

// Rereads all 3n + 2 parameters, whichever one changed. mLength is the index of the last step
// inside the length, not a count: with 16 steps, 0.5 gives 8, so the nine steps 0 to 8 are inside.
void StepSequencer::GetChangedValues()
{
    const auto n = static_cast<std::size_t> (mStepCount);
    for (std::size_t i = 0; i < n; ++i)
    {
        mStepValues[i] = readValue (i);
        mJoinFlags[i] = flagOf (readValue (static_cast<std::size_t> (mFirstJoinPosition) + i));
        mAccentFlags[i] = flagOf (readValue (static_cast<std::size_t> (mFirstAccentPosition) + i));
    }
    mPlayingStep = FloatToEnumValue (mStepCount, readValue (static_cast<std::size_t> (mPlayingStepPosition)));
    mLength = FloatToEnumValue (mStepCount, readValue (static_cast<std::size_t> (mLengthPosition)));
}

void StepSequencer::UpdateViewFromModel (unsigned)
{
    GetChangedValues();
    repaint();
}

// mHoveredStep keeps the last column the pointer was on, so this still names a step after the
// pointer has left.
unsigned StepSequencer::GetCurrentViewedParamId()
{
    return stepValueId (std::clamp (mHoveredStep, 0, mStepCount - 1));
}

// Random and all-to-zero act at once, while the other tools wait for a press or drag. Either one
// also stays the current tool, so handleMouse then reaches its default case and writes nothing
// until another tool is chosen.
void StepSequencer::selectCurrentTool (int tool)
{
    mCurrentTool = tool;
    if (tool != kRandom && tool != kAllToZero)
        return;
    for (int step = 0; step < mStepCount; ++step)
        NotifyControllerThatOneParameterChange (
            stepValueId (step), tool == kRandom ? juce::Random::getSystemRandom().nextFloat() : 0.5f, true);
    UpdateViewFromModel (0);
}

// Leaves mStepValues alone; the mouse handlers call GetChangedValues afterwards. A step out of
// range is dropped.
void StepSequencer::SetValue (int step, const float& value)
{
    if (step >= 0 && step < mStepCount)
        mCanvas.Send (stepValueId (step), value, true);
}

// With 16 steps in 410 by 205 pixels, the margin is 16, a column 24.625 wide, the top 28 and the
// length bar 20 high. mStepWidth keeps its fraction so that the error does not add up over several
// columns.
void StepSequencer::computeGeometry()
{
    const int w = getWidth(), h = getHeight();
    mLeftMargin = static_cast<int> (static_cast<float> (w) * 0.04f);
    mStepWidth = static_cast<float> (w - mLeftMargin) / static_cast<float> (mStepCount);
    mTop = static_cast<int> (static_cast<float> (h) * 0.14f);
    mLengthBarHeight = static_cast<int> (static_cast<float> (h) * 0.1f);
    // The steps area below the numbers: a column a step, value 1 at its top.
    mCanvas.SetArea (juce::Rectangle<int> (mLeftMargin, mTop, w - mLeftMargin, h - mTop).toFloat());
    mCanvas.SetColumns (mStepCount);
}

void StepSequencer::BoundsChanged()
{
    // The steps lay themselves out; there are no children to place.
    computeGeometry();
    UpdateViewFromModel (0);
}

int StepSequencer::GetColumnX (int step) const
{
    // Painted from the canvas's column edges, which the mouse picks by: a press lands where it shows.
    return static_cast<int> (mCanvas.ColumnEdge (step)) + 1;
}

// Leaves at least one free pixel before the next column, although whole-pixel edges lie unevenly.
// For a step width of 24.625, edges cut to 16 and 40 give 23, filling pixels 17 to 39; edges cut
// to 40 and 65 give 24, filling 41 to 64.
int StepSequencer::GetColumnWidth (int step) const
{
    const int width = static_cast<int> (mStepWidth);
    const int start = static_cast<int> (mCanvas.ColumnEdge (step));
    const int next = static_cast<int> (mCanvas.ColumnEdge (step + 1));
    return start + width - 1 < next - 1 ? width : width - 1;
}

void StepSequencer::mouseDown (const juce::MouseEvent& e)
{
    if (! isEnabled())
        return;
    const auto pixel = e.getPosition().toFloat();
    // The scale and the step numbers take no press, and open no edit.
    if (! inStepsArea (pixel))
        return;
    // The press point is kept apart from the hovered step because the line tool starts from it
    // again at each drag event.
    mPressStep = mCanvas.ColumnAt (pixel.x);
    mPressValue = mCanvas.UnitY (pixel.y);
    // The edit must be open before handleMouse sends anything. It covers all the step values,
    // since a drag can reach any column, but not the flags, the playing step or the length.
    mCanvas.Press (mPressStep, std::vector<unsigned> (mParamIds.begin(), mParamIds.begin() + mStepCount));
    handleMouse (pixel);
    GetChangedValues();
    repaint();
    SmartComponent::mouseDown (e);
}

void StepSequencer::mouseDrag (const juce::MouseEvent& e)
{
    // A drag draws only within the edit its press opened: one that began on the scale draws nothing.
    if (! isEnabled() || ! mCanvas.IsEditing())
        return;
    handleMouse (e.getPosition().toFloat());
    GetChangedValues();
    repaint();
    SetTooltipName (kTooltipName + " " + std::to_string (mHoveredStep + 1));
    SmartComponent::mouseDrag (e);
}

void StepSequencer::mouseUp (const juce::MouseEvent& e)
{
    // Ends what the press began even when the element was disabled meanwhile.
    mCanvas.Release();
    if (! isEnabled())
        return;
    SmartComponent::mouseUp (e);
}

void StepSequencer::mouseMove (const juce::MouseEvent& e)
{
    const int column = mCanvas.ColumnAt (static_cast<float> (e.x));
    if (column >= 0)
    {
        mHoveredStep = column;
        SetTooltipName (kTooltipName + " " + std::to_string (mHoveredStep + 1));
    }
    SmartComponent::mouseMove (e);
}

bool StepSequencer::inStepsArea (juce::Point<float> pixel) const
{
    // Right of the steps and below them the drag keeps the last column and the bottom value.
    return pixel.y >= mCanvas.GetArea().getY() && mCanvas.ColumnAt (pixel.x) >= 0;
}

void StepSequencer::handleMouse (juce::Point<float> pixel)
{
    // A drag that strays above the steps sends nothing, yet the edit stays open and drawing
    // resumes when the pointer returns.
    if (! inStepsArea (pixel))
        return;
    mHoveredStep = mCanvas.ColumnAt (pixel.x);
    mDragValue = mCanvas.UnitY (pixel.y);
    switch (mCurrentTool)
    {
        case kDraw: SetValue (mHoveredStep, mDragValue); break;
        case kLine:
            BarEditRules::Line (mPressStep, mPressValue, mHoveredStep, mDragValue, [this] (int step, float value)
                                { SetValue (step, value); });
            break;
        case kZero: SetValue (mHoveredStep, 0.5f); break;
        default: break;
    }
}

// Paints a trail that fades out over the five columns up to the playing step. For the first five
// steps the fill is cut at the left margin while the gradient still starts five columns back, so
// the fade keeps its slope.
void StepSequencer::DrawGradient (juce::Graphics& g, int rightEdge, int step) const
{
    const float start = static_cast<float> (rightEdge) - 5.0f * mStepWidth;
    const int left = step > 4 ? static_cast<int> (start) : mLeftMargin;
    g.setGradientFill (juce::ColourGradient (juce::Colours::transparentWhite, start, static_cast<float> (mTop),
                                             mCurrentColour.withAlpha (0.3f), static_cast<float> (rightEdge),
                                             static_cast<float> (mTop), false));
    g.fillRect (left, mTop, rightEdge - left, getHeight() - mTop);
}

void StepSequencer::DrawStep (juce::Graphics& g, int step) const
{
    const int h = getHeight();
    const int x = GetColumnX (step);
    const int width = GetColumnWidth (step);
    g.setColour (mStepBackgroundColour);
    g.fillRect (x, mTop, width, h - mTop);
    // Steps past the length show only their background, even when one of them is playing.
    if (step > mLength)
        return;

    const int area = h - mTop;
    const float value = mStepValues[static_cast<std::size_t> (step)];
    const int middle = mTop + area / 2;
    int top = 0, height = 0;
    // In an area of 177 pixels the middle is 88 below mTop. A value of 0.75 starts 44 below mTop
    // and runs 44 down to the middle; 0.25 starts at the middle and runs 44 down. At 0.5 the
    // height is 0.
    if (value >= 0.5f)
    {
        top = mTop + static_cast<int> (static_cast<float> (area) * (1.0f - value));
        height = middle - top;
    }
    else
    {
        top = middle;
        height = static_cast<int> (static_cast<float> (area) * (0.5f - value));
    }
    // A joined step reaches into the next column.
    const int barWidth = width + (IsJoined (step) ? 1 : 0);
    g.setColour (IsAccented (step) ? mAccentColour : mOffColour);
    g.fillRect (x, top, barWidth, height);

    // The trail lies over columns to the left, so cpaint has to draw the steps in ascending order;
    // otherwise their backgrounds would cover it.
    if (step == mPlayingStep)
    {
        g.setColour (mCurrentColour.withAlpha (0.75f));
        g.fillRect (x, top, barWidth, height);
        g.setColour (mCurrentColour);
        g.drawRect (x, top, barWidth, height, 2);
        DrawGradient (g, x + barWidth, step);
    }
}

void StepSequencer::DrawBarLabel (juce::Graphics& g, int step) const
{
    const int x = GetColumnX (step);
    const int width = GetColumnWidth (step);
    g.setColour (mOffColour);
    g.fillRect (x, 0, width, mLengthBarHeight);
    if (step <= mLength)
    {
        // The cells inside the length join into one bar.
        g.setColour (mLengthColour);
        g.fillRect (x, 0, width + 1, mLengthBarHeight);
    }
    const bool playing = step == mPlayingStep;
    // Unlike the bar in DrawStep, this highlight also shows on a step past the length.
    if (playing)
    {
        g.setColour (mCurrentColour.withAlpha (0.75f));
        g.fillRect (x, 0, width, mLengthBarHeight);
        g.setColour (mCurrentColour);
        g.drawRect (x, 0, width, mLengthBarHeight, 2);
    }
    g.setColour (playing ? mCurrentTextColour : GetTextColour());
    g.drawText (juce::String (step + 1), juce::Rectangle<int> (x, 0, width, mLengthBarHeight),
                juce::Justification::centred, false);
}

void StepSequencer::cpaint (juce::Graphics& g) const
{
    const int w = getWidth(), h = getHeight();
    const int labelHeight = static_cast<int> (2.0f * static_cast<float> (mLeftMargin) / 3.0f);
    g.setColour (GetTextColour());
    g.setFont (GetFont().withHeight (static_cast<float> (labelHeight)));
    const auto scaleLabel = [&] (const char* text, int y)
    {
        g.drawText (text, juce::Rectangle<int> (0, y, mLeftMargin - 3, labelHeight), juce::Justification::right,
                    false);
    };
    scaleLabel ("+1", mTop);
    scaleLabel ("0", mTop + (h - labelHeight - mTop) / 2);
    scaleLabel ("-1", h - labelHeight);

    g.setFont (GetFont().withHeight (static_cast<float> (static_cast<int> (static_cast<float> (mTop) * 0.45f))));
    for (int step = 0; step < mStepCount; ++step)
    {
        DrawStep (g, step);
        DrawBarLabel (g, step);
    }

    // Drawn last, so that the centre line and the length frame lie over the bars. The frame spans
    // mLength + 1 columns because mLength is an index: 7 frames eight steps.
    g.setColour (mCurrentColour);
    g.fillRect (mLeftMargin + 1, mTop + (h - mTop) / 2, w - mLeftMargin, 2);
    g.drawRect (mLeftMargin, 0, static_cast<int> (static_cast<float> (mLength + 1) * mStepWidth), mLengthBarHeight, 2);
}

} // namespace JuceQuorvelLib
} // namespace Quorvel
