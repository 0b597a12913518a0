// A panel with one of each of the pin, voice boards, label, waveform, ruler,
// hover knob and spinner, built by the UI builder from its tags over the test
// instrument's parameters and shown on the test's X server: each reacts to
// its parameters and to the mouse as a user would see it.

#include "../PanelWidgetTestSupport.h"
#include "../PanelWidgetsFixture.h"
#include "PanelsSupport.h"

#include "widgets/controls/HoverableSlider.h"
#include "widgets/panels/ParamLabel.h"
#include "widgets/controls/Spinner.h"
#include "widgets/panels/TimeRuler.h"
#include "widgets/panels/VoiceModulator.h"
#include "widgets/panels/WaveformDisplay.h"
#include "widgets/panels/XYParameterPin.h"

#include "CSingleton.h"
#include "DeclarativeUI/SignalInfo.h"
#include "Resources.h"
#include "UiSupport/MessageLoop.h"

#include <boost/any.hpp>
#include <gtest/gtest.h>

#include <functional>

using namespace Quorvel;
using namespace Quorvel::JuceQuorvelLib;
using PanelWidgetTests::MouseAt;
using PanelWidgetTests::Render;

namespace
{
// Parameter ids of the test instrument: Cutoff 1, Resonance 2, Skin 7, Size 8,
// Osc1Level 11, Osc2Level 12, Osc3Level 13.
const char* const kPanel = R"(
<smartcomponent title="Pad" x="0" y="0" w="200" h="100">
  <xyparameterpin title="Pin" x="0" y="0" w="20" h="20">
    <multiple_params param="Cutoff"/><multiple_params param="Resonance"/>
  </xyparameterpin>
</smartcomponent>
<voicemodulator title="Voices" x="0" y="110" w="200" h="20" param="Size" active-color="FFFF8000">
  <smartcomponent title="Board0" x="0" y="0" w="50" h="20"/>
  <smartcomponent title="Board1" x="50" y="0" w="50" h="20"/>
  <smartcomponent title="Board2" x="100" y="0" w="50" h="20"/>
  <smartcomponent title="Board3" x="150" y="0" w="50" h="20"/>
</voicemodulator>
<param-label title="Frequency" x="210" y="0" w="100" h="20" param="Osc1Level" min-val="20" max-val="20000" unit="Hz"/>
<waveformdisplay title="Wave" x="210" y="30" w="160" h="60" wave-color="FF20A0E0">
  <multiple_params param="Osc2Level" title="WaveForm"/><multiple_params param="Osc3Level" title="Phase"/>
</waveformdisplay>
<smartcomponent title="Timeline" x="0" y="140" w="200" h="50">
  <timeruler title="Ruler" x="0" y="0" w="200" h="50" max_time="10" ruler_height="20" zoom_reset="1"/>
</smartcomponent>
<hoverable_knob title="Knob" x="210" y="100" w="64" h="64" param="Skin" image="knob_48.png" image-nb="4" hover-image="halo_64.png"/>
<spinner title="Busy" x="330" y="0" w="20" h="20" period="1"/>
)";

class PanelWidgetsIIBuildTest : public WidgetTesting::PanelWidgetsFixture
{
protected:
    void SetUp() override
    {
        PanelWidgetsFixture::SetUp();
        CSingleton<Resources>::getInstance()->AddNewResourcesPath (folder.path() + "/");
        ASSERT_TRUE (PanelTests::WriteKnobStrip (folder.file ("knob_48.png"), 4, 48, juce::Colour (0xFF3070C0)));
        ASSERT_TRUE (PanelTests::WriteKnobStrip (folder.file ("halo_64.png"), 4, 64, juce::Colour (0xFFE08020)));
        for (unsigned id : {1u, 2u, 7u, 8u, 11u, 12u, 13u})
            table.values[id] = 0.0f;
    }

    /** A parameter change as the host makes it: the value, then the element's update. */
    void change (DeclarativeUI::IViewControlled& view, unsigned id, float value)
    {
        table.values[id] = value;
        view.UpdateViewFromModel (id);
    }
};
} // namespace

TEST_F (PanelWidgetsIIBuildTest, EachElementFollowsItsParametersAndTheMouse)
{
    ASSERT_TRUE (Build (kPanel)) << log.GetText();
    PanelTests::ScreenWindow window (root);

    // The pin: (0.5, 0.25) in a 200 x 100 pad puts a 20 x 20 pin at (90, 60).
    auto* pin = Find<XYParameterPin> ("Pin");
    ASSERT_NE (pin, nullptr);
    table.values[1] = 0.5f;
    change (*pin, 2, 0.25f);
    EXPECT_EQ (pin->getPosition(), juce::Point<int> (90, 60));

    // The voice boards: Size at 1 lights the last board in the active colour, for 300 ms.
    auto* voices = Find<VoiceModulator> ("Voices");
    ASSERT_NE (voices, nullptr);
    auto* lastBoard = Find<DeclarativeUI::SmartComponent> ("Board3");
    ASSERT_NE (lastBoard, nullptr);
    change (*voices, 8, 1.0f);
    EXPECT_TRUE (voices->IsBoardLit (3));
    EXPECT_EQ (lastBoard->GetForegroundColour(), juce::Colour (0xFFFF8000));
    EXPECT_EQ (voices->GetTimerIntervalMs(), 300);
    EXPECT_TRUE (TestSupport::pumpUntil ([voices]
                                         { return ! voices->IsBoardLit (3); }));
    EXPECT_EQ (lastBoard->GetForegroundColour(), juce::Colours::transparentWhite);

    // The label: half of 20 to 20000.
    auto* label = Find<ParamLabel> ("Frequency");
    ASSERT_NE (label, nullptr);
    change (*label, 11, 0.5f);
    EXPECT_EQ (label->GetText(), "10010 Hz");

    // The waveform redraws for every shape.
    auto* wave = Find<WaveformDisplay> ("Wave");
    ASSERT_NE (wave, nullptr);
    juce::Image previous;
    for (int shape = 0; shape <= 4; ++shape)
    {
        change (*wave, 12, static_cast<float> (shape) / 4.0f);
        EXPECT_EQ (wave->GetShape(), shape);
        const auto drawn = Render (*wave);
        if (previous.isValid())
        {
            EXPECT_FALSE (TestSupport::ImageCompare::Compare (drawn, previous).matches) << "shape " << shape;
        }
        previous = drawn;
    }

    // The ruler: one drag event of 100 pixels down doubles the zoom; a double-click resets it.
    auto* ruler = Find<TimeRuler> ("Ruler");
    ASSERT_NE (ruler, nullptr);
    const juce::Point<float> start (20.0f, 5.0f);
    ruler->mouseDown (MouseAt (*ruler, start, start));
    ruler->mouseDrag (MouseAt (*ruler, start + juce::Point<float> (0.0f, 100.0f), start));
    ruler->mouseUp (MouseAt (*ruler, start + juce::Point<float> (0.0f, 100.0f), start));
    EXPECT_FLOAT_EQ (ruler->GetZoom(), 2.0f);
    EXPECT_EQ (ruler->getWidth(), 400);
    ruler->mouseDoubleClick (MouseAt (*ruler, start, start, {}, 2));
    EXPECT_FLOAT_EQ (ruler->GetZoom(), 1.0f);
    EXPECT_EQ (ruler->getBounds(), juce::Rectangle<int> (0, 0, 200, 50));

    // The knob switches strips under the mouse and refuses the corners outside its disc.
    auto* knob = Find<HoverableSlider> ("Knob");
    ASSERT_NE (knob, nullptr);
    EXPECT_FALSE (knob->hitTest (2, 2));
    EXPECT_TRUE (knob->hitTest (32, 32));
    knob->mouseEnter (MouseAt (*knob, 32.0f, 32.0f));
    EXPECT_EQ (knob->GetCurrentImageKey(), HoverableSlider::sTagAttribute_HoverImg);
    knob->mouseExit (MouseAt (*knob, 100.0f, 32.0f));
    EXPECT_EQ (knob->GetCurrentImageKey(), "image");

    // The spinner turns while shown and stops on "SetSpinning" 0.
    auto* spinner = Find<Spinner> ("Busy");
    ASSERT_NE (spinner, nullptr);
    EXPECT_TRUE (TestSupport::pumpUntil ([spinner]
                                         { return spinner->GetAngle() > 0.0f; }));
    DeclarativeUI::SignalInfo slot;
    ASSERT_TRUE (spinner->GetSlot (Spinner::sSlot_SetSpinning, slot));
    boost::any_cast<std::function<void (int)>> (slot.value) (0);
    EXPECT_FALSE (spinner->isTimerRunning());
    EXPECT_EQ (spinner->GetAngle(), 0.0f);
}

TEST_F (PanelWidgetsIIBuildTest, AMalformedElementFailsTheBuildWithItsReason)
{
    EXPECT_FALSE (Build (R"(<timeruler title="Ruler" x="0" y="0" w="200" h="50" ruler_height="20"/>)"));
    EXPECT_NE (log.GetText().find ("Time Ruler - undefined max time value"), std::string::npos) << log.GetText();
    EXPECT_FALSE (Build (R"(<param-label title="L" x="0" y="0" w="50" h="20" param="Cutoff" max-val="3"/>)"));
    EXPECT_NE (log.GetText().find ("Attribute (min-val) required not defined"), std::string::npos) << log.GetText();
    EXPECT_FALSE (Build (R"(<xyparameterpin title="P" x="0" y="0" w="20" h="20" param="Cutoff"/>)"));
    EXPECT_NE (log.GetText().find ("needs two parameters"), std::string::npos) << log.GetText();
}
