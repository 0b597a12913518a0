// Message-thread cost of knobs.
//
// BM_KnobDrag: one film-strip knob dragged through 100 mouse events; each event
// is followed by the repaint it asked for (the knob painted into an image, as
// the editor's frame would). Reported per mouse event.
//
// BM_AutomatedKnobs/<knobs>/<fast>: every knob's parameter moves as a host's
// automation moves it, one update per 1/60 s: each knob is told its parameter
// changed and the knobs whose frame changed are painted. "slow" is a gentle
// sweep (a full turn in four seconds), "fast" changes every knob's frame on
// every update. With paint 0 only the knobs' own work is measured (the
// notification and the choice of frame), with paint 1 also the software
// painting of the knobs whose frame changed. "percent_of_frame" is the time of one
// update over the 16.7 ms between updates: the goal is below 5 % at 200 knobs;
// "repainted" counts the knobs whose frame changed per update.

#include "widgets/SliderTestSupport.h"

#include "CLog.h"
#include "Resources.h"
#include "TestSupport/TemporaryFolder.h"
#include "UiSupport/KnobStrip.h"
#include "widgets/controls/Slider.h"

#include <benchmark/benchmark.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

namespace
{
using namespace Quorvel;
using namespace Quorvel::JuceQuorvelLib;
using namespace Quorvel::JuceQuorvelLib::SliderTests;

constexpr int kKnobSize = 64;

/** The resource folder with the knob strip, made once per run. */
const std::string& resourceFolder()
{
    static TestSupport::TemporaryFolder folder;
    static const bool made = []
    {
        TestSupport::WriteKnobStrip (folder.file ("knob_64.png"), 64, kKnobSize);
        CSingleton<Resources>::getInstance()->SetResourcesFolder (folder.path());
        return true;
    }();
    (void) made;
    return folder.path();
}

struct Knobs
{
    explicit Knobs (int count)
    {
        // Left up until the process ends: the image caches outlive every benchmark.
        static auto* gui = new juce::ScopedJuceInitialiser_GUI();
        (void) gui;
        resourceFolder();
        shared.mParamControllerGenerator = &generator;
        for (int i = 0; i < count; ++i)
        {
            parameters.values[static_cast<unsigned> (i)] = 0.0f;
            Element e ("<knob title=\"k\" param=\"" + std::to_string (i) + "\" image=\"knob_64.png\"/>");
            knobs.emplace_back (Slider::Create (e.node(), "k" + std::to_string (i), midi, shared));
            knobs.back()->setSize (kKnobSize, kKnobSize);
            knobs.back()->UpdateAfterChildrenLoading();
        }
    }

    void paint (Slider& knob)
    {
        juce::Graphics g (canvas);
        knob.paintEntireComponent (g, false);
    }

    Parameters parameters;
    Generator generator{parameters};
    NoAssignments midi;
    DeclarativeUI::SShared shared;
    std::vector<std::unique_ptr<Slider>> knobs;
    juce::Image canvas{juce::Image::ARGB, kKnobSize, kKnobSize, true};
};

void BM_KnobDrag (benchmark::State& state)
{
    Knobs set (1);
    auto& knob = *set.knobs.front();
    const juce::Point<float> centre (32.0f, 32.0f);
    for (auto _ : state)
    {
        set.parameters.values[0] = 0.0f;
        set.parameters.events.clear();
        knob.mouseDown (mouseAt (knob, centre, centre, kNone));
        for (int step = 1; step <= 100; ++step)
        {
            const auto at = centre.translated (0.0f, -2.5f * static_cast<float> (step));
            knob.mouseDrag (mouseAt (knob, centre, at, kNone));
            set.paint (knob);
        }
        knob.mouseUp (mouseAt (knob, centre, centre.translated (0.0f, -250.0f), kNone, false));
    }
    state.SetItemsProcessed (state.iterations() * 100);
    state.counters["per_event_us"] =
        benchmark::Counter (static_cast<double> (state.iterations()) * 100.0,
                            benchmark::Counter::kIsRate | benchmark::Counter::kInvert, benchmark::Counter::kIs1000);
}
BENCHMARK (BM_KnobDrag)->Unit (benchmark::kMicrosecond);

void BM_AutomatedKnobs (benchmark::State& state)
{
    const int count = static_cast<int> (state.range (0));
    const bool fast = state.range (1) != 0;
    const bool paint = state.range (2) != 0;
    Knobs set (count);
    std::vector<int> shown (static_cast<std::size_t> (count), 0);
    long long tick = 0;
    long long repainted = 0;
    std::chrono::steady_clock::duration busy{};
    for (auto _ : state)
    {
        const auto start = std::chrono::steady_clock::now();
        ++tick;
        for (int i = 0; i < count; ++i)
        {
            const auto id = static_cast<unsigned> (i);
            // A sweep with its own phase per knob; the fast one jumps a frame every update.
            const double t = fast ? static_cast<double> (tick + i) / 64.0 : static_cast<double> (tick) / 240.0 + i / 200.0;
            set.parameters.values[id] = static_cast<float> (t - std::floor (t));
            auto& knob = *set.knobs[static_cast<std::size_t> (i)];
            knob.UpdateViewFromModel (id);
            if (knob.GetCurrentFrame() != shown[static_cast<std::size_t> (i)])
            {
                shown[static_cast<std::size_t> (i)] = knob.GetCurrentFrame();
                if (paint)
                    set.paint (knob);
                ++repainted;
            }
        }
        busy += std::chrono::steady_clock::now() - start;
    }
    state.counters["repainted"] = benchmark::Counter (static_cast<double> (repainted) / static_cast<double> (state.iterations()));
    const double perUpdate = std::chrono::duration<double> (busy).count() / static_cast<double> (state.iterations());
    state.counters["percent_of_frame"] = benchmark::Counter (100.0 * perUpdate * 60.0);
}
BENCHMARK (BM_AutomatedKnobs)
    ->ArgNames ({"knobs", "fast", "paint"})
    ->Args ({200, 0, 1})
    ->Args ({200, 1, 1})
    ->Args ({200, 0, 0})
    ->Args ({200, 1, 0})
    ->Unit (benchmark::kMicrosecond);

} // namespace
