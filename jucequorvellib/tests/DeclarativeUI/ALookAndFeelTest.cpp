/*
 * Checks a JUCE look-and-feel: its defaults, the XML element that configures it, and what its
 * drawing methods paint. The configuration tests go through Read, which turns the outcome into a
 * string, and then compare constants, the shared colour registry and the colour ids of the
 * toolkit. Registry and toolkit are separate stores, and the second is refreshed from the first
 * only once an element has been read to its end. The drawing tests paint onto a transparent image
 * and probe single pixels on both sides of an expected edge. Destroying the object also drops the
 * colour and font singletons, so changes made by one test do not reach the next.
 */
#include "ALookAndFeel.h"

#include "AColour.h"
#include "AFont.h"
#include "DeclarativeUI/AnimationTestSupport.h"
#include "DeclarativeUI/SShared.h"

#include "CException.h"
#include "TestSupport/LogCapture.h"
#include "UiSupport/JuceGui.h"

#include <gtest/gtest.h>

namespace Quorvel
{
namespace JuceQuorvelLib
{
namespace
{
using DeclarativeUI::XmlText;

class ALookAndFeelTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        TestSupport::EnsureJuceGui();
        look = std::make_unique<ALookAndFeel>();
    }
    void TearDown() override { look.reset(); }

    // Returns "ok" or the error text without its trailing part in parentheses. The search runs
    // from the end because messages such as "Attribute (name) required not defined" contain
    // parentheses themselves. If there are none, the text is returned whole.
    std::string Read (const std::string& xml)
    {
        XmlText text (xml);
        try
        {
            look->InitFromXML (text.Root(), shared);
        }
        catch (const CException& e)
        {
            const std::string what = e.what();
            return what.substr (0, what.rfind ('('));
        }
        return "ok";
    }

    DeclarativeUI::SShared shared;
    std::unique_ptr<ALookAndFeel> look;
};

TEST_F (ALookAndFeelTest, DefaultsAndTheToolkitColours)
{
    EXPECT_TRUE (look->IsUsingDefaultToggleLook());
    const std::vector<std::pair<std::string, float>> constants = {
        {"combo-roundedcorner", 5.0f}, {"combo-two-triangles", 0.0f}, {"combo-txt-padding", 2.0f}, {"scrollbar-roundedcorner", 0.0f}, {"scrollbar-thumbindent", 2.0f}, {"popupmenu-item-height", 22.0f}};
    for (const auto& [name, value] : constants)
        EXPECT_EQ (look->GetConstant (name), value) << name;
    EXPECT_EQ (look->findColour (juce::TextButton::textColourOnId), juce::Colour (0xFF99B9E7));
    EXPECT_EQ (look->findColour (juce::ScrollBar::thumbColourId), juce::Colour (0xFF5A5A5A));
    // The toolkit's combo box background is taken from the colour registry, so the two must agree
    // from the start.
    EXPECT_EQ (look->findColour (juce::ComboBox::backgroundColourId),
               AColour::getInstance()->GetColour (AColour::sComboBoxBg));
}

// Numbers are read as far as they go: "3.5px" gives 3.5 and "letters" gives 0. The toggle element
// switches the default look off by being present; its name attribute has no effect.
TEST_F (ALookAndFeelTest, ReadsTheElement)
{
    EXPECT_EQ (Read (R"(<lookandfeel>
        <user_togglebutton name="ignored"/>
        <colour name="combobox-bg" value="FF102030"/>
        <constants name="combo-roundedcorner" value="letters"/>
        <constants name="scrollbar-thumbindent" value="3.5px"/>
        <constants name="combo-txt-padding" value="inf"/>
        <constants name="popupmenu-item-height" value="1e300"/>
        <skin name="dark"><style name="title" color="FFFFFFFF"/></skin>
      </lookandfeel>)"),
               "ok");
    EXPECT_FALSE (look->IsUsingDefaultToggleLook());
    EXPECT_EQ (look->GetConstant ("combo-roundedcorner"), 0.0f);
    EXPECT_EQ (look->GetConstant ("scrollbar-thumbindent"), 3.5f);
    // No float holds these: the defaults stay.
    EXPECT_EQ (look->GetConstant ("combo-txt-padding"), 2.0f);
    EXPECT_EQ (look->GetConstant ("popupmenu-item-height"), 22.0f);
    // The toolkit ids take the new colour at the end of the element.
    EXPECT_EQ (look->findColour (juce::ComboBox::backgroundColourId), juce::Colour (0xFF102030));
    EXPECT_EQ (AColour::getInstance()->GetColour ("dark", "title"), juce::Colours::white);
}

// The cases run on one object, one after the other, and each stops at its faulty element.
TEST_F (ALookAndFeelTest, ErrorsKeepWhatCameBefore)
{
    const std::vector<std::pair<std::string, std::string>> cases = {
        {R"(<l><constants name="made-up" value="1"/></l>)", "Attribute made-up not initialized on lookandfeel CTOR"},
        {R"(<l><colour value="FF000000"/></l>)", "Attribute (name) required not defined"},
        {R"(<l><colour name="combobox-bg"/></l>)", "Attribute (value) required not defined"},
        {R"(<l><constants name="combo-txt-padding"/></l>)", "Attribute (value) required not defined"},
        {R"(<l><skin/></l>)", "Attribute (name) required not defined"},
        {R"(<l><font/></l>)", "[XML] Invalid Node in LookAndFeel: font"},
    };
    for (const auto& [xml, message] : cases)
        EXPECT_EQ (Read (xml), message) << xml;
    // Asking for an unknown constant answers 0 and does not throw, although setting one is an
    // error.
    EXPECT_EQ (look->GetConstant ("made-up"), 0.0f);

    // The valid colour comes before the invalid element, so it is already in the registry when the
    // error is raised.
    EXPECT_EQ (Read (R"(<l><colour name="combobox-bg" value="FF405060"/><other/></l>)"),
               "[XML] Invalid Node in LookAndFeel: other");
    EXPECT_EQ (AColour::getInstance()->GetColour (AColour::sComboBoxBg), juce::Colour (0xFF405060));
    // The toolkit ids were not refreshed.
    EXPECT_NE (look->findColour (juce::ComboBox::backgroundColourId), juce::Colour (0xFF405060));
}

TEST_F (ALookAndFeelTest, NullElementStillRefreshesAndMissingFontsFallBack)
{
    // Created after the object, so messages logged while it was constructed are not counted.
    TestSupport::LogCapture capture;
    // Without an element there is nothing to read, but the call still succeeds.
    EXPECT_TRUE (look->InitFromXML (nullptr, shared));
    EXPECT_FLOAT_EQ (look->getPopupMenuFont().getHeightInPoints(), 22.0f);
    // The message that AFont throws for a missing file turns up in the log here, and a font of
    // height 15 is returned. The second call logs it again, which makes two.
    EXPECT_FLOAT_EQ (look->GetFontForIcons().getHeight(), 15.0f);
    look->GetFontForIcons();
    EXPECT_EQ (capture.Count ("Font fontawesome-webfont.ttf not existing on folder fonts/"), 2);
}

TEST_F (ALookAndFeelTest, DestructionDropsTheColourRegistry)
{
    AColour::getInstance()->SetColour (AColour::sComboBoxBg, juce::Colour (0xFF010203));
    look.reset();
    // getExistingInstance does not create an object, so null proves that the singletons are gone.
    // getInstance below builds a new registry, and the colour set before must not be in it.
    EXPECT_EQ (AColour::getExistingInstance(), nullptr);
    EXPECT_EQ (AFont::getExistingInstance(), nullptr);
    EXPECT_NE (AColour::getInstance()->GetColour (AColour::sComboBoxBg), juce::Colour (0xFF010203));
}

//==============================================================================
// Geometry of the drawing

juce::Image paint (int w, int h, const std::function<void (juce::Graphics&)>& painter)
{
    // The last argument clears the image to transparent, so alpha in the result can only come from
    // the painter.
    juce::Image image (juce::Image::ARGB, w, h, true);
    juce::Graphics g (image);
    painter (g);
    return image;
}

bool opaque (const juce::Image& image, int x, int y)
{
    // Edges are antialiased. A pixel counts as painted when its alpha is above half, so the tests
    // probe a little away from exact edges.
    return image.getPixelAt (x, y).getAlpha() > 128;
}

TEST_F (ALookAndFeelTest, ComboBoxGeometry)
{
    juce::ComboBox box;
    box.setLookAndFeel (look.get());
    box.setSize (100, 20);
    juce::Label label;
    look->positionComboBoxText (box, label);
    // The text area starts at x 15, right of the arrow, and runs to the right edge at 100. One
    // pixel is left free above and below: y 1 to 19 of 20.
    EXPECT_EQ (label.getBounds(), juce::Rectangle<int> (15, 1, 85, 18));
    EXPECT_FLOAT_EQ (label.getFont().getHeight(), 17.0f);
    // With a transparent background the arrow is the part that shows up as opaque.
    box.setColour (juce::ComboBox::backgroundColourId, juce::Colours::transparentBlack);
    box.setColour (juce::ComboBox::arrowColourId, juce::Colours::white);
    const auto image = paint (100, 20, [&] (juce::Graphics& g)
                              { look->drawComboBox (g, 100, 20, false, 80, 0, 20, 20, box); });
    // One triangle (10, 15), (14, 11), (6, 11) at the left end.
    EXPECT_TRUE (opaque (image, 10, 12));
    // (10, 7) lies above the flat top edge of the triangle at y 11. (90, 12) lies inside the
    // button area passed to the call, which must stay empty because the arrow sits on the left.
    EXPECT_FALSE (opaque (image, 10, 7));
    EXPECT_FALSE (opaque (image, 90, 12));
    // A component does not own its look-and-feel, so the box lets go of it while the object still
    // exists.
    box.setLookAndFeel (nullptr);
}

TEST_F (ALookAndFeelTest, AlertOutlineFollowsTheTitle)
{
    const auto path = ALookAndFeel::AlertBoxOutline (200.0f, 100.0f, 30);
    // t = 40: the top edge runs from x 10 to 50, then curves down to (70, 18).
    EXPECT_TRUE (path.contains (30.0f, 2.0f));
    // The curve has already dropped below this point, so (65, 10) is outside. Beyond x 70 the body
    // starts at y 18, which puts (100, 16) outside and (100, 20) inside.
    EXPECT_FALSE (path.contains (65.0f, 10.0f));
    EXPECT_TRUE (path.contains (100.0f, 20.0f));
    EXPECT_FALSE (path.contains (100.0f, 16.0f));
    EXPECT_EQ (path.getBounds(), juce::Rectangle<float> (0.0f, 0.0f, 200.0f, 100.0f));
}

// The thumb covers y 10 to 60 of a bar 12 pixels wide. With the inset it spans x 2.4 to 9.6, so
// columns 3 and 8 are painted and 1 and 10 are not. It starts at y 12.4, which leaves row 11
// empty.
TEST_F (ALookAndFeelTest, ScrollBarThumbAndSeparator)
{
    juce::ScrollBar bar (true);
    bar.setColour (juce::ScrollBar::thumbColourId, juce::Colours::white);
    const auto thumb = paint (12, 100, [&] (juce::Graphics& g)
                              { look->drawScrollbar (g, bar, 0, 0, 12, 100, true, 10, 50, false, false); });
    // Inset by 2.4 px on each side.
    EXPECT_FALSE (opaque (thumb, 1, 30));
    EXPECT_TRUE (opaque (thumb, 3, 30));
    EXPECT_TRUE (opaque (thumb, 8, 30));
    EXPECT_FALSE (opaque (thumb, 10, 30));
    EXPECT_FALSE (opaque (thumb, 6, 11));
    // The menu item is drawn without a component, so its colours are set on the look-and-feel
    // itself.
    look->setColour (juce::PopupMenu::headerTextColourId, juce::Colours::white);
    look->setColour (juce::PopupMenu::backgroundColourId, juce::Colours::transparentBlack);
    const auto separator = paint (100, 40, [&] (juce::Graphics& g)
                                  { look->drawPopupMenuItem (g, {0, 10, 100, 20}, true, true, false, false, false, "",
                                                             "", nullptr, nullptr); });
    // The item covers y 10 to 30. Checking all 40 rows shows that the separator is a single row,
    // 19, just above the middle. The checks below give its ends: 5 pixels are free on each side.
    for (int y = 0; y < 40; ++y)
        EXPECT_EQ (opaque (separator, 50, y), y == 19) << y;
    EXPECT_FALSE (opaque (separator, 4, 19));
    EXPECT_TRUE (opaque (separator, 5, 19));
    EXPECT_TRUE (opaque (separator, 94, 19));
    EXPECT_FALSE (opaque (separator, 95, 19));
}

TEST_F (ALookAndFeelTest, UserToggleDrawsItsOwnBox)
{
    // The element switches to the custom drawing; without it the default toggle look would apply.
    XmlText text ("<l><user_togglebutton/></l>");
    look->InitFromXML (text.Root(), shared);
    juce::ToggleButton button ("label");
    button.setLookAndFeel (look.get());
    button.setSize (120, 30);
    button.setToggleState (false, juce::dontSendNotification);
    const auto image = paint (120, 30, [&] (juce::Graphics& g)
                              { look->drawToggleButton (g, button, false, false); });
    // (10, 10) lies in the box and has its exact fill colour. The box ends before row 25 and
    // before column 24, although the button is 120 by 30.
    EXPECT_EQ (image.getPixelAt (10, 10), juce::Colour (0xFF2A2A2A));
    EXPECT_FALSE (opaque (image, 10, 25));
    EXPECT_FALSE (opaque (image, 24, 10));
    button.setLookAndFeel (nullptr);
}

// The method paints nothing at the centre of the image and leaves a log message as the trace of
// the call.
TEST_F (ALookAndFeelTest, TooltipIsNotDrawnButLogged)
{
    TestSupport::LogCapture capture;
    const auto image = paint (50, 20, [&] (juce::Graphics& g)
                              { look->drawTooltip (g, "tip", 50, 20); });
    EXPECT_FALSE (opaque (image, 25, 10));
    EXPECT_TRUE (capture.Contains ("A reactiver si c'est necessaire"));
}

} // namespace
} // namespace JuceQuorvelLib
} // namespace Quorvel
