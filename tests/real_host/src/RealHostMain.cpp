// tf_real_host <scenario> <bundle> [seed]
//
// Hosts a VST3 instrument bundle through JUCE's VST3 hosting, as a host
// application built on JUCE does, and runs one scenario: the checks a host
// makes when it scans and plays an instrument, and those a strict plug-in
// validator adds. Exit code 0 when every check held; anything random logs its
// seed, and a given seed repeats a run. The report goes to the standard error
// stream, so that the standard output carries only what a scenario writes there.

#include "AudibleScenarios.h"
#include "GuestScenarios.h"
#include "HostedInstrument.h"

#include <juce_events/juce_events.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iostream>
#include <map>
#include <random>
#include <thread>

namespace Quorvel
{
namespace RealHost
{
namespace
{
constexpr double kSampleRate = 48000.0;
constexpr int kBlockSize = 512;
// Generous: a note on a loaded machine may take long to reach the output.
constexpr int kSoundTimeoutMs = 30000;

// What a scenario works with. The checks it collects decide the exit code, so a scenario returns
// nothing and may simply stop early after a failed check.
struct Context
{
    std::string bundle;
    std::uint32_t seed = 0;
    juce::AudioPluginFormatManager formats;
    Checks checks;
};

// Scans the bundle and insists on exactly one plug-in, because found[0] would be missing with none
// and an arbitrary choice with several. The result is a copy that outlives the scan's list; null
// means the failure is already recorded.
std::unique_ptr<juce::PluginDescription> findInstrument (Context& c)
{
    auto found = HostedInstrument::scan (c.bundle);
    if (! c.checks.expect (found.size() == 1, "the bundle holds one plug-in, found " + std::to_string (found.size())))
        return nullptr;
    return std::make_unique<juce::PluginDescription> (*found[0]);
}

// Creates an instance at the given rate and block size. Callers need only test for null, since the
// failed check has been recorded here with the error text.
std::unique_ptr<HostedInstrument> open (Context& c, const juce::PluginDescription& description,
                                        double sampleRate = kSampleRate, int blockSize = kBlockSize)
{
    auto hosted = std::make_unique<HostedInstrument> (c.formats, description, sampleRate, blockSize);
    if (! c.checks.expect (hosted->isValid(), "the instance is created: " + hosted->error().toStdString()))
        return nullptr;
    return hosted;
}

/** The bundle's one instrument, opened at the default rate and block size;
    null when a check on the way failed. */
std::unique_ptr<HostedInstrument> openInstrument (Context& c)
{
    const auto description = findInstrument (c);
    if (description == nullptr)
        return nullptr;
    return open (c, *description);
}

/** Plays a note on the audio thread and checks that both channels sound. */
bool playsANote (Context& c, HostedInstrument& hosted, const std::string& when, int note = 60)
{
    // Levels left by an earlier note would satisfy the wait at once, so they are reset before the
    // new note is asked for.
    hosted.resetLevels();
    hosted.noteOn (note);
    const bool sounds = hosted.waitForSound (kSoundTimeoutMs);
    // A silent note is recorded as a failure but does not end the scenario; the levels of both
    // channels go into the message to show which one stayed quiet.
    c.checks.expect (sounds, "a note sounds on both channels " + when + " (rms " + std::to_string (hosted.peakRms (0)) + " / " + std::to_string (hosted.peakRms (1)) + ")");
    c.checks.expect (! hosted.sawNonFinite(), "no NaN or infinity " + when);
    hosted.noteOff (note);
    return sounds;
}

//==============================================================================
void scanScenario (Context& c)
{
    // Works from the scan's description alone and opens no HostedInstrument, so these are the
    // facts a host can list before it plays the instrument.
    const auto description = findInstrument (c);
    if (description == nullptr)
        return;
    std::cerr << "found " << description->name << " by " << description->manufacturerName << ", "
              << description->category << ", " << description->numOutputChannels << " outputs" << std::endl;
    c.checks.expect (description->isInstrument, "it is listed as an instrument");
    c.checks.expect (description->pluginFormatName == "VST3", "it is a VST3 plug-in");
    c.checks.expect (description->name == "Tone Field 2", "its name is Tone Field 2");
    c.checks.expect (description->manufacturerName == "Quorvel", "its maker is Quorvel");
    c.checks.expect (description->numOutputChannels == 2, "it has stereo output");
}

void playScenario (Context& c)
{
    auto hosted = openInstrument (c);
    if (hosted == nullptr)
        return;

    auto& plugin = hosted->plugin();
    std::cerr << plugin.getParameters().size() << " parameters, " << plugin.getNumPrograms() << " programs, "
              << "latency " << plugin.getLatencySamples() << ", tail " << plugin.getTailLengthSeconds() << " s"
              << std::endl;
    c.checks.expect (plugin.getTotalNumOutputChannels() == 2, "two output channels");
    c.checks.expect (plugin.acceptsMidi(), "it takes MIDI");

    // Out of the box: nothing set but what the instance loads itself.
    hosted->startAudio();
    playsANote (c, *hosted, "out of the box");
    hosted->stopAudio();
}

/** The user's playlist 0, as the browser saves it: programs 0, 1 and 127 are
    three of the demo's presets. */
bool writeProgramPlaylist()
{
    // The XDG base directory rule: an unset or empty XDG_DATA_HOME means .local/share in the home
    // directory.
    const auto* data = std::getenv ("XDG_DATA_HOME");
    const auto base = data != nullptr && *data != 0
        ? juce::File (data)
        : juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile (".local/share");
    const auto file = base.getChildFile ("Quorvel/tonefield2/User/plugin.playlist.xml");
    // The file is written only once the directory exists, and createDirectory also succeeds for
    // one already there. An earlier playlist is overwritten, so the run starts from known
    // programs.
    return file.getParentDirectory().createDirectory()
        && file.replaceWithText ("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<rootnode>\n"
                                 "\t<playlist idx=\"0\" name=\"Programs\">\n"
                                 "\t\t<item idx=\"0\" path=\"/Tone Field 2/Factory/Demo/Saw Lead\"/>\n"
                                 "\t\t<item idx=\"1\" path=\"/Tone Field 2/Factory/Demo/Pad Over Bass\"/>\n"
                                 "\t\t<item idx=\"127\" path=\"/Tone Field 2/Factory/Demo/Vocal Choir\"/>\n"
                                 "\t</playlist>\n</rootnode>\n");
}

void presetsScenario (Context& c)
{
    // Written before the instance is created, so that the playlist is in place however early the
    // plug-in reads it.
    if (! c.checks.expect (writeProgramPlaylist(), "the user's playlist is written"))
        return;
    auto hosted = openInstrument (c);
    if (hosted == nullptr)
        return;

    auto& plugin = hosted->plugin();
    // The plug-in lists no programs: presets come from its catalogue, which a host
    // reaches through the parameter flagged as the program change.
    c.checks.expect (plugin.getNumPrograms() == 0,
                     "the program list is empty (" + std::to_string (plugin.getNumPrograms()) + " programs)");
    auto* programChange = findParameter (plugin, "VST_ProgramChange");
    if (! c.checks.expect (programChange != nullptr, "the plug-in has the program-change parameter"))
        return;
    std::cerr << "parameter \"" << programChange->getName (64) << "\", " << programChange->getNumSteps() << " steps, "
              << (programChange->isAutomatable() ? "automatable" : "not automatable") << std::endl;
    c.checks.expect (programChange->getNumSteps() == 128, "one step per program change, 0 to 127");

    hosted->startAudio();
    playsANote (c, *hosted, "before a program change");
    // A bank select chooses the playlist the program changes pick from.
    c.checks.expect (hosted->sendController (1, 0, 0), "the host takes bank select 0");
    pumpFor (300);
    std::map<int, juce::MemoryBlock> states;
    // Starting with 1 makes program 0 a real change of value, from 1/127 (about 0.0079) back to
    // 0.0, and 127 lands on exactly 1.0. With 128 steps, program / 127 is the normalised value of
    // a step.
    for (const int program : {1, 0, 127})
    {
        programChange->beginChangeGesture();
        programChange->setValueNotifyingHost (static_cast<float> (program) / 127.0f);
        programChange->endChangeGesture();
        // Gives work that the change queued on the message loop time to finish before the note is
        // judged and the state is taken.
        pumpFor (300);
        playsANote (c, *hosted, "after changing to program " + std::to_string (program));
        plugin.getStateInformation (states[program]);
    }
    // All three pairs are compared, because 0 differing from 1 and 1 from 127 would still allow 0
    // and 127 to be the same preset.
    c.checks.expect (states[0] != states[1] && states[1] != states[127] && states[0] != states[127],
                     "programs 0, 1 and 127 load three presets");
    hosted->stopAudio();
}

void stateScenario (Context& c)
{
    // The description is kept apart from the instance, because two instances are opened from it
    // one after the other.
    const auto description = findInstrument (c);
    if (description == nullptr)
        return;
    auto hosted = open (c, *description);
    if (hosted == nullptr)
        return;

    auto& plugin = hosted->plugin();
    hosted->startAudio();
    playsANote (c, *hosted, "before the state is saved");

    juce::MemoryBlock state;
    plugin.getStateInformation (state);
    c.checks.expect (state.getSize() > 0, "the state is not empty");
    // Audio has been started and not yet stopped, so this also covers a restore in the middle of
    // playback.
    plugin.setStateInformation (state.getData(), static_cast<int> (state.getSize()));
    pumpFor (300);
    playsANote (c, *hosted, "after the state was restored into the same instance");
    hosted->stopAudio();
    // The first instance is gone before the second opens, so the second cannot lean on anything
    // the first still held in memory.
    hosted.reset();

    // A project reopened: a new instance restores the saved state.
    auto reopened = open (c, *description);
    if (reopened == nullptr)
        return;
    reopened->plugin().setStateInformation (state.getData(), static_cast<int> (state.getSize()));
    pumpFor (300);
    juce::MemoryBlock again;
    reopened->plugin().getStateInformation (again);
    // Compared byte for byte, and before audio starts, so that playing cannot alter the state
    // first.
    c.checks.expect (again == state, "a restored state is saved back unchanged");
    reopened->startAudio();
    playsANote (c, *reopened, "in a new instance from the saved state");
    reopened->stopAudio();
}

void openCloseScenario (Context& c)
{
    const auto description = findInstrument (c);
    if (description == nullptr)
        return;
    // A round's instance is destroyed at the end of the loop body without a release having been
    // sent for its note. The five blocks of 512 frames come to about 53 ms at 48000 Hz.
    for (int round = 0; round < 20; ++round)
    {
        auto hosted = open (c, *description);
        if (hosted == nullptr)
            return;
        hosted->render (kBlockSize, {60});
        for (int i = 0; i < 4; ++i)
            hosted->render (kBlockSize);
        c.checks.expect (hosted->lastBlockFinite(), "finite output in round " + std::to_string (round));
        pumpFor (10);
    }
}

void blockSizesScenario (Context& c)
{
    auto hosted = openInstrument (c);
    if (hosted == nullptr)
        return;

    const double rates[] = {44100.0, 48000.0, 88200.0, 96000.0, 176400.0, 192000.0};
    const int sizes[] = {1, 2, 3, 7, 16, 31, 64, 100, 127, 256, 441, 512, 1000, 1024, 2047, 4095, 4096, 4097, 8191, 8192};
    // Runs 6 rates by 20 sizes, 120 combinations, on a single instance, so the plug-in must also
    // cope with being prepared again after rendering at another setting. The sizes include a
    // single frame, odd values and both neighbours of 4096, where code that assumes a power of two
    // would show itself.
    for (const double rate : rates)
        for (const int size : sizes)
        {
            hosted->prepare (rate, size);
            // Enough blocks for the note to reach the output at every size.
            const int blocks = std::max (3, 2048 / size);
            bool finite = true;
            for (int i = 0; i < blocks; ++i)
            {
                hosted->render (size, i == 0 ? std::vector<int>{60, 64} : std::vector<int>{});
                // Gathered over the blocks, since lastBlockFinite() speaks for one block only and
                // a bad one early on would otherwise be forgotten.
                finite = finite && hosted->lastBlockFinite();
            }
            hosted->render (size, {-60, -64});
            finite = finite && hosted->lastBlockFinite();
            c.checks.expect (finite, "finite output at " + std::to_string (rate) + " Hz, " + std::to_string (size) + " frames");
            pumpFor (1);
        }

    // Then blocks of changing sizes within the largest prepared one, as hosts send at loop ends.
    hosted->prepare (kSampleRate, 8192);
    std::mt19937 random (c.seed);
    std::uniform_int_distribution<int> size (1, 8192);
    bool finite = true;
    for (int i = 0; i < 200; ++i)
    {
        // A note goes in at blocks 0, 20, 40 and so on: 48, then 68, then 64 (40 % 24 is 16). The
        // remainder keeps notes between 48 and 71.
        hosted->render (size (random), i % 20 == 0 ? std::vector<int>{48 + i % 24} : std::vector<int>{});
        finite = finite && hosted->lastBlockFinite();
    }
    c.checks.expect (finite, "finite output with block sizes changing from block to block");
}

/** Every parameter set to random values, from the message thread and from a
    second thread at once, while the audio thread renders. */
void automationScenario (Context& c)
{
    auto hosted = openInstrument (c);
    if (hosted == nullptr)
        return;

    auto& parameters = hosted->plugin().getParameters();
    // An empty list would also make the index range below run from 0 to -1, which
    // uniform_int_distribution does not allow.
    if (! c.checks.expect (! parameters.isEmpty(), "the plug-in has parameters"))
        return;

    hosted->startAudio();
    hosted->noteOn (60);

    std::atomic<bool> stop{false};
    // The second thread has its own generator, as an mt19937 must not be used by two threads
    // unguarded; seed + 1 gives it a different sequence that the same seed repeats. It holds
    // references to parameters and stop, so it must be joined before either goes.
    std::thread second ([&parameters, &stop, seed = c.seed + 1]
                        {
        std::mt19937 random (seed);
        std::uniform_real_distribution<float> value (0.0f, 1.0f);
        std::uniform_int_distribution<int> which (0, parameters.size() - 1);
        while (! stop.load())
        {
            // setValue changes the value without telling the parameter's listeners, unlike
            // setValueNotifyingHost in the loop below, so both routes are in use at the same time.
            parameters[which (random)]->setValue (value (random));
            std::this_thread::sleep_for (std::chrono::microseconds (200));
        } });

    std::mt19937 random (c.seed);
    std::uniform_real_distribution<float> value (0.0f, 1.0f);
    std::uniform_int_distribution<int> which (0, parameters.size() - 1);
    // 300 rounds of 10 make 3000 changes. New notes arrive at rounds 0, 50, 100 and so on (48, 50,
    // 52), so that there is something to sound while the values move.
    for (int round = 0; round < 300; ++round)
    {
        for (int i = 0; i < 10; ++i)
        {
            auto* parameter = parameters[which (random)];
            parameter->beginChangeGesture();
            parameter->setValueNotifyingHost (value (random));
            parameter->endChangeGesture();
        }
        if (round % 50 == 0)
            hosted->noteOn (48 + round % 24);
        pumpFor (5);
    }
    // No return may be placed between the start of the thread and this join: a std::thread
    // destroyed while still joinable terminates the process.
    stop.store (true);
    second.join();

    c.checks.expect (! hosted->sawNonFinite(), "no NaN or infinity while parameters change");
    // An audio thread that stalled would report no NaN either, so the block count backs up the
    // check above.
    c.checks.expect (hosted->blocksRendered() > 50,
                     "the audio thread kept rendering (" + std::to_string (hosted->blocksRendered()) + " blocks)");
    hosted->stopAudio();
}

/** States saved and restored at random moments while the audio thread renders. */
void stateWhilePlayingScenario (Context& c)
{
    auto hosted = openInstrument (c);
    if (hosted == nullptr)
        return;

    auto& plugin = hosted->plugin();
    hosted->startAudio();
    hosted->noteOn (60);

    std::mt19937 random (c.seed);
    std::uniform_int_distribution<int> pause (0, 40);
    // The states saved so far are all kept, so a restore can jump back to any of them: round 0 can
    // only restore its own, round 39 one of 40.
    std::vector<juce::MemoryBlock> states;
    for (int round = 0; round < 40; ++round)
    {
        juce::MemoryBlock state;
        plugin.getStateInformation (state);
        states.push_back (state);
        // Random waits from 0 to 40 shift the save and the restore against the audio blocks;
        // pumping instead of sleeping keeps the message thread at work meanwhile.
        pumpFor (pause (random));

        const auto& restored = states[std::uniform_int_distribution<std::size_t> (0, states.size() - 1) (random)];
        plugin.setStateInformation (restored.getData(), static_cast<int> (restored.getSize()));
        pumpFor (pause (random));
        if (round % 8 == 0)
            hosted->noteOn (48 + round % 24);
    }
    c.checks.expect (! hosted->sawNonFinite(), "no NaN or infinity while states change");
    pumpFor (300);
    playsANote (c, *hosted, "after the last restore");
    hosted->stopAudio();
}

// The scenarios defined above, by command-line name. main() accepts a name only if this table,
// audibleScenarios() or guestScenarioNames() holds it, so a new scenario must be entered here to
// be run. The usage text lists the table in sorted order, as std::map keeps its keys.
const std::map<std::string, void (*) (Context&)> kScenarios{
    {"scan", scanScenario},
    {"play", playScenario},
    {"presets", presetsScenario},
    {"state", stateScenario},
    {"open-close", openCloseScenario},
    {"block-sizes", blockSizesScenario},
    {"automation", automationScenario},
    {"state-while-playing", stateWhilePlayingScenario},
};

} // namespace
} // namespace RealHost
} // namespace Quorvel

// Checks the command line before JUCE is started, then runs the one scenario named. Returns 1 when
// a check failed and 2 for a wrong call, so a caller can tell the two apart. Audible scenarios
// take precedence, then guest ones, then kScenarios.
int main (int argc, char* argv[])
{
    using namespace Quorvel::RealHost;
    const auto isGuestScenario = [] (const std::string& name)
    {
        for (auto* guest = guestScenarioNames(); *guest != nullptr; ++guest)
            if (name == *guest)
                return true;
        return false;
    };
    // The argc test comes first here and in the condition below, so argv[1] is not looked up when
    // it is missing.
    const bool audible = argc >= 3 && audibleScenarios().count (argv[1]) != 0;
    if (argc < 3 || (kScenarios.count (argv[1]) == 0 && ! audible && ! isGuestScenario (argv[1])))
    {
        std::cerr << "usage: tf_real_host <scenario> <bundle> [seed]; scenarios:";
        for (const auto& [name, run] : kScenarios)
            std::cerr << " " << name;
        for (const auto& [name, run] : audibleScenarios())
            std::cerr << " " << name;
        for (auto* guest = guestScenarioNames(); *guest != nullptr; ++guest)
            std::cerr << " " << *guest;
        std::cerr << std::endl;
        return 2;
    }

    // Declared before the Context so that it is destroyed after it: the format manager goes while
    // JUCE is still initialised.
    juce::ScopedJuceInitialiser_GUI juce;
    Context c;
    c.bundle = argv[2];
    c.seed = argc > 3 ? static_cast<std::uint32_t> (std::stoul (argv[3])) : std::random_device()();
    // The manager takes ownership of the raw pointer. VST3 is the only format added here.
    c.formats.addFormat (new juce::VST3PluginFormat());
    std::cerr << "scenario " << argv[1] << ", seed " << c.seed << std::endl;

    if (audible)
    {
        AudibleContext context{c.bundle, c.formats, c.checks};
        audibleScenarios().at (argv[1]) (context);
    }
    else if (! runGuestScenario (argv[1], c.bundle, c.seed, c.checks, argv[0]))
    {
        // A false result from runGuestScenario() is taken to mean the name is not a guest
        // scenario, which after the usage test leaves this table to hold it.
        kScenarios.at (argv[1]) (c);
    }

    std::cerr << (c.checks.failures() == 0 ? "PASSED" : "FAILED") << " " << argv[1] << " (seed " << c.seed << ")"
              << std::endl;
    return c.checks.failures() == 0 ? 0 : 1;
}
