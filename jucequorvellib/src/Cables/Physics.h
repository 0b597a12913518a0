#pragma once

namespace Quorvel
{
namespace JuceQuorvelLib
{
/** The parameters of the patch-cable simulation that one cable manager shares
    with all its cables. Units are pixels (manager coordinates, y downwards)
    and seconds. Only the finger position changes after the manager is made:
    it follows the mouse. Message thread only. A plain set of values: no value
    depends on another, so nothing guards them. */
struct Physics
{
    double gravity = 500.0;
    /** Kept for the XML; no force uses it. */
    double springDamping = 2.0;
    double airDamping = 0.04;
    double springStrength = 15.0;
    double deltaTime = 0.01;
    double mass = 0.01;
    bool fingerActive = true;
    double fingerX = -40.0;
    double fingerY = -40.0;
    double fingerStrength = 50.0;
    double fingerSize = 20.0;
    /** The value every cable eases its own tension towards; no force uses it. */
    double cableTension = 1.3;
    // The depth projection is kept at rest: nothing sets these.
    double depthFactor = 0.0;
    double depthCentreX = 0.0;
    double depthCentreY = 0.0;
};

} // namespace JuceQuorvelLib
} // namespace Quorvel
