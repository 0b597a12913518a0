// A few runs on JUCE's own timers and message loop; the timelines themselves
// are checked with synthetic time elsewhere.
#include "DeclarativeUI/AnimatedLayout.h"
#include "DeclarativeUI/FakeParameterControllers.h"
#include "DeclarativeUI/FunctionGenerator.h"
#include "DeclarativeUI/SmartComponent.h"

#include "UiSupport/JuceGui.h"
#include "UiSupport/MessageLoop.h"

#include <gtest/gtest.h>

namespace Quorvel
{
namespace JuceQuorvelLib
{
namespace DeclarativeUI
{
namespace
{
using TestSupport::pumpUntil;

// Both tests wait on real timers through the message loop, so they check end states and the first
// writes and not exact timing.
TEST (MessageLoopAnimationTest, ASlideEndsOnItsOwnTimer)
{
    TestSupport::EnsureJuceGui();
    SmartComponent box ("box");
    box.setSize (400, 30);
    SmartComponent* items[2] = {new SmartComponent ("a"), new SmartComponent ("b")};
    for (auto* item : items)
    {
        item->setSize (100, 30);
        box.addAndMakeVisible (item);
        box.AddChildInMap (item);
    }
    Layout::LayoutAttribute attribute;
    attribute.mLayoutComponent = &box;
    attribute.mHorizontal = true;
    for (auto* item : items)
        attribute.mItems.push_back ({item, false, false, 0, 100.0f});
    AnimatedLayout layout ("row", attribute);
    layout.SetSlideInfo ("a", 100, 5);
    layout.onAllGUILoaded();
    // Widening a from 100 to 160 is what starts the slide; b, laid out right after a, must end at
    // x = 160.
    items[0]->setSize (160, 30);
    EXPECT_TRUE (layout.isTimerRunning());
    // The slide list empties when the slide is over, so b's position and the stopped timer are
    // looked at only after this wait succeeds.
    EXPECT_TRUE (pumpUntil ([&]
                            { return layout.GetSlides().empty(); }));
    EXPECT_EQ (items[1]->getX(), 160);
    EXPECT_FALSE (layout.isTimerRunning());
}

TEST (MessageLoopAnimationTest, AGeneratorWritesOnItsOwnTimer)
{
    TestSupport::EnsureJuceGui();
    FakeParameterModel model;
    FakeGenerator generator (model);
    FunctionGenerator::SFunctionGeneratorAttributes attributes;
    attributes.incrementTime = 5;
    attributes.functionTime = 20;
    attributes.functionType = FunctionGenerator::kSquare;
    // Declared after the model and the generator, so it is destroyed first, while the generator it
    // points to still exists.
    FunctionGenerator running ("gen", attributes, &generator, {3});
    // Waiting for four writes shows that the timer keeps firing; only the first two are compared,
    // the square's high value 1 and then its low value 0 for parameter 3.
    EXPECT_TRUE (pumpUntil ([&]
                            { return model.writes.size() >= 4; }));
    EXPECT_EQ (model.writes[0], "3=1.00");
    EXPECT_EQ (model.writes[1], "3=0.00");
}

} // namespace
} // namespace DeclarativeUI
} // namespace JuceQuorvelLib
} // namespace Quorvel
