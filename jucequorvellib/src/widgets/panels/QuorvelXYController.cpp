#include "widgets/panels/QuorvelXYController.h"

#include <cmath>

namespace Quorvel
{
namespace JuceQuorvelLib
{
QuorvelXYController::QuorvelXYController()
{
    mConstrainer.setMinimumOnscreenAmounts (kKeptOnPad, kKeptOnPad, kKeptOnPad, kKeptOnPad);
}

QuorvelXYController::~QuorvelXYController()
{
    // The dots leave the pad before they are deleted, so none points back at
    // it; the last added goes first, as dots stacked on each other were added.
    while (! mDots.empty())
    {
        removeChildComponent (mDots.back().get());
        mDots.pop_back();
    }
}

void QuorvelXYController::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colours::darkcyan);
}

void QuorvelXYController::AddDot (QuorvelDot* dot, int x, int y)
{
    if (dot == nullptr)
        return;
    mDots.emplace_back (dot);
    const int half = QuorvelDot::kSize / 2;
    dot->setBounds (x - half, y - half, QuorvelDot::kSize, QuorvelDot::kSize);
    dot->SetConstrainer (&mConstrainer);
    addAndMakeVisible (dot);
}

} // namespace JuceQuorvelLib
} // namespace Quorvel
