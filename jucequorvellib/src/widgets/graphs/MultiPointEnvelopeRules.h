#pragma once

#include <cstddef>
#include <functional>
#include <vector>

namespace Quorvel
{
namespace JuceQuorvelLib
{
/** The editing rules of a multi-point envelope, apart from any component: how many points are
    active, the bend (tension) of each segment and how adding or removing a point moves the
    bends along, how a bend travels as a normalised value, and how a segment's curve and its
    handle follow from the bend. The editor keeps the handles on screen; this keeps the rules,
    so that they are tested without a window. */
class MultiPointEnvelopeRules
{
public:
    /** The tensions of a segment handle 1 % and 99 % of the way between its points' heights. */
    static constexpr float kMinTension = 9.190240f;
    static constexpr float kMaxTension = -9.190249f;

    /** pointCount handles (the first always active) joined by up to segmentCount segments. */
    MultiPointEnvelopeRules (std::size_t pointCount, std::size_t segmentCount);

    /** The number of active segments: points 0 to that count are shown. */
    unsigned GetActiveCount() const { return mActiveCount; }
    /** Clamped into [0, min (points - 1, segments)]. */
    void SetActiveCount (long long count);

    /** Whether a click may add a point: a parked point and a free segment are left. */
    bool CanAddPoint() const;
    /** Whether point index may go: an inner active point (the first and the last stay). */
    bool CanRemovePoint (int index) const;

    /** Adds a point at x: the segment it splits keeps its bend on its left part, and the bends of
        the segments that start right of x move one segment along. startXOf (k) is the x of the
        point segment k starts at, before the new point joins. */
    void InsertPoint (int x, const std::function<int (unsigned)>& startXOf);
    /** Removes point index: the bends after it move one segment back. */
    void RemovePoint (unsigned index);

    float GetTension (std::size_t segment) const;
    void SetTension (std::size_t segment, float tension);

    /** The normalised value a tension is sent as, for a bend range of [-maxTension, maxTension];
        0.5 (no bend) when that range is empty. */
    static float BendValueOf (float tension, float maxTension);
    /** The tension of a normalised value; 0 for what is not a number. */
    static float TensionOf (float value);
    /** The height at x of a segment from (x1, y1) to (x2, y2) bent by tension. */
    static float CurveY (float x, float x1, float y1, float x2, float y2, float tension);
    /** The top of a handle halfHeight above its centre, which sits on a segment from height y1
        to y2 where that tension puts it. */
    static int HandleTop (int y1, int y2, float tension, int halfHeight);
    /** The tension that puts the handle's centre at centreY between heights y1 and y2 (y1 != y2). */
    static float TensionOfHandle (int centreY, int y1, int y2);

private:
    std::size_t mPointCount;
    std::vector<float> mTensions;
    unsigned mActiveCount = 0;
};

} // namespace JuceQuorvelLib
} // namespace Quorvel
