/*
 * Lets the user shape a curve by adding, dragging and removing square handles, and draws the line
 * through their centres with a fading fill below. The handles' own positions hold the curve:
 * mPoints is kept sorted from left to right, and each handle's index is its place in that list. A
 * mouse event on a handle goes to the editor, which limits the position in ApplyConstraints and
 * rebuilds both paths in UpdateCurve for cpaint to draw. UpdateAfterChildrenLoading records the
 * reference height and point size that later scaling depends on, and then creates the first two
 * handles.
 */
#include "widgets/graphs/BasicCurveEditor.h"
#include "DeclarativeUI/UIBuilderUtils.h"

#include "ALookAndFeel.h"

#include <rapidxml/rapidxml.hpp>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace Quorvel
{
namespace JuceQuorvelLib
{
using namespace DeclarativeUI;

const std::string BasicCurveEditor::sTagNode = "basiccurveeditor";
const std::string BasicCurveEditor::sTagAttribute_SeqXAxisConstraint = "seqxaxisconstraint";
const std::string BasicCurveEditor::sTagAttribute_FirstXAxisFixed = "firstxaxisfixed";
const std::string BasicCurveEditor::sTagAttribute_LastXAxisFixed = "lastxaxisfixed";
const std::string BasicCurveEditor::sTagAttribute_GapSize = "gap-size";

namespace
{
/** The bundled point size used when the editor has no background image. */
constexpr int kDefaultPointSize = 40;
/** The widest gap kept around a handle, in pixels at the reference height. */
constexpr int kMaxGapSize = 1 << 16;
} // namespace

//==============================================================================
BasicCurveEditor::BasicPoint::BasicPoint (std::string name, BasicCurveEditor* owner, int index)
    : SmartComponent (name)
    , mOwner (owner)
    , mIndex (index)
{
}

// The plain square is drawn brighter under the mouse, so entering and leaving both need a repaint.
void BasicCurveEditor::BasicPoint::mouseEnter (const juce::MouseEvent&)
{
    repaint();
}

void BasicCurveEditor::BasicPoint::mouseExit (const juce::MouseEvent&)
{
    repaint();
}

void BasicCurveEditor::BasicPoint::mouseDown (const juce::MouseEvent& e)
{
    // The corner at the press is the base for the whole drag. Adding the full offset to it each
    // time, rather than small moves, lets a handle pushed past an edge follow again as soon as the
    // mouse returns: from 10, an offset of -30 gives 0 and -5 gives 5.
    mDragStartLeft = getX();
    mDragStartTop = getY();
    mPressed = true;
    // Last: a right press may delete this handle.
    mOwner->HandleMouseDown (mIndex, e);
}

void BasicCurveEditor::BasicPoint::mouseDrag (const juce::MouseEvent& e)
{
    SmartComponent::mouseDrag (e);
    const auto offset = e.getOffsetFromDragStart();
    // Only a coarse limit to the editor's area; ApplyConstraints then takes the handle's size and
    // its neighbours into account.
    const int left = std::clamp (mDragStartLeft + offset.x, 0, mOwner->getWidth());
    const int top = std::clamp (mDragStartTop + offset.y, 0, mOwner->getHeight());
    mOwner->HandleMouseDrag (mIndex, {left, top});
}

void BasicCurveEditor::BasicPoint::mouseUp (const juce::MouseEvent&)
{
    mPressed = false;
    mOwner->HandleMouseUp (mIndex);
}

void BasicCurveEditor::BasicPoint::cpaint (juce::Graphics& g) const
{
    // The hover image is shown while the handle is pressed, not when the mouse is merely over it.
    // Without such an image a pressed handle is drawn like any other.
    if (mPressed)
        if (const auto* hover = GetBackgroundImageHover())
        {
            g.drawImage (*hover, getLocalBounds().toFloat());
            return;
        }
    if (GetBackgroundImage() == nullptr)
    {
        // Without artwork the handle is a plain square in the curve's colour, so it can still be found.
        auto colour = mOwner->GetForegroundColour();
        if (colour.getAlpha() == 0)
            colour = juce::Colours::white;
        if (mPressed || isMouseOver (false))
            colour = colour.brighter (0.4f);
        const auto area = getLocalBounds().toFloat().reduced (1.0f);
        g.setColour (colour.withMultipliedAlpha (0.35f));
        g.fillRect (area);
        g.setColour (colour);
        g.drawRect (area, 1.5f);
        return;
    }
    SmartComponent::cpaint (g);
}

//==============================================================================
BasicCurveEditor::SAttributes BasicCurveEditor::ReadAttributes (const void* node)
{
    // The node comes as an untyped pointer, so callers must pass a rapidxml element; the cast
    // checks nothing.
    const auto* element = static_cast<const rapidxml::xml_node<char>*> (node);
    SAttributes attributes;
    const SConstants noConstants;
    const ElementAttributes own (element, noConstants);
    // The flags are on for the leading integer 1 only: "true" and "yes" are off.
    const auto read = own.Leniently();
    attributes.seqXAxisConstraint = read.Int (sTagAttribute_SeqXAxisConstraint, 0) == 1;
    attributes.firstXAxisFixed = read.Int (sTagAttribute_FirstXAxisFixed, 0) == 1;
    attributes.lastXAxisFixed = read.Int (sTagAttribute_LastXAxisFixed, 0) == 1;
    // Far wider than any curve: the gap is scaled by the height in float, which must stay an int.
    attributes.gapSize = std::min (read.Int (sTagAttribute_GapSize, 0), kMaxGapSize);
    return attributes;
}

SmartComponent* BasicCurveEditor::Create (const void* node, const std::string& name, const SShared&)
{
    const auto a = ReadAttributes (node);
    return new BasicCurveEditor (name, a.seqXAxisConstraint, a.firstXAxisFixed, a.lastXAxisFixed, a.gapSize);
}

BasicCurveEditor::BasicCurveEditor (const std::string& name, bool seqXAxisConstraint, bool firstXAxisFixed,
                                    bool lastXAxisFixed, int gapSize)
    : SmartComponent (name)
    , mSeqXAxisConstraint (seqXAxisConstraint)
    , mFirstXAxisFixed (firstXAxisFixed)
    , mLastXAxisFixed (lastXAxisFixed)
    , mGapSize (gapSize)
{
}

BasicCurveEditor::~BasicCurveEditor()
{
    // Destroys the handles while the editor is still whole, since they point to it as their owner
    // and JUCE detaches each one from its parent as it goes.
    DeletePoints();
}

void BasicCurveEditor::DeletePoints()
{
    mPoints.clear();
}

float BasicCurveEditor::GetScale() const
{
    // An editor loaded while it had no height has no reference: it draws at its natural size.
    if (mReferenceHeight <= 0)
        return 1.0f;
    return static_cast<float> (getHeight()) / static_cast<float> (mReferenceHeight);
}

int BasicCurveEditor::GetPointSize() const
{
    if (mReferenceHeight <= 0)
        return mReferencePointSize;
    // Multiplies in 64 bits before dividing, so that neither precision nor range is lost: 40
    // pixels at a reference height of 200 become 60 at a height of 300.
    return static_cast<int> (static_cast<std::int64_t> (getHeight()) * mReferencePointSize / mReferenceHeight);
}

std::string BasicCurveEditor::GetBackgroundHoverImagePath() const
{
    for (const auto& image : mImages)
        if (image.key == sImageKey_BackgroundHover)
            return image.path;
    return {};
}

// Handles report mouse events by index, so this must follow every insertion and removal; with
// stale numbers a drag would move the wrong handle.
void BasicCurveEditor::renumber()
{
    for (std::size_t i = 0; i < mPoints.size(); ++i)
        mPoints[i]->SetIndex (static_cast<int> (i));
}

//==============================================================================
void BasicCurveEditor::mouseDown (const juce::MouseEvent& e)
{
    SmartComponent::mouseDown (e);
    if (! e.mods.isLeftButtonDown())
        return;
    if (static_cast<std::int64_t> (mPoints.size()) >= mMaxPoints)
        return;
    // Takes the size of an existing handle when there is one, so that the press is converted with
    // the width the handles have on screen.
    const float w = mPoints.empty() ? static_cast<float> (GetPointSize()) : static_cast<float> (mPoints.front()->getWidth());
    const float spanX = static_cast<float> (getWidth()) - w;
    const float spanY = static_cast<float> (getHeight()) - w;
    // A handle as wide as the editor has nowhere to go but the origin.
    const float x = spanX > 0.0f ? (e.position.x - 0.5f * w) / spanX : 0.0f;
    const float y = spanY > 0.0f ? (e.position.y - 0.5f * w) / spanY : 0.0f;
    // The fractions place the new handle's centre under the mouse: in an editor 440 wide with 40
    // pixel handles, a press at 220 gives 200 / 400 = 0.5, so the left edge lands at 200. A press
    // close to a border gives a value below 0 or above 1, which the constraints below bring back.
    AddPoint (x, y);
    mEdited = true;
    ApplyConstraintsToAllPointsAndUpdateCurve();
}

void BasicCurveEditor::UpdateAfterChildrenLoading()
{
    // These values come before ResetCurve, because the size of the handles it creates is worked
    // out from them. mLastBounds is the starting size for the first proportional resize.
    mReferenceHeight = getHeight();
    mLastBounds = getBounds();
    const auto* image = GetBackgroundImage();
    mReferencePointSize = image != nullptr && image->isValid() ? image->getWidth() : kDefaultPointSize;
    ResetCurve();
}

void BasicCurveEditor::ResetCurve()
{
    DeletePoints();
    // With y growing downwards, the two handles form a line that rises from the bottom left to the
    // top right.
    AddPoint (0.0f, 1.0f);
    AddPoint (1.0f, 0.0f);
    ApplyConstraintsToAllPointsAndUpdateCurve();
}

// Takes x and y as fractions of the room the handle's corner can move in, so 1 puts the handle
// flush with the right or bottom edge. The paths are not rebuilt here; callers do that once their
// points are in place.
void BasicCurveEditor::AddPoint (float x, float y)
{
    const int n = static_cast<int> (mPoints.size());
    const int s = GetPointSize();
    auto point = std::make_unique<BasicPoint> (getName().toStdString() + std::to_string (n), this, n);
    const std::string background = GetBackgroundImagePath();
    const std::string hover = GetBackgroundHoverImagePath();
    if (! background.empty())
        point->SetBackgroundImage (background);
    if (! hover.empty())
        point->SetBackgroundImageHover (hover);
    const auto left = static_cast<int> (static_cast<float> (getWidth() - s) * x);
    const auto top = static_cast<int> (static_cast<float> (getHeight() - s) * y);
    point->setBounds (left, top, s, s);
    addAndMakeVisible (*point);

    // Inserts before the first handle that lies further right, which keeps the list sorted. At an
    // equal x the new handle goes after the existing ones.
    auto place = std::find_if (mPoints.begin(), mPoints.end(),
                               [left] (const std::unique_ptr<BasicPoint>& p)
                               { return p->getX() > left; });
    mPoints.insert (place, std::move (point));
    renumber();
}

void BasicCurveEditor::RemovePoint (int index)
{
    // The first and last handles cannot be removed, so the curve keeps its two ends: of four
    // handles only 1 and 2 can go, and of two none.
    if (index <= 0 || index >= static_cast<int> (mPoints.size()) - 1)
        return;
    mPoints.erase (mPoints.begin() + index);
    renumber();
    UpdateCurve();
}

// Keeps a handle between its neighbours, so a drag can never change the order of the list and the
// indices stay valid. Sharing a neighbour's x is allowed, which makes a vertical step possible.
void BasicCurveEditor::ApplyConstraints (unsigned index, int left, int top)
{
    const std::size_t n = mPoints.size();
    if (index >= n)
        return;
    const int s = GetPointSize();
    const int right = getWidth() - s;
    int low = 0, high = 0;
    if (index == 0)
    {
        low = 0;
        // A fixed first handle may only move up and down. A lone handle also comes through this
        // branch, and with no neighbour its limit is the right edge.
        high = mFirstXAxisFixed ? 0 : (n > 1 ? mPoints[1]->getX() : right);
    }
    else if (index == n - 1)
    {
        low = mLastXAxisFixed ? right : mPoints[index - 1]->getX();
        high = right;
    }
    else
    {
        low = mPoints[index - 1]->getX();
        high = mPoints[index + 1]->getX();
    }
    // With neighbours at 100 and 200, a wanted 250 becomes 200. The upper limit is applied last
    // and wins if low is above high, a case in which std::clamp would be undefined.
    const int newLeft = std::min (std::max (left, low), high);
    const int newTop = std::min (std::max (top, 0), getHeight() - s);
    mPoints[index]->setTopLeftPosition (newLeft, newTop);
}

void BasicCurveEditor::ApplyConstraintsToAllPointsAndUpdateCurve()
{
    // Runs from left to right, so each handle is held against a left neighbour that has already
    // been corrected. The paths are rebuilt once at the end instead of once per handle.
    for (std::size_t i = 0; i < mPoints.size(); ++i)
        ApplyConstraints (static_cast<unsigned> (i), mPoints[i]->getX(), mPoints[i]->getY());
    UpdateCurve();
}

void BasicCurveEditor::HandleMouseDrag (int index, juce::Point<int> corner)
{
    if (index < 0 || index > static_cast<int> (mPoints.size()))
        return;
    ApplyConstraints (static_cast<unsigned> (index), corner.x, corner.y);
    UpdateCurve();
}

void BasicCurveEditor::HandleMouseDown (int index, const juce::MouseEvent& e)
{
    // Only a right press on a handle acts, by removing it; a left press changes nothing until the
    // drag begins.
    if (! e.mods.isRightButtonDown() || index < 0 || index >= static_cast<int> (mPoints.size()))
        return;
    RemovePoint (index);
    UpdateCurve();
}

void BasicCurveEditor::HandleMouseUp (int) {}

void BasicCurveEditor::UpdateCurve()
{
    std::vector<juce::Point<int>> centres;
    centres.reserve (mPoints.size());
    for (const auto& p : mPoints)
        centres.emplace_back (p->getX() + p->getWidth() / 2, p->getY() + p->getHeight() / 2);

    // Without a gap the curve is one continuous line through the centres; with one, each segment
    // becomes a separate piece that stops short of the handles at both ends.
    if (mGapSize <= 0)
    {
        mCurvePath.clear();
        for (std::size_t i = 0; i < centres.size(); ++i)
        {
            if (i == 0)
                mCurvePath.startNewSubPath (centres[i].toFloat());
            else
                mCurvePath.lineTo (centres[i].toFloat());
        }
    }
    else
    {
        if (centres.size() < 2)
            return;
        const auto height = static_cast<float> (getHeight());
        const float reference = mReferenceHeight > 0 ? static_cast<float> (mReferenceHeight) : height;
        // The gap grows with the editor: 10 pixels at a reference height of 200 become 15 at 300.
        // An editor loaded without a height uses its current one as reference, which leaves the
        // gap unscaled.
        const auto g = reference > 0.0f ? static_cast<float> (static_cast<int> (static_cast<float> (mGapSize) * height / reference))
                                        : static_cast<float> (mGapSize);
        juce::Path pieces;
        bool any = false;
        for (std::size_t i = 0; i + 1 < centres.size(); ++i)
        {
            const auto a = centres[i].toFloat();
            const auto b = centres[i + 1].toFloat();
            const float dx = b.x - a.x, dy = b.y - a.y;
            const float length = std::sqrt (dx * dx + dy * dy);
            // Two handles on the same spot give a segment without direction, and the divisions
            // below would be by zero.
            if (length == 0.0f)
                continue;
            // Moves each end along the segment by the gap: between centres at x = 0 and x = 100 on
            // one level, a gap of 10 leaves the piece from 10 to 90.
            pieces.startNewSubPath (static_cast<float> (static_cast<int> (a.x + dx * g / length)),
                                    static_cast<float> (static_cast<int> (a.y + dy * g / length)));
            pieces.lineTo (static_cast<float> (static_cast<int> (b.x - dx * g / length)),
                           static_cast<float> (static_cast<int> (b.y - dy * g / length)));
            any = true;
        }
        // The pieces are collected in a path of their own so that the previous curve stays in
        // place when no segment has a length.
        if (! any)
            return;
        mCurvePath = pieces;
    }

    mFillPath.clear();
    if (! centres.empty())
    {
        const auto w = static_cast<float> (getWidth());
        const auto h = static_cast<float> (getHeight());
        // The fill ignores the gaps. It runs level from the left edge to the first centre, through
        // all centres, level again to the right edge and down to the bottom.
        mFillPath.startNewSubPath (0.0f, h);
        mFillPath.lineTo (0.0f, static_cast<float> (centres.front().y));
        for (const auto& c : centres)
            mFillPath.lineTo (c.toFloat());
        mFillPath.lineTo (w, static_cast<float> (centres.back().y));
        mFillPath.lineTo (w, h);
    }
    repaint();
}

void BasicCurveEditor::cpaint (juce::Graphics& g) const
{
    const float scale = GetScale();
    const auto colour = GetForegroundColour();
    ALookAndFeel::getInstance()->StrokePathWithGlow (g, mCurvePath, 3.0f * scale, 30.0f * scale, colour);
    // The fill fades from half the colour's opacity at the top edge to nothing at the bottom.
    g.setGradientFill (juce::ColourGradient (colour.withMultipliedAlpha (0.5f), 0.0f, 0.0f,
                                             colour.withMultipliedAlpha (0.0f), 0.0f, static_cast<float> (getHeight()),
                                             false));
    g.fillPath (mFillPath);
}

void BasicCurveEditor::BoundsChanged()
{
    SmartComponent::BoundsChanged();
    // Before loading there are no handles to move, and UpdateAfterChildrenLoading records the size
    // itself.
    if (mPoints.empty())
        return;
    int side = static_cast<int> (static_cast<float> (mReferencePointSize) * GetScale());
    // An even side lets UpdateCurve halve the width without rounding, so the line meets the exact
    // middle of the handle. At a scale of 0.78, 40 pixels give 31, which becomes 32.
    if (side % 2 != 0)
        ++side;
    const float lastWidth = static_cast<float> (mLastBounds.getWidth());
    const float lastHeight = static_cast<float> (mLastBounds.getHeight());
    for (auto& p : mPoints)
    {
        // A previous size of 0 has no proportions to keep: the handle stays where it is.
        const int left = lastWidth > 0.0f ? static_cast<int> (static_cast<float> (getWidth()) * (static_cast<float> (p->getX()) / lastWidth))
                                          : p->getX();
        const int top = lastHeight > 0.0f ? static_cast<int> (static_cast<float> (getHeight()) * (static_cast<float> (p->getY()) / lastHeight))
                                          : p->getY();
        p->setBounds (left, top, side, side);
    }
    // Replaced only after the loop, which needs the old size for its proportions: a corner at 100
    // of 400 moves to 150 of 600.
    mLastBounds = getBounds();
    // Scaling the corners does not keep a handle flush with the right edge, since its own width
    // may scale differently. This pass puts a fixed last handle back there and pulls the others
    // inside their limits.
    ApplyConstraintsToAllPointsAndUpdateCurve();
}

} // namespace JuceQuorvelLib
} // namespace Quorvel
