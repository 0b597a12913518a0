/*
 * Binds an editable curve to parameters: a run of velocity displays, a point count, then an x and
 * a y for each point. Mouse changes move the point components first, and SendCurveToProcessor
 * reads their pixel positions back as values to send; changes from the model travel the other way
 * through UpdateViewFromModel. The curve passed on is therefore only as fine as a pixel. Incoming
 * velocities start countdowns that a timer runs down while cpaint draws them as fading lines.
 */
#include "widgets/graphs/VelocityCurveEditor.h"

#include "DeclarativeUI/IParameterControllerGenerator.h"
#include "DeclarativeUI/ParameterValues.h"
#include "DeclarativeUI/ParametersAttributes.h"
#include "DeclarativeUI/SShared.h"

#include "CException.h"

#include <algorithm>
#include <cmath>

namespace Quorvel
{
namespace JuceQuorvelLib
{
using namespace DeclarativeUI;

const std::string VelocityCurveEditor::sTagNode = "velocitycurveeditor";

namespace
{
constexpr std::size_t kPointCountPosition = VelocityCurveEditor::kDisplayCount;
constexpr std::size_t kFirstPointPosition = kPointCountPosition + 1;

// Gives ids.size() when there is no match. The invalid id is turned away first because unbound
// slots in the list hold that same value and would match it.
std::size_t positionOf (const std::vector<std::uint32_t>& ids, unsigned id)
{
    if (id == IViewControlled::kInvalidParamId)
        return ids.size();
    return static_cast<std::size_t> (std::find (ids.begin(), ids.end(), id) - ids.begin());
}
} // namespace

SmartComponent* VelocityCurveEditor::Create (const void* node, const std::string& name, const SShared& shared)
{
    const auto parameters = GetParameterAttribute (node, name, shared);
    std::vector<unsigned> ids (parameters.ids.begin(), parameters.ids.end());
    // Without an id list the single id still goes in, so the constructor's error can report how
    // many were bound.
    if (ids.empty())
        ids.push_back (static_cast<unsigned> (parameters.id));
    const auto a = ReadAttributes (node);
    return new VelocityCurveEditor (name, shared.mParamControllerGenerator, ids, a.seqXAxisConstraint,
                                    a.firstXAxisFixed, a.lastXAxisFixed, a.gapSize);
}

VelocityCurveEditor::VelocityCurveEditor (const std::string& name, const IParameterControllerGenerator* generator,
                                          const std::vector<unsigned>& paramIds, bool seqXAxisConstraint,
                                          bool firstXAxisFixed, bool lastXAxisFixed, int gapSize)
    : BasicCurveEditor (name, seqXAxisConstraint, firstXAxisFixed, lastXAxisFixed, gapSize)
    , IViewControlled (generator, paramIds, this)
{
    // Must come first, since the iterators and the index below rely on that many ids.
    if (paramIds.size() < kFirstPointPosition)
        throw CException ("Velocity curve editor - " + name + " binds " + std::to_string (paramIds.size())
                              + " parameters; it needs 128 velocity display parameters and the point count first",
                          __FILE__, __LINE__);
    mDisplayParamIds.assign (paramIds.begin(), paramIds.begin() + kDisplayCount);
    mPointCountParamId = paramIds[kPointCountPosition];
    mPointParamIds.assign (paramIds.begin() + kFirstPointPosition, paramIds.end());
    // The ids after the count run x, y, x, y, so an odd number would leave a point without its y.
    // With 32 of them, mMaxPoints is 16.
    if (mPointParamIds.size() % 2 != 0)
        throw CException ("Velocity curve editor - Wrong number of curve parameters", __FILE__, __LINE__);
    mMaxPoints = static_cast<std::int32_t> (mPointParamIds.size() / 2);
}

VelocityCurveEditor::~VelocityCurveEditor()
{
    // The editor can go away in the middle of a drag, with the timer running and an edit open;
    // both end here.
    stopTimer();
    endGesture();
}

//==============================================================================
float VelocityCurveEditor::valueOf (unsigned paramId) const
{
    return GetParameterController (paramId)->GetValue();
}

// Gives the left edge of a point, not its centre, so the point size comes off the span: for a
// width of 210 and points of 10, 0.5 gives 100. The cut to whole pixels loses detail: 0.333 gives
// 66, which GetXParamValue reads back as 0.33.
int VelocityCurveEditor::GetXDisplayValue (float x) const
{
    return static_cast<int> (static_cast<float> (getWidth() - GetPointSize()) * x);
}

int VelocityCurveEditor::GetYDisplayValue (float y) const
{
    return static_cast<int> (static_cast<float> (getHeight() - GetPointSize()) * (1.0f - y));
}

float VelocityCurveEditor::GetXParamValue (int left) const
{
    // A view no wider than a point leaves no span to divide by.
    const int span = getWidth() - GetPointSize();
    return span > 0 ? static_cast<float> (left) / static_cast<float> (span) : 0.0f;
}

float VelocityCurveEditor::GetYParamValue (int top) const
{
    const int span = getHeight() - GetPointSize();
    return span > 0 ? 1.0f - static_cast<float> (top) / static_cast<float> (span) : 0.0f;
}

// x is not held between x0 and x1; outside them the line is simply extended.
float VelocityCurveEditor::LinearInterpolation (float x0, float y0, float x1, float y1, float x) const
{
    // A vertical segment has no slope: its far end stands for it.
    if (x1 == x0)
        return y1;
    return (y1 - y0) * ((x - x0) / (x1 - x0)) + y0;
}

//==============================================================================
std::vector<unsigned> VelocityCurveEditor::writtenIds (std::size_t count) const
{
    // Three points give the count id and up to six coordinate ids. Unbound slots are skipped, and
    // the minimum covers a curve with more points than there are pairs.
    std::vector<unsigned> ids;
    if (mPointCountParamId != kInvalidParamId)
        ids.push_back (mPointCountParamId);
    for (std::size_t i = 0; i < std::min (count * 2, mPointParamIds.size()); ++i)
        if (mPointParamIds[i] != kInvalidParamId)
            ids.push_back (mPointParamIds[i]);
    return ids;
}

// HandleMouseDrag calls this at each step; the check keeps the whole drag a single edit.
void VelocityCurveEditor::beginGesture()
{
    // The parameters are those of the curve when the gesture opens; later points join no open edit.
    if (! mGesture.IsActive())
        mGesture.Begin (writtenIds (GetPointCount()));
}

void VelocityCurveEditor::endGesture()
{
    mGesture.End();
}

void VelocityCurveEditor::SendCurveToProcessor()
{
    const std::size_t count = GetPointCount();
    if (mPointCountParamId != kInvalidParamId)
    {
        // The count travels as a fraction of the maximum: 4 points out of 16 give 0.25.
        const float value = mMaxPoints > 0 ? static_cast<float> (count) / static_cast<float> (mMaxPoints) : 0.0f;
        NotifyControllerThatOneParameterChange (mPointCountParamId, ClampUnit (value), false);
    }
    const auto points = GetCurveData();
    for (std::size_t j = 0; j < points.size() && 2 * j + 1 < mPointParamIds.size(); ++j)
    {
        if (mPointParamIds[2 * j] != kInvalidParamId)
            NotifyControllerThatOneParameterChange (mPointParamIds[2 * j], ClampUnit (points[j].first), false);
        if (mPointParamIds[2 * j + 1] != kInvalidParamId)
            NotifyControllerThatOneParameterChange (mPointParamIds[2 * j + 1], ClampUnit (points[j].second), false);
    }
}

// With an edit still open, beginGesture would do nothing and the old id list would stay, so that
// edit is closed first. The new one takes its ids from the current point count.
void VelocityCurveEditor::SendCurveToProcessorAsOneEdit()
{
    endGesture();
    beginGesture();
    SendCurveToProcessor();
    endGesture();
}

//==============================================================================
void VelocityCurveEditor::mouseDown (const juce::MouseEvent& e)
{
    // The base class runs first, so that what it does to the curve is part of what is sent.
    BasicCurveEditor::mouseDown (e);
    if (e.mods.isLeftButtonDown())
        SendCurveToProcessorAsOneEdit();
}

void VelocityCurveEditor::HandleMouseDrag (int index, juce::Point<int> corner)
{
    if (index >= 0 && index <= static_cast<int> (GetPointCount()))
    {
        ApplyConstraints (static_cast<unsigned> (index), corner.x, corner.y);
        UpdateCurve();
    }
    // The press opens nothing, so a click without a move is no edit; the first step opens it.
    beginGesture();
    SendCurveToProcessor();
}

void VelocityCurveEditor::HandleMouseDown (int index, const juce::MouseEvent& e)
{
    if (! e.mods.isRightButtonDown())
        return;
    if (index >= 0 && index < static_cast<int> (GetPointCount()))
    {
        // Removed before sending, so the count and pairs describe the shorter curve. Going from 5
        // points to 4, the fifth pair is no longer written and keeps its old values.
        RemovePoint (index);
        UpdateCurve();
    }
    SendCurveToProcessorAsOneEdit();
}

void VelocityCurveEditor::HandleMouseUp (int)
{
    endGesture();
}

//==============================================================================
void VelocityCurveEditor::UpdateAfterChildrenLoading()
{
    BasicCurveEditor::UpdateAfterChildrenLoading();
    // The count goes first because UpdateViewFromModel ignores the coordinates of points that do
    // not exist yet.
    UpdateViewFromModel (mPointCountParamId);
    for (const auto id : mPointParamIds)
        UpdateViewFromModel (id);
}

void VelocityCurveEditor::UpdateViewFromModel (unsigned paramId)
{
    if (paramId == kInvalidParamId)
        return;

    const auto slot = positionOf (mDisplayParamIds, paramId);
    if (slot < mDisplayParamIds.size())
    {
        const float v = valueOf (paramId);
        // Written as a negation so that NaN is refused along with 0 and anything above 1.
        if (! (v > 0.0f && v <= 1.0f))
            return;
        mDisplayCountdowns[slot] = kDisplayLife;
        mDisplayVelocities[slot] = v;
        startTimer (kDisplayTickMs);
        return;
    }

    const auto position = positionOf (mPointParamIds, paramId);
    if (position < mPointParamIds.size())
    {
        // Either coordinate leads to its pair: positions 4 and 5 both give point 2. Both values
        // are then read again, whichever changed.
        const std::size_t b = position / 2;
        if (b >= GetPointCount() || 2 * b + 1 >= mPointParamIds.size())
            return;
        const auto xId = mPointParamIds[2 * b];
        const auto yId = mPointParamIds[2 * b + 1];
        if (xId == kInvalidParamId || yId == kInvalidParamId)
            return;
        const float x = valueOf (xId);
        const float y = valueOf (yId);
        if (! std::isfinite (x) || ! std::isfinite (y))
            return;
        const int left = GetXDisplayValue (ClampUnit (x));
        const int top = GetYDisplayValue (ClampUnit (y));
        auto* point = GetPoint (b);
        // Compared in pixels, so a change too small to move the point ends here and the curve is
        // not updated.
        if (point->getX() == left && point->getY() == top)
            return;
        point->setTopLeftPosition (left, top);
        for (std::size_t i = 0; i < GetPointCount(); ++i)
            ApplyConstraints (static_cast<unsigned> (i), GetPoint (i)->getX(), GetPoint (i)->getY());
        UpdateCurve();
        return;
    }

    if (paramId == mPointCountParamId)
    {
        const int n = GetParameterController (paramId)->GetDiscreteValue();
        if (n < 2 || n == static_cast<int> (GetPointCount()))
            return;
        // More points than the pairs can describe would never be written back.
        const int count = std::min (n, static_cast<int> (mMaxPoints));
        if (count < 2 || count == static_cast<int> (GetPointCount()))
            return;
        // The loop counts on ResetCurve leaving two points, so a count of 5 adds three. They are
        // placeholders until their own coordinates arrive.
        ResetCurve();
        for (int i = 2; i < count; ++i)
            AddPoint (1.0f, 1.0f);
        UpdateCurve();
    }
}

void VelocityCurveEditor::timerCallback()
{
    int sum = 0;
    for (auto& countdown : mDisplayCountdowns)
    {
        if (countdown <= kDisplayLife)
            countdown = std::max (countdown - 1, 0);
        sum += countdown;
    }
    // The repaint below still follows the last tick, which wipes the last line. The next velocity
    // starts the timer again.
    if (sum <= 0)
        stopTimer();
    repaint();
}

//==============================================================================
void VelocityCurveEditor::SetCurveData (const std::vector<std::pair<float, float>>& points)
{
    // Checked before DeletePoints, so a refused load leaves the current curve as it was.
    if (static_cast<std::int64_t> (points.size()) > mMaxPoints)
        throw CException ("Velocity curve editor - Trying to load too many points", __FILE__, __LINE__);
    DeletePoints();
    for (const auto& [x, y] : points)
    {
        // NaN has no place on the curve: it goes to the lower bound.
        const float cx = std::isnan (x) ? 0.0f : ClampUnit (x);
        const float cy = std::isnan (y) ? 0.0f : ClampUnit (y);
        // Values grow upwards and screen positions downwards, so a y of 0.25 goes in as 0.75.
        AddPoint (cx, 1.0f - cy);
    }
    ApplyConstraintsToAllPointsAndUpdateCurve();
}

std::vector<std::pair<float, float>> VelocityCurveEditor::GetCurveData() const
{
    std::vector<std::pair<float, float>> points;
    points.reserve (GetPointCount());
    for (std::size_t i = 0; i < GetPointCount(); ++i)
        points.emplace_back (GetXParamValue (GetPoint (i)->getX()), GetYParamValue (GetPoint (i)->getY()));
    return points;
}

void VelocityCurveEditor::cpaint (juce::Graphics& g) const
{
    BasicCurveEditor::cpaint (g);
    const std::size_t n = GetPointCount();
    if (n < 2)
        return;
    const int s = GetPointSize();
    std::vector<juce::Point<float>> centres;
    for (std::size_t i = 0; i < n; ++i)
        centres.emplace_back (static_cast<float> (GetPoint (i)->getX()) + 0.5f * static_cast<float> (s),
                              static_cast<float> (GetPoint (i)->getY()) + 0.5f * static_cast<float> (s));
    for (std::size_t k = 0; k < kDisplayCount; ++k)
    {
        const int c = mDisplayCountdowns[k];
        if (c <= 0)
            continue;
        g.setColour (juce::Colours::lightgrey.withAlpha (static_cast<float> (c) / static_cast<float> (kDisplayLife)));
        // Uses the scale of the point centres: for a width of 210 and points of 10, a velocity of
        // 0.75 gives 155.
        const int x = static_cast<int> (static_cast<float> (getWidth() - s) * mDisplayVelocities[k] + static_cast<float> (s / 2));
        std::size_t m = 0;
        // Finds the segment under x: centres at 5, 105 and 205 with x = 155 stop at m = 1. The
        // bound m + 2 < n keeps m + 1 a valid index, so an x past the last centre uses the last
        // segment.
        while (m + 2 < n && ! (centres[m + 1].x > static_cast<float> (x)))
            ++m;
        const float y = LinearInterpolation (centres[m].x, centres[m].y, centres[m + 1].x, centres[m + 1].y,
                                             static_cast<float> (x));
        g.drawVerticalLine (x, y, static_cast<float> (getHeight()));
    }
}

} // namespace JuceQuorvelLib
} // namespace Quorvel
