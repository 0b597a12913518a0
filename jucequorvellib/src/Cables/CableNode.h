#pragma once

#include "Cables/Physics.h"

namespace Quorvel
{
namespace JuceQuorvelLib
{
class Cable;

/** A three-component vector of the bending pass. */
struct vect
{
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
};

/** One point mass of a simulated cable. A plain value: the cable keeps its
    nodes contiguously and links neighbours by pointer, so a node list is only
    ever rebuilt as a whole. Message thread only. */
class CableNode
{
public:
    CableNode (double x, double y, double depth, double mass, Cable* owner);

    void setPrec (CableNode* node) { mPrec = node; }
    void setNext (CableNode* node) { mNext = node; }
    /** A node that is not mobile never accelerates: the cable pins its ends this way. */
    void setMobile (bool mobile) { mMobile = mobile; }

    /** Places the node; its velocity is kept. */
    void constrainedMove (double x, double y);
    /** Shifts the node; its velocity is kept. */
    void move (double dx, double dy);

    /** The bending pass: adds forces to the neighbours' accumulators. */
    void initTorseur (const Physics& physics);
    /** Links, drag, gravity and the finger's push into the velocity. */
    void moveA (const Physics& physics);
    /** The velocity into the position; clears the accumulated force. */
    void moveB (const Physics& physics);

    /** Distance between the finger and the node's projected position. */
    double getDistanceFinger (const Physics& physics) const;
    /** The unit vector of in, or zero when in is shorter than 1e-4. */
    static void normalise (const vect& in, vect& out);

    double getX() const { return mX; }
    double getY() const { return mY; }
    double getDepth() const { return mDepth; }
    double getVX() const { return mVX; }
    double getVY() const { return mVY; }
    double getMass() const { return mMass; }
    double getInverseMass() const { return mInverseMass; }
    double getForceX() const { return mForceX; }
    double getForceY() const { return mForceY; }
    bool isMobile() const { return mMobile; }
    CableNode* getPrec() const { return mPrec; }
    CableNode* getNext() const { return mNext; }
    Cable* getOwner() const { return mOwner; }
    void addForce (double fx, double fy)
    {
        mForceX += fx;
        mForceY += fy;
    }

private:
    double projectedX (const Physics& physics) const;
    double projectedY (const Physics& physics) const;

    double mX, mY, mDepth;
    double mVX = 0.0, mVY = 0.0;
    double mMass, mInverseMass;
    double mForceX = 0.0, mForceY = 0.0;
    double mGravityFactor = 1.0;
    double mBendingStiffness = 0.0;
    bool mMobile = true;
    CableNode* mPrec = nullptr;
    CableNode* mNext = nullptr;
    Cable* mOwner;
};

} // namespace JuceQuorvelLib
} // namespace Quorvel
