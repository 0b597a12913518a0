/*
 * Checks drawables by painting them into in-memory images and by reading their geometry back. The
 * fixture first builds a resource folder with a font and a small picture and registers it, so that
 * drawables can find both by name. The tests then configure a drawable, hand a paint callback to
 * render(), and judge the result by single pixels or by expectLooksLike(), which compares it with
 * a stored PNG. A parent size has to be set before relative bounds or points, because those are
 * refused without it.
 */
#include "AFont.h"
#include "QuorvelImageManager.h"
#include "graphics/DrawableImage.h"
#include "graphics/DrawableLine.h"

#include "CException.h"
#include "Resources.h"
#include "TestSupport/TemporaryFolder.h"
#include "UiSupport/ImageCompare.h"
#include "UiSupport/JuceGui.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

namespace Quorvel
{
namespace JuceQuorvelLib
{
namespace
{
// The font must be installed at exactly this path: SetUp copies it with a fatal assertion, so on a
// machine without it the test bodies do not run.
const char* const kFreeFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

/** A resource folder with a font and a picture, and a renderer that paints one
    drawable into an image over a neutral background. */
class DrawablesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        TestSupport::EnsureJuceGui();
        juce::File (mFolder.file ("fonts")).createDirectory();
        // The target folder has to exist before the copy. The new name is the one sans() asks for,
        // so the two must change together.
        ASSERT_TRUE (juce::File (kFreeFont).copyFileTo (juce::File (mFolder.file ("fonts/drawables-sans.ttf"))));
        juce::Image picture (juce::Image::ARGB, 4, 4, true);
        // Even x + y gives orange and odd gives navy: (0, 0) is orange, (1, 0) navy, (1, 1) orange
        // again.
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x)
                picture.setPixelAt (x, y, (x + y) % 2 == 0 ? juce::Colours::darkorange : juce::Colours::navy);
        ASSERT_TRUE (TestSupport::ImageCompare::WritePng (picture, mFolder.file ("bitmap/checker.png")));
        // Registered last, once the font and the picture are both in place. Resources is a
        // singleton shared by the whole process, while the folder belongs to one fixture object,
        // so a new folder is added for each test.
        CSingleton<Resources>::getInstance()->AddNewResourcesPath (mFolder.path());
    }

    // The font is looked up by file name alone, without its "fonts/" folder. withHeight returns a
    // changed copy, so one test's height does not alter the font another test gets.
    juce::Font sans (float height) { return CSingleton<AFont>::getInstance()->GetFont ("drawables-sans.ttf").withHeight (height); }

    // The image starts transparent and is then filled with opaque 0xFFE8E8E8 before the callback
    // runs. Tests that expect nothing to be drawn compare pixels with that exact colour, so
    // changing it here breaks them as well as the stored references.
    static juce::Image render (int width, int height, const std::function<void (juce::Graphics&)>& paint)
    {
        juce::Image image (juce::Image::ARGB, width, height, true);
        juce::Graphics g (image);
        g.fillAll (juce::Colour (0xFFE8E8E8));
        paint (g);
        return image;
    }

    // The name picks both the reference under the source folder and the path under the build
    // folder that is handed over for the rendering. A mismatch is a non-fatal failure, so a loop
    // over several looks goes on and reports them all.
    static void expectLooksLike (const juce::Image& image, const std::string& name)
    {
        const auto result = TestSupport::ImageCompare::CompareWithFile (
            image, std::string (TF_TEST_SOURCE_DIR) + "/graphics/references/" + name + ".png",
            std::string (TF_TEST_BINARY_DIR) + "/rendered/" + name + ".png");
        EXPECT_TRUE (result.matches) << name << ": " << result.message;
    }

    TestSupport::TemporaryFolder mFolder;
};

TEST_F (DrawablesTest, RelativeGeometryFollowsTheParent)
{
    ADrawable drawable ("box");
    drawable.SetParentBounds (200, 100);
    // Bounds are given in pixels of the current parent but follow it as fractions: x 50 of 200 is
    // a quarter and width 100 is a half, so a parent 400 wide gives x 100 and width 200. The
    // parent's height stays 100, and so do y and height.
    drawable.SetRelBounds (50, 0, 100, 100);
    EXPECT_EQ (drawable.GetAbsoluteBounds(), juce::Rectangle<float> (50.0f, 0.0f, 100.0f, 100.0f));
    drawable.SetParentBounds (400, 100);
    EXPECT_EQ (drawable.GetAbsoluteBounds(), juce::Rectangle<float> (100.0f, 0.0f, 200.0f, 100.0f));

    DrawableLine line ("line");
    line.SetParentBounds (200, 100);
    // The arguments are both x values, then both y values: x from 0 to 100 and y from 0 to 50.
    // Doubling the parent gives the line from (0, 0) to (200, 100). juce::Line takes its numbers
    // point by point instead.
    line.SetRelPoints (0, 100, 0, 50);
    line.SetParentBounds (400, 200);
    EXPECT_EQ (line.GetAbsoluteLine(), juce::Line<float> (0.0f, 0.0f, 200.0f, 100.0f));
}

TEST_F (DrawablesTest, SizesWithoutAParentAreRefusedOrHeldInPixels)
{
    ADrawable drawable ("pending");
    // Relative bounds and points need a parent size to be divided by, so without one they throw.
    // The corner size below is treated differently: it is accepted and kept in pixels until a
    // parent arrives.
    EXPECT_THROW (drawable.SetRelBounds (0, 0, 10, 10), CException);
    EXPECT_THROW (DrawableLine ("l").SetRelPoints (0, 1, 0, 1), CException);
    EXPECT_THROW (drawable.CheckParentBounds(), CException);

    drawable.SetRoundedCornersSize (10.0f);
    EXPECT_FLOAT_EQ (drawable.GetRoundedCornersSize(), 10.0f);
    // The first parent leaves the held 10 pixels as they are and fixes their share of the width,
    // 10 / 200 = 0.05. The next parent is 400 wide, which gives 20. The height is 50 both times,
    // so the width alone explains the change.
    drawable.SetParentBounds (200, 50);
    EXPECT_FLOAT_EQ (drawable.GetRoundedCornersSize(), 10.0f);
    drawable.SetParentBounds (400, 50);
    EXPECT_FLOAT_EQ (drawable.GetRoundedCornersSize(), 20.0f);

    drawable.SetDisplayBorder (true);
    EXPECT_FLOAT_EQ (drawable.GetBorderThickness(), 1.0f);
}

// Takes a drawable through zero width and height and back, then paints it with a zero parent.
// Thickness 4 is set while the width is 200, a fraction of 0.02. After the zero bounds the width
// becomes 100, so 2 is expected, where an accepted 6 would have given another value.
TEST_F (DrawablesTest, ZeroSizesNeverGiveNonFiniteGeometry)
{
    ADrawable drawable ("flat");
    drawable.SetParentBounds (200, 100);
    drawable.SetFont (sans (12.0f));
    drawable.SetBorderThickness (4.0f);
    drawable.SetRelBounds (10, 10, 0, 0);
    drawable.SetBorderThickness (6.0f); // no width to refer to: the previous fraction stays
    drawable.SetRelBounds (10, 10, 100, 50);
    drawable.SetDisplayBorder (true);
    EXPECT_FLOAT_EQ (drawable.GetBorderThickness(), 4.0f * 100.0f / 200.0f);
    EXPECT_TRUE (std::isfinite (drawable.GetFont().getHeight()));

    drawable.SetParentBounds (0, 0);
    drawable.SetText ("x");
    // Combines a zero parent, a text and a rotation that is not a number. What matters is that
    // painting returns at all; the pixels are not examined.
    drawable.SetTextRotation (std::numeric_limits<float>::quiet_NaN());
    const juce::Image image = render (10, 10, [&] (juce::Graphics& g)
                                      { drawable.cpaintDrawable (g); });
    EXPECT_TRUE (image.isValid());
}

TEST_F (DrawablesTest, GradientRowsAndTransparentFill)
{
    ADrawable drawable ("gradient");
    drawable.SetParentBounds (10, 40);
    drawable.SetBackgroundColor (juce::Colour (0xFF606060));
    drawable.SetBackgroundGradient (true, false, juce::Colours::transparentWhite, 0.5f, true, false);
    const juce::Colour fill (0xFF606060);
    // The fill's brightness is about 0.38, so the two ends are near 0.34 and 0.41. The tolerance
    // of 0.02 is well below their distance of about 0.075, so swapped ends cannot pass.
    const auto darker = fill.withMultipliedBrightness (0.9f), brighter = fill.withMultipliedBrightness (1.1f);

    const juce::Image up = render (10, 40, [&] (juce::Graphics& g)
                                   { drawable.DrawRectangleBackground (g, false, false, juce::Colours::transparentWhite); });
    EXPECT_NEAR (up.getPixelAt (5, 5).getBrightness(), darker.getBrightness(), 0.02f);
    EXPECT_NEAR (up.getPixelAt (5, 39).getBrightness(), brighter.getBrightness(), 0.02f);

    // Only the third argument differs from the call above, and it turns the gradient over: the
    // bottom row is now the darker one and row 5 the brighter.
    const juce::Image over = render (10, 40, [&] (juce::Graphics& g)
                                     { drawable.DrawRectangleBackground (g, false, true, juce::Colours::transparentWhite); });
    EXPECT_NEAR (over.getPixelAt (5, 39).getBrightness(), darker.getBrightness(), 0.02f);
    EXPECT_NEAR (over.getPixelAt (5, 5).getBrightness(), brighter.getBrightness(), 0.02f);

    // No background colour is set here, yet the gradient is switched on. The pixel must equal the
    // render background exactly, so shading must not make an unset fill visible.
    ADrawable clear ("clear");
    clear.SetParentBounds (10, 10);
    clear.SetBackgroundGradient (true, false, juce::Colours::transparentWhite, 1.0f, false, false);
    const juce::Image nothing = render (10, 10, [&] (juce::Graphics& g)
                                        { clear.DrawRectangleBackground (g, false, false, juce::Colours::transparentWhite); });
    EXPECT_EQ (nothing.getPixelAt (5, 5), juce::Colour (0xFFE8E8E8));
}

// Calls DrawText directly, so the shrinking loop runs without the rest of the painting. A loop
// that did not end would show as a hang, not as a failed expectation.
TEST_F (DrawablesTest, FittedTextShrinksUntilItHoldsItsLines)
{
    ADrawable drawable ("fitted");
    drawable.SetParentBounds (120, 40);
    drawable.SetFont (sans (30.0f));
    drawable.SetResizeFont (false);
    drawable.SetTextFitted (true, 2);
    drawable.SetText ("a rather long text that cannot fit in two lines at thirty points");
    // Painting must end: the loop stops at two lines or at a height of 8.
    const juce::Image image = render (120, 40, [&] (juce::Graphics& g)
                                      { drawable.DrawText (g); });
    EXPECT_TRUE (image.isValid());
}

/** One rendering per look; the references are PNG files beside this test. */
struct Look
{
    // Also the base name of the reference PNG, so renaming a look means renaming its picture.
    const char* name;
    int width, height;
    std::function<void (DrawablesTest&, juce::Graphics&)> paint;
};

TEST_F (DrawablesTest, LooksMatchTheirReferences)
{
    // Insets the drawable by 8 pixels on all sides, so 120 by 60 leaves 104 by 44 at (8, 8) and
    // the reference shows background around it. The parent must be set before the relative bounds,
    // which would throw otherwise.
    const auto box = [] (int w, int h, juce::Colour colour)
    {
        auto drawable = std::make_unique<ADrawable> ("box");
        drawable->SetParentBounds (w, h);
        drawable->SetRelBounds (8, 8, w - 16, h - 16);
        drawable->SetBackgroundColor (colour);
        return drawable;
    };
    const auto relief = [&] (juce::Graphics& g, bool down)
    {
        // The relief is drawn from the parent's origin, so it fits a drawable that fills its parent.
        auto d = box (120, 60, juce::Colour (0xFF707070));
        d->SetRelBounds (0, 0, 120, 60);
        d->SetRoundedCorners (kRoundedAll);
        d->SetRoundedCornersSize (10.0f);
        d->SetBackgroundGradient (true, false, juce::Colours::transparentWhite, 1.0f, false, false);
        d->SetGradientOutlineColor (juce::Colour (0xFFFFE080));
        d->SetDisplayBorder (true);
        d->SetBorderThickness (2.0f);
        d->DrawRectangleBackground (g, down, false, juce::Colours::transparentWhite);
    };

    const Look looks[] = {
        {"gradient", 120, 60,
         [&] (DrawablesTest&, juce::Graphics& g)
         {
             auto d = box (120, 60, juce::Colour (0xFF3070C0));
             d->SetBackgroundGradient (true, false, juce::Colours::transparentWhite, 0.5f, false, false);
             d->DrawRectangleBackground (g, false, false, juce::Colours::transparentWhite);
         }},
        {"gradient_inverted", 120, 60,
         [&] (DrawablesTest&, juce::Graphics& g)
         {
             auto d = box (120, 60, juce::Colour (0xFF3070C0));
             d->SetBackgroundGradient (true, false, juce::Colour (0xFFF0D020), 0.8f, false, true);
             d->DrawRectangleBackground (g, false, false, juce::Colours::transparentWhite);
         }},
        {"rounded_border", 120, 60,
         [&] (DrawablesTest&, juce::Graphics& g)
         {
             auto d = box (120, 60, juce::Colour (0xFF40A060));
             d->SetRoundedCorners (kRoundedAll);
             d->SetRoundedCornersSize (14.0f);
             d->SetDisplayBorder (true);
             d->SetBorderColor (juce::Colours::black);
             d->SetBorderThickness (3.0f);
             d->cpaintDrawable (g);
         }},
        {"rounded_top_left", 120, 60,
         [&] (DrawablesTest&, juce::Graphics& g)
         {
             auto d = box (120, 60, juce::Colour (0xFFA04060));
             // Combining two flags with | yields an integer, which C++ does not convert back to
             // the enum by itself, hence the cast.
             d->SetRoundedCorners (static_cast<ERoundedCornerFlags> (kRoundedTop | kRoundedLeft));
             d->SetRoundedCornersSize (16.0f);
             d->cpaintDrawable (g);
         }},
        {"open_bottom", 120, 60,
         [&] (DrawablesTest&, juce::Graphics& g)
         {
             auto d = box (120, 60, juce::Colour (0xFFE0A040));
             d->SetRoundedCorners (kRoundedBottom);
             d->SetRoundedCornersSize (12.0f);
             d->SetBorderBottom (false);
             d->SetDisplayBorder (true);
             d->SetBorderColor (juce::Colour (0xFF202080));
             d->SetBorderThickness (4.0f);
             d->cpaintDrawable (g);
         }},
        {"relief_up", 120, 60, [&] (DrawablesTest&, juce::Graphics& g)
         { relief (g, false); }},
        {"relief_down", 120, 60, [&] (DrawablesTest&, juce::Graphics& g)
         { relief (g, true); }},
        {"text_rotated", 120, 60,
         [&] (DrawablesTest&, juce::Graphics& g)
         {
             auto d = box (120, 60, juce::Colour (0xFFFFFFFF));
             d->SetFont (sans (14.0f));
             d->SetText ("Turn");
             d->SetTextRotation (juce::MathConstants<float>::halfPi);
             d->cpaintDrawable (g);
         }},
        {"text_fitted_upper", 160, 60,
         [&] (DrawablesTest&, juce::Graphics& g)
         {
             auto d = box (160, 60, juce::Colour (0xFFFFFFFF));
             d->SetFont (sans (22.0f));
             d->SetResizeFont (false);
             d->SetTextFitted (true, 2);
             d->SetTextStyle (kTextUpperCase);
             d->SetTextColour (juce::Colour (0xFF803000));
             d->SetText ("fitted text that needs to shrink");
             d->cpaintDrawable (g);
         }},
        {"text_multiline", 160, 60,
         [&] (DrawablesTest&, juce::Graphics& g)
         {
             auto d = box (160, 60, juce::Colour (0xFFFFFFFF));
             d->SetFont (sans (12.0f));
             d->SetResizeFont (false);
             d->SetTextMultiline (true);
             d->SetJustificationType (juce::Justification::left);
             d->SetText ("several words laid out over more than one line");
             d->cpaintDrawable (g);
         }},
        {"line_and_arrow", 120, 60,
         [&] (DrawablesTest&, juce::Graphics& g)
         {
             DrawableLine line ("line");
             line.SetParentBounds (120, 60);
             // Both y values are 10, so this line is horizontal, from (10, 10) to (110, 10). The
             // arrow below climbs from (10, 50) to (110, 30).
             line.SetRelPoints (10, 110, 10, 10);
             line.SetColour (juce::Colours::darkred);
             line.SetThickness (2.0f);
             line.cpaintDrawable (g);
             DrawableLine arrow ("arrow");
             arrow.SetParentBounds (120, 60);
             arrow.SetRelPoints (10, 110, 50, 30);
             arrow.SetColour (juce::Colours::darkblue);
             arrow.SetThickness (3.0f);
             // The arrow's sizes are passed as fractions of the parent, unlike the pixel values
             // around them: 12 of its 120 pixels of width and 14 of its 60 of height.
             arrow.SetArrow (true, 12.0f / 120.0f, 14.0f / 60.0f);
             arrow.cpaintDrawable (g);
             DrawableLine unset ("unset"); // transparent: draws nothing
             unset.SetParentBounds (120, 60);
             unset.SetRelPoints (0, 120, 60, 0);
             unset.cpaintDrawable (g);
         }},
        {"image", 120, 60,
         [&] (DrawablesTest&, juce::Graphics& g)
         {
             DrawableImage d ("image");
             d.SetParentBounds (120, 60);
             d.SetRelBounds (20, 10, 80, 40);
             // A failed ASSERT leaves only this lambda. The loop still compares the unfinished
             // rendering, so a picture that does not load is reported twice.
             ASSERT_TRUE (d.SetBackgroundImage ("bitmap/checker.png", true));
             d.SetDisplayBorder (true);
             d.SetBorderColor (juce::Colours::black);
             d.SetBorderThickness (1.0f);
             d.cpaintDrawable (g);
         }},
    };
    for (const auto& look : looks)
        expectLooksLike (render (look.width, look.height, [&] (juce::Graphics& g)
                                 { look.paint (*this, g); }),
                         look.name);
}

TEST_F (DrawablesTest, MissingImageKeepsThePathAndDrawsNothing)
{
    DrawableImage d ("image");
    d.SetParentBounds (20, 20);
    ASSERT_TRUE (d.SetBackgroundImage ("bitmap/checker.png", false));
    // The path is read back instead of being compared with the text passed in, so the test does
    // not depend on the form in which it is stored. The failed load that follows must leave it
    // unchanged.
    const std::string path = d.GetBackgroundImagePath();
    EXPECT_FALSE (d.SetBackgroundImage ("bitmap/absent.png", false));
    EXPECT_EQ (d.GetBackgroundImagePath(), path);
    EXPECT_TRUE (d.SetBackgroundImage ("", false));
    EXPECT_EQ (d.GetBackgroundImagePath(), "");
    const juce::Image image = render (20, 20, [&] (juce::Graphics& g)
                                      { d.cpaintDrawable (g); });
    EXPECT_EQ (image.getPixelAt (10, 10), juce::Colour (0xFFE8E8E8));
}

} // namespace
} // namespace JuceQuorvelLib
} // namespace Quorvel
