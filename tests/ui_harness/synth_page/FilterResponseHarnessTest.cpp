// The demo synthesiser's filter response on its Synth Page, in the real
// controller and builder: the player's editor with the synthesiser's panel in
// slot 1, its cutoff and resonance moved as a host moves them and its pin
// dragged as a user drags it. The picture is compared with a reference beside
// this file (TF_UPDATE_REFERENCES=1 rewrites it).

#include "UiHarness/UiHarness.h"

#include "Controller/BaseController.h"
#include "widgets/graphs/ParamEQ.h"

#include "TestSupport/TemporaryFolder.h"
#include "UiSupport/ImageCompare.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>

using Quorvel::UiHarness::Harness;
using namespace Quorvel;
using Quorvel::JuceQuorvelLib::ParamEQ;

namespace
{
/** The demo's player with the synthesiser's panel in slot 1, as after choosing it there. */
struct Scenario
{
    Scenario()
    {
        harness = std::make_unique<Harness> (Harness::Options{});
        if (! harness->IsReady())
            return;
        harness->ShowSynthesiserInSlot1();
    }

    /** Sets a synthesiser parameter as the host does (the host's own entry knows the player's parameters only). */
    void host (const std::string& name, double value)
    {
        auto& controller = harness->Controller();
        const auto id = controller.GetSlotParamIdFromName (1, name);
        ASSERT_NE (id, 0xFFFFFFFFu) << name;
        controller.SetParamFromX (WrapperLib::kControllerIdHost, id, WrapperLib::ParamValue (static_cast<float> (value)));
        harness->Run ("wait 20");
    }

    ParamEQ& display() { return harness->FindAs<ParamEQ> ("Filter Response"); }

    /** The column where the drawn response is highest, and how many columns stand within 3 pixels of that top. */
    std::pair<float, int> peak()
    {
        float x = 0.0f, top = 1e9f;
        std::vector<juce::Point<float>> points;
        for (juce::Path::Iterator it (display().GetResponsePath()); it.next();)
        {
            points.emplace_back (it.x1, it.y1);
            if (it.y1 < top)
            {
                top = it.y1;
                x = it.x1;
            }
        }
        int near = 0;
        for (const auto& p : points)
            near += p.y <= top + 3.0f ? 1 : 0;
        return {x, near};
    }

    TestSupport::TemporaryFolder folder;
    std::unique_ptr<Harness> harness;
};
} // namespace

TEST (FilterResponseHarness, TheCurvesPeakFollowsTheCutoffAndNarrowsWithTheResonance)
{
    Scenario s;
    ASSERT_TRUE (s.harness->IsReady()) << s.harness->Transcript();
    ASSERT_NE (s.harness->Find ("Filter Response"), nullptr) << s.harness->Transcript();
    auto& eq = s.display();
    // One band, the peak, on while the cutoff is above 0; the shelves and the other peak stay off,
    // bound to the display's parameter that keeps them so.
    EXPECT_TRUE (eq.IsBandOn (2));
    for (const int band : {1, 3, 4})
        EXPECT_FALSE (eq.IsBandOn (band)) << band;

    s.host ("Resonance", 0.5);
    float previous = 0.0f;
    for (const double cutoff : {0.2, 0.5, 0.8})
    {
        s.host ("Cutoff", cutoff);
        const auto [x, width] = s.peak();
        const auto expected = eq.locationForFrequencyValue (eq.FrequencyOfValue (static_cast<float> (cutoff), 1));
        EXPECT_NEAR (x, static_cast<float> (expected), 2.0f) << cutoff;
        EXPECT_GT (x, previous + 40.0f) << cutoff;
        EXPECT_EQ (eq.PinPosition (2).x, expected) << cutoff;
        previous = x;
    }

    // More resonance, a narrower peak at the same place.
    s.host ("Resonance", 0.1);
    const auto wide = s.peak();
    s.host ("Resonance", 0.9);
    const auto narrow = s.peak();
    EXPECT_NEAR (narrow.first, wide.first, 2.0f);
    EXPECT_LT (narrow.second, wide.second);

    // No cutoff, no band: a flat line.
    s.host ("Cutoff", 0.0);
    EXPECT_FALSE (eq.IsBandOn (2));
    EXPECT_NEAR (eq.GetResponsePath().getBounds().getHeight(), 0.0f, 1e-3f);
    // Every position names a parameter of the synthesiser: the controller was asked for no other.
    EXPECT_EQ (s.harness->Transcript().find ("paraminterface is null"), std::string::npos) << s.harness->Transcript();
}

TEST (FilterResponseHarness, DraggingThePinSetsTheCutoffAndShowsOnTheSynthPage)
{
    Scenario s;
    ASSERT_TRUE (s.harness->IsReady()) << s.harness->Transcript();
    ASSERT_NE (s.harness->Find ("Filter Response"), nullptr) << s.harness->Transcript();
    auto& eq = s.display();
    s.host ("Cutoff", 0.5);
    s.host ("Resonance", 0.5);

    const auto from = s.harness->Output().size();
    const auto pin = eq.PinPosition (2);
    const auto cutoffId = s.harness->Controller().GetSlotParamIdFromName (1, "Cutoff");
    ASSERT_NE (cutoffId, 0xFFFFFFFFu);
    ASSERT_TRUE (s.harness->Run ("drag-from \"Filter Response\" " + std::to_string (pin.x) + " " + std::to_string (pin.y)
                                 + " 40 -30"))
        << s.harness->Transcript (from);
    const auto added = s.harness->Transcript (from);
    // The band's bound parameters belong to the synthesiser, whose values the host
    // does not see: it is told the drag's begin and end, and no value; the gain is
    // the display's own.
    const auto begin = added.find ("host begin Cutoff");
    const auto end = added.find ("host end Cutoff");
    EXPECT_NE (begin, std::string::npos) << added;
    EXPECT_NE (end, std::string::npos) << added;
    EXPECT_LT (begin, end) << added;
    EXPECT_EQ (added.find ("host perform Cutoff"), std::string::npos) << added;
    std::istringstream lines (added);
    for (std::string line; std::getline (lines, line);)
        // The harness connects no processor, so every edit of the synthesiser's parameters logs that it was not sent.
        if (line.rfind ("log ", 0) == 0 && line.find ("could not send steinberg msg") == std::string::npos)
            ADD_FAILURE() << line;
    const auto valueOf = [&s] (const std::string& name)
    {
        auto& controller = s.harness->Controller();
        return controller.GetParamInterface (controller.GetSlotParamIdFromName (1, name))->GetParamValue().GetValue();
    };
    EXPECT_NEAR (valueOf ("Cutoff"), eq.parameterFreqForPosition (static_cast<float> (pin.x) + 40.0f, 1), 1e-4f);
    EXPECT_GT (valueOf ("Cutoff"), 0.5f);
    EXPECT_FLOAT_EQ (valueOf ("Resonance"), 0.5f) << "a left drag leaves the width";
    // Upwards, the peak is drawn higher: the display's own height, which no preset stores.
    EXPECT_GT (valueOf ("Response Peak Height"), 0.6f);
    EXPECT_LT (eq.PinPosition (2).y, pin.y);
    EXPECT_FLOAT_EQ (valueOf ("Response Other Bands"), 0.0f);
    EXPECT_EQ (s.harness->FindAs<JuceQuorvelLib::DeclarativeUI::SmartComponent> ("Cutoff Knob").isVisible(), true);

    s.host ("Cutoff", 0.6);
    const auto result = UiHarness::CompareEditorPicture (*s.harness, s.folder.file ("synth-page.png"),
                                                         std::string (TF_TEST_SOURCE_DIR) + "/reference/synth-page.png",
                                                         std::string (TF_TEST_BINARY_DIR) + "/synth-page.png");
    EXPECT_TRUE (result.matches) << result.message;
}
