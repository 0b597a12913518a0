/*
 * Turns mouse gestures into changes of the curve parameter and keeps a history of its states. A
 * press stores the start point, a drag step orders the two ends and lets Draw fill the parameter,
 * the pending erase copy or mBuffer, and the release merges the result, sends it and records it
 * for Undo. Draw, UpdateCurve and mouseUp share the ends mLeftX and mRightX; equal ends mean that
 * there is no preview range. Point count and index scale come from LoadCurveReferences in the base
 * class, so loading has to come before drawing.
 */
#include "widgets/graphs/CurveEditor.h"

#include "AColour.h"
#include "ALookAndFeel.h"
#include "DeclarativeUI/ParametersAttributes.h"
#include "DeclarativeUI/SShared.h"
#include "DeclarativeUI/UIBuilderUtils.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace Quorvel
{
namespace JuceQuorvelLib
{
using namespace DeclarativeUI;

const std::string CurveEditor::sTagNode = "curve-editor";
const std::string CurveEditor::sTagAttribute_GlowSize = "glow-size";
const std::string CurveEditor::sTagAttribute_AlphaValue = "alpha-value";
const std::string CurveEditor::sSlot_SetActive = "SetActive";
const std::string CurveEditor::sSlot_Undo = "Undo";
const std::string CurveEditor::sSlot_Redo = "Redo";

namespace
{
/** A value the curve parameter can hold: finite, within -1..+1. */
float curveValue (float v)
{
    // The finite test is needed because std::clamp would pass a NaN through. An infinity becomes 0
    // too, not the nearer limit.
    return std::isfinite (v) ? std::clamp (v, -1.0f, 1.0f) : 0.0f;
}
} // namespace

CurveEditor::SCurveEditorAttribute CurveEditor::GetCurveEditorAttribute (const void* node, const SShared& shared)
{
    const auto* element = static_cast<const rapidxml::xml_node<char>*> (node);
    const auto* style = GetElementStyle (element, shared);
    SCurveEditorAttribute attributes;
    if (const auto* colour = GetFirstAttribute (sTagAttribute_colour, element, style))
    {
        attributes.colourText = colour->value();
        attributes.colour = ElementAttributes (element, shared).Colour (colour);
    }
    const auto read = ElementAttributes (element, shared, style).Leniently();
    attributes.glowSize = read.Float (sTagAttribute_GlowSize, 1.0f);
    attributes.alphaValue = read.Float (sTagAttribute_AlphaValue, 1.0f);
    return attributes;
}

SmartComponent* CurveEditor::Create (const void* node, const std::string& name, const SShared& shared)
{
    // The base constructor pairs ids and names by position, so both lists have to keep the same
    // order.
    const auto parameters = GetParameterAttribute (node, name, shared);
    const std::vector<unsigned> ids (parameters.ids.begin(), parameters.ids.end());
    return new CurveEditor (name, ids, parameters.names, GetCurveEditorAttribute (node, shared),
                            shared.mParamControllerGenerator);
}

CurveEditor::CurveEditor (const std::string& name, const std::vector<unsigned>& paramIds,
                          const std::vector<std::string>& titles, const SCurveEditorAttribute& attributes,
                          const IParameterControllerGenerator* generator)
    : CurveSmallView (name, paramIds, titles, attributes.colour, generator)
    , mGlowSize (attributes.glowSize)
    , mAlphaValue (attributes.alphaValue)
{
    // The slots capture this and must not be called once the editor is destroyed.
    RegisterSlot (sSlot_SetActive, std::function<void (int)> ([this] (int tool)
                                                              { SetActive (tool); }));
    RegisterSlot (sSlot_Undo, std::function<void()> ([this]
                                                     { Undo(); }));
    RegisterSlot (sSlot_Redo, std::function<void()> ([this]
                                                     { Redo(); }));
}

//==============================================================================
juce::Point<float> CurveEditor::RealPointAt (juce::Point<float> position) const
{
    const float w = static_cast<float> (std::max (getWidth(), 1));
    const float h = static_cast<float> (std::max (getHeight(), 1));
    // Real y points up: in a view of 200 by 100 the pixel (50, 0) gives (-0.5, +1). The clamp
    // holds a drag that leaves the component at its edge.
    return {std::clamp (2.0f * position.x / w - 1.0f, -1.0f, 1.0f), std::clamp (1.0f - 2.0f * position.y / h, -1.0f, 1.0f)};
}

std::vector<float> CurveEditor::currentCurve() const
{
    // Lets the view and the release see the erased points while the parameter still has its old
    // values.
    if (! mPendingErase.empty())
        return mPendingErase;
    return ReadCurve();
}

void CurveEditor::gestureIndexes (int& i0, int& i1, float& p0, float& p1) const
{
    // With both ends at 0 the two indexes are equal, which mouseUp and UpdateCurve take as an
    // empty range.
    i0 = RealToIndex (mLeftX);
    i1 = RealToIndex (mRightX);
    p0 = positionOf (mLeftX);
    p1 = positionOf (mRightX);
}

bool CurveEditor::canDraw() const
{
    // The second test ensures at least one point and a size equal to mPointCount, which the index
    // loops of a gesture rely on.
    return IsDrawingAllowed() && IsCurveParamDataValid();
}

void CurveEditor::resizeBuffer()
{
    // Values already in the buffer are kept and new ones are 0, so a preview survives repeated
    // calls.
    mBuffer.resize (static_cast<std::size_t> (std::max (mPointCount, 0)), 0.0f);
}

//==============================================================================
void CurveEditor::mouseDown (const juce::MouseEvent& e)
{
    mLastPoint = mPressPoint = RealPointAt (e.position);
    // Draw ignores kAfterCurve, so the press has to bring the exponential tool back.
    if (mTool == kAfterCurve)
        mTool = kCurve;
}

void CurveEditor::mouseDrag (const juce::MouseEvent& e)
{
    if (! canDraw())
        return;
    const auto p = RealPointAt (e.position);
    // A drag to the left swaps the ends: the loops from i0 up to i1 need mLeftX <= mRightX. Each y
    // moves with its x.
    const bool pressIsLeft = mPressPoint.x <= p.x;
    const auto left = pressIsLeft ? mPressPoint : p;
    const auto right = pressIsLeft ? p : mPressPoint;
    mLeftX = left.x;
    mLeftY = left.y;
    mRightX = right.x;
    mRightY = right.y;
    Draw (p.x, p.y);
    UpdateViewFromModel (0);
    repaint();
}

void CurveEditor::mouseUp (const juce::MouseEvent& e)
{
    if (! canDraw())
        return;
    mSavedLeftX = mLeftX;
    mSavedRightX = mRightX;
    mSavedRelease = RealPointAt (e.position);
    int i0 = 0, i1 = 0;
    float p0 = 0.0f, p1 = 0.0f;
    // Range and values are taken before the reset below, which collapses the ends and drops the
    // erase copy.
    gestureIndexes (i0, i1, p0, p1);
    auto values = currentCurve();
    // The commit leaves the point at i0 as it was: a drag over the indexes 10 to 14 writes 11 to
    // 14, the same points that UpdateCurve shows as the preview.
    resizeBuffer();
    // Only a shape tool that drew has something to commit: the buffer of any other holds no shape.
    if (mPreviewActive && i0 < i1)
        for (int i = i0 + 1; i <= i1 && i < static_cast<int> (values.size()); ++i)
            values[static_cast<std::size_t> (i)] = curveValue (mBuffer[static_cast<std::size_t> (i)]);
    if (mTool == kCurve)
        mTool = kAfterCurve;
    mLeftX = mRightX = mLeftY = mRightY = 0.0f;
    mPressPoint = {};
    mPreviewActive = false;
    // Must precede UpdateCurve, which would otherwise go on reading the erase copy.
    mPendingErase.clear();
    SendCurve (values, false);
    // Reads the parameter back, so it has to follow SendCurve. A click that changes nothing adds
    // no state, as the curve equals the latest one.
    AddCurrentCurveToUndoBuffer();
    mFreeHand = false;
    UpdateCurve();
}

void CurveEditor::line (std::vector<float>& values, float x0, float y0, float x1, float y1) const
{
    if (x1 < x0)
    {
        std::swap (x0, x1);
        std::swap (y0, y1);
    }
    // With 5 points, a stroke from (-1, 0) to (1, 1) covers the indexes 0 to 4 with a step of 0.25
    // and writes 0, 0.25, 0.5, 0.75 and 1.
    const int ia = RealToIndex (x0);
    const int ib = RealToIndex (x1);
    const float span = positionOf (x1) - positionOf (x0);
    // A curve of one point has no span: the point takes the latest value.
    const float step = span > 0.0f ? (y1 - y0) / span : 0.0f;
    for (int i = ia; i <= ib && i < static_cast<int> (values.size()); ++i)
        values[static_cast<std::size_t> (i)] = curveValue (span > 0.0f ? y0 + step * static_cast<float> (i - ia) : y1);
}

void CurveEditor::curveDrawing (float y)
{
    int i0 = 0, i1 = 0;
    float p0 = 0.0f, p1 = 0.0f;
    gestureIndexes (i0, i1, p0, p1);
    // The division scales the shape to run from 0 at the left end to y at the right one; with k =
    // 1 it has reached about 0.62 y halfway. A k of 0 would divide 0 by 0.
    const float k = mCurvature;
    for (int i = i0; i <= i1; ++i)
    {
        // A range of one point has no shape: it rises from 0 and stays there.
        const float t = i1 > i0 ? static_cast<float> (i - i0) / static_cast<float> (i1 - i0) : 0.0f;
        mBuffer[static_cast<std::size_t> (i)] = y * (1.0f - std::exp (-k * t)) / (1.0f - std::exp (-k));
    }
}

void CurveEditor::Draw (float x, float y)
{
    resizeBuffer();
    int i0 = 0, i1 = 0;
    float p0 = 0.0f, p1 = 0.0f;
    gestureIndexes (i0, i1, p0, p1);
    switch (mTool)
    {
        case kFreeHand:
        {
            // Empties the preview range, so that UpdateCurve draws the whole curve from the stored
            // values.
            mLeftX = mRightX = 0.0f;
            // A purely vertical move changes nothing and leaves mLastPoint alone, so the next
            // sideways step starts from the older height.
            if (x == mLastPoint.x)
                return;
            auto values = currentCurve();
            if (values.empty())
                return;
            line (values, mLastPoint.x, mLastPoint.y, x, y);
            mLastPoint = {x, y};
            SendCurve (values, false);
            // Keeps UpdateViewFromModel from recording each drag step as an undo state; mouseUp
            // records the finished stroke.
            mFreeHand = true;
            return;
        }
        case kLine:
        {
            mPreviewActive = true;
            if (mLeftX == mRightX)
                return;
            const float span = p1 - p0;
            const float step = span > 0.0f ? (mRightY - mLeftY) / span : 0.0f;
            for (int i = i0; i <= i1; ++i)
                mBuffer[static_cast<std::size_t> (i)] = mLeftY + step * static_cast<float> (i - i0);
            return;
        }
        case kCurve:
            mPreviewActive = true;
            curveDrawing (y);
            return;
        // The pointer's height is the amplitude: over 4 intervals the points are 0, y, 0, -y and
        // 0. A pointer below the middle flips the wave.
        case kSine:
            mPreviewActive = true;
            for (int m = 0; m <= i1 - i0; ++m)
                mBuffer[static_cast<std::size_t> (i0 + m)] =
                    i1 > i0 ? std::sin (static_cast<float> (m) * 6.2831855f / static_cast<float> (i1 - i0)) * y : 0.0f;
            return;
        case kNoise:
        {
            mPreviewActive = true;
            // Noise is added to the stored curve, not to the last preview, so it does not build up
            // during a drag.
            const auto curve = currentCurve();
            for (int i = i0; i <= i1 && i < static_cast<int> (curve.size()); ++i)
            {
                mBuffer[static_cast<std::size_t> (i)] =
                    static_cast<float> (mNoiseState) * 1e-10f * y + curve[static_cast<std::size_t> (i)];
                // Unsigned arithmetic wraps, where signed overflow would be undefined. Read as
                // signed, the state times 1e-10 stays within about 0.215 either way, which bounds
                // the noise to that share of y.
                mNoiseState = static_cast<std::int32_t> (static_cast<std::uint32_t> (mNoiseState) * 196314165u + 907633515u);
            }
            return;
        }
        case kSquare:
        {
            mPreviewActive = true;
            // Over the indexes 0 to 4 the middle is 2: points 0 and 1 get -y, points 2 to 4 get y.
            const float middle = static_cast<float> (i0) + static_cast<float> (i1 - i0) * 0.5f;
            for (int i = i0; i <= i1; ++i)
                mBuffer[static_cast<std::size_t> (i)] = static_cast<float> (i) < middle ? -y : y;
            return;
        }
        case kErase:
        {
            mLeftX = mRightX = 0.0f;
            if (x == mLastPoint.x)
                return;
            // Copied once per gesture; later steps zero more of the same copy.
            if (mPendingErase.empty())
                mPendingErase = ReadCurve();
            // Takes in the points between two mouse positions, so a fast move leaves no gaps.
            const int from = RealToIndex (std::min (x, mLastPoint.x));
            const int to = RealToIndex (std::max (x, mLastPoint.x));
            for (int i = from; i <= to && i < static_cast<int> (mPendingErase.size()); ++i)
                mPendingErase[static_cast<std::size_t> (i)] = 0.0f;
            mLastPoint = {x, y};
            return;
        }
        // SetActive accepts any int; kAfterCurve and unknown numbers draw nothing.
        default:
            return;
    }
}

//==============================================================================
void CurveEditor::UpdateViewFromModel (unsigned)
{
    UpdateQuantization();
    if (mCurveId != kInvalidParamId)
        UpdateCurve();
    UpdateRemanence();
    // Changes from elsewhere are recorded here as well. A curve sent by Undo or Redo is not, since
    // a new entry would clear the redo states; mUndoRedo lasts for one update.
    if (! mFreeHand && ! mUndoRedo)
        AddCurrentCurveToUndoBuffer();
    mUndoRedo = false;
    repaint();
}

void CurveEditor::UpdateCurve()
{
    int i0 = 0, i1 = 0;
    float p0 = 0.0f, p1 = 0.0f;
    gestureIndexes (i0, i1, p0, p1);
    // Cleared before the size test, so a missing or mismatched curve leaves no old shape behind.
    mCurvePath.clear();
    mFillPath.clear();
    mPreviewPath.clear();
    const auto curve = currentCurve();
    if (curve.empty() || static_cast<int> (curve.size()) != mPointCount)
        return;
    resizeBuffer();
    const int n = mPointCount;
    const float w = static_cast<float> (getWidth());
    const float middle = static_cast<float> (getHeight() / 2);
    const auto X = [w, n] (int i)
    { return static_cast<float> (i) * w / static_cast<float> (n); };
    const auto Y = [this, &curve] (int i)
    { return static_cast<float> (PixelY (curve[static_cast<std::size_t> (QuantisedIndex (i))])); };

    mCurvePath.startNewSubPath (0.0f, static_cast<float> (PixelY (curve[0])));
    mFillPath.startNewSubPath (0.0f, middle);
    float lastY = static_cast<float> (PixelY (curve[0]));
    // Three parts follow: stored points up to i0, the buffer up to i1, and stored points after it.
    // lastY carries the height across each joint.
    for (int i = 0; i <= i0 && i < n; ++i)
    {
        lastY = Y (i);
        mCurvePath.lineTo (X (i), lastY);
        mFillPath.lineTo (X (i), lastY);
    }
    mPreviewPath.startNewSubPath (X (i0), lastY);
    if ((mPreviewActive || mTool == kAfterCurve) && i0 < i1)
        for (int j = i0 + 1; j <= i1 && j < n; ++j)
        {
            lastY = static_cast<float> (PixelY (mBuffer[static_cast<std::size_t> (QuantisedIndex (j))]));
            mPreviewPath.lineTo (X (j), lastY);
            mFillPath.lineTo (X (j), lastY);
        }
    mCurvePath.startNewSubPath (X (i1), lastY);
    for (int i = i1 + 1; i < n; ++i)
    {
        mCurvePath.lineTo (X (i), Y (i));
        mFillPath.lineTo (X (i), Y (i));
    }
    // Ends on the middle line, where filling closes the path, so the area lies between the curve
    // and zero.
    mFillPath.lineTo (w, middle);
}

//==============================================================================
void CurveEditor::AddCurrentCurveToUndoBuffer()
{
    const auto curve = ReadCurve();
    if (curve.empty())
        return;
    if (! mUndo.empty() && mUndo.back() == curve)
        return;
    mUndo.push_back (curve);
    mRedo.clear();
}

void CurveEditor::moveLatest (std::deque<std::vector<float>>& from, std::deque<std::vector<float>>& to)
{
    // Set before SendCurve, because the view update reads it. With A, B, C in mUndo, Undo moves C
    // to mRedo and sends B; Redo moves C back and sends C. The list moved from must not be empty.
    mUndoRedo = true;
    auto latest = std::move (from.back());
    from.pop_back();
    to.push_back (std::move (latest));
    SendCurve (mUndo.back(), true);
}

void CurveEditor::Undo()
{
    // The oldest state stays: it is the curve as loaded.
    if (mUndo.size() > 1)
        moveLatest (mUndo, mRedo);
}

void CurveEditor::Redo()
{
    if (! mRedo.empty())
        moveLatest (mRedo, mUndo);
}

//==============================================================================
void CurveEditor::UpdateAfterChildrenLoading()
{
    // Throws without a curve parameter, so mLoaded is set only once the point count is known;
    // BoundsChanged waits for that.
    LoadCurveReferences();
    mLoaded = true;
    // The curve is on screen from the start, and the first state is what Undo returns to.
    UpdateViewFromModel (0);
}

void CurveEditor::BoundsChanged()
{
    SmartComponent::BoundsChanged();
    if (! mLoaded)
        return;
    UpdateQuantization();
    UpdateRemanence();
    UpdateCurve();
}

void CurveEditor::cpaint (juce::Graphics& g) const
{
    // Bypasses CurveSmallView::cpaint, whose thin strokes would be drawn in addition to the
    // glowing ones.
    SmartComponent::cpaint (g);
    const float s = ReferenceScale();
    if (! isEnabled())
    {
        const auto faint = mColour.withAlpha (0.05f);
        g.setColour (faint);
        g.strokePath (mCurvePath, juce::PathStrokeType (6.0f * s));
        g.fillPath (mFillPath);
        return;
    }
    auto* look = ALookAndFeel::getInstance();
    const float glow = mGlowSize * 50.0f * s;
    look->StrokePathWithGlow (g, mCurvePath, 3.0f * s, glow, mColour);
    // An alpha value of 1 fills at 0.3; the clamp stops larger attributes at opaque.
    g.setColour (mColour.withAlpha (std::clamp (mAlphaValue * 0.3f, 0.0f, 1.0f)));
    g.fillPath (mFillPath);
    look->StrokePathWithGlow (g, mPreviewPath, 3.0f * s, glow, mPreviewColour);
    g.setColour (mHighlightColour);
    g.fillPath (mDotPath);
    look->StrokePathWithGlow (g, mDotPath, 3.0f * s, glow, mHighlightColour);
    // Entry 0 of the trails is an empty path, so the first visible segment has alpha 0.8 and the
    // next 0.64.
    auto trail = mHighlightColour.withAlpha (1.0f);
    for (const auto& path : mTrailPaths)
    {
        g.setColour (trail);
        g.strokePath (path, juce::PathStrokeType (6.0f * s));
        trail = trail.withMultipliedAlpha (0.8f);
    }
}

} // namespace JuceQuorvelLib
} // namespace Quorvel
