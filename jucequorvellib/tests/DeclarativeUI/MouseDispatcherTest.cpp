/*
 * Checks how a MouseDispatcher passes the mouse events of one mask component on to target
 * components. Most tests build a panel from XML, send events straight to the mask and compare the
 * journal of what the recorders received, in order. Down and up are handed on together when the
 * button is released, while a drag is handed on at once. One test assembles the parts by hand to
 * delete targets and mask under a live dispatcher, and the last one checks the build errors.
 */
#include "DeclarativeUI/ActionsTestSupport.h"

#include "DeclarativeUI/MouseDispatcher.h"

namespace Quorvel
{
namespace JuceQuorvelLib
{
namespace DeclarativeUI
{
namespace
{
using Mods = juce::ModifierKeys;

// The mask comes last and covers the whole panel, so it lies in front of the three recorders. The
// recorders have different titles because the journal tells them apart by title.
const std::string kLayer = R"(<smartcomponent title="Panel" x="0" y="0" w="200" h="100">
                                <mouse-recorder title="R" x="0" y="0" w="50" h="50"/>
                                <mouse-recorder title="L" x="50" y="0" w="50" h="50"/>
                                <mouse-recorder title="L2" x="100" y="0" w="50" h="50"/>
                                <smartcomponent title="Mask" x="0" y="0" w="200" h="100"/>
                              </smartcomponent>)";

// The mask pointer is looked up again by BuildLayer, so a test has to call that before Click.
class MouseDispatcherTest : public ActionsFixture
{
protected:
    void BuildLayer (const std::string& targets)
    {
        ASSERT_TRUE (Build (kLayer, R"(<mouse_dispatcher title="D" mask-name="Mask">)" + targets + "</mouse_dispatcher>"))
            << log.GetText();
        mask = Component ("Mask");
        ASSERT_NE (mask, nullptr);
        // Drops whatever was recorded while building, so a test compares only the events it sends
        // itself.
        calls.clear();
    }

    /** A click on the mask: the notification comes with the release. */
    void Click (Mods mods)
    {
        mask->mouseDown (Mouse (*mask, mods, 7, 8));
        mask->mouseUp (Mouse (*mask, mods, 7, 8));
    }

    SmartComponent* mask = nullptr;
};

TEST_F (MouseDispatcherTest, TheButtonChoosesTheTargetsRightOnesFirst)
{
    // Only the exact text "right_click" makes a right target. "Right_Click" and the empty text
    // both end up among the left ones, which is why L2 and the second L answer together with the
    // first L below.
    BuildLayer (R"(<smartcomponent title="L" event_type="left_click"/>
                   <smartcomponent title="R" event_type="right_click"/>
                   <smartcomponent title="L2" event_type="Right_Click"/>
                   <smartcomponent title="L" event_type=""/>)");

    // With both buttons held, the right group is served before the left one although R is declared
    // second. Within a group the declared order holds, and all downs go out before the first up.
    Click (Mods (Mods::leftButtonModifier | Mods::rightButtonModifier));
    // The mask's own event is handed on: positions stay the mask's.
    EXPECT_EQ (Calls(), "R.down(7,8) L.down(7,8) L2.down(7,8) L.down(7,8) "
                        "R.up(7,8) L.up(7,8) L2.up(7,8) L.up(7,8)");

    calls.clear();
    Click (Mods (Mods::rightButtonModifier));
    EXPECT_EQ (Calls(), "R.down(7,8) R.up(7,8)");

    calls.clear();
    // The middle button belongs to neither group, so nothing is forwarded.
    Click (Mods (Mods::middleButtonModifier));
    EXPECT_TRUE (calls.empty()) << Calls();
}

TEST_F (MouseDispatcherTest, AForwardedDragLeavesTheMaskInFront)
{
    BuildLayer (R"(<smartcomponent title="L" event_type="left_click"/><smartcomponent title="L2" event_type="left_click"/>)");
    auto* panel = Component ("Panel");
    mask->mouseDrag (Mouse (*mask, Mods::leftButtonModifier, 20, 30));
    EXPECT_EQ (Calls(), "L.drag(20,30) L2.drag(20,30)");
    // JUCE puts the last child in front, so the mask must still have the highest index; behind a
    // target it would stop receiving the events there.
    EXPECT_EQ (panel->getIndexOfChildComponent (mask), panel->getNumChildComponents() - 1);
}

TEST_F (MouseDispatcherTest, DeletedTargetsAreSkippedAndADeletedMaskEndsTheForwarding)
{
    // Built by hand with separate owners so that each part can be deleted on its own. The panel is
    // declared first and therefore destroyed after its children.
    auto panel = std::make_unique<SmartComponent> ("Panel");
    auto maskComponent = std::make_unique<SmartComponent> ("Mask");
    auto first = std::make_unique<MouseRecorder> ("First", calls);
    auto second = std::make_unique<MouseRecorder> ("Second", calls);
    for (auto* child : std::initializer_list<juce::Component*>{first.get(), second.get(), maskComponent.get()})
        panel->addAndMakeVisible (child);

    auto dispatcher = std::make_unique<MouseDispatcher> ("D", maskComponent.get());
    dispatcher->addTarget (first.get(), MouseDispatcher::kLeftClick);
    dispatcher->addTarget (second.get(), MouseDispatcher::kLeftClick);

    // The dispatcher is not told about this deletion and still has the target in its list; it must
    // notice that the component is gone and carry on with the second one.
    first.reset();
    maskComponent->mouseDrag (Mouse (*maskComponent, Mods::leftButtonModifier));
    maskComponent->mouseUp (Mouse (*maskComponent, Mods::leftButtonModifier));
    EXPECT_EQ (Calls(), "Second.drag(5,5) Second.down(5,5) Second.up(5,5)");

    // Losing the mask empties the target list too, although Second still exists, so the direct
    // call below finds nobody to forward to.
    maskComponent.reset();
    EXPECT_EQ (dispatcher->GetMask(), nullptr);
    EXPECT_EQ (dispatcher->GetTargetCount(), 0u);
    calls.clear();
    // The event is made on Second because the mask can no longer serve as its component.
    dispatcher->onMouseDown (MouseDispatcher::kLeftClick, Mouse (*second, Mods::leftButtonModifier));
    EXPECT_TRUE (calls.empty());
    dispatcher.reset(); // must not reach for the deleted mask
}

TEST_F (MouseDispatcherTest, MalformedElementsFailTheBuildWithTheirMessage)
{
    const std::vector<std::pair<std::string, std::string>> cases = {
        {R"(<mouse_dispatcher title="D"/>)", "Attribute (mask-name) required not defined"},
        {R"(<mouse_dispatcher title="D" mask-name="Nobody"/>)", "Maskcomponent Nobody not found for MouseDispatcher D(Create::Line"},
        // An action is no component: it cannot be a mask.
        {R"(<signal_dispatcher title="S" slot_transfered="SignalAllVoid"/><mouse_dispatcher title="D" mask-name="S"/>)",
         "Maskcomponent S not found for MouseDispatcher D"},
        {R"(<mouse_dispatcher title="D" mask-name="Mask"><target title="L" event_type="left_click"/></mouse_dispatcher>)",
         "[MOUSE DISPATCHER] Unknown node target(GetDispatcherTargets::Line"},
        {R"(<mouse_dispatcher title="D" mask-name="Mask"><smartcomponent title="Z" event_type="left_click"/></mouse_dispatcher>)",
         "The MouseDispatcher target component Z has not been found."},
        {R"(<mouse_dispatcher title="D" mask-name="Mask"><smartcomponent title="L"/></mouse_dispatcher>)",
         "Attribute (event_type) required not defined"},
    };
    // The cases are built on kLayer, so "Mask" and "L" can be found while "Nobody" and "Z" cannot.
    ExpectBuildErrors (kLayer, cases);
}

} // namespace
} // namespace DeclarativeUI
} // namespace JuceQuorvelLib
} // namespace Quorvel
