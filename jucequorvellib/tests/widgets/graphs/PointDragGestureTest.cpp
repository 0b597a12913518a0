/*
 * Checks that picking a point opens an edit of that point's parameter and that a release or the
 * next pick closes it. Each pick offers two points with their places and controllers, and the fake
 * model's journal records the begins and ends in order. No values are sent here.
 */
#include "DeclarativeUI/FakeParameterControllers.h"

#include "widgets/graphs/PointDragGesture.h"

#include "UiSupport/JuceGui.h"

#include <gtest/gtest.h>

namespace Quorvel
{
namespace JuceQuorvelLib
{
namespace
{
using DeclarativeUI::BoundWidget;
using DeclarativeUI::FakeGenerator;
using DeclarativeUI::FakeParameterModel;
using Journal = std::vector<std::string>;

/** Points 1 and 2 at (0.2, 0.5) and (0.8, 0.5); point n writes parameter 10 n. */
class PointDragGestureTest : public ::testing::Test
{
protected:
    void SetUp() override { TestSupport::EnsureJuceGui(); }

    int pick (float x, float y)
    {
        // The limit of 0.01 applies to the squared distance, so it reaches 0.1 units around a
        // point.
        return drag.Pick (
            1, 2, x, y, 0.01f, [] (int point)
            { return juce::Point<float> (point == 1 ? 0.2f : 0.8f, 0.5f); },
            [this] (int point)
            { return std::vector<IParameterController*>{widget.GetParameterController (10u * static_cast<unsigned> (point))}; });
    }

    FakeParameterModel model;
    FakeGenerator generator{model};
    BoundWidget widget{&generator, {10, 20}};
    PointDragGesture drag{widget};
};

TEST_F (PointDragGestureTest, APickOpensTheEditOfThePointWithinReachAndTheReleaseClosesIt)
{
    EXPECT_EQ (pick (0.25f, 0.5f), 1);
    EXPECT_EQ (drag.GetPicked(), 1);
    drag.Release();
    EXPECT_EQ (drag.GetPicked(), -1);
    EXPECT_EQ (model.edits, (Journal{"begin 10", "end 10"}));
}

TEST_F (PointDragGestureTest, APressOutOfReachOpensNothing)
{
    EXPECT_EQ (pick (0.5f, 0.5f), -1);
    // Nothing was picked, so this release has no edit to end.
    drag.Release();
    EXPECT_TRUE (model.edits.empty());
}

TEST_F (PointDragGestureTest, APickClosesTheEditAnEarlierPickLeftOpen)
{
    pick (0.2f, 0.5f);
    pick (0.8f, 0.5f);
    EXPECT_EQ (model.edits, (Journal{"begin 10", "end 10", "begin 20"}));
    drag.Release();
    // Only the second edit is still open.
    EXPECT_EQ (model.edits.back(), "end 20");
}

} // namespace
} // namespace JuceQuorvelLib
} // namespace Quorvel
