// The ADSR envelope: which parameter plays which stage, where the handles sit,
// what one drag of a handle writes (one host edit), the status slot and the
// phase dot.

#include "CurveTestSupport.h"
#include "EnvelopeTestSupport.h"

#include "widgets/graphs/ADSREnvelope.h"

#include "CException.h"
#include "TestSupport/LogCapture.h"
#include "ReferencePicture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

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
    EXPECT_EQ (envelope->GetHandleGap(), 48);
    const auto centre = [&envelope] (int k)
    { return envelope->GetHandle (k).GetCenterPosition(); };
    // 1.5 of stages fill 85 % of the 272 pixels left of 400 by the margins (a
    // quarter handle each side) and a gap after each shown handle: 231.2.
    EXPECT_EQ (centre (0).x, 16) << "the origin";
    EXPECT_EQ (centre (2).x, 16 + 77) << "0.5 of attack from the origin, behind no shown handle";
    EXPECT_EQ (centre (2).y, 32) << "a peak of 1 leaves half a handle at the top";
    EXPECT_EQ (centre (3).y, 116) << "a sustain of 0.5";
    EXPECT_EQ (centre (3).x, 16 + 48 + 116) << "a gap, then 0.75 from the origin";
    EXPECT_EQ (centre (4).x, 16 + 96 + 231) << "two gaps, then the whole envelope";
    EXPECT_EQ (centre (4).y, 200);

    // The delay and the drag of its handle share one origin: handle 0's
    // centre. While the mouse is down the axis holds, so the handle stays under it.
    auto delayed = make (adsr() + child ("amp_delay", 405));
    table.values[405] = 0.2f;
    delayed->UpdateViewFromModel (405);
    auto& handle = delayed->GetHandle (1);
    EXPECT_EQ (handle.GetCenterX(), 16 + 22) << "0.2 of 1.7 over 190.4 pixels";
    delayed->SetStatus (3);
    table.edits.clear();
    const juce::Point<float> grip (32.0f, 32.0f);
    handle.mouseDown (MouseAt (handle, grip, grip));
    handle.mouseDrag (MouseAt (handle, grip + juce::Point<float> (10.0f, 0.0f), grip));
    EXPECT_NEAR (table.values[405], 0.2857f, 0.001f) << "32 pixels of 190.4 for 1.7";
    EXPECT_EQ (handle.GetCenterX(), 16 + 32) << "under the mouse";
    handle.mouseUp (MouseAt (handle, grip + juce::Point<float> (10.0f, 0.0f), grip, 0));
    EXPECT_EQ (handle.GetCenterX(), 16 + 30) << "the axis fits the longer envelope again";
    EXPECT_EQ (delayed->GetHandle (4).GetCenterX(), 16 + 3 * 48 + 190);

    // At twice the size everything scales; a height of 0 at load keeps the scale at 1.
    envelope->setSize (800, 400);
    EXPECT_EQ (envelope->GetHandleSize(), 128);
    EXPECT_EQ (envelope->GetHandle (2).GetCenterY(), 64);
    EXPECT_EQ (envelope->GetHandle (4).GetCenterX(), 32 + 192 + 462) << "85 % of 544 pixels";
    envelope->setSize (400, 0);
    envelope->UpdateAfterChildrenLoading();
    EXPECT_EQ (envelope->GetScale(), 1.0f);
}

TEST_F (ADSREnvelopeTest, TheAxisFitsEveryEnvelopeWithItsHandlesApart)
{
    struct Case
    {
        const char* name;
        float attack, decay, release;
        bool delayed;
    };
    const Case cases[] = {
        {"short", 0.01f, 0.2f, 0.15f, false},
        {"nothing at all", 0.0f, 0.0f, 0.0f, false},
        {"a long release", 0.0f, 0.0f, 1.0f, false},
        {"everything longest", 1.0f, 1.0f, 1.0f, true},
        {"a tiny attack only", 0.001f, 0.0f, 0.0f, true},
        {"long attack, short rest", 1.0f, 0.01f, 0.01f, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        table.values[400] = c.attack;
        table.values[402] = c.decay;
        table.values[404] = c.release;
        table.values[405] = 0.0f;
        auto envelope = make (c.delayed ? adsr() + child ("amp_delay", 405) : adsr());
        const int size = envelope->GetHandleSize();
        // Half a grab area and half a drawn square (two fifths of the grab area).
        const int apart = size / 2 + size / 5;
        int previous = -1;
        for (int k = 1; k < ADSREnvelope::kHandleCount; ++k)
        {
            const auto& handle = envelope->GetHandle (k);
            if (! handle.isVisible())
                continue;
            if (previous != -1)
            {
                EXPECT_GE (handle.GetCenterX() - previous, apart) << "handle " << k << " covers the one before";
            }
            previous = handle.GetCenterX();
        }
        const int right = envelope->GetHandle (4).GetCenterX() + size / 5;
        EXPECT_LE (right, envelope->getWidth()) << "the release's square shows whole";
        const auto& axis = envelope->GetTimeAxis();
        const float total = c.attack + c.decay + c.release;
        if (total >= axis.maxTime * ADSREnvelope::kShortestFitShare)
        {
            EXPECT_NEAR (axis.PixelsOf (total), axis.fitPixels, 0.01f) << "the envelope fills the fitted share";
        }
        else
        {
            EXPECT_FLOAT_EQ (axis.fitTime, axis.maxTime * ADSREnvelope::kShortestFitShare) << "no blow-up";
        }
    }
}

TEST_F (ADSREnvelopeTest, TheTimeAxisIsOneMappingBothWays)
{
    struct Case
    {
        const char* name;
        ADSREnvelope::TimeAxis axis;
    };
    const Case cases[] = {
        {"a short envelope", {236.0f, 200.6f, 0.36f, 3.0f}},
        {"the longest envelope", {236.0f, 200.6f, 3.0f, 3.0f}},
        {"the shortest fit", {272.0f, 231.2f, 0.25f, 4.0f}},
        {"no room", {0.0f, 0.0f, 0.36f, 3.0f}},
        {"no time", {236.0f, 200.6f, 0.0f, 0.0f}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto& axis = c.axis;
        float before = 0.0f;
        for (int p = -5; p <= static_cast<int> (axis.pixels) + 5; ++p)
        {
            const float time = axis.TimeAt (static_cast<float> (p));
            ASSERT_TRUE (std::isfinite (time)) << p;
            EXPECT_GE (time, before) << "time never runs back, at " << p;
            EXPECT_LE (time, axis.maxTime) << p;
            before = time;
            if (p >= 0 && p <= static_cast<int> (axis.pixels) && axis.fitTime > 0.0f && axis.fitTime < axis.maxTime)
            {
                EXPECT_NEAR (axis.PixelsOf (time), static_cast<float> (p), 1.0e-3f) << "a handle lands where it is dropped, at " << p;
            }
        }
        if (axis.fitPixels > 0.0f)
        {
            EXPECT_FLOAT_EQ (axis.TimeAt (axis.pixels + 1.0f), std::max (axis.fitTime, axis.maxTime)) << "the end reaches the longest envelope";
        }
        EXPECT_FLOAT_EQ (axis.PixelsOf (axis.fitTime), axis.fitTime > 0.0f ? axis.fitPixels : 0.0f);
        EXPECT_FLOAT_EQ (axis.PixelsOf (axis.maxTime * 2.0f), axis.fitTime > 0.0f && axis.fitPixels > 0.0f ? axis.pixels : 0.0f);
    }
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
    EXPECT_NEAR (table.values[404], 0.4243f, 0.001f) << "181 of 231.2 pixels for 1.5, less the 0.75 before";
    EXPECT_EQ (envelope->GetHandle (4).GetCenterX(), 16 + 96 + 231) << "the shorter envelope fills the axis again";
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

TEST_F (ADSREnvelopeTest, AShortEnvelopesStagesCanBeDraggedToTheirLongest)
{
    for (const int k : {2, 3, 4})
    {
        SCOPED_TRACE (k);
        // The default sound's envelope: short stages that fill the fitted axis.
        table.values[400] = 0.01f;
        table.values[402] = 0.2f;
        table.values[404] = 0.15f;
        auto envelope = make();
        envelope->SetStatus (3);
        const float fitted = envelope->GetTimeAxis().fitTime;
        auto& handle = envelope->GetHandle (k);
        const int startX = handle.GetCenterX();
        const auto stage = k == 2 ? 400u : k == 3 ? 402u
                                                  : 404u;
        const float before = table.values[stage];
        const juce::Point<float> grip (32.0f, 32.0f);
        const auto at = [&grip] (float dx)
        { return grip + juce::Point<float> (dx, 0.0f); };
        handle.mouseDown (MouseAt (handle, grip, grip));

        // Into the room the fit leaves on the right: the axis holds and the handle stays under the mouse.
        const auto& axis = envelope->GetTimeAxis();
        const int target = 16 + (k - 2) * envelope->GetHandleGap() + static_cast<int> (std::lround (axis.fitPixels))
            + static_cast<int> (axis.pixels - axis.fitPixels) / 4;
        handle.mouseDrag (MouseAt (handle, at (static_cast<float> (target - startX)), grip));
        EXPECT_EQ (handle.GetCenterX(), target);
        EXPECT_FLOAT_EQ (axis.fitTime, fitted) << "the axis holds while the mouse is down";
        const float midway = table.values[stage];
        EXPECT_GT (midway, before);

        // To the right edge: the stage's longest time, whatever the envelope's fit.
        handle.mouseDrag (MouseAt (handle, at (400.0f), grip));
        EXPECT_EQ (table.values[stage], 1.0f);
        EXPECT_LE (envelope->GetHandle (4).GetCenterX(), envelope->getWidth()) << "every handle stays on the graph";

        // Back where the drag started: the value it had, to the pixel, as the axis never moved.
        handle.mouseDrag (MouseAt (handle, at (0.0f), grip));
        EXPECT_NEAR (table.values[stage], before, 0.5f * axis.fitTime / axis.fitPixels);
        handle.mouseDrag (MouseAt (handle, at (400.0f), grip));
        handle.mouseUp (MouseAt (handle, at (400.0f), grip, 0));
        EXPECT_GT (envelope->GetTimeAxis().fitTime, fitted) << "the release refits the axis to the longer envelope";
        EXPECT_NEAR (static_cast<float> (envelope->GetHandle (4).GetCenterX() - 16 - 96), envelope->GetTimeAxis().fitPixels, 0.5f);
    }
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
    WidgetTesting::ExpectMatchesReference (Render (*envelope), "widgets/envelopes/reference/adsr_envelope", "rendered/adsr_envelope");
}
