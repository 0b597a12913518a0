#include "Midi/ExpMidiMessage32.h"
#include "Midi/ExpMidiMessage49.h"
#include "Midi/OutputMidiManager.h"

#include "FakeMidiOutputProvider.h"
#include "FakeParamModel.h"
#include "ManualFeedbackClock.h"
#include "SysExTestBytes.h"
#include "TestSupport/LogCapture.h"

#include <gtest/gtest.h>

#include <cstring>

namespace Quorvel::WrapperLib
{
namespace
{
using namespace Testing;
using TestSupport::LogCapture;
using namespace std::chrono_literals;
using Manager = OutputMidiManager;
using M49 = ExpMidiMessage49;

constexpr std::uint32_t kCutoff = 1;
constexpr std::uint32_t kResonance = 2;
constexpr std::uint32_t kVolume = 3;
constexpr std::uint32_t kDrive = 4;
constexpr std::uint32_t kName = 0x80000007;
constexpr std::uint32_t kMode = 5;
constexpr std::uint32_t kUnwatched = 6;

const char* const kDescription = R"(<rootnode>
  <defaultcontroller name="Keys"/>
  <controller name="Keys" midiname="Keys Out A" midiname="Keys Out B" inputname="Keys In A" inputname="Keys In B">
    <action type="set_led" version="2" init="" itemid="1"/>
    <action type="set_value" version="2" param="Cutoff" itemid="10"/>
    <action type="set_value" version="2" param="Resonance" itemid="11" transmitfromcc="1"/>
    <action type="set_value" version="2" param="Volume" itemid="12" onlyfromcc="1"/>
    <action type="set_led" version="2" param="Cutoff" itemid="13"/>
    <action type="display_value" version="2" param="Drive"/>
    <action type="lcd" version="2" param="Name"/>
    <action type="set_led_color" version="2" param="Resonance" itemid="14" onvalue="5"/>
    <action type="set_led" version="1" param="Mode"><item itemid="20"/><item itemid="21"/></action>
  </controller>
  <controller name="Other" midiname="Other Out">
    <action type="set_value" version="1" param="Cutoff" itemid="40"/>
    <action type="send_current_values" init=""/>
  </controller>
  <controller name="Silent" midiname="Silent Out" openoutput="0"/>
</rootnode>)";

ParamValue text (const std::string& bytes)
{
    ParamValue value;
    value.InitData (bytes.size());
    std::memcpy (value.GetMutableData(), bytes.data(), bytes.size());
    return value;
}

Bytes itemValue (int item, int value)
{
    return bytesOf (M49::ItemValueSet (item, value));
}

Bytes led (int item, int state)
{
    return bytesOf (M49::LedStateSet (item, state));
}

Bytes lcd (const char* line1, const char* line2)
{
    return bytesOf (M49::LCDMessageSet (line1, line2));
}

class OutputMidiManagerTest : public ::testing::Test
{
protected:
    OutputMidiManagerTest()
    {
        mModel.add (kCutoff, "Cutoff", 0.5f);
        mModel.add (kResonance, "Resonance", 0.25f);
        mModel.add (kVolume, "Volume", 1.0f);
        mModel.add (kDrive, "Drive", 0.25f);
        mModel.add (kName, "Name", text ("Grand\nPiano"));
        mModel.add (kMode, "Mode", 0.0f);
        mModel.add (kUnwatched, "Unwatched", 0.0f);
    }

    /** Loads the description with the given output devices present and starts listening. */
    void load (std::vector<std::string> devices)
    {
        auto provider = std::make_unique<FakeMidiOutputProvider> (std::move (devices));
        mPorts = provider->state();
        auto clock = std::make_unique<ManualFeedbackClock>();
        mClock = clock->state();
        mManager = std::make_unique<Manager> (&mModel, std::move (provider), std::move (clock));
        ASSERT_TRUE (mManager->LoadMIDIControllersFromString (kDescription, mModel.nameLookup()));
        mManager->RegisterAsParamListener();
    }

    void TearDown() override
    {
        if (mManager != nullptr)
            mManager->UnregisterAsParamListener();
    }

    /** What was sent since the last call. */
    std::vector<Bytes> takeSent()
    {
        std::vector<Bytes> sent;
        for (const auto& message : mPorts->sent)
            sent.push_back (message.bytes);
        mPorts->sent.clear();
        mClock->pauses.clear();
        return sent;
    }

    void change (std::uint32_t id, const ParamValue& value, ControllerId origin)
    {
        mModel.at (id).SetValue (value, origin);
    }

    FakeParamManager mModel;
    std::shared_ptr<FakeMidiOutputProvider::State> mPorts;
    std::shared_ptr<ManualFeedbackClock::State> mClock;
    std::unique_ptr<Manager> mManager;
};

TEST_F (OutputMidiManagerTest, OpeningAPortRunsTheInitActionsWithFullValue)
{
    load ({"Keys Out A"});
    EXPECT_EQ (mManager->GetCurrentControllerName(), "Keys");
    EXPECT_TRUE (mManager->HasOpenOutput());
    EXPECT_EQ (mPorts->opened, (std::vector<std::string>{"Keys Out A"}));
    EXPECT_EQ (mManager->GetInputNameOfCurrentController(), "Keys In A");
    EXPECT_TRUE (mClock->pauses.empty()); // init actions go out without pauses
    EXPECT_EQ (takeSent(), (std::vector<Bytes>{led (1, 127)}));

    // Selecting the same controller again reopens the port and runs them again.
    mManager->SetCurrentControllerName ("Keys");
    EXPECT_EQ (mPorts->openPorts, 1);
    EXPECT_EQ (takeSent(), (std::vector<Bytes>{led (1, 127)}));
}

TEST_F (OutputMidiManagerTest, PortSearchTakesTheFirstPresentOutputName)
{
    load ({"Some Synth", "Keys Out B"});
    EXPECT_TRUE (mManager->HasOpenOutput());
    EXPECT_EQ (mPorts->opened, (std::vector<std::string>{"Keys Out B"}));
    EXPECT_EQ (mManager->GetMidiController ("Keys").mPortIndex, 1);
    EXPECT_EQ (mManager->GetInputNameOfCurrentController(), "Keys In B");
}

TEST_F (OutputMidiManagerTest, AnUnknownNameLeavesNoControllerAndNoPort)
{
    load ({"Keys Out A"});
    mManager->SetCurrentControllerName ("Nobody");
    EXPECT_EQ (mManager->GetCurrentControllerName(), "");
    EXPECT_FALSE (mManager->HasOpenOutput());
    EXPECT_EQ (mPorts->openPorts, 0);
    EXPECT_EQ (mManager->GetInputNameOfCurrentController(), "");
}

TEST_F (OutputMidiManagerTest, ControllersWithoutAPresentOrAllowedPortStayClosed)
{
    load ({"Silent Out"});
    EXPECT_EQ (mManager->GetCurrentControllerName(), "Keys");
    EXPECT_FALSE (mManager->HasOpenOutput());
    // Without a port nothing is sent, and the input name is the first one.
    change (kCutoff, 0.9f, kControllerIdPlugIn);
    EXPECT_TRUE (mPorts->sent.empty());
    EXPECT_EQ (mManager->GetInputNameOfCurrentController(), "Keys In A");

    // A controller that never opens its output is still found among the ports.
    EXPECT_EQ (mManager->FindControllerInMidiPorts(), "Silent");
    mManager->SetCurrentControllerName ("Silent");
    EXPECT_FALSE (mManager->HasOpenOutput());
    EXPECT_TRUE (mPorts->opened.empty());

    mPorts->deviceNames = {"Unrelated"};
    EXPECT_EQ (mManager->FindControllerInMidiPorts(), "");
    EXPECT_EQ (mManager->GetCurrentControllerName(), "Silent");
}

TEST_F (OutputMidiManagerTest, ADeviceThatCannotOpenKeepsThePositionButSendsNothing)
{
    auto provider = std::make_unique<FakeMidiOutputProvider> (std::vector<std::string>{"Keys Out A"});
    provider->state()->unopenable.insert ("Keys Out A");
    mPorts = provider->state();
    Manager manager (&mModel, std::move (provider), std::make_unique<ManualFeedbackClock>());
    ASSERT_TRUE (manager.LoadMIDIControllersFromString (kDescription, mModel.nameLookup()));
    EXPECT_FALSE (manager.HasOpenOutput());
    EXPECT_EQ (manager.GetMidiController ("Keys").mPortIndex, 0);
    EXPECT_TRUE (mPorts->sent.empty());
}

TEST_F (OutputMidiManagerTest, ChoosesTheControllerByItsInputPortName)
{
    load ({"Keys Out A", "Keys Out B", "Other Out"});
    takeSent();

    EXPECT_FALSE (mManager->SetCurrentControllerFromInputName ("Keys In A")); // already in use
    EXPECT_EQ (mPorts->opened.size(), 1u);
    EXPECT_FALSE (mManager->SetCurrentControllerFromInputName ("Unknown In"));
    EXPECT_EQ (mManager->GetCurrentControllerName(), "Keys");

    EXPECT_TRUE (mManager->SetCurrentControllerFromInputName ("Keys In B"));
    EXPECT_EQ (mPorts->opened.back(), "Keys Out B");
    EXPECT_EQ (mManager->GetInputNameOfCurrentController(), "Keys In B");
    EXPECT_EQ (takeSent(), (std::vector<Bytes>{led (1, 127)}));

    // Without input names a controller is found under its output name.
    EXPECT_TRUE (mManager->SetCurrentControllerFromInputName ("Other Out"));
    EXPECT_EQ (mManager->GetCurrentControllerName(), "Other");
    EXPECT_EQ (mPorts->openPorts, 1);
}

TEST_F (OutputMidiManagerTest, HostAndShownOnlyChangesAreNeverSent)
{
    load ({"Keys Out A"});
    takeSent();
    for (auto origin : {kControllerIdHost, kControllerIdHardwareDisplay})
        change (kResonance, 0.9f, origin);
    EXPECT_TRUE (takeSent().empty());
}

TEST_F (OutputMidiManagerTest, ActionsRunInListOrderWithAPauseAfterEach)
{
    load ({"Keys Out A"});
    takeSent();
    change (kCutoff, 1.0f, kControllerIdPlugIn);
    EXPECT_EQ (mClock->pauses, (std::vector<std::chrono::microseconds>{1ms, 1ms}));
    EXPECT_EQ (takeSent(), (std::vector<Bytes>{itemValue (10, 127), led (13, 127)}));

    change (kUnwatched, 1.0f, kControllerIdPlugIn);
    EXPECT_TRUE (takeSent().empty());
}

TEST_F (OutputMidiManagerTest, DefaultActionsKeepQuietForFiftyMillisecondsAfterAHardwareMove)
{
    load ({"Keys Out A"});
    takeSent();

    change (kCutoff, 0.75f, kControllerIdMidiAssignment);
    EXPECT_TRUE (takeSent().empty()); // the device already shows its own move

    mClock->now += 30ms;
    change (kCutoff, 0.5f, kControllerIdPlugIn);
    EXPECT_TRUE (takeSent().empty());

    mClock->now += 20ms; // exactly 50 ms: still inside the window
    change (kCutoff, 0.5f, kControllerIdPlugIn);
    EXPECT_TRUE (takeSent().empty());

    mClock->now += 1ns;
    change (kCutoff, 0.5f, kControllerIdPlugIn);
    EXPECT_EQ (takeSent(), (std::vector<Bytes>{itemValue (10, 64), led (13, 0)}));
}

TEST_F (OutputMidiManagerTest, TransmitFromCCSendsHardwareAndEditorChanges)
{
    load ({"Keys Out A"});
    takeSent();

    // Resonance has a transmitfromcc action and a default one (the colour).
    change (kResonance, 1.0f, kControllerIdMidiAssignment);
    EXPECT_EQ (takeSent(), (std::vector<Bytes>{itemValue (11, 127)}));
    change (kResonance, 0.5f, kControllerIdPlugIn);
    EXPECT_EQ (takeSent(), (std::vector<Bytes>{itemValue (11, 64)}));

    mClock->now += 51ms;
    change (kResonance, 0.75f, kControllerIdPlugIn);
    EXPECT_EQ (takeSent(), (std::vector<Bytes>{itemValue (11, 96), bytesOf (M49::LedColorSet (14, 5))}));
}

TEST_F (OutputMidiManagerTest, OnlyFromCCSendsHardwareChangesOnly)
{
    load ({"Keys Out A"});
    takeSent();

    change (kVolume, 0.5f, kControllerIdPlugIn);
    EXPECT_TRUE (takeSent().empty());
    change (kVolume, 0.5f, kControllerIdMidiAssignment);
    change (kVolume, 0.25f, kControllerIdMidiAssignment);
    EXPECT_EQ (takeSent(), (std::vector<Bytes>{itemValue (12, 64), itemValue (12, 32)}));
}

TEST_F (OutputMidiManagerTest, DisplayValueShowsTitleAndThreeDecimals)
{
    load ({"Keys Out A"});
    takeSent();

    change (kDrive, 0.25f, kControllerIdPlugIn);
    EXPECT_EQ (takeSent(), (std::vector<Bytes>{lcd ("Drive:", "0.250           ")}));
    change (kDrive, 0.9996f, kControllerIdPlugIn);
    EXPECT_EQ (takeSent(), (std::vector<Bytes>{lcd ("Drive:", "1.000           ")}));

    // The lcd action shows the text a data parameter holds.
    change (kName, text ("Upright\nBass"), kControllerIdPlugIn);
    EXPECT_EQ (takeSent(), (std::vector<Bytes>{lcd ("Upright", "Bass            ")}));
}

TEST_F (OutputMidiManagerTest, DisplayValueOfALongTitleLosesTheLineFeed)
{
    FakeParamManager model;
    model.add (1, "ABCDEFGHIJKLMNO", 0.5f);
    auto provider = std::make_unique<FakeMidiOutputProvider> (std::vector<std::string>{"Out"});
    auto ports = provider->state();
    Manager manager (&model, std::move (provider), std::make_unique<ManualFeedbackClock>());
    ASSERT_TRUE (manager.LoadMIDIControllersFromString (
        R"(<rootnode><defaultcontroller name="K"/><controller name="K" midiname="Out">
             <action type="display_value" version="2" param="ABCDEFGHIJKLMNO"/></controller></rootnode>)",
        model.nameLookup()));

    manager.ExecuteAction (manager.GetMidiController ("K").mParamActions.front(), 0.0f);
    ASSERT_EQ (ports->sent.size(), 1u);
    EXPECT_EQ (ports->sent[0].bytes, lcd ("ABCDEFGHIJKLMNO:", "0.500           "));
}

TEST_F (OutputMidiManagerTest, SendAllCurrentValuesResendsValuesAndLedsOnly)
{
    load ({"Keys Out A"});
    takeSent();
    change (kMode, 0.75f, kControllerIdHost); // not sent, but now current

    mManager->SendAllCurrentValues();
    EXPECT_EQ (takeSent(), (std::vector<Bytes>{itemValue (10, 64), itemValue (11, 32), itemValue (12, 127), led (13, 0), bytesOf (ExpMidiMessage32::LedStateSet (20, 0)), bytesOf (ExpMidiMessage32::LedStateSet (21, 0)), bytesOf (ExpMidiMessage32::LedStateSet (21, 127))}));
}

TEST_F (OutputMidiManagerTest, SendCurrentValuesAsInitActionPacesEachValue)
{
    load ({"Other Out"});
    mManager->SetCurrentControllerName ("Other");
    EXPECT_EQ (mClock->pauses, (std::vector<std::chrono::microseconds>{1ms}));
    EXPECT_EQ (takeSent(), (std::vector<Bytes>{bytesOf (ExpMidiMessage32::ItemValueSet (40, 64))}));
}

TEST_F (OutputMidiManagerTest, UnregisteringStopsTheFeedback)
{
    load ({"Keys Out A"});
    takeSent();
    mManager->UnregisterAsParamListener();
    change (kCutoff, 1.0f, kControllerIdPlugIn);
    EXPECT_TRUE (takeSent().empty());
    mManager->RegisterAsParamListener();
}

TEST_F (OutputMidiManagerTest, ActionsThatCannotRunAreLoggedAndSendNothing)
{
    load ({"Keys Out A"});
    takeSent();
    LogCapture log;

    Manager::MidiAction action;
    action.mParamId = kDrive;
    action.mItemId = 1;

    action.mVersion = 3;
    mManager->ExecuteAction (action, 1.0f);
    EXPECT_TRUE (log.Contains ("OutputMidiManager: Unknown protocol version '3'"));

    action.mVersion = 1;
    action.mType = static_cast<Manager::MidiActionType> (9);
    mManager->ExecuteAction (action, 1.0f);
    EXPECT_TRUE (log.Contains ("OutputMidiManager: Unknown action"));

    action.mType = Manager::kActionDisplayValue;
    mManager->ExecuteAction (action, 1.0f);
    EXPECT_TRUE (log.Contains ("OutputMidiManager: No action display_value for protocol version 1"));

    action.mType = Manager::kActionSetLedColor;
    mManager->ExecuteAction (action, 1.0f);
    EXPECT_TRUE (log.Contains ("OutputMidiManager: No action set_led_color for protocol version 1"));

    EXPECT_TRUE (takeSent().empty());
}

TEST_F (OutputMidiManagerTest, WithoutAParameterManagerValueFeedbackIsRefused)
{
    auto provider = std::make_unique<FakeMidiOutputProvider> (std::vector<std::string>{"Keys Out A"});
    auto ports = provider->state();
    Manager manager (nullptr, std::move (provider), std::make_unique<ManualFeedbackClock>());
    ASSERT_TRUE (manager.LoadMIDIControllersFromString (kDescription, mModel.nameLookup()));
    ports->sent.clear();
    manager.RegisterAsParamListener(); // nothing to register with

    LogCapture log;
    Manager::MidiAction display;
    display.mType = Manager::kActionDisplayValue;
    display.mVersion = 2;
    display.mParamId = kDrive;
    manager.ExecuteAction (display, 1.0f);
    EXPECT_TRUE (log.Contains ("OutputMidiManager: Can't execute display_value action:  can't get parameter interface."));
    manager.SendAllCurrentValues();
    EXPECT_TRUE (ports->sent.empty());
}

TEST_F (OutputMidiManagerTest, DestructionClosesThePort)
{
    load ({"Keys Out A"});
    EXPECT_EQ (mPorts->openPorts, 1);
    mManager->UnregisterAsParamListener();
    mManager.reset();
    EXPECT_EQ (mPorts->openPorts, 0);
}

} // namespace
} // namespace Quorvel::WrapperLib
