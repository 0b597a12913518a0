// The image keyboard over a key image folder drawn by the test: what the
// folder must hold, where the keys go, and what clicks and drags play.

#include "WidgetFakes.h"

#include "QuorvelImageManager.h"
#include "widgets/controls/Keyboard.h"
#include "widgets/controls/KeyboardKey.h"

#include "CException.h"
#include "Resources.h"
#include "TestSupport/LogCapture.h"
#include "TestSupport/TemporaryFolder.h"
#include "UiSupport/JuceGui.h"
#include "UiSupport/KeyBitmaps.h"

#include <gtest/gtest.h>

using namespace Quorvel;
using namespace Quorvel::JuceQuorvelLib;
using namespace Quorvel::JuceQuorvelLib::WidgetTesting;
using Quorvel::TestSupport::KeyBitmaps;

namespace
{
// Fixture for keyboards whose key images come from the "keys" folder of the test's temporary
// folder. A test has to fill that folder before it calls make(), because the keyboard takes its
// keys from the files it finds there. The base parameter is 100, and the key n notes above
// midi-first uses parameter 100 + n.
class KeyboardTest : public TableWidgetTest
{
protected:
    /** Built as the UI builder builds it: created, sized, then completed at the end. */
    std::unique_ptr<Keyboard> make (const std::string& attributes, int width = 400, int height = 120)
    {
        Element element ("<keyboard param=\"100\" img-path=\"keys\" " + attributes + "/>");
        // Create returns a pointer to a base type, so the cast is needed to reach the Keyboard's
        // own methods. The unique_ptr takes ownership at once.
        std::unique_ptr<Keyboard> keyboard (static_cast<Keyboard*> (Keyboard::Create (element.node(), "Kb", shared)));
        keyboard->setSize (width, height);
        keyboard->setVisible (true);
        keyboard->InitAsynchronouslyAtTheEnd();
        return keyboard;
    }

    // Looks a key up by its MIDI note, not by its position: in a three key keyboard starting at 60
    // the valid arguments are 60, 61 and 62.
    KeyboardKey& key (Keyboard& keyboard, int note)
    {
        return *keyboard.GetKeys().at (note).key;
    }
};
} // namespace

TEST_F (KeyboardTest, OneKeyPerNoteNamedAfterTheKeyboardAndBoundInNoteOrder)
{
    // Writes images for three notes from 60 up: C, C sharp and D, that is a white, a black and a
    // white key.
    ASSERT_TRUE (KeyBitmaps::Write (folder.file ("keys"), 60, 3));
    // A key outside the range is ignored.
    ASSERT_TRUE (KeyBitmaps::Write (folder.file ("keys-extra"), 72, 1));
    // The copy puts a fourth key image into the folder while nb-keys stays 3. If note 72 were
    // counted, the build would fail on the count mismatch tested further down.
    juce::File (folder.file ("keys-extra/key_up_72_bounds_0_40.png"))
        .copyFileTo (juce::File (folder.file ("keys/key_up_72_bounds_10.png")));

    auto keyboard = make ("midi-first=\"60\" nb-keys=\"3\"");
    ASSERT_EQ (keyboard->GetKeys().size(), 3u);
    EXPECT_EQ (key (*keyboard, 60).getName(), "Kb_60");
    EXPECT_EQ (key (*keyboard, 60).GetParamIdFromIdx (0), 100u);
    EXPECT_EQ (key (*keyboard, 62).GetParamIdFromIdx (0), 102u);
    // The black key keeps its own smaller size and its left edge from the bitmaps. It takes no
    // room in the row of white keys, so D starts one white width after C.
    EXPECT_EQ (key (*keyboard, 61).getBounds(),
               juce::Rectangle<int> (KeyBitmaps::LeftEdge (60, 61), 0, KeyBitmaps::kBlackWidth, KeyBitmaps::kBlackHeight));
    EXPECT_EQ (key (*keyboard, 62).getX(), KeyBitmaps::kWhiteWidth);
}

TEST_F (KeyboardTest, AFolderThatDoesNotMatchTheElementFailsTheBuild)
{
    ASSERT_TRUE (KeyBitmaps::Write (folder.file ("keys"), 60, 2));
    struct Case
    {
        const char* attributes;
        const char* message;
    };
    // The folder holds notes 60 and 61, and the files counted are those inside the range the
    // element asks for. From 59 with two keys the range is 59 to 60, where just 60 has a file,
    // hence the 1 in the second message.
    const Case cases[] = {
        {"midi-first=\"60\" nb-keys=\"3\"", "Nb keys in xml (3) is different of nb resources files (2)"},
        {"midi-first=\"59\" nb-keys=\"2\"", "Nb keys in xml (2) is different of nb resources files (1)"},
        {"nb-keys=\"2\"", "keyboard \"Kb\": Attribute (midi-first) required not defined"},
    };
    ExpectRefused ([this] (const char* attributes)
                   { make (attributes); },
                   cases);

    // The range and count now match the two real keys, so the file name is the one thing left to
    // refuse. A PNG that doesn't follow the naming pattern is an error, unlike the text file in
    // the last test, which is passed over.
    folder.write ("keys/readme.png", "not a key");
    try
    {
        make ("midi-first=\"60\" nb-keys=\"2\"");
        ADD_FAILURE() << "readme.png was taken";
    }
    catch (const CException& error)
    {
        EXPECT_EQ (MessageOf (error), "Keyboard bitmap name not well formed : key_up_MIDI_bounds_POSXSTART_POSXEND " + folder.file ("keys/readme.png"));
    }
}

TEST_F (KeyboardTest, ScaledPositionsAndTheLowestKeyAtTheLeftEdge)
{
    ASSERT_TRUE (KeyBitmaps::Write (folder.file ("keys"), 60, 3));
    // The factor applies to positions: D moves from one white width to half of it, while C, the
    // lowest key, stays at 0.
    auto keyboard = make ("midi-first=\"60\" nb-keys=\"3\" scale-keys-pos-x=\"0.5\"");
    EXPECT_EQ (key (*keyboard, 60).getX(), 0);
    EXPECT_EQ (key (*keyboard, 62).getX(), KeyBitmaps::kWhiteWidth / 2);
}

TEST_F (KeyboardTest, AClickPlaysWithTheHeightOfTheClickAndTheReleaseStops)
{
    ASSERT_TRUE (KeyBitmaps::Write (folder.file ("keys"), 60, 3));
    auto keyboard = make ("midi-first=\"60\" nb-keys=\"3\"");
    auto& c = key (*keyboard, 60);

    struct Case
    {
        float y;
        const char* written;
    };
    // The velocity is the click height as a share of 127, cut to a whole number, then written as a
    // share of 127. At 60 of 120 that is 63.5, cut to 63, and 63 / 127 = 0.4961. A click at the
    // very top gives 1, not 0, since 0 is what a release writes: 1 / 127 = 0.0079. Below the key
    // the value stays at 127, written as 1.0000.
    const Case cases[] = {{60.0f, "100=0.4961"}, {0.0f, "100=0.0079"}, {120.0f, "100=1.0000"}, {200.0f, "100=1.0000"}};
    for (const auto& k : cases)
    {
        table.edits.clear();
        c.mouseDown (LeftMouseAt (c, {20.0f, k.y}, {20.0f, k.y}));
        c.mouseUp (LeftMouseAt (c, {20.0f, k.y}, {20.0f, k.y}));
        // Press and release are two complete gestures, each with its own begin and end, so no
        // gesture stays open while the key is held.
        EXPECT_EQ (table.edits, (std::vector<std::string>{"begin 100", k.written, "end 100", "begin 100", "100=0.0000", "end 100"}))
            << k.y;
    }
    EXPECT_EQ (Keyboard::VelocityFromPosition (60.0f, 120), 63u);
}

TEST_F (KeyboardTest, ADragSlidesFromKeyToKey)
{
    ASSERT_TRUE (KeyBitmaps::Write (folder.file ("keys"), 60, 3));
    auto keyboard = make ("midi-first=\"60\" nb-keys=\"3\"");
    auto& c = key (*keyboard, 60);
    const juce::Point<float> start (20.0f, 60.0f);
    // The press plays C before the list is cleared, so the edits checked below come from the drag
    // alone.
    c.mouseDown (LeftMouseAt (c, start, start));
    table.edits.clear();
    // Across C sharp's notch below the black key, onto D.
    for (const float x : {30.0f, 45.0f, 60.0f})
        c.mouseDrag (LeftMouseAt (c, {x, 60.0f}, start));
    // Three moves give one change of key: C is released before D starts, and C sharp, parameter
    // 101, is never played. D gets 0.4961 because the pointer is still at half the height.
    EXPECT_EQ (table.edits, (std::vector<std::string>{"begin 100", "100=0.0000", "end 100", "begin 102", "102=0.4961", "end 102"}));
    EXPECT_EQ (keyboard->GetCurrentKey(), 62);

    // Where C's notch is transparent, the black key behind takes the point.
    EXPECT_EQ (keyboard->getComponentAt (juce::Point<int> (34, 10)), &key (*keyboard, 61));
    // At the same x but lower down, C is opaque again and takes the point itself.
    EXPECT_EQ (keyboard->getComponentAt (juce::Point<int> (34, 100)), &c);
}

TEST_F (KeyboardTest, APressedKeyShowsItsDownImageAtTheKeyboardsHeight)
{
    ASSERT_TRUE (KeyBitmaps::Write (folder.file ("keys"), 60, 1));
    // The height of 60 is half the usual 120, so the key is scaled to half its width too, as
    // checked at the end.
    auto keyboard = make ("midi-first=\"60\" nb-keys=\"1\"", 200, 60);
    auto& c = key (*keyboard, 60);
    // The value is set in the table directly, without a click, so the key has to turn on from the
    // model when it is told that parameter 100 changed.
    table.values[100] = 0.5f;
    c.UpdateViewFromModel (100);
    EXPECT_TRUE (c.GetToggleState());
    EXPECT_EQ (c.getHeight(), 60);
    EXPECT_EQ (c.getWidth(), KeyBitmaps::kWhiteWidth / 2);
}

TEST_F (KeyboardTest, StackingOrderFollowsTransparency)
{
    ASSERT_TRUE (KeyBitmaps::Write (folder.file ("keys"), 60, 8));
    // JUCE keeps the backmost child at index 0, so the loop runs from the last index down to list
    // the front key first.
    const auto order = [] (Keyboard& keyboard)
    {
        std::vector<std::string> names; // front first
        for (int i = keyboard.getNumChildComponents() - 1; i >= 0; --i)
            names.push_back (keyboard.getChildComponent (i)->getName().toStdString());
        return names;
    };
    auto opaque = make ("midi-first=\"60\" nb-keys=\"8\"");
    EXPECT_EQ (order (*opaque), (std::vector<std::string>{"Kb_60", "Kb_61", "Kb_62", "Kb_63", "Kb_64", "Kb_65", "Kb_66", "Kb_67"}));
    // With transparency the four lowest keys are stacked in reverse, 63 in front and 60 behind it,
    // while 64 to 67 keep the order of the opaque keyboard.
    auto stacked = make ("midi-first=\"60\" nb-keys=\"8\" transparency=\"1\"");
    EXPECT_EQ (order (*stacked), (std::vector<std::string>{"Kb_63", "Kb_62", "Kb_61", "Kb_60", "Kb_64", "Kb_65", "Kb_66", "Kb_67"}));
}

TEST_F (KeyboardTest, ADiscreteKeyParameterIsRefused)
{
    ASSERT_TRUE (KeyBitmaps::Write (folder.file ("keys"), 60, 1));
    // Giving the parameter a list of items is what makes it discrete. A click at half height
    // writes 0.4961, which is below 0.5, so on such a parameter the upper part of a key would do
    // nothing, as the message explains.
    table.items[100] = {"Off", "On"};
    try
    {
        make ("midi-first=\"60\" nb-keys=\"1\"");
        ADD_FAILURE() << "a discrete key parameter was taken";
    }
    catch (const CException& error)
    {
        EXPECT_EQ (MessageOf (error), "Do not use a discrete parameter for Keyboard keys - it makes the top part of the "
                                      "keys inactive due to a velocity < 0.5");
    }
}

TEST_F (KeyboardTest, AKeyboardWithoutKeysOrSizeLoadsAndDrawsNothing)
{
    // Writing this file also creates the folder, which then exists but holds no key images, so
    // zero files match nb-keys="0".
    folder.write ("keys/info.txt", "");
    auto empty = make ("midi-first=\"60\" nb-keys=\"0\"");
    EXPECT_EQ (empty->getNumChildComponents(), 0);
    // No key exists or is held here, so the call has nothing to release and must simply return.
    empty->NoteOffMouse();
    empty->setSize (0, 0);
    juce::Image image (juce::Image::ARGB, 10, 10, true);
    juce::Graphics g (image);
    empty->paintEntireComponent (g, false);

    ASSERT_TRUE (KeyBitmaps::Write (folder.file ("keys"), 60, 1));
    // A size of 0 x 0 leaves no height to scale the key image to, and the keyboard still has to
    // load.
    auto flat = make ("midi-first=\"60\" nb-keys=\"1\"", 0, 0);
    // Note 60 has a key and note 99 has none. Nothing is asserted: the test passes if both calls
    // return without throwing or crashing.
    flat->ResizeKey (60, true);
    flat->ResizeKey (99, true);
}
