/*
 * Keeps one tension per segment in an array whose size is fixed at construction, with a count of
 * how many segments are in use. InsertPoint and RemovePoint change that count unchecked, so
 * CanAddPoint or CanRemovePoint must have agreed first. The static functions hold no state: they
 * turn a tension into a normalised value, a curve height or a handle position, and back from the
 * value and the handle.
 */
#include "widgets/graphs/MultiPointEnvelopeRules.h"

#include <algorithm>
#include <cmath>

namespace Quorvel
{
namespace JuceQuorvelLib
{
MultiPointEnvelopeRules::MultiPointEnvelopeRules (std::size_t pointCount, std::size_t segmentCount)
    : mPointCount (pointCount)
    , mTensions (segmentCount, 0.0f)
{
}

void MultiPointEnvelopeRules::SetActiveCount (long long count)
{
    const auto limit = static_cast<long long> (std::min (mPointCount - 1, mTensions.size()));
    mActiveCount = static_cast<unsigned> (std::clamp (count, 0LL, limit));
}

bool MultiPointEnvelopeRules::CanAddPoint() const
{
    return mActiveCount < mPointCount - 1 && mActiveCount < mTensions.size();
}

bool MultiPointEnvelopeRules::CanRemovePoint (int index) const
{
    return index > 0 && static_cast<unsigned> (index) < mActiveCount;
}

void MultiPointEnvelopeRules::InsertPoint (int x, const std::function<int (unsigned)>& startXOf)
{
    ++mActiveCount;
    // The swap shifts the bends in one pass. With bends 1, 2, 3 and only segment 2 starting right
    // of x, slot 2 gets 0 and slot 3 gets the carried 3.
    float carry = 0.0f;
    for (unsigned k = 0; k < mActiveCount && k < mTensions.size(); ++k)
        if (startXOf (k) > x)
            std::swap (mTensions[k], carry);
}

void MultiPointEnvelopeRules::RemovePoint (unsigned index)
{
    // The dropped bend is that of the segment starting at the point: removing point 1 from bends
    // 1, 2, 3 leaves 1, 3.
    for (unsigned i = index; i + 1 < mActiveCount && i + 1 < mTensions.size(); ++i)
        mTensions[i] = mTensions[i + 1];
    --mActiveCount;
}

float MultiPointEnvelopeRules::GetTension (std::size_t segment) const
{
    return segment < mTensions.size() ? mTensions[segment] : 0.0f;
}

void MultiPointEnvelopeRules::SetTension (std::size_t segment, float tension)
{
    if (segment < mTensions.size())
        mTensions[segment] = tension;
}

float MultiPointEnvelopeRules::BendValueOf (float tension, float maxTension)
{
    // The bend M (1 - 2d) spans [-M, M]; the parameter holds it normalised over that span.
    const float d = (tension - kMinTension) / (kMaxTension - kMinTension);
    if (maxTension == 0.0f || ! std::isfinite (d))
        return 0.5f;
    // kMinTension gives d = 0 and so the value 1, kMaxTension gives 0; TensionOf maps them back.
    const float bend = maxTension + (-maxTension - maxTension) * d;
    return std::clamp ((bend + maxTension) / (2.0f * maxTension), 0.0f, 1.0f);
}

float MultiPointEnvelopeRules::TensionOf (float value)
{
    if (! std::isfinite (value))
        return 0.0f;
    const float d = 1.0f - std::clamp (value, 0.0f, 1.0f);
    return kMinTension + (kMaxTension - kMinTension) * d;
}

float MultiPointEnvelopeRules::CurveY (float x, float x1, float y1, float x2, float y2, float tension)
{
    const float m = std::clamp (tension, -40.0f, 40.0f);
    if (m == 0.0f)
        return y1 + (x - x1) * (y2 - y1) / (x2 - x1);
    const auto factor = static_cast<float> ((y2 - y1) / std::expm1 (static_cast<double> (m)));
    return static_cast<float> (y1 + factor * std::expm1 (static_cast<double> (m * (x - x1) / (x2 - x1))));
}

int MultiPointEnvelopeRules::HandleTop (int y1, int y2, float tension, int halfHeight)
{
    if (tension == 0.0f)
        return static_cast<int> ((y1 + y2) / 2.0f) - halfHeight;
    // The curve's share of the height at mid-segment, (e^(m/2) - 1) / (e^m - 1), reduces to this;
    // 9.19 gives 0.01.
    const auto f = static_cast<float> (1.0 / (std::exp (0.5 * static_cast<double> (tension)) + 1.0));
    return static_cast<int> (static_cast<float> (y1) + static_cast<float> (y2 - y1) * f - static_cast<float> (halfHeight));
}

float MultiPointEnvelopeRules::TensionOfHandle (int centreY, int y1, int y2)
{
    // Inverts HandleTop: f = 0.25 gives 2 ln 3. The limits at 0.01 and 0.99 keep the logarithm
    // finite.
    const float f = 1.0f - std::abs (static_cast<float> (centreY - y2) / static_cast<float> (y1 - y2));
    const double tension =
        f < 0.01f ? 2.0 * std::log (99.0) : 2.0 * std::log (1.0 / static_cast<double> (std::min (f, 0.99f)) - 1.0);
    return static_cast<float> (tension);
}

} // namespace JuceQuorvelLib
} // namespace Quorvel
