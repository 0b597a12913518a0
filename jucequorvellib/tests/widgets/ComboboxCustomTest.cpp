// The custom combobox: where its panel opens, what a click on the panel does,
// and a panel that is gone.

#include "WidgetFakes.h"

#include "widgets/controls/Button.h"
#include "widgets/controls/ComboboxCustom.h"

#include "CException.h"
#include "TestSupport/LogCapture.h"
#include "UiSupport/JuceGui.h"
#include "UiSupport/MessageLoop.h"

#include <gtest/gtest.h>

using namespace Quorvel;
using namespace Quorvel::JuceQuorvelLib;
using namespace Quorvel::JuceQuorvelLib::WidgetTesting;
using DeclarativeUI::SmartComponent;

namespace
{
// Builds a left press whose current and press positions are both (2, 2), with a click count of 1
// and the dragged flag false, so a handler sees a plain click and no drag.
juce::MouseEvent leftClickOn (juce::Component& target)
{
    const juce::Point<float> at (2.0f, 2.0f);
    const auto now = juce::Time::getCurrentTime();
    return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), at,
                             juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier), 1.0f, 0.0f, 0.0f, 0.0f, 0.0f,
                             &target, &target, now, at, now, 1, false);
}

// Calls the handlers directly, so JUCE does no hit test. That is why the item buttons may all lie
// at the same spot in the panel, and why a button in a hidden panel can still be clicked.
void click (SmartComponent& target)
{
    target.mouseDown (leftClickOn (target));
    target.mouseUp (leftClickOn (target));
}

/** A 400 x 300 root holding a hidden 100 x 60 panel "P" with item buttons and a close button. */
class ComboboxCustomTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        TestSupport::EnsureJuceGui();
        root.setSize (400, 300);
        // Three items spread over the range 0 to 1 sit at 0, 0.5 and 1, which are the values the
        // tests set and expect for parameter 5.
        table.items[5] = {"One", "Two", "Three"};
        shared.mParamControllerGenerator = &generator;
        shared.mRootComponent = &root;

        panel = new SmartComponent ("P");
        panel->setBounds (0, 0, 100, 60);
        // addChildComponent, unlike addAndMakeVisible, leaves the panel hidden, so a visible panel
        // in a test means that something opened it.
        root.addChildComponent (panel);
        root.AddChildInMap (panel);
        // The button names are the panel's name plus a suffix, and item numbers start at 1: the
        // first entry of the parameter belongs to P_Item1.
        for (const auto* name : {"P_Item1", "P_Item2", "P_Item3", "P_Close"})
        {
            auto* button = new Button (name);
            button->setBounds (0, 0, 20, 20);
            panel->addAndMakeVisible (button);
            panel->AddChildInMap (button);
        }
    }

    // The bounds and the parent must be set before UpdateAfterChildrenLoading, because the panel's
    // place is worked out from them there and a bad place throws. The caller owns the box; the
    // root only shows it.
    std::unique_ptr<ComboboxCustom> make (const std::string& attributes, juce::Rectangle<int> bounds = {50, 200, 80, 20})
    {
        Element element ("<combobox-custom param=\"5\" custom-comp=\"P\" " + attributes + "/>");
        std::unique_ptr<ComboboxCustom> box (
            static_cast<ComboboxCustom*> (ComboboxCustom::Create (element.node(), "Box", shared)));
        box->setBounds (bounds);
        root.addAndMakeVisible (*box);
        box->UpdateAfterChildrenLoading();
        return box;
    }

    // i counts from 1 and must name an existing button, since the result is dereferenced without a
    // check.
    Button& item (int i) { return *static_cast<Button*> (panel->GetChild ("P_Item" + std::to_string (i), true, 0)); }

    // The table is declared ahead of the generator, which is constructed from it.
    ParameterTable table;
    Generator generator{table};
    DeclarativeUI::SShared shared;
    SmartComponent root{"Root"};
    SmartComponent* panel = nullptr;
    TestSupport::LogCapture log;
};
} // namespace

TEST_F (ComboboxCustomTest, ThePanelOpensRightAboveTheBoxOrAtItsOffsets)
{
    // With three items 0.5 is index 1, the second item, so P_Item2 is the button expected to be
    // on.
    table.values[5] = 0.5f;
    auto above = make ("");
    click (*above);
    EXPECT_TRUE (panel->isVisible());
    // The panel's bottom edge meets the box's top: y is 200 - 60 = 140, and x is the box's own 50.
    EXPECT_EQ (panel->getPosition(), juce::Point<int> (50, 140));
    EXPECT_TRUE (item (2).GetToggleState()) << "the current item's button is on";
    EXPECT_FALSE (item (1).GetToggleState());

    panel->setVisible (false);
    auto offset = make ("custom-comp-x-rel=\"10\" custom-comp-y-rel=\"20\"", {40, 100, 80, 20});
    click (*offset);
    // Relative offsets count from the box's top left corner: 40 + 10 = 50 and 100 + 20 = 120.
    EXPECT_EQ (panel->getPosition(), juce::Point<int> (50, 120));
}

TEST_F (ComboboxCustomTest, APanelThatWouldLeaveItsParentFailsTheBuild)
{
    struct Case
    {
        const char* attributes;
        juce::Rectangle<int> box;
        const char* message;
    };
    // In a 400 x 300 root the first panel would end at x 350 + 100 = 450, the second would start
    // at y 30 - 60 = -30, and the third would end at y 260 + 60 = 320. The third gives its
    // position in the root's coordinates, so the box's own place does not enter into it.
    const Case cases[] = {
        {"", {350, 200, 40, 20}, "Custom Component too large - x:350.000000 w:100 pw:400 for component Box"},
        {"", {50, 30, 80, 20}, "Custom Component not well positionned - y:-30.000000"},
        {"custom-comp-y=\"260\" custom-comp-x=\"0\"", {50, 30, 80, 20}, "Custom Component too high - y:260.000000 h:60 ph:300 for component Box"},
    };
    for (const auto& c : cases)
    {
        Element element (std::string ("<combobox-custom param=\"5\" custom-comp=\"P\" ") + c.attributes + "/>");
        // Create stays outside the try block: it has to succeed here, and only the later placement
        // step may throw.
        std::unique_ptr<ComboboxCustom> placed (
            static_cast<ComboboxCustom*> (ComboboxCustom::Create (element.node(), "Box", shared)));
        placed->setBounds (c.box);
        root.addAndMakeVisible (*placed);
        try
        {
            placed->UpdateAfterChildrenLoading();
            ADD_FAILURE() << c.message;
        }
        catch (const CException& error)
        {
            EXPECT_EQ (MessageOf (error), c.message);
        }
    }
}

TEST_F (ComboboxCustomTest, AnItemSetsTheParameterAndClosesThePanelLaterTheCloseButtonAtOnce)
{
    auto box = make ("");
    click (*box);
    click (item (3));
    // Item 3 has index 2, and 2 / 2 gives 1.0.
    EXPECT_EQ (table.values[5], 1.0f);
    EXPECT_EQ (box->GetText(), "Three");
    EXPECT_TRUE (panel->isVisible()) << "the choice stays visible for a moment";
    // The panel is closed from the message loop after a choice, so the loop has to run before it
    // can be seen hidden.
    EXPECT_TRUE (TestSupport::pumpUntil ([this]
                                         { return ! panel->isVisible(); }));

    // Only the first click after opening counts.
    click (*box);
    click (*panel->GetChild ("P_Close", true, 0));
    EXPECT_FALSE (panel->isVisible());
    table.edits.clear();
    // The click still reaches the button although the panel is hidden, so the empty edit list
    // shows that the choice itself is ignored once the panel has closed.
    click (item (1));
    EXPECT_TRUE (table.edits.empty());

    // A click on the panel's background closes it without a choice.
    click (*box);
    click (*panel);
    EXPECT_FALSE (panel->isVisible());
    EXPECT_TRUE (table.edits.empty());
}

TEST_F (ComboboxCustomTest, APanelWithoutAButtonPerItemOrNoPanelFailsTheBuild)
{
    table.items[7] = {"a", "b", "c", "d"};
    Element missing ("<combobox-custom param=\"7\" custom-comp=\"P\"/>");
    try
    {
        // A missing item button is already reported by Create, before the box has bounds or a
        // parent, whereas a bad position is only found in UpdateAfterChildrenLoading.
        ComboboxCustom::Create (missing.node(), "Box4", shared);
        ADD_FAILURE() << "four items, three buttons";
    }
    catch (const CException& error)
    {
        EXPECT_EQ (MessageOf (error), "The item has not been defined P_Item4 for component Box4");
    }

    Element unknown ("<combobox-custom param=\"5\" custom-comp=\"Q\"/>");
    EXPECT_THROW (ComboboxCustom::Create (unknown.node(), "Box", shared), CException);
    Element none ("<combobox-custom param=\"5\"/>");
    EXPECT_THROW (ComboboxCustom::Create (none.node(), "Box", shared), CException);
}

TEST_F (ComboboxCustomTest, AClickAfterThePanelWasDeletedOpensNothing)
{
    auto box = make ("");
    int pressed = 0;
    Listen<void()> (*box, SmartComponent::sSignal_MouseDownVoid, [&pressed]
                    { ++pressed; });
    // ReleaseChildInMap hands the panel over to the caller, which deletes it while the box still
    // refers to it. The box has to notice this by itself, as nothing else tells it.
    delete root.ReleaseChildInMap ("P");
    panel = nullptr;
    EXPECT_EQ (box->GetCustomComponent(), nullptr);

    click (*box);
    EXPECT_EQ (pressed, 1) << "the box's own handling still runs";
    EXPECT_TRUE (table.edits.empty());
}
