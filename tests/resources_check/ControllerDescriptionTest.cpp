/*
 * Tests that the demo's MIDI controller description loads and that its fallback assignments
 * resolve to the player's parameters, with no MIDI hardware needed. Both tests read the same
 * description path, and both hand playerParamId to the loader as its way from a parameter name to
 * an id.
 */
#include "ResourceCheckSupport.h"

#include "Midi/MidiConfigManager.h"
#include "Midi/OutputMidiManager.h"

#include <gtest/gtest.h>

namespace Quorvel::ResourceCheck
{
namespace
{
using namespace WrapperLib;

/** A machine without MIDI ports: the description still loads, no port opens. */
class NoMidiOutputs : public IMidiOutputProvider
{
public:
    std::vector<std::string> getDeviceNames() const override { return {}; }
    std::unique_ptr<IMidiOutputPort> openDevice (const std::string&) override { return nullptr; }
};

std::uint32_t playerParamId (const std::string& name)
{
    return ParamIdFromName (0, name);
}

TEST (DemoControllerDescription, LoadsEveryControllerAgainstThePlayersParameters)
{
    OutputMidiManager manager (nullptr, std::make_unique<NoMidiOutputs>(), nullptr);
    // Set before the call, so a throw leaves it false and the next expectation fails too.
    bool loaded = false;
    EXPECT_NO_THROW (loaded = manager.LoadMIDIControllers (ControllerDescriptionPath(), playerParamId));
    EXPECT_TRUE (loaded);
    EXPECT_EQ (manager.GetCurrentControllerName(), "Demo Keys 49");

    const auto& keys = manager.GetMidiController ("Demo Keys 49");
    EXPECT_EQ (keys.mOutputNames.size(), 2u);
    EXPECT_EQ (keys.mActionsOnInit.size(), 2u);
    EXPECT_EQ (keys.mParamActions.size(), 3u);
    EXPECT_FALSE (manager.GetMidiController ("Generic Keyboard").mOpenOutput);
}

TEST (DemoControllerDescription, FallbackAssignmentsResolveToThePlayersGain)
{
    MidiConfigManager configs;
    // ASSERT ends the test here, since the lookups below mean nothing without loaded assignments.
    ASSERT_TRUE (configs.LoadFallbackMIDIConfigs (ControllerDescriptionPath(), playerParamId));

    struct Case
    {
        const char* controller;
        MidiTakeOver takeOver;
    };
    for (const auto& c : {Case{"Demo Keys 49", MidiTakeOver::hook}, Case{"Demo Pads 16", MidiTakeOver::scale}})
    {
        SCOPED_TRACE (c.controller);
        configs.SetCurrentFallbackMidiConfigName (c.controller);
        std::uint32_t id = 0;
        float min = 0.0f, max = 0.0f;
        // relative and takeOver start as values other than the expected ones (false, and hook or
        // scale), so a lookup that writes nothing fails the checks.
        bool relative = true;
        MidiTakeOver takeOver = MidiTakeOver::none;
        configs.GetMIDICCAssignment (7, 0, id, min, max, relative, takeOver, true);
        EXPECT_EQ (id, playerParamId ("Gain"));
        EXPECT_EQ (takeOver, c.takeOver);
        EXPECT_FALSE (relative);
    }
}

} // namespace
} // namespace Quorvel::ResourceCheck
