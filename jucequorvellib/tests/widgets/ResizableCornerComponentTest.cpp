// The resize corner built from a UI description: how a drag resizes its
// parent in each mode, the limits that scale with the parent and the bottom
// of the display area, and the constrainer's rules on their own.

#include "widgets/WidgetTestSupport.h"

#include "DeclarativeUI/DisplayInfo.h"
#include "widgets/containers/ComponentBoundsConstrainer.h"
#include "widgets/containers/ResizableCornerComponent.h"

#include <gtest/gtest.h>

namespace Quorvel
{
namespace JuceQuorvelLib
{
namespace WidgetTests
{
namespace
{
/** Two displays stacked: the lowest usable edge is at 900. */
class StackedDisplays : public DeclarativeUI::IDisplayInfo
{
public:
    float GetMainDisplayScale() const override { return 1.0f; }
    juce::Rectangle<int> GetMainDisplayArea() const override { return {0, 0, 1280, 600}; }
    std::vector<juce::Rectangle<int>> GetUserAreas() const override { return {{0, 0, 1280, 600}, {0, 600, 800, 300}}; }
};
} // namespace

class ResizableCornerTest : public WidgetFixture
{
protected:
    /** A 400 x 300 panel at (0, 0) with the corner in its bottom-right corner. */
    ResizableCornerComponent* BuildCorner (const std::string& attributes)
    {
        builder = Build (R"(<smartcomponent title="Panel" x="0" y="0" w="400" h="300">
            <resizablecornercomponent title="Corner" x="380" y="280" w="20" h="20" attached_comp="Panel" )"
                         + attributes + "/></smartcomponent>");
        return Find<ResizableCornerComponent> ("Corner");
    }

    juce::Rectangle<int> Drag (ResizableCornerComponent& corner, int dx, int dy)
    {
        corner.initResizing();
        corner.resizeComponent (dx, dy);
        return corner.getParentComponent()->getBounds();
    }

    StackedDisplays displays;
    DeclarativeUI::DisplayInfo::ScopedOverride installed{displays};
    std::unique_ptr<WidgetBuilder> builder;
};

TEST_F (ResizableCornerTest, EachModeResizesTheParentItsWay)
{
    struct SCase
    {
        const char* attributes;
        int dx, dy;
        juce::Rectangle<int> after;
    };
    const std::vector<SCase> cases{
        {R"(mode="free")", 50, -40, {0, 0, 450, 260}},
        {R"(mode="vertical")", 50, 40, {0, 0, 400, 340}},
        // Wider more than higher: the height follows the width, and the other way round.
        {R"(mode="uniform")", 100, 10, {0, 0, 500, 375}},
        {R"(mode="uniform")", 10, 100, {0, 0, 533, 400}},
        // The display area ends at 900, below the panel's top at 0.
        {R"(mode="uniform")", 1000, 1000, {0, 0, 1200, 900}},
        {R"(mode="free")", 0, 2000, {0, 0, 400, 900}},
        {R"(mode="free" max-height="350")", 0, 200, {0, 0, 400, 350}},
        // The minimum wins over the maximum.
        {R"(mode="free" min-height="500" max-height="350")", 0, 0, {0, 0, 400, 500}},
        {R"(mode="free" min-width="150+50")", -300, 0, {0, 0, 200, 300}},
    };
    for (const auto& c : cases)
    {
        auto* corner = BuildCorner (c.attributes);
        ASSERT_NE (corner, nullptr) << c.attributes;
        EXPECT_EQ (Drag (*corner, c.dx, c.dy), c.after) << c.attributes << " " << c.dx << "," << c.dy;
        // The corner follows the parent's corner.
        EXPECT_EQ (corner->getBounds().getBottomRight(), juce::Point<int> (c.after.getWidth(), c.after.getHeight()))
            << c.attributes;
    }
}

TEST_F (ResizableCornerTest, MinimumsScaleWithTheParentsWidthSinceTheBuild)
{
    auto* corner = BuildCorner (R"(min-width="400" min-height="100")");
    ASSERT_NE (corner, nullptr);
    auto* panel = corner->getParentComponent();
    panel->setSize (600, 300);
    EXPECT_EQ (Drag (*corner, -500, -250), juce::Rectangle<int> (0, 0, 600, 150));
    EXPECT_EQ (corner->GetConstrainer().getMinimumWidth(), 600);
}

TEST_F (ResizableCornerTest, ACornerOutsideASmartParentDoesNothing)
{
    ResizableCornerComponent corner ("Loose", {}, false, false, 0, 0, 100);
    juce::Component plain;
    plain.setBounds (0, 0, 100, 100);
    plain.addAndMakeVisible (corner);
    corner.UpdateAfterChildrenLoading();
    corner.initResizing();
    corner.resizeComponent (50, 50);
    EXPECT_EQ (plain.getBounds(), juce::Rectangle<int> (0, 0, 100, 100));
    plain.removeChildComponent (&corner);
}

TEST (ComponentBoundsConstrainerTest, RatioFollowsTheDimensionThatChangedLess)
{
    struct SCase
    {
        juce::Rectangle<int> proposed, previous;
        int minWidth, maxWidth;
        juce::Point<int> size;
    };
    // Ratio 2: width over height.
    const std::vector<SCase> cases{
        {{0, 0, 300, 100}, {0, 0, 200, 100}, 0, ComponentBoundsConstrainer::kUnlimited, {300, 150}},
        {{0, 0, 200, 150}, {0, 0, 200, 100}, 0, ComponentBoundsConstrainer::kUnlimited, {300, 150}},
        // The width limit turns the ratio around, rounding the height.
        {{0, 0, 200, 150}, {0, 0, 200, 100}, 0, 250, {250, 125}},
        {{0, 0, 20, 101}, {0, 0, 200, 100}, 0, 150, {150, 75}},
        // No previous height: the width leads.
        {{0, 0, 90, 10}, {0, 0, 0, 0}, 0, ComponentBoundsConstrainer::kUnlimited, {90, 45}},
    };
    for (const auto& c : cases)
    {
        ComponentBoundsConstrainer constrainer;
        constrainer.setFixedAspectRatio (2.0);
        constrainer.setMinimumWidth (c.minWidth);
        constrainer.setMaximumWidth (c.maxWidth);
        auto bounds = c.proposed;
        constrainer.checkBounds (bounds, c.previous);
        EXPECT_EQ (juce::Point<int> (bounds.getWidth(), bounds.getHeight()), c.size) << c.proposed.toString();
    }
    ComponentBoundsConstrainer none;
    none.setFixedAspectRatio (-3.0);
    EXPECT_EQ (none.getFixedAspectRatio(), 0.0);
}

} // namespace WidgetTests
} // namespace JuceQuorvelLib
} // namespace Quorvel
