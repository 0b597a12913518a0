/*
 * Shows and edits a curve of levels across the keys. The points, kept in order of x, and the bend
 * handles between them are child components, and the curve is read from their pixel positions and
 * bends; no separate model exists. Mouse edits change the children and re-place the handles beside
 * them, then SaveGuiParam stores the curve as fractions of the editor's size and
 * SendCurveDataToProcessor sends one level per key. Parameter changes come the other way, through
 * UpdateViewFromModel, where a stored state rebuilds the children and a key's value starts a glow
 * that the timer fades.
 */
#include "widgets/graphs/NoteCurveEditor.h"

#include "AColour.h"
#include "ALookAndFeel.h"
#include "CException.h"
#include "CLog.h"
#include "DeclarativeUI/ParametersAttributes.h"
#include "DeclarativeUI/UIBuilderUtils.h"
#include "widgets/graphs/GraphEditorMouse.h"
#include "widgets/ParameterIds.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace Quorvel
{
namespace JuceQuorvelLib
{
using namespace DeclarativeUI;

const std::string NoteCurveEditor::sTagNode = "notecurveeditor";

namespace
{
const std::string kCurveColourAttribute = "bg-color";
const std::string kGridColourAttribute = "fg-color";

/** Beyond this the exponentials of a bend overflow; the editor itself writes at most 2 ln 99. */
constexpr float kMaxBend = 40.0f;
/** The bend of a handle dragged onto a point's level: 2 ln 99. */
const float kFullBend = 2.0f * std::log (99.0f);

float clampedBend (float bend)
{
    // A stored bend is only checked for being finite, so it can lie far out of range: expm1 (1000)
    // is infinite even in double, and CurveAt would then divide infinity by infinity.
    return std::clamp (bend, -kMaxBend, kMaxBend);
}

bool isUnit (float value)
{
    return std::isfinite (value) && value >= 0.0f && value <= 1.0f;
}

/** A pixel position truncated toward zero, except that a value within float
    noise of a whole pixel is that pixel: a state saved from whole pixels
    comes back to the same pixels. */
int pixelOf (double value)
{
    // 12.9995 becomes 13 and 12.6 becomes 12. Plain truncation would turn the first into 12, and a
    // point could creep by a pixel with each save and load.
    const double nearest = std::round (value);
    return std::abs (value - nearest) < 1e-3 ? static_cast<int> (nearest) : static_cast<int> (std::trunc (value));
}

/** The pixel of key k across a width (key 127 on the right edge), in exact arithmetic. */
int keyPixel (std::size_t key, int width)
{
    // The product is formed in 64 bits before the one division, so no rounded per-key step adds
    // up: key 60 across 254 pixels is 15240 / 127 = 120.
    return static_cast<int> ((static_cast<long long> (key) * width) / 127);
}
} // namespace

// ---------------------------------------------------------------------------
// A handle

NoteCurveEditor::CurveHandle::CurveHandle (NoteCurveEditor& owner, const std::string& name, std::uint32_t index)
    : SmartComponent (name)
    , mOwner (owner)
    , mIndex (index)
{
}

void NoteCurveEditor::CurveHandle::StartDrag()
{
    // DragTo gets this corner plus the whole distance from the press, not a sum of small steps, so
    // a handle held back by its limits meets the mouse again when it returns.
    mDragStartLeft = getX();
    mDragStartTop = getY();
    mDragging = true;
    mOwner.BeginGesture();
}

void NoteCurveEditor::CurveHandle::mouseDrag (const juce::MouseEvent& e)
{
    SmartComponent::mouseDrag (e);
    // mDragging is set by StartDrag alone, so a drag that began with another button moves nothing.
    if (mDragging && e.mods.isLeftButtonDown())
        DragTo (mDragStartLeft + e.getDistanceFromDragStartX(), mDragStartTop + e.getDistanceFromDragStartY());
}

void NoteCurveEditor::CurveHandle::mouseUp (const juce::MouseEvent& e)
{
    SmartComponent::mouseUp (e);
    if (mDragging)
    {
        // Only a drag opened by StartDrag closes the gesture; the release after a right press on
        // an end point passes by.
        mDragging = false;
        mOwner.EndGesture();
    }
}

// ---------------------------------------------------------------------------
// A point

NoteCurveEditor::DraggablePoint::DraggablePoint (NoteCurveEditor& owner, std::size_t pointsBefore)
    : CurveHandle (owner, "Note Curve Editor Point " + std::to_string (pointsBefore), 0)
{
    setMouseCursor (juce::MouseCursor::DraggingHandCursor);
}

void NoteCurveEditor::DraggablePoint::mouseDown (const juce::MouseEvent& e)
{
    SmartComponent::mouseDown (e);
    if (e.mods.isLeftButtonDown())
    {
        StartDrag();
    }
    else if (e.mods.isRightButtonDown() && mIndex > 0 && mIndex + 1 < mOwner.GetPointCount())
    {
        // The removal is a whole edit of its own; this point is gone when it returns.
        auto& owner = mOwner;
        owner.BeginGesture();
        // RemovePoint erases the pointer that owns this object, so the call after it must go
        // through the local reference and not through mOwner.
        owner.RemovePoint (mIndex);
        owner.EndGesture();
    }
}

void NoteCurveEditor::DraggablePoint::DragTo (std::int32_t left, std::int32_t top)
{
    mOwner.ApplyPointConstraints (mIndex, left, top);
}

void NoteCurveEditor::DraggablePoint::cpaint (juce::Graphics& g) const
{
    // The ring takes the middle 40 % of the square and the rest is margin to grab: at 20 pixels it
    // starts at 6 and is 8 across. The fill is inset by 1, half the stroke's width, so the
    // translucent disc meets the ring without overlapping it.
    const auto s = static_cast<float> (getWidth());
    const auto colour = mOwner.GetCurveColour();
    g.setColour (colour);
    g.drawEllipse (0.3f * s, 0.3f * s, 0.4f * s, 0.4f * s, 2.0f);
    g.setColour (colour.withAlpha (0.8f));
    g.fillEllipse (0.3f * s + 1.0f, 0.3f * s + 1.0f, 0.4f * s - 2.0f, 0.4f * s - 2.0f);
}

// ---------------------------------------------------------------------------
// A bend handle

NoteCurveEditor::BendableSegment::BendableSegment (NoteCurveEditor& owner, std::uint32_t index, float bend)
    : CurveHandle (owner, "Note Curve Editor Segment " + std::to_string (index), index)
    , mBend (bend)
{
    setSize (owner.GetHandleWidth(), owner.GetHandleHeight());
    setMouseCursor (juce::MouseCursor::UpDownResizeCursor);
}

void NoteCurveEditor::BendableSegment::mouseDown (const juce::MouseEvent& e)
{
    SmartComponent::mouseDown (e);
    if (e.mods.isLeftButtonDown())
        StartDrag();
}

void NoteCurveEditor::BendableSegment::DragTo (std::int32_t, std::int32_t top)
{
    // The horizontal position is ignored: a handle stays midway between its points, where
    // UpdateSegment puts it, and only its height carries meaning.
    mOwner.ApplySegmentArrowConstraints (mIndex, top);
}

void NoteCurveEditor::BendableSegment::cpaint (juce::Graphics& g) const
{
    const auto w = static_cast<float> (getWidth());
    const auto h = static_cast<float> (getHeight());
    const auto handleWidth = static_cast<float> (mOwner.GetHandleWidth());
    const auto handleHeight = static_cast<float> (mOwner.GetHandleHeight());
    // Two arrows and the gap between them take 0.12 + 0.18 + 0.12 = 0.42 of the height. The
    // offsets are cut to whole pixels, and each tip is one pixel wide, from centre - 1 to centre.
    const float aw = 0.36f * w, ah = 0.12f * h, gap = 0.18f * h;
    const auto left = static_cast<float> (static_cast<int> (handleWidth - aw) >> 1);
    const auto top = static_cast<float> ((static_cast<int> (handleHeight - 2.0f * ah - gap) >> 1) + 1);
    const auto centre = static_cast<float> (static_cast<int> (aw) >> 1) + left;

    juce::Path up;
    up.startNewSubPath (centre - 1.0f, top);
    up.lineTo (centre, top);
    up.lineTo (left + aw - 1.0f, top + ah - 1.0f);
    up.lineTo (left, top + ah - 1.0f);
    up.closeSubPath();
    juce::Path down;
    down.startNewSubPath (left, top + ah + gap);
    down.lineTo (left + aw - 1.0f, top + ah + gap);
    down.lineTo (centre, top + 2.0f * ah + gap - 1.0f);
    down.lineTo (centre - 1.0f, top + 2.0f * ah + gap - 1.0f);
    down.closeSubPath();
    g.setColour (mOwner.GetCurveColour().brighter (0.4f));
    g.fillPath (up);
    g.fillPath (down);
}

// ---------------------------------------------------------------------------
// The editor

NoteCurveEditor* NoteCurveEditor::Create (const void* handle, const std::string& title, const SShared& shared)
{
    const auto* node = AsXmlNode (handle);
    const auto* style = GetElementStyle (node, shared);
    const ElementAttributes read (node, title, shared, style);
    const auto curve = read.Colour (kCurveColourAttribute);
    const auto grid = read.Colour (kGridColourAttribute);
    const auto parameters = GetParameterAttribute (handle, title, shared);
    return new NoteCurveEditor (title, shared.mParamControllerGenerator, ParameterIds (parameters), curve, grid);
}

NoteCurveEditor::NoteCurveEditor (const std::string& title, const IParameterControllerGenerator* generator,
                                  const std::vector<unsigned>& ids, juce::Colour curveColour, juce::Colour gridColour)
    : SmartComponent (title)
    , IViewControlled (generator, ids, this)
    , mCurveColour (curveColour)
    , mGridColour (gridColour)
{
    // The ids come in a fixed order: one per key, then the state, then the table. The count is
    // checked before the copy and the indexing below, which would read past the end of a shorter
    // list.
    if (ids.size() != kParamCount)
        QUORVEL_THROW ("Note curve editor - Wrong number of parameters");
    std::copy_n (ids.begin(), kKeyCount, mKeyParamIds.begin());
    mStateParamId = ids[kKeyCount];
    mTableParamId = ids[kKeyCount + 1];
    setMouseCursor (juce::MouseCursor::CrosshairCursor);
}

NoteCurveEditor::~NoteCurveEditor()
{
    // The timer stops first, so that no tick runs while the children are being taken down.
    stopTimer();
    // An editor closed in the middle of a drag still ends the host's edit.
    EndGesture();
    DeleteChilds();
}

IParameterController* NoteCurveEditor::stateController() const
{
    return GetParameterController (mStateParamId);
}

IParameterController* NoteCurveEditor::tableController() const
{
    return GetParameterController (mTableParamId);
}

void NoteCurveEditor::BeginGesture()
{
    // Each edit writes both parameters, the state through SaveGuiParam and the table through
    // SendCurveDataToProcessor, so the gesture has to span both.
    mGesture.Begin (stateController());
    mGesture.Begin (tableController());
}

void NoteCurveEditor::EndGesture()
{
    mGesture.End();
}

juce::Point<int> NoteCurveEditor::GetPointCentre (std::size_t index) const
{
    // An index past the end gives the origin, which looks like a real position; callers check the
    // number of points where that matters.
    if (index >= mPoints.size())
        return {};
    const auto& point = *mPoints[index];
    return {point.getX() + mPointSize / 2, point.getY() + mPointSize / 2};
}

void NoteCurveEditor::updateHandleSize (int height)
{
    // Both sides follow from the height alone and are truncated: a height of 300 gives a handle 30
    // wide and 46 high.
    mHandleWidth = static_cast<int> (static_cast<float> (height) * 0.1f);
    mHandleHeight = static_cast<int> (static_cast<float> (mHandleWidth) * 1.55f);
}

void NoteCurveEditor::UpdateAfterChildrenLoading()
{
    // With the reference set to the current height, BoundsChanged sees a ratio of 1 and scales
    // nothing. It must still run before the default curve is built, because new handles take the
    // size it computes.
    mReferenceHeight = getHeight();
    mPointSize = mReferencePointSize = kInitialPointSize;
    BoundsChanged();
    DeleteChilds();
    buildDefaultCurve();

    // An editor opened over a stored curve shows it: the engine already plays it.
    const auto state = stateController()->GetData();
    CurveGuiSaveStruct stored{};
    if (state.first != nullptr && state.second >= sizeof (stored))
    {
        // The bytes are copied into a struct rather than read through a cast pointer, since a byte
        // buffer need not be aligned for it.
        std::memcpy (&stored, state.first, sizeof (stored));
        // A count of 0 means that nothing was stored. ConsumeGuiData would reject it and log
        // corrupted data, so the default curve just stays.
        if (stored.count != 0)
            ConsumeGuiData (state.first, state.second);
    }
}

void NoteCurveEditor::BoundsChanged()
{
    SmartComponent::BoundsChanged();
    const int w = getWidth(), h = getHeight();
    updateHandleSize (h);
    if (! mPoints.empty())
    {
        // One ratio, taken from the heights, scales both coordinates and the point size. The first
        // and last points are placed from the width instead, so rounding cannot pull them off the
        // edges.
        const float ratio = mReferenceHeight > 0 ? static_cast<float> (h) / static_cast<float> (mReferenceHeight) : 1.0f;
        mPointSize = static_cast<int> (static_cast<float> (mReferencePointSize) * ratio);
        // An even size makes half of it exact, so a point's centre falls on a whole pixel: 14
        // scaled by 1.5 is 21 and becomes 22.
        if (mPointSize % 2 != 0)
            ++mPointSize;
        const int half = mPointSize / 2;
        for (std::size_t i = 0; i < mPoints.size(); ++i)
        {
            auto& point = *mPoints[i];
            int left = static_cast<int> (static_cast<float> (point.getX()) * ratio);
            if (i == 0)
                left = -half;
            else if (i + 1 == mPoints.size())
                left = w - half;
            // These limits are for the corner; they keep the centre within 0 and h, so half of a
            // point may hang over the edge.
            const int top = std::clamp (static_cast<int> (static_cast<float> (point.getY()) * ratio), -half, h - half);
            point.setBounds (left, top, mPointSize, mPointSize);
        }
    }
    // The handles come after the points because UpdateSegment works out their place from the
    // points' new bounds.
    for (std::size_t i = 0; i < mSegments.size(); ++i)
    {
        mSegments[i]->setSize (mHandleWidth, mHandleHeight);
        UpdateSegment (static_cast<std::uint32_t> (i));
    }
    // The positions just overwritten are the only ones kept, so the next resize has to scale from
    // this size and not from the first one.
    mReferenceHeight = h;
    mReferencePointSize = mPointSize;
    repaint();
}

void NoteCurveEditor::renumber()
{
    // An item's index must equal its place in the vector, as the drag callbacks hand it back to
    // the editor to say which item moved. Every insertion or removal therefore ends here; a new
    // point holds 0 until then.
    for (std::size_t i = 0; i < mPoints.size(); ++i)
        mPoints[i]->SetIndex (static_cast<std::uint32_t> (i));
    for (std::size_t i = 0; i < mSegments.size(); ++i)
        mSegments[i]->SetIndex (static_cast<std::uint32_t> (i));
}

std::uint32_t NoteCurveEditor::AddPoint (float x, float y, bool withSegment, float bend)
{
    // A full curve takes no more points; the result is then the largest unsigned value, which is
    // no valid index.
    if (mPoints.size() >= kMaxPoints)
        return static_cast<std::uint32_t> (-1);
    // x and y are fractions that give the centre, while bounds need the corner: 0.25 of a width of
    // 400 with a 20 pixel point puts the left edge at 90.
    const double half = mPointSize * 0.5;
    const int left = pixelOf (getWidth() * static_cast<double> (x) - half);
    const int top = pixelOf (getHeight() * static_cast<double> (y) - half);

    auto point = std::make_unique<DraggablePoint> (*this, mPoints.size());
    point->setBounds (left, top, mPointSize, mPointSize);
    // Ties go after: a point pressed onto another one's place follows it.
    const auto place = std::find_if (mPoints.begin(), mPoints.end(), [left] (const std::unique_ptr<DraggablePoint>& p)
                                     { return p->getX() > left; });
    // The index is worked out before the insertion, which invalidates the iterator.
    const auto index = static_cast<std::uint32_t> (place - mPoints.begin());
    addAndMakeVisible (*point);
    mPoints.insert (place, std::move (point));
    renumber();

    // The new segment starts at the new point and so shares its index. When a segment is split,
    // its left part keeps the old handle and bend, and the right part gets the bend given here.
    if (withSegment)
        AddSegment (static_cast<int> (index), bend);
    // The segment on the left now ends at the new point, so both neighbours are placed again.
    // UpdateSegment ignores an index without a segment or a right end, as for the last point.
    if (index > 0)
        UpdateSegment (index - 1);
    UpdateSegment (index);
    repaint();
    return index;
}

int NoteCurveEditor::AddSegment (int index, float bend)
{
    if (index < 0)
        return -1;
    auto segment = std::make_unique<BendableSegment> (*this, static_cast<std::uint32_t> (index), bend);
    addAndMakeVisible (*segment);
    // An index beyond the end appends instead of forming an iterator out of range.
    const auto at = std::min (static_cast<std::size_t> (index), mSegments.size());
    mSegments.insert (mSegments.begin() + static_cast<std::ptrdiff_t> (at), std::move (segment));
    renumber();
    return index;
}

void NoteCurveEditor::RemovePoint (std::uint32_t index)
{
    // The end points stay, so the curve always spans the keys, and index - 1 below cannot wrap
    // around.
    if (index == 0 || index + 1 >= mPoints.size())
        return;
    removeChildComponent (mPoints[index].get());
    mPoints.erase (mPoints.begin() + index);
    // The segment that starts at the point goes with it. The one on its left keeps its bend and
    // now reaches to the next point.
    if (index < mSegments.size())
    {
        removeChildComponent (mSegments[index].get());
        mSegments.erase (mSegments.begin() + index);
    }
    renumber();
    UpdateSegment (index - 1);
    repaint();
    SaveGuiParam();
    SendCurveDataToProcessor();
}

void NoteCurveEditor::DeleteChilds()
{
    // A point or handle deleted while pressed never sees its release.
    EndGesture();
    for (auto& point : mPoints)
        removeChildComponent (point.get());
    for (auto& segment : mSegments)
        removeChildComponent (segment.get());
    mPoints.clear();
    mSegments.clear();
}

void NoteCurveEditor::buildDefaultCurve()
{
    // n points are joined by n - 1 segments, so only the first of the two brings one. The result
    // is a flat line at half height.
    AddPoint (0.0f, 0.5f, true, 0.0f);
    AddPoint (1.0f, 0.5f, false, 0.0f);
}

void NoteCurveEditor::ResetGuiCurve()
{
    // This changes only what is shown: neither the state nor the table is written here.
    DeleteChilds();
    buildDefaultCurve();
}

void NoteCurveEditor::SaveGuiParam()
{
    const int w = getWidth(), h = getHeight();
    if (w <= 0 || h <= 0)
        return;
    // The zero fill matters: ConsumeGuiData rejects a state whose unused point slots are not zero.
    CurveGuiSaveStruct state{};
    state.count = static_cast<std::uint32_t> (mPoints.size());
    const double half = mPointSize * 0.5;
    for (std::size_t i = 0; i < mPoints.size() && i < kMaxPoints; ++i)
    {
        // This reverses AddPoint: a left edge of 90 with half a size of 10 in a width of 400 is
        // stored as 0.25. Fractions let the curve come back in an editor of another size.
        state.x[i] = static_cast<float> ((mPoints[i]->getX() + half) / w);
        state.y[i] = static_cast<float> ((mPoints[i]->getY() + half) / h);
        if (i < mSegments.size() && i < kMaxPoints - 1)
            state.bend[i] = mSegments[i]->GetBend();
    }
    stateController()->NotifyController ({reinterpret_cast<const std::uint8_t*> (&state), sizeof (state)}, false);
}

float NoteCurveEditor::CurveAt (float x, float x0, float y0, float x1, float y1, float bend)
{
    // Points in the same column would divide by zero below; the later point's level wins.
    if (x1 == x0)
        return y1;
    if (bend == 0.0f)
        return y0 + (x - x0) * (y1 - y0) / (x1 - x0);
    const double u = bend;
    // t runs from 0 to 1 along the segment, so the quotient runs from 0 to 1 as well and both ends
    // are met exactly. A positive bend stays near y0 first: 2 ln 99 has covered only 0.01 of the
    // height at t = 0.5. A bend of 0 would give 0 / 0, hence the straight line above.
    const double t = (static_cast<double> (x) - x0) / (static_cast<double> (x1) - x0);
    return static_cast<float> (y0 + (static_cast<double> (y1) - y0) * std::expm1 (u * t) / std::expm1 (u));
}

NoteCurveEditor::KeyTable NoteCurveEditor::ComputeKeyTable() const
{
    KeyTable table{};
    const int w = getWidth(), h = getHeight();
    if (mPoints.size() < 2 || h <= 0)
        return table;
    for (std::size_t key = 0; key < kKeyCount; ++key)
    {
        const int xk = keyPixel (key, w);
        std::size_t current = 0;
        float bend = 0.0f;
        // Afterwards current is the first point right of the key and bend belongs to the segment
        // ending there. With centres at 0, 100 and 200, a key at 100 stops at point 2 and reads
        // the start of the second segment. Of points in one column, the last counts.
        while (current < mPoints.size() && xk >= GetPointCentre (current).x)
        {
            bend = current < mSegments.size() ? mSegments[current]->GetBend() : 0.0f;
            ++current;
        }
        float level = 0.0f;
        // On or past the last centre there is no segment left. The key on the right edge lands
        // here, since the last point's centre sits at the full width.
        if (current == mPoints.size())
            level = static_cast<float> (GetPointCentre (current - 1).y);
        else if (current == 0)
            // Left of the first point (a curve stored elsewhere): the first point's level.
            level = static_cast<float> (GetPointCentre (0).y);
        else
        {
            // The scan stopped with a.x <= xk < b.x, so the segment has a width and CurveAt does
            // not take its same-column branch.
            const auto a = GetPointCentre (current - 1).toFloat();
            const auto b = GetPointCentre (current).toFloat();
            level = CurveAt (static_cast<float> (xk), a.x, a.y, b.x, b.y, clampedBend (bend));
        }
        // Pixels count downward and levels upward: a curve 50 pixels from the top of 200 gives
        // 0.75.
        table[key] = GraphEditorMouse::ClampUnit (1.0f - level / static_cast<float> (h));
    }
    return table;
}

void NoteCurveEditor::SendCurveDataToProcessor()
{
    // Without this check ComputeKeyTable would return its zeros and they would be sent as if they
    // were a curve.
    if (mPoints.size() < 2 || getHeight() <= 0)
        return;
    const auto table = ComputeKeyTable();
    tableController()->NotifyController ({reinterpret_cast<const std::uint8_t*> (table.data()), sizeof (table)},
                                         false);
}

bool NoteCurveEditor::ConsumeGuiData (const std::uint8_t* data, std::size_t size)
{
    // The old curve goes before the data is checked, so each way out below has to build a new one.
    DeleteChilds();
    CurveGuiSaveStruct state{};
    bool valid = data != nullptr && size >= sizeof (state);
    if (valid)
    {
        std::memcpy (&state, data, sizeof (state));
        // The count is checked before the slots are read, as it decides which of them are in use.
        valid = state.count >= 2 && state.count <= kMaxPoints;
    }
    for (std::size_t i = 0; valid && i < kMaxPoints; ++i)
    {
        // Unused slots must be zero, used ones within 0 and 1. A bend has to be finite only where
        // another point follows, since the last point starts no segment. The loop ends at the
        // first bad slot.
        if (i >= state.count)
            valid = state.x[i] == 0.0f && state.y[i] == 0.0f;
        else
            valid = isUnit (state.x[i]) && isUnit (state.y[i])
                && (i + 1 >= state.count || i >= kMaxPoints - 1 || std::isfinite (state.bend[i]));
    }
    if (! valid)
    {
        logger().buildLog ("preset", eLogError, QUORVEL_HERE_AS ("ConsumeGuiData"),
                           "Note curve editor : corrupted preset data");
        buildDefaultCurve();
        repaint();
        return false;
    }
    for (std::uint32_t i = 0; i < state.count; ++i)
    {
        AddPoint (state.x[i], state.y[i], false, 0.0f);
        // The handle has no right end yet; adding the next point places it through UpdateSegment.
        if (i + 1 < state.count && i < kMaxPoints - 1)
            AddSegment (static_cast<int> (i), state.bend[i]);
    }
    pinEndPoints();
    repaint();
    return true;
}

void NoteCurveEditor::pinEndPoints()
{
    if (mPoints.size() < 2)
        return;
    // Stored end points need not lie on the edges. They are moved there to match the rule that
    // ApplyPointConstraints keeps while dragging, and then the handles are placed again.
    const int half = mPointSize / 2;
    mPoints.front()->setTopLeftPosition (-half, mPoints.front()->getY());
    mPoints.back()->setTopLeftPosition (getWidth() - half, mPoints.back()->getY());
    for (std::size_t i = 0; i < mSegments.size(); ++i)
        UpdateSegment (static_cast<std::uint32_t> (i));
}

void NoteCurveEditor::UpdateViewFromModel (unsigned paramId)
{
    if (paramId == mStateParamId)
    {
        const auto state = stateController()->GetData();
        ConsumeGuiData (state.first, state.second);
        repaint();
        return;
    }
    const auto found = std::find (mKeyParamIds.begin(), mKeyParamIds.end(), paramId);
    if (found == mKeyParamIds.end())
        return;
    const float value = GetParameterController (paramId)->GetValue();
    // A zero does not cut a glow short; the timer lets it fade.
    if (value == 0.0f || ! std::isfinite (value))
        return;
    const auto key = static_cast<std::size_t> (found - mKeyParamIds.begin());
    const int h = getHeight();
    mActivityLevels[key] = std::clamp (static_cast<int> (std::trunc (value)) * h, 0, h);
    // A new value restarts this key's fade from the full count, and one timer serves all the keys.
    mActivityCounters[key] = kGlowTicks;
    startTimer (kGlowPeriodMs);
    repaint();
}

void NoteCurveEditor::timerCallback()
{
    bool any = false;
    for (auto& counter : mActivityCounters)
    {
        if (counter > 0)
            --counter;
        any = any || counter > 0;
    }
    if (! any)
        stopTimer();
    // This is needed on the last tick too: the counters have just reached 0, and painting once
    // more wipes the final glow.
    repaint();
}

void NoteCurveEditor::ApplyPointConstraints (std::uint32_t index, int left, int top)
{
    if (index >= mPoints.size())
        return;
    const int half = mPointSize / 2;
    // The ends are held on the edges and an inner point between its neighbours. This keeps the
    // points in order of x, which the search in AddPoint and the scan in ComputeKeyTable rely on.
    // Equal x is allowed and makes a vertical jump.
    if (index == 0)
        left = -half;
    else if (index + 1 == mPoints.size())
        left = getWidth() - half;
    else
        left = std::clamp (left, mPoints[index - 1]->getX(), mPoints[index + 1]->getX());
    top = std::clamp (top, -half, getHeight() - half);
    mPoints[index]->setTopLeftPosition (left, top);
    if (index > 0)
        UpdateSegment (index - 1);
    UpdateSegment (index);
    repaint();
    SaveGuiParam();
    SendCurveDataToProcessor();
}

void NoteCurveEditor::ApplySegmentArrowConstraints (std::uint32_t index, int requestedTop)
{
    if (index >= mSegments.size() || index + 1 >= mPoints.size())
        return;
    const auto& a = *mPoints[index];
    const auto& b = *mPoints[index + 1];
    // A flat segment has no way to bend.
    if (a.getY() == b.getY())
        return;
    const int ya = a.getY() + mPointSize / 2;
    const int yb = b.getY() + mPointSize / 2;
    // The request is for the handle's top, but the bend depends on its centre, which may not leave
    // the span between the two points.
    const int centre = std::clamp (requestedTop + mHandleHeight / 2, std::min (ya, yb), std::max (ya, yb));
    auto& segment = *mSegments[index];
    segment.setTopLeftPosition (segment.getX(), centre - mHandleHeight / 2);

    // The share of the way from the first point to the second. With heights 100 and 200 and a
    // centre at 125 it is 1 - 0.75 = 0.25, and the bend is 2 ln 3, about 2.2. The flat case has
    // returned above, so the divisor is not zero.
    const float share = 1.0f
        - std::abs (static_cast<float> (segment.getY() + mHandleHeight / 2 - yb)
                    / static_cast<float> (ya - yb));
    // Shares outside 0.01 to 0.99 are held at those limits, where the bend is 2 ln 99 either way;
    // at 0 or 1 the logarithm would be infinite.
    segment.SetBend (share < 0.01f ? kFullBend : static_cast<float> (2.0 * std::log (1.0 / std::min (share, 0.99f) - 1.0)));
    repaint();
    SaveGuiParam();
    SendCurveDataToProcessor();
}

void NoteCurveEditor::UpdateSegment (std::uint32_t index)
{
    if (index >= mSegments.size() || index + 1 >= mPoints.size())
        return;
    const auto& a = *mPoints[index];
    const auto& b = *mPoints[index + 1];
    const int ya = a.getY() + mPointSize / 2;
    const int yb = b.getY() + mPointSize / 2;
    auto& segment = *mSegments[index];
    const int left = (a.getX() + b.getX() + mPointSize) / 2 - mHandleWidth / 2;
    int top = 0;
    const float bend = segment.GetBend();
    if (bend == 0.0f)
        top = (ya + yb) / 2 - mHandleHeight / 2;
    else
    {
        // The inverse of the step in ApplySegmentArrowConstraints, and the curve's own height at
        // mid-segment: a bend of 2 ln 3 gives 1 / (3 + 1) = 0.25, so the handle sits on the line.
        // A huge bend makes the exponential infinite and the share 0.
        const double share = 1.0 / (std::exp (static_cast<double> (bend) / 2.0) + 1.0);
        top = static_cast<int> (ya + (yb - ya) * share - mHandleHeight * 0.5);
    }
    segment.setBounds (left, top, mHandleWidth, mHandleHeight);
}

void NoteCurveEditor::mouseDown (const juce::MouseEvent& e)
{
    SmartComponent::mouseDown (e);
    const int w = getWidth(), h = getHeight();
    if (! e.mods.isLeftButtonDown() || w <= 0 || h <= 0)
        return;
    // The gesture opens before the first write and stays open until the button is released.
    BeginGesture();
    AddPoint (static_cast<float> (e.x) / static_cast<float> (w), static_cast<float> (e.y) / static_cast<float> (h), true,
              0.0f);
    SaveGuiParam();
    SendCurveDataToProcessor();
}

void NoteCurveEditor::mouseUp (const juce::MouseEvent& e)
{
    SmartComponent::mouseUp (e);
    EndGesture();
}

void NoteCurveEditor::DrawAntiAliasedStep (juce::Graphics& g, juce::Colour colour, float x, float ya, float yb)
{
    // The step goes from (x, ya) to (x + 1, yb), so the difference in height is the slope. The
    // spreads are the reach of 0.7 pixels along the line's normal: a flat step widens the box only
    // in height, a steep one mostly in width.
    const float slope = yb - ya;
    const float angle = std::atan (slope) + juce::MathConstants<float>::halfPi;
    const float spreadX = 0.7f * std::abs (std::cos (angle));
    const float spreadY = 0.7f * std::sin (angle);
    const auto firstColumn = static_cast<int> (std::floor (x - spreadX));
    const auto lastColumn = static_cast<int> (std::ceil (x + 1.0f + spreadX));
    const auto firstRow = static_cast<int> (std::floor (std::min (ya, yb) - spreadY));
    const auto lastRow = static_cast<int> (std::ceil (std::max (ya, yb) + spreadY));
    const float norm = std::sqrt (slope * slope + 1.0f);
    for (int px = firstColumn; px <= lastColumn; ++px)
        for (int py = firstRow; py <= lastRow; ++py)
        {
            // The distance from the pixel to the line, in units of 0.7 pixels and capped at 2.4,
            // where the strength below reaches 0.
            const float distance =
                std::min (std::abs (slope * static_cast<float> (px) + ya - x * slope - static_cast<float> (py)) / norm / 0.7f,
                          2.4f);
            // Full strength up to 0.3, then a linear fall that is squared when drawn: a distance
            // of 1.35 gives 0.5 and an alpha of 0.25.
            const float a = distance <= 0.3f ? 1.0f : (2.4f - distance) / 2.1f;
            if (a <= 0.0f)
                continue;
            g.setColour (colour.withMultipliedAlpha (a * a));
            g.fillRect (px, py, 1, 1);
        }
}

void NoteCurveEditor::DrawCurve (juce::Graphics& g) const
{
    const auto h = static_cast<float> (getHeight());
    const auto first = GetPointCentre (0).toFloat();
    juce::Path path;
    path.startNewSubPath (first);
    g.setColour (mCurveColour);
    for (std::size_t i = 0; i + 1 < mPoints.size(); ++i)
    {
        const auto a = GetPointCentre (i);
        const auto b = GetPointCentre (i + 1);
        // Points in one column have no width to step across, so the jump is drawn as one line.
        if (a.x == b.x)
        {
            g.setColour (mCurveColour);
            g.drawLine (static_cast<float> (a.x), static_cast<float> (a.y), static_cast<float> (a.x),
                        static_cast<float> (b.y), 2.0f);
            continue;
        }
        const float bend = i < mSegments.size() ? clampedBend (mSegments[i]->GetBend()) : 0.0f;
        // Each column joins the last height to its own, so steep parts show no gaps.
        auto previous = static_cast<float> (a.y);
        for (int x = a.x; x <= b.x; ++x)
        {
            const float y = CurveAt (static_cast<float> (x), static_cast<float> (a.x), static_cast<float> (a.y),
                                     static_cast<float> (b.x), static_cast<float> (b.y), bend);
            DrawAntiAliasedStep (g, mCurveColour, static_cast<float> (x), previous, y);
            path.lineTo (static_cast<float> (x + 1), y);
            previous = y;
        }
    }
    // The glow is stroked once along the whole path, with sizes that follow the editor's height.
    CSingleton<ALookAndFeel>::getInstance()->StrokePathWithGlow (g, path, 0.01f * h, 0.07f * h, mCurveColour);
}

void NoteCurveEditor::cpaint (juce::Graphics& g) const
{
    const int w = getWidth(), h = getHeight();
    const auto fw = static_cast<float> (w), fh = static_cast<float> (h);
    g.setColour (mCurveColour);
    g.fillRect (0, h / 2, w, 1);

    const auto font = GetFont().withHeight (0.05f * fh);
    // One line and label per octave: key 60 is labelled C3, as 60 / 12 - 2 = 3. Key 0 lies on the
    // left edge and gets only its label.
    for (int k = 0; k <= 120; k += 12)
    {
        const int x = keyPixel (static_cast<std::size_t> (k), w);
        if (k != 0)
        {
            g.setColour (mGridColour);
            for (int y = 0; y < h; y += 2)
                g.fillRect (x, y, 1, 1);
        }
        g.setColour (GetTextColour());
        g.setFont (font);
        const auto box = static_cast<int> (0.083f * fh);
        g.drawText ("C" + juce::String (k / 12 - 2),
                    juce::Rectangle<int> (static_cast<int> (static_cast<float> (x) + 0.01f * fw),
                                          static_cast<int> (0.87f * fh), box, box),
                    juce::Justification::bottomLeft, false);
    }

    for (std::size_t key = 0; key < kKeyCount; ++key)
    {
        const int counter = mActivityCounters[key];
        if (counter <= 0)
            continue;
        const int xk = keyPixel (key, w);
        const float top = static_cast<float> (h - mActivityLevels[key]) + 0.5f;
        for (int x = xk - 4; x <= xk + 4; ++x)
        {
            const auto d = static_cast<float> (std::abs (x - xk));
            // The strength falls with distance from the key and with the counter: a fresh glow has
            // 1 in the middle and 0.2 four pixels away, which squares to an alpha of 0.04.
            const float strength = (5.0f - d) * (static_cast<float> (counter) / static_cast<float> (kGlowTicks)) / 5.0f;
            const auto colour = mCurveColour.withAlpha (strength * strength);
            g.setColour (colour);
            g.fillRect (static_cast<float> (x), top, 1.0f, fh - top);
            // Below the level the column is even; above it, it fades to nothing at the top edge.
            g.setGradientFill (juce::ColourGradient (colour, static_cast<float> (x), top, colour.withAlpha (0.0f),
                                                     static_cast<float> (x), 0.0f, false));
            g.fillRect (static_cast<float> (x), 0.0f, 1.0f, top);
        }
    }

    // The curve is painted last, over grid and glow, and DrawCurve needs a first point to start
    // from.
    if (mPoints.size() >= 2)
        DrawCurve (g);
}

} // namespace JuceQuorvelLib
} // namespace Quorvel
