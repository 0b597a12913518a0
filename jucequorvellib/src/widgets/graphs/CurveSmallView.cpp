/*
 * Draws a curve parameter as a path, with optional play-head trails, a fading tracking colour and
 * a stepped, quantised look. The constructor sorts the parameter ids by title, LoadCurveReferences
 * fixes the point count, trail depth and reference height, and UpdateViewFromModel then rebuilds
 * the shapes from the current data; cpaint only strokes what was last built. ReadCurve is the
 * checked way to the points: its result is empty or holds mPointCount values, and the index
 * functions clamp to that same count. Loading has to come before the first view update.
 */
#include "widgets/graphs/CurveSmallView.h"

#include "AColour.h"
#include "DeclarativeUI/ParametersAttributes.h"
#include "DeclarativeUI/SShared.h"
#include "DeclarativeUI/UIBuilderUtils.h"

#include "CException.h"
#include "CLog.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace Quorvel
{
namespace JuceQuorvelLib
{
using namespace DeclarativeUI;

const std::string CurveSmallView::sTagNode = "curve-small-view";
const std::string CurveSmallView::sTagAttribute_colour = "color";
const std::string CurveSmallView::sTagParameterName_curve = "Curve";
const std::string CurveSmallView::sTagParameterName_tracking = "Tracking";
const std::string CurveSmallView::sTagParameterName_remanence = "Remanence";
const std::string CurveSmallView::sTagParameterName_quantization = "Quantization";
const std::string CurveSmallView::sTagParameterName_active = "Active";

namespace
{
const char* const kCategory = "parameters";

/** Rounds halves away from zero, as the point indexes do. */
int roundAway (float v)
{
    return static_cast<int> (std::lround (v));
}

std::vector<float> floatsOf (const IParameterController::Data& data)
{
    // A null pointer gives no values, and bytes after the last whole float are dropped: 10 bytes
    // give 2 values. Copying with memcpy needs no float alignment of the source.
    std::vector<float> values (data.first != nullptr ? data.second / sizeof (float) : 0);
    if (! values.empty())
        std::memcpy (values.data(), data.first, values.size() * sizeof (float));
    return values;
}
} // namespace

CurveSmallView::SCurveViewAttribute CurveSmallView::GetCurveViewAttribute (const void* node, const SShared& shared)
{
    const auto* element = static_cast<const rapidxml::xml_node<char>*> (node);
    SCurveViewAttribute attribute;
    if (const auto* colour = GetFirstAttribute (sTagAttribute_colour, element, GetElementStyle (element, shared)))
    {
        attribute.colourText = colour->value();
        attribute.colour = ElementAttributes (element, shared).Colour (colour);
    }
    return attribute;
}

SmartComponent* CurveSmallView::Create (const void* node, const std::string& name, const SShared& shared)
{
    const auto parameters = GetParameterAttribute (node, name, shared);
    const std::vector<unsigned> ids (parameters.ids.begin(), parameters.ids.end());
    const auto attribute = GetCurveViewAttribute (node, shared);
    return new CurveSmallView (name, ids, parameters.names, attribute.colour, shared.mParamControllerGenerator);
}

CurveSmallView::CurveSmallView (const std::string& name, const std::vector<unsigned>& paramIds,
                                const std::vector<std::string>& titles, juce::Colour colour,
                                const IParameterControllerGenerator* generator)
    : SmartComponent (name)
    , IViewControlled (generator, paramIds, this)
    , mColour (colour)
    , mHighlightColour (colour.brighter (0.4f))
{
    // Titles and ids are paired up to the end of the shorter list. If a title occurs twice the
    // later id wins, and an unknown title is logged and skipped. A missing curve title shows up
    // only in LoadCurveReferences, which throws.
    for (std::size_t i = 0; i < std::min (paramIds.size(), titles.size()); ++i)
    {
        const auto& title = titles[i];
        if (title == sTagParameterName_curve)
            mCurveId = paramIds[i];
        else if (title == sTagParameterName_tracking)
            mTrackingId = paramIds[i];
        else if (title == sTagParameterName_remanence)
            mRemanenceId = paramIds[i];
        else if (title == sTagParameterName_quantization)
            mQuantizationId = paramIds[i];
        else if (title == sTagParameterName_active)
            mActiveId = paramIds[i];
        else
            logger().buildLog (kCategory, eLogError, QUORVEL_HERE, "Invalid param name for curve view", " ", title);
    }
}

//==============================================================================
void CurveSmallView::UpdateAfterChildrenLoading()
{
    LoadCurveReferences();
    // Shown from the start, not only after the first change.
    UpdateViewFromModel (0);
}

void CurveSmallView::LoadCurveReferences()
{
    if (mCurveId == kInvalidParamId)
        throw CException ("Not curve param id for curve-small-view " + getName().toStdString(), __FILE__, __LINE__);
    const auto curve = GetParameterController (mCurveId)->GetData();
    // 512 bytes give 128 points and a half span of 63.5, so (x + 1) * mHalfSpan maps -1..+1 onto
    // 0..127.
    mPointCount = static_cast<std::int32_t> (curve.second / 4);
    mHalfSpan = static_cast<float> (mPointCount - 1) * 0.5f;
    // The factor is 1/128: a block of 1024 bytes gives a depth of 8.
    if (mRemanenceId != kInvalidParamId)
        mTrailDepth = static_cast<std::int32_t> (static_cast<double> (GetParameterController (mRemanenceId)->GetData().second) * 0.0078125);
    if (mTrackingId != kInvalidParamId)
    {
        // One age per point; UpdateAge and UpdateTrackingPosition take an empty list as nothing to
        // track.
        mAges.assign (static_cast<std::size_t> (std::max (mPointCount, 0)), 0);
        mLastTrackingIndex = 0;
    }
    // The height at this moment counts as scale 1 in ReferenceScale.
    mReferenceHeight = getHeight();
}

bool CurveSmallView::IsCurveParamDataValid() const
{
    if (mCurveId == kInvalidParamId)
        return false;
    auto* controller = GetParameterController (mCurveId);
    const auto data = controller->GetData();
    if (data.first == nullptr)
    {
        logger().buildLog (kCategory, eLogError, QUORVEL_HERE, "Data not found for parameter");
        return false;
    }
    // The count must still be the one fixed at load, because ages and index scale were built for
    // it. Fewer than 4 bytes hold no float and fail even if that count is 0.
    if (data.second <= 3 || static_cast<std::int64_t> (data.second / 4) != mPointCount)
    {
        logger().buildLog (kCategory, eLogError, QUORVEL_HERE, "Data number incorrect ", controller->GetName());
        return false;
    }
    return true;
}

std::vector<float> CurveSmallView::ReadCurve() const
{
    if (! IsCurveParamDataValid())
        return {};
    return floatsOf (GetParameterController (mCurveId)->GetData());
}

// The data pair points into values without a copy being made here, and its size is in bytes: 128
// points are sent as 512.
void CurveSmallView::SendCurve (const std::vector<float>& values, bool updateView)
{
    if (mCurveId == kInvalidParamId)
        return;
    // Sent to the curve parameter itself, wherever it stands in the list.
    GetParameterController (mCurveId)
        ->NotifyController (IParameterController::Data (reinterpret_cast<const std::uint8_t*> (values.data()),
                                                        static_cast<unsigned> (values.size() * sizeof (float))),
                            updateView);
}

void CurveSmallView::UpdateQuantization()
{
    if (mQuantizationId == kInvalidParamId)
        return;
    static const int steps[] = {0, 16, 12, 8, 6, 4, 3, 2};
    const int index = GetParameterController (mQuantizationId)->GetDiscreteValue();
    // Index 0 and anything outside the table switch quantisation off.
    mQuantizationSteps = index >= 0 && index < 8 ? steps[index] : 0;
}

float CurveSmallView::StepLength() const
{
    // The steps share 48 points: 16 steps span 3 points each, 2 steps span 24. The nonzero table
    // entries all divide 48, so the lengths are whole numbers.
    return mQuantizationSteps != 0 ? 48.0f / static_cast<float> (mQuantizationSteps) : 1.0f;
}

int CurveSmallView::QuantisedIndex (int i) const
{
    const float length = StepLength();
    // The integer division finds the step and the product its first point, which makes the stairs:
    // with a length of 6, point 17 lies in step 2 and shows the value of point 12. The minimum of
    // 1 rules out a division by zero.
    const int whole = std::max (static_cast<int> (length), 1);
    return std::clamp (static_cast<int> (static_cast<float> (i / whole) * length), 0, std::max (mPointCount - 1, 0));
}

int CurveSmallView::PixelY (float v) const
{
    const int h = getHeight();
    // This test and the clamp come before the cast, since converting a NaN or a value beyond the
    // int range is undefined. At a height of 100, +1 gives 0, 0 gives 50 and -1 gives 100.
    if (! std::isfinite (v))
        v = 0.0f;
    v = std::clamp (v, -4.0f, 4.0f);
    return std::clamp (static_cast<int> (static_cast<float> (h) * (1.0f - v) * 0.5f), 0, h);
}

float CurveSmallView::ReferenceScale() const
{
    // A view loaded at a height of 200 and now 100 high gives 0.5, which shrinks strokes and dots
    // with it.
    return mReferenceHeight > 0 ? static_cast<float> (getHeight()) / static_cast<float> (mReferenceHeight) : 1.0f;
}

int CurveSmallView::RealToIndex (float x) const
{
    if (! std::isfinite (x))
        return 0;
    // With 5 points, 0.3 gives 1.3 * 2 = 2.6 and so index 3. Without points the result is still 0,
    // so a caller must know that the curve is not empty before using it.
    return std::clamp (roundAway ((x + 1.0f) * mHalfSpan), 0, std::max (mPointCount - 1, 0));
}

juce::Point<float> CurveSmallView::ScreenToReal (int px, int py) const
{
    // A view without size counts as one pixel, which avoids a division by zero.
    const float w = static_cast<float> (std::max (getWidth(), 1));
    const float h = static_cast<float> (std::max (getHeight(), 1));
    return {std::clamp (2.0f * static_cast<float> (px) / w - 1.0f, -1.0f, 1.0f),
            std::clamp (1.0f - 2.0f * static_cast<float> (py) / h, -1.0f, 1.0f)};
}

juce::Point<int> CurveSmallView::RealToScreen (float x, float y) const
{
    const int w = getWidth(), h = getHeight();
    // Reverses ScreenToReal, except that fractions of a pixel are cut off: at a width of 200, -0.5
    // gives 50.
    return {std::clamp (static_cast<int> (static_cast<float> (w) * (x + 1.0f) * 0.5f), 0, w),
            std::clamp (static_cast<int> (static_cast<float> (h) * (1.0f - y) * 0.5f), 0, h)};
}

//==============================================================================
void CurveSmallView::UpdateViewFromModel (unsigned)
{
    // Has to come first, as QuantisedIndex depends on the step count.
    UpdateQuantization();
    mCurvePath.clear();
    const auto curve = ReadCurve();
    if (curve.empty())
        return;
    mCurvePath.startNewSubPath (0.0f, static_cast<float> (PixelY (curve[0])));
    // Here x is the plain point index and y is already in pixels; the transform below therefore
    // stretches x alone.
    for (int i = 0; i < mPointCount; ++i)
        mCurvePath.lineTo (static_cast<float> (i), static_cast<float> (PixelY (curve[static_cast<std::size_t> (QuantisedIndex (i))])));
    mCurvePath.applyTransform (juce::AffineTransform::scale (static_cast<float> (getWidth()) / static_cast<float> (mPointCount), 1.0f));
    UpdateRemanence();
    // Ages the tracking by one step per call, so the fade advances with view updates, not with
    // time.
    UpdateTrackingPosition();
    repaint();
}

void CurveSmallView::UpdateRemanence()
{
    if (mRemanenceId == kInvalidParamId)
        return;
    // Cleared ahead of the checks that can return, so bad data leaves no stale trail.
    for (auto& path : mTrailPaths)
        path.clear();
    mDotPath.clear();
    if (mTrailDepth <= 0)
        return;
    const auto data = GetParameterController (mRemanenceId)->GetData();
    if (data.first == nullptr)
    {
        logger().buildLog (kCategory, eLogError, QUORVEL_HERE, "Data not found for parameter");
        return;
    }
    // The block is read as kPlayHeads rows of depth point indexes: the first of a row places the
    // dot, the others its trail.
    const auto remanence = floatsOf (data);
    const auto depth = static_cast<std::size_t> (mTrailDepth);
    // The depth was fixed at load; a shorter block later is read only as far as it goes.
    if (remanence.size() < kPlayHeads * depth)
    {
        logger().buildLog (kCategory, eLogError, QUORVEL_HERE, "Data number incorrect ",
                           GetParameterController (mRemanenceId)->GetName());
        return;
    }
    const auto curve = ReadCurve();
    if (curve.empty())
        return;
    const float s = ReferenceScale();
    const float w = static_cast<float> (getWidth());
    const float n = static_cast<float> (mPointCount);
    const auto last = mPointCount - 1;
    const auto yAt = [this, &curve] (int i)
    { return static_cast<float> (PixelY (curve[static_cast<std::size_t> (QuantisedIndex (i))])); };
    // The inner clamp keeps the cast within the int range; -1 stands for a value that is not
    // finite or lies below the curve.
    const auto indexOf = [last] (float v)
    { return std::isfinite (v) ? std::clamp (static_cast<int> (std::clamp (v, -1.0e6f, 1.0e6f)), -1, last) : -1; };

    // Entry k gathers the k-th segment of all play heads, so one colour can serve each entry.
    // Entry 0 stays empty, as the segments start at k = 1.
    mTrailPaths.assign (depth, juce::Path());
    for (std::size_t t = 0; t < static_cast<std::size_t> (kPlayHeads); ++t)
    {
        // A head at index 0 or below gets neither dot nor trail.
        const int j = indexOf (remanence[t * depth]);
        if (j <= 0)
            continue;
        // The dot is built in pixels and is left out of the scaling at the end, which would
        // distort the circle.
        mDotPath.addEllipse (static_cast<float> (j) * w / n - 8.0f * s, yAt (j) - 8.0f * s, 16.0f * s, 16.0f * s);
        int previous = j;
        for (std::size_t k = 1; k < depth; ++k)
        {
            const int o = std::max (indexOf (remanence[t * depth + k]), 0);
            auto& path = mTrailPaths[k];
            // A move to the right counts as a jump and draws no line. The positions 10, 7, 3 and
            // 120 give segments from 10 to 7 and from 7 to 3, then only a start point at 120.
            if (o > previous)
                path.startNewSubPath (static_cast<float> (o), yAt (o));
            else
            {
                path.startNewSubPath (static_cast<float> (previous), yAt (previous));
                // Visits each point in between, so the trail follows the curve instead of cutting
                // across it.
                for (int x = previous; x >= o; --x)
                    path.lineTo (static_cast<float> (x), yAt (x));
            }
            previous = o;
        }
    }
    for (auto& path : mTrailPaths)
        path.applyTransform (juce::AffineTransform::scale (w / n, 1.0f));
}

void CurveSmallView::UpdateAge()
{
    if (mTrackingId == kInvalidParamId || mAges.empty())
        return;
    for (auto& age : mAges)
        age = std::min (age + 1, kMaxAge);
    const float value = GetParameterController (mTrackingId)->GetValue();
    // The direction is coded as an offset of 100: 100.25 means forwards at 0.25, -99.5 means
    // backwards at 0.5. A value within -50..50 is a position without direction.
    float position = value;
    if (value > 50.0f)
    {
        mDirection = 1;
        position = value - 100.0f;
    }
    else if (value < -50.0f)
    {
        mDirection = -1;
        position = value + 100.0f;
    }
    else
        mDirection = 0;
    const int n = static_cast<int> (mAges.size());
    const int current = RealToIndex (position);
    const int previous = std::clamp (mLastTrackingIndex, 0, n - 1);
    const auto reset = [this] (int from, int to)
    {
        for (int i = from; i <= to; ++i)
            mAges[static_cast<std::size_t> (i)] = 0;
    };
    // Without a direction there is no fade, so every point is fresh.
    if (mDirection == 0)
        reset (0, n - 1);
    else if (current == previous)
        reset (previous, previous);
    else if (mDirection == 1 && current > previous)
        reset (previous, current);
    else if (mDirection == -1 && current < previous)
        reset (current, previous);
    else if (mDirection == 1)
    {
        // The position wrapped past the right end. With 8 points, a move from 6 to 1 resets 6, 7
        // and 0.
        reset (previous, n - 1);
        reset (0, current - 1);
    }
    else
    {
        // The mirrored wrap past the left end: a move from 1 to 6 resets 0, 6 and 7.
        reset (0, previous - 1);
        reset (current, n - 1);
    }
    mLastTrackingIndex = current;
}

void CurveSmallView::UpdateTrackingPosition()
{
    if (mTrackingId == kInvalidParamId)
        return;
    if (mActiveId != kInvalidParamId)
    {
        // While inactive the ages stand still, and cpaint leaves the curve out.
        mActive = GetParameterController (mActiveId)->GetValue() > 0.0f;
        if (! mActive)
            return;
    }
    UpdateAge();
    if (mAges.empty())
        return;
    const int n = static_cast<int> (mAges.size());
    const float w = static_cast<float> (getWidth());
    const auto a = [this] (int i)
    { return mAges[static_cast<std::size_t> (i)]; };
    const auto alpha = [this, &a] (int i)
    { return mColour.withAlpha (GetAlphaFromAge (a (i))); };
    const auto at = [n] (int i)
    { return static_cast<double> (i) / static_cast<double> (n); };

    if (mDirection == 0)
    {
        mTrackingGradient = juce::ColourGradient (mColour.withAlpha (1.0f), 0.0f, 0.0f, mColour.withAlpha (1.0f), w, 0.0f, false);
        return;
    }
    mTrackingGradient = juce::ColourGradient (alpha (0), 0.0f, 0.0f, alpha (n - 1), w, 0.0f, false);
    bool fading = false;
    // Counts the points since the last colour stop. Within a fade a further stop waits for at
    // least 11 points, which keeps the gradient short.
    int run = 0;
    if (mDirection == 1)
    {
        for (int i = 0; i + 1 < n; ++i)
        {
            if (! fading && a (i + 1) < a (i))
            {
                mTrackingGradient.addColour (at (i), alpha (i));
                fading = true;
                run = 0;
            }
            else if (run >= 11 && a (i + 1) < a (i))
            {
                mTrackingGradient.addColour (at (i), alpha (i + 1));
                run = 0;
            }
            // A rising age marks the edge between fresh and old points. Two stops on neighbouring
            // points make the colour change there abrupt instead of a long blend.
            if (a (i + 1) > a (i))
            {
                mTrackingGradient.addColour (at (i), alpha (i));
                mTrackingGradient.addColour (at (i + 1), alpha (i + 1));
                fading = false;
                run = 0;
            }
            ++run;
        }
    }
    else
    {
        // The same scan from the right, because in this direction the older points lie to the
        // right of the position.
        for (int i = n - 1; i >= 1; --i)
        {
            if (! fading && a (i - 1) < a (i))
            {
                mTrackingGradient.addColour (at (i), alpha (i));
                fading = true;
                run = 0;
            }
            else if (run >= 11 && a (i - 1) < a (i))
            {
                mTrackingGradient.addColour (at (i), alpha (i - 1));
                run = 0;
            }
            if (a (i - 1) > a (i))
            {
                mTrackingGradient.addColour (at (i), alpha (i));
                mTrackingGradient.addColour (at (i - 1), alpha (i - 1));
                fading = false;
                run = 0;
            }
            ++run;
        }
    }
}

void CurveSmallView::cpaint (juce::Graphics& g) const
{
    // Trails are drawn first so that the curve lies on top of them.
    if (mRemanenceId != kInvalidParamId)
    {
        auto colour = mHighlightColour.withAlpha (1.0f);
        for (const auto& path : mTrailPaths)
        {
            g.setColour (colour);
            g.strokePath (path, juce::PathStrokeType (1.5f));
            colour = colour.withMultipliedAlpha (0.8f);
        }
    }
    // Without a tracking parameter the curve is drawn in one colour; with one it appears only
    // while active, in the gradient from UpdateTrackingPosition.
    if (mTrackingId == kInvalidParamId)
    {
        g.setColour (mColour);
        g.strokePath (mCurvePath, juce::PathStrokeType (1.0f));
    }
    else if (mActive)
    {
        g.setGradientFill (mTrackingGradient);
        g.strokePath (mCurvePath, juce::PathStrokeType (1.0f));
    }
}

} // namespace JuceQuorvelLib
} // namespace Quorvel
