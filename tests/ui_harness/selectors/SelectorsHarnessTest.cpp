// Comboboxes, text boxes and keyboards in the real controller and builder,
// driven by scripts as a designer drives them. The pictures are compared
// with references beside this file (TF_UPDATE_REFERENCES=1 rewrites them).

#include "UiHarness/UiHarness.h"

#include "DeclarativeUI/SmartComponent.h"
#include "Resources.h"
#include "widgets/controls/SoftKeyboard.h"
#include "widgets/controls/TextBox.h"

#include "TestSupport/TemporaryFolder.h"
#include "UiSupport/ImageCompare.h"
#include "UiSupport/KeyBitmaps.h"

#include <gtest/gtest.h>
#include <juce_graphics/juce_graphics.h>

#include <algorithm>

using Quorvel::UiHarness::Harness;
using namespace Quorvel;
using Quorvel::JuceQuorvelLib::DeclarativeUI::SmartComponent;

namespace
{
// Shared by all the scenarios here, which differ in their UI alone.
const std::string kDescription = std::string (TF_TEST_SOURCE_DIR) + "/data/selectors_description.xml";

/** The position of text in the output (npos when absent), searched from a line on. */
std::size_t find (const Harness& harness, const std::string& text, std::size_t from = 0)
{
    // The argument from is a character offset into the transcript, not a line number. One call's
    // result can thus be the start of the next, which checks that texts appear in order. If an
    // earlier text is missing, its npos lies past the end, the next search gives npos too, and
    // checking the last result covers the whole chain.
    return harness.Transcript().find (text, from);
}

/** Whether a change line begins with "change " + start and ends with end. */
bool hasChange (const Harness& harness, const std::string& start, const std::string& end)
{
    const auto& output = harness.Output();
    return std::any_of (output.begin(), output.end(),
                        [&] (const std::string& line)
                        {
                            // rfind with position 0 tests the start of the line without searching
                            // further. The size check must come before the subtraction, which
                            // would wrap around for a line shorter than end and make compare
                            // throw. Whatever stands between start and end is ignored.
                            return line.rfind ("change " + start, 0) == 0 && line.size() >= end.size()
                                && line.compare (line.size() - end.size(), end.size(), end) == 0;
                        });
}

/** Artwork of our own for the keyboards, in a resource folder the builder searches. */
struct KeyArtwork
{
    KeyArtwork()
    {
        // The numbers match the image keyboard's midi-first="60" and nb-keys="3", so the two
        // places must change together.
        TestSupport::KeyBitmaps::Write (folder.file ("test-keys"), 60, 3);
        const auto write = [this] (const char* name, int w, int h, juce::Colour fill)
        {
            // The last argument clears the image to transparent, which keeps the rounded corners
            // and the uncovered column see-through.
            juce::Image image (juce::Image::ARGB, w, h, true);
            juce::Graphics g (image);
            g.setColour (fill);
            // One pixel narrower than the image, so neighbouring keys stay visibly apart.
            g.fillRoundedRectangle (0.0f, 0.0f, static_cast<float> (w) - 1.0f, static_cast<float> (h), 2.0f);
            TestSupport::ImageCompare::WritePng (image, folder.file (std::string ("soft-keys/") + name));
        };
        write ("white.png", 24, 100, juce::Colour (0xfff4f4f0));
        write ("white-down.png", 24, 100, juce::Colour (0xffe89a3c));
        write ("black.png", 14, 60, juce::Colour (0xff1c1e22));
        write ("black-down.png", 14, 60, juce::Colour (0xffb86a1c));
        // Resources is a singleton, shared by the whole process. The folder has to be registered
        // before a harness builds its UI, because the UIs name the pictures by relative paths such
        // as "soft-keys/white.png".
        CSingleton<Resources>::getInstance()->AddNewResourcesPath (folder.path() + "/");
    }
    TestSupport::TemporaryFolder folder;
};

/** A harness over the selectors' description and a UI of the given components. */
struct Scenario
{
    explicit Scenario (const std::string& components)
    {
        // The components are pasted into the XML as they stand, without escaping, so the caller
        // must pass well-formed elements with quoted attributes.
        folder.write ("ui.xml", "<rootnode><database instruments=\"Tone Field,Corvasse\"/>"
                                "<components x=\"0\" y=\"0\" w=\"400\" h=\"220\" bg-color=\"FF1B1E23\">"
                          + components + "</components></rootnode>");
        // Runs in the constructor's body, when the members are complete: the artwork is registered
        // and ui.xml is written before the builder looks for them.
        harness = std::make_unique<Harness> (Harness::Options{{}, kDescription, folder.file ("ui.xml")});
    }

    bool run (const std::string& script)
    {
        return harness->RunAdding (script).ok;
    }

    /** The editor's picture, compared with its reference within a tolerance for font rendering. */
    void expectLooksLike (const std::string& name)
    {
        // The picture goes to the temporary folder under its plain name. The path in the build
        // directory gets the prefix "selectors-", which keeps it apart from the pictures of other
        // suites.
        const auto result = UiHarness::CompareEditorPicture (*harness, folder.file (name),
                                                             std::string (TF_TEST_SOURCE_DIR) + "/reference/" + name,
                                                             std::string (TF_TEST_BINARY_DIR) + "/selectors-" + name);
        EXPECT_TRUE (result.matches) << result.message;
    }

    template <class Widget>
    Widget& widget (const std::string& name)
    {
        return harness->FindAs<Widget> (name);
    }

    // Members are destroyed in reverse order, so the harness goes first, while the UI file and the
    // key pictures still exist.
    KeyArtwork artwork;
    TestSupport::TemporaryFolder folder;
    std::unique_ptr<Harness> harness;
};

// Starts with a space because it is appended directly after the closing quote of an attribute. It
// is a plain char pointer, so one side of each + must already be a std::string.
const char* kBoxLook = " bg-color=\"FF262A31\" text-color=\"FFF2F2F2\" fontsize=\"13\" border=\"1\" border-color=\"FF6F7782\"";
} // namespace

TEST (SelectorsHarness, AComboboxOffersItsDisplayOrderWithADisabledItemAndSetsTheChoice)
{
    // The display order lists value indices: 2 (Triangle) comes first, then 0 (Saw). Index 1
    // (Square) is left out, so the menu has two items.
    Scenario s (std::string ("<combobox title=\"Shape Box\" param=\"Shape\" display-order=\"2_0\" x=\"20\" y=\"20\" "
                             "w=\"120\" h=\"24\"")
                + kBoxLook + "/>");
    ASSERT_TRUE (s.harness->IsReady()) << s.harness->Transcript();

    // SetItemDisabled counts places in the box, not parameter values: place 0 is Triangle, whose
    // value index is 2. The answer from "choose" is set before the click that opens the menu. The
    // first click records the menu with the disabled item, and the item is enabled again before it
    // is chosen.
    EXPECT_TRUE (s.run ("slot \"Shape Box\" SetItemDisabled 0 1\n"
                        "click \"Shape Box\"\n"
                        "slot \"Shape Box\" SetItemDisabled 0 0\n"
                        "choose 1\n"
                        "click \"Shape Box\"\n"))
        << s.harness->Transcript();
    const auto& h = *s.harness;
    EXPECT_NE (find (h, "menu Shape: 1 Triangle [disabled], 2 Saw [ticked]\n"), std::string::npos) << h.Transcript();
    const auto begin = find (h, "host begin Shape");
    // Triangle is the last of three values, so its normalised value is 2 / 2 = 1.0. Square would
    // be 1 / 2 = 0.5.
    const auto perform = find (h, "host perform Shape = 1.0", begin);
    const auto end = find (h, "host end Shape", perform);
    // Checking end alone is enough: each search starts at the result before it, so a missing begin
    // or perform makes this one npos as well.
    EXPECT_NE (end, std::string::npos) << h.Transcript();
    EXPECT_EQ (s.widget<SmartComponent> ("Shape Box").GetText(), "Triangle");

    // Square has no place in this box: it keeps showing Triangle.
    EXPECT_TRUE (s.run ("host Shape 0.5"));
    EXPECT_EQ (s.widget<SmartComponent> ("Shape Box").GetText(), "Triangle");
    s.expectLooksLike ("combobox.png");
}

TEST (SelectorsHarness, ANegativeDisplayOrderFailsTheBuildWithItsMessage)
{
    Scenario s ("<combobox title=\"Shape Box\" param=\"Shape\" display-order=\"-1\" x=\"20\" y=\"20\" w=\"120\" "
                "h=\"24\"/>");
    // The build must fail here, so the transcript is expected to hold the builder's message and no
    // widget is looked up.
    EXPECT_FALSE (s.harness->IsReady());
    EXPECT_NE (find (*s.harness, "display-order -1 attribute on component Shape Box out of order for indexParam -1"),
               std::string::npos)
        << s.harness->Transcript();
}

TEST (SelectorsHarness, ACustomComboboxPanelOpensAboveTheBoxAndClosesAfterAChoice)
{
    // Builds one button of the panel. The titles count from 1, so Shapes_Item3 stands for value
    // index 2, Triangle, and clicking it must give 2 / 2 = 1.0.
    const auto item = [] (int i, int x, const char* text)
    {
        return "<button title=\"Shapes_Item" + std::to_string (i) + "\" x=\"" + std::to_string (x)
            + "\" y=\"5\" w=\"50\" h=\"30\" text=\"" + text
            + "\" text-color=\"FFE8E8E8\" bg-color=\"FF3A3F47\" border=\"1\" border-color=\"FF6F7782\"/>";
    };
    Scenario s ("<smartcomponent title=\"Shapes\" x=\"20\" y=\"100\" w=\"180\" h=\"40\" hide=\"1\" "
                "bg-color=\"FF2E333B\">"
                + item (1, 5, "Saw") + item (2, 65, "Square") + item (3, 125, "Triangle")
                + "</smartcomponent><combobox-custom title=\"Shape Picker\" param=\"Shape\" custom-comp=\"Shapes\" "
                  "x=\"20\" y=\"150\" w=\"120\" h=\"24\""
                + kBoxLook + "/>");
    ASSERT_TRUE (s.harness->IsReady()) << s.harness->Transcript();

    auto& panel = s.widget<SmartComponent> ("Shapes");
    EXPECT_TRUE (s.run ("click \"Shape Picker\""));
    EXPECT_TRUE (panel.isVisible());
    // The panel is declared at y = 100 and has to move on opening: the box's top at 150 minus the
    // panel's height of 40 gives 110. The declared place differs from the expected one, so a panel
    // that is merely shown would fail.
    EXPECT_EQ (panel.getPosition(), juce::Point<int> (20, 110)) << "right above the box";
    s.expectLooksLike ("combobox-custom.png");

    EXPECT_TRUE (s.run ("click \"Shapes_Item3\""));
    EXPECT_NE (find (*s.harness, "host perform Shape = 1.0"), std::string::npos) << s.harness->Transcript();
    EXPECT_TRUE (panel.isVisible()) << "the choice stays in sight for a moment";
    // The closing is delayed, so the state is polled. A single check right after the click would
    // still find the panel open.
    EXPECT_TRUE (s.harness->WaitUntil ([&panel]
                                       { return ! panel.isVisible(); }))
        << "and then the panel closes";
}

TEST (SelectorsHarness, TextBoxesOfTheFiveTypesStoreWhatTheirTypeAllows)
{
    const std::string look = std::string (kBoxLook) + " editable=\"1\" immediate-text-update=\"0\"";
    Scenario s ("<textbox title=\"Dec Box\" param=\"Code Dec\" data-type=\"dec\" x=\"20\" y=\"20\" w=\"160\" h=\"24\"" + look
                + "/><textbox title=\"Hex Box\" param=\"Code Hex\" data-type=\"hex\" x=\"20\" y=\"56\" w=\"160\" h=\"24\""
                + look
                + "/><textbox title=\"File Box\" param=\"Sample File\" data-type=\"filename\" max-length=\"16\" x=\"20\" "
                  "y=\"92\" w=\"160\" h=\"24\""
                + look + "/><textbox title=\"Name Box\" data-type=\"limited-string\" x=\"20\" y=\"128\" w=\"160\" h=\"24\""
                + look + "/><textbox title=\"Free Box\" data-type=\"string\" empty-text=\"Notes\" x=\"20\" y=\"164\" "
                         "w=\"160\" h=\"24\""
                + look + "/>");
    ASSERT_TRUE (s.harness->IsReady()) << s.harness->Transcript();

    // Each box gets its text and then return. Three of the texts contain characters that their
    // type refuses: G in the hex box, / and : in the file name, # in the limited string.
    EXPECT_TRUE (s.run ("keys \"Dec Box\" 10000\nkey \"Dec Box\" return\n"
                        "keys \"Hex Box\" 1aG\nkey \"Hex Box\" return\n"
                        "keys \"File Box\" x/y:z.wav\nkey \"File Box\" return\n"
                        "keys \"Name Box\" Lead#1\nkey \"Name Box\" return\n"
                        "keys \"Free Box\" \"any: text\"\nkey \"Free Box\" return\n"))
        << s.harness->Transcript();
    const auto& h = *s.harness;
    // 10000 is 0x2710, stored as four bytes with the lowest first: 10.27.00.00.
    EXPECT_TRUE (hasChange (h, "Code Dec = <4 bytes>", "data 10.27.00.00")) << h.Transcript();
    // The G is dropped, which leaves 1a. It is read as hexadecimal and stored as 1a.00.00.00.
    EXPECT_TRUE (hasChange (h, "Code Hex = <4 bytes>", "data 1a.00.00.00")) << h.Transcript();
    // Without / and : the text is "xyz.wav": seven characters, seven bytes, and no terminating
    // zero among them.
    EXPECT_TRUE (hasChange (h, "Sample File = <7 bytes>", "data 78.79.7a.2e.77.61.76")) << h.Transcript();
    // The prefix 0x was not typed: the box adds it when it shows the value.
    EXPECT_EQ (s.widget<JuceQuorvelLib::TextBox> ("Hex Box").GetText(), "0x1a");
    EXPECT_EQ (s.widget<JuceQuorvelLib::TextBox> ("File Box").GetText(), "xyz.wav");
    // Name Box and Free Box have no parameter, so there is no change line to look for and the
    // shown text is what can be checked.
    EXPECT_EQ (s.widget<JuceQuorvelLib::TextBox> ("Name Box").GetText(), "Lead1");
    EXPECT_EQ (s.widget<JuceQuorvelLib::TextBox> ("Free Box").GetText(), "any: text");
    s.expectLooksLike ("textboxes.png");
}

TEST (SelectorsHarness, AnImageKeyboardPlaysAtTheHeightOfTheClickAndSlidesOnADrag)
{
    // The parameter's number is one above the MIDI note: note 60 is KeyboardNote61. Three keys
    // from 60 are two white ones, 60 and 62, with the black 61 between them.
    Scenario s ("<keyboard title=\"Keys\" param=\"KeyboardNote61\" img-path=\"test-keys\" midi-first=\"60\" "
                "nb-keys=\"3\" x=\"20\" y=\"20\" w=\"80\" h=\"120\"/>");
    ASSERT_TRUE (s.harness->IsReady()) << s.harness->Transcript();

    EXPECT_TRUE (s.run ("click \"Keys_60\"")) << s.harness->Transcript();
    const auto& h = *s.harness;
    const auto on = find (h, "change KeyboardNote61 = 0.496063"); // 63 / 127 at half height
    EXPECT_NE (on, std::string::npos) << h.Transcript();
    // The space after the 0 matters: without it the search would also match the start of "=
    // 0.496063". It begins at the note-on, so the release must come later.
    EXPECT_NE (find (h, "change KeyboardNote61 = 0 ", on), std::string::npos) << h.Transcript();

    // The click above left the same lines in the transcript, so the drag's lines are searched from
    // this offset on.
    const auto before = h.Transcript().size();
    // The two white keys share a width of 80, 40 pixels each, so moving 40 to the right goes from
    // note 60 to note 62.
    EXPECT_TRUE (s.run ("drag \"Keys_60\" 40 0")) << h.Transcript();
    // The chain requires this order: 60 sounds, 60 is released, then 62 starts. A release of 60
    // after the start of 62 would fail the next check.
    const auto off60 = find (h, "change KeyboardNote61 = 0 ", find (h, "change KeyboardNote61 = 0.496063", before));
    const auto on62 = find (h, "change KeyboardNote63 = 0.496063", off60);
    EXPECT_NE (on62, std::string::npos) << h.Transcript();
    EXPECT_NE (find (h, "change KeyboardNote63 = 0 ", on62), std::string::npos) << h.Transcript();
    EXPECT_EQ (find (h, "change KeyboardNote62", before), std::string::npos) << "the drag passes below the black key";
    s.expectLooksLike ("keyboard.png");
}

TEST (SelectorsHarness, ASoftKeyboardPlaysFromItsActiveNote)
{
    // The 25 keys cover the notes 48 to 72, of which those from 60 up play. As above, the
    // parameter's number is one above the note, so the keyboard starts at KeyboardNote49.
    Scenario s ("<soft-keyboard title=\"Soft Keys\" param=\"KeyboardNote49\" nb-keys=\"25\" first-midi-note=\"48\" "
                "first-active-midi-note=\"60\" white-pressed=\"soft-keys/white-down.png\" "
                "white-released=\"soft-keys/white.png\" black-pressed=\"soft-keys/black-down.png\" "
                "black-released=\"soft-keys/black.png\" white-margin=\"1\" x=\"20\" y=\"40\" w=\"360\" h=\"100\" "
                "bg-color=\"FF0E0F12\"/>");
    ASSERT_TRUE (s.harness->IsReady()) << s.harness->Transcript();
    auto& keyboard = s.widget<JuceQuorvelLib::SoftKeyboard> ("Soft Keys");

    // The centre of 15 white keys from C3 is middle C, the first note that plays.
    EXPECT_TRUE (s.run ("click \"Soft Keys\""));
    const auto& h = *s.harness;
    // The white keys from 48 are 48, 50, 52, 53, 55, 57, 59 and 60, so the eighth and middle one
    // of the 15 is note 60. The value at half height is 64 / 127 = 0.503937.
    const auto on = find (h, "change KeyboardNote61 = 0.503937");
    EXPECT_NE (on, std::string::npos) << h.Transcript();
    EXPECT_NE (find (h, "change KeyboardNote61 = 0 ", on), std::string::npos) << h.Transcript();

    // Keys below it do nothing.
    const auto before = h.Transcript().size();
    // The spans are indexed from the keyboard's first key, so 0 is note 48, which lies below the
    // first active note.
    const auto& lowest = keyboard.GetKeySpans()[0];
    const juce::Point<float> at (static_cast<float> (lowest.start + 5), 90.0f);
    const auto now = juce::Time::getCurrentTime();
    // The event is built by hand because the script's click lands in the centre of the component.
    // At y = 90 of 100 the point lies near the lower edge, where the white keys are not covered by
    // black ones.
    const juce::MouseEvent low (juce::Desktop::getInstance().getMainMouseSource(), at,
                                juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier), 1.0f, 0.0f, 0.0f, 0.0f,
                                0.0f, &keyboard, &keyboard, now, at, now, 1, false);
    keyboard.mouseDown (low);
    keyboard.mouseUp (low);
    // Gives a change line time to appear, so that its absence below means something.
    EXPECT_TRUE (s.run ("wait 10"));
    // No number follows the name, so a change of any note's parameter would be found.
    EXPECT_EQ (find (h, "change KeyboardNote", before), std::string::npos) << h.Transcript();

    // Held, D4 shows pressed in the picture.
    const auto& d4 = keyboard.GetKeySpans()[14];
    const juce::Point<float> atD4 (static_cast<float> (d4.start + 4), 90.0f);
    const juce::MouseEvent held (juce::Desktop::getInstance().getMainMouseSource(), atD4,
                                 juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier), 1.0f, 0.0f, 0.0f, 0.0f,
                                 0.0f, &keyboard, &keyboard, now, atD4, now, 1, false);
    // The button stays down until the picture is taken. The release comes after it, and the key
    // must then no longer count as pressed.
    keyboard.mouseDown (held);
    EXPECT_TRUE (keyboard.IsPressed (14));
    s.expectLooksLike ("soft-keyboard.png");
    keyboard.mouseUp (held);
    EXPECT_FALSE (keyboard.IsPressed (14));
}
