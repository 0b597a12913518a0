// What a host automates must be heard: the output level follows Master Gain,
// and a macro moves the sound of the note that plays. Parameters are set
// through the host's own parameter API (as a DAW's automation lane does) while
// the audio thread renders.

#include "AudibleScenarios.h"

#include "LevelProbe.h"

#include <cmath>
#include <iostream>
#include <memory>
#include <vector>

namespace Quorvel
{
namespace RealHost
{
namespace
{
constexpr double kSampleRate = 48000.0;
constexpr int kBlockSize = 512;
constexpr int kMeasuredBlocks = 24;
// Generous: the audio thread of a loaded machine may take long to render.
constexpr int kTimeoutMs = 30000;

std::unique_ptr<HostedInstrument> openInstrument (AudibleContext& c)
{
    return openSoleInstrument (c.formats, c.bundle, c.checks, kSampleRate, kBlockSize);
}

/** One automation point as a host writes it: a gesture around the new value. */
void automate (juce::AudioProcessorParameter& parameter, float value)
{
    parameter.beginChangeGesture();
    parameter.setValueNotifyingHost (value);
    parameter.endChangeGesture();
}

/** Lets the change reach the sound, then measures kMeasuredBlocks blocks. */
bool measureSettled (AudibleContext& c, LevelProbe& probe, const std::string& what)
{
    pumpFor (150);
    probe.restart();
    return c.checks.expect (probe.waitForBlocks (kMeasuredBlocks, kTimeoutMs), "the audio thread renders " + what);
}

//==============================================================================
/** Master Gain at 0 %, 100 % and 200 %: silence, the note's level, twice it. */
void masterGainScenario (AudibleContext& c)
{
    auto hosted = openInstrument (c);
    if (hosted == nullptr)
        return;
    auto& plugin = hosted->plugin();
    auto* gain = findParameter (plugin, "Master Gain");
    if (! c.checks.expect (gain != nullptr, "the host sees Master Gain"))
        return;

    LevelProbe probe (plugin, kSampleRate, kBlockSize);
    probe.start();
    automate (*gain, 0.5f);
    probe.noteOn (60);
    // Past the envelope's attack and decay: the note holds its sustain level.
    pumpFor (1200);

    struct Step
    {
        float mValue;
        const char* mName;
        double mRms = 0.0;
    };
    Step steps[] = {{0.5f, "100 %"}, {1.0f, "200 %"}, {0.0f, "0 %"}, {0.5f, "100 % again"}};
    for (auto& step : steps)
    {
        automate (*gain, step.mValue);
        if (! measureSettled (c, probe, std::string ("at ") + step.mName))
            return;
        step.mRms = probe.rms();
        std::cerr << "Master Gain " << step.mName << " (" << gain->getText (gain->getValue(), 32) << "): rms "
                  << step.mRms << ", peak " << probe.peak() << std::endl;
    }
    probe.stop();

    const double unity = steps[0].mRms;
    c.checks.expect (unity > 1.0e-3, "the note sounds at 100 %");
    c.checks.expect (std::abs (steps[1].mRms / unity - 2.0) < 0.1,
                     "200 % doubles the level (ratio " + std::to_string (steps[1].mRms / unity) + ")");
    c.checks.expect (steps[2].mRms < 1.0e-6, "0 % is silence (rms " + std::to_string (steps[2].mRms) + ")");
    c.checks.expect (std::abs (steps[3].mRms / unity - 1.0) < 0.05,
                     "100 % again gives the first level (ratio " + std::to_string (steps[3].mRms / unity) + ")");
    c.checks.expect (! probe.sawNonFinite(), "no NaN or infinity while the gain changes");
}


/** Renders blocks on the calling thread until the note settles; the RMS of the last block. */
double settledLevel (HostedInstrument& hosted, const std::vector<int>& notes)
{
    hosted.render (kBlockSize, notes);
    for (int i = 0; i < 60; ++i)
        hosted.render (kBlockSize);
    return 0.5 * (hosted.lastRms (0) + hosted.lastRms (1));
}

/** The gain a host sets where no audio block follows at once: restored from a
    saved state into a new instance, and flushed by a block of no frames, as
    hosts do to deliver parameter changes while the transport stands still. */
void masterGainStoredScenario (AudibleContext& c)
{
    auto found = HostedInstrument::scan (c.bundle);
    if (! c.checks.expect (found.size() == 1, "the bundle holds one plug-in"))
        return;

    auto first = std::make_unique<HostedInstrument> (c.formats, *found[0], kSampleRate, kBlockSize);
    if (! c.checks.expect (first->isValid(), "the instance is created"))
        return;
    auto* gain = findParameter (first->plugin(), "Master Gain");
    if (! c.checks.expect (gain != nullptr, "the host sees Master Gain"))
        return;
    pumpFor (300);
    const double unity = settledLevel (*first, {60});
    c.checks.expect (unity > 1.0e-3, "the note sounds at 100 % (rms " + std::to_string (unity) + ")");
    first->render (kBlockSize, {-60});

    // A block of no frames carries the change; the next blocks carry none.
    automate (*gain, 1.0f);
    first->render (0);
    pumpFor (100);
    const double doubled = settledLevel (*first, {60});
    c.checks.expect (std::abs (doubled / unity - 2.0) < 0.1,
                     "200 % flushed by an empty block doubles the level (ratio " + std::to_string (doubled / unity) + ")");
    first->render (kBlockSize, {-60});

    automate (*gain, 0.0f);
    first->render (kBlockSize);
    pumpFor (100);
    juce::MemoryBlock state;
    first->plugin().getStateInformation (state);
    first.reset();

    auto reopened = std::make_unique<HostedInstrument> (c.formats, *found[0], kSampleRate, kBlockSize);
    if (! c.checks.expect (reopened->isValid(), "the instance is created again"))
        return;
    reopened->plugin().setStateInformation (state.getData(), static_cast<int> (state.getSize()));
    pumpFor (500);
    auto* restoredGain = findParameter (reopened->plugin(), "Master Gain");
    c.checks.expect (restoredGain != nullptr && restoredGain->getValue() < 1.0e-6f, "the host sees 0 % restored");
    const double restored = settledLevel (*reopened, {60});
    c.checks.expect (restored < 1.0e-6, "0 % restored from the state is silence (rms " + std::to_string (restored) + ")");
}


/** Sets a parameter and measures the sound that follows. */
struct Heard
{
    double mRms = 0.0;
    double mBrightness = 0.0;
};

bool hear (AudibleContext& c, LevelProbe& probe, juce::AudioProcessorParameter& parameter, float value, Heard& heard)
{
    automate (parameter, value);
    if (! measureSettled (c, probe, "with " + parameter.getName (64).toStdString() + " at " + std::to_string (value)))
        return false;
    heard.mRms = probe.rms();
    heard.mBrightness = probe.brightness();
    std::cerr << parameter.getName (64) << " at " << parameter.getText (value, 32) << parameter.getLabel()
              << ": rms " << heard.mRms << ", brightness " << heard.mBrightness << std::endl;
    return true;
}

/** The eight macros as a host shows them, and macro 1 moving the sound of a
    held note, before and after the state is saved and restored. */
void macrosScenario (AudibleContext& c)
{
    auto found = HostedInstrument::scan (c.bundle);
    if (! c.checks.expect (found.size() == 1, "the bundle holds one plug-in"))
        return;
    auto hosted = std::make_unique<HostedInstrument> (c.formats, *found[0], kSampleRate, kBlockSize);
    if (! c.checks.expect (hosted->isValid(), "the instance is created"))
        return;
    auto& plugin = hosted->plugin();

    const char* names[] = {"M1 Filter Close", "M2 Resonance", "M3 Attack", "M4 Decay",
                           "M5 Sustain Cut", "M6 Release", "M7 Volume Cut", "M8 Pressure"};
    for (const auto* name : names)
    {
        auto* macro = findParameter (plugin, name);
        if (! c.checks.expect (macro != nullptr, std::string ("the host sees the macro ") + name))
            continue;
        c.checks.expect (macro->isAutomatable(), std::string (name) + " is automatable");
        c.checks.expect (macro->getLabel() == "%", std::string (name) + " has the unit %");
        c.checks.expect (macro->getText (0.5f, 32).startsWith ("50"),
                         std::string (name) + " shows 50 at half (" + macro->getText (0.5f, 32).toStdString() + ")");
    }
    int automatable = 0;
    for (auto* parameter : plugin.getParameters())
        automatable += parameter->isAutomatable() ? 1 : 0;
    std::cerr << automatable << " automatable parameters of " << plugin.getParameters().size() << std::endl;

    auto* macro1 = findParameter (plugin, names[0]);
    if (macro1 == nullptr)
        return;

    LevelProbe probe (plugin, kSampleRate, kBlockSize);
    probe.start();
    probe.noteOn (48);
    pumpFor (1200);

    Heard open;
    Heard closed;
    Heard half;
    if (! hear (c, probe, *macro1, 0.0f, open) || ! hear (c, probe, *macro1, 1.0f, closed)
        || ! hear (c, probe, *macro1, 0.5f, half))
        return;
    c.checks.expect (open.mRms > 1.0e-3, "the note sounds");
    c.checks.expect (closed.mBrightness < 0.7 * open.mBrightness,
                     "macro 1 closes the filter: brightness " + std::to_string (open.mBrightness) + " -> "
                         + std::to_string (closed.mBrightness));
    c.checks.expect (half.mBrightness < open.mBrightness && half.mBrightness > closed.mBrightness,
                     "macro 1 halfway lies between");

    juce::MemoryBlock state;
    plugin.getStateInformation (state);
    probe.stop();
    hosted.reset();

    // The project reopened: the macro's value and what it drives come back.
    auto reopened = std::make_unique<HostedInstrument> (c.formats, *found[0], kSampleRate, kBlockSize);
    if (! c.checks.expect (reopened->isValid(), "the instance is created again"))
        return;
    reopened->plugin().setStateInformation (state.getData(), static_cast<int> (state.getSize()));
    pumpFor (500);
    auto* restored = findParameter (reopened->plugin(), names[0]);
    if (! c.checks.expect (restored != nullptr, "the macro is there after the restore"))
        return;
    c.checks.expect (std::abs (restored->getValue() - 0.5f) < 1.0e-4f,
                     "macro 1 keeps its value (" + std::to_string (restored->getValue()) + ")");

    LevelProbe again (reopened->plugin(), kSampleRate, kBlockSize);
    again.start();
    again.noteOn (48);
    pumpFor (1200);
    Heard reopenedOpen;
    Heard reopenedClosed;
    if (! hear (c, again, *restored, 0.0f, reopenedOpen) || ! hear (c, again, *restored, 1.0f, reopenedClosed))
        return;
    c.checks.expect (reopenedClosed.mBrightness < 0.7 * reopenedOpen.mBrightness,
                     "after the restore macro 1 still closes the filter: brightness "
                         + std::to_string (reopenedOpen.mBrightness) + " -> "
                         + std::to_string (reopenedClosed.mBrightness));
    c.checks.expect (! again.sawNonFinite() && ! probe.sawNonFinite(), "no NaN or infinity");
}

} // namespace

const std::map<std::string, void (*) (AudibleContext&)>& audibleScenarios()
{
    static const std::map<std::string, void (*) (AudibleContext&)> scenarios{
        {"master-gain", masterGainScenario},
        {"master-gain-stored", masterGainStoredScenario},
        {"macros", macrosScenario},
    };
    return scenarios;
}

} // namespace RealHost
} // namespace Quorvel
