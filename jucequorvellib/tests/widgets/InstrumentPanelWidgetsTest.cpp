// A whole instrument panel with cables and jacks, a pedal chain, stomp slots,
// module slots and a flasher: built, driven a little, pictured against
// references and torn down (the sanitizer build checks every element is freed
// exactly once).

#include "PanelWidgetsFixture.h"
#include "ReferencePicture.h"

#include "Cables/CableManager.h"
#include "widgets/panels/ComponentFlasher.h"
#include "widgets/panels/EffectPedals.h"
#include "widgets/panels/ModuleManager.h"
#include "widgets/panels/Stomps.h"

#include "UiSupport/ImageCompare.h"

#include <gtest/gtest.h>

using namespace Quorvel;
using namespace Quorvel::JuceQuorvelLib;
using namespace Quorvel::JuceQuorvelLib::WidgetTesting;
using Quorvel::JuceQuorvelLib::DeclarativeUI::SmartComponent;

namespace
{
// The numeric parameter ids must agree with those given to Items in SetUp and set in the test.
// "IMG/" is a placeholder that BuildPanel replaces with the folder of generated pictures, since
// that path is known only at run time.
const char* const kPanel = R"(
  <cablemanager title="Patch" x="0" y="0" w="400" h="300" nb-inputs="3" nb-outputs="4" none-index="0" bg-color="202428">
    <multiple_params param="101"/><multiple_params param="102"/><multiple_params param="103"/>
    <cableinput title="Patch In 1" param="101" x="40" y="230" w="16" h="16" bg-color="808890"/>
    <cableinput title="Patch In 2" param="102" x="180" y="230" w="16" h="16" bg-color="808890"/>
    <cableinput title="Patch In 3" param="103" x="320" y="230" w="16" h="16" bg-color="808890"/>
    <cableoutput title="Patch Out 1" out-target="t1" x="40" y="40" w="16" h="16" bg-color="c0c8d0" cable-color="e04040"/>
    <cableoutput title="Patch Out 2" out-target="t2" x="180" y="40" w="16" h="16" bg-color="c0c8d0" cable-color="40c060"/>
    <cableoutput title="Patch Out 3" out-target="t3" x="320" y="40" w="16" h="16" bg-color="c0c8d0" cable-color="4070e0"/>
    <cableoutput title="Patch Out 4" out-target="t0" x="370" y="40" w="16" h="16" bg-color="c0c8d0"/>
  </cablemanager>
  <effect-pedals title="Chain" x="400" y="0" w="400" h="150" nb-slots="3" slot-width="110" bg-color="302820"
      cable-in-img-path="IMG/in" cable-out-img-path="IMG/out" cable-direct-out-img-path="IMG/direct"
      cable-link-img-path="IMG/link" cable-nostomp-img-path="IMG/nostomp" cable-nostomp-direct-img-path="IMG/nostomp">
    <multiple_params param="200"/><multiple_params param="201"/><multiple_params param="202"/><multiple_params param="203"/>
    <smartcomponent title="Pedal 0" x="20" y="70" w="60" h="60" bg-color="504030"/>
    <smartcomponent title="Pedal 1" x="20" y="70" w="60" h="60" bg-color="d0a040"/>
    <smartcomponent title="Effect 0" x="0" y="70" w="60" h="60" bg-color="504030"/>
    <smartcomponent title="Effect 1" x="0" y="70" w="60" h="60" bg-color="40a0d0"/>
    <smartcomponent title="Effect 2" x="0" y="70" w="60" h="60" bg-color="a040d0"/>
  </effect-pedals>
  <stomps title="Stomps" x="400" y="150" w="400" h="150" nb-effects="2" bg-color="282030">
    <multiple_params param="301"/><multiple_params param="302"/>
    <smartcomponent title="Effect A1" x="30" y="40" w="80" h="80" bg-color="404040"/>
    <smartcomponent title="Effect B1" x="30" y="40" w="80" h="80" bg-color="e0c020"/>
    <smartcomponent title="Effect A2" x="230" y="40" w="80" h="80" bg-color="404040"/>
    <smartcomponent title="Effect B2" x="230" y="40" w="80" h="80" bg-color="20c0e0"/>
  </stomps>
  <modulemanager title="Modules" x="0" y="300" w="600" h="150" empty-index="0" bg-color="182018">
    <multiple_params param="401"/><multiple_params param="402"/><multiple_params param="403"/>
    <smartcomponent title="M0" x="0" y="20" w="180" h="110" bg-color="303830"/>
    <smartcomponent title="M1" x="0" y="20" w="180" h="110" bg-color="60b060"/>
    <smartcomponent title="M2" x="0" y="20" w="180" h="110" bg-color="b06060"/>
    <smartcomponent title="M3" x="0" y="20" w="180" h="110" bg-color="6060b0"/>
  </modulemanager>
  <smartcomponent title="Lamps" x="600" y="300" w="200" h="150" bg-color="101010">
    <smartcomponent title="Lamp 1" x="20" y="45" w="60" h="60" bg-color="203040"/>
    <smartcomponent title="Lamp 2" x="120" y="45" w="60" h="60" bg-color="203040"/>
  </smartcomponent>)";

// The titles repeat those of the two lamps in the panel, which is how an action names its targets.
// Lamp 2 gives its own half-transparent flash colour, while Lamp 1 has none and leaves the
// flasher's to apply.
const char* const kActions = R"(
  <component-flasher title="Flash" fade-in="200" fade-out="500" flash-color="ffe060">
    <smartcomponent title="Lamp 1" flash-type="bg-color"/>
    <smartcomponent title="Lamp 2" flash-type="bg-color" flash-color="80ffffff"/>
  </component-flasher>)";

class InstrumentPanelWidgetsTest : public PanelWidgetsFixture
{
protected:
    void SetUp() override
    {
        PanelWidgetsFixture::SetUp();
        // The counts follow the panel: four cable outputs for 101 to 103, and four modules, M0 to
        // M3, for 401 to 403. The calls below do the same for two pedals, three effects and two
        // stomp effects.
        for (const unsigned id : {101u, 102u, 103u, 401u, 402u, 403u})
            Items (id, 4);
        Items (200, 2);
        Items (201, 2);
        Items (202, 3);
        Items (203, 3);
        Items (301, 2);
        Items (302, 2);
        // Generated cable artwork: a bar per image, coloured by its kind.
        const std::pair<const char*, juce::Colour> images[] = {
            {"in1", juce::Colour (0xffc08040)}, {"out1", juce::Colour (0xff40c080)}, {"out2", juce::Colour (0xff40c080)}, {"out3", juce::Colour (0xff40c080)}, {"direct1", juce::Colour (0xff808080)}, {"direct2", juce::Colour (0xff808080)}, {"direct3", juce::Colour (0xff808080)}, {"link1", juce::Colour (0xffe0e040)}, {"link2", juce::Colour (0xffe0e040)}, {"nostomp", juce::Colour (0xffe04040)}};
        // The panel gives stems such as IMG/out, and the files add a number, as in out1 to out3.
        // The nostomp picture is the exception and has none.
        for (const auto& [name, colour] : images)
        {
            juce::Image image (juce::Image::ARGB, 70, 8, true);
            image.clear (image.getBounds(), colour);
            // A fatal failure during SetUp keeps the test body from running, so the panel is not
            // built on incomplete artwork.
            ASSERT_TRUE (TestSupport::ImageCompare::WritePng (image, folder.file (std::string ("img/") + name + ".png")));
        }
    }

    bool BuildPanel()
    {
        std::string panel = kPanel;
        // Each search restarts at the beginning, so the loop ends only if the inserted path does
        // not itself contain "IMG/". The folder name "img/" is in lower case for that reason: find
        // is case-sensitive.
        for (auto at = panel.find ("IMG/"); at != std::string::npos; at = panel.find ("IMG/"))
            panel.replace (at, 4, folder.file ("img/"));
        // The five top-level elements tile 800 by 450 exactly: 300 pixels of cables beside pedals
        // and stomps, then a row of 150 with modules and lamps.
        return Build (panel, kActions, 800, 450);
    }

    /** Compares an element's picture with its reference beside this test. */
    void ExpectLooksLike (juce::Component& element, const std::string& name)
    {
        // A fixed scale of 1 makes the picture as many pixels large as the element, whatever the
        // display scaling is.
        const auto image = element.createComponentSnapshot (element.getLocalBounds(), true, 1.0f);
        WidgetTesting::ExpectMatchesReference (image, "widgets/references/cables/" + name, "rendered/cables/" + name);
    }
};
} // namespace

TEST_F (InstrumentPanelWidgetsTest, APanelWithEveryFamilyIsBuiltShownAndTornDown)
{
    // Values go in before the build, so the panel comes up already in this state. The three cable
    // inputs choose items 2, 3 and 1, none of them the none-index 0, so each input has a cable to
    // draw.
    table.values[101] = Normalised (2, 4);
    table.values[102] = Normalised (3, 4);
    table.values[103] = Normalised (1, 4);
    table.values[200] = 1.0f;
    table.values[201] = 1.0f;
    table.values[202] = 0.5f;
    table.values[203] = 1.0f;
    table.values[301] = 1.0f;
    table.values[402] = Normalised (2, 4);
    table.values[403] = Normalised (3, 4);
    ASSERT_TRUE (BuildPanel()) << log.GetText();

    // Cables: let them hang for a simulated minute, on explicit times.
    auto& patch = *Find<CableManager> ("Patch");
    for (std::int32_t now = 1000; now < 61000; now += 1000)
        for (int k = 0; k < 3; ++k)
        {
            // There is one cable per input, counted from zero. All three advance to the same time
            // before the next second begins, and each refreshes its view after it has moved. The
            // loop makes 60 passes, from 1000 to 60000.
            patch.GetCable (k)->idle (now);
            patch.GetCable (k)->updateView ({});
        }
    ExpectLooksLike (patch, "cables_with_jacks");

    auto& chain = *Find<EffectPedals> ("Chain");
    // The view is brought up to date by hand before the picture is taken, so it does not depend on
    // a notification arriving in time.
    chain.UpdateViewFromModel (0);
    ExpectLooksLike (chain, "effect_pedals");
    auto& stomps = *Find<Stomps> ("Stomps");
    stomps.UpdateViewFromModel (0);
    ExpectLooksLike (stomps, "stomps");
    ExpectLooksLike (*Find<ModuleManager> ("Modules"), "modules");

    // The flasher belongs to the actions, not to the element tree, so it is fetched from the
    // builder by title. The cast gives null for a listener of another type, which the assertion
    // catches.
    auto* flasher = dynamic_cast<ComponentFlasher*> (builder->GetComponentListener ("Flash"));
    ASSERT_NE (flasher, nullptr);
    flasher->FlashComponents();
    // Ticks are delivered by direct calls rather than by a running timer, so the fade is always
    // pictured at the same stage.
    for (int tick = 0; tick < 3; ++tick)
        flasher->timerCallback();
    ExpectLooksLike (*Find<SmartComponent> ("Lamps"), "flasher_mid_fade_in");

    // Tearing down: the actions first, then the element tree, each element once.
    builder.reset();
    // The references patch, chain and stomps point into this tree, so they must not be used after
    // this call.
    root.RemoveChildren();
    EXPECT_EQ (root.GetChildCount(), 0u);
}
