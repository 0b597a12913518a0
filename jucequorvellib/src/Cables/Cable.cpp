/*
 * Simulates a hanging patch cable as a chain of linked point masses whose two ends are pinned.
 * Init lays out the chain, setStartPos, setEndPos and move displace it, and idle turns elapsed
 * time into simulation steps. The physics settings are held by reference, so the owner's changes
 * to them take effect at the next step. Painting is left to the style element, which updateView
 * refreshes only when it reports a change.
 */
#include "Cables/Cable.h"

#include <algorithm>
#include <cmath>

namespace Quorvel
{
namespace JuceQuorvelLib
{
Cable::Cable (const std::string& name, double x0, double y0, double x1, double y1, const Physics& physics)
    : mStyle (name, 5, kNodeCount)
    , mPhysics (physics)
{
    Init (x0, y0, x1, y1);
}

void Cable::Init (double x0, double y0, double x1, double y1)
{
    const int n = mNodeCount;
    mNodes.clear();
    // The nodes hold pointers to one another, so the vector must not reallocate once they are
    // linked; the links are set only after the last emplace_back.
    mNodes.reserve (static_cast<std::size_t> (n));
    const double half = (n - 1) * 0.5;
    for (int i = 0; i < n; ++i)
    {
        // d runs from 1 at the first node to -1 at the last, so depth is 0 at both ends and nearly
        // 50 in the middle. With 40 nodes, half is 19.5 and node 19 gets d = 0.026.
        const double d = (half - i) / half;
        const double depth = 50.0 * std::sqrt (std::max (0.0, 1.0 - d * d));
        mNodes.emplace_back (x0 + (x1 - x0) * i / (n - 1), y0 + i * (y1 - y0) / (n - 1), depth, mPhysics.mass,
                             this);
    }
    for (int i = 1; i < n - 1; ++i)
    {
        mNodes[static_cast<std::size_t> (i)].setPrec (&mNodes[static_cast<std::size_t> (i - 1)]);
        mNodes[static_cast<std::size_t> (i)].setNext (&mNodes[static_cast<std::size_t> (i + 1)]);
    }
    mNodes.front().setNext (&mNodes[1]);
    mNodes.back().setPrec (&mNodes[static_cast<std::size_t> (n - 2)]);
    mNodes.front().setMobile (false);
    mNodes.back().setMobile (false);
    mTension = 0.9;
}

void Cable::setStartPos (int x, int y)
{
    mNodes.front().constrainedMove (x, y);
}

void Cable::setEndPos (int x, int y)
{
    const int n = mNodeCount;
    auto& end = mNodes.back();
    if (n - 1 >= 2)
    {
        // The shift is measured from the end's old place, so the end itself must move last. With
        // 40 nodes and dx = 39, node 20 shifts by 20.
        const int dx = static_cast<int> (x - end.getX());
        const int dy = static_cast<int> (y - end.getY());
        for (int i = 1; i <= n - 2; ++i)
        {
            auto& node = mNodes[static_cast<std::size_t> (i)];
            node.constrainedMove (node.getX() + static_cast<double> (i * dx) / (n - 1),
                                  node.getY() + static_cast<double> (i * dy) / (n - 1));
        }
    }
    end.constrainedMove (x, y);
}

void Cable::move (double dx, double dy)
{
    const int n = mNodeCount;
    for (int i = 1; i <= n - 2; ++i)
    {
        // For 40 nodes, node 20 has e = 0 and takes the full shift, while node 1 has e = -0.48 and
        // takes about 77% of it.
        const double e = (i - n * 0.5) / (n - 0.5);
        mNodes[static_cast<std::size_t> (i)].move ((1.0 - e * e) * dx, (1.0 - e * e) * dy);
    }
}

void Cable::updateView (juce::Rectangle<int>)
{
    if (mStyle.hasChanged (mNodes))
        mStyle.updateView (mNodes);
}

double Cable::updateCableDist() const
{
    const auto& a = mNodes.front();
    const auto& b = mNodes.back();
    return std::hypot (b.getX() - a.getX(), b.getY() - a.getY());
}

void Cable::idle (std::int32_t now)
{
    const std::int64_t wide = now;
    const auto elapsed = static_cast<std::int64_t> (static_cast<double> (wide - mLastIdle) * 0.1);
    // A call 25 ms after the last gives 2 steps. A long pause is capped at 100, and a clock that
    // wrapped to a lower value still gives 1.
    const auto steps = std::clamp<std::int64_t> (elapsed, 1, 100);
    mLastIdle = wide;

    if (! mPhysics.fingerActive && ! mDragging)
        hoverFade (wide);

    for (std::int64_t step = 0; step < steps; ++step)
    {
        if (mTension != mPhysics.cableTension)
            mTension += (mPhysics.cableTension - mTension) * 0.001;
        for (auto& node : mNodes)
            node.initTorseur (mPhysics);
        for (int pass = 0; pass < 2; ++pass)
            for (auto& node : mNodes)
                node.moveA (mPhysics);
        for (auto& node : mNodes)
            node.moveB (mPhysics);
    }
}

void Cable::hoverFade (std::int64_t now)
{
    float nearest = 2147483648.0f;
    for (const auto& node : mNodes)
        nearest = std::min (nearest, static_cast<float> (node.getDistanceFinger (mPhysics)));

    const bool awayFromEnds = mNodes.front().getDistanceFinger (mPhysics) > 20.0
        && mNodes.back().getDistanceFinger (mPhysics) > 20.0;
    // The finger strength doubles as the hover radius. After 300 ms inside it, opacity drops by
    // 0.1 per call, so 0.8 reaches 0.2 in six calls.
    if (awayFromEnds && mPhysics.fingerStrength > static_cast<double> (nearest))
    {
        // Only a pointer that rests on the cable makes it see-through.
        if (now - mHoverStart >= 301)
            mStyle.SetOpacity (std::max (mStyle.GetOpacity() - 0.1f, 0.2f));
        return;
    }
    mHoverStart = now;
    mStyle.SetOpacity (std::min (mStyle.GetOpacity() + 0.1f, 0.8f));
}

} // namespace JuceQuorvelLib
} // namespace Quorvel
