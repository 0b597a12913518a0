// The soft keyboard: its layout from the width, which keys play, what a
// press, a drag and a release write, and keyboards with nothing to draw.

#include "WidgetFakes.h"

#include "widgets/controls/SoftKeyboard.h"

#include "CException.h"
#include "Resources.h"
#include "TestSupport/LogCapture.h"
#include "TestSupport/TemporaryFolder.h"
#include "UiSupport/ImageCompare.h"
#include "UiSupport/JuceGui.h"

#include <gtest/gtest.h>

using namespace Quorvel;
using namespace Quorvel::JuceQuorvelLib;
using namespace Quorvel::JuceQuorvelLib::WidgetTesting;

namespace
{
// Draws on at least 1 x 1 pixels so that Graphics has a real target, then gives back a null image
// if either side was not positive.
juce::Image filled (int width, int height, juce::Colour colour)
{
    juce::Image image (juce::Image::ARGB, std::max (width, 1), std::max (height, 1), true);
    juce::Graphics (image).fillAll (colour);
    return width > 0 && height > 0 ? image : juce::Image();
}

class SoftKeyboardTest : public TableWidgetTest
{
protected:
    void SetUp() override
    {
        TableWidgetTest::SetUp();
        // The black image is 12/20 as wide and 60/100 as high as the white one; the layout test
        // derives its key sizes from these ratios.
        writeImages ("soft", 20, 100, 12, 60);
    }

    void writeImages (const std::string& set, int whiteWidth, int whiteHeight, int blackWidth, int blackHeight)
    {
        const auto write = [&] (const char* name, int w, int h, juce::Colour c)
        {
            const auto path = folder.file (set + "/" + name);
            // A failed ASSERT returns from the lambda alone, so the remaining images are still
            // written and the test goes on, marked as failed.
            if (w > 0 && h > 0)
                ASSERT_TRUE (TestSupport::ImageCompare::WritePng (filled (w, h, c), path));
            else
                folder.write (set + "/" + name, ""); // present, but no image
        };
        write ("white.png", whiteWidth, whiteHeight, juce::Colours::white);
        write ("white-down.png", whiteWidth, whiteHeight, juce::Colours::lightblue);
        write ("black.png", blackWidth, blackHeight, juce::Colours::black);
        write ("black-down.png", blackWidth, blackHeight, juce::Colours::darkblue);
    }

    // Key i is bound to parameter 200 + i. The element dies on return while the keyboard lives on,
    // so the keyboard must not keep pointers into the XML.
    std::unique_ptr<SoftKeyboard> make (const std::string& attributes, int width, int height = 100,
                                        const std::string& set = "soft")
    {
        Element element ("<soft-keyboard param=\"200\" white-pressed=\"" + set + "/white-down.png\" white-released=\"" + set
                         + "/white.png\" black-pressed=\"" + set + "/black-down.png\" black-released=\"" + set
                         + "/black.png\" " + attributes + "/>");
        std::unique_ptr<SoftKeyboard> keyboard (
            static_cast<SoftKeyboard*> (SoftKeyboard::Create (element.node(), "Soft", shared)));
        // The size comes before UpdateAfterChildrenLoading so that this call already finds the
        // width the keys are to share.
        keyboard->setSize (width, height);
        keyboard->UpdateAfterChildrenLoading();
        return keyboard;
    }

    // The same point is passed as position and as start, which makes it a press without movement.
    void press (SoftKeyboard& keyboard, juce::Point<float> at)
    {
        keyboard.mouseDown (LeftMouseAt (keyboard, at, at));
    }
};
} // namespace

TEST_F (SoftKeyboardTest, AnOctaveLaysItsBlackKeysAcrossTheWhiteBoundaries)
{
    auto keyboard = make ("nb-keys=\"12\" first-midi-note=\"60\" white-margin=\"0\"", 700);
    const auto& spans = keyboard->GetKeySpans();
    const int ww = 100; // 700 / 7
    // 12 * 100 / 20 = 60, the image ratio applied to a white key 100 wide.
    const int bw = 12 * ww / 20;
    EXPECT_EQ (spans[0].start, 0);
    EXPECT_EQ (spans[0].end, ww);
    // 100 - 36 = 64, so C sharp covers 64 to 124.
    EXPECT_EQ (spans[1].start, ww - static_cast<int> (0.6f * bw)) << "C sharp sits 60 % left of the boundary";
    EXPECT_EQ (spans[1].end - spans[1].start, bw);
    // D sharp leans the other way: 200 - 24 = 176, with 40 % of it left of the boundary.
    EXPECT_EQ (spans[3].start, 2 * ww - static_cast<int> (0.4f * bw));
    EXPECT_EQ (spans[8].start, 5 * ww - static_cast<int> (0.5f * bw)) << "G sharp is centred";
    EXPECT_EQ (keyboard->GetBlackKeyHeight(), 60);
    // The last note, B, is white; a keyboard ending on a black key leaves it without a span.
    auto open = make ("nb-keys=\"2\" first-midi-note=\"60\" white-margin=\"0\"", 100);
    EXPECT_EQ (open->GetKeySpans()[1].start, 0);
    EXPECT_EQ (open->GetKeySpans()[1].end, 0);
    EXPECT_EQ (open->GetKeyIndexFromPos ({1, 1}), 0) << "neither drawn nor clickable";
}

TEST_F (SoftKeyboardTest, NotesBelowTheFirstActiveNoteDoNotPlay)
{
    // Notes 48 to 72: key 12 is note 60, the first that plays, and keys 0 to 11 stay silent.
    auto keyboard = make ("nb-keys=\"25\" first-midi-note=\"48\" first-active-midi-note=\"60\" white-margin=\"2\"", 750);
    for (int i = 0; i < 12; ++i)
        EXPECT_FALSE (keyboard->IsActiveKey (i)) << i;
    EXPECT_TRUE (keyboard->IsActiveKey (12));

    // At y = 90 the press is below the black keys, which end at 60, so it reaches a white one.
    press (*keyboard, {10.0f, 90.0f}); // the lowest C
    EXPECT_TRUE (table.edits.empty());
    const auto& c4 = keyboard->GetKeySpans()[12];
    press (*keyboard, {static_cast<float> (c4.start + 5), 90.0f});
    // Key 12 is parameter 200 + 12, and 0.8976 is 114/127, the step for 90 % of the height.
    EXPECT_EQ (table.edits.back(), "212=0.8976");

    auto below = make ("nb-keys=\"12\" first-midi-note=\"60\" first-active-midi-note=\"40\" white-margin=\"0\"", 700);
    EXPECT_TRUE (below->IsActiveKey (0)) << "an active note below the first note plays every key";
}

TEST_F (SoftKeyboardTest, APressWritesTheHeightOfTheClickADragMovesTheNoteAndTheReleaseEndsIt)
{
    auto keyboard = make ("nb-keys=\"12\" first-midi-note=\"60\" white-margin=\"0\"", 700);
    // x = 50 hits C even at the very top, because C sharp does not begin before x = 64.
    press (*keyboard, {50.0f, 0.0f});
    EXPECT_EQ (table.edits.back(), "200=0.0079") << "1/127 at the top";
    keyboard->mouseUp (LeftMouseAt (*keyboard, {50.0f, 0.0f}, {50.0f, 0.0f}));
    EXPECT_EQ (table.edits.back(), "200=0.0000");
    // y = 100 equals the height and still counts as inside; the 120 further down does not.
    press (*keyboard, {50.0f, 100.0f});
    EXPECT_EQ (table.edits.back(), "200=1.0000") << "127/127 at the bottom";

    table.edits.clear();
    // C is still held from the press above. Its zero has to be written before D starts, or two
    // notes would sound together; 0.7953 is 101/127 for y = 80.
    keyboard->mouseDrag (LeftMouseAt (*keyboard, {150.0f, 80.0f}, {50.0f, 100.0f}));
    EXPECT_EQ (table.edits, (std::vector<std::string>{"200=0.0000", "202=0.7953"}));
    EXPECT_EQ (keyboard->GetHeldKey(), 2);
    keyboard->mouseUp (LeftMouseAt (*keyboard, {150.0f, 80.0f}, {50.0f, 100.0f}));
    // The release ends the note held now, D, not the C where the press began.
    EXPECT_EQ (table.edits.back(), "202=0.0000");
    EXPECT_EQ (keyboard->GetHeldKey(), -1);

    table.edits.clear();
    press (*keyboard, {-5.0f, 10.0f});
    press (*keyboard, {10.0f, 120.0f});
    EXPECT_TRUE (table.edits.empty()) << "outside the keyboard";
}

TEST_F (SoftKeyboardTest, AKeyLooksPressedWhileItsParameterIsAboveZero)
{
    auto keyboard = make ("nb-keys=\"12\" first-midi-note=\"60\" white-margin=\"0\"", 700);
    // The table is changed behind the keyboard's back, so the key does not follow until
    // UpdateViewFromModel names its parameter; 204 is key 4.
    table.values[204] = 0.5f;
    keyboard->UpdateViewFromModel (204);
    EXPECT_TRUE (keyboard->IsPressed (4));
    table.values[204] = 0.0f;
    keyboard->UpdateViewFromModel (204);
    EXPECT_FALSE (keyboard->IsPressed (4));
    keyboard->UpdateViewFromModel (999); // not one of its keys
}

TEST_F (SoftKeyboardTest, DegenerateKeyboardsLoadAndDrawNothing)
{
    // Zero sizes leave empty files: they exist, so the build passes, but they give no image and
    // thus no width ratio for the keys.
    writeImages ("flat", 0, 0, 0, 0);
    struct Case
    {
        const char* attributes;
        int width;
        const char* set;
    };
    // In turn: no keys, a lone black key (61 is C sharp), no width to share out, and images
    // without a size.
    const Case cases[] = {
        {"nb-keys=\"0\" first-midi-note=\"60\" white-margin=\"1\"", 300, "soft"},
        {"nb-keys=\"1\" first-midi-note=\"61\" white-margin=\"1\"", 300, "soft"}, // no white key
        {"nb-keys=\"12\" first-midi-note=\"60\" white-margin=\"1\"", 0, "soft"},
        {"nb-keys=\"12\" first-midi-note=\"60\" white-margin=\"1\"", 300, "flat"},
    };
    for (const auto& c : cases)
    {
        auto keyboard = make (c.attributes, c.width, 100, c.set);
        // Starts fully transparent, so a drawn pixel would show as alpha above 0.
        juce::Image image (juce::Image::ARGB, 300, 100, true);
        juce::Graphics g (image);
        keyboard->cpaint (g);
        press (*keyboard, {10.0f, 10.0f});
        // With no key held, the release must not write a closing zero either.
        keyboard->mouseUp (LeftMouseAt (*keyboard, {10.0f, 10.0f}, {10.0f, 10.0f}));
        EXPECT_TRUE (table.edits.empty()) << c.attributes << " width " << c.width << " " << c.set;
        // Samples row 50 at every seventh pixel, not the whole image.
        for (int x = 0; x < 300; x += 7)
            EXPECT_EQ (image.getPixelAt (x, 50).getAlpha(), 0) << c.attributes << " " << c.set;
    }
}

TEST_F (SoftKeyboardTest, MissingAttributesAndImagesFailTheBuild)
{
    // Turns a build into text: the exception's message, or "built" if nothing was thrown. Other
    // exception types pass through and fail the test.
    const auto errorOf = [this] (const char* xml) -> std::string
    {
        Element element (xml);
        try
        {
            SoftKeyboard::Create (element.node(), "Soft", shared);
        }
        catch (const CException& error)
        {
            return MessageOf (error);
        }
        return "built";
    };
    // This element names no images either, so the expected message also fixes the order: nb-keys
    // is checked first.
    EXPECT_EQ (errorOf ("<soft-keyboard param=\"200\" first-midi-note=\"60\"/>"),
               "soft-keyboard \"Soft\": Attribute (nb-keys) required not defined");
    // The other three files exist from SetUp, which leaves none.png as the one possible cause.
    EXPECT_EQ (errorOf ("<soft-keyboard param=\"200\" nb-keys=\"1\" first-midi-note=\"60\" white-pressed=\"none.png\" "
                        "white-released=\"soft/white.png\" black-pressed=\"soft/black.png\" "
                        "black-released=\"soft/black.png\" white-margin=\"0\"/>"),
               "Can't find image none.png for soft-keyboard Soft");
    // A key per MIDI note at the most: each binds a parameter of its own.
    EXPECT_EQ (errorOf ("<soft-keyboard param=\"200\" nb-keys=\"2147483647\" first-midi-note=\"0\"/>"),
               "soft-keyboard \"Soft\": attribute nb-keys: 2147483647 is more than the 128 MIDI notes");
}
