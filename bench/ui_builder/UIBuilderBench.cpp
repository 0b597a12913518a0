// Time to build a user interface of n components from its XML description:
// panels of twenty elements each (labels with text, styles, expressions and a
// meter bound to a parameter), plus one connection per panel. The time per
// component is reported as "per_component"; it must stay flat from 200 to
// 20,000 components.

#include "DeclarativeUI/TestUIBuilder.h"

#include "CLog.h"

#include <benchmark/benchmark.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdio>
#include <fstream>
#include <string>

#include <unistd.h>

namespace
{
using namespace Quorvel::JuceQuorvelLib;
using namespace Quorvel::JuceQuorvelLib::DeclarativeUI;

constexpr int kPerPanel = 20;

/** Writes a description of about count components and answers its path;
    font, when given, is the font every label names. */
std::string writeDescription (int count, const std::string& font = std::string())
{
    const int panels = count / (kPerPanel + 1);
    std::string text = R"(<rootnode><constants><double name="ROW" value="12"/><string name="LABEL" value="Item"/>)"
                       R"(</constants><predefined-styles><predefined-style title="cell" h="ROW" )"
                       R"(bg-color="FF303030" text-color="FFEEEEEE" text-justify="l"/></predefined-styles>)"
                       R"(<components x="0" y="0" w="1000" h="800">)";
    for (int p = 0; p < panels; ++p)
    {
        const std::string panel = "panel" + std::to_string (p);
        text += "<smartcomponent title=\"" + panel + "\" x=\"0\" y=\"0\" w=\"PW\" h=\"PH\" bg-color=\"FF101010\">";
        text += "<cpumeter title=\"" + panel + "_cpu\" param=\"1\" x=\"0\" y=\"0\" w=\"93\" h=\"ROW\"/>";
        for (int i = 1; i < kPerPanel; ++i)
            text += "<label title=\"" + panel + "_" + std::to_string (i)
                + "\" predefined-style=\"cell\" offset-y=\"1\" x=\"PXB\" w=\"FILL/2\""
                + (font.empty() ? std::string() : " font=\"" + font + "\"") + " text=\"LABEL "
                + std::to_string (i) + "\"/>";
        text += "</smartcomponent>";
    }
    text += "</components><actions>";
    for (int p = 0; p < panels; ++p)
    {
        const std::string panel = "panel" + std::to_string (p);
        text += "<connect title=\"c" + std::to_string (p) + "\" src=\"" + panel
            + "_1\" signal=\"MouseDownVoid\" slot=\"OpenComponentVoid\" dest=\"" + panel + "_2\"/>";
    }
    text += "</actions></rootnode>";
    const std::string path = "/tmp/bench_ui_builder_" + std::to_string (::getpid()) + "_" + std::to_string (count)
        + (font.empty() ? "" : "_fonts") + ".xml";
    std::ofstream (path) << text;
    return path;
}

void buildUI (benchmark::State& state, const std::string& font)
{
    const int requested = static_cast<int> (state.range (0));
    const std::string path = writeDescription (requested, font);
    const int panels = requested / (kPerPanel + 1);
    const int components = panels * (kPerPanel + 1);
    IPresetManager presets;
    FakeAssignments midi;
    FakeParameterModel model;
    for (auto _ : state)
    {
        SmartComponent root ("Root");
        root.setSize (1000, 800);
        TestUIBuilder builder (presets, midi, &root, model);
        // The largest description, with its actions, is above what one build of a
        // plug-in may create: the point here is how the time grows.
        builder.SetMaxElements (0);
        if (! builder.BuildUI (path, {}, false))
        {
            state.SkipWithError ("the description did not build");
            break;
        }
        benchmark::DoNotOptimize (builder.GetComponents().size());
        state.PauseTiming();
        root.RemoveChildren();
        state.ResumeTiming();
    }
    std::remove (path.c_str());
    state.counters["components"] = components;
    state.counters["per_component"] =
        benchmark::Counter (components, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
void BM_BuildUI (benchmark::State& state)
{
    buildUI (state, std::string());
}
BENCHMARK (BM_BuildUI)->Arg (200)->Arg (2000)->Arg (20000)->Unit (benchmark::kMillisecond)->MinTime (2.0);

/** The same with a font named on every label (an installed family): what each
    font lookup of a build costs. */
void BM_BuildUIWithFonts (benchmark::State& state)
{
    buildUI (state, "DejaVu Sans");
}
BENCHMARK (BM_BuildUIWithFonts)->Arg (2000)->Unit (benchmark::kMillisecond)->MinTime (2.0);
} // namespace

// The toolkit lives for the whole run and shuts down before the program's
// static objects go: started from a static inside a benchmark, its shutdown
// would run after the toolkit's own registry of objects deleted at shutdown
// was destroyed, freeing that registry's storage twice.
int main (int argc, char** argv)
{
    juce::ScopedJuceInitialiser_GUI gui;
    benchmark::Initialize (&argc, argv);
    if (benchmark::ReportUnrecognizedArguments (argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
