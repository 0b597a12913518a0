/*
 * Edits an envelope by dragging, adding and removing point handles and by bending the segments
 * between them. The handles' pixel positions are the working state of the points, while the rules
 * object holds the active count and the tensions. Mouse actions change that state and then send it
 * to the parameters; changes from the parameters come back through one dispatcher that moves the
 * handles. Segment i joins points i and i + 1, and points beyond the active count are hidden.
 * Segment handles are placed from the points' centres, so the points have to be settled first.
 */
#include "widgets/graphs/MultiPointEnvelopEditor.h"

#include "AColour.h"
#include "ALookAndFeel.h"
#include "CException.h"
#include "DeclarativeUI/ParameterChildTexts.h"
#include "DeclarativeUI/ParametersAttributes.h"
#include "DeclarativeUI/UIBuilderUtils.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <iomanip>
#include <iostream>
#include <sstream>
#include <stdexcept>

namespace Quorvel
{
namespace JuceQuorvelLib
{
const std::string MultiPointEnvelopEditor::sTagNode = "multipointenvelopeditor";
const std::string MultiPointEnvelopEditor::sTagSegmentColor = "segment-color";
const std::string MultiPointEnvelopEditor::sTagMaxPoint = "max-points";
const std::string MultiPointEnvelopEditor::sTagMinX = "min-x";
const std::string MultiPointEnvelopEditor::sTagMaxX = "max-x";
const std::string MultiPointEnvelopEditor::sTagMinY = "min-y";
const std::string MultiPointEnvelopEditor::sTagMaxY = "max-y";
const std::string MultiPointEnvelopEditor::sTagMaxTension = "max-tension";
const std::string MultiPointEnvelopEditor::sTagCursorColor = "cursor-color";
const std::string MultiPointEnvelopEditor::sTagCursorWidth = "cursor-width";
const std::string MultiPointEnvelopEditor::sTagCursorRate = "cursor-rate";
// The text by which Create recognises, among the listed parameters, the one that holds the active
// count.
const std::string MultiPointEnvelopEditor::sLastActiveIndex = "EnvelopLastActivePointIndex";

namespace
{
constexpr int kHalfPoint = MultiPointEnvelopEditor::kPointDiameter / 2;
constexpr int kHalfAnchorWidth = MultiPointEnvelopEditor::kSegmentAnchorWidth / 2;
constexpr int kHalfAnchorHeight = MultiPointEnvelopEditor::kSegmentAnchorHeight / 2;

std::string fixed (double value, int decimals)
{
    std::ostringstream text;
    text << std::fixed << std::setprecision (decimals) << value;
    return text.str();
}

/** The texts the XML wrote for the parameters, in list order. */
std::vector<std::string> parameterTexts (const rapidxml::xml_node<char>* node, const SParameterAttribute& parameters)
{
    // One name per id needs no further matching. Otherwise the texts are rebuilt below so that
    // entry k still belongs to id k, which Create depends on.
    if (parameters.names.size() == parameters.ids.size())
        return parameters.names;
    const auto children = ParameterChildTexts (node);
    std::vector<std::string> texts;
    // The size test keeps the unsigned subtraction below from wrapping. With 10 ids and 3
    // children, the first 7 texts come from the names and the last 3 from the children.
    if (node->first_attribute (sTagAttribute_MultiParam.c_str()) != nullptr
        && parameters.ids.size() >= children.size())
    {
        // A "multi-param" range comes first, then the children.
        const auto expanded = parameters.ids.size() - children.size();
        texts.assign (parameters.names.begin(),
                      parameters.names.begin() + static_cast<std::ptrdiff_t> (std::min (expanded, parameters.names.size())));
        // Where there are fewer names than expanded ids, empty texts fill the gap, so the children
        // still land on their own ids.
        texts.resize (expanded);
    }
    texts.insert (texts.end(), children.begin(), children.end());
    // Pads or cuts to one text per id, so that a text's position is a valid index into the ids.
    texts.resize (parameters.ids.size());
    return texts;
}

} // namespace

//==============================================================================
MultiPointEnvelopEditor* MultiPointEnvelopEditor::Create (const rapidxml::xml_node<char>* node, const std::string& title,
                                                          const DeclarativeUI::SShared& shared)
{
    const auto parameters = GetParameterAttribute (node, title, shared);
    const ElementAttributes own (node, title, shared);
    // Every number here is read the C library's way: "12px" is 12, a word is 0.
    const auto read = own.Leniently();
    const auto attribute = [node] (const std::string& name)
    { return node->first_attribute (name.c_str()); };
    const auto* segmentColour = attribute (sTagSegmentColor);
    const auto* maxPoints = attribute (sTagMaxPoint);
    const auto* cursorWidth = attribute (sTagCursorWidth);
    const auto* cursorRate = attribute (sTagCursorRate);
    const auto* cursorColour = attribute (sTagCursorColor);

    const auto texts = parameterTexts (node, parameters);
    // 0 stands for no count parameter. If several texts match, the last one wins.
    unsigned lastActiveId = 0;
    for (std::size_t k = 0; k < texts.size(); ++k)
        if (texts[k] == sLastActiveIndex)
            lastActiveId = parameters.ids[k];

    const std::vector<unsigned> ids (parameters.ids.begin(), parameters.ids.end());
    // Without "max-points" the count is 0, and the constructor then throws because it needs two
    // points.
    auto editor = std::make_unique<MultiPointEnvelopEditor> (
        title, shared.mParamControllerGenerator, ids, maxPoints != nullptr ? read.Int (maxPoints) : 0,
        static_cast<unsigned> (parameters.id), lastActiveId);
    if (segmentColour != nullptr)
        editor->SetSegmentColor (own.Colour (segmentColour));
    if (cursorWidth != nullptr)
        editor->SetCursorWidth (std::max (0, read.Int (cursorWidth)));
    if (cursorRate != nullptr)
    {
        // The timer's period: a rate below 1 ms keeps the default, and one
        // beyond an hour is held there so that it stays a whole number of ms.
        const double rate = read.Float (cursorRate);
        if (rate >= 1.0)
            editor->SetCursorRate (static_cast<float> (std::min (rate, 3600000.0)));
    }
    if (cursorColour != nullptr)
        editor->SetCursorColor (own.Colour (cursorColour));
    editor->SetMinX (read.Float (sTagMinX, 0.0f));
    editor->SetMinY (read.Float (sTagMinY, -1.0f));
    editor->SetMaxX (read.Float (sTagMaxX, 40.0f));
    editor->SetMaxY (read.Float (sTagMaxY, 1.0f));
    editor->SetMaxTension (read.Float (sTagMaxTension, 10.0f));
    // Ownership passes to the caller. Up to here an exception from a colour or number read frees
    // the editor.
    return editor.release();
}

namespace
{
// Builds the base class's id list within the initialiser, so that the view also covers the play
// state, which is neither a point nor a segment. The ids come by value, so the caller's list stays
// unchanged.
std::vector<unsigned> withSingle (std::vector<unsigned> ids, unsigned single)
{
    ids.push_back (single);
    return ids;
}
} // namespace

MultiPointEnvelopEditor::MultiPointEnvelopEditor (const std::string& title,
                                                  const DeclarativeUI::IParameterControllerGenerator* generator,
                                                  const std::vector<unsigned>& ids, int maxPoints, unsigned playStateId,
                                                  unsigned lastActiveId)
    : SmartComponent (title)
    , IViewControlled (generator, withSingle (ids, playStateId), this)
    , mPlayStateId (playStateId)
    , mLastActiveId (lastActiveId)
{
    setMouseCursor (juce::MouseCursor::CrosshairCursor);
    // Tested before the split, because the iterator range taken from ids below would otherwise run
    // past its end.
    if (maxPoints > 0 && static_cast<std::size_t> (maxPoints) > ids.size())
        QUORVEL_THROW ("MultiPointEnvelopEditor " + title + ": max-points (" + std::to_string (maxPoints)
                       + ") is larger than the number of listed parameters (" + std::to_string (ids.size()) + ")");
    // A negative count becomes 0 and is then refused by the two-point check.
    const auto pointCount = static_cast<std::size_t> (std::max (0, maxPoints));
    mPointIds.assign (ids.begin(), ids.begin() + static_cast<std::ptrdiff_t> (pointCount));
    // The ids after the points are segments, apart from the count parameter. With 10 ids,
    // "max-points" 5 and a count parameter at the end, this gives 5 points and 4 segments. When
    // there is no count parameter, the 0 in mLastActiveId must not drop a listed id that is itself
    // 0.
    for (std::size_t k = pointCount; k < ids.size(); ++k)
        if (ids[k] != mLastActiveId || mLastActiveId == 0)
            mSegmentIds.push_back (ids[k]);
    if (mPointIds.size() < 2)
        throw std::logic_error ("MultiPointEnvelopEditor needs at least 2 points");
    if (mSegmentIds.empty())
        throw std::logic_error ("MultiPointEnvelopEditor needs at least 1 segment");
    // Sized from the split lists and set before the handles are made, since segments read and
    // write their tension through mRules.
    mRules = MultiPointEnvelopeRules (mPointIds.size(), mSegmentIds.size());

    // Segment handles are added before the points, so a point lies on top where the two overlap.
    // Both kinds start hidden until the active count decides which of them show.
    for (std::size_t i = 0; i < mSegmentIds.size(); ++i)
    {
        auto segment = std::make_unique<BendableSegment> (*this, static_cast<unsigned> (i));
        addChildComponent (*segment);
        mSegments.push_back (std::move (segment));
    }
    // Every handle exists from the start, so a model update may name any point.
    for (std::size_t k = 0; k < mPointIds.size(); ++k)
    {
        auto point = std::make_unique<DraggablePoint> ("Point " + std::to_string (k), this, static_cast<int> (k),
                                                       juce::Point<int> (getWidth(), getHeight()), kPointDiameter);
        addChildComponent (*point);
        mPoints.push_back (std::move (point));
    }
}

MultiPointEnvelopEditor::~MultiPointEnvelopEditor()
{
    // The handles refer back to the editor, so they are destroyed while it is still whole, and
    // after the timer can no longer call it.
    stopTimer();
    mSegments.clear();
    mPoints.clear();
}

//==============================================================================
// Parameters

std::vector<unsigned> MultiPointEnvelopEditor::clickEditIds() const
{
    // A click that adds or removes a point can shift the others into new slots, so its gesture
    // covers the points, the bends and the count together.
    std::vector<unsigned> ids = mPointIds;
    ids.insert (ids.end(), mSegmentIds.begin(), mSegmentIds.end());
    if (mLastActiveId != 0)
        ids.push_back (mLastActiveId);
    return ids;
}

// Sends the handle's centre as fractions of the editor, with y turned to grow upwards. In a 400 by
// 200 editor a handle at (100, 50) gives x = 0.25 and y = (50 - 200) / -200 = 0.75. The id belongs
// to the slot and not to the handle, so after a sort the parameter gets whichever handle stands in
// its slot now.
void MultiPointEnvelopEditor::sendPoint (std::size_t index)
{
    // An unbound position is never written through another parameter's controller.
    if (index >= mPoints.size() || mPointIds[index] == kInvalidParamId)
        return;
    const auto& point = *mPoints[index];
    const auto w = static_cast<float> (getWidth());
    const auto h = static_cast<float> (getHeight());
    // An editor without width or height sends 0 for that axis instead of dividing by 0.
    const float x = getWidth() == 0 ? 0.0f : static_cast<float> (point.GetCenterX()) / w;
    const float y = getHeight() == 0 ? 0.0f : (static_cast<float> (point.GetCenterY()) - h) / (0.0f - h);
    std::uint8_t bytes[8];
    // The block is x in the first four bytes and y in the next four, in native byte order.
    // UpdateViewFromModel unpacks the same layout, so the two must change together.
    std::memcpy (bytes, &x, sizeof (float));
    std::memcpy (bytes + 4, &y, sizeof (float));
    GetParameterController (mPointIds[index])->NotifyController (IParameterController::Data (bytes, 8), false);
}

float MultiPointEnvelopEditor::BendValueOf (float tension) const
{
    return MultiPointEnvelopeRules::BendValueOf (tension, mMaxTension);
}

float MultiPointEnvelopEditor::TensionOf (float value) const
{
    return MultiPointEnvelopeRules::TensionOf (value);
}

void MultiPointEnvelopEditor::sendBend (std::size_t index)
{
    if (index >= mSegments.size() || mSegmentIds[index] == kInvalidParamId)
        return;
    NotifyControllerThatOneParameterChange (mSegmentIds[index], BendValueOf (mSegments[index]->GetTension()), false);
}

// The count travels as a fraction of the largest possible one: with 5 points and 3 active segments
// it is 3 / 4 = 0.75. The constructor's demand for two points keeps the divisor above 0.
void MultiPointEnvelopEditor::sendActiveCount()
{
    if (mLastActiveId == 0 || mLastActiveId == kInvalidParamId)
        return;
    const auto span = static_cast<float> (mPoints.size() - 1);
    NotifyControllerThatOneParameterChange (mLastActiveId, static_cast<float> (activeCount()) / span, false);
}

// A run of n active segments has n + 1 points, so the last point follows after the loop: for 2
// segments, points 0, 1 and 2 and bends 0 and 1.
void MultiPointEnvelopEditor::NotifyActiveParameters()
{
    for (unsigned i = 0; i < activeCount(); ++i)
    {
        sendPoint (i);
        sendBend (i);
    }
    sendPoint (activeCount());
}

// Starts at the active count, so the last active point is sent here as well. With 5 points and 2
// active segments this sends points 2, 3 and 4 and bends 2 and 3.
void MultiPointEnvelopEditor::NotifyInActiveParameters()
{
    const auto pointCount = static_cast<unsigned> (mPoints.size());
    if (activeCount() >= pointCount - 1)
        return;
    for (unsigned i = activeCount(); i + 1 < pointCount; ++i)
    {
        sendPoint (i);
        sendBend (i);
    }
    sendPoint (pointCount - 1);
}

void MultiPointEnvelopEditor::setActiveCount (long long count)
{
    mRules.SetActiveCount (count);
}

//==============================================================================
// Model

void MultiPointEnvelopEditor::UpdateViewFromModel (unsigned paramId)
{
    // An unbound id would otherwise match an unbound entry in the tests below and ask for a
    // controller.
    if (paramId == kInvalidParamId)
        return;
    if (paramId == mPlayStateId)
    {
        // A value above 0 starts the cursor at the left edge, and a repeated one starts it over.
        // The period is held to at least 1 ms after the cast drops its fraction.
        if (GetParameterController (paramId)->GetValue() > 0.0f)
        {
            mCursorPosition = 0.0f;
            startTimer (std::max (1, static_cast<int> (mCursorRate)));
        }
        else
        {
            // -1 is the hidden state: cpaint draws the cursor just for positions above it.
            mCursorPosition = -1.0f;
            stopTimer();
        }
        repaint();
        return;
    }
    if (mLastActiveId != 0 && paramId == mLastActiveId)
    {
        const float value = GetParameterController (paramId)->GetValue();
        const float span = static_cast<float> (mPoints.size() - 1);
        // Casting a NaN or an infinity to an integer is undefined, so such a value counts as 0.
        // Otherwise the product is truncated: 0.75 with 5 points gives 3.
        setActiveCount (std::isfinite (value) ? static_cast<long long> (value * span) : 0);
        // Settles the points before the next call, which places the segment handles between them.
        ApplyPointsConstraint (true);
        UpdateAllActiveSegment (activeCount());
        repaint();
        return;
    }
    const auto point = std::find (mPointIds.begin(), mPointIds.end(), paramId);
    if (point != mPointIds.end())
    {
        const auto k = static_cast<std::size_t> (point - mPointIds.begin());
        const auto data = GetParameterController (paramId)->GetData();
        // A block of another length, or none at all, leaves the handle where it is.
        if (data.first != nullptr && data.second == 8)
        {
            float x = 0.0f, y = 0.0f;
            std::memcpy (&x, data.first, sizeof (float));
            std::memcpy (&y, data.first + 4, sizeof (float));
            // A block from a preset or the engine is kept on the editor; the x of a parked point lies just beyond it.
            x = std::isfinite (x) ? juce::jlimit (0.0f, 2.0f, x) : 0.0f;
            y = std::isfinite (y) ? juce::jlimit (0.0f, 1.0f, y) : 0.0f;
            const auto w = static_cast<float> (getWidth());
            const auto h = static_cast<float> (getHeight());
            int cx = static_cast<int> (w * x);
            // Slot 0 alone belongs at the left edge. Another point that lands on pixel 0 is moved
            // just past the right edge, where a sort by x puts it behind the points inside the
            // editor.
            if (k != 0 && cx == 0)
                cx = getWidth() + 1;
            // The reverse of sendPoint: y = 0.75 at a height of 200 gives 200 - 150 = 50.
            mPoints[k]->SetCenteredPosition (cx, static_cast<int> (h - h * y));
        }
        repaint();
        return;
    }
    const auto segment = std::find (mSegmentIds.begin(), mSegmentIds.end(), paramId);
    if (segment != mSegmentIds.end())
    {
        const auto i = static_cast<std::size_t> (segment - mSegmentIds.begin());
        mSegments[i]->SetTension (TensionOf (GetParameterController (paramId)->GetValue()));
        // The new bend shows at once, handle and curve.
        if (i < activeCount())
            UpdateSegment (static_cast<unsigned> (i));
        repaint();
    }
}

// Swaps the handles between slots while mPointIds stays as it is, so a parameter may afterwards
// belong to a different handle. The index each handle carries is out of date until
// ApplyPointsConstraint sets it again.
void MultiPointEnvelopEditor::sortPointsByX()
{
    // An insertion sort: a handful of handles, and points at one x keep their order.
    for (std::size_t k = 1; k < mPoints.size(); ++k)
        for (std::size_t j = k; j > 0 && mPoints[j]->GetCenterX() < mPoints[j - 1]->GetCenterX(); --j)
            std::swap (mPoints[j], mPoints[j - 1]);
}

void MultiPointEnvelopEditor::ApplyPointsConstraint (bool sort)
{
    // Holds the first and the last active point to the left and right edge, whatever x they were
    // given. This goes by slot, so a caller that has just put a handle in a new place sorts first
    // and passes false.
    mPoints[0]->SetCenteredPosition (0, mPoints[0]->GetCenterY());
    if (activeCount() < mPoints.size())
        mPoints[activeCount()]->SetCenteredPosition (getWidth(), mPoints[activeCount()]->GetCenterY());
    if (sort)
        sortPointsByX();
    // The mouse callbacks find a handle's slot by the index it carries, so the indices are renewed
    // after sorting. The test includes the active count itself, because that slot is the end point
    // of the last active segment.
    for (std::size_t k = 0; k < mPoints.size(); ++k)
    {
        mPoints[k]->SetIndex (static_cast<int> (k));
        mPoints[k]->setVisible (k <= activeCount());
    }
}

void MultiPointEnvelopEditor::UpdateAllActiveSegment (unsigned activeCount)
{
    for (unsigned i = 0; i < mSegments.size(); ++i)
    {
        if (i < activeCount)
            UpdateSegment (i);
        else
            mSegments[i]->setVisible (false);
    }
}

void MultiPointEnvelopEditor::UpdateSegment (unsigned index)
{
    if (index >= mSegments.size() || index + 1 >= mPoints.size())
    {
        std::cout << "out of bounds dragging" << std::endl;
        return;
    }
    const auto& a = *mPoints[index];
    const auto& b = *mPoints[index + 1];
    const int y1 = a.GetCenterY();
    const int y2 = b.GetCenterY();
    const float tension = mSegments[index]->GetTension();
    // getX() is a handle's left edge, so adding one diameter to the sum of both edges gives the
    // sum of both centres. Half of that is the midpoint between the points, on which the segment
    // handle is centred.
    const int left = static_cast<int> ((a.getX() + b.getX() + kPointDiameter) / 2.0f) - kHalfAnchorWidth;
    mSegments[index]->setTopLeftPosition (left, MultiPointEnvelopeRules::HandleTop (y1, y2, tension, kHalfAnchorHeight));
    mSegments[index]->setVisible (index < activeCount());
}

// The reverse of UpdateSegment: the handle's height becomes a tension. The handle is not placed
// again here, so it stays where the drag put it.
void MultiPointEnvelopEditor::SegmentPositionChanged (unsigned index, bool)
{
    if (index >= mSegments.size() || index + 1 >= mPoints.size())
        return;
    const int centre = mSegments[index]->getY() + kHalfAnchorHeight;
    const int y1 = mPoints[index]->GetCenterY();
    const int y2 = mPoints[index + 1]->GetCenterY();
    // Between two points of equal height the handle's position tells nothing about the bend, so
    // the tension is left alone.
    if (y1 == y2)
        return;
    // Stored before sendBend, which reads the tension back from the segment.
    mSegments[index]->SetTension (MultiPointEnvelopeRules::TensionOfHandle (centre, y1, y2));
    sendBend (index);
    repaint();
}

//==============================================================================
// Points

void MultiPointEnvelopEditor::AddPoint (int x, int y)
{
    const auto last = static_cast<unsigned> (mPoints.size() - 1);
    if (! mRules.CanAddPoint())
    {
        // With no free handle left, the last active point takes the clicked height and goes to the
        // right edge. mouseDown filters this case out beforehand.
        mPoints[std::min (activeCount(), last)]->SetCenteredPosition (getWidth(), y);
    }
    else
    {
        // The rules come first because activeCount() is read again right after, to choose the
        // handle that takes the clicked position.
        mRules.InsertPoint (x, [this] (unsigned k)
                            { return mPoints[k]->GetCenterX(); });
        mPoints[activeCount()]->SetCenteredPosition (x, y);
        // Sorted before the ends are pinned. With points at 0, 200 and 400 and a click at 100,
        // slot 3 holds the new point until the sort gives 0, 100, 200, 400. Pinning first would
        // drag the new point to the right edge.
        sortPointsByX();
        ApplyPointsConstraint (false);
        // Sends the count alone. The points and bends are left to the caller, as in RemovePoint.
        sendActiveCount();
    }
    placeSegmentsAfterClick();
}

void MultiPointEnvelopEditor::placeSegmentsAfterClick()
{
    UpdateAllActiveSegment (activeCount());
    repaint();
}

void MultiPointEnvelopEditor::RemovePoint (int index)
{
    if (! mRules.CanRemovePoint (index))
        return;
    const auto k = static_cast<unsigned> (index);
    mRules.RemovePoint (k);
    // Parked just beyond the right edge, at the height where the value reads 0.
    const float range = mMaxY - mMinY;
    // For values from -1 to 1 this is 1 / 2, so at a height of 200 the handle is parked at y =
    // 100. An empty range gives 0 instead of a division by 0.
    const float zero = range == 0.0f ? 0.0f : (0.0f - mMinY) / range;
    mPoints[k]->setVisible (false);
    // One pixel past the edge is enough for the sort to put the handle behind the end point. At a
    // width of 400, removing slot 1 from 0, 100, 200, 400 gives 0, 200, 400, 401.
    mPoints[k]->SetCenteredPosition (getWidth() + 1, static_cast<int> (static_cast<float> (getHeight()) * zero));
    sortPointsByX();
    ApplyPointsConstraint (false);
    sendActiveCount();
    UpdateAllActiveSegment (activeCount());
    repaint();
}

void MultiPointEnvelopEditor::HandleMouseDown (DraggablePoint*, int index, juce::Point<int>, const juce::MouseEvent& e)
{
    if (index < 0 || static_cast<std::size_t> (index) >= mPoints.size())
        return;
    if (e.mods.isRightButtonDown())
    {
        // Asked before the gesture opens, so a refused removal touches no parameter.
        if (mRules.CanRemovePoint (index))
        {
            DeclarativeUI::ParameterGesture click (*this);
            click.Begin (clickEditIds());
            RemovePoint (index);
            // The removed handle has moved behind the active ones and others have moved up, so
            // slots in both groups have new contents and both are sent.
            NotifyActiveParameters();
            NotifyInActiveParameters();
        }
        return;
    }
    // The pressed index is remembered so that the drag and release callbacks can be checked
    // against it.
    mCanvas.Press (index, std::vector<unsigned>{mPointIds[static_cast<std::size_t> (index)]});
}

void MultiPointEnvelopEditor::HandleMouseUp (DraggablePoint*, int index, juce::Point<int>)
{
    // A right click returns before Press, so its release finds no pressed point and has nothing to
    // end.
    if (mCanvas.GetPressedZone() == -1 || mCanvas.GetPressedZone() != index)
        return;
    mCanvas.Release();
}

void MultiPointEnvelopEditor::HandleMouseDrag (DraggablePoint* point, int index, juce::Point<int> position)
{
    if (mCanvas.GetPressedZone() != index || point == nullptr)
        return;
    const auto k = static_cast<unsigned> (index);
    // Inner points stay between their neighbours, so a drag cannot change the order and needs no
    // sort: between 100 and 300, a pointer at 350 gives 300. The first and last active points skip
    // this and move in y alone.
    if (k > 0 && k < activeCount())
        point->SetX (juce::jlimit (mPoints[k - 1]->GetCenterX(), mPoints[k + 1]->GetCenterX(), position.x));
    point->SetY (position.y);
    UpdateLabels (point->GetCenterX(), point->GetCenterY());
    // Follows the move, because the sent values are taken from the handle's position.
    sendPoint (k);
    repaintAroundPoint (k);
}

// A point borders the segment before it and the one after it, so both of their handles are placed
// again. The first and last active points have one each.
void MultiPointEnvelopEditor::repaintAroundPoint (unsigned index)
{
    if (index > 0)
        UpdateSegment (index - 1);
    if (index < mSegments.size() && index < activeCount())
        UpdateSegment (index);
    repaint();
}

void MultiPointEnvelopEditor::HandleDoubleClick (DraggablePoint* point, int index, const juce::MouseEvent&)
{
    if (point == nullptr || index < 0 || static_cast<std::size_t> (index) >= mPoints.size())
        return;
    const auto k = static_cast<unsigned> (index);
    // Puts the point at mid height and keeps its x. At a height of 200 that is y = 100, which
    // sendPoint turns into 0.5.
    point->SetCenteredPosition (point->GetCenterX(), getHeight() / 2);
    {
        // The block limits the gesture object's lifetime to the one value sent.
        DeclarativeUI::ParameterGesture reset (*this);
        reset.Begin (mPointIds[k]);
        sendPoint (k);
    }
    repaintAroundPoint (k);
}

//==============================================================================
// Mouse, labels, cursor

void MultiPointEnvelopEditor::mouseDown (const juce::MouseEvent& e)
{
    SmartComponent::mouseDown (e);
    if (! e.mods.isLeftButtonDown() || ! mRules.CanAddPoint())
        return;
    DeclarativeUI::ParameterGesture click (*this);
    click.Begin (clickEditIds());
    AddPoint (e.x, e.y);
    // The values are read from the handles by slot, so this waits until AddPoint has sorted them.
    NotifyActiveParameters();
}

void MultiPointEnvelopEditor::mouseMove (const juce::MouseEvent& e)
{
    UpdateLabels (e.x, e.y);
}

std::string MultiPointEnvelopEditor::limitTimeValue (float seconds)
{
    if (seconds < 10.0f)
        return fixed (static_cast<double> (seconds) * 1000.0, 0) + " ms";
    return fixed (static_cast<double> (seconds), 3) + " s";
}

void MultiPointEnvelopEditor::UpdateLabels (int x, int y)
{
    if (mXLabel != nullptr)
    {
        // At a width of 400 and a range from 0 to 40, x = 100 is a quarter of the way, so the
        // label reads "Time: 10.000 s".
        const float fraction = getWidth() == 0 ? 0.0f : static_cast<float> (x) / static_cast<float> (getWidth());
        mXLabel->SetText ("Time: " + limitTimeValue (mMinX + (mMaxX - mMinX) * fraction));
        mXLabel->repaint();
    }
    if (mYLabel != nullptr)
    {
        const float fraction = getHeight() == 0 ? 0.0f : static_cast<float> (y) / static_cast<float> (getHeight());
        // Screen y grows downwards, hence the minus sign: for a range from -1 to 1 and a height of
        // 200, y = 50 gives -(-1 + 2 * 0.25) = 0.5.
        float value = -(mMinY + (mMaxY - mMinY) * fraction);
        // A negative zero compares equal to 0, so the assignment replaces it and drops the sign.
        if (value == 0.0f)
            value = 0.0f; // never "-0.00"
        mYLabel->SetText ("Value: " + fixed (static_cast<double> (value), 2));
        mYLabel->repaint();
    }
}

// mCursorRate is both the timer's period and the time added per tick, and the position is in
// pixels. At 20 ms, 400 pixels and a "max-x" of 40, a tick adds 20 * 400 / 40000 = 0.2. Nothing
// stops the cursor at the right edge: it runs on until the play state is no longer above 0.
void MultiPointEnvelopEditor::timerCallback()
{
    const auto w = static_cast<float> (getWidth());
    if (mMaxX > 0.0f)
        mCursorPosition += mCursorRate * w / (1000.0f * mMaxX);
    if (mCursorLabel != nullptr)
    {
        const float fraction = getWidth() == 0 ? 0.0f : mCursorPosition / w;
        mCursorLabel->SetText ("Cursor: " + limitTimeValue (mMinX + (mMaxX - mMinX) * fraction));
        mCursorLabel->repaint();
    }
    repaint();
}

// The labels are found by name, so an editor called "env" looks for "env_XLabel" and its siblings.
// If the parent has no x label, the search in the grandparent replaces all three pointers,
// including a y or cursor label already found.
void MultiPointEnvelopEditor::findLabels()
{
    const auto find = [this] (const DeclarativeUI::SmartComponent* where)
    {
        const auto name = getName().toStdString();
        mXLabel = where->GetChild (name + "_XLabel", true, 0);
        mYLabel = where->GetChild (name + "_YLabel", true, 0);
        mCursorLabel = where->GetChild (name + "_CursorLabel", true, 0);
    };
    const auto* parent = dynamic_cast<DeclarativeUI::SmartComponent*> (getParentComponent());
    if (parent == nullptr)
        return;
    find (parent);
    if (mXLabel == nullptr)
        if (const auto* grandparent = dynamic_cast<DeclarativeUI::SmartComponent*> (parent->getParentComponent()))
            find (grandparent);
}

void MultiPointEnvelopEditor::InitAfterAllGUILoaded (DeclarativeUI::SmartComponent*)
{
    // Labels written after the editor in the description exist only now.
    if (mXLabel == nullptr && mYLabel == nullptr && mCursorLabel == nullptr)
        findLabels();
}

void MultiPointEnvelopEditor::UpdateAfterChildrenLoading()
{
    // The height at loading is the one at which the curve has its nominal line width. DrawCurve
    // scales from it.
    mReferenceHeight = getHeight();
    findLabels();
    // What the parameters hold when the editor opens.
    for (const auto id : mPointIds)
        UpdateViewFromModel (id);
    for (const auto id : mSegmentIds)
        UpdateViewFromModel (id);
    // The count comes after the points, because applying it pins and sorts them and so needs their
    // stored positions in place.
    if (mLastActiveId != 0)
        UpdateViewFromModel (mLastActiveId);
    UpdateViewFromModel (mPlayStateId);
    // Needed where no count parameter is listed, since then nothing before this has pinned, sorted
    // or shown the points.
    ApplyPointsConstraint (true);
    UpdateAllActiveSegment (activeCount());
}

void MultiPointEnvelopEditor::BoundsChanged()
{
    // The segment handles are placed from the points' centres, so the points have to follow the
    // new size first.
    for (auto& point : mPoints)
        point->UpdateToRelCoords();
    UpdateAllActiveSegment (activeCount());
    SmartComponent::BoundsChanged();
}

float MultiPointEnvelopEditor::CurveY (float x, float x1, float y1, float x2, float y2, float tension)
{
    return MultiPointEnvelopeRules::CurveY (x, x1, y1, x2, y2, tension);
}

void MultiPointEnvelopEditor::DrawCurve (juce::Graphics& g) const
{
    const auto w = static_cast<float> (getWidth());
    const auto h = static_cast<float> (getHeight());
    juce::Path path;
    // The lead-in begins left of the visible area, so the start of the stroke and the left side of
    // the fill stay out of sight.
    path.startNewSubPath (-100.0f, h);
    path.lineTo (-50.0f, static_cast<float> (mPoints[0]->GetCenterY()));
    g.setColour (mSegmentColour);
    for (unsigned i = 0; i < activeCount() && i + 1 < mPoints.size(); ++i)
    {
        const auto& a = *mPoints[i];
        const auto& b = *mPoints[i + 1];
        if (! b.isVisible() || a.getX() < -kHalfPoint || b.getX() < -kHalfPoint)
            break;
        const auto x1 = static_cast<float> (a.GetCenterX());
        const auto y1 = static_cast<float> (a.GetCenterY());
        const auto x2 = static_cast<float> (b.GetCenterX());
        const auto y2 = static_cast<float> (b.GetCenterY());
        // A vertical jump has no width to step through, so it is drawn as a line of its own and
        // the path goes on with the next segment.
        if (x1 == x2)
        {
            g.drawLine (x1, y1, x1, y2, 2.0f);
            continue;
        }
        const float tension = i < mSegments.size() ? mSegments[i]->GetTension() : 0.0f;
        // One vertex per pixel column, with x2 included. From 100 to 103 this makes four vertices,
        // placed at 101 to 104 because of the added 1.
        for (float x = x1; x <= x2; x += 1.0f)
            path.lineTo (x + 1.0f, CurveY (x, x1, y1, x2, y2, tension));
    }
    // A height grown from 200 to 400 doubles the widths from 4 and 32 to 8 and 64. Without a
    // recorded height the scale is 1.
    const float scale = mReferenceHeight > 0 ? h / static_cast<float> (mReferenceHeight) : 1.0f;
    CSingleton<ALookAndFeel>::getInstance()->StrokePathWithGlow (g, path, 4.0f * scale, 32.0f * scale, mSegmentColour);
    // The path is closed along the bottom after the stroke, so the fill gets a closed shape while
    // the glow does not trace the lower edge.
    path.lineTo (w, h);
    path.closeSubPath();
    g.setGradientFill (
        juce::ColourGradient (mSegmentColour.withAlpha (0.6f), 0.0f, 0.0f, mSegmentColour.withAlpha (0.05f), 0.0f, h, false));
    g.fillPath (path);
}

void MultiPointEnvelopEditor::cpaint (juce::Graphics& g) const
{
    SmartComponent::cpaint (g);
    const auto w = static_cast<float> (getWidth());
    const auto h = static_cast<float> (getHeight());
    const float dashes[] = {6.0f, 6.0f};
    g.setColour (mSegmentColour);
    g.drawLine (0.0f, static_cast<float> (getHeight() / 2), w, static_cast<float> (getHeight() / 2));
    g.setColour (juce::Colour (115, 115, 115));
    // Rounded down to whole pixels: a height of 200 gives 25. Row 4 is left out below because the
    // solid centre line already stands there, at 100.
    const int step = getHeight() / 8;
    for (int i : {1, 2, 3, 5, 6, 7, 8})
        g.drawDashedLine (juce::Line<float> (0.0f, static_cast<float> (i * step), w, static_cast<float> (i * step)),
                          dashes, 2, 1.0f);
    // One line per unit of x: 400 pixels over a "max-x" of 40 puts them 10 pixels apart. The test
    // keeps the division valid, and the limit of 10000 bounds the work of a paint when the range
    // is huge.
    if (mMaxX > 0.0f)
        for (int b = 1; static_cast<float> (b) < mMaxX && b < 10000; ++b)
        {
            const float x = w / mMaxX * static_cast<float> (b);
            g.drawDashedLine (juce::Line<float> (x, 0.0f, x, h), dashes, 2, 1.0f);
        }
    if (mCursorPosition > -1.0f)
    {
        g.setColour (mCursorColour);
        g.fillRect (static_cast<int> (mCursorPosition), 0, mCursorWidth, getHeight());
    }
    if (! mPoints.empty())
        DrawCurve (g);
}

//==============================================================================
// Segment handle

MultiPointEnvelopEditor::BendableSegment::BendableSegment (MultiPointEnvelopEditor& editor, unsigned index)
    : SmartComponent ("MultiPointEnvelopEditorSegment" + std::to_string (index))
    , mEditor (editor)
    , mIndex (index)
    , mCanvas (*this, editor)
{
    setMouseCursor (juce::MouseCursor::UpDownResizeCursor);
    setBounds (0, 0, kSegmentAnchorWidth, kSegmentAnchorHeight);
}

// The handle keeps no tension of its own. The value lives in the editor's rules under this index,
// so handle, curve and sent parameter agree on it.
void MultiPointEnvelopEditor::BendableSegment::SetTension (float tension)
{
    mEditor.mRules.SetTension (mIndex, tension);
}

float MultiPointEnvelopEditor::BendableSegment::GetTension() const
{
    return mEditor.mRules.GetTension (mIndex);
}

void MultiPointEnvelopEditor::BendableSegment::mouseDown (const juce::MouseEvent& e)
{
    SmartComponent::mouseDown (e);
    if (! e.mods.isLeftButtonDown())
        return;
    mDownTopLeft = getPosition();
    // This handle has no numbered points, so it passes -1 and mouseDrag asks IsPressed() instead
    // of comparing an index.
    mCanvas.Press (-1, std::vector<unsigned>{mEditor.mSegmentIds[mIndex]});
}

void MultiPointEnvelopEditor::BendableSegment::mouseDrag (const juce::MouseEvent& e)
{
    SmartComponent::mouseDrag (e);
    if (! e.mods.isLeftButtonDown() || ! mCanvas.IsPressed() || mIndex + 1 >= mEditor.mPoints.size())
        return;
    const int y1 = mEditor.mPoints[mIndex]->GetCenterY();
    const int y2 = mEditor.mPoints[mIndex + 1]->GetCenterY();
    if (mEditor.mPoints[mIndex]->getY() == mEditor.mPoints[mIndex + 1]->getY())
        return;
    // The whole travel since the press is added to the starting position, so clamped steps leave
    // no error behind when the pointer comes back. The centre stays between the two points: for
    // heights 50 and 150, a wanted 170 becomes 150.
    const int wanted = juce::jlimit (std::min (y1, y2), std::max (y1, y2),
                                     mDownTopLeft.y + e.getOffsetFromDragStart().y + kHalfAnchorHeight);
    setTopLeftPosition (getX(), wanted - kHalfAnchorHeight);
    // Called after the move, since it works out the tension from the handle's new top.
    mEditor.SegmentPositionChanged (mIndex, false);
}

void MultiPointEnvelopEditor::BendableSegment::mouseUp (const juce::MouseEvent& e)
{
    SmartComponent::mouseUp (e);
    mCanvas.Release();
}

void MultiPointEnvelopEditor::BendableSegment::mouseDoubleClick (const juce::MouseEvent&)
{
    // Set first, because the handle's place and the value sent are both taken from the stored
    // tension.
    SetTension (0.0f);
    mEditor.UpdateSegment (mIndex);
    {
        DeclarativeUI::ParameterGesture reset (mEditor);
        reset.Begin (mEditor.mSegmentIds[mIndex]);
        mEditor.sendBend (mIndex);
    }
    mEditor.repaint();
}

void MultiPointEnvelopEditor::BendableSegment::cpaint (juce::Graphics& g) const
{
    g.setColour (mEditor.GetSegmentColor().brighter (0.4f));
    juce::Path arrows;
    // Two small shapes, the upper one narrowing upwards and the lower one downwards, show that the
    // handle moves vertically.
    arrows.addQuadrilateral (10.0f, 11.0f, 11.0f, 11.0f, 14.0f, 14.0f, 7.0f, 14.0f);
    arrows.addQuadrilateral (7.0f, 21.0f, 14.0f, 21.0f, 11.0f, 24.0f, 10.0f, 24.0f);
    g.fillPath (arrows);
}

} // namespace JuceQuorvelLib
} // namespace Quorvel
