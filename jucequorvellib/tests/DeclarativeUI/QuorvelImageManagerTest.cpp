/*
 * Checks the image manager on real files written to a temporary folder that is registered as a
 * resources path. Names may contain macros for skin and size; they are resolved to a path, loaded
 * on request and kept under their name, so that a skin change refreshes the same image object.
 * Other tests read sizes from file headers, decode the formats, find numbered strip frames and
 * fetch predefined images. The manager is a singleton, so the fixture destroys it before and after
 * each test to keep skin, size and loaded images from leaking into the next one.
 */
#include "QuorvelImageManager.h"

#include "Resources.h"
#include "TestSupport/LogCapture.h"
#include "TestSupport/TemporaryFolder.h"
#include "UiSupport/ImageCompare.h"
#include "UiSupport/JuceGui.h"

#include <gtest/gtest.h>

#include <fstream>
#include <vector>

namespace Quorvel
{
namespace JuceQuorvelLib
{
namespace
{
using Bytes = std::vector<unsigned char>;

juce::Image filled (int width, int height, juce::Colour colour)
{
    // The last argument leaves the pixels uninitialised, which is fine only because the next call
    // fills the whole area.
    juce::Image image (juce::Image::ARGB, width, height, false);
    image.clear (image.getBounds(), colour);
    return image;
}

/** A JPEG start, an application segment of 16 bytes, then a frame header of
    the given marker (height, width) and an end marker. */
Bytes jpegWithFrame (unsigned char frameMarker, int width, int height)
{
    Bytes bytes{0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x10, 'J', 'F', 'I', 'F', 0, 1, 1, 0, 0, 1, 0, 1, 0, 0};
    // The sizes are stored high byte first and height before width: a width of 200 becomes 0x00
    // 0xC8, a height of 300 becomes 0x01 0x2C.
    const Bytes frame{0xFF, frameMarker, 0x00, 0x11, 0x08, static_cast<unsigned char> (height >> 8),
                      static_cast<unsigned char> (height & 0xFF), static_cast<unsigned char> (width >> 8),
                      static_cast<unsigned char> (width & 0xFF), 0x03, 1, 0x22, 0, 2, 0x11, 1, 3, 0x11, 1};
    bytes.insert (bytes.end(), frame.begin(), frame.end());
    const Bytes end{0xFF, 0xD9, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    bytes.insert (bytes.end(), end.begin(), end.end());
    return bytes;
}

/** A 1 × 1 GIF that decodes, with its logical screen size written as given. */
Bytes gif (int width, int height)
{
    // Unlike in the JPEG header, the low byte comes first and width precedes height, so 300 is
    // written as 0x2C 0x01.
    Bytes bytes{'G', 'I', 'F', '8', '9', 'a', static_cast<unsigned char> (width & 0xFF),
                static_cast<unsigned char> (width >> 8), static_cast<unsigned char> (height & 0xFF),
                static_cast<unsigned char> (height >> 8), 0x80, 0x00, 0x00, 0xFF, 0x00, 0x00, 0x00, 0x00, 0xFF,
                0x2C, 0x00, 0x00, 0x00, 0x00, 0x01, 0x00, 0x01, 0x00, 0x00, 0x02, 0x02, 0x44, 0x01, 0x00, 0x3B};
    return bytes;
}

// Files are given relative to the temporary folder, with the same relative names that the manager
// resolves.
class QuorvelImageManagerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        TestSupport::EnsureJuceGui();
        // Drops a manager left by earlier code in the same process, so the test starts without a
        // skin, a size or loaded images.
        QuorvelImageManager::destroyInstance();
        CSingleton<Resources>::getInstance()->AddNewResourcesPath (mFolder.path());
    }
    // Runs before the fixture's members are destroyed, so the manager is gone before the temporary
    // folder is.
    void TearDown() override { QuorvelImageManager::destroyInstance(); }

    QuorvelImageManager& manager() { return *QuorvelImageManager::GetInstance(); }

    void writePng (const std::string& relative, const juce::Image& image)
    {
        ASSERT_TRUE (TestSupport::ImageCompare::WritePng (image, mFolder.file (relative)));
    }

    void writeBytes (const std::string& relative, const Bytes& bytes)
    {
        // Opening an output stream does not create missing folders, so the parent has to exist
        // first.
        juce::File (mFolder.file (relative)).getParentDirectory().createDirectory();
        // Binary mode keeps the bytes as they are; in text mode Windows would expand each 0x0A.
        // The file is closed at the end of the function, before a test reads it.
        std::ofstream file (mFolder.file (relative), std::ios::binary);
        file.write (reinterpret_cast<const char*> (bytes.data()), static_cast<std::streamsize> (bytes.size()));
    }

    TestSupport::TemporaryFolder mFolder;
};

TEST_F (QuorvelImageManagerTest, MacrosResolveAgainstTheCurrentSkinAndSize)
{
    writePng ("bitmap/dark/1x/knob.png", filled (4, 3, juce::Colours::red));
    writePng ("bitmap/light/1x/knob.png", filled (5, 2, juce::Colours::blue));
    const std::string name = "bitmap/__SKIN__/__SIZE__/knob.png";

    manager().SetResolution ("1x");
    // No skin is set yet, so its macro becomes empty text and leaves a double slash; no such file
    // exists and the path comes back empty.
    EXPECT_EQ (manager().ReplaceMacros (name), "bitmap//1x/knob.png");
    EXPECT_EQ (manager().GetImagePath (name), "");

    manager().SetSkin ("dark");
    EXPECT_EQ (manager().GetImagePath (name), mFolder.file ("bitmap/dark/1x/knob.png"));
    // Knowing the path is not enough: asking by name does not load, so the pointer is null until
    // ReloadImage has run for that name.
    EXPECT_EQ (manager().GetImage (name), nullptr);
    manager().ReloadImage (name);
    juce::Image* image = manager().GetImage (name);
    ASSERT_NE (image, nullptr);
    EXPECT_EQ (image->getWidth(), 4);
    EXPECT_EQ (image->getPixelAt (0, 0), juce::Colours::red);

    // Another skin reloads the same key in place: holders see the new picture.
    manager().SetSkin ("light");
    // The pointer is the same as before while the size went from 4 to 5 wide and the colour from
    // red to blue. Code that keeps the pointer relies on this, so a reload must not replace the
    // object.
    EXPECT_EQ (manager().GetImage (name), image);
    EXPECT_EQ (image->getWidth(), 5);
    EXPECT_EQ (image->getPixelAt (0, 0), juce::Colours::blue);
}

TEST_F (QuorvelImageManagerTest, MissingFileStoresANullImage)
{
    manager().ReloadImage ("bitmap/none.png");
    juce::Image* image = manager().GetImage ("bitmap/none.png");
    // After a failed load the name does have an entry, so the pointer is set but the image in it
    // is invalid. Callers have to test isValid and not only the pointer.
    ASSERT_NE (image, nullptr);
    EXPECT_FALSE (image->isValid());
    std::string path = "unchanged";
    // On failure the output path is left alone, which the preset text makes visible.
    EXPECT_FALSE (manager().ConvertToAbsolutePath ("bitmap/none.png", path, false, false));
    EXPECT_EQ (path, "unchanged");
}

TEST_F (QuorvelImageManagerTest, HeaderSizesWithoutDecoding)
{
    writePng ("size/photo.png", filled (640, 480, juce::Colours::green));
    juce::Image jpegSource = filled (33, 17, juce::Colours::orange);
    {
        juce::File file (mFolder.file ("size/photo.jpg"));
        // The inner block closes the stream, so the file is complete on disk before its size is
        // read.
        juce::FileOutputStream stream (file);
        ASSERT_TRUE (juce::JPEGImageFormat().writeImageToStream (jpegSource, stream));
    }
    writeBytes ("size/progressive.jpg", jpegWithFrame (0xC2, 300, 200));
    writeBytes ("size/arithmetic.jpg", jpegWithFrame (0xC9, 12, 34));
    writeBytes ("size/differential.jpg", jpegWithFrame (0xC5, 300, 200));
    Bytes truncated = jpegWithFrame (0xC2, 300, 200);
    // The length grows from 16 to 64 bytes, while the whole file has 53, so stepping over the
    // segment leads past its end.
    truncated[5] = 0x40; // the first segment claims more bytes than the file has
    writeBytes ("size/truncated.jpg", truncated);
    writeBytes ("size/screen.gif", gif (300, 200));
    writeBytes ("size/short.png", Bytes (23, 0x89));
    writeBytes ("size/unknown.bin", Bytes (40, 0x11));

    struct Case
    {
        const char* file;
        bool known;
        int width, height;
    };
    // Of the hand-made frame headers, 0xC2 and 0xC9 give a size and 0xC5 does not, although it is
    // laid out in the same way: the marker must be checked and not just the bytes after it.
    const Case cases[] = {
        {"size/photo.png", true, 640, 480},
        {"size/photo.jpg", true, 33, 17},
        {"size/progressive.jpg", true, 300, 200},
        {"size/arithmetic.jpg", true, 12, 34},
        {"size/screen.gif", true, 300, 200},
        {"size/differential.jpg", false, 0, 0},
        {"size/truncated.jpg", false, 0, 0},
        {"size/short.png", false, 0, 0},
        {"size/unknown.bin", false, 0, 0},
        {"size/absent.png", false, 0, 0},
    };
    for (const auto& c : cases)
    {
        // Starting at -1 shows that both outputs stay untouched when the size is unknown, so
        // callers must look at the result first.
        int width = -1, height = -1;
        EXPECT_EQ (QuorvelImageManager::GetImageSize (mFolder.file (c.file), width, height), c.known) << c.file;
        EXPECT_EQ (width, c.known ? c.width : -1) << c.file;
        EXPECT_EQ (height, c.known ? c.height : -1) << c.file;
    }
}

TEST_F (QuorvelImageManagerTest, PngJpegAndGifDecode)
{
    writePng ("decode/a.png", filled (7, 5, juce::Colours::red));
    {
        juce::FileOutputStream stream (juce::File (mFolder.file ("decode/a.jpg")));
        ASSERT_TRUE (juce::JPEGImageFormat().writeImageToStream (filled (9, 4, juce::Colours::white), stream));
    }
    writeBytes ("decode/a.gif", gif (1, 1));
    const std::pair<const char*, std::pair<int, int>> cases[] = {
        {"decode/a.png", {7, 5}}, {"decode/a.jpg", {9, 4}}, {"decode/a.gif", {1, 1}}};
    for (const auto& [name, size] : cases)
    {
        // Takes the relative name and finds the file through the resources path; the image is
        // returned by value and needs no earlier ReloadImage.
        const juce::Image image = manager().LoadImageFromFile (name);
        ASSERT_TRUE (image.isValid()) << name;
        EXPECT_EQ (image.getWidth(), size.first) << name;
        EXPECT_EQ (image.getHeight(), size.second) << name;
    }
}

TEST_F (QuorvelImageManagerTest, StripsAreFoundByTheirFirstFrame)
{
    writePng ("anim/wheel1.png", filled (3, 3, juce::Colours::red));
    writePng ("anim/wheel12.png", filled (3, 3, juce::Colours::blue));
    writePng ("anim/plain7", filled (2, 2, juce::Colours::green));
    std::string path;
    // There is no "wheel.png", only numbered files. With the strip flag set, the first frame is
    // enough for success, and the path returned is the one without a number.
    ASSERT_TRUE (manager().ConvertToAbsolutePath ("anim/wheel.png", path, true, false));
    EXPECT_EQ (path, mFolder.file ("anim/wheel.png"));

    EXPECT_FALSE (manager().GetImageFromStrip (path, 12).isValid());
    manager().ReloadImageStrip (path);
    EXPECT_EQ (manager().GetImageFromStrip (path, 12).getPixelAt (1, 1), juce::Colours::blue);
    // Frame 12 is found although 2 to 11 are missing, so loading must not stop at the first gap; a
    // missing frame gives an invalid image.
    EXPECT_FALSE (manager().GetImageFromStrip (path, 2).isValid());

    // Without an extension the number goes at the very end of the name. This strip has no frame 1
    // and starts at 7.
    manager().ReloadImageStrip (mFolder.file ("anim/plain"));
    EXPECT_TRUE (manager().GetImageFromStrip (mFolder.file ("anim/plain"), 7).isValid());
}

TEST_F (QuorvelImageManagerTest, SvgNamesByExtension)
{
    // Only the ending after the last dot of the file name counts, in lower case: a ".svg" in a
    // folder name does not make a drawable, and a dot in a folder does not hide one.
    const std::pair<const char*, bool> cases[] = {{"icons/save.svg", true}, {"icons/save.SVG", false}, {"icons.svg/save", false}, {"icons/save", false}, {"", false}, {"a.b/c.svg", true}};
    for (const auto& [name, drawable] : cases)
        EXPECT_EQ (QuorvelImageManager::IsDrawable (name), drawable) << name;
}

TEST_F (QuorvelImageManagerTest, PredefinedImagesShareTheirFile)
{
    // The "gui" category must let errors through before the capture starts, otherwise the message
    // checked below would not be recorded.
    TestSupport::LogCapture::EnableCategory ("gui", eLogError);
    TestSupport::LogCapture log;
    writePng ("bitmap/predefined/CrossBtn_Hover.png", filled (6, 6, juce::Colours::grey));
    // Predefined images are loaded by asking for them, without ReloadImage, so the file has to be
    // written before this call.
    juce::Image* hover = manager().GetImage (kPredefinedCrossHover);
    ASSERT_NE (hover, nullptr);
    EXPECT_TRUE (hover->isValid());

    juce::Image* save = manager().GetImage (kPredefinedSave);
    EXPECT_EQ (manager().GetImage (kPredefinedSaveAs), save);
    // The value 10 has no predefined path: the result is null rather than an invalid image, and
    // the number is put into the log.
    EXPECT_EQ (manager().GetImage (static_cast<PredefinedImgId> (10)), nullptr);
    EXPECT_TRUE (log.Contains ("Predefined image path not found : 10"));
    EXPECT_EQ (manager().GetPredefinedImageString (static_cast<PredefinedImgId> (10)), "");
}

TEST_F (QuorvelImageManagerTest, EqualityAndTransparency)
{
    const juce::Image a = filled (3, 2, juce::Colours::red);
    // Copies of a juce::Image share their pixels. Without createCopy the change to b below would
    // alter a as well, and the two would still be equal.
    juce::Image b = a.createCopy();
    EXPECT_TRUE (QuorvelImageManager::IsEqual (a, b));
    // This is the last pixel of a 3 × 2 image, so a comparison that stops one row or column early
    // would miss it.
    b.setPixelAt (2, 1, juce::Colours::blue);
    EXPECT_FALSE (QuorvelImageManager::IsEqual (a, b));
    // The same colour and the same six pixels in another shape: the sizes have to be compared too.
    EXPECT_FALSE (QuorvelImageManager::IsEqual (a, filled (2, 3, juce::Colours::red)));
    EXPECT_TRUE (QuorvelImageManager::IsImageTransparent (filled (4, 4, juce::Colours::transparentBlack)));
    EXPECT_FALSE (QuorvelImageManager::IsImageTransparent (a));
    // An image without pixels counts as transparent, so callers need no separate test for a null
    // image.
    EXPECT_TRUE (QuorvelImageManager::IsImageTransparent (juce::Image()));
}

} // namespace
} // namespace JuceQuorvelLib
} // namespace Quorvel
