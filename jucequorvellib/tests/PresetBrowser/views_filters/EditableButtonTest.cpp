// The entry of the filter grids: its editing cycle, its icons and its group hover.

#include "widgets/PresetBrowser/EditableButton.h"

#include "UiSupport/JuceGui.h"
#include "UiSupport/MessageLoop.h"
#include "../../widgets/WidgetTestSupport.h"

#include <gtest/gtest.h>

namespace Quorvel
{
namespace JuceQuorvelLib
{
namespace
{
// Gives each test a fresh editable button of 200 by 20 pixels whose text is "Former", the text an
// abandoned edit should return to.
class EditableButtonTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        TestSupport::EnsureJuceGui();
        button = std::make_unique<EditableButton> ("Entry", true);
        button->setBounds (0, 0, 200, 20);
        button->SetText ("Former");
    }

    // Inserts at the caret, so in the empty editor of a new edit the text becomes the whole
    // content. Pumping delivers the messages this posts.
    void type (const std::string& text)
    {
        button->GetTextBox().GetEditor().insertTextAtCaret (juce::String::fromUTF8 (text.c_str()));
        TestSupport::pumpPosted();
    }

    // The editor closes through the message loop, not within keyPressed, so the helper waits for
    // it. Use it only with keys that end the edit.
    void press (int key)
    {
        button->GetTextBox().GetEditor().keyPressed (juce::KeyPress (key));
        TestSupport::pumpUntil ([this]
                                { return ! button->IsEditorOpen(); });
    }

    std::unique_ptr<EditableButton> button;
};

TEST_F (EditableButtonTest, AClickOpensAnEmptyEditorOverTheWholeButton)
{
    WidgetTests::click (*button);
    EXPECT_TRUE (button->GetToggleState());
    ASSERT_TRUE (button->IsEditorOpen());
    // The editor starts empty although the button shows "Former", so typing replaces the text and
    // doesn't extend it.
    EXPECT_EQ (button->GetTextBox().getBounds(), juce::Rectangle<int> (0, 0, 200, 20));
    EXPECT_EQ (button->GetTextBox().GetTextBoxText(), "");

    // Not editable: a click only toggles.
    EditableButton plain ("Plain", false);
    plain.setBounds (0, 0, 100, 20);
    WidgetTests::click (plain);
    EXPECT_TRUE (plain.GetToggleState());
    EXPECT_FALSE (plain.IsEditorOpen());
}

TEST_F (EditableButtonTest, ReturnAndEscapeKeepTheTypedTextAndFocusLossTheFormer)
{
    for (int key : {juce::KeyPress::returnKey, juce::KeyPress::escapeKey})
    {
        // The first pass leaves "Typed" behind. Without this reset the Escape pass would succeed
        // even if its key did nothing to the text.
        button->SetText ("Former");
        WidgetTests::click (*button);
        type ("Typed");
        press (key);
        EXPECT_EQ (button->GetText(), "Typed") << key;
        EXPECT_FALSE (button->IsEditorOpen());
        EXPECT_FALSE (button->GetToggleState());
    }

    button->SetText ("Former");
    WidgetTests::click (*button);
    type ("Lost");
    // The listener method is called directly and takes effect at once, so nothing has to be pumped
    // before the checks.
    button->textEditorFocusLost (button->GetTextBox().GetEditor());
    EXPECT_EQ (button->GetText(), "Former");
    EXPECT_FALSE (button->IsEditorOpen());
    EXPECT_FALSE (button->GetToggleState());
}

TEST_F (EditableButtonTest, IconsSitAtTheRightAndShowOnlyWhileTheMouseIsInTheGroup)
{
    button->AddDeleteIcon();
    button->AddEditIcon();
    // Icons are laid out from the right: 183 + 15 = 198 leaves 2 pixels to the edge at 200, and
    // 166 + 15 = 181 leaves 2 pixels to the delete icon at 183.
    EXPECT_EQ (button->GetDeleteIcon()->getBounds(), juce::Rectangle<int> (183, 2, 15, 15));
    EXPECT_EQ (button->GetEditIcon()->getBounds(), juce::Rectangle<int> (166, 2, 15, 15));
    EXPECT_FALSE (button->GetDeleteIcon()->isVisible());

    const auto at = [this] (juce::Component& target)
    { return WidgetTests::mouseAt (target, {2.0f, 2.0f}, false, false); };
    auto& group = button->GetGroupListener();
    group.mouseEnter (at (*button));
    // The group settles its state when posted messages run. An exit and an enter sent before one
    // pump therefore count as staying inside.
    TestSupport::pumpPosted();
    EXPECT_TRUE (button->IsMouseInGroup());
    EXPECT_TRUE (button->GetDeleteIcon()->isVisible());

    // From the button onto its icon: an exit and an enter that the group merges.
    group.mouseExit (at (*button));
    group.mouseEnter (at (*button->GetDeleteIcon()));
    TestSupport::pumpPosted();
    EXPECT_TRUE (button->IsMouseInGroup());
    EXPECT_TRUE (button->GetDeleteIcon()->isVisible());

    // No enter follows this exit, so after the pump the mouse counts as gone and the icons hide.
    group.mouseExit (at (*button->GetDeleteIcon()));
    TestSupport::pumpPosted();
    EXPECT_FALSE (button->IsMouseInGroup());
    EXPECT_FALSE (button->GetEditIcon()->isVisible());
}

} // namespace
} // namespace JuceQuorvelLib
} // namespace Quorvel
