// A panel holding every instrument panel widget, built from UI XML by the
// builder and torn down again: each element is made by its tag, reads its
// parameters, and is freed exactly once (run it under AddressSanitizer too).

#include "WidgetTestSupport.h"

#include "widgets/panels/GalaxyScreen.h"
#include "widgets/panels/GraduationComponent.h"
#include "widgets/panels/InstrumentViewer.h"
#include "widgets/panels/Joystick.h"
#include "widgets/panels/MatrixHighlight.h"
#include "widgets/panels/MatrixLine.h"
#include "widgets/panels/RangeSelector.h"
#include "widgets/panels/VocalFilterComponentXY.h"
#include "widgets/panels/WaveformViewer.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace Quorvel
{
namespace JuceQuorvelLib
{
namespace WidgetTests
{
namespace
{
// The titles are the names that Find and the deletion counter use later, so renaming or adding an
// element here means updating the lookups and the list of thirteen names in the first test.
const char* const kPanel = R"(
<galaxy-screen title="Galaxy" x="0" y="0" w="100" h="50" axis-color="FFFFFFFF">
  <multiple_params param="Cutoff"/><multiple_params param="Resonance"/>
  <multiple_params param="Osc1Level"/><multiple_params param="Osc2Level"/>
</galaxy-screen>
<waveform_viewer title="Waves" x="100" y="0" w="100" h="50"/>
<instrument-viewer title="Viewer" x="200" y="0" w="100" h="50" attached_comp="Panel">
  <smartcomponent title="Panel" x="0" y="0" w="100" h="50">
    <smartcomponent title="Part" x="0" y="0" w="90" h="40"/>
  </smartcomponent>
</instrument-viewer>
<graduation title="Scale" x="300" y="0" w="30" h="100" style="bottom-to-top" min-distance="5"/>
<joystick title="Stick" x="0" y="60" w="50" h="50" image-nb="25">
  <multiple_params param="Osc1Level"/><multiple_params param="Osc2Level"/>
</joystick>
<vocalfilter title="Vowel" x="60" y="60" w="80" h="80">
  <multiple_params param="Cutoff"/><multiple_params param="Resonance"/>
</vocalfilter>
<matrixhighlight title="Matrix" x="150" y="60" w="100" h="40" columns="4" color="FF808080" hl-color="FFFF8000">
  <matrixline title="Row0" x="0" y="0" w="100" h="20" param="Mode" nb-column="4" mask="0xF"/>
  <matrixline title="Row1" x="0" y="20" w="100" h="20" param="Switch" nb-column="4" mask="0x5"/>
</matrixhighlight>
<rangeselector title="Zone" x="0" y="150" w="200" h="50" param-id-start="Osc3Level" param-id-stop="Size">
  <smartcomponent title="Zone_Child" x="0" y="0" w="200" h="50"/>
</rangeselector>
)";

/** Counts, by name, the elements that announce their end. */
struct DeletionCounter : DeclarativeUI::ISmartComponentListener
{
    DeletionCounter()
        : ISmartComponentListener ("deletions")
    {
    }
    void onSmartComponentClicked (SmartComponent*, const juce::MouseEvent&) override {}
    // A missing key starts at zero, so one announcement gives 1 and a second one for the same name
    // gives 2. Counting, rather than setting a flag, is what exposes a double announcement.
    void onSmartComponentDeleted (SmartComponent* element) override { ++deleted[element->getName().toStdString()]; }

    /** Listens to every element below component in the toolkit's tree (the viewer's panel lives in its viewport). */
    void WatchTree (juce::Component& component)
    {
        // Walks depth first and leaves out the component it was given, so calling it on the root
        // counts only what lies beneath the root.
        for (int i = 0; i < component.getNumChildComponents(); ++i)
        {
            auto* child = component.getChildComponent (i);
            if (auto* element = dynamic_cast<SmartComponent*> (child))
            {
                element->AddListener (this);
                ++watched[element->getName().toStdString()];
            }
            // The descent happens outside the cast check on purpose: plain JUCE components, such
            // as a viewport, are not counted themselves, but elements may sit inside them.
            WatchTree (*child);
        }
    }

    std::map<std::string, int> watched;
    std::map<std::string, int> deleted;
};

class InstrumentPanelBuildTest : public WidgetFixture
{
};

TEST_F (InstrumentPanelBuildTest, EveryWidgetIsBuiltFromItsTagAndFreedOnce)
{
    // Index 8 is the id that "Size" resolves to, as the GetStopId check below confirms. The 0.5
    // stored here is the value behind the position of 99.5 expected further down.
    model.values[8] = 0.5f; // the zone's stop
    auto builder = Build (kPanel);
    ASSERT_TRUE (built) << log.GetText();

    EXPECT_NE (Find<GalaxyScreen> ("Galaxy"), nullptr);
    EXPECT_NE (Find<WaveformViewer> ("Waves"), nullptr);
    EXPECT_NE (Find<GraduationComponent> ("Scale"), nullptr);
    EXPECT_NE (Find<VocalFilterComponentXY> ("Vowel"), nullptr);
    EXPECT_NE (Find<MatrixHighlight> ("Matrix"), nullptr);
    EXPECT_NE (Find<MatrixLine> ("Row1"), nullptr);
    auto* viewer = Find<InstrumentViewer> ("Viewer");
    ASSERT_NE (viewer, nullptr);
    ASSERT_NE (viewer->GetAttachedComponent(), nullptr);
    // Panel is declared as 100 by 50 but is expected at 90 by 40, which is the extent of Part, its
    // only child.
    EXPECT_EQ (viewer->GetAttachedComponent()->getBounds(), juce::Rectangle<int> (0, 0, 90, 40));
    auto* stick = Find<Joystick> ("Stick");
    ASSERT_NE (stick, nullptr);
    // The index counts from zero, so 1 means the second multiple_params entry, Osc2Level, whose id
    // is 12.
    EXPECT_EQ (stick->GetParamIdFromIdx (1), 12u);
    auto* zone = Find<RangeSelector> ("Zone");
    ASSERT_NE (zone, nullptr);
    EXPECT_EQ (zone->GetStopId(), 8u);
    // The zone is 200 pixels wide, so its pixels run from 0 to 199 and a value of 0.5 lands on
    // 99.5.
    EXPECT_FLOAT_EQ (zone->ConvertParamValueToPositionX (8), 0.5f * 199.0f);
    auto* scale = Find<GraduationComponent> ("Scale");
    EXPECT_EQ (scale->GetGraduations().size(), 11u);

    DeletionCounter counter;
    // Listening has to start before the tree is emptied. The counter is a local of the whole test,
    // so it is still alive when the elements announce their end.
    counter.WatchTree (root);
    // Checking the watched names first gives the later comparison its meaning: two empty maps
    // would be equal as well. A name that was not found reads as 0 and fails here.
    for (const char* name : {"Galaxy", "Waves", "Viewer", "Panel", "Part", "Scale", "Stick", "Vowel", "Matrix", "Row0",
                             "Row1", "Zone", "Zone_Child"})
        EXPECT_EQ (counter.watched[name], 1) << name;
    root.RemoveChildren();
    // Map equality compares names and counts together. An element that stays silent is missing
    // from one side, and one that announces twice shows 2 against 1.
    EXPECT_EQ (counter.deleted, counter.watched);
}

TEST_F (InstrumentPanelBuildTest, AShortParameterListFailsTheBuild)
{
    // Each element is short of parameters: the galaxy screen has three where the full panel gives
    // four, and the joystick and vocal filter have one where it gives two.
    for (const char* element :
         {R"(<galaxy-screen title="G" x="0" y="0" w="10" h="10"><multiple_params param="Cutoff"/><multiple_params param="Resonance"/><multiple_params param="Osc1Level"/></galaxy-screen>)",
          R"(<joystick title="J" x="0" y="0" w="10" h="10" image-nb="4" param="Cutoff"/>)",
          R"(<vocalfilter title="V" x="0" y="0" w="10" h="10" param="Cutoff"/>)"})
    {
        // Each element gets a build of its own, so a failure message names the one element that
        // was wrongly accepted.
        auto builder = Build (element);
        EXPECT_FALSE (built) << element;
    }
}

} // namespace
} // namespace WidgetTests
} // namespace JuceQuorvelLib
} // namespace Quorvel
