// The message manager built from a UI description: notifications scaled to the
// holding element, message windows, the parameter-bound variant, and the
// tooltips that show in it.
#include "DeclarativeUI/TestUIBuilder.h"
#include "DeclarativeUI/UIBuilderFixture.h"
#include "widgets/containers/MessageManagerControlled.h"
#include "widgets/containers/ParamTooltipManager.h"
#include "widgets/controls/Slider.h"
#include "widgets/containers/TextTooltipManager.h"
#include "widgets/WidgetTestSupport.h"

#include "TestSupport/WaitUntil.h"
#include "UiSupport/MessageLoop.h"

#include <gtest/gtest.h>

namespace Quorvel
{
namespace JuceQuorvelLib
{
namespace
{
using DeclarativeUI::SmartComponent;
using DeclarativeUI::TestUIBuilder;

// Each test describes a small UI as text, builds it through Build() and then works on the live
// components. The builder has to exist before manager() is called.
class MessageManagerTest : public DeclarativeUI::UIBuilderFixture
{
protected:
    // The first argument goes into the shared elements, the second into the 400 by 300 component
    // area. The result is that of BuildUI, so a test can also expect a description to be refused.
    bool Build (const std::string& shared, const std::string& components)
    {
        folder.write ("main.xml", "<rootnode><sharedcomponents>" + shared + "</sharedcomponents><components x=\"0\" y=\"0\" w=\"400\" h=\"300\">" + components + "</components></rootnode>");
        // The new builder is constructed before the assignment destroys the old one, so on a
        // rebuild both exist for a moment with the same root. The test that builds in a loop
        // therefore resets the builder itself.
        builder = std::make_unique<TestUIBuilder> (presets, midi, &root, model);
        return builder->BuildUI (folder.file ("main.xml"), "Test", false);
    }
    // Null when the UI has no message manager or its manager is of another type, hence the checks
    // for null in the tests.
    MessageManager* manager() { return dynamic_cast<MessageManager*> (builder->GetMessageManager()); }

    // Being a member of the derived fixture, it is destroyed before the base fixture's members
    // that it was given, such as root and model.
    std::unique_ptr<TestUIBuilder> builder;
};

// Its title is what the manager's parent attribute names, and its 200 by 150 size is the reference
// for the scaling numbers below.
const std::string kPanel = R"(<smartcomponent title="Panel" x="0" y="0" w="200" h="150"/>)";
const std::string kManager = R"(<messagemanager parent="Panel" x="10" y="100" w="100" h="20" fontsize="10" bg-color="FF101010"/>)";

TEST_F (MessageManagerTest, NotificationScalesWithTheHoldingElement)
{
    ASSERT_TRUE (Build (kManager, kPanel)) << log.GetText();
    auto* mm = manager();
    ASSERT_NE (mm, nullptr);
    auto* panel = builder->GetComponent ("Panel");
    EXPECT_EQ (mm->GetHoldingElement(), panel);
    EXPECT_EQ (mm->GetNotification().getParentComponent(), panel);
    EXPECT_EQ (mm->GetWindowPanel().getParentComponent(), panel);
    EXPECT_FALSE (mm->GetNotification().isVisible());
    const float fontHeight = mm->GetFont().getHeight();
    // The ratio is taken against the holder's width of 200, not its height of 150.
    EXPECT_FLOAT_EQ (mm->GetFontRatio(), fontHeight / 200.0f);

    mm->ShowErrorNotif ("first");
    EXPECT_TRUE (mm->GetNotification().isVisible());
    EXPECT_EQ (mm->GetNotification().GetText(), "first");
    EXPECT_EQ (mm->GetNotification().getBounds(), juce::Rectangle<int> (10, 100, 100, 20));

    // Both sides double, so the bounds 10, 100, 100, 20 become 20, 200, 200, 40. They are read
    // after the next notification, which is shown at the new size.
    panel->setSize (400, 300);
    mm->ShowErrorNotif ("wide");
    EXPECT_EQ (mm->GetNotification().getBounds(), juce::Rectangle<int> (20, 200, 200, 40));
    EXPECT_FLOAT_EQ (mm->GetNotification().GetFont().getHeight(), 2.0f * fontHeight);
    mm->Hide();
    EXPECT_FALSE (mm->GetNotification().isVisible());
}

// The new holder is 100 wide, half of the first. A ratio kept from the old one would give height /
// 200 * 100, half the font height, so the ratio has to be taken again for the new holder.
TEST_F (MessageManagerTest, MovedManagerKeepsItsFontHeightRightAfterTheMove)
{
    ASSERT_TRUE (Build (kManager, kPanel + R"(<smartcomponent title="Other" x="0" y="150" w="100" h="150"/>)"));
    auto* mm = manager();
    mm->ShowErrorNotif ("before");
    const float before = mm->GetNotification().GetFont().getHeight();
    // Adding the manager to another component is the whole move: the holder and the notification's
    // parent follow without a further call.
    builder->GetComponent ("Other")->addAndMakeVisible (mm);
    EXPECT_EQ (mm->GetHoldingElement(), builder->GetComponent ("Other"));
    EXPECT_EQ (mm->GetNotification().getParentComponent(), builder->GetComponent ("Other"));
    mm->ShowErrorNotif ("after");
    EXPECT_FLOAT_EQ (mm->GetNotification().GetFont().getHeight(), before);
}

TEST_F (MessageManagerTest, MessageWindowIsCentredAndCappedAtTheHolderWidth)
{
    ASSERT_TRUE (Build (kManager, kPanel));
    auto* mm = manager();
    auto& window = mm->GetWindowPanel();
    mm->ShowErrorWindow ("ok");
    EXPECT_TRUE (window.isVisible());
    ASSERT_NE (window.GetBackdrop(), nullptr);
    EXPECT_TRUE (window.GetBackdrop()->isVisible());
    EXPECT_EQ (window.GetBackdrop()->GetBackgroundColor(), juce::Colours::black.withAlpha (0.5f));
    // A short text gets a window narrower than the 200 pixel holder, which leaves room for the
    // centring check below.
    EXPECT_LT (window.getWidth(), 200);
    // The cast cuts the fraction of the font height, as the window has whole pixels.
    EXPECT_EQ (window.getHeight(), static_cast<int> (mm->GetFont().getHeight()) + 46);
    EXPECT_EQ (window.getX(), (200 - window.getWidth()) / 2);

    // Far wider than the holder, so the width stops at 200 and the centred x becomes (200 - 200) /
    // 2 = 0.
    mm->ShowErrorWindow (std::string (400, 'W'));
    EXPECT_EQ (window.getWidth(), 200);
    EXPECT_EQ (window.getX(), 0);
    // Both displays carry the latest text.
    EXPECT_EQ (mm->GetNotification().GetText(), std::string (400, 'W'));

    // A press on the backdrop, outside the window itself, closes the window.
    window.GetBackdrop()->mouseDown (WidgetTests::mouseAt (*window.GetBackdrop(), {1.0f, 1.0f}));
    EXPECT_FALSE (window.isVisible());
}

TEST_F (MessageManagerTest, SlotsAndUnattachedManager)
{
    ASSERT_TRUE (Build (kManager, kPanel));
    auto* mm = manager();
    DeclarativeUI::SignalInfo slot;
    ASSERT_TRUE (mm->GetSlot (MessageManager::sSlot_ShowErrorNotif, slot));
    ASSERT_TRUE (mm->GetSlot (MessageManager::sSlot_ShowErrorWindow, slot));

    // Never added to a component, so it has no holder to show anything in. Both calls must return
    // quietly and leave the text empty.
    MessageManager loose ("Loose");
    loose.ShowErrorNotif ("nothing");
    loose.ShowErrorWindow ("nothing");
    EXPECT_FALSE (loose.GetNotification().isVisible());
    EXPECT_EQ (loose.GetNotification().GetText(), "");
}

TEST_F (MessageManagerTest, ParameterTooltipShowsNameAndValueAndFollowsIt)
{
    ASSERT_TRUE (Build (kManager, kPanel + R"(<knob title="Cutoff" param="3" x="0" y="0" w="40" h="40"/>)"))
        << log.GetText();
    auto* knob = builder->GetComponent ("Cutoff");
    ASSERT_NE (knob, nullptr);
    // Set before the mouse enters, because the first text is checked right after the enter, with
    // no message loop run in between.
    model.values[3] = 0.25f;
    knob->mouseEnter (WidgetTests::mouseAt (*knob, {5.0f, 5.0f}, false, false));
    auto& notification = manager()->GetNotification();
    EXPECT_TRUE (notification.isVisible());
    // std::to_string writes six decimals, so the text is "Display 3: 0.250000".
    EXPECT_EQ (notification.GetText(), "Display 3: " + std::to_string (0.25f));
    // Only the model changes and the test calls no view update. The tooltip has to notice by
    // itself while the message loop runs, within 200 ms.
    model.values[3] = 0.75f;
    EXPECT_TRUE (TestSupport::pumpUntil ([&]
                                         { return notification.GetText() == "Display 3: " + std::to_string (0.75f); },
                                         std::chrono::milliseconds (200)));
    knob->mouseExit (WidgetTests::mouseAt (*knob, {5.0f, 5.0f}, false, false));
    EXPECT_FALSE (notification.isVisible());
}

// Being recorded and showing a tooltip are separate: the combo box is recorded and yet shows
// nothing, so each case states both.
TEST_F (MessageManagerTest, OnlyWidgetsThatRecordThemselvesShowAParameterTooltip)
{
    struct SCase
    {
        const char* element;
        bool recorded;
        bool shown;
    };
    // Each element is titled "W" and bound to parameter 3, or 4 with its three items. The combo
    // box is recorded for its clicks, with its tooltip off; the displays and a knob with
    // "param-tooltip" 0 stay out.
    model.itemCounts[4] = 3;
    const SCase cases[] = {
        {R"(<knob title="W" param="3" x="0" y="0" w="40" h="40"/>)", true, true},
        {R"(<fader title="W" param="3" style="kVerticalBar" x="0" y="0" w="40" h="40"/>)", true, true},
        {R"(<buttoncontrolled title="W" param="3" x="0" y="0" w="40" h="40"/>)", true, true},
        {R"(<statusbar title="W" param="3" x="0" y="0" w="40" h="40"/>)", true, true},
        {R"(<combobox title="W" param="4" x="0" y="0" w="40" h="40"/>)", true, false},
        {R"(<knob title="W" param="3" param-tooltip="0" x="0" y="0" w="40" h="40"/>)", false, false},
        {R"(<paramtext title="W" param="3" x="0" y="0" w="40" h="40"/>)", false, false},
        {R"(<vumeter title="W" param="3" x="0" y="0" w="40" h="40"/>)", false, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.element);
        // A failed build ends the test here, since the following lines use the builder and the
        // widget without further checks.
        ASSERT_TRUE (Build (kManager, kPanel + c.element)) << log.GetText();
        auto* widget = builder->GetComponent ("W");
        ASSERT_NE (widget, nullptr);
        EXPECT_EQ (builder->GetShared().mParamTooltipManager->IsRecorded (widget), c.recorded);
        widget->mouseEnter (WidgetTests::mouseAt (*widget, {5.0f, 5.0f}, false, false));
        EXPECT_EQ (manager()->GetNotification().isVisible(), c.shown);
        widget->mouseExit (WidgetTests::mouseAt (*widget, {5.0f, 5.0f}, false, false));
        // Every case uses the title "W", so the builder and then the root's children are removed
        // to keep one case's widget out of the next.
        builder.reset();
        root.RemoveChildren();
    }
}

TEST_F (MessageManagerTest, TextTooltipHidesOnClickAndReturnsOnDoubleClick)
{
    ASSERT_TRUE (Build (kManager, kPanel + R"(<smartcomponent title="Tipped" x="0" y="0" w="20" h="20" tooltip="Helpful"/>)"));
    auto* tipped = builder->GetComponent ("Tipped");
    // Fetched before the local variable named manager further down, which hides the fixture's
    // method of that name for the rest of the test.
    auto& notification = manager()->GetNotification();
    tipped->mouseEnter (WidgetTests::mouseAt (*tipped, {1.0f, 1.0f}, false, false));
    EXPECT_TRUE (notification.isVisible());
    EXPECT_EQ (notification.GetText(), "Helpful");
    // The click hides the tooltip although the mouse is still over the component. The double click
    // brings it back without a new mouseEnter.
    WidgetTests::click (*tipped);
    EXPECT_FALSE (notification.isVisible());
    tipped->mouseDoubleClick (WidgetTests::mouseAt (*tipped, {1.0f, 1.0f}));
    EXPECT_TRUE (notification.isVisible());
    // Deleting it while shown hides the tooltip and forgets the component.
    auto* manager = dynamic_cast<TextTooltipManager*> (builder->GetTextTooltipManager());
    ASSERT_NE (manager, nullptr);
    EXPECT_TRUE (manager->IsRecorded (tipped));
    // Looked up while the component is still alive, as the parent is needed to take it out of the
    // map.
    auto* parent = dynamic_cast<SmartComponent*> (tipped->getParentComponent());
    ASSERT_NE (parent, nullptr);
    // ReleaseChildInMap hands the component to the caller, so the test deletes it. That happens
    // with the tooltip on screen, and the manager must not keep a pointer to it.
    delete parent->ReleaseChildInMap ("Tipped");
    EXPECT_FALSE (notification.isVisible());
    // From here on tipped serves only as a key for the lookup; its component is gone.
    EXPECT_FALSE (manager->IsRecorded (tipped));
    EXPECT_EQ (manager->GetCurrentComponent(), nullptr);
}

TEST_F (MessageManagerTest, RecordingTwiceIsLoggedAndKeepsTheFirst)
{
    ASSERT_TRUE (Build (kManager, kPanel + R"(<smartcomponent title="Tipped" x="0" y="0" w="20" h="20" tooltip="One"/>)"));
    auto* tipped = builder->GetComponent ("Tipped");
    // The tooltip attribute already had the component recorded during the build, so this call is
    // the duplicate.
    builder->GetTextTooltipManager()->RecordComponent (tipped, tipped);
    EXPECT_TRUE (log.Contains ("gui", "error", "Component already recorded in tooltip manager Tipped"));
}

// The order of the shared elements decides: a text_tooltip before a messagemanager makes the build
// fail, while the reverse order is accepted and splits the work between the two displays.
TEST_F (MessageManagerTest, ConflictingSharedElements)
{
    EXPECT_FALSE (Build ("<text_tooltip/><messagemanager/>", kPanel));
    EXPECT_TRUE (log.Contains ("Can't have both \"text_tooltip\" and \"messagemanager\".")) << log.GetText();
    // The other order: the bubble takes over the texts, the notification keeps the parameters.
    ASSERT_TRUE (Build (kManager + "<text_tooltip/>", kPanel + R"(<knob title="K" param="2" x="0" y="0" w="40" h="40"/>)"));
    EXPECT_NE (builder->GetShared().mParamTooltipManager, nullptr);
    // The casts bring both sides to the same type, so that the comparison is about the object and
    // not about which base class pointer is held.
    EXPECT_EQ (dynamic_cast<MessageManager*> (builder->GetShared().mParamTooltipManager->GetDisplay()), manager());
    EXPECT_NE (dynamic_cast<Tooltip*> (dynamic_cast<TextTooltipManager*> (builder->GetTextTooltipManager())->GetDisplay()),
               nullptr);
}

/** The controlled variant, against a stand-in of the controls it watches. */
class WatchedControl : public DeclarativeUI::IViewControlled
{
public:
    // The id is the control's own parameter, always 1 here, while processorId is the number the
    // manager is to watch and may be any unsigned value.
    WatchedControl (const DeclarativeUI::IParameterControllerGenerator* generator, unsigned id, unsigned processorId)
        : IViewControlled (generator, id, nullptr)
        , mProcessorId (processorId)
    {
    }
    void UpdateViewFromModel (unsigned) override {}
    // Ignores its argument, so a test sets the watched id through the constructor alone.
    unsigned GetProcessorParamId (unsigned) const override { return mProcessorId; }
    // This name comes back in the notification text, as in "Watched 42 : ".
    std::string GetTooltipName (unsigned) const override { return "Watched " + std::to_string (mProcessorId); }

private:
    unsigned mProcessorId;
};

TEST_F (MessageManagerTest, ControlledManagerWatchesOnlyIdsAFloatCarries)
{
    // The order of the two parameters matters: the first, 7, receives the watched id, and an
    // update of the second, 8, refreshes the text.
    ASSERT_TRUE (Build (R"(<messagemanager parent="Panel" x="0" y="0" w="100" h="20">
                             <multiple_params param="7"/><multiple_params param="8"/></messagemanager>)",
                        kPanel))
        << log.GetText();
    auto* mm = dynamic_cast<MessageManagerControlled*> (manager());
    ASSERT_NE (mm, nullptr);
    DeclarativeUI::FakeGenerator generator (model);

    // The id travels as a float parameter value, and a float holds each whole number exactly only
    // up to 2^24 = 16777216. The last id accepted is 16777215. The id 0x80000004 is beyond the
    // limit as well and would be negative as a signed 32 bit number.
    const struct
    {
        unsigned id;
        bool watched;
    } cases[] = {{0u, true}, {12345u, true}, {(1u << 24) - 1u, true}, {1u << 24, false}, {0x80000004u, false}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.id);
        // Every case starts from nothing watched, and the writes are cleared after this call so
        // that those of leaving are dropped too.
        mm->SetCurrentViewedParam (nullptr);
        model.writes.clear();
        WatchedControl control (&generator, 1, c.id);
        mm->SetCurrentViewedParam (&control);
        // -1 stands for nothing watched, which is why 0 can be a valid id.
        EXPECT_EQ (mm->GetWatchedParamId(), c.watched ? static_cast<std::int32_t> (c.id) : -1);
        EXPECT_EQ (mm->isTimerRunning(), c.watched);
        // Called directly so that the test need not wait for the timer.
        mm->timerCallback();
        if (c.watched)
        {
            // An exact comparison is right here, since ids below 2^24 convert to float without
            // rounding.
            EXPECT_EQ (model.values[7], static_cast<float> (c.id));
        }
    }

    // While watching, "show-msg-notif" is ignored and the plug-in's text shows.
    WatchedControl control (&generator, 1, 42);
    mm->SetCurrentViewedParam (&control);
    mm->ShowErrorNotif ("ignored");
    EXPECT_NE (mm->GetNotification().GetText(), "ignored");
    mm->UpdateViewFromModel (8);
    EXPECT_EQ (mm->GetNotification().GetText(), "Watched 42 : ");
    // Leaving: an empty text, no more writes.
    mm->SetCurrentViewedParam (nullptr);
    // Leaving stops the timer but keeps the notification visible with an empty text. After that,
    // ShowErrorNotif works again.
    EXPECT_EQ (mm->GetWatchedParamId(), -1);
    EXPECT_FALSE (mm->isTimerRunning());
    EXPECT_TRUE (mm->GetNotification().isVisible());
    EXPECT_EQ (mm->GetNotification().GetText(), "");
    mm->ShowErrorNotif ("shown");
    EXPECT_EQ (mm->GetNotification().GetText(), "shown");
}

} // namespace
} // namespace JuceQuorvelLib
} // namespace Quorvel
