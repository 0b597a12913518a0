// The eight-position keyboard over an image folder the test draws itself: one
// octave of two-part white keys and one-part black keys, eight pictures per
// white part. Built by the real UI builder, played with the mouse, and broken
// in the ways an image folder can be broken.

#include "../PanelWidgetsFixture.h"
#include "../ReferencePicture.h"
#include "../PanelWidgetTestSupport.h"

#include "widgets/controls/EightPositionsKeyboard.h"

#include "UiSupport/ImageCompare.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

using namespace Quorvel;
using namespace Quorvel::JuceQuorvelLib;
using namespace Quorvel::JuceQuorvelLib::WidgetTesting;
using Quorvel::JuceQuorvelLib::PanelWidgetTests::MouseAt;

namespace
{
namespace fs = std::filesystem;

constexpr unsigned kFirstParam = 500;
constexpr int kWhiteWidth = 20;
constexpr int kBlackWidth = 12;
constexpr int kUpperHeight = 60;
constexpr int kLowerHeight = 100;

/** Where a key's pictures sit in the keyboard picture: white keys side by side, black keys over their gaps. */
int keyX (int note)
{
    int whites = 0;
    for (int n = 48; n < note; ++n)
        whites += IsWhiteKey (n) ? 1 : 0;
    return IsWhiteKey (note) ? whites * kWhiteWidth : whites * kWhiteWidth - kBlackWidth / 2;
}

/** A part's picture for image index `index` (bit 0 held, bit 1 black below held, bit 2 white below held). */
juce::Image keyPicture (int note, int index, bool lower)
{
    const bool white = IsWhiteKey (note);
    const int w = white ? kWhiteWidth : kBlackWidth;
    const int h = lower ? kLowerHeight : kUpperHeight;
    juce::Image image (juce::Image::ARGB, w, h, true);
    juce::Graphics g (image);
    const bool held = (index & 1) != 0;
    const juce::Colour face = white ? (held ? juce::Colour (0xffa8c0e0) : juce::Colour (0xfff4f2ea))
                                    : (held ? juce::Colour (0xff4060a0) : juce::Colour (0xff181818));
    const int top = lower ? kUpperHeight : 0;
    g.setColour (face);
    g.fillRect (0, top, w, h - top);
    if (white && ! lower)
    {
        // Notches where the black keys lie: no part covers another.
        if (! IsWhiteKey (note - 1) && note > 48)
            image.clear ({0, 0, kBlackWidth / 2, kUpperHeight});
        if (! IsWhiteKey (note + 1) && note < 59)
            image.clear ({w - kBlackWidth / 2, 0, kBlackWidth / 2, kUpperHeight});
    }
    if (white)
    {
        g.setColour (juce::Colour (0xff707070));
        g.drawVerticalLine (w - 1, static_cast<float> (top), static_cast<float> (h));
        if ((index & 4) != 0) // the white key below is held: its shadow on our left edge
        {
            g.setColour (juce::Colour (0xffd04040));
            g.fillRect (0, top, 3, h - top);
        }
        if ((index & 2) != 0) // the black key below is held
        {
            g.setColour (juce::Colour (0xff40a040));
            g.fillRect (0, lower ? top : 0, w, 3);
        }
    }
    return image;
}

/** Writes key_48 ... key_59 and info.txt into folder/name. */
void writeOctave (const TestSupport::TemporaryFolder& folder, const std::string& name)
{
    folder.write (name + "/info.txt", "eight positions");
    for (int note = 48; note <= 59; ++note)
    {
        const std::string key = name + "/key_" + std::to_string (note) + "/";
        const std::string x = "_x_" + std::to_string (keyX (note)) + ".png";
        if (IsWhiteKey (note))
            for (int p = 1; p <= 8; ++p)
            {
                ASSERT_TRUE (TestSupport::ImageCompare::WritePng (keyPicture (note, p - 1, false),
                                                                  folder.file (key + "upper_pos_" + std::to_string (p) + x)));
                ASSERT_TRUE (TestSupport::ImageCompare::WritePng (keyPicture (note, p - 1, true),
                                                                  folder.file (key + "lower_pos_" + std::to_string (p) + x)));
            }
        else // black keys use the short form and only their first two positions
            for (int p = 1; p <= 2; ++p)
                ASSERT_TRUE (TestSupport::ImageCompare::WritePng (keyPicture (note, p - 1, false),
                                                                  folder.file (key + "pos_" + std::to_string (p) + x)));
    }
}

class EightPositionsKeyboardTest : public PanelWidgetsFixture
{
protected:
    void SetUp() override
    {
        PanelWidgetsFixture::SetUp();
        writeOctave (folder, "octave");
    }

    std::string Element (const std::string& path, int first = 48, int count = 12, const std::string& extra = {}) const
    {
        return "<eight-positions-keyboard title=\"Kbd\" x=\"0\" y=\"0\" w=\"280\" h=\"200\" img-path=\"" + path
            + "\" midi-first=\"" + std::to_string (first) + "\" nb-keys=\"" + std::to_string (count) + "\" param=\""
            + std::to_string (kFirstParam) + "\"" + extra + "/>";
    }

    EightPositionsKeyboard& BuildOctave()
    {
        EXPECT_TRUE (Build (Element (folder.file ("octave")))) << log.GetText();
        auto* keyboard = Find<EightPositionsKeyboard> ("Kbd");
        EXPECT_NE (keyboard, nullptr);
        return *keyboard;
    }

    EightPositionsKeyboardKey& Upper (EightPositionsKeyboard& keyboard, unsigned note)
    {
        return *keyboard.GetKeysInfos().at (note).upperKey;
    }

    EightPositionsKeyboardKey& Lower (EightPositionsKeyboard& keyboard, unsigned note)
    {
        return *keyboard.GetKeysInfos().at (note).lowerKey;
    }

    static void Press (EightPositionsKeyboardKey& part, float x, float y) { part.mouseDown (MouseAt (part, x, y)); }
    static void Release (EightPositionsKeyboardKey& part, float x, float y)
    {
        part.mouseUp (MouseAt (part, {x, y}, {x, y}, juce::ModifierKeys()));
    }
};

TEST_F (EightPositionsKeyboardTest, TheOctaveIsBuiltFromItsFoldersWithOneParameterPerKey)
{
    auto& keyboard = BuildOctave();
    ASSERT_EQ (keyboard.GetKeysInfos().size(), 12u);
    EXPECT_EQ (keyboard.GetTotalWidth(), 7 * kWhiteWidth);
    EXPECT_FLOAT_EQ (keyboard.GetScale(), 2.0f);
    for (const auto& [note, infos] : keyboard.GetKeysInfos())
    {
        const bool white = IsWhiteKey (static_cast<int> (note));
        ASSERT_NE (infos.upperKey, nullptr) << note;
        EXPECT_EQ (infos.lowerKey != nullptr, white) << note;
        EXPECT_EQ (infos.upperKey->getName().toStdString(), "Kbd_" + std::to_string (note) + "_Upper");
        EXPECT_EQ (infos.upperKey->GetParamIdFromIdx (0), kFirstParam + note - 48) << note;
        EXPECT_EQ (infos.upperKey->GetPositionPaths().size(), white ? 8u : 2u) << note;
        EXPECT_EQ (infos.upperKey->getBounds(),
                   juce::Rectangle<int> (keyX (static_cast<int> (note)), 0, white ? kWhiteWidth : kBlackWidth, kUpperHeight));
        if (white)
        {
            EXPECT_EQ (infos.lowerKey->GetParamIdFromIdx (0), kFirstParam + note - 48);
            EXPECT_EQ (infos.lowerKey->getHeight(), kLowerHeight);
        }
        EXPECT_FALSE (infos.upperKey->ShouldSaveBounds());
    }
}

TEST_F (EightPositionsKeyboardTest, AClickPlaysTheKeyAtItsVelocityAndTheReleaseSetsZero)
{
    auto& keyboard = BuildOctave();
    // Lower part of E, 80 pixels down its 100: f = 60 / 160, velocity f*127 + (1-f)*0.8*127 = 111.
    auto& e = Lower (keyboard, 52);
    Press (e, 10, 80);
    EXPECT_EQ (keyboard.GetCurrentKey(), 52u);
    EXPECT_FLOAT_EQ (table.values[kFirstParam + 4], 111.0f / 127.0f);
    EXPECT_TRUE (Upper (keyboard, 52).GetToggleState());
    EXPECT_TRUE (e.GetToggleState());
    EXPECT_EQ (e.GetImageIndex(), 1);
    Release (e, 10, 80);
    EXPECT_FLOAT_EQ (table.values[kFirstParam + 4], 0.0f);
    EXPECT_FALSE (e.GetToggleState());
    EXPECT_EQ (keyboard.GetCurrentKey(), static_cast<unsigned> (-1));

    // A black key: one part, the full range over its height.
    auto& sharp = Upper (keyboard, 49);
    Press (sharp, 6, 30);
    EXPECT_FLOAT_EQ (table.values[kFirstParam + 1], 63.0f / 127.0f);
    Release (sharp, 6, 30);
    EXPECT_FLOAT_EQ (table.values[kFirstParam + 1], 0.0f);

    // Releasing again, with no key held: logged, nothing written.
    table.edits.clear();
    keyboard.NoteOffMouse();
    EXPECT_TRUE (table.edits.empty());
    EXPECT_NE (log.GetText().find ("Midi Note sent not enabled on EightPositionsKeyboard\n[LOG] ## mCurrentKey = 4294967295"),
               std::string::npos)
        << log.GetText();
}

TEST_F (EightPositionsKeyboardTest, VelocitySpreadsOverTheHeightOfTheKeyAndItsParts)
{
    auto& keyboard = BuildOctave();
    struct Case
    {
        unsigned note;
        bool lower;
        int y;
        unsigned velocity;
    };
    // Black key: one part 60 high. White key: f = 60 / (60 + 100) = 0.375.
    const Case cases[] = {
        {49, false, 0, 1},
        {49, false, 30, 63},
        {49, false, 60, 127},
        {49, false, 90, 127},
        {49, false, -5, 1},
        {50, false, 0, 0},
        {50, false, 30, 23},
        {50, false, 60, 47},
        {50, true, 0, 48},
        {50, true, 100, 127},
    };
    for (const auto& c : cases)
    {
        auto& part = c.lower ? Lower (keyboard, c.note) : Upper (keyboard, c.note);
        EXPECT_EQ (keyboard.GetVelocityForMousePosition (&part, c.y), c.velocity)
            << c.note << (c.lower ? " lower" : " upper") << " y=" << c.y;
    }
}

TEST_F (EightPositionsKeyboardTest, HoldingAKeyChangesThePictureOfTheNextKeyUp)
{
    auto& keyboard = BuildOctave();
    struct Case
    {
        unsigned pressed;
        unsigned neighbour;
        bool white; // which flag: white below held, else black below held
        int index;
    };
    const Case cases[] = {
        {52, 53, true, 4}, // E -> F
        {48, 50, true, 4}, // C -> D, over C#
        {49, 50, false, 2}, // C# -> D
        {57, 59, true, 4}, // A -> B, over A#
    };
    for (const auto& c : cases)
    {
        auto& part = Upper (keyboard, c.pressed);
        Press (part, part.getWidth() / 2.0f, 10);
        for (auto* neighbour : {&Upper (keyboard, c.neighbour), &Lower (keyboard, c.neighbour)})
        {
            EXPECT_EQ (c.white ? neighbour->IsPreviousWhiteKeyPressed() : neighbour->IsPreviousBlackKeyPressed(), true)
                << c.pressed;
            EXPECT_EQ (neighbour->GetImageIndex(), c.index) << c.pressed;
        }
        if (c.pressed == 48)
        {
            EXPECT_FALSE (Upper (keyboard, 49).IsPreviousWhiteKeyPressed());
        }
        Release (part, part.getWidth() / 2.0f, 10);
        EXPECT_FALSE (Upper (keyboard, c.neighbour).IsPreviousWhiteKeyPressed()) << c.pressed;
        EXPECT_FALSE (Upper (keyboard, c.neighbour).IsPreviousBlackKeyPressed()) << c.pressed;
        EXPECT_EQ (Lower (keyboard, c.neighbour).GetImageIndex(), 0) << c.pressed;
    }

    // The pictures: E held, F showing its neighbour's shadow.
    Press (Upper (keyboard, 52), 10, 10);
    const auto image = keyboard.createComponentSnapshot (keyboard.getLocalBounds(), true, 1.0f);
    WidgetTesting::ExpectMatchesReference (image, "widgets/panel_slots/references/eight_positions_keyboard_e_held", "rendered/panel_slots/eight_positions_keyboard_e_held");
}

TEST_F (EightPositionsKeyboardTest, DraggingPlaysTheKeysThePointerReaches)
{
    auto& keyboard = BuildOctave();
    auto& c = Lower (keyboard, 48);
    Press (c, 10, 80);
    table.edits.clear();

    // Right, onto D's lower part (container x 30): C released, D played at its velocity there.
    c.mouseDrag (MouseAt (c, {30, 80}, {10, 80}));
    EXPECT_EQ (keyboard.GetCurrentKey(), 50u);
    // Each part writes its own complete edit: both parts of C, then both parts of D.
    EXPECT_EQ (table.edits, (std::vector<std::string>{"begin 500", "500=0.0000", "end 500", "begin 500", "500=0.0000", "end 500", "begin 502", "502=0.8740", "end 502", "begin 502", "502=0.8740", "end 502"}));

    // On to E, then staying on it changes nothing.
    c.mouseDrag (MouseAt (c, {50, 80}, {10, 80}));
    EXPECT_EQ (keyboard.GetCurrentKey(), 52u);
    table.edits.clear();
    c.mouseDrag (MouseAt (c, {45, 80}, {10, 80}));
    EXPECT_EQ (keyboard.GetCurrentKey(), 52u);
    EXPECT_TRUE (table.edits.empty());

    // Left and up onto D# (its picture lies over x 34..46, y 0..60): a lower note while moving left.
    c.mouseDrag (MouseAt (c, {44, 30}, {10, 80}));
    EXPECT_EQ (keyboard.GetCurrentKey(), 51u);
    // Straight down from the black key onto E's lower part, with no horizontal motion.
    c.mouseDrag (MouseAt (c, {44, 90}, {10, 80}));
    EXPECT_EQ (keyboard.GetCurrentKey(), 52u);
    // And straight up onto the black key again.
    c.mouseDrag (MouseAt (c, {44, 30}, {10, 80}));
    EXPECT_EQ (keyboard.GetCurrentKey(), 51u);

    Release (c, 44, 30);
    EXPECT_EQ (keyboard.GetCurrentKey(), static_cast<unsigned> (-1));
    EXPECT_FLOAT_EQ (table.values[kFirstParam + 3], 0.0f);
}

TEST_F (EightPositionsKeyboardTest, AFolderThatDoesNotFitFailsTheBuildWithItsReason)
{
    // Three keys from 48; each case spoils a copy of them.
    struct Case
    {
        std::string name;
        std::function<void (const std::string&)> spoil;
        std::string message;
    };
    const auto stray = [] (const std::string& file)
    { return [file] (const std::string& dir)
      { std::ofstream (dir + file) << "x"; }; };
    const Case cases[] = {
        {"position nine", stray ("/key_49/pos_9_x_14.png"), "EightPositionsKeyboard bitmap name not well formed : key_up_MIDI_bounds_POSXSTART_POSXEND "},
        {"position zero", stray ("/key_48/upper_pos_0_x_0.png"), "EightPositionsKeyboard bitmap name not well formed : key_up_MIDI_bounds_POSXSTART_POSXEND "},
        {"stray file", stray ("/key_50/readme.txt"), "EightPositionsKeyboard bitmap name not well formed : key_up_MIDI_bounds_POSXSTART_POSXEND "},
        {"no number", stray ("/key_50/upper_pos_one_x_0.png"), "EightPositionsKeyboard bitmap name not well formed : key_up_MIDI_bounds_POSXSTART_POSXEND "},
        {"bad key folder", [] (const std::string& dir)
         { fs::create_directory (dir + "/key_high"); },
         "EightPositionsKeyboard key folder name not well formed : key_MIDI "},
        {"no info.txt", [] (const std::string& dir)
         { fs::remove (dir + "/info.txt"); },
         "EightPositionsKeyboard image folder not found : "},
        {"missing key", [] (const std::string& dir)
         { fs::remove_all (dir + "/key_50"); },
         "Nb keys in xml (3) is different of nb resources files (2)"},
    };
    for (const auto& c : cases)
    {
        const std::string dir = folder.file ("spoilt_" + std::to_string (&c - cases));
        fs::copy (folder.file ("octave"), dir, fs::copy_options::recursive);
        c.spoil (dir);
        log.Clear();
        EXPECT_FALSE (Build (Element (dir, 48, 3))) << c.name;
        const auto text = log.GetText();
        EXPECT_NE (text.find ("[XML] Error on parse file "), std::string::npos) << c.name << "\n"
                                                                                << text;
        EXPECT_NE (text.find (c.message), std::string::npos) << c.name << "\n"
                                                             << text;
    }

    // A stray file in a folder outside the range is never looked at; key_51 beyond three keys neither.
    const std::string dir = folder.file ("outside");
    fs::copy (folder.file ("octave"), dir, fs::copy_options::recursive);
    std::ofstream (dir + "/key_55/readme.txt") << "x";
    EXPECT_TRUE (Build (Element (dir, 48, 3))) << log.GetText();
    ASSERT_NE (Find<EightPositionsKeyboard> ("Kbd"), nullptr);
    EXPECT_EQ (Find<EightPositionsKeyboard> ("Kbd")->GetKeysInfos().size(), 3u);

    // A first note that is not the folder's lowest.
    EXPECT_FALSE (Build (Element (dir, 47, 3)));
    EXPECT_NE (log.GetText().find ("Nb keys in xml (3) is different of nb resources files (2)"), std::string::npos);
}

TEST_F (EightPositionsKeyboardTest, AMissingAttributeOrADiscreteKeyParameterFailsTheBuild)
{
    for (const char* attribute : {"img-path", "midi-first", "nb-keys"})
    {
        std::string element = Element (folder.file ("octave"));
        const auto at = element.find (std::string (" ") + attribute + "=\"");
        element.erase (at, element.find ('"', element.find ('"', at) + 1) + 1 - at);
        log.Clear();
        EXPECT_FALSE (Build (element)) << attribute;
        EXPECT_NE (log.GetText().find (std::string ("Attribute (") + attribute + ") required not defined"), std::string::npos)
            << log.GetText();
    }

    Items (kFirstParam + 1, 2);
    log.Clear();
    EXPECT_FALSE (Build (Element (folder.file ("octave"))));
    EXPECT_NE (log.GetText().find ("Do not use a discrete parameter for EightPositionsKeyboard keys"), std::string::npos)
        << log.GetText();
}

} // namespace
