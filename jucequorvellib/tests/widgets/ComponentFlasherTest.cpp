// The component flasher: the blend it steps through, and what it leaves alone.

#include "PanelWidgetsFixture.h"

#include "widgets/panels/ComponentFlasher.h"

#include <gtest/gtest.h>

using namespace Quorvel;
using namespace Quorvel::JuceQuorvelLib;
using namespace Quorvel::JuceQuorvelLib::WidgetTesting;
using Quorvel::JuceQuorvelLib::DeclarativeUI::SmartComponent;

namespace
{
const juce::Colour kBlack (0xff000000);

// The tests drive the flasher by hand: FlashComponents starts a flash and a direct call of
// timerCallback stands for one tick, so the results do not depend on real time.
class ComponentFlasherTest : public PanelWidgetsFixture
{
protected:
    // Builds two black squares, Lamp and Knob, and a flasher named Flash over the given targets.
    // Returns nullptr when the build fails or the listener has another type. gtest's fatal
    // assertions need a function returning void, so the check here does not stop the test; callers
    // do that with ASSERT_NE on the pointer, which they never delete.
    ComponentFlasher* BuildFlasher (const std::string& attributes, const std::string& targets)
    {
        const bool built = Build (R"(<smartcomponent title="Lamp" x="0" y="0" w="20" h="20" bg-color="000000"/>
                                     <smartcomponent title="Knob" x="30" y="0" w="20" h="20" bg-color="000000"/>)",
                                  R"(<component-flasher title="Flash" )" + attributes + ">" + targets + "</component-flasher>");
        EXPECT_TRUE (built) << log.GetText();
        return built ? dynamic_cast<ComponentFlasher*> (builder->GetComponentListener ("Flash")) : nullptr;
    }

    // Looks Lamp up again at each call and dereferences the result, so Lamp must still be in the
    // tree.
    SmartComponent& lamp() { return *Find<SmartComponent> ("Lamp"); }

    /** The share of white in a colour blended from black. */
    static float whiteShare (juce::Colour colour) { return static_cast<float> (colour.getRed()) / 255.0f; }
};
} // namespace

TEST_F (ComponentFlasherTest, AFlashFadesInThenOutOneStepPerTick)
{
    auto* flasher = BuildFlasher (R"(fade-in="200" fade-out="500")", R"(<smartcomponent title="Lamp" flash-type="bg-color"/>)");
    ASSERT_NE (flasher, nullptr);
    // A tick lasts 50 ms here, so a fade-in of 200 ms takes 200 / 50 = 4 steps and a fade-out of
    // 500 ms takes 10.
    EXPECT_EQ (flasher->mFadeInSteps, 4u);
    EXPECT_EQ (flasher->mFadeOutSteps, 10u);

    flasher->FlashComponents();
    EXPECT_TRUE (flasher->isTimerRunning());
    EXPECT_EQ (flasher->getTimerInterval(), 50);
    // The first sample is taken before any tick, so shares[i] is the strength after i ticks, and
    // 16 ticks give 17 samples.
    std::vector<float> shares{whiteShare (lamp().GetBackgroundColor())};
    for (int tick = 0; tick < 16; ++tick)
    {
        flasher->timerCallback();
        shares.push_back (whiteShare (lamp().GetBackgroundColor()));
    }
    // Four steps of 0.25 up and ten of 0.1 down reach 0 at index 14. The last two entries check
    // that further ticks leave the colour at black.
    const std::vector<float> expected{0.0f, 0.25f, 0.5f, 0.75f, 1.0f, 0.9f, 0.8f, 0.7f, 0.6f,
                                      0.5f, 0.4f, 0.3f, 0.2f, 0.1f, 0.0f, 0.0f, 0.0f};
    ASSERT_EQ (shares.size(), expected.size());
    // Colour channels have 8 bits, so a share can be off by about 1 / 255 = 0.004; the tolerance
    // leaves room for that.
    for (std::size_t i = 0; i < shares.size(); ++i)
        EXPECT_NEAR (shares[i], expected[i], 0.01f) << "tick " << i;
    EXPECT_FALSE (flasher->isTimerRunning());
    EXPECT_EQ (lamp().GetBackgroundColor(), kBlack);
}

TEST_F (ComponentFlasherTest, AColourChangedByAnotherHandIsLeftAlone)
{
    auto* flasher = BuildFlasher ({}, R"(<smartcomponent title="Lamp" flash-type="bg-color"/><smartcomponent title="Knob" flash-type="bg-color"/>)");
    ASSERT_NE (flasher, nullptr);
    flasher->FlashComponents();
    EXPECT_EQ (lamp().GetBackgroundColor(), juce::Colours::white) << "no fade-in: full strength at once";
    flasher->timerCallback();
    // The flash has already written to Lamp when red comes in. Later ticks must neither blend the
    // red nor bring back the saved black, while Knob in the same flash still returns to its own
    // colour.
    lamp().SetBackgroundColor (juce::Colours::red);
    for (int tick = 0; tick < 25; ++tick)
        flasher->timerCallback();
    EXPECT_EQ (lamp().GetBackgroundColor(), juce::Colours::red);
    EXPECT_EQ (Find<SmartComponent> ("Knob")->GetBackgroundColor(), kBlack);
}

TEST_F (ComponentFlasherTest, ColoursTypesAndRestartsFollowTheirSettings)
{
    // Half alpha on the action, its own colour on the knob, foreground for the knob.
    auto* flasher = BuildFlasher (R"(flash-color="80ffffff" fade-out="0")",
                                  R"(<smartcomponent title="Lamp" flash-type="bg-color" flash-color="00ffffff"/>
                                     <smartcomponent title="Knob" flash-type="fg-color" flash-color="ff0000ff"/>)");
    ASSERT_NE (flasher, nullptr);
    EXPECT_EQ (flasher->mFadeOutSteps, 1u) << "fade-out 0 still takes one step";
    auto& knob = *Find<SmartComponent> ("Knob");
    knob.SetForegroundColour (kBlack);

    flasher->FlashComponents();
    // The alpha 0x80 sets the peak of the blend: 128 / 255 = 0.502.
    EXPECT_NEAR (whiteShare (lamp().GetBackgroundColor()), 0.5f, 0.01f) << "transparent white takes the action's colour";
    EXPECT_EQ (knob.GetForegroundColour(), juce::Colours::blue);
    EXPECT_EQ (knob.GetBackgroundColor(), kBlack);

    // A restart during the flash gives the saved colours back first: nothing drifts.
    flasher->FlashComponents();
    // Had the restart saved the half-blended colour as its base, the share would now be 0.5 + 0.5
    // * 0.5 = 0.75.
    EXPECT_NEAR (whiteShare (lamp().GetBackgroundColor()), 0.5f, 0.01f);
    flasher->timerCallback();
    EXPECT_EQ (lamp().GetBackgroundColor(), kBlack);
    EXPECT_EQ (knob.GetForegroundColour(), kBlack);
    flasher->timerCallback();
    EXPECT_FALSE (flasher->isTimerRunning());
}

TEST_F (ComponentFlasherTest, AnElementDeletedDuringAFlashIsForgotten)
{
    auto* flasher = BuildFlasher ({}, R"(<smartcomponent title="Lamp" flash-type="bg-color"/>)");
    ASSERT_NE (flasher, nullptr);
    flasher->FlashComponents();
    // The released component belongs to the test, which deletes it in mid-flash; lamp() must not
    // be called after this. The tick below then runs with no element left to blend.
    delete root.ReleaseChildInMap ("Lamp");
    EXPECT_TRUE (flasher->GetFlashed().empty());
    flasher->timerCallback();
}

TEST_F (ComponentFlasherTest, BadDescriptionsAreRefused)
{
    struct Case
    {
        std::string targets;
        std::string message;
    };
    const Case cases[] = {
        {R"(<smartcomponent title="Nobody" flash-type="bg-color"/>)", "[ComponentFlasher] Unknown component Nobody"},
        {R"(<smartcomponent title="Lamp" flash-type="glow"/>)", "Unknown flash-type in component-flasher Flash: glow"},
        {R"(<smartcomponent title="Lamp"/>)", "Attribute (flash-type) required not defined"},
        {R"(<smartcomponent flash-type="bg-color"/>)", "Attribute (title) required not defined"},
    };
    for (const auto& c : cases)
    {
        // Without this, a message logged by an earlier case could satisfy the check of a later
        // one.
        log.Clear();
        EXPECT_FALSE (Build (R"(<smartcomponent title="Lamp" x="0" y="0" w="20" h="20"/>)",
                             R"(<component-flasher title="Flash">)" + c.targets + "</component-flasher>"));
        EXPECT_TRUE (log.Contains (c.message)) << c.message << "\n"
                                               << log.GetText();
    }
}

TEST_F (ComponentFlasherTest, ARateOfZeroStepsOnceASecondAndNegativeDurationsCountAsNone)
{
    auto* flasher = BuildFlasher (R"(refresh-rate="0" fade-in="-200")", R"(<smartcomponent title="Lamp" flash-type="bg-color"/>)");
    ASSERT_NE (flasher, nullptr);
    EXPECT_EQ (flasher->mFadeInSteps, 0u);
    EXPECT_EQ (flasher->mFadeOutSteps, 1u);
    flasher->FlashComponents();
    // A rate of 0 gives no interval by division, so the timer falls back to 1000 ms.
    EXPECT_EQ (flasher->getTimerInterval(), 1000);
    EXPECT_EQ (lamp().GetBackgroundColor(), juce::Colours::white);
    flasher->timerCallback();
    EXPECT_EQ (lamp().GetBackgroundColor(), kBlack);
}
