// The two-state button as the UI XML makes it: states, signals, images, colours and the icon layout.
#include "widgets/WidgetTestSupport.h"

#include "widgets/controls/Button.h"

#include <gtest/gtest.h>
#include <juce_graphics/juce_graphics.h>

namespace Quorvel
{
namespace JuceQuorvelLib
{
namespace WidgetTests
{
namespace
{
// Adds image files and a listener that counts calls to the common widget fixture.
class ButtonTest : public WidgetFixture
{
protected:
    /** A 20 × 10 PNG of one colour in the test's folder. */
    std::string writeImage (const std::string& name, juce::Colour colour)
    {
        // The size of 20 x 10 matters: a button without w and h takes its width from such an
        // image.
        juce::Image image (juce::Image::ARGB, 20, 10, true);
        image.clear (image.getBounds(), colour);
        const juce::File file (folder.file (name));
        // A JUCE file stream appends to an existing file, so an old image of the same name has to
        // go first.
        file.deleteFile();
        juce::FileOutputStream stream (file);
        juce::PNGImageFormat().writeImageToStream (image, stream);
        return file.getFullPathName().toStdString();
    }

    // Counts clicks and state changes separately, since a state can change without a click, for
    // example through a slot.
    struct SClickRecorder : DeclarativeUI::ISmartComponentListener
    {
        SClickRecorder()
            : ISmartComponentListener ("clicks")
        {
        }
        void onSmartComponentClicked (SmartComponent*, const juce::MouseEvent&) override { ++clicks; }
        void onSmartComponentChanged (SmartComponent*) override { ++changes; }
        int clicks = 0;
        int changes = 0;
    };
};

TEST_F (ButtonTest, PressAndReleaseSignalTheStateOfMomentaryAndToggleButtons)
{
    // The two buttons differ in monostable alone: with it the button is on just while it is
    // pressed, without it a completed click flips the state.
    auto builder = Build ("<button title=\"Momentary\" x=\"0\" y=\"0\" w=\"40\" h=\"20\" monostable=\"1\"/>"
                          "<button title=\"Toggle\" x=\"50\" y=\"0\" w=\"40\" h=\"20\"/>");
    ASSERT_TRUE (built) << log.GetText();
    auto* momentary = Find<Button> ("Momentary");
    auto* toggle = Find<Button> ("Toggle");
    ASSERT_NE (momentary, nullptr);
    ASSERT_NE (toggle, nullptr);

    SignalRecorder signals;
    for (const char* name : {"ToggleStateChanged", "ToggleOn", "ToggleOff", "ToggleStatus"})
        signals.Watch (*momentary, name);
    const auto centre = momentary->getLocalBounds().getCentre().toFloat();
    momentary->mouseDown (mouseAt (*momentary, centre));
    // The general change comes first, then the named signal, then the status. The release gives
    // the same order with the off values.
    EXPECT_EQ (signals.events, (std::vector<std::string>{"ToggleStateChanged(1)", "ToggleOn", "ToggleStatus(1)"}));
    EXPECT_TRUE (momentary->GetToggleState());
    signals.events.clear();
    // The events were cleared after the press, so this list shows what the release alone sends.
    momentary->mouseUp (mouseAt (*momentary, centre, false, false));
    EXPECT_EQ (signals.events, (std::vector<std::string>{"ToggleStateChanged(0)", "ToggleOff", "ToggleStatus(0)"}));

    // A toggle released outside keeps its state and tells nobody of a click.
    SClickRecorder listener;
    toggle->AddListener (&listener);
    // The second argument puts the release outside the button, which cancels the click.
    click (*toggle, false);
    EXPECT_FALSE (toggle->GetToggleState());
    EXPECT_EQ (listener.clicks, 0);
    click (*toggle);
    EXPECT_TRUE (toggle->GetToggleState());
    EXPECT_EQ (listener.clicks, 1);
    // Still one after both attempts, so the cancelled click reported no change either.
    EXPECT_EQ (listener.changes, 1);
    // The listener is a local object and is destroyed before the builder declared above, so it
    // must be taken off the button first.
    toggle->RemoveListener (&listener);
}

TEST_F (ButtonTest, SlotsSwitchTheStateAndAnUnchangedStateOnlyReportsItsStatus)
{
    auto builder = Build ("<button title=\"B\" x=\"0\" y=\"0\" w=\"40\" h=\"20\" text-active=\"ON\" text=\"OFF\"/>");
    ASSERT_TRUE (built) << log.GetText();
    auto* button = Find<Button> ("B");
    ASSERT_NE (button, nullptr);
    SClickRecorder listener;
    button->AddListener (&listener);
    SignalRecorder signals;
    for (const char* name : {"ToggleOn", "ToggleStatus"})
        signals.Watch (*button, name);

    DeclarativeUI::SignalInfo slot;
    // The slot holds a std::function inside a boost::any. The cast below must name the exact
    // signature, because a pointer cast to another type gives null, which is then dereferenced.
    ASSERT_TRUE (button->GetSlot ("SwitchOn", slot));
    (*boost::any_cast<std::function<void()>> (&slot.value))();
    EXPECT_EQ (button->GetText(), "ON");
    (*boost::any_cast<std::function<void()>> (&slot.value))();
    // The first call switches the button on and reports both signals. The second finds it on
    // already and repeats the status without ToggleOn.
    EXPECT_EQ (signals.events, (std::vector<std::string>{"ToggleOn", "ToggleStatus(1)", "ToggleStatus(1)"}));
    // The listener hears of real changes only, so the repeated call is not counted.
    EXPECT_EQ (listener.changes, 1);

    // The same variable now receives a slot that takes an int, so the cast has a different
    // signature. The argument 0 means off.
    ASSERT_TRUE (button->GetSlot ("ChangeToggleState", slot));
    (*boost::any_cast<std::function<void (int)>> (&slot.value)) (0);
    EXPECT_FALSE (button->GetToggleState());
    EXPECT_EQ (button->GetText(), "OFF") << "the text shown before going on comes back";
    button->RemoveListener (&listener);
}

TEST_F (ButtonTest, ImagePathsGiveTheFourStateImages)
{
    // img-path is a prefix: "btn" is completed to btnOn.png and btnOff.png. The third image does
    // not follow that pattern and can be reached only through its own attribute.
    writeImage ("btnOn.png", juce::Colours::red);
    writeImage ("btnOff.png", juce::Colours::blue);
    writeImage ("other.png", juce::Colours::green);
    const auto prefix = folder.file ("btn");
    // With no-hover-img the hover states use the plain images. The second button also names an
    // image for hover while on, which takes precedence for that one state.
    auto builder = Build ("<button title=\"Plain\" x=\"0\" y=\"0\" img-path=\"" + prefix + "\" no-hover-img=\"1\"/>"
                                                                                           "<button title=\"Hover\" x=\"0\" y=\"0\" img-path=\""
                          + prefix + "\" no-hover-img=\"1\" img-hover-on=\""
                          + folder.file ("other.png") + "\"/>");
    ASSERT_TRUE (built) << log.GetText();
    auto* plain = Find<Button> ("Plain");
    auto* hover = Find<Button> ("Hover");
    ASSERT_NE (plain, nullptr);
    EXPECT_EQ (plain->getWidth(), 20) << "the size comes from the on image";
    EXPECT_EQ (plain->GetImage ("img-hover-on"), plain->GetImage ("img-on"));
    EXPECT_EQ (plain->GetImage ("img-hover-off"), plain->GetImage ("img-off"));
    EXPECT_NE (hover->GetImage ("img-hover-on"), hover->GetImage ("img-on"));
    EXPECT_EQ (hover->GetImage ("img-hover-off"), hover->GetImage ("img-off"));

    // This file is never written, so the build has to fail and name the button concerned.
    Build ("<button title=\"Missing\" img-on=\"" + folder.file ("none.png") + "\"/>");
    EXPECT_FALSE (built);
    EXPECT_NE (log.GetText().find ("Can't find image for button Missing"), std::string::npos) << log.GetText();
}

TEST_F (ButtonTest, BadAttributesFailTheBuildWithTheirMessage)
{
    // The first two messages are compared as whole phrases, while for monostable it is enough that
    // the log names the attribute. The icon case shows that icon-margin excludes the separate
    // margins even if just one of them is given.
    const struct
    {
        std::string element;
        std::string message;
    } cases[] = {
        {"<button title=\"A\" text-color-active=\"0x00FFFFFF\"/>",
         "Cannot use transparentwhite colour for attribute text-color-active on component buttonas it is the default value"},
        {"<icon-button title=\"B\" icon-margin=\"3\" icon-margin-after=\"2\"/>",
         "icon-button: Can't set icon-margin if icon-margin-before or icon-margin-after is set."},
        {"<button title=\"C\" monostable=\"yes\"/>", "monostable"},
    };
    for (const auto& c : cases)
    {
        // Emptied for each case, so that a message from an earlier one cannot satisfy the search.
        log.Clear();
        Build (c.element);
        EXPECT_FALSE (built) << c.element;
        EXPECT_NE (log.GetText().find (c.message), std::string::npos) << c.element << "\n"
                                                                      << log.GetText();
    }
}

TEST_F (ButtonTest, TheActiveTextColourDefaultsToTheDrawablesAndDisablingShowsTheDisableColour)
{
    // No text-color-active is given, so the ordinary text colour has to serve for the on state as
    // well. The digits are alpha, red, green and blue.
    auto builder = Build ("<button title=\"B\" x=\"0\" y=\"0\" w=\"40\" h=\"20\" text=\"x\" text-color=\"FF112233\"/>");
    ASSERT_TRUE (built) << log.GetText();
    auto* button = Find<Button> ("B");
    button->SetToggleState (true);
    EXPECT_EQ (button->GetTextColour(), juce::Colour (0xFF112233u));
    // Kept before disabling, because enabling again must bring back exactly this colour and not a
    // default.
    const auto loaded = button->GetForegroundColour();
    button->setEnabled (false);
    EXPECT_EQ (button->GetForegroundColour(), button->GetDisableColour());
    button->setEnabled (true);
    EXPECT_EQ (button->GetForegroundColour(), loaded);
}

TEST_F (ButtonTest, AnIconButtonPlacesItsGlyphBesideOrInsteadOfItsText)
{
    // All four buttons are 100 pixels wide. Alone has a glyph and nothing else, Margin adds a
    // leading margin, Text adds a caption, and Swap has a caption for the on state only.
    auto builder = Build ("<icon-button title=\"Alone\" x=\"0\" y=\"0\" w=\"100\" h=\"20\" icon-text=\"W\" icon-font=\"DejaVu Sans\" icon-fontsize=\"10\"/>"
                          "<icon-button title=\"Margin\" x=\"0\" y=\"30\" w=\"100\" h=\"20\" icon-text=\"W\" icon-font=\"DejaVu Sans\" icon-fontsize=\"10\" icon-margin-before=\"5\"/>"
                          "<icon-button title=\"Text\" x=\"0\" y=\"60\" w=\"100\" h=\"20\" icon-text=\"W\" icon-font=\"DejaVu Sans\" icon-fontsize=\"10\" text=\"Go\"/>"
                          "<icon-button title=\"Swap\" x=\"0\" y=\"90\" w=\"100\" h=\"20\" icon-text=\"W\" icon-font=\"DejaVu Sans\" text-active=\"M\"/>");
    ASSERT_TRUE (built) << log.GetText();
    auto* alone = Find<Button> ("Alone");
    auto* margin = Find<Button> ("Margin");
    auto* text = Find<Button> ("Text");
    // The glyph's width depends on the font, so it is measured on the button without text and the
    // other positions are worked out from it.
    const int glyph = alone->GetIconBounds().getWidth();
    // An empty glyph would make the position checks below meaningless, so the test stops here.
    ASSERT_GT (glyph, 0);
    // A glyph alone is centred: with a width of 10 it would start at (100 - 10) / 2 = 45. A margin
    // given before it replaces the centring.
    EXPECT_EQ (alone->GetIconBounds().getX(), (100 - glyph) / 2);
    EXPECT_EQ (margin->GetIconBounds().getX(), 5);
    EXPECT_EQ (text->GetIconBounds().getX(), 0);
    // Beside text the icon area begins at 0 and is widened by at most 8 pixels, or by half the
    // remaining space if that is less. A glyph of 10 gives 10 + min (45, 8) = 18, and the text
    // starts another 8 further on, at 26.
    EXPECT_EQ (text->GetIconBounds().getWidth(), glyph + std::min ((100 - glyph) / 2, 8));
    EXPECT_EQ (text->GetAbsoluteTextX(), text->GetIconBounds().getWidth() + 8);

    auto* swap = Find<Button> ("Swap");
    swap->SetToggleState (true);
    // Without a caption of its own, the button shows the on text in place of the glyph, and the
    // glyph returns when it goes off.
    EXPECT_EQ (swap->GetIconText(), "M");
    swap->SetToggleState (false);
    EXPECT_EQ (swap->GetIconText(), "W");
}

} // namespace
} // namespace WidgetTests
} // namespace JuceQuorvelLib
} // namespace Quorvel
