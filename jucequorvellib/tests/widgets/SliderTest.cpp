// The slider widgets against a recording fake of the plug-in side: what a
// gesture writes, and that every gesture is one closed edit.

#include "widgets/SliderTestSupport.h"

#include "CException.h"
#include "Resources.h"
#include "TestSupport/LogCapture.h"
#include "TestSupport/TemporaryFolder.h"
#include "TestSupport/ThrownMessage.h"
#include "UiSupport/KnobStrip.h"
#include "widgets/controls/DoubleSlider.h"
#include "widgets/controls/Slider.h"

#include <gtest/gtest.h>

#include <cmath>

namespace Quorvel
{
namespace JuceQuorvelLib
{
namespace SliderTests
{
// Fixture whose sliders write to a fake parameter side, p, which records begins, values and ends
// as text in order. Tests set p.values directly to play the model and read p.events to see what a
// gesture did.
class SliderTest : public ::testing::Test
{
protected:
    // JUCE must be running before the first component is made, and the generator must be in place
    // before Create is given shared.
    void SetUp() override
    {
        TestSupport::EnsureJuceGui();
        shared.mParamControllerGenerator = &generator;
    }

    // Builds a widget from markup in the order it needs: create, size, then
    // UpdateAfterChildrenLoading. Events recorded so far are dropped at the end, so a test sees
    // only its own gestures. The values in p are kept, which lets a test set the starting value
    // before calling this.
    template <class Widget = Slider>
    std::unique_ptr<Widget> make (const std::string& attributes, int w, int h, const std::string& element = "fader",
                                  const std::string& children = {})
    {
        Element e ("<" + element + " title=\"s\" " + attributes + ">" + children + "</" + element + ">");
        std::unique_ptr<Widget> slider (Widget::Create (e.node(), "s", midi, shared));
        slider->setSize (w, h);
        slider->UpdateAfterChildrenLoading();
        p.events.clear();
        return slider;
    }

    float value (unsigned id = 1) { return p.values[id]; }

    Parameters p;
    // Built from p, so p has to stay declared above it: members are initialised in declaration
    // order.
    Generator generator{p};
    NoAssignments midi;
    DeclarativeUI::SShared shared;
    TestSupport::LogCapture log;
};

TEST_F (SliderTest, AttributesAreReadAsTheElementWritesThem)
{
    // warns says whether reading the attributes adds to the log. The line count is compared before
    // and after, so earlier warnings do not matter.
    struct Case
    {
        std::string attributes;
        int style;
        int frames;
        bool warns;
    };
    // An unknown style falls back to the rotary knob with a warning. The frame count comes from
    // the "_64" ending of the file name or from image-nb. A fader may do without one, and the
    // underscore in the folder "a_b" is not taken for a count.
    const Case cases[] = {
        {"style=\"kRotaryKnob\"", Slider::kRotaryKnob, 0, false},
        {"style=\"kSpinner\"", Slider::kRotaryKnob, 0, true},
        {"style=\"kDraggableIcon\"", Slider::kDraggableIcon, 0, false},
        {"style=\"kHorizontalFaderAndBar\" image=\"bitmap/knob_64.png\"", Slider::kHorizontalFaderAndBar, 64, false},
        {"style=\"kVerticalFader\" image=\"bitmap/knob.png\"", Slider::kVerticalFader, 0, false},
        {"style=\"kVerticalBar\" image=\"a_b/cursor\" image-nb=\"12\"", Slider::kVerticalBar, 12, false},
    };
    for (const auto& c : cases)
    {
        Element e ("<knob param=\"1\" " + c.attributes + "/>");
        const auto before = log.GetLines().size();
        const auto attributes = Slider::GetSliderAttribute (e.node(), shared);
        EXPECT_EQ (attributes.style, c.style) << c.attributes;
        EXPECT_EQ (attributes.frameCount, c.frames) << c.attributes;
        EXPECT_EQ (log.GetLines().size() > before, c.warns) << c.attributes;
    }

    // A knob needs its frame count; a name without one does not give it.
    Element knob ("<knob param=\"1\" image=\"bitmap/knob.png\"/>");
    EXPECT_THROW (Slider::GetSliderAttribute (knob.node(), shared), CException);
    // The two ends of a mapping belong together: giving only one is refused.
    Element halfMapping ("<knob param=\"1\" mapping-min=\"0\"/>");
    EXPECT_THROW (Slider::GetSliderAttribute (halfMapping.node(), shared), CException);
    Element badFlag ("<knob param=\"1\" circular=\"yes\"/>");
    EXPECT_THROW (Slider::GetSliderAttribute (badFlag.node(), shared), CException);
    // A frame count in the file name too long for a whole number is the element's error.
    Element hugeSuffix ("<knob title=\"Drive\" param=\"1\" image=\"bitmap/knob_123456789012.png\"/>");
    const std::string error = TestSupport::thrownMessage ([&]
                                                          { Slider::GetSliderAttribute (hugeSuffix.node(), shared); });
    // rfind with position 0 can match only at the very start, so this checks that the message
    // begins with the text and allows more after it.
    EXPECT_EQ (error.rfind ("knob \"Drive\": attribute image: \"bitmap/knob_123456789012.png\" has the frame count "
                            "123456789012, out of range for a whole number",
                            0),
               0u)
        << error;

    // A width outside 0 to 1 is replaced by 1 rather than moved to the nearer end: -0.2 gives 1.0
    // too, not 0.
    for (const char* width : {"1.5", "-0.2"})
        EXPECT_EQ (make (std::string ("param=\"1\" inner-width=\"") + width + "\"", 40, 100)->GetInnerWidth(), 1.0f);

    // "knob" and "fader" are the same widget.
    auto a = make ("param=\"1\" style=\"kVerticalBar\" circular=\"1\"", 40, 100, "knob");
    auto b = make ("param=\"1\" style=\"kVerticalBar\" circular=\"1\"", 40, 100, "fader");
    EXPECT_EQ (a->GetStyle(), b->GetStyle());
}

TEST_F (SliderTest, WrittenValuesAreQuantisedOrRoundedAsShown)
{
    p.items[1] = 5;
    auto discrete = make ("param=\"1\"", 40, 100);
    // Five items give the values 0, 0.25, 0.5, 0.75 and 1, but the input is cut into equal fifths:
    // 0.19 * 5 = 0.95 is still in the first fifth and gives 0. Rounding to the nearest quarter
    // would give 0.25.
    for (const auto& [in, out] : std::vector<std::pair<float, float>>{{0.5f, 0.5f}, {0.99f, 1.0f}, {0.19f, 0.0f}})
    {
        discrete->SetValue (in);
        EXPECT_FLOAT_EQ (value(), out) << in;
    }
    // Makes parameter 1 continuous again; otherwise the rounding checks below would see the five
    // steps.
    p.items.clear();

    auto rounded = make ("param=\"1\" mapping-min=\"0\" mapping-max=\"100\" mapping-precision=\"2\" "
                         "mapping-precision-finetune=\"3\"",
                         40, 100);
    rounded->SetFineTuneOffset (0.0f);
    // Rounding happens on the mapped value: 0.123456 is 12.3456 on the 0 to 100 scale, becomes
    // 12.35 at two decimals and is written as 0.1235.
    rounded->SetValue (0.123456f);
    EXPECT_NEAR (value(), 0.1235f, 1e-6f);
    rounded->SetFineTuneOffset (0.003f);
    // The expected 0.12353 is 12.353 on the mapped scale: the coarse 12.35 plus the offset 0.003.
    // Rounding the raw value to three decimals would give 12.346 instead.
    rounded->SetValue (0.123456f);
    EXPECT_NEAR (value(), 0.12353f, 1e-6f);

    // The text follows the automatic precision.
    auto text = make ("param=\"1\" mapping-min=\"0\" mapping-max=\"500\"", 40, 100);
    // The decimals shrink as the number grows, keeping three digits: 0.001 * 500 = 0.5 shows
    // "0.500", 5.25 keeps two decimals, 42.25 becomes "42.3" and 250.4 becomes "250". Zero is
    // shown with two decimals.
    for (const auto& [v, shown] :
         std::vector<std::pair<float, std::string>>{{0.001f, "0.500"}, {0.0105f, "5.25"}, {0.0845f, "42.3"}, {0.5008f, "250"}, {0.0f, "0.00"}})
    {
        p.values[1] = v;
        EXPECT_EQ (text->GetMappedValue (0), shown) << v;
    }

    // Reversed: the view is the other end.
    p.values[1] = 0.25f;
    auto reversed = make ("param=\"1\" style-reverse=\"1\"", 40, 100);
    EXPECT_FLOAT_EQ (reversed->GetValue (0), 0.75f);
}

TEST_F (SliderTest, DragsCoverTheRangeOverTheirDistance)
{
    struct Case
    {
        const char* name;
        std::string attributes;
        int w, h;
        float start, dx, dy;
        int mods;
        int items;
        float expected;
    };
    // An upward drag has a negative dy and raises the value. The normal travel is 250 pixels
    // whatever the widget's size: 125 / 250 adds 0.5. Fine-tuning makes 40 pixels worth 0.01
    // instead of 0.16. With follow-mouse the travel is the height, so 100 of 200 adds 0.5. A
    // circular knob wraps: 0.9 + 0.2 ends at 0.1, and 0.25 - 0.5 at 0.75. The discrete fader
    // travels twice its height, 80 of 160.
    const Case cases[] = {
        {"fader, half the travel", "style=\"kVerticalFader\"", 40, 200, 0.2f, 0, -125, kNone, 0, 0.7f},
        {"fader, past the end", "style=\"kVerticalFader\"", 40, 200, 0.2f, 0, -300, kNone, 0, 1.0f},
        {"ctrl fine-tunes", "style=\"kVerticalFader\"", 40, 200, 0.5f, 0, -40, kCtrl, 0, 0.51f},
        {"right button fine-tunes", "style=\"kVerticalFader\"", 40, 200, 0.5f, 0, -40, kRight, 0, 0.51f},
        {"fine-tune off", "style=\"kVerticalFader\" fine-tune=\"0\"", 40, 200, 0.5f, 0, -40, kCtrl, 0, 0.66f},
        {"follow mouse", "style=\"kVerticalFader\" follow-mouse=\"1\"", 40, 200, 0.2f, 0, -100, kNone, 0, 0.7f},
        {"follow mouse ignored on text", "style=\"kDraggableText\" follow-mouse=\"1\"", 40, 200, 0.2f, 0, -125, kNone,
         0, 0.7f},
        {"horizontal", "style=\"kHorizontalBar\"", 200, 20, 0.2f, 50, 0, kNone, 0, 0.4f},
        {"circular over the top", "style=\"kRotaryKnob\" circular=\"1\"", 48, 48, 0.9f, 0, -50, kNone, 0, 0.1f},
        {"circular under the bottom", "style=\"kRotaryKnob\" circular=\"1\"", 48, 48, 0.25f, 0, 125, kNone, 0, 0.75f},
        {"discrete fader, twice its height", "style=\"kVerticalFader\"", 20, 80, 0.0f, 0, -80, kNone, 5, 0.5f},
    };
    // A designer follows drags with "gui_event" at notice; the trace must reach that level.
    TestSupport::LogCapture::EnableCategory ("gui_event", eLogNotice);
    for (const auto& c : cases)
    {
        log.Clear();
        // Emptied for each case so that a discrete parameter does not carry over into the next
        // one. Items and start value are set before the slider is made.
        p.items.clear();
        if (c.items > 0)
            p.items[1] = c.items;
        p.values[1] = c.start;
        auto slider = make ("param=\"1\" " + c.attributes, c.w, c.h);
        drag (*slider, slider->getLocalBounds().getCentre().toFloat(), c.dx, c.dy, c.mods);
        EXPECT_NEAR (value(), c.expected, 2e-4f) << c.name;
        EXPECT_TRUE (p.balanced()) << c.name;
        ASSERT_FALSE (p.events.empty()) << c.name;
        // Balance alone would also hold if a value were written outside the edit; a begin at the
        // very front and an end at the very back rule that out here.
        EXPECT_EQ (p.events.front(), "begin 1") << c.name;
        EXPECT_EQ (p.events.back(), "end 1") << c.name;
        EXPECT_TRUE (log.Contains ("gui_event", "notice", "Slider::MouseDrag mGuiOldValueNormalized="))
            << c.name << "\n"
            << log.GetText();
    }
}

TEST_F (SliderTest, APressJumpsOnlyOutsideTheCursor)
{
    // At 0.5 the cursor is centred on y = 100 and, being 20 high, covers 90 to 110. A press at 108
    // lands on it and changes nothing. One at 112 misses it, and the value jumps to 1 - 112 / 200
    // = 0.44.
    for (const auto& [y, expected] : std::vector<std::pair<float, float>>{{108.0f, 0.5f}, {112.0f, 0.44f}})
    {
        p.values[1] = 0.5f;
        auto fader = make ("param=\"1\" style=\"kVerticalFader\" fader-cursor-size=\"20\"", 40, 200);
        fader->mouseDown (mouseAt (*fader, {20.0f, y}, {20.0f, y}, kNone));
        fader->mouseUp (mouseAt (*fader, {20.0f, y}, {20.0f, y}, kNone, false));
        EXPECT_NEAR (value(), expected, 1e-5f) << y;
        EXPECT_TRUE (p.balanced());
    }
    // Without a cursor size a press never moves the value.
    p.values[1] = 0.5f;
    auto plain = make ("param=\"1\" style=\"kVerticalFader\"", 40, 200);
    // A jump to this point would give about 0.05, far from 0.5, so a stray write would not go
    // unnoticed.
    plain->mouseDown (mouseAt (*plain, {20.0f, 190.0f}, {20.0f, 190.0f}, kNone));
    plain->mouseUp (mouseAt (*plain, {20.0f, 190.0f}, {20.0f, 190.0f}, kNone, false));
    EXPECT_EQ (p.writes().size(), 0u);
}

TEST_F (SliderTest, TheAutomaticResetGlidesInTenMillisecondStepsAsOneEdit)
{
    p.values[1] = 1.0f;
    auto knob = make ("param=\"1\" automatic-reset-ms=\"95\"", 48, 48, "knob");
    const auto centre = knob->getLocalBounds().getCentre().toFloat();
    // A press and release without movement is enough to start the glide, because the value 1
    // differs from the value it returns to.
    knob->mouseDown (mouseAt (*knob, centre, centre, kNone));
    knob->mouseUp (mouseAt (*knob, centre, centre, kNone, false));
    auto& timer = knob->GetTimerReset();
    std::vector<int> intervals;
    // The test calls the timer callback itself, so no real time passes. The interval is read
    // before each callback because the last step has a different one.
    while (timer.IsGliding())
    {
        intervals.push_back (timer.GetStepInterval());
        timer.timerCallback();
    }
    // The 95 milliseconds are split into nine steps of 10 and a rest of 5. The value still falls
    // by the same tenth each time, the short last step included, and lands exactly on 0.
    EXPECT_EQ (intervals, (std::vector<int>{10, 10, 10, 10, 10, 10, 10, 10, 10, 5}));
    EXPECT_EQ (p.writes(), (std::vector<std::string>{"1=0.90000", "1=0.80000", "1=0.70000", "1=0.60000", "1=0.50000", "1=0.40000", "1=0.30000", "1=0.20000", "1=0.10000", "1=0.00000"}));
    EXPECT_TRUE (p.balanced());
    EXPECT_EQ (p.events.back(), "end 1");

    // Shorter than a step: one step of that length.
    p.values[1] = 1.0f;
    p.resets[1] = 0.25f;
    // The glide now ends at the parameter's own reset value, 0.25, and its single step must reach
    // it in full.
    auto quick = make ("param=\"1\" automatic-reset-ms=\"5\"", 48, 48, "knob");
    quick->mouseDown (mouseAt (*quick, centre, centre, kNone));
    quick->mouseUp (mouseAt (*quick, centre, centre, kNone, false));
    EXPECT_EQ (quick->GetTimerReset().GetStepInterval(), 5);
    quick->GetTimerReset().timerCallback();
    EXPECT_FALSE (quick->GetTimerReset().IsGliding());
    EXPECT_FLOAT_EQ (value(), 0.25f);
    EXPECT_TRUE (p.balanced());

    // A press during a glide closes the glide's edit before its own begins.
    p.values[1] = 1.0f;
    quick->mouseDown (mouseAt (*quick, centre, centre, kNone));
    quick->mouseUp (mouseAt (*quick, centre, centre, kNone, false));
    // No callback has run since the release, so the glide is still open here. Beginning the new
    // edit without ending the old one would nest two begins.
    quick->mouseDown (mouseAt (*quick, centre, centre, kNone));
    quick->mouseUp (mouseAt (*quick, centre, centre, kNone, false));
    // The second release has started another glide. Destroying the knob in the middle of it must
    // end that edit as well, or the balance check fails.
    quick.reset();
    EXPECT_TRUE (p.balanced());
}

TEST_F (SliderTest, ADoubleClickResetsOrKeepsTheShownValueWithCtrl)
{
    p.values[1] = 0.12345f;
    p.resets[1] = 0.5f;
    auto knob = make ("param=\"1\" mapping-min=\"0\" mapping-max=\"100\" mapping-precision=\"2\" "
                      "mapping-precision-finetune=\"4\"",
                      48, 48, "knob");
    const juce::Point<float> centre (24.0f, 24.0f);
    // The stored value is 12.345 on the mapped scale and is shown with two decimals, so 12.35 is
    // written. The fine-tune precision of 4 would have left it as it was.
    knob->mouseDoubleClick (mouseAt (*knob, centre, centre, kCtrl, false, 2));
    EXPECT_NEAR (value(), 0.1235f, 1e-6f) << "Ctrl keeps the value at the shown precision";
    knob->mouseDoubleClick (mouseAt (*knob, centre, centre, kNone, false, 2));
    EXPECT_FLOAT_EQ (value(), 0.5f);
    // Each double click is an edit of its own with exactly one write, and the first is closed
    // before the second begins.
    EXPECT_EQ (p.events, (std::vector<std::string>{"begin 1", "1=0.12350", "end 1", "begin 1", "1=0.50000", "end 1"}));
}

TEST_F (SliderTest, ADisabledSliderBeginsNothingButEndsWhatItBegan)
{
    p.values[1] = 0.5f;
    auto fader = make ("param=\"1\" style=\"kVerticalFader\"", 40, 200);
    fader->setEnabled (false);
    // Neither a begin nor a write may appear: the press is refused as a whole, not just the change
    // of value.
    drag (*fader, {20.0f, 100.0f}, 0, -100);
    EXPECT_TRUE (p.events.empty());

    // Disabled in the middle of a drag: the edit that began still ends.
    fader->setEnabled (true);
    const juce::Point<float> from (20.0f, 100.0f);
    fader->mouseDown (mouseAt (*fader, from, from, kNone));
    // Begins the edit and moves up 50 of 250 pixels, from 0.5 to 0.7.
    fader->mouseDrag (mouseAt (*fader, from, from.translated (0.0f, -50.0f), kNone));
    fader->setEnabled (false);
    // This move would lead to 0.9 but is ignored because the slider is disabled by now. The
    // release after it must still send the end, and the value stays at 0.7.
    fader->mouseDrag (mouseAt (*fader, from, from.translated (0.0f, -100.0f), kNone));
    fader->mouseUp (mouseAt (*fader, from, from.translated (0.0f, -100.0f), kNone, false));
    EXPECT_TRUE (p.balanced());
    EXPECT_EQ (p.events.back(), "end 1");
    EXPECT_NEAR (value(), 0.7f, 1e-5f);
}

TEST_F (SliderTest, DegenerateGeometryDrawsAndWritesNothing)
{
    // Starts fully transparent, so a single painted pixel shows up as an alpha other than 0.
    juce::Image canvas (juce::Image::ARGB, 8, 8, true);
    // The style values must be consecutive and in the order of names, which is indexed by them. A
    // style added to the enum has to be added to the table at the same place.
    for (int style = Slider::kRotaryKnob; style <= Slider::kDraggableIcon; ++style)
    {
        static const char* names[] = {"kRotaryKnob", "kVerticalFader", "kVerticalBar",
                                      "kVerticalFaderAndBar", "kHorizontalFader", "kHorizontalBar",
                                      "kHorizontalFaderAndBar", "kDraggableText", "kDraggableIcon"};
        // The colours give each style something to paint, and follow-mouse ties the travel to the
        // widget's size, which is 0 by 0 here. A drag then has no length to be divided by and must
        // write nothing.
        auto slider = make (std::string ("param=\"1\" bg-color=\"FFFF0000\" fg-color=\"FF00FF00\" style=\"")
                                + names[style] + "\" follow-mouse=\"1\"",
                            0, 0);
        slider->setColour (0, juce::Colours::red);
        {
            juce::Graphics g (canvas);
            slider->cpaint (g);
        }
        drag (*slider, {0.0f, 0.0f}, 30, -30);
        EXPECT_EQ (p.writes().size(), 0u) << names[style];
        EXPECT_TRUE (p.balanced()) << names[style];
    }
    for (int x = 0; x < 8; ++x)
        for (int y = 0; y < 8; ++y)
            ASSERT_EQ (canvas.getPixelAt (x, y).getAlpha(), 0);

    // A mapping of one value, or a value that is not a number, writes nothing.
    auto flat = make ("param=\"1\" mapping-min=\"5\" mapping-max=\"5\" mapping-precision=\"2\"", 40, 200);
    drag (*flat, {20.0f, 100.0f}, 0, -50);
    EXPECT_EQ (p.writes().size(), 0u);
    auto plain = make ("param=\"1\"", 40, 200);
    // Values that are not finite are dropped before an edit reaches the parameter side; clamping
    // infinity to 1 would count as a write.
    plain->SetValue (std::nanf (""));
    plain->SetValue (std::numeric_limits<float>::infinity());
    EXPECT_EQ (p.writes().size(), 0u);
}

TEST_F (SliderTest, SavedStateRestoresTheNumberItBeginsWith)
{
    auto slider = make ("param=\"1\"", 40, 200);
    struct Case
    {
        const char* text;
        bool accepted;
    };
    // Reading stops after the leading number, so "0.5x" and blanks around it are accepted, while
    // "x0.5" has no number at its start. "nan" and "inf" are refused as not finite, and "1e99" is
    // too large for a float.
    for (const auto& c : {Case{"0.500000", true}, Case{"0.5x", true}, Case{" 0.5 ", true}, Case{"abc", false},
                          Case{"x0.5", false}, Case{"", false}, Case{"nan", false}, Case{"inf", false},
                          Case{"1e99", false}})
    {
        p.events.clear();
        // A start value other than 0.5 is what separates a refused text, which must leave 0.1
        // alone, from an accepted one.
        p.values[1] = 0.1f;
        EXPECT_EQ (slider->SetStateProperties ({{"name", "s"}, {"slidervalue", c.text}}), c.accepted) << c.text;
        EXPECT_FLOAT_EQ (value(), c.accepted ? 0.5f : 0.1f) << c.text;
    }
    // A state without the "slidervalue" entry is refused rather than read as 0.
    EXPECT_FALSE (slider->SetStateProperties ({{"name", "s"}}));
    p.values[1] = 0.25f;
    EXPECT_EQ (slider->GetStateProperties().at ("slidervalue"), "0.250000");
}

TEST_F (SliderTest, TypedValuesAreOneEditAndBadTextChangesNothing)
{
    p.values[1] = 0.5f;
    auto text = make ("param=\"1\" style=\"kDraggableText\" type-value=\"1\"", 60, 20);
    const juce::Point<float> centre (30.0f, 10.0f);
    // With type-value="1" a double click opens the text editor instead of resetting, filled with
    // the value as it is displayed.
    text->mouseDoubleClick (mouseAt (*text, centre, centre, kNone, false, 2));
    ASSERT_NE (text->GetTextEditor(), nullptr);
    EXPECT_TRUE (text->GetTextEditor()->isVisible());
    EXPECT_EQ (text->GetTextEditor()->getText().toStdString(), "0.500");

    text->GetTextEditor()->setText ("0.25");
    // The editor's callback is called directly, so no keyboard focus is needed. It must write the
    // number, close the edit and hide the editor.
    text->textEditorReturnKeyPressed (*text->GetTextEditor());
    EXPECT_FLOAT_EQ (value(), 0.25f);
    EXPECT_FALSE (text->GetTextEditor()->isVisible());
    EXPECT_TRUE (p.balanced());

    text->mouseDoubleClick (mouseAt (*text, centre, centre, kNone, false, 2));
    // The text holds characters that may occur in a number but no digit. Nothing is written, so
    // 0.25 stays, and the editor closes all the same.
    text->GetTextEditor()->setText ("-.");
    text->textEditorReturnKeyPressed (*text->GetTextEditor());
    EXPECT_FLOAT_EQ (value(), 0.25f);
    EXPECT_FALSE (text->GetTextEditor()->isVisible());

    // Without "type-value" a resetable parameter resets on a double click.
    p.resets[1] = 0.75f;
    auto resetting = make ("param=\"1\" style=\"kDraggableText\"", 60, 20);
    resetting->mouseDoubleClick (mouseAt (*resetting, centre, centre, kNone, false, 2));
    EXPECT_FLOAT_EQ (value(), 0.75f);
    // The editor object exists without type-value too; it just must not be shown.
    EXPECT_FALSE (resetting->GetTextEditor()->isVisible());
    EXPECT_TRUE (p.balanced());
}

TEST_F (SliderTest, TheDoubleSliderEditsItsSecondParameterWithShift)
{
    p.values[1] = 0.2f;
    p.values[2] = 0.2f;
    p.resets[1] = 0.1f;
    p.resets[2] = 0.3f;
    // The order of the children decides the index: parameter 1 is index 0, the one shown at rest,
    // and parameter 2 is index 1.
    auto both = make<DoubleSlider> ("style=\"kRotaryKnob\" follow-mouse=\"1\"", 48, 48, "double_knob",
                                    "<multiple_params param=\"1\"/><multiple_params param=\"2\"/>");
    const auto centre = both->getLocalBounds().getCentre().toFloat();

    // 125 of 250 pixels add 0.5. Had follow-mouse counted, the travel would be the 48 pixels of
    // the knob and the value would stop at 1.
    drag (*both, centre, 0, -125);
    EXPECT_NEAR (value (1), 0.7f, 1e-4f) << "plain drags ignore follow-mouse: 250 px";
    EXPECT_FLOAT_EQ (value (2), 0.2f);

    // Shift sends the drag to parameter 2: 50 / 250 lifts it from 0.2 to 0.4 while the first keeps
    // its 0.7.
    drag (*both, centre, 0, -50, kShift);
    EXPECT_NEAR (value (2), 0.4f, 1e-4f);
    EXPECT_NEAR (value (1), 0.7f, 1e-4f);
    EXPECT_EQ (both->GetViewedIndex(), 0) << "after the release it shows the first again";

    // On a plain slider the right button fine-tunes; here it selects the second parameter at full
    // speed, so 25 / 250 adds 0.1.
    drag (*both, centre, 0, -25, kRight);
    EXPECT_NEAR (value (2), 0.5f, 1e-4f) << "the right button edits the second, at 250 px without Ctrl";
    EXPECT_TRUE (p.balanced());

    p.events.clear();
    both->mouseDoubleClick (mouseAt (*both, centre, centre, kNone, false, 2));
    EXPECT_FLOAT_EQ (value (1), 0.1f);
    EXPECT_FLOAT_EQ (value (2), 0.3f);
    // A double click without modifiers resets both parameters as two separate edits, the second
    // beginning only after the first has ended.
    EXPECT_EQ (p.events, (std::vector<std::string>{"begin 1", "1=0.10000", "end 1", "begin 2", "2=0.30000", "end 2"}));
    EXPECT_EQ (both->GetViewedIndex(), 0);
}

TEST_F (SliderTest, AKnobAtItsFramesSizeLooksExactlyLikeItsWholeFrameBlended)
{
    // A strip whose frames have a transparent border, drawn over a busy background.
    TestSupport::TemporaryFolder folder;
    // The file name matters: its "_8" ending tells the knob the number of frames, as no image-nb
    // is given.
    ASSERT_TRUE (TestSupport::WriteKnobStrip (folder.file ("knob_8.png"), 8, 64));
    // The folder belongs to a singleton shared by the whole process, so it is destroyed at the end
    // to keep the temporary path from later tests.
    CSingleton<Resources>::getInstance()->SetResourcesFolder (folder.path());
    auto knob = make ("param=\"1\" image=\"knob_8.png\"", 64, 64, "knob");
    const auto background = [] (juce::Graphics& g)
    {
        g.setGradientFill (juce::ColourGradient (juce::Colours::red, 0.0f, 0.0f, juce::Colours::blue, 64.0f, 64.0f, false));
        g.fillAll();
    };
    // The two ends and a value between them, so the first and last frames are both covered.
    for (const float v : {0.0f, 0.4f, 1.0f})
    {
        p.values[1] = v;
        // Setting p.values does not notify the knob. Without this call it would go on painting the
        // frame of the previous value.
        knob->UpdateViewFromModel (1);
        juce::Image painted (juce::Image::ARGB, 64, 64, true);
        juce::Image expected (juce::Image::ARGB, 64, 64, true);
        {
            juce::Graphics g (painted);
            background (g);
            knob->paintEntireComponent (g, false);
        }
        {
            juce::Graphics g (expected);
            background (g);
            // The frame number is taken from the knob itself, so this test checks how a frame is
            // painted, not which one is chosen for a value.
            const auto frame = knob->GetImageFromStrip (Slider::sImageKey, static_cast<unsigned> (knob->GetCurrentFrame()));
            ASSERT_TRUE (frame.isValid());
            // Source and target are both 64 by 64, so nothing is scaled and the comparison can
            // demand identical pixels.
            g.drawImage (frame, 0, 0, 64, 64, 0, 0, 64, 64, false);
        }
        // Differences are counted and checked once per value; an expectation per pixel could
        // report up to 4096 failures.
        int differing = 0;
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x)
                differing += painted.getPixelAt (x, y) != expected.getPixelAt (x, y) ? 1 : 0;
        EXPECT_EQ (differing, 0) << v;
    }
    CSingleton<Resources>::destroyInstance();
}

} // namespace SliderTests
} // namespace JuceQuorvelLib
} // namespace Quorvel
