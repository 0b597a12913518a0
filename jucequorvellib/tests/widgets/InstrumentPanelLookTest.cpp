// How the instrument panel widgets look: one rendering per family, compared
// with PNG references beside this test (TF_UPDATE_REFERENCES=1 rewrites them).

#include "PanelWidgetTestSupport.h"
#include "ReferencePicture.h"

#include "widgets/panels/GalaxyScreen.h"
#include "widgets/panels/GraduationComponent.h"
#include "widgets/panels/Joystick.h"
#include "widgets/panels/MatrixHighlight.h"
#include "widgets/panels/MatrixLine.h"
#include "widgets/panels/QuorvelXYController.h"
#include "widgets/panels/RangeSelector.h"
#include "widgets/panels/VocalFilterComponentXY.h"
#include "widgets/panels/WaveformViewer.h"

#include "AFont.h"
#include "CSingleton.h"
#include "Resources.h"
#include "TestSupport/TemporaryFolder.h"
#include "UiSupport/ImageCompare.h"
#include "UiSupport/JuceGui.h"
#include "UiSupport/MessageLoop.h"

#include <gtest/gtest.h>
#include <juce_audio_formats/juce_audio_formats.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <tuple>

using namespace Quorvel;
using namespace Quorvel::JuceQuorvelLib;
using namespace Quorvel::JuceQuorvelLib::PanelWidgetTests;
using WidgetTesting::Element;

namespace
{
const char* const kFreeFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

class InstrumentPanelLookTest : public PanelWidgetTest
{
protected:
    void SetUp() override
    {
        PanelWidgetTest::SetUp();
        // Makes the temporary folder a place where resources are looked up, so the XML in these
        // tests can name a generated picture by its bare file name, such as "handle.png".
        CSingleton<Resources>::getInstance()->AddNewResourcesPath (folder.path() + "/");
    }

    /** A font file of our own, so the labels do not depend on the fonts installed. */
    juce::Font sans (float height) const
    {
        // The static local reads the font file once, on first use, and later calls share the same
        // typeface at different heights.
        static const juce::Typeface::Ptr typeface = []
        {
            juce::MemoryBlock data;
            juce::File (kFreeFont).loadFileAsData (data);
            return juce::Typeface::createSystemTypefaceFor (data.getData(), data.getSize());
        }();
        // Without the font file the default font is used instead of a null typeface. Labels then
        // depend on the machine, and the pictures with text may differ from their references.
        return typeface != nullptr ? juce::Font (typeface).withHeight (height) : juce::Font (height);
    }

    // Puts a generated picture into the temporary folder. The tests call it before creating the
    // widget that names the file.
    void writePicture (const std::string& name, int width, int height, const std::function<void (juce::Graphics&)>& paint)
    {
        // The last argument clears the image, so pixels that paint leaves alone stay transparent
        // in the PNG.
        juce::Image image (juce::Image::ARGB, width, height, true);
        {
            // The inner scope ends the Graphics before the image is saved, so that drawing is
            // complete when the pixels are read.
            juce::Graphics g (image);
            paint (g);
        }
        // A fatal assertion needs a function returning void, and it leaves only this helper; the
        // calling test carries on.
        ASSERT_TRUE (TestSupport::ImageCompare::WritePng (image, folder.file (name)));
    }

    /** Paints component at a place of g, clipped to its own size. */
    static void paintAt (juce::Graphics& g, juce::Component& component, juce::Point<int> at)
    {
        // Restores origin and clip on return. Without it a second call would be placed relative to
        // the first and clipped to that component's area.
        juce::Graphics::ScopedSaveState state (g);
        g.setOrigin (at);
        // Local bounds start at zero, so the clip is right only once the origin has moved.
        g.reduceClipRegion (component.getLocalBounds());
        // Passing true tells JUCE to ignore the component's own alpha level.
        component.paintEntireComponent (g, true);
    }

    static void expectLooksLike (const juce::Image& image, const std::string& name)
    {
        WidgetTesting::ExpectMatchesReference (image, "widgets/panel_references/" + name, "rendered/" + name);
    }

    TestSupport::TemporaryFolder folder;
    DeclarativeUI::FakeAssignments midi;
};
} // namespace

TEST_F (InstrumentPanelLookTest, GalaxyScreen)
{
    GalaxyScreen::SGalaxyScreenAttribute colours;
    colours.background = juce::Colour (0xFF102040);
    colours.axis = juce::Colour (0xFFE0F0FF);
    // Axes turned by 30 degrees.
    parameters[2] = std::cos (juce::MathConstants<float>::pi / 6.0f);
    // Parameters 2 and 3 carry a cosine and a sine rather than an angle, about 0.866 and 0.5 here.
    parameters[3] = std::sin (juce::MathConstants<float>::pi / 6.0f);
    GalaxyScreen screen ("Galaxy", colours, &parameters, {0, 1, 2, 3});
    screen.SetFont (sans (12.0f));
    screen.setSize (240, 200);
    // The widget is made by hand instead of by the builder, so this step has to be called
    // explicitly. It comes after the font and the size are set.
    screen.UpdateAfterChildrenLoading();
    // Feeds a curved path one point at a time, with an update after each. Parameter 0 stays within
    // 0.1 to 0.9 and parameter 1 within 0.2 to 0.8; the first point is 0.5 and about 0.59.
    for (int step = 0; step < 30; ++step)
    {
        const float t = static_cast<float> (step) * 0.2f;
        parameters[0] = 0.5f + 0.4f * std::sin (t);
        parameters[1] = 0.5f + 0.3f * std::sin (t * 1.5f + 0.3f);
        screen.UpdateViewFromModel (0);
    }
    expectLooksLike (Render (screen, juce::Colours::black), "galaxy_screen");
}

TEST_F (InstrumentPanelLookTest, Graduations)
{
    // Builds one scale from an attribute string. The Element is gone when the lambda returns while
    // the scale lives on, so whatever is needed from the XML must be read before then.
    const auto make = [this] (const std::string& attributes, int w, int h)
    {
        Element element ("<graduation " + attributes + "/>");
        std::unique_ptr<GraduationComponent> scale (GraduationComponent::Create (element.node(), "Scale", shared));
        scale->SetFont (sans (11.0f));
        scale->SetTextColour (juce::Colours::black);
        scale->setSize (w, h);
        scale->UpdateAfterChildrenLoading();
        return scale;
    };
    // From -24 to 24 in steps of 6 there are nine marks and eight gaps. With 8 pixels of padding
    // at both ends of 200, a gap is 184 / 8 = 23 pixels, which is above the minimum of 12.
    auto vertical = make ("mapping-min=\"-24\" mapping-max=\"24\" graduation-step=\"6\" min-distance=\"12\" padding=\"8\"", 50, 200);
    vertical->SetJustificationType (juce::Justification::centredLeft);
    auto horizontal = make ("style=\"left-to-right\" mapping-max=\"10\" graduation-step=\"1\" min-distance=\"20\" padding=\"10\"", 260, 20);
    horizontal->SetJustificationType (juce::Justification::centredBottom);

    // The sheet holds both scales without overlap: the vertical one covers x from 5 to 55, and the
    // horizontal one starts at 70 and ends at 330.
    juce::Image image (juce::Image::ARGB, 340, 210, true);
    juce::Graphics g (image);
    g.fillAll (juce::Colour (0xFFE8E8E8));
    paintAt (g, *vertical, {5, 5});
    paintAt (g, *horizontal, {70, 80});
    expectLooksLike (image, "graduations");
}

TEST_F (InstrumentPanelLookTest, JoystickFrames)
{
    // A strip of nine frames: a knob head at the cell's place on a 3 x 3 grid.
    writePicture ("stick_9.png", 60, 540,
                  [] (juce::Graphics& g)
                  {
                      for (int frame = 0; frame < 9; ++frame)
                      {
                          const float top = static_cast<float> (frame * 60);
                          g.setColour (juce::Colour (0xFF303030));
                          g.fillRoundedRectangle (2.0f, top + 2.0f, 56.0f, 56.0f, 8.0f);
                          g.setColour (juce::Colour (0xFFFFB000));
                          // The remainder picks the column and the quotient the row. Frame 5 is
                          // column 2, row 1, so its knob starts at x = 40 and at y = 24 within its
                          // cell, which is 324 in the strip.
                          g.fillEllipse (8.0f + static_cast<float> (frame % 3) * 16.0f,
                                         top + 8.0f + static_cast<float> (frame / 3) * 16.0f, 12.0f, 12.0f);
                      }
                  });
    // Neither a size nor image-nb is given, so the 60 by 60 asserted below, one ninth of the
    // strip's 540 pixels in height, has to come from the picture file.
    Element element ("<joystick image=\"stick_9.png\" param=\"0\"><multiple_params param=\"0\"/><multiple_params param=\"1\"/></joystick>");
    std::unique_ptr<Joystick> joystick (Joystick::Create (element.node(), "Stick", midi, shared));
    ASSERT_EQ (joystick->getWidth(), 60);
    ASSERT_EQ (joystick->getHeight(), 60);

    juce::Image image (juce::Image::ARGB, 200, 60, true);
    juce::Graphics g (image);
    g.fillAll (juce::Colour (0xFFE8E8E8));
    // Two opposite corners and the centre, so the three drawings should show clearly different
    // knob positions.
    const float values[][2] = {{0.0f, 1.0f}, {0.5f, 0.5f}, {1.0f, 0.0f}};
    for (int i = 0; i < 3; ++i)
    {
        parameters[0] = values[i][0];
        parameters[1] = values[i][1];
        // Both parameters are written before the one update. The joystick is painted at once in
        // each pass, which lets a single widget supply all three drawings, 70 pixels apart.
        joystick->UpdateViewFromModel (0);
        paintAt (g, *joystick, {i * 70, 0});
    }
    expectLooksLike (image, "joystick_frames");
}

TEST_F (InstrumentPanelLookTest, VocalFilterPadAndXYPad)
{
    VocalFilterComponentXY pad ("Vowel", {5, 6}, &parameters);
    pad.SetForegroundColour (juce::Colour (0xFF2080FF));
    pad.setSize (160, 160);
    pad.UpdateAfterChildrenLoading();
    // The drag ends 50 pixels right of the centre and 30 above it. Unequal distances make swapped
    // or mirrored axes visible in the picture.
    DragThrough (pad, {80.0f, 80.0f}, {{130.0f, 50.0f}});

    QuorvelXYController xy;
    xy.setSize (120, 120);
    xy.AddDot (new QuorvelDot(), 30, 40);
    xy.AddDot (new QuorvelDot(), 90, 100);

    juce::Image image (juce::Image::ARGB, 300, 170, true);
    juce::Graphics g (image);
    g.fillAll (juce::Colour (0xFF404850));
    paintAt (g, pad, {5, 5});
    paintAt (g, xy, {170, 20});
    expectLooksLike (image, "vocal_filter_and_xy_pads");
}

TEST_F (InstrumentPanelLookTest, MatrixWithHighlight)
{
    // The matrix lines ask for the image path "cell"; this picture and the next are the on and off
    // states that share that stem.
    writePicture ("cellOn.png", 20, 20,
                  [] (juce::Graphics& g)
                  {
                      g.setColour (juce::Colour (0xFF20C060));
                      g.fillEllipse (3.0f, 3.0f, 14.0f, 14.0f);
                  });
    writePicture ("cellOff.png", 20, 20,
                  [] (juce::Graphics& g)
                  {
                      g.setColour (juce::Colour (0xFF606060));
                      g.drawEllipse (4.0f, 4.0f, 12.0f, 12.0f, 2.0f);
                  });
    MatrixHighlight::SMatrixHighlightAttribute attributes;
    attributes.columnCount = 6;
    attributes.gridColour = juce::Colour (0xFF9090A0);
    attributes.highlightColour = juce::Colour (0xFFFF8000);
    MatrixHighlight highlight ("Matrix", attributes);
    highlight.setSize (160, 80);
    // Read as bits, each value uses only bits present in its mask. 0x2D has bits 0, 2, 3 and 5,
    // and 40 sets 3 and 5; 0x15 has bits 0, 2 and 4, and 16 sets 4.
    const char* masks[] = {"0x3F", "0x2D", "0x15", "0x3F"};
    const float values[] = {5.0f, 40.0f, 16.0f, 0.0f};
    for (int row = 0; row < 4; ++row)
    {
        // The value is in place before the line is created. Ids 20 to 23 give each row a parameter
        // of its own.
        parameters[static_cast<unsigned> (20 + row)] = values[row];
        Element element ("<matrixline param=\"" + std::to_string (20 + row) + "\" img-path=\"cell\" nb-column=\"6\" mask=\""
                         + masks[row] + "\"/>");
        auto* line = MatrixLine::Create (element.node(), "Row" + std::to_string (row), midi, shared);
        line->setBounds (0, row * 20, 160, 20);
        highlight.addAndMakeVisible (line);
        // Two registrations are made: addAndMakeVisible puts the line into the JUCE tree for
        // painting, and this call enters it among the element's own children.
        highlight.AddChildInMap (line);
        line->UpdateAfterChildrenLoading();
    }
    // The rows have finished their own loading step in the loop, so the parent runs its step last,
    // with the four children in place.
    highlight.UpdateAfterChildrenLoading();
    // The index counts from zero, so 2 is the third row. Six columns over 160 pixels are about
    // 26.7 wide, which puts x = 60 in the third column, and y = 10 is halfway down the row.
    auto& third = *highlight.GetChildByIdx (2);
    third.mouseEnter (MouseAt (third, 60.0f, 10.0f));
    third.mouseMove (MouseAt (third, 60.0f, 10.0f));
    expectLooksLike (Render (highlight, juce::Colour (0xFF202428)), "matrix_with_highlight");
}

TEST_F (InstrumentPanelLookTest, RangeSelectorOverKeys)
{
    writePicture ("handle.png", 8, 30,
                  [] (juce::Graphics& g)
                  {
                      g.setColour (juce::Colour (0xFF2060E0));
                      g.fillRect (0, 0, 8, 30);
                  });
    // With the position rule checked in the build test, value times width minus one, a width of
    // 281 puts these ends at 56 and 196.
    parameters[0] = 0.2f;
    parameters[1] = 0.7f;
    Element element ("<rangeselector param-id-start=\"0\" param-id-stop=\"1\" selector-img-path1=\"handle.png\" "
                     "selector-color=\"FFE03030\"/>");
    std::unique_ptr<RangeSelector> selector (RangeSelector::Create (element.node(), "Zone", shared));
    selector->setSize (281, 60);
    // The keys are plain rectangles here: the selector only needs the child's extent.
    struct Keys : DeclarativeUI::SmartComponent
    {
        using SmartComponent::SmartComponent;
        void cpaint (juce::Graphics& g) const override
        {
            g.fillAll (juce::Colours::white);
            g.setColour (juce::Colours::black);
            for (int x = 0; x < getWidth(); x += 20)
                g.drawVerticalLine (x, 0.0f, static_cast<float> (getHeight()));
            // Raised keys start 12 pixels into a white key and straddle the line to the next one.
            // Remainders 2 and 6 are skipped, which leaves the usual groups of two and three; the
            // last key, number 13, has remainder 6, so nothing crosses the right edge.
            for (int x = 12; x < getWidth(); x += 20)
                if ((x / 20) % 7 != 2 && (x / 20) % 7 != 6)
                    g.fillRect (x, 0, 12, 36);
        }
    };
    auto* keys = new Keys ("Zone_Child");
    // The width is 14 keys of 20 pixels plus one, so the closing line at x = 280 still falls
    // inside.
    keys->setBounds (0, 0, 281, 60);
    selector->addAndMakeVisible (keys);
    selector->AddChildInMap (keys);
    selector->UpdateAfterChildrenLoading();
    expectLooksLike (Render (*selector), "range_selector");
}

TEST_F (InstrumentPanelLookTest, WaveformViewer)
{
    // The files differ in length and in pitch, 8000 samples against 16000, so the two waveforms
    // can be told apart in the picture.
    for (const auto& [name, seconds, frequency] :
         {std::tuple<const char*, double, float>{"a.wav", 1.0, 0.004f}, {"b.wav", 2.0, 0.0015f}})
    {
        const juce::File file (folder.file (name));
        auto stream = file.createOutputStream();
        ASSERT_NE (stream, nullptr);
        juce::WavAudioFormat wav;
        // The writer takes over the stream, hence the release. It is destroyed at the end of each
        // pass, which completes and closes the file before the viewer opens it.
        std::unique_ptr<juce::AudioFormatWriter> writer (wav.createWriterFor (stream.release(), 8000.0, 1, 16, {}, 0));
        ASSERT_NE (writer, nullptr);
        const auto count = static_cast<int> (seconds * 8000.0);
        juce::AudioBuffer<float> buffer (1, count);
        for (int i = 0; i < count; ++i)
        {
            // Fades linearly from 1 towards 0, for instance 0.5 at sample 4000 of 8000. Samples
            // stay within -1 and 1, so the 16-bit file does not clip.
            const float envelope = 1.0f - static_cast<float> (i) / static_cast<float> (count);
            buffer.setSample (0, i, envelope * std::sin (static_cast<float> (i) * frequency));
        }
        ASSERT_TRUE (writer->writeFromAudioSampleBuffer (buffer, 0, count));
    }
    WaveformViewer viewer ("Waves");
    viewer.setSize (300, 80);
    viewer.FileChanged (folder.file ("a.wav"));
    viewer.AddWaveform (folder.file ("b.wav"));
    viewer.BoundsChanged();
    // Peaks may arrive through the message loop, so the loop is run until all are read. Rendering
    // earlier could picture a half-loaded viewer.
    ASSERT_TRUE (TestSupport::pumpUntil ([&viewer]
                                         { return viewer.AllPeaksRead(); }));
    // The index counts from zero, so this selects b.wav, which was added second.
    viewer.Select (1);
    expectLooksLike (Render (viewer, juce::Colour (0xFF181818)), "waveform_viewer");
}
