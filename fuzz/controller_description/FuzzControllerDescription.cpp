// Feeds arbitrary bytes to the controller description reader of the hardware
// feedback, as a string and as a file's bytes, both from memory, then selects
// every controller that was read and runs its actions against fake MIDI ports,
// as a parameter change would.
//
//   fuzz_controller_description -max_total_time=60 corpus/ wrapperlib/tests/Midi/data/

#include "Midi/FakeMidiOutputProvider.h"
#include "Midi/FakeParamModel.h"
#include "Midi/ManualFeedbackClock.h"
#include "Midi/OutputMidiManager.h"

#include <juce_events/juce_events.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <exception>
#include <memory>
#include <string>
#include <vector>

namespace
{
using namespace Quorvel::WrapperLib;
using Quorvel::WrapperLib::Testing::FakeMidiOutputProvider;
using Quorvel::WrapperLib::Testing::FakeParamManager;
using Quorvel::WrapperLib::Testing::ManualFeedbackClock;

ParamValue text (const std::string& bytes)
{
    ParamValue value;
    value.InitData (bytes.size());
    std::memcpy (value.GetMutableData(), bytes.data(), bytes.size());
    return value;
}

/** The parameters a description may name: numbers, a text and a reserved id. */
struct Model
{
    Model()
    {
        parameters.add (1, "Cutoff", 0.5f);
        parameters.add (2, "Resonance", 0.25f);
        parameters.add (3, "Volume", 1.0f);
        parameters.add (4, "Drive", 0.0f);
        parameters.add (5, "Mode", 0.75f);
        parameters.add (0x80000007u, "Name", text ("Grand\nPiano"));
    }

    juce::ScopedJuceInitialiser_GUI juce;
    FakeParamManager parameters;
};

template <class Load>
bool loadQuietly (Load&& load)
{
    try
    {
        return load();
    }
    catch (const std::exception&)
    {
        return false;
    }
}

/** Selects each controller read, with all its ports present, and runs every action. */
void runFeedback (OutputMidiManager& manager, FakeMidiOutputProvider::State& ports)
{
    std::vector<std::string> names;
    manager.GetMidiControllerNames (names);
    if (names.size() > 64)
        names.resize (64);

    ports.deviceNames.clear();
    for (const auto& name : names)
    {
        const auto& controller = manager.GetMidiController (name);
        ports.deviceNames.insert (ports.deviceNames.end(), controller.mOutputNames.begin(),
                                  controller.mOutputNames.end());
    }
    manager.FindControllerInMidiPorts();

    const std::vector<ParamValue> values{ParamValue (0.0f), ParamValue (0.5f), ParamValue (1.0f),
                                         text ("Upright\nBass"), text ("")};
    for (const auto& name : names)
    {
        manager.SetCurrentControllerName (name);
        manager.GetInputNameOfCurrentController();
        if (! manager.HasOpenOutput())
            continue;

        manager.SendAllCurrentValues();
        const auto& controller = manager.GetMidiController (name);
        for (std::size_t i = 0; i < controller.mParamActions.size() && i < 32; ++i)
        {
            const auto& action = controller.mParamActions[i];
            for (const auto& value : values)
            {
                manager.ParamChangedNotification (action.mParamId, value, kControllerIdHost);
                manager.ParamChangedNotification (action.mParamId, value, kControllerIdMidiAssignment);
            }
        }
        ports.sent.clear();
    }

    if (! names.empty())
        manager.SetCurrentControllerFromInputName ("In");
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    static Model model;
    if (size > (1u << 20))
        return 0;

    const std::string bytes (reinterpret_cast<const char*> (data), size);

    auto provider = std::make_unique<FakeMidiOutputProvider>();
    const auto ports = provider->state();
    OutputMidiManager manager (&model.parameters, std::move (provider), std::make_unique<ManualFeedbackClock>());

    if (loadQuietly ([&]
                     { return manager.LoadMIDIControllersFromString (bytes, model.parameters.nameLookup()); }))
        runFeedback (manager, *ports);

    // Malformed XML is thrown to the caller by design; anything else must not be.
    loadQuietly ([&]
                 { return ! OutputMidiManager::ParseControllerNamesFromText (bytes, "fuzz input").empty(); });
    loadQuietly ([&]
                 { return manager.LoadMIDIControllersFromText (bytes, "fuzz input", model.parameters.nameLookup()); });
    return 0;
}
