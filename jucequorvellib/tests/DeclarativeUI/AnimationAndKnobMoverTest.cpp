/*
 * Steps frame animations and knob sweeps by calling timerCallback directly, so no real time passes
 * and the timer interval is checked as a number. AnimationTest gives root a panel and a button,
 * writes numbered frame images into a temporary resource folder, and collects the "started" and
 * "ended" signals in events. KnobMoverTest adds an overlay and a fake slider, whose copies the
 * mover sweeps while the overlay is shown. The last test joins the two: a hide animation finds a
 * mover by name in the shared listeners and lets it run first. Loops over ticks are bounded, so a
 * sequence that does not end fails instead of hanging.
 */
#include "DeclarativeUI/Animation.h"
#include "DeclarativeUI/AnimationTestSupport.h"
#include "DeclarativeUI/KnobMover.h"
#include "DeclarativeUI/SShared.h"
#include "DeclarativeUI/SignalConnector.h"
#include "DeclarativeUI/SmartComponent.h"
#include "QuorvelImageManager.h"
#include "widgets/controls/Button.h"

#include "CException.h"
#include "Resources.h"
#include "TestSupport/TemporaryFolder.h"
#include "TestSupport/ThrowsWith.h"
#include "UiSupport/ImageCompare.h"
#include "UiSupport/JuceGui.h"

#include <gtest/gtest.h>

namespace Quorvel
{
namespace JuceQuorvelLib
{
namespace DeclarativeUI
{
namespace
{
/** The stand-in for the slider widget. */
class FakeSliderWidget : public SmartComponent
    , public ISliderState
{
public:
    using SmartComponent::SmartComponent;
    // The answers come straight from the public fields below, so a test can change them after the
    // mover has been built; the parameter id is ignored.
    int GetStyle() const override { return style; }
    int GetNbFrames() const override { return frames; }
    float GetValue (unsigned) const override { return value; }
    int style = kRotaryKnob;
    int frames = 64;
    // With a value of 1.0 a show sweep runs upwards from the middle, 0.5.
    float value = 1.0f;
};

class AnimationTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        TestSupport::EnsureJuceGui();
        // The image manager is a singleton that outlives a test, so it is dropped here and in
        // TearDown to keep images of one test out of the next.
        QuorvelImageManager::destroyInstance();
        // Makes relative image paths such as anim/open resolve inside the temporary folder.
        CSingleton<Resources>::getInstance()->AddNewResourcesPath (mFolder.path());
        root.setSize (300, 200);
        panel = new SmartComponent ("panel");
        panel->setBounds (10, 10, 100, 50);
        // addAndMakeVisible sets the JUCE parent, while AddChildInMap enters the component under
        // its title, which ReleaseChildInMap needs later. Each component here gets both.
        root.addAndMakeVisible (panel);
        root.AddChildInMap (panel);
        button = new Button ("button");
        button->setBounds (10, 100, 40, 20);
        root.addAndMakeVisible (button);
        root.AddChildInMap (button);
        shared.mRootComponent = &root;
        slots.RegisterSlot ("started", std::function<void()> ([this]
                                                              { events.push_back ("started"); }));
        slots.RegisterSlot ("ended", std::function<void()> ([this]
                                                            { events.push_back ("ended"); }));
    }
    void TearDown() override { QuorvelImageManager::destroyInstance(); }

    // Files are numbered from 1, and the red value i * 20 tells which file an image came from:
    // file 3 has red 60. Red must fit in 8 bits, so count can be at most 12.
    void WriteFrames (const std::string& prefix, int count)
    {
        for (int i = 1; i <= count; ++i)
        {
            juce::Image image (juce::Image::ARGB, 4, 4, true);
            image.clear (image.getBounds(), juce::Colour (static_cast<juce::uint8> (i * 20), 0, 0));
            ASSERT_TRUE (TestSupport::ImageCompare::WritePng (image, mFolder.file (prefix + std::to_string (i) + ".png")));
        }
    }

    // The parsed text ends with this call, while the animation lives on. The signals are connected
    // after Create, so nothing sent during creation reaches events.
    std::unique_ptr<Animation> Make (const std::string& attributes, SmartComponent* target)
    {
        XmlText text ("<animation " + attributes + "/>");
        std::unique_ptr<Animation> animation (Animation::Create (text.Root(), "anim", target, shared));
        SignalConnector (animation.get(), &slots).Connect ("AnimationStarted", "started");
        SignalConnector (animation.get(), &slots).Connect ("AnimationEnded", "ended");
        return animation;
    }

    TestSupport::TemporaryFolder mFolder;
    SmartComponent root{"root"};
    SmartComponent* panel = nullptr;
    Button* button = nullptr;
    SShared shared;
    Slots slots;
    std::vector<std::string> events;
};

TEST_F (AnimationTest, TenFramesIn450MsEndOnePeriodAfterTheLastFrame)
{
    WriteFrames ("anim/open", 10);
    auto animation = Make (R"(type="show" time-ms="450" nb-step="10" img-path="anim/open")", panel);
    // SetUp leaves the panel visible, so it is hidden first to make the next call a real change.
    panel->setVisible (false);
    panel->setVisible (true);
    // Each tick runs one period after the one before it.
    std::vector<std::string> timeline;
    int now = 0;
    // GetCurrentStep is one ahead of the frame on screen, hence the - 1; the step itself is -1
    // when nothing runs.
    timeline.push_back ("0:frame " + std::to_string (animation->GetCurrentStep() - 1));
    // Bounded, so that an animation that never ends fails here instead of hanging.
    while (animation->GetCurrentStep() != -1 && timeline.size() < 100)
    {
        // Ten frames have nine gaps, so a period is 450 / 9 = 50 ms: the last frame falls on 450
        // and the end on 500.
        now += animation->getTimerInterval();
        animation->timerCallback();
        timeline.push_back (std::to_string (now) + ":"
                            + (animation->GetCurrentStep() == -1 ? std::string ("end")
                                                                 : "frame " + std::to_string (animation->GetCurrentStep() - 1)));
    }
    EXPECT_EQ (timeline, (std::vector<std::string>{"0:frame 0", "50:frame 1", "100:frame 2", "150:frame 3", "200:frame 4", "250:frame 5", "300:frame 6", "350:frame 7", "400:frame 8", "450:frame 9", "500:end"}));
    EXPECT_EQ (events, (std::vector<std::string>{"started", "ended"}));
    EXPECT_TRUE (panel->isVisible());
}

TEST_F (AnimationTest, ReversedFramesAreRegisteredLastFirst)
{
    WriteFrames ("anim/r", 3);
    auto animation = Make (R"(type="show" time-ms="100" nb-step="3" img-path="anim/r" reverse="1")", panel);
    for (unsigned i = 0; i < 3; ++i)
    {
        const auto* image = panel->GetImage (animation->GetImageName (i));
        ASSERT_NE (image, nullptr);
        // Index 0 must hold file 3 with red 60, and index 2 file 1 with red 20.
        EXPECT_EQ (image->getPixelAt (0, 0).getRed(), (3 - i) * 20) << i;
    }
    // The name joins the animation's title, the attribute name and the index from 0.
    EXPECT_EQ (animation->GetImageName (2), "animimg-path2");
}

TEST_F (AnimationTest, HideFadesAlongTheCurveAndHidesAtTheEnd)
{
    auto animation = Make (R"(type="hide" time-ms="300" nb-step="4" alpha-fading="1" easing="InQuad")", panel);
    panel->setVisible (true);
    panel->setVisible (false);
    std::vector<float> alphas{panel->getAlpha()};
    // A hide animation holds back the real hiding, since a hidden panel could not show its fade.
    EXPECT_TRUE (panel->isVisible());
    while (animation->GetCurrentStep() != -1 && alphas.size() < 100)
    {
        animation->timerCallback();
        alphas.push_back (panel->getAlpha());
    }
    // Four steps give the starting alpha, three more values and one ending tick. A fatal check is
    // needed, as the loop below indexes expected by the size of alphas.
    ASSERT_EQ (alphas.size(), 5u);
    // The curve works on what is left of the fade: with t = 1 - step / 3, InQuad gives t * t, so
    // 1, 4/9, 1/9 and 0. The tolerance covers JUCE's storing alpha in 8 bits.
    const float expected[] = {1.0f, 4.0f / 9.0f, 1.0f / 9.0f, 0.0f, 0.0f};
    for (std::size_t i = 0; i < alphas.size(); ++i)
        EXPECT_NEAR (alphas[i], expected[i], 1e-2f) << i;
    EXPECT_FALSE (panel->isVisible());
    EXPECT_FALSE (panel->GetRequiredVisible());
}

TEST_F (AnimationTest, ShowRules)
{
    auto animation = Make (R"(type="show" time-ms="100" nb-step="2")", panel);
    panel->setVisible (true);
    // Already recorded as visible: nothing happens.
    panel->setVisible (true);
    EXPECT_TRUE (events.empty());
    // Hiding a "show" animation's component hides it at once, without frames.
    panel->setVisible (false);
    EXPECT_EQ (events, (std::vector<std::string>{"started"}));
    EXPECT_FALSE (panel->isVisible());
}

TEST_F (AnimationTest, OnOffAnimationsFollowTheButtonAndNeverHideIt)
{
    auto animation = Make (R"(type="on" time-ms="100" nb-step="2" alpha-fading="1")", button);
    button->SetToggleState (false);
    // The change is reported by hand. Switched off, the button starts nothing; once it is switched
    // on, the same call leaves the first frame shown and step 1 next.
    animation->onSmartComponentChanged (button);
    EXPECT_EQ (animation->GetCurrentStep(), -1);
    button->SetToggleState (true);
    animation->onSmartComponentChanged (button);
    EXPECT_EQ (animation->GetCurrentStep(), 1);
    // With two steps, this tick shows the second frame and the following one ends the run.
    animation->timerCallback();
    animation->timerCallback();
    EXPECT_EQ (animation->GetCurrentStep(), -1);
    // No visibility was ever reported: the button counts as visible.
    EXPECT_TRUE (button->isVisible());
    EXPECT_EQ (events, (std::vector<std::string>{"ended"}));
}

TEST_F (AnimationTest, CreationErrors)
{
    // Two files exist, so the case that asks for three steps fails on the third. The panel is no
    // button, which is what the type "on" case relies on.
    WriteFrames ("anim/two", 2);
    const std::vector<std::pair<std::string, std::string>> cases = {
        {R"(time-ms="1" nb-step="2")", "Attribute (type) required not defined"},
        {R"(type="show" nb-step="2")", "Attribute (time-ms) required not defined"},
        {R"(type="show" time-ms="1")", "Attribute (nb-step) required not defined"},
        {R"(type="show" time-ms="1" nb-step="1")", "Invalid nb-step for animation"},
        {R"(type="show" time-ms="1" nb-step="3" img-path="anim/two")", "Can't find image anim/two3.png for animation. "},
        {R"(type="on" time-ms="1" nb-step="2")", "anim should be a button to have access to type on or off"},
        {R"(type="blink" time-ms="1" nb-step="2")", "Type not known for animation anim. Enabled are show or hide"},
        {R"(type="show" time-ms="1" nb-step="2" knob-mover="nobody")", "Knob mover nobody not found."},
        {R"(type="show" time-ms="1" nb-step="2" reverse="yes")", "Invalid argument for attribute reverse"},
    };
    for (const auto& [attributes, message] : cases)
    {
        try
        {
            Make (attributes, panel);
            ADD_FAILURE() << attributes;
        }
        catch (const CException& e)
        {
            EXPECT_NE (std::string (e.what()).find (message), std::string::npos) << e.what();
        }
    }
}

TEST_F (AnimationTest, DeletedTargetStopsTheAnimation)
{
    auto animation = Make (R"(type="hide" time-ms="100" nb-step="3" alpha-fading="1")", panel);
    panel->setVisible (true);
    panel->setVisible (false);
    // ReleaseChildInMap hands the panel over to be deleted in the middle of its fade; the next
    // tick must find the target gone and not touch it.
    delete root.ReleaseChildInMap ("panel");
    animation->timerCallback();
    EXPECT_EQ (animation->GetComponent(), nullptr);
}

//==============================================================================
class KnobMoverTest : public AnimationTest
{
protected:
    // Each call makes a new overlay and knob, so both pointers mean the latest pair. They are in
    // place before Create, which looks up the titles in the XML, while the overlay is passed in
    // directly.
    std::unique_ptr<KnobMover> MakeMover (const std::string& xml)
    {
        overlay = new SmartComponent ("overlay");
        overlay->setBounds (root.getLocalBounds());
        root.addAndMakeVisible (overlay);
        root.AddChildInMap (overlay);
        knob = new FakeSliderWidget ("knob");
        knob->setBounds (20, 20, 30, 30);
        root.addAndMakeVisible (knob);
        root.AddChildInMap (knob);
        XmlText text (xml);
        return std::unique_ptr<KnobMover> (KnobMover::Create (text.Root(), "mover", overlay, shared));
    }
    SmartComponent* overlay = nullptr;
    FakeSliderWidget* knob = nullptr;
};

TEST_F (KnobMoverTest, ASweepRunsStepsMinusOneTicksAndHidesTheOverlay)
{
    auto mover = MakeMover (R"(<knob-mover component="overlay" time-ms="500" nb-step="10">
        <knob title="knob"/><smartcomponent title="panel"/></knob-mover>)");
    ASSERT_EQ (mover->GetFakeSliders().size(), 1u);
    auto& fake = *mover->GetFakeSliders()[0];
    EXPECT_EQ (fake.getName(), "Fake knob");
    EXPECT_EQ (fake.getBounds(), knob->getBounds());
    // The overlay was added as visible, so Create itself has hidden it until a sweep starts.
    EXPECT_FALSE (overlay->isVisible());
    mover->LaunchAnimator();
    // The period is 500 / 10 = 50 ms. Unlike an animation, a mover divides by the full number of
    // steps, and it accepts a single step.
    EXPECT_EQ (mover->getTimerInterval(), 50);
    EXPECT_TRUE (overlay->isVisible());
    // Show: from the middle (frame 33 of 64) towards the real value.
    EXPECT_EQ (FakeSlider::FrameFor (64, fake.mCurrentValue), 33);
    int ticks = 0;
    while (overlay->isVisible() && ticks < 100)
    {
        mover->timerCallback();
        ++ticks;
    }
    EXPECT_EQ (ticks, 10);
    // Nine ticks move the value and the tenth hides the overlay, so the copy stops at nine tenths
    // of the way from 0.5 to 1.0, which is 0.95.
    EXPECT_NEAR (fake.mCurrentValue, 0.5f + 0.9f * 0.5f, 1e-5f);
    EXPECT_NEAR (mover->GetFakeComponents()[0]->getAlpha(), 0.8f, 1e-2f);
}

TEST_F (KnobMoverTest, FaderCursorFallsWithTheValue)
{
    auto mover = MakeMover (R"(<knob-mover component="overlay" time-ms="100" nb-step="2"><knob title="knob"/></knob-mover>)");
    WriteFrames ("cursor", 1);
    knob->AddImage ("image", "cursor1.png", true);
    // Changed after the mover was built, so the copy has to ask the widget for its style when it
    // paints.
    knob->style = ISliderState::kVerticalFader;
    knob->frames = 0;
    auto& fake = *mover->GetFakeSliders()[0];
    // A 4 x 4 cursor is drawn 30 x 30 in a fake 30 wide and 60 high.
    fake.setSize (30, 60);
    const auto paintAt = [&fake] (float value)
    {
        fake.mCurrentValue = value;
        // The image starts fully transparent, so an alpha above 0 means that the cursor was drawn
        // there.
        juce::Image image (juce::Image::ARGB, 30, 60, true);
        juce::Graphics g (image);
        fake.cpaint (g);
        return image;
    };
    const auto high = paintAt (1.0f), low = paintAt (0.0f);
    // The sample rows 2 and 58 are 56 apart, more than the cursor's height of 30, so one cursor
    // cannot cover both: value 1 must fill the top one and value 0 the bottom one.
    EXPECT_GT (high.getPixelAt (5, 2).getAlpha(), 0);
    EXPECT_EQ (high.getPixelAt (5, 58).getAlpha(), 0);
    EXPECT_EQ (low.getPixelAt (5, 2).getAlpha(), 0);
    EXPECT_GT (low.getPixelAt (5, 58).getAlpha(), 0);
}

TEST_F (KnobMoverTest, RulesAndErrors)
{
    // The panel exists but has no slider state, so as a knob it gets the same message as zz, which
    // does not exist at all.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {R"(<m component="overlay" time-ms="100" nb-step="0"/>)", "Invalid nb-step for knob mover"},
        {R"(<m component="overlay" nb-step="2"/>)", "Attribute (time-ms) required not defined"},
        {R"(<m component="overlay" time-ms="100" nb-step="2"><dial title="knob"/></m>)", "[Fake Animator] Unknown node dial"},
        {R"(<m component="overlay" time-ms="100" nb-step="2"><knob title="panel"/></m>)",
         "The child component panel has not been found."},
        {R"(<m component="overlay" time-ms="100" nb-step="2"><knob title="zz"/></m>)",
         "The child component zz has not been found."},
    };
    TestSupport::ExpectEachThrowsCExceptionWith (cases, [&] (const std::string& input)
                                                 { MakeMover (input); });
    // One step is the least allowed: the first tick already ends the sweep and hides the overlay.
    auto mover = MakeMover (R"(<m component="overlay" time-ms="100" nb-step="1"><knob title="knob"/></m>)");
    EXPECT_THROW (mover->SetType ("fade"), CException);
    mover->LaunchAnimator();
    mover->timerCallback();
    EXPECT_FALSE (overlay->isVisible());
    // The overlay is hidden by now, so a launch that ignored the disabled state would show it
    // again.
    mover->SetEnabled (false);
    mover->LaunchAnimator();
    EXPECT_FALSE (overlay->isVisible());
}

TEST_F (KnobMoverTest, AHideAnimationRunsTheSweepFirstAndADeletedWidgetDropsTheCopies)
{
    auto mover = MakeMover (R"(<knob-mover component="overlay" time-ms="200" nb-step="4"><knob title="knob"/></knob-mover>)");
    // The knob-mover attribute is looked up under this key when the animation is created, so the
    // entry has to come first.
    shared.mListeners["mover"] = mover.get();
    auto animation = Make (R"(type="hide" time-ms="100" nb-step="2" knob-mover="mover")", panel);
    panel->setVisible (true);
    panel->setVisible (false);
    EXPECT_TRUE (overlay->isVisible());
    // The animation waits for the mover's whole 200 ms before its own frames, whose period would
    // be 100 / (2 - 1) = 100. Until then the panel stays visible.
    EXPECT_EQ (animation->getTimerInterval(), 200);
    EXPECT_TRUE (panel->isVisible());
    delete root.ReleaseChildInMap ("knob");
    // Losing one copied widget drops all copies and the overlay, and a launch after that must do
    // nothing.
    EXPECT_TRUE (mover->GetFakeSliders().empty());
    EXPECT_EQ (mover->GetRoot(), nullptr);
    mover->LaunchAnimator();
    // Disabling the animation passes on to the mover it uses.
    animation->SetEnabled (false);
    EXPECT_FALSE (mover->IsEnabled());
}

} // namespace
} // namespace DeclarativeUI
} // namespace JuceQuorvelLib
} // namespace Quorvel
