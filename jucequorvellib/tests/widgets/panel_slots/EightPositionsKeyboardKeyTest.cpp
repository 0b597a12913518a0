// One key part of the eight-position keyboard on its own: what it writes when
// played, how it hit-tests on its picture, and how it finds its pictures.

#include "../PanelWidgetTestSupport.h"

#include "widgets/controls/EightPositionsKeyboardKey.h"

#include "CException.h"
#include "QuorvelImageManager.h"
#include "TestSupport/LogCapture.h"
#include "TestSupport/TemporaryFolder.h"
#include "UiSupport/ImageCompare.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Quorvel
{
namespace JuceQuorvelLib
{
namespace PanelWidgetTests
{
namespace
{
// Exercises one key part directly, with entry 7 of the parameters object playing the model.
// SetClicked sends a velocity out to that entry, and UpdateViewFromModel brings a value back, so a
// test that sets parameters[7] by hand calls it before reading the toggle state or the picture
// index. GoogleTest makes a new fixture object for each test, so the folder and log members start
// anew, while the image manager is a singleton whose resolution outlives a test.
class EightPositionsKeyboardKeyTest : public PanelWidgetTest
{
protected:
    TestSupport::TemporaryFolder folder;
    TestSupport::LogCapture log;
};

TEST_F (EightPositionsKeyboardKeyTest, WhiteKeysAreFoundByTheirPlaceInTheOctave)
{
    const std::vector<int> white = {-24, -12, 0, 2, 4, 5, 7, 9, 11, 12, 60, 64, 65, 71, 127};
    // The negative entries fit the C++ remainder, which keeps the sign: -12 % 12 is 0 and counts
    // as white, but -10 % 12 stays -10 and -1 % 12 stays -1, so neither matches a white place from
    // 0 to 11.
    const std::vector<int> black = {-11, -10, -2, -1, 1, 3, 6, 8, 10, 61, 66, 70, 126};
    for (const int note : white)
        EXPECT_TRUE (IsWhiteKey (note)) << note;
    for (const int note : black)
        EXPECT_FALSE (IsWhiteKey (note)) << note;
}

TEST_F (EightPositionsKeyboardKeyTest, PlayingWritesTheVelocityOverOneEdit)
{
    EightPositionsKeyboardKey key ("Key", 60, &parameters, 7);
    for (const unsigned velocity : {127u, 64u, 0u})
    {
        // Emptied on each pass so that the comparison proves exactly one begin and end pair per
        // call; otherwise the second velocity would find four entries.
        parameters.journal.clear();
        key.SetClicked (velocity);
        EXPECT_FLOAT_EQ (parameters[7], static_cast<float> (velocity) / 127.0f) << velocity;
        EXPECT_EQ (parameters.journal, (std::vector<std::string>{"begin 7", "end 7"})) << velocity;
    }

    // The state follows the parameter, never the click.
    parameters[7] = 0.5f;
    key.UpdateViewFromModel (7);
    EXPECT_TRUE (key.GetToggleState());
    key.mouseDown (MouseAt (key, 1, 1));
    key.mouseUp (MouseAt (key, 1, 1));
    EXPECT_TRUE (key.GetToggleState());
    EXPECT_FLOAT_EQ (parameters[7], 0.5f);
    parameters[7] = 0.0f;
    key.UpdateViewFromModel (7);
    EXPECT_FALSE (key.GetToggleState());
}

TEST_F (EightPositionsKeyboardKeyTest, ADiscreteParameterIsRefused)
{
    // Must be set before the key is built, because the refusal comes as an exception from the
    // constructor.
    parameters.model.itemCounts[7] = 2;
    try
    {
        EightPositionsKeyboardKey key ("Key", 60, &parameters, 7);
        FAIL() << "built over a discrete parameter";
    }
    catch (const CException& e)
    {
        EXPECT_NE (std::string (e.what()).find ("Do not use a discrete parameter for EightPositionsKeyboard keys - it "
                                                "makes the top part of the keys inactive due to a velocity < 0.5"),
                   std::string::npos);
    }
}

TEST_F (EightPositionsKeyboardKeyTest, HitsFollowThePictureAlphaAndTheIndexPicksThePicture)
{
    // Two pixels: alpha 64 hits, alpha 63 does not.
    juce::Image image (juce::Image::ARGB, 2, 1, true);
    image.setPixelAt (0, 0, juce::Colour::fromRGBA (10, 20, 30, 64));
    image.setPixelAt (1, 0, juce::Colour::fromRGBA (10, 20, 30, 63));
    ASSERT_TRUE (TestSupport::ImageCompare::WritePng (image, folder.file ("alpha.png")));

    EightPositionsKeyboardKey key ("Key", 60, &parameters, 7);
    // The picture is stretched over the bounds: two pixels across 20 units make 10 units each, so
    // x = 5 reads pixel 0, x = 15 reads pixel 1 and x = 25 falls past the last pixel.
    key.setBounds (0, 0, 20, 10);
    for (int i = 0; i < 3; ++i)
        key.AddKeyPositionImage (folder.file ("alpha.png"));
    key.UpdatePositionImage();
    ASSERT_TRUE (key.GetCurrentImage().isValid());
    EXPECT_TRUE (key.hitTest (5, 5));
    EXPECT_FALSE (key.hitTest (15, 5));
    EXPECT_FALSE (key.hitTest (25, 5)); // beyond the picture reads as transparent

    // Index 3 (held, black key below held) is beyond three pictures: no picture, logged each time.
    parameters[7] = 1.0f;
    key.UpdateViewFromModel (7);
    log.Clear();
    // The full parameter value already sets the held bit, worth 1, and this flag adds 2, giving
    // index 3, while three added pictures only cover indices 0 to 2.
    key.SetPreviousBlackKeyPressed (true);
    EXPECT_EQ (key.GetImageIndex(), 3);
    EXPECT_FALSE (key.GetCurrentImage().isValid());
    EXPECT_NE (log.GetText().find ("[EightPositionsKeyboard] Trying to access an element at an invalid position, "
                                   "mPositionPaths size : 3 , position : 3"),
               std::string::npos)
        << log.GetText();
    // Without a picture the background colour decides, everywhere alike.
    EXPECT_FALSE (key.hitTest (5, 5));
    key.SetBackgroundColor (juce::Colours::black);
    EXPECT_TRUE (key.hitTest (15, 5));
}

TEST_F (EightPositionsKeyboardKeyTest, TheResolutionIsFilledIntoEveryPlaceOfAPath)
{
    // This instance is shared by the whole process, so the resolution is saved here and restored
    // at the end. The checks in between are EXPECTs, which do not leave the test early and skip
    // the restore.
    auto& images = *QuorvelImageManager::GetInstance();
    const std::string before = images.GetResolution();
    images.SetResolution ("x2");
    EightPositionsKeyboardKey key ("Key", 60, &parameters, 7);
    key.AddKeyPositionImage ("keys/__SIZE__/key_60/pos_1_x_0__SIZE__.png");
    key.AddKeyPositionImage ("keys/plain.png");
    key.AddKeyPositionImage ("");
    EXPECT_EQ (key.GetKeyPositionImagePath (0), "keys/x2/key_60/pos_1_x_0x2.png");
    EXPECT_EQ (key.GetKeyPositionImagePath (1), "keys/plain.png");
    log.Clear();
    EXPECT_EQ (key.GetKeyPositionImagePath (2), "");
    EXPECT_NE (log.GetText().find ("[EightPositionsKeyboard] Position path is an empty string"), std::string::npos);
    images.SetResolution (before);
}

} // namespace
} // namespace PanelWidgetTests
} // namespace JuceQuorvelLib
} // namespace Quorvel
