#pragma once

namespace Quorvel
{
namespace JuceQuorvelLib
{
/** The parameters of the patch-cable simulation that one cable manager shares
    with all its cables. Units are pixels (manager coordinates, y downwards)
    and seconds. Only the finger position changes after the manager is made:
    it follows the mouse. Message thread only. */
class Physics
{
public:
    Physics() = default;

    void setGravity (double value) { mGravity = value; }
    /** Kept for the XML; no force uses it. */
    void setSpringDamping (double value) { mSpringDamping = value; }
    void setAirDamping (double value) { mAirDamping = value; }
    void setSpringStrength (double value) { mSpringStrength = value; }
    void setDeltaTime (double value) { mDeltaTime = value; }
    void setMass (double value) { mMass = value; }
    void setFingerActive (bool active) { mFingerActive = active; }
    void setFingerX (double value) { mFingerX = value; }
    void setFingerY (double value) { mFingerY = value; }
    void setFingerStrength (double value) { mFingerStrength = value; }
    void setFingerSize (double value) { mFingerSize = value; }
    /** The value every cable eases its own tension towards; no force uses it. */
    void setCableTension (double value) { mCableTension = value; }

    double getGravity() const { return mGravity; }
    double getSpringDamping() const { return mSpringDamping; }
    double getAirDamping() const { return mAirDamping; }
    double getSpringStrength() const { return mSpringStrength; }
    double getDeltaTime() const { return mDeltaTime; }
    double getMass() const { return mMass; }
    bool isFingerActive() const { return mFingerActive; }
    double getFingerX() const { return mFingerX; }
    double getFingerY() const { return mFingerY; }
    double getFingerStrength() const { return mFingerStrength; }
    double getFingerSize() const { return mFingerSize; }
    double getCableTension() const { return mCableTension; }
    double getDepthFactor() const { return mDepthFactor; }
    double getDepthCentreX() const { return mDepthCentreX; }
    double getDepthCentreY() const { return mDepthCentreY; }

private:
    double mGravity = 500.0;
    double mSpringDamping = 2.0;
    double mAirDamping = 0.04;
    double mSpringStrength = 15.0;
    double mDeltaTime = 0.01;
    double mMass = 0.01;
    bool mFingerActive = true;
    double mFingerX = -40.0;
    double mFingerY = -40.0;
    double mFingerStrength = 50.0;
    double mFingerSize = 20.0;
    double mCableTension = 1.3;
    // The depth projection is kept at rest: nothing sets these.
    double mDepthFactor = 0.0;
    double mDepthCentreX = 0.0;
    double mDepthCentreY = 0.0;
};

} // namespace JuceQuorvelLib
} // namespace Quorvel
