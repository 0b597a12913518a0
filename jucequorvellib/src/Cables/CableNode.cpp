/*
 * Moves the point masses of a cable in three passes that share the nodes' positions, velocities
 * and force accumulators. initTorseur adds bending forces to the neighbours, moveA turns the
 * accumulated and direct forces into velocity, and moveB turns velocity into position and clears
 * the accumulator. Bending forces must be added before moveA to count in the same step. Because
 * moveA reads the neighbours' positions, it has to finish for the whole cable before the first
 * moveB if the links are to be measured at one instant.
 */
#include "Cables/CableNode.h"

#include <cmath>

namespace Quorvel
{
namespace JuceQuorvelLib
{
namespace
{
// Adding then removing a tiny constant flushes increments that would
// otherwise linger as denormals and slow the simulation down.
constexpr double kDenormalGuard = 1e-50;

// This is half of the trick; callers subtract the constant after adding the result to their state.
// From a velocity of 0, an increment of 1e-310 vanishes inside 1e-50 and the subtraction leaves
// exactly 0. Simplifying the two constants away would undo this.
double guardedIncrement (double increment)
{
    return increment + kDenormalGuard;
}

vect cross (const vect& a, const vect& b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
} // namespace

// A mass of 1e-25 or less gets an inverse mass of 0 instead of a division by nearly zero, so
// forces do not change such a node's velocity.
CableNode::CableNode (double x, double y, double depth, double mass, Cable* owner)
    : mX (x)
    , mY (y)
    , mDepth (depth)
    , mMass (mass)
    , mInverseMass (mass > 1e-25 ? 1.0 / mass : 0.0)
    , mOwner (owner)
{
}

void CableNode::constrainedMove (double x, double y)
{
    mX = x;
    mY = y;
}

void CableNode::move (double dx, double dy)
{
    mX += dx;
    mY += dy;
}

// Depth pushes the node away from the depth centre in proportion to its distance from it. With
// centre 100, position 150, depth 2 and factor 0.1 the result is 150 + 50 * 2 * 0.1 = 160; at
// depth 0 the position is unchanged.
double CableNode::projectedX (const Physics& physics) const
{
    return mX + (mX - physics.depthCentreX) * mDepth * physics.depthFactor;
}

double CableNode::projectedY (const Physics& physics) const
{
    return mY + (mY - physics.depthCentreY) * mDepth * physics.depthFactor;
}

double CableNode::getDistanceFinger (const Physics& physics) const
{
    const double dx = physics.fingerX - projectedX (physics);
    const double dy = physics.fingerY - projectedY (physics);
    return std::sqrt (dx * dx + dy * dy);
}

void CableNode::normalise (const vect& in, vect& out)
{
    const double length = std::sqrt (in.x * in.x + in.y * in.y + in.z * in.z);
    // Nodes that lie on top of each other have no direction; the zero vector makes their bending
    // force zero instead of dividing by zero.
    if (length < 1e-4)
    {
        out = {};
        return;
    }
    out = {in.x / length, in.y / length, in.z / length};
}

void CableNode::initTorseur (const Physics&)
{
    // A missing neighbour is stood in for by a point one pixel below; what it
    // would receive is dropped.
    const vect self{mX, mY, 0.0};
    const vect before = mPrec != nullptr ? vect{mPrec->mX, mPrec->mY, 0.0} : vect{mX, mY + 1.0, 0.0};
    const vect after = mNext != nullptr ? vect{mNext->mX, mNext->mY, 0.0} : vect{mX, mY + 1.0, 0.0};
    const double s = mBendingStiffness;

    vect u, w;
    normalise ({self.x - before.x, self.y - before.y, 0.0}, u);
    normalise ({after.x - self.x, after.y - self.y, 0.0}, w);
    // For a unit w, this double product is the part of u at right angles to w. It is zero on a
    // straight cable; with u = (1, 0) and w = (0, 1) it is (1, 0), which pushes the next node
    // towards the line of the incoming link.
    const vect towardsNext = cross (w, cross (u, w));
    if (mNext != nullptr)
        mNext->addForce (s * towardsNext.x, s * towardsNext.y);

    normalise ({self.x - after.x, self.y - after.y, 0.0}, u);
    normalise ({before.x - self.x, before.y - self.y, 0.0}, w);
    const vect towardsPrec = cross (w, cross (u, w));
    if (mPrec != nullptr)
        mPrec->addForce (s * towardsPrec.x, s * towardsPrec.y);
}

void CableNode::moveA (const Physics& physics)
{
    // moveB makes no such test, so a pinned node stays in place only if its velocity was zero when
    // it was pinned.
    if (! mMobile)
        return;

    double fx = mForceX;
    double fy = mForceY;
    const double k = physics.springStrength;
    if (mPrec != nullptr)
    {
        // The links have no rest length: the pull is the strength times the whole offset, so a
        // neighbour 3 pixels to the right at strength 2 gives a force of 6.
        fx += k * (mPrec->mX - mX);
        fy += k * (mPrec->mY - mY);
    }
    if (mNext != nullptr)
    {
        fx += k * (mNext->mX - mX);
        fy += k * (mNext->mY - mY);
    }
    fx -= physics.airDamping * mVX;
    fy -= physics.airDamping * mVY;
    // The mass cancels against the inverse mass further down, so nodes of different mass fall
    // equally fast.
    fy += mMass * mGravityFactor * physics.gravity;

    if (physics.fingerActive && mPrec != nullptr && mNext != nullptr)
    {
        // The push radius grows with how far apart the neighbours are, so a
        // stretched stretch of cable is pushed over a wider area.
        const double radius = physics.fingerSize
            * std::sqrt (std::fabs (mPrec->mX - mNext->mX) + std::fabs (mPrec->mY - mNext->mY));
        const double px = projectedX (physics);
        const double py = projectedY (physics);
        const double dx = px - physics.fingerX;
        const double dy = py - physics.fingerY;
        const double d2 = dx * dx + dy * dy;
        // The lower bound avoids dividing by zero when the finger is exactly on the node. A radius
        // of 0, from neighbours at the same place, fails the first test.
        if (radius * radius > d2 && d2 > 1e-25)
        {
            const double d = std::sqrt (d2);
            // The push fades linearly to zero at the radius, and dividing by d turns (dx, dy) into
            // a direction. With radius 20, strength 8 and offset (3, 4), d is 5, push is 0.75 * 8
            // / 5 = 1.2 and the force is (3.6, 4.8), of size 6.
            const double push = (1.0 - d / radius) * physics.fingerStrength / d;
            fx += push * dx;
            fy += push * dy;
        }
    }

    const double scale = physics.deltaTime * mInverseMass;
    mVX = (mVX + guardedIncrement (scale * fx)) - kDenormalGuard;
    mVY = (mVY + guardedIncrement (scale * fy)) - kDenormalGuard;
}

// The position uses the velocity moveA has just updated. The forces are cleared here because
// addForce only accumulates, and they would otherwise count again in the next step.
void CableNode::moveB (const Physics& physics)
{
    const double dt = physics.deltaTime;
    mX = (mX + guardedIncrement (dt * mVX)) - kDenormalGuard;
    mY = (mY + guardedIncrement (dt * mVY)) - kDenormalGuard;
    mForceX = 0.0;
    mForceY = 0.0;
}

} // namespace JuceQuorvelLib
} // namespace Quorvel
