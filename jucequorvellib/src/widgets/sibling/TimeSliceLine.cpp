/*
 * Turns a flat list of 803 parameter ids into a row of draggable handles and turns gestures on
 * them back into parameter writes. UpdateViewFromModel finds which block of the list an id belongs
 * to, updates the cached times or flags, and moves or rebuilds the handles. Each handle's x is
 * built on its predecessor's centre, so positions are worked out from left to right. Gestures and
 * slots write normalised values through write(). The cached delays and spans change in
 * UpdateViewFromModel alone, so a written time shows once its entry comes back there.
 */
#include "widgets/sibling/TimeSliceLine.h"

#include "CException.h"
#include "CLog.h"
#include "DeclarativeUI/ParameterValues.h"
#include "DeclarativeUI/ParametersAttributes.h"
#include "DeclarativeUI/UIBuilderUtils.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace Quorvel
{
namespace Harmonelle
{
using JuceQuorvelLib::DraggablePoint;
using namespace JuceQuorvelLib::DeclarativeUI;
using JuceQuorvelLib::IParameterController;

const std::string TimeSliceLine::sTagNode = "timesliceline";
const std::string TimeSliceLine::sAttr_MaxTime = "max_time";
const std::string TimeSliceLine::sSignal_FrameChanged = "FramChanged";
const std::string TimeSliceLine::sSlot_StoreSlice = "StoreSlice";
const std::string TimeSliceLine::sSlot_PasteSlice = "PasteSlice";
const std::string TimeSliceLine::sSlot_DeleteSlice = "DeleteSlice";
const std::string TimeSliceLine::sSlot_ResetSelectedSlice = "ResetSelectedSlice";

namespace
{
const juce::Colour kPointColour (0xFF46FFED);
const juce::Colour kLineColour (0xFF6551D0);

int roundedPixels (float pixels)
{
    return static_cast<int> (std::roundf (pixels));
}

// Splits the range 0 to 1 into 51 equal bins. It undoes the slice / 50 that SelectSlice writes:
// slice 25 is stored as 0.5, and 0.5 * 51 = 25.5 truncates to 25. Slice 50 is stored as 1.0, which
// gives 51 and needs the clamp to come back as 50.
int sliceOfPosition (float normalised)
{
    return std::clamp (static_cast<int> (normalised * static_cast<float> (TimeSliceLine::kSliceCount)), 0,
                       TimeSliceLine::kSliceCount - 1);
}
} // namespace

// Reads b[0] to b[8] without a check, so the caller must pass at least nine ids. The order of the
// pushes has to match the kEntry constants: 2 single ids, 3 * 51 per slice, 51 * 12 blocks and 3 *
// 12 per partial make 803.
std::vector<unsigned> TimeSliceLine::ExpandParamIds (const std::vector<std::uint32_t>& b)
{
    std::vector<unsigned> ids;
    ids.reserve (kEntryCount);
    ids.push_back (b[0]);
    ids.push_back (b[1]);
    for (unsigned base : {b[2], b[3], b[4]})
        for (unsigned s = 0; s < kSliceCount; ++s)
            ids.push_back (base + s);
    // The blocks are numbered partial by partial, with 51 slices in a row for each; BlockEntry
    // relies on this order.
    for (unsigned k = 0; k < kSliceCount * kPartialCount; ++k)
        ids.push_back (b[5] + k);
    for (unsigned base : {b[6], b[7], b[8]})
        for (unsigned p = 0; p < kPartialCount; ++p)
            ids.push_back (base + p);
    jassert (ids.size() == kEntryCount);
    return ids;
}

TimeSliceLine* TimeSliceLine::Create (const void* node, const std::string& title, const SShared& shared)
{
    const auto parameter = JuceQuorvelLib::GetParameterAttribute (node, title, shared);
    const auto* maxTime = JuceQuorvelLib::AsXmlNode (node)->first_attribute (sAttr_MaxTime.c_str());
    if (maxTime == nullptr)
        throw CException ("[TimeSliceLine] missing mandatory max_time attribute", __FILE__, __LINE__);
    // Every entry of the line is computed from the nine bases: with fewer the
    // line would address parameters of someone else.
    RequireParameterCount (parameter.ids.size(), kBaseIdCount, "[TimeSliceLine] " + title,
                           "nine base parameters");
    return new TimeSliceLine (title, shared.mParamControllerGenerator, ExpandParamIds (parameter.ids),
                              JuceQuorvelLib::ElementAttributes (JuceQuorvelLib::AsXmlNode (node), title, shared)
                                  .Leniently()
                                  .Int (maxTime));
}

TimeSliceLine::TimeSliceLine (const std::string& title, const IParameterControllerGenerator* generator,
                              const std::vector<unsigned>& paramIds, int maxTime)
    : SmartComponent (title)
    , IViewControlled (generator, paramIds, this)
    , mMaxTime (maxTime)
    , mParamIds (paramIds)
    , mSlices (kSliceCount)
    , mUsedSlices (kSliceCount, false)
    , mClipboard (new std::uint8_t[kSliceBlockSize]())
{
    // idOf indexes the list without a check, so any other length is refused before the first
    // lookup below.
    if (mParamIds.size() != kEntryCount)
        throw CException ("[TimeSliceLine] " + title + " needs " + std::to_string (kEntryCount) + " parameters",
                          __FILE__, __LINE__);
    RegisterSignal (sSignal_FrameChanged, e_void_void, &mFrameChangedSignal);
    RegisterSlot (sSlot_StoreSlice, std::function<void()> ([this]
                                                           { StoreCurrentSlice(); }));
    RegisterSlot (sSlot_PasteSlice, std::function<void()> ([this]
                                                           { PasteSlice(); }));
    RegisterSlot (sSlot_DeleteSlice, std::function<void()> ([this]
                                                            { DeleteCurrentSlice(); }));
    RegisterSlot (sSlot_ResetSelectedSlice, std::function<void()> ([this]
                                                                   { ResetSelectedSlice(); }));
    // One mapping, taken from the first delay parameter, converts the delays and spans of all
    // slices.
    mTimeMapping = GetParameterController (idOf (kEntryDelay))->GetMapping();
}

TimeSliceLine::~TimeSliceLine()
{
    removeHandles();
}

//==============================================================================
float TimeSliceLine::valueOf (int entry) const
{
    return GetParameterController (idOf (entry))->GetValue();
}

int TimeSliceLine::discreteValueOf (int entry) const
{
    return GetParameterController (idOf (entry))->GetDiscreteValue();
}

int TimeSliceLine::discreteCountOf (int entry) const
{
    return GetParameterController (idOf (entry))->GetNbDiscreteValue();
}

void TimeSliceLine::write (int entry, float normalised, bool echo)
{
    NotifyControllerThatOneParameterChange (idOf (entry), normalised, echo);
}

// The partial counts from 1, so partial 1, slice 0 gives 104 + 51 = 155, the first block entry,
// and partial 12, slice 50 gives 104 + 612 + 50 = 766, the last. Callers must test for -1 before
// they pass the result to idOf.
int TimeSliceLine::BlockEntry (int partial, int slice)
{
    if (partial < 1 || partial > kPartialCount || slice < 0 || slice >= kSliceCount)
        return -1;
    return kEntrySpan + kSliceCount * partial + slice;
}

// The full width stands for mMaxTime: at a width of 1000 and a maximum of 200, 50 pixels are a
// time of 10. A line without width yet gives 0 instead of dividing by zero.
float TimeSliceLine::timeOf (float dx) const
{
    return getWidth() > 0 ? static_cast<float> (mMaxTime) * dx / static_cast<float> (getWidth()) : 0.0f;
}

// Inverse of timeOf, rounded to whole pixels, so a time read back from handle positions can differ
// slightly from the stored one.
int TimeSliceLine::pixelsOf (float time) const
{
    return mMaxTime != 0 ? roundedPixels (static_cast<float> (getWidth()) * time / static_cast<float> (mMaxTime)) : 0;
}

float TimeSliceLine::heightScale() const
{
    // Before a height was recorded the handles keep their designed size.
    return mReferenceHeight > 0 ? static_cast<float> (getHeight()) / static_cast<float> (mReferenceHeight) : 1.0f;
}

// Integer arithmetic, so the multiplication comes first: with a reference height of 200 and a
// height of 100 this is 60 * 100 / 200 = 30, while dividing first would give 0.
int TimeSliceLine::pointSize() const
{
    return mReferenceHeight > 0 ? 60 * getHeight() / mReferenceHeight : 60;
}

int TimeSliceLine::anchorSize() const
{
    return mReferenceHeight > 0 ? 54 * getHeight() / mReferenceHeight : 54;
}

// Null for an index without a handle, which SelectSlice relies on when the old selection has no
// point any more. The line keeps ownership, and the pointer dies at the next rebuild.
DraggablePoint* TimeSliceLine::GetSlicePoint (int index) const
{
    return index >= 0 && index < GetPointCount() ? mSlicePoints[static_cast<std::size_t> (index)].get() : nullptr;
}

DraggablePoint* TimeSliceLine::GetDelayAnchor (int index) const
{
    return index >= 0 && index < GetAnchorCount() ? mDelayAnchors[static_cast<std::size_t> (index)].get() : nullptr;
}

// Detaches the handles from the component before clear() destroys them. Pointers to handles
// obtained earlier are invalid afterwards.
void TimeSliceLine::removeHandles()
{
    for (auto& point : mSlicePoints)
        removeChildComponent (point.get());
    for (auto& anchor : mDelayAnchors)
        removeChildComponent (anchor.get());
    mSlicePoints.clear();
    mDelayAnchors.clear();
}

//==============================================================================
void TimeSliceLine::UpdateAfterChildrenLoading()
{
    mReferenceHeight = getHeight();
    mPartial = discreteValueOf (kEntryPartial);
}

void TimeSliceLine::BoundsChanged()
{
    SmartComponent::BoundsChanged();
    // Takes the first usable height as reference if none was recorded when loading finished.
    if (mReferenceHeight <= 0 && getHeight() > 0)
        mReferenceHeight = getHeight();
    UpdateSlicePointsPositions (0);
    // Handles get their size when they are created, so a rebuild is what fits them to the new
    // height.
    UpdateAllSlices();
}

void TimeSliceLine::UpdateViewFromModel (unsigned paramId)
{
    const auto found = std::find (mParamIds.begin(), mParamIds.end(), paramId);
    if (found == mParamIds.end())
        return;
    // The position in the list is the entry number. The tests below run from the highest block
    // down, so each one needs just the lower bound of its range.
    const int n = static_cast<int> (found - mParamIds.begin());

    if (n >= kEntryPlayingFraction)
    {
        // Entry 779 belongs to partial 1, hence the subtraction of 778. Values for other partials
        // are ignored, and entries from 791 on change no state here.
        if (n < kEntryPartialSlice && n - (kEntryPlayingFraction - 1) == mPartial)
            mPlayingFraction = valueOf (n);
    }
    else if (n >= kEntryPlayingPosition)
    {
        if (n - (kEntryPlayingPosition - 1) == mPartial)
            mPlayingSlice = sliceOfPosition (valueOf (n));
    }
    else if (n >= kEntryBlocks)
    {
        return; // the blocks are copied, never shown
    }
    else if (n >= kEntrySpan)
    {
        mSlices[static_cast<std::size_t> (n - kEntrySpan)].span =
            mTimeMapping.ScaleNormalized (std::clamp (valueOf (n), 0.0f, 1.0f));
        // A changed time shifts this slice and those behind it, while earlier points stay where
        // they are.
        UpdateSlicePointsPositions (n - kEntrySpan);
    }
    else if (n >= kEntryDelay)
    {
        mSlices[static_cast<std::size_t> (n - kEntryDelay)].delay =
            mTimeMapping.ScaleNormalized (std::clamp (valueOf (n), 0.0f, 1.0f));
        UpdateSlicePointsPositions (n - kEntryDelay);
    }
    else if (n >= kEntryUsed)
    {
        mUsedSlices[static_cast<std::size_t> (n - kEntryUsed)] = valueOf (n) == 1.0f;
        UpdateAllSlices();
    }
    else if (n == kEntrySelectedSlice)
    {
        // The value has just come from this parameter, so it is not propagated back to it.
        SelectSlice (static_cast<unsigned> (std::max (0, discreteValueOf (n))), false);
    }
    else
    {
        // A new partial brings its own remembered slice: partial 3 reads entry 793. Without a
        // valid partial the selection falls back to slice 0. The signal goes out last, when
        // partial and selection are both up to date.
        mPartial = discreteValueOf (kEntryPartial);
        const int slice = hasPartial() ? sliceOfPosition (valueOf (kEntryPartialSlice - 1 + mPartial)) : 0;
        SelectSlice (static_cast<unsigned> (slice), true);
        mFrameChangedSignal();
    }
    repaint();
}

//==============================================================================
void TimeSliceLine::UpdateAllSlices()
{
    removeHandles();
    // Stops at the first unused slice, so used flags 1, 1, 0, 1 give two points. Each x depends on
    // the point added just before it.
    for (int s = 0; s < kSliceCount && mUsedSlices[static_cast<std::size_t> (s)]; ++s)
        AddSlicePoint (GetXFromIndex (s));
    // The new handles carry no highlight, so the selection is applied again.
    SelectSlice (static_cast<unsigned> (GetPointCount() > 0 ? mSelectedSlice : 0), true);
}

bool TimeSliceLine::AddSlicePoint (int x)
{
    // A new point always goes at the end: slices of no duration share an x
    // with their predecessor, and searching by x would give them its index.
    const int i = GetPointCount();
    if (i >= kSliceCount || static_cast<int> (GetIndexFromX (x)) > i)
    {
        logger().buildLog ("parameters", eLogError, "TimeSliceLine : trying to add a point at an invalid index : ", i);
        return false;
    }
    const int y = getHeight() / 2;
    auto point = std::make_unique<DraggablePoint> ("TimeSliceDragPoint" + std::to_string (i), this, i,
                                                   juce::Point<int> (x, y), pointSize());
    point->SetColor (kPointColour);
    addAndMakeVisible (point.get());
    mSlicePoints.push_back (std::move (point));

    // Every point but the first has an anchor that marks the end of its delay, so n points have n
    // - 1 anchors. The anchor of slice i carries index i - 1, that of the point its delay starts
    // from.
    if (i > 0)
    {
        const float delay = mSlices[static_cast<std::size_t> (i)].delay;
        const int ax = GetXFromIndex (i - 1) + pixelsOf (delay);
        auto anchor = std::make_unique<DraggablePoint> ("TimeSliceDragDelayAnchor" + std::to_string (i - 1), this,
                                                        i - 1, juce::Point<int> (ax, y), anchorSize());
        anchor->SetColor (kLineColour);
        anchor->mShape = DraggablePoint::Square;
        anchor->SetFill (true);
        // Added without being shown, because an anchor is visible just for a delay above zero.
        addChildComponent (anchor.get());
        anchor->setVisible (delay > 0.0f);
        mDelayAnchors.push_back (std::move (anchor));
    }
    return true;
}

void TimeSliceLine::UpdateSlicePointsPositions (int first)
{
    const int y = getHeight() / 2;
    // Must run upwards, since GetXFromIndex reads the centre of the point before, which has to be
    // in its new place already.
    for (int i = std::max (first, 0); i < GetPointCount(); ++i)
    {
        auto& point = *mSlicePoints[static_cast<std::size_t> (i)];
        if (i > 0)
            point.SetX (GetXFromIndex (i));
        point.SetY (y);
    }
    // Here k is the slice whose delay is shown, and its anchor sits at k - 1. This loop follows
    // the first because anchors are placed from the points.
    for (int k = std::max (first, 1); k - 1 < GetAnchorCount(); ++k)
    {
        auto& anchor = *mDelayAnchors[static_cast<std::size_t> (k - 1)];
        const float delay = mSlices[static_cast<std::size_t> (k)].delay;
        anchor.setVisible (delay > 0.0f);
        anchor.SetCenteredPosition (GetXFromIndex (k - 1) + pixelsOf (delay), y);
    }
}

// Slice 0 is fixed at x = 0. A slice equal to the point count is allowed, because UpdateAllSlices
// asks for the position of a point before it exists. With the predecessor at 100, a delay of 30
// pixels and a span of 20, the result is 150.
int TimeSliceLine::GetXFromIndex (int slice) const
{
    if (slice <= 0)
        return 0;
    if (slice > GetPointCount())
    {
        logger().buildLog ("gui", eLogError,
                           "TimeSliceLine : Non zero point has no predecessor, unable to find x position, index : ", slice);
        return 0;
    }
    const auto& times = mSlices[static_cast<std::size_t> (slice)];
    return mSlicePoints[static_cast<std::size_t> (slice - 1)]->GetCenterX() + pixelsOf (times.delay + times.span);
}

// With centres at 0, 100 and 250, x = 100 gives 1, x = 120 gives 2 and x = 300 gives 3.
unsigned TimeSliceLine::GetIndexFromX (int x) const
{
    for (std::size_t i = 0; i < mSlicePoints.size(); ++i)
        if (mSlicePoints[i]->GetCenterX() >= x)
            return static_cast<unsigned> (i);
    return static_cast<unsigned> (mSlicePoints.size());
}

// setSize keeps the top left corner, so the centre is restored afterwards. Later slices are placed
// from that centre and would drift otherwise.
void TimeSliceLine::ResizePoint (DraggablePoint& point, int size)
{
    const auto centre = point.GetCenterPosition();
    point.setSize (size, size);
    point.SetCenteredPosition (centre.x, centre.y);
}

// Moves the highlight and stores the slice for the current partial, even when propagate is false.
// That flag governs just the shared selected-slice parameter.
void TimeSliceLine::SelectSlice (unsigned slice, bool propagate)
{
    const int previous = mSelectedSlice;
    mSelectedSlice = static_cast<int> (std::min (slice, static_cast<unsigned> (kSliceCount - 1)));
    if (auto* point = GetSlicePoint (previous))
    {
        point->SetCircleAround (false);
        point->SetFill (false);
        point->repaint();
    }
    if (auto* point = GetSlicePoint (mSelectedSlice))
    {
        point->SetCircleAround (true);
        point->SetFill (true);
        ResizePoint (*point, pointSize());
        point->repaint();
    }
    if (hasPartial())
        write (kEntryPartialSlice - 1 + mPartial, static_cast<float> (mSelectedSlice) / 50.0f, false);
    if (propagate)
    {
        // The divisor comes from the parameter's own number of steps: with 51 of them slice 10
        // becomes 10 / 50 = 0.2. A parameter with one step or none gets 0 instead of a division by
        // zero.
        const int n = discreteCountOf (kEntrySelectedSlice);
        write (kEntrySelectedSlice, n - 1 <= 0 ? 0.0f : static_cast<float> (mSelectedSlice) / static_cast<float> (n - 1),
               true);
    }
}

//==============================================================================
void TimeSliceLine::mouseDown (const juce::MouseEvent& e)
{
    SmartComponent::mouseDown (e);
    AddNewSlice (e.x);
}

// The click falls between points i - 1 and i. It is refused when there are no points, when it is
// at or left of the first one, or when slice 50 is used and no room is left.
bool TimeSliceLine::AddNewSlice (int x)
{
    const int count = GetPointCount();
    const int i = static_cast<int> (GetIndexFromX (x));
    if (count == 0 || i == 0 || mUsedSlices[kSliceCount - 1])
        return false;
    const float maxTime = GetMaxSliceTime();
    const float t = timeOf (static_cast<float> (x - mSlicePoints[static_cast<std::size_t> (i - 1)]->GetCenterX()));

    if (i >= count)
    {
        // The times go out before the used flag, because an update of that flag rebuilds the
        // handles from the cached times.
        write (kEntryDelay + i, mTimeMapping.NormalizeFloat (0.0f), true);
        write (kEntrySpan + i, mTimeMapping.NormalizeFloat (std::min (t, maxTime)), true);
        write (kEntryUsed + i, 1.0f, true);
        SelectSlice (static_cast<unsigned> (i), true);
        return true;
    }

    // Inserting moves the current partial's blocks: without a partial there is
    // nothing that could move with the times.
    if (! hasPartial())
        return false;
    // The time up to the next point is split at the click. If slice i has delay 30 and span 20 and
    // the click is 40 after its predecessor, then t = 40 and u = 10. The new slice gets delay 20
    // and span 20, the old one delay 0 and span 10, so the next point stays at 50.
    const float d = mSlices[static_cast<std::size_t> (i)].span;
    const float u = timeOf (static_cast<float> (mSlicePoints[static_cast<std::size_t> (i)]->GetCenterX() - x));
    // Runs from the last slice down, so no block is overwritten before it has been copied on.
    for (int k = count - 1; k >= i; --k)
        CopySlice (k, k + 1);
    writeDelay (i, std::max (0.0f, t - d));
    writeSpan (i, std::min (t, d));
    writeDelay (i + 1, 0.0f);
    writeSpan (i + 1, std::min (maxTime, u));
    UpdateAllSlices();
    SelectSlice (static_cast<unsigned> (i), true);
    return true;
}

void TimeSliceLine::HandleMouseDrag (DraggablePoint* point, int index, juce::Point<int> position)
{
    const int y = getHeight() / 2;
    const float maxTime = GetMaxSliceTime();
    // Points and anchors report through the same callback with overlapping indices, so the pointer
    // decides which kind was dragged.
    const bool isAnchor = std::find_if (mDelayAnchors.begin(), mDelayAnchors.end(),
                                        [point] (const auto& a)
                                        { return a.get() == point; })
        != mDelayAnchors.end();
    if (isAnchor)
    {
        const int k = index;
        if (k < 0 || k + 1 >= GetPointCount())
            return;
        const float xk = static_cast<float> (GetXFromIndex (k));
        const float width = static_cast<float> (std::max (1, getWidth()));
        // Keeps the anchor between point k and the longest allowed delay. With xk = 300, a width
        // of 1000 and a maximum time of 200, dragging to 350 writes a delay of 200 * 50 / 1000 =
        // 10 for slice k + 1.
        const float ax = std::min (xk + maxTime * width / static_cast<float> (std::max (1, mMaxTime)),
                                   std::max (static_cast<float> (position.x), xk));
        writeDelay (k + 1, static_cast<float> (mMaxTime) * (ax - xk) / width);
        point->SetCenteredPosition (roundedPixels (ax), y);
        return;
    }

    const int i = index;
    // The first point is fixed at the start of the line and cannot be dragged.
    if (i <= 0 || i >= GetPointCount())
        return;
    const int previousX = mSlicePoints[static_cast<std::size_t> (i - 1)]->GetCenterX();
    // The point may not pass its neighbours, which keeps the points in slice order.
    int x = std::max (position.x, previousX);
    if (i + 1 < GetPointCount())
        x = std::min (x, mSlicePoints[static_cast<std::size_t> (i + 1)]->GetCenterX());
    const float total = timeOf (static_cast<float> (x - previousX));
    float delay = mSlices[static_cast<std::size_t> (i)].delay;
    // Dragging changes the span first and the delay stays: with delay 10 and a total of 25 the
    // span becomes 15. If the total falls to 6, the span is 0 and the delay shrinks to 6. At the
    // longest span the point stops moving right.
    float span = total - delay;
    if (span >= maxTime)
    {
        span = maxTime;
        x = previousX + pixelsOf (maxTime + delay);
    }
    else if (span < 0.0f)
    {
        delay = total;
        span = 0.0f;
    }
    writeDelay (i, delay);
    writeSpan (i, span);
    point->SetCenteredPosition (x, y);
}

void TimeSliceLine::HandleMouseDown (DraggablePoint* point, int index, juce::Point<int>, const juce::MouseEvent&)
{
    const bool isAnchor = std::find_if (mDelayAnchors.begin(), mDelayAnchors.end(),
                                        [point] (const auto& a)
                                        { return a.get() == point; })
        != mDelayAnchors.end();
    // An anchor with index 2 shows the delay of slice 3, so that slice is selected.
    SelectSlice (static_cast<unsigned> (std::max (0, isAnchor ? index + 1 : index)), true);
}

void TimeSliceLine::HandleMouseEnter (DraggablePoint* point, int index, const juce::MouseEvent&)
{
    if (index != mSelectedSlice)
        ResizePoint (*point, static_cast<int> (static_cast<float> (pointSize()) * 1.4f));
}

void TimeSliceLine::HandleMouseExit (DraggablePoint* point, int, const juce::MouseEvent&)
{
    ResizePoint (*point, pointSize());
}

//==============================================================================
bool TimeSliceLine::CopySlice (int from, int to)
{
    const int count = GetPointCount();
    // Writing to the slot directly behind the last point is allowed, as inserting shifts the last
    // slice there.
    if (from >= count || to > count || to < 0 || from < -1)
        return false;
    // Without a chosen partial, or past the last slice, there is no block of
    // ours to write: the entry would land on a time or playing parameter.
    const int target = BlockEntry (mPartial, to);
    // The copy buffer has no entry, so 0 stands in just to pass the test for a valid source.
    const int source = from == -1 ? 0 : BlockEntry (mPartial, from);
    if (target < 0 || source < 0)
        return false;

    // Until a slice has been stored mClipboardSize is 0, so the size test below refuses the paste.
    IParameterController::Data block{mClipboard.get(), static_cast<unsigned> (mClipboardSize)};
    if (from != -1)
        block = GetParameterController (idOf (source))->GetData();
    if (block.first == nullptr || block.second != kSliceBlockSize)
        return false;
    // The source may be the controller's own storage of a block we overwrite below.
    std::uint8_t copy[kSliceBlockSize];
    std::memcpy (copy, block.first, kSliceBlockSize);
    GetParameterController (idOf (target))->NotifyController (IParameterController::Data{copy, kSliceBlockSize}, false);

    write (kEntryUsed + to, 1.0f, false);
    // Set by hand along with the write. The handles are not rebuilt here; AddNewSlice does that
    // once after all its copies.
    mUsedSlices[static_cast<std::size_t> (to)] = true;
    // The buffer holds a block but no times, so a paste keeps the times of the target slice, while
    // a copy between slices takes those of the source.
    const int r = from == -1 ? to : from;
    const SSlice times = mSlices[static_cast<std::size_t> (r)];
    writeDelay (to, times.delay);
    writeSpan (to, times.span);
    return true;
}

bool TimeSliceLine::DeleteCurrentSlice()
{
    const int s = mSelectedSlice;
    const int count = GetPointCount();
    // Slice 0 is the fixed start of the line and cannot be deleted.
    if (s <= 0 || s >= kSliceCount || ! mUsedSlices[static_cast<std::size_t> (s)] || s >= count)
        return false;
    const float unused = mTimeMapping.NormalizeFloat (0.0f);
    if (s == count - 1)
    {
        write (kEntryUsed + s, unused, true);
    }
    else
    {
        if (! hasPartial())
            return false; // the later blocks could not follow their times
        // Measured before the copies below change any times. The slice that moves into s gets the
        // old delay and the rest of the distance as span, up to the longest one. With delay 10,
        // span 20 and a following slice of 5 and 15, the total is 50 and the new span 40, so the
        // following point stays in place.
        const float total = timeOf (static_cast<float> (GetXFromIndex (s + 1) - GetXFromIndex (s - 1)));
        const float d = mSlices[static_cast<std::size_t> (s)].delay;
        // Runs upwards, so each block is read before the next step overwrites it.
        for (int k = s; k <= count - 2; ++k)
            CopySlice (k + 1, k);
        write (kEntryUsed + count - 1, unused, true);
        writeDelay (s, d);
        writeSpan (s, std::min (GetMaxSliceTime(), total - d));
    }
    SelectSlice (static_cast<unsigned> (s - 1), true);
    return true;
}

// Takes a copy of the bytes, so later edits of the slice do not reach the buffer. A failed attempt
// leaves the earlier content in place.
bool TimeSliceLine::StoreCurrentSlice()
{
    const int entry = BlockEntry (mPartial, mSelectedSlice);
    if (entry < 0 || ! mUsedSlices[static_cast<std::size_t> (mSelectedSlice)])
        return false;
    const auto block = GetParameterController (idOf (entry))->GetData();
    if (block.first == nullptr || block.second != kSliceBlockSize)
        return false;
    std::memcpy (mClipboard.get(), block.first, kSliceBlockSize);
    mClipboardSize = static_cast<int> (kSliceBlockSize);
    return true;
}

void TimeSliceLine::ResetSelectedSlice()
{
    // Clears the remembered slice of all twelve partials, so a later change of partial also starts
    // at slice 0.
    for (int p = 0; p < kPartialCount; ++p)
        write (kEntryPartialSlice + p, 0.0f, false);
    SelectSlice (0, true);
}

//==============================================================================
void TimeSliceLine::cpaint (juce::Graphics& g) const
{
    const int w = getWidth();
    const int h = getHeight();
    g.setColour (kLineColour);
    g.drawLine (0.0f, static_cast<float> (h) / 2.0f, static_cast<float> (w), static_cast<float> (h) / 2.0f, 2.0f);
    // The marker runs between two points, so it is not drawn while the last slice plays. With
    // points at 100 and 200 and a fraction of 0.25 its centre is at 125.
    if (mPlayingSlice + 1 < GetPointCount())
    {
        const float x0 = static_cast<float> (mSlicePoints[static_cast<std::size_t> (mPlayingSlice)]->GetCenterX());
        const float x1 = static_cast<float> (mSlicePoints[static_cast<std::size_t> (mPlayingSlice + 1)]->GetCenterX());
        const float cx = x0 + (x1 - x0) * mPlayingFraction;
        const float diameter = 24.0f * heightScale();
        g.fillEllipse (cx - diameter / 2.0f, static_cast<float> (h / 2) - diameter / 2.0f, diameter, diameter);
    }
}

} // namespace Harmonelle
} // namespace Quorvel
