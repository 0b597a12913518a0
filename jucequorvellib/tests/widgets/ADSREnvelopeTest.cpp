// The ADSR envelope: which parameter plays which stage, where the handles sit,
// what one drag of a handle writes (one host edit), the status slot and the
// phase dot.

#include "CurveTestSupport.h"
#include "EnvelopeTestSupport.h"

#include "widgets/graphs/ADSREnvelope.h"

#include "CException.h"
#include "TestSupport/LogCapture.h"
#include "UiSupport/ImageCompare.h"

#include <gtest/gtest.h>

using namespace Quorvel;
using namespace Quorvel::JuceQuorvelLib;
using namespace Quorvel::JuceQuorvelLib::EnvelopeTesting;
using WidgetTesting::Element;

namespace
{
/** Controllers whose item index follows their value, as the editor's do. */
using ItemGenerator = CurveTesting::DiscreteGenerator;

class ADSREnvelopeTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        TestSupport::EnsureJuceGui();
        shared.mParamControllerGenerator = &generator;
        shared.mDoubleConstants["ENV"] = 2;
        table.values = {{400, 0.5f}, {401, 1.0f}, {402, 0.25f}, {403, 0.5f}, {404, 0.75f}};
        table.items[407] = {"off", "delay", "attack", "decay", "sustain", "release", "done"};
    }

    static std::string child (const std::string& title, int id)
    {
        return "<multiple_params param=\"" + std::to_string (id) + "\" title=\"" + title + "\"/>";
    }

    static std::string adsr()
    {
        return child ("amp_attack", 400) + child ("amp_peak", 401) + child ("amp_decay", 402)
            + child ("amp_sustain", 403) + child ("amp_release", 404);
    }

    std::unique_ptr<ADSREnvelope> make (const std::string& children = adsr(), const std::string& attributes = "index=\"ENV+1\"")
    {
        Element element ("<adsrenvelope " + attributes + ">" + children + "</adsrenvelope>");
        std::unique_ptr<ADSREnvelope> envelope (ADSREnvelope::Create (NodeOf (element), "Amp", shared));
        envelope->SetForegroundColour (juce::Colour (0xFFE89A3C));
        envelope->SetBackgroundColor (juce::Colour (0xFF23272E));
        envelope->setSize (400, 200);
        envelope->UpdateAfterChildrenLoading();
        table.edits.clear();
        return envelope;
    }

    /** Drags handle k by (dx, dy) from its centre, as the mouse would. */
    static void dragHandle (ADSREnvelope& envelope, int k, juce::Point<float> by)
    {
        auto& handle = envelope.GetHandle (k);
        const juce::Point<float> centre (static_cast<float> (handle.getWidth() / 2),
                                         static_cast<float> (handle.getWidth() / 2));
        Drag (handle, centre, {centre + by * 0.5f, centre + by});
    }

    WidgetTesting::ParameterTable table;
    ItemGenerator generator{table};
    DeclarativeUI::SShared shared;
    TestSupport::LogCapture log;
};
} // namespace

TEST_F (ADSREnvelopeTest, MatchesParameterTextsToStages)
{
    auto plain = make();
    for (std::size_t stage = 0; stage < 5; ++stage)
        EXPECT_EQ (plain->GetParamIdOf (static_cast<ADSREnvelope::Stage> (stage)), 400 + stage);
    EXPECT_EQ (plain->GetParamIdOf (ADSREnvelope::kDelay), DeclarativeUI::IViewControlled::kInvalidParamId);
    EXPECT_FALSE (plain->GetHandle (1).isVisible()) << "no delay, no initial peak: no handle 1";
    EXPECT_EQ (plain->GetIndex(), 3);

    auto full = make (adsr() + child ("amp_initial_peak", 406) + child ("amp_delay", 405) + child ("gain", 409));
    EXPECT_EQ (full->GetParamIdOf (ADSREnvelope::kInitialPeak), 406u);
    EXPECT_EQ (full->GetParamIdOf (ADSREnvelope::kPeak), 401u) << "initial_peak does not take the peak's place";
    EXPECT_EQ (full->GetParamIdOf (ADSREnvelope::kDelay), 405u);
    EXPECT_TRUE (full->GetHandle (1).isVisible());

    try
    {
        make (child ("amp_attack", 400) + child ("amp_peak", 401) + child ("amp_decay", 402) + child ("amp_sustain", 403));
        ADD_FAILURE() << "no release accepted";
    }
    catch (const CException& error)
    {
        EXPECT_EQ (WidgetTesting::MessageOf (error),
                   "ADSR Envelope : unable to find mandatory parameter(s) : attack, peak, decay, sustain, release");
    }
}

TEST_F (ADSREnvelopeTest, PlacesItsHandlesFromTheStageValues)
{
    auto envelope = make();
    EXPECT_EQ (envelope->GetHandleSize(), 64);
    const auto centre = [&envelope] (int k)
    { return envelope->GetHandle (k).GetCenterPosition(); };
    EXPECT_EQ (centre (1).x, 19);
    EXPECT_EQ (centre (2).x - centre (1).x, 50) << "half the attack's range is an eighth of the width";
    EXPECT_EQ (centre (2).y, 32) << "a peak of 1 leaves half a handle at the top";
    EXPECT_EQ (centre (3).y, 116) << "a sustain of 0.5";
    EXPECT_EQ (centre (3).x - centre (2).x, 25);
    EXPECT_EQ (centre (4).x - centre (3).x, 75);
    EXPECT_EQ (centre (4).y, 200);

    // The delay and the drag of its handle share one origin: handle 0's centre.
    auto delayed = make (adsr() + child ("amp_delay", 405));
    table.values[405] = 0.2f;
    delayed->UpdateViewFromModel (405);
    const int origin = delayed->GetHandle (0).GetCenterX();
    EXPECT_EQ (delayed->GetHandle (1).GetCenterX() - origin, 20);
    delayed->SetStatus (3);
    table.edits.clear();
    dragHandle (*delayed, 1, {10.0f, 0.0f});
    EXPECT_NEAR (table.values[405], 0.3f, 0.002f) << "20 + 10 pixels of a 100-pixel quarter";
    EXPECT_EQ (delayed->GetHandle (1).GetCenterX() - origin, 30);

    // At twice the size everything scales; a height of 0 at load keeps the scale at 1.
    envelope->setSize (800, 400);
    EXPECT_EQ (envelope->GetHandleSize(), 128);
    EXPECT_EQ (envelope->GetHandle (2).GetCenterY(), 64);
    envelope->setSize (400, 0);
    envelope->UpdateAfterChildrenLoading();
    EXPECT_EQ (envelope->GetScale(), 1.0f);
}

TEST_F (ADSREnvelopeTest, AGivenHandleSizeScalesLikeTheDefaultAndStaysInBounds)
{
    auto small = make (adsr(), "index=\"1\" handle-size=\"32\"");
    EXPECT_EQ (small->GetHandleSize(), 32);
    EXPECT_EQ (small->GetHandle (2).GetCenterY(), 16) << "a peak of 1 leaves half a handle at the top";
    small->setSize (800, 400);
    EXPECT_EQ (small->GetHandleSize(), 64);
    EXPECT_EQ (make (adsr(), "handle-size=\"0\"")->GetHandleSize(), 8);
    EXPECT_EQ (make (adsr(), "handle-size=\"100000\"")->GetHandleSize(), 256);
}

TEST_F (ADSREnvelopeTest, DraggingTheReleaseHandleIsOneHostEdit)
{
    auto envelope = make();
    envelope->SetStatus (3);
    WidgetTesting::Listen<void (int, float)> (*envelope, "ParameterValueChangedWithParamId",
                                              [this] (int id, float)
                                              { table.edits.push_back ("signal " + std::to_string (id)); });
    dragHandle (*envelope, 4, {-50.0f, 30.0f});
    EXPECT_NEAR (table.values[404], 0.25f, 0.002f) << "75 - 50 pixels of a 100-pixel quarter";
    EXPECT_EQ (envelope->GetHandle (4).GetCenterX() - envelope->GetHandle (3).GetCenterX(), 25)
        << "the handle followed the parameter";
    EXPECT_EQ (envelope->GetHandle (4).GetCenterY(), 200) << "the release ends on the bottom edge";
    EXPECT_EQ (table.edits.front(), "begin 404");
    EXPECT_EQ (table.edits.back(), "end 404");
    EXPECT_EQ (Gestures (table).size(), 2u) << "one begin and one end for the whole drag";
    EXPECT_NE (std::find (table.edits.begin(), table.edits.end(), "signal 404"), table.edits.end());

    table.edits.clear();
    dragHandle (*envelope, 2, {500.0f, -500.0f});
    EXPECT_EQ (table.values[400], 1.0f) << "the time stops at its maximum";
    EXPECT_EQ (table.values[401], 1.0f);
    EXPECT_EQ (Gestures (table), (std::vector<std::string>{"begin 400", "begin 401", "end 400", "end 401"}));
}

TEST_F (ADSREnvelopeTest, TheStatusSlotChoosesTheEnvelopeBeingEdited)
{
    DeclarativeUI::SmartComponent panel ("Panel");
    panel.setSize (400, 200);
    auto first = make (adsr(), "index=\"2\"");
    auto third = make (adsr(), "index=\"3\"");
    panel.addAndMakeVisible (*third);
    panel.addAndMakeVisible (*first);
    const auto send = [] (ADSREnvelope& envelope, int a, int b)
    {
        DeclarativeUI::SignalInfo info;
        ASSERT_TRUE (envelope.GetSlot (ADSREnvelope::sSlot_Status, info));
        boost::any_cast<std::function<void (int, int)>> (info.value) (a, b);
    };
    for (auto* envelope : {first.get(), third.get()})
        send (*envelope, 2, 3);
    EXPECT_EQ (third->GetStatus(), 3);
    EXPECT_EQ (first->GetStatus(), 0) << "another index is left alone";
    EXPECT_EQ (panel.getIndexOfChildComponent (third.get()), 1) << "brought to the front";
    EXPECT_EQ (third->GetHandle (2).GetColor(), juce::Colour (0xFFE89A3C));
    EXPECT_FALSE (third->GetHandle (2).ShowOnlyOnMouseHover());

    const auto onHandle = third->GetHandle (2).getBounds().getCentre();
    EXPECT_TRUE (third->hitTest (onHandle.x, onHandle.y));
    EXPECT_FALSE (third->hitTest (200, 10)) << "between the handles the click passes through";
    EXPECT_FALSE (first->hitTest (first->GetHandle (2).getBounds().getCentreX(), first->GetHandle (2).getBounds().getCentreY()));

    send (*third, 2, 0);
    EXPECT_EQ (panel.getIndexOfChildComponent (third.get()), 0) << "sent to the back";
    EXPECT_FALSE (third->hitTest (onHandle.x, onHandle.y));
    panel.removeAllChildren();
}

TEST_F (ADSREnvelopeTest, ThePhaseDotRunsAlongTheStageTheSoundIsIn)
{
    auto envelope = make (adsr() + child ("amp_feedback_current_phase", 407) + child ("amp_feedback_phase_position", 408));
    const auto centre = [&envelope] (int k)
    { return envelope->GetHandle (k).GetCenterPosition(); };
    struct Case
    {
        int phase;
        float position;
        bool drawn;
        int from, to;
    };
    const Case cases[] = {{0, 0.5f, false, 0, 0}, {2, 0.5f, true, 1, 2}, {4, 0.9f, true, 3, 3}, {5, 0.25f, true, 3, 4}, {6, 0.5f, false, 0, 0}};
    for (const bool edited : {false, true})
    {
        envelope->SetStatus (edited ? 3 : 2);
        for (const auto& c : cases)
        {
            table.values[407] = (static_cast<float> (c.phase) + 0.5f) / 7.0f; // item c.phase of seven
            table.values[408] = c.position;
            envelope->UpdateViewFromModel (0);
            juce::Point<int> dot;
            ASSERT_EQ (envelope->GetPhaseDotCentre (dot), edited && c.drawn) << "phase " << c.phase;
            if (! (edited && c.drawn))
                continue;
            const auto a = centre (c.from);
            const auto b = centre (c.to);
            EXPECT_EQ (dot, juce::Point<int> (a.x + static_cast<int> (static_cast<float> (b.x - a.x) * c.position), a.y + static_cast<int> (static_cast<float> (b.y - a.y) * c.position)))
                << "phase " << c.phase;
        }
    }
    table.values[407] = 3.5f / 7.0f;
    table.values[408] = 0.4f;
    envelope->UpdateViewFromModel (0);
    const auto result = TestSupport::ImageCompare::CompareWithFile (
        Render (*envelope), std::string (TF_TEST_SOURCE_DIR) + "/widgets/envelopes/reference/adsr_envelope.png",
        std::string (TF_TEST_BINARY_DIR) + "/rendered/adsr_envelope.png");
    EXPECT_TRUE (result.matches) << result.message;
}
