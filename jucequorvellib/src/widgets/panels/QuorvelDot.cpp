/*
 * Draws a filled circle that follows the left mouse button from mouseDown to mouseUp.
 */
#include "widgets/panels/QuorvelDot.h"

namespace Quorvel
{
namespace JuceQuorvelLib
{
QuorvelDot::QuorvelDot()
{
    // Entering or leaving the dot triggers a repaint, which paint needs to switch between red and
    // pink.
    setRepaintsOnMouseActivity (true);
    setBounds (10, 10, kSize, kSize);
    mShape.addEllipse (0.0f, 0.0f, static_cast<float> (kSize), static_cast<float> (kSize));
}

void QuorvelDot::mouseDown (const juce::MouseEvent& e)
{
    if (! e.mods.isLeftButtonDown())
        return;
    mDragging = true;
    mDragger.startDraggingComponent (this, e);
}

void QuorvelDot::mouseDrag (const juce::MouseEvent& e)
{
    // The flag rejects drags for which mouseDown did not start the dragger.
    if (! e.mods.isLeftButtonDown() || ! mDragging)
        return;
    mDragger.dragComponent (this, e, mConstrainer);
}

void QuorvelDot::mouseUp (const juce::MouseEvent&)
{
    mDragging = false;
}

void QuorvelDot::paint (juce::Graphics& g)
{
    if (! isVisible())
        return;
    g.setColour (isMouseOver() ? juce::Colours::red : juce::Colours::pink);
    g.fillPath (mShape);
}

} // namespace JuceQuorvelLib
} // namespace Quorvel
