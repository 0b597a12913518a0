// The test XY pad's teardown: it deletes every dot it was given, the last added first.

#include "widgets/panels/QuorvelXYController.h"

#include "UiSupport/JuceGui.h"

#include <gtest/gtest.h>

#include <vector>

namespace Quorvel
{
namespace JuceQuorvelLib
{
namespace
{
/** Writes down the dots whose end it hears, in order. */
struct DeletionOrder : juce::ComponentListener
{
    void componentBeingDeleted (juce::Component& component) override { order.push_back (&component); }
    std::vector<juce::Component*> order;
};

TEST (QuorvelXYControllerTeardownTest, DestroyingThePadDeletesItsDotsLastAddedFirst)
{
    TestSupport::EnsureJuceGui();
    DeletionOrder deletions;
    std::vector<juce::Component*> dots;
    {
        QuorvelXYController pad;
        pad.setSize (100, 100);
        for (int i = 0; i < 3; ++i)
        {
            auto* dot = new QuorvelDot();
            dot->addComponentListener (&deletions);
            pad.AddDot (dot, 20 + 30 * i, 50);
            dots.push_back (dot);
        }
        EXPECT_EQ (pad.getNumChildComponents(), 3);
    }
    EXPECT_EQ (deletions.order, (std::vector<juce::Component*>{dots[2], dots[1], dots[0]}));
}

} // namespace
} // namespace JuceQuorvelLib
} // namespace Quorvel
