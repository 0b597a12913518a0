// How the equaliser and the effect screens look, compared with PNG references
// beside this test (TF_UPDATE_REFERENCES=1 rewrites them).

#include "../PanelWidgetTestSupport.h"
#include "../ReferencePicture.h"

#include "widgets/panels/DistortionScreen.h"
#include "widgets/graphs/ParamEQ.h"
#include "widgets/panels/ReverbScreen.h"

#include "CSingleton.h"
#include "Resources.h"
#include "TestSupport/TemporaryFolder.h"
#include "UiSupport/ImageCompare.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

using namespace Quorvel;
using namespace Quorvel::JuceQuorvelLib;
using namespace Quorvel::JuceQuorvelLib::PanelWidgetTests;
using WidgetTesting::Element;

namespace
{
// Paints the equaliser and the effect screens side by side onto one sheet per test and compares
// each sheet with a stored PNG. Parameter values go into the store before a widget is built, and
// the widget is then sized and painted straight into the sheet's graphics context. A temporary
// folder serves as an extra resource path, so a test can write an image there and name it in an
// element's attributes.
class GraphScreensLookTest : public PanelWidgetTest
{
protected:
    void SetUp() override
    {
        PanelWidgetTest::SetUp();
        CSingleton<Resources>::getInstance()->AddNewResourcesPath (folder.path() + "/");
    }

    static void expectLooksLike (const juce::Image& image, const std::string& name)
    {
        WidgetTesting::ExpectMatchesReference (image, "widgets/screens/references/" + name, "rendered/" + name);
    }

    // Paints a component that has no parent or window, with its top left corner at the given point
    // of the sheet.
    static void paintAt (juce::Graphics& g, juce::Component& component, juce::Point<int> at)
    {
        // Restores origin and clip on return, so the next component is again placed from the
        // sheet's corner.
        juce::Graphics::ScopedSaveState state (g);
        g.setOrigin (at);
        // Has to follow the move of the origin: the local bounds start at (0, 0) and would
        // otherwise clip to the sheet's corner.
        g.reduceClipRegion (component.getLocalBounds());
        component.paintEntireComponent (g, true);
    }

    std::unique_ptr<ParamEQ> equaliser (const std::string& attributes)
    {
        std::string children;
        // The equaliser refuses a list shorter than fourteen; position k gets id 100 + k.
        for (int k = 0; k < 14; ++k)
            children += "<multiple_params param=\"" + std::to_string (100 + k) + "\"/>";
        Element element ("<param-eq " + attributes + ">" + children + "</param-eq>");
        std::unique_ptr<ParamEQ> eq (ParamEQ::Create (element.node(), "EQ", shared));
        eq->SetForegroundColour (juce::Colour (0xFF40A0FF));
        eq->setSize (340, 170);
        eq->UpdateAfterChildrenLoading();
        return eq;
    }

    TestSupport::TemporaryFolder folder;
};
} // namespace

TEST_F (GraphScreensLookTest, Equaliser)
{
    // A low shelf cut, a narrow peak, a wide dip and a high shelf boost, all on.
    const float values[] = {0.2f, 0.3f, 1.0f, 0.45f, 0.85f, 0.8f, 1.0f, 0.7f, 0.3f, 0.1f, 1.0f, 0.85f, 0.7f, 1.0f};
    // The values run band by band: frequency, gain, on for the two shelves, with a width before
    // the on flag for the two peaks. A gain of 0.5 is flat, so 0.3 cuts and 0.85 boosts; a higher
    // width value is narrower.
    for (int k = 0; k < 14; ++k)
        parameters[100u + static_cast<unsigned> (k)] = values[k];
    auto gridded = equaliser ("color=\"FFFFB040\" dB-lines=\"2\" draw-glow=\"1\"");

    // Without its grid, with pins drawn from an image of our own, laid out at half the height it is shown at.
    juce::Image pin (juce::Image::ARGB, 16, 16, true);
    {
        // The inner scope ends this context before the image is written out.
        juce::Graphics g (pin);
        g.setColour (juce::Colour (0xFF80FF80));
        g.fillRect (2, 2, 12, 12);
        g.setColour (juce::Colours::black);
        g.drawRect (2, 2, 12, 12, 2);
    }
    // The file must exist before the next equaliser is built, since an image that can't be found
    // makes its creation throw.
    ASSERT_TRUE (TestSupport::ImageCompare::WritePng (pin, folder.file ("pin.png")));
    auto plain = equaliser ("color=\"FFFFFFFF\" draw-grid=\"0\" pin-image=\"pin.png\"");
    plain->setSize (340, 85);
    // The helper already ran this hook at 170; running it again at 85 makes the final height twice
    // the laid-out one.
    plain->UpdateAfterChildrenLoading();
    plain->setSize (340, 170);

    juce::Image image (juce::Image::ARGB, 700, 180, true);
    juce::Graphics g (image);
    g.fillAll (juce::Colour (0xFF202428));
    paintAt (g, *gridded, {5, 5});
    paintAt (g, *plain, {355, 5});
    expectLooksLike (image, "param_eq");
}

TEST_F (GraphScreensLookTest, DistortionAndReverbScreens)
{
    DistortionScreen::SDistortionScreenAttribute distortion;
    distortion.background = juce::Colour (0xFF183040);
    distortion.curve = juce::Colour (0xFFFF8030);
    ReverbScreen::SReverbScreenAttribute reverb;
    reverb.colour = juce::Colour (0xFF60D0FF);

    juce::Image image (juce::Image::ARGB, 500, 250, true);
    juce::Graphics g (image);
    g.fillAll (juce::Colour (0xFF606060));
    const float drives[] = {0.0f, 0.35f, 1.0f};
    for (int i = 0; i < 3; ++i)
    {
        // Set before construction, because the screen reads its parameter there and no update call
        // follows.
        parameters[1] = drives[i];
        DistortionScreen screen ("Drive", distortion, &parameters, 1);
        screen.setSize (150, 100);
        paintAt (g, screen, {10 + i * 160, 10});
    }
    // Each pair is room size, then fill, matching the order of ids 2 and 3 below.
    const float rooms[][2] = {{0.0f, 0.0f}, {0.5f, 0.5f}, {1.0f, 1.0f}};
    for (int i = 0; i < 3; ++i)
    {
        parameters[2] = rooms[i][0];
        parameters[3] = rooms[i][1];
        ReverbScreen screen ("Room", reverb, &parameters, {2, 3});
        screen.setSize (150, 110);
        // The distortion row ends at 10 + 100 = 110, so this row starts clear of it and ends at
        // 235 of 250.
        paintAt (g, screen, {10 + i * 160, 125});
    }
    expectLooksLike (image, "effect_screens");
}
