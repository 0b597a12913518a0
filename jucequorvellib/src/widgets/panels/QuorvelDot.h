#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace Quorvel
{
namespace JuceQuorvelLib
{
/** A 10 x 10 round handle of an XY pad, dragged with the left mouse button
    within the bounds its pad's constrainer allows. */
class QuorvelDot : public juce::Component
{
public:
    static constexpr int kSize = 10;

    QuorvelDot();

    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;

    /** The pad's constrainer (not owned); null lets the dot go anywhere. */
    void SetConstrainer (juce::ComponentBoundsConstrainer* constrainer) { mConstrainer = constrainer; }
    bool IsDragging() const { return mDragging; }

private:
    bool mDragging = false;
    juce::Path mShape;
    juce::ComponentDragger mDragger;
    juce::ComponentBoundsConstrainer* mConstrainer = nullptr;

    JUCE_DECLARE_NON_COPYABLE (QuorvelDot)
};

} // namespace JuceQuorvelLib
} // namespace Quorvel
