// Text boxes: what each data type lets through and stores, when a text counts
// as committed, and the parameter-bound box's bytes.

#include "WidgetFakes.h"

#include "widgets/controls/RemoveCharactersFilter.h"
#include "widgets/controls/TextBox.h"
#include "widgets/controls/TextBoxControlled.h"

#include "CException.h"
#include "TestSupport/LogCapture.h"
#include "UiSupport/JuceGui.h"
#include "UiSupport/MessageLoop.h"

#include <gtest/gtest.h>

using namespace Quorvel;
using namespace Quorvel::JuceQuorvelLib;
using namespace Quorvel::JuceQuorvelLib::WidgetTesting;

namespace
{
class TextBoxTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        TestSupport::EnsureJuceGui();
        shared.mParamControllerGenerator = &generator;
    }

    std::unique_ptr<TextBox> make (const std::string& attributes)
    {
        Element element ("<textbox " + attributes + "/>");
        std::unique_ptr<TextBox> box (static_cast<TextBox*> (TextBox::Create (element.node(), "Box", shared)));
        box->setSize (120, 24);
        box->UpdateAfterChildrenLoading();
        Listen<void (const std::string&)> (*box, TextBox::sSignal_TextChanged, [this] (const std::string& text)
                                           { changes.push_back (text); });
        Listen<void()> (*box, TextBox::sSignal_ReturnKeyPressed, [this]
                        { ++returns; });
        Listen<void()> (*box, TextBox::sSignal_EscapeKeyPressed, [this]
                        { ++escapes; });
        return box;
    }

    /** Typing goes through the editor's own key handling; its notices arrive as messages. */
    static void type (TextBox& box, const std::string& text)
    {
        for (const char c : text)
            box.GetEditor().keyPressed (juce::KeyPress (c, juce::ModifierKeys(), static_cast<juce::juce_wchar> (c)));
        TestSupport::pumpPosted();
    }
    static void press (TextBox& box, int key)
    {
        box.GetEditor().keyPressed (juce::KeyPress (key));
        TestSupport::pumpPosted();
    }

    ParameterTable table;
    Generator generator{table};
    DeclarativeUI::SShared shared;
    TestSupport::LogCapture log;
    std::vector<std::string> changes;
    int returns = 0;
    int escapes = 0;
};
} // namespace

TEST_F (TextBoxTest, EachDataTypeNormalisesWhatIsCommitted)
{
    struct Case
    {
        const char* attributes;
        const char* text;
        const char* committed;
    };
    const Case cases[] = {
        {"data-type=\"hex\"", "1A", "0x1a"},
        {"data-type=\"hex\"", "0x10", "0x10"},
        {"data-type=\"hex\"", "100000000", "0xffffffff"},
        {"data-type=\"dec\"", "007", "7"},
        {"data-type=\"dec\"", "-5", "4294967295"},
        {"data-type=\"dec\"", "99999999999999999999999", "4294967295"},
        {"data-type=\"dec\"", "x12", ""},
        {"data-type=\"filename\"", "x/y:z", "xyz"},
        {"data-type=\"filename\" max-length=\"4\"", "a*b?c<d>e", "abcd"},
        {"data-type=\"limited-string\"", "name!#1", "name1"},
        {"data-type=\"string\" max-length=\"4\"", "uvwxyz", "uvwx"},
        {"", "any: text", "any: text"},
    };
    for (const auto& c : cases)
    {
        auto box = make (c.attributes);
        box->SetTextBoxText (c.text);
        EXPECT_EQ (box->GetText(), c.committed) << c.attributes << " " << c.text;
        EXPECT_EQ (box->GetTextBoxText(), c.committed) << c.attributes << " " << c.text;
    }
    EXPECT_TRUE (log.Contains ("the text entered in textbox is non decimal : x12"));
    EXPECT_TRUE (log.Contains ("the integer entered in textbox is too big : 99999999999999999999999."));
}

TEST_F (TextBoxTest, TypingKeepsOnlyWhatTheDataTypeAllows)
{
    auto hex = make ("data-type=\"hex\" editable=\"1\" immediate-text-update=\"0\"");
    type (*hex, "1aG");
    EXPECT_EQ (hex->GetTextBoxText(), "1a");
    press (*hex, juce::KeyPress::returnKey);
    EXPECT_EQ (hex->GetText(), "0x1a");

    auto file = make ("data-type=\"filename\" editable=\"1\"");
    type (*file, "x/y:z");
    EXPECT_EQ (file->GetTextBoxText(), "xyz");
}

TEST_F (TextBoxTest, CommitsAreAnnouncedOnceAndOnlyWhenTheyChangeTheText)
{
    auto box = make ("editable=\"1\"");
    box->SetTextBoxText ("same");
    box->SetTextBoxText ("same");
    EXPECT_EQ (changes, (std::vector<std::string>{"same"}));

    // Without immediate update, typing announces nothing until Return.
    auto later = make ("editable=\"1\" immediate-text-update=\"0\"");
    later->SetTextBoxText ("old");
    changes.clear();
    type (*later, "er");
    EXPECT_TRUE (changes.empty());
    press (*later, juce::KeyPress::returnKey);
    EXPECT_EQ (changes, (std::vector<std::string>{"older"}));
    EXPECT_EQ (returns, 1);

    // Escape restores the committed text.
    type (*later, "xyz");
    press (*later, juce::KeyPress::escapeKey);
    EXPECT_EQ (later->GetTextBoxText(), "older");
    EXPECT_EQ (escapes, 1);
    EXPECT_EQ (changes.size(), 1u);
}

TEST_F (TextBoxTest, AMultiLineBoxTakesReturnAsALineBreak)
{
    auto box = make ("editable=\"1\" multiline=\"1\" immediate-text-update=\"0\"");
    type (*box, "a");
    press (*box, juce::KeyPress::returnKey);
    type (*box, "b");
    EXPECT_EQ (box->GetTextBoxText(), "a\nb");
    EXPECT_EQ (returns, 0);
}

TEST_F (TextBoxTest, BadAttributesFailTheBuild)
{
    struct Case
    {
        const char* attributes;
        const char* message;
    };
    const Case cases[] = {
        {"data-type=\"octal\"", "textbox: unknown data type 'octal'"},
        {"password-char=\"**\"", "textbox: password-char: must be only one character."},
        {"highlight-color=\"00FFFFFF\"",
         "Cannot use transparentwhite colour for attribute highlight-color on component textbox as it is the default value"},
    };
    ExpectRefused ([this] (const char* attributes)
                   { make (attributes); },
                   cases);
    auto masked = make ("password-char=\"*\"");
    EXPECT_EQ (masked->GetEditor().getPasswordCharacter(), static_cast<juce::juce_wchar> ('*'));
}

TEST_F (TextBoxTest, ABoxThatIsNotEditableShowsTheDisableColourAndIgnoresClicks)
{
    auto box = make ("bg-color=\"FF102030\"");
    EXPECT_EQ (box->GetBackgroundColor(), box->GetDisableColour());
    type (*box, "abc"); // the editor is disabled with the box
    box->SetEditable (true);
    EXPECT_NE (box->GetBackgroundColor(), box->GetDisableColour());
}

TEST (RemoveCharactersFilterTest, DropsTheFileNameCharactersAndKeepsWithinTheLength)
{
    TestSupport::EnsureJuceGui();
    RemoveCharactersFilter filter (TextBox::kFilenameForbiddenCharacters, 5);
    juce::TextEditor editor;
    EXPECT_EQ (filter.filterNewText (editor, "p/q/rstuv"), "pqrst");
    editor.setText ("abcde", false);
    editor.setHighlightedRegion ({});
    EXPECT_EQ (filter.filterNewText (editor, "xy"), "");
    editor.setHighlightedRegion ({0, 2});
    EXPECT_EQ (filter.filterNewText (editor, "xyz"), "xy");
}

TEST_F (TextBoxTest, BoundBoxesWriteAndShowTheParameterBytes)
{
    struct Case
    {
        const char* type;
        std::string committed;
        const char* written;
        std::string data;
        const char* shown;
    };
    const Case cases[] = {
        {"hex", "0x1A", "9: 1a 00 00 00", std::string ("\x10\x27\x00\x00", 4), "0x2710"},
        {"dec", "10000", "9: 10 27 00 00", std::string ("\x00\x01\x00\x00", 4), "256"},
        {"dec", "1", "9: 01 00 00 00", std::string ("\x01\x02", 2), "513"},
        {"string", "xyz", "9: 78 79 7a", "uvw", "uvw"},
        {"limited-string", "Lead 1", "9: 4c 65 61 64 20 31", "Pad (2)", "Pad (2)"},
        {"filename", "a/b", "9: 61 62", "take", "take"},
    };
    for (const auto& c : cases)
    {
        table.data[9].clear();
        table.edits.clear();
        auto box = make (std::string ("param=\"9\" data-type=\"") + c.type + "\"");
        box->SetTextBoxText (c.committed);
        ASSERT_FALSE (table.edits.empty()) << c.type;
        EXPECT_EQ (table.edits.back(), c.written) << c.type;

        changes.clear();
        table.data[9] = c.data;
        dynamic_cast<TextBoxControlled&> (*box).UpdateViewFromModel (9);
        EXPECT_EQ (box->GetText(), c.shown) << c.type;
        EXPECT_EQ (changes, (std::vector<std::string>{c.shown})) << c.type;
    }
}

TEST_F (TextBoxTest, ABoundBoxWritesAgainOnEscapeAndNothingForTheEchoOfItsOwnWrite)
{
    auto box = make ("param=\"9\" data-type=\"string\" editable=\"1\" immediate-text-update=\"0\"");
    box->SetTextBoxText ("abc");
    const auto writes = table.edits.size();
    EXPECT_EQ (writes, 1u) << "the controller's echo finds the same text";
    type (*box, "d");
    press (*box, juce::KeyPress::escapeKey);
    ASSERT_EQ (table.edits.size(), writes + 1);
    EXPECT_EQ (table.edits.back(), "9: 61 62 63");

    // A number that does not parse stores an empty block.
    EXPECT_EQ (TextBoxControlled::EncodeText ("zz", TextBox::kDec), "");
    EXPECT_EQ (TextBoxControlled::DecodeText ("", TextBox::kHex), "0x0");
}
