// Macro 1 across preset changes, made the way the plug-in makes them (the
// preset manager's timed loader with the engine handshake): the mapping moves
// to where the new preset points it, what the synthesiser receives follows it,
// and the macro takes the preset's value (its default where the preset stores
// none), which the host is told. A saved state carries both to a new instance.

#include "ControllerTestSupport.h"

#include "Params/ParamMappingMgr.h"
#include "PresetManager/IPresetManager.h"
#include "PresetManager/PresetLoader.h"
#include "QuorvelProcessor/PlugInHandler.h"
#include "QuorvelProcessor/PlugInsManager.h"

#include <algorithm>
#include <cmath>

using namespace Steinberg;
using namespace Quorvel;
using namespace Quorvel::ControllerTest;
using Call = TestHost::ComponentHandler::Call;

namespace
{
constexpr int kBlock = 256;

const std::string kBrightSaw = "Corvasse V3/Factory/Demo/Bright Saw";
const std::string kPluckBass = "Corvasse V3/Factory/Demo/Pluck Bass";
const std::string kPadOverBass = "Tone Field 2/Factory/Demo/Pad Over Bass";

std::string presetPath (const std::string& relative)
{
    return std::string (TF_PRESETS) + "/" + relative;
}

/** One plug-in instance and a host around it that passes the controller's
    edits on to the processor's next block, as hosts do. */
class MacroHost
{
public:
    bool start()
    {
        if (! plugin.start())
            return false;
        macro = plugin.idOf ("Macro 1");
        return macro != 0;
    }

    /** The host's blocks, with the controller's edits since the last one. */
    void play (int blocks)
    {
        for (int i = 0; i < blocks; ++i)
        {
            for (const auto& call : plugin.handler.callsOf (Call::Kind::performEdit))
            {
                plugin.changes.addChange (call.id, 0, call.value);
                edits.push_back (call);
            }
            plugin.handler.clear();
            plugin.render (kBlock);
            plugin.pump.runFor (5);
        }
    }

    /** Chooses a preset file as the browser does; true once it is current. */
    bool load (const std::string& path)
    {
        auto& manager = *plugin.controller->GetPresetManager();
        auto& loader = manager.GetLoader();
        JuceQuorvelLib::PresetData wanted;
        if (! JuceQuorvelLib::PresetData::ReadPresetFile (path, wanted, true))
            return false;
        if (loader.InitPresetToLoad (0, path, JuceQuorvelLib::kInstrumentToneField) != JuceQuorvelLib::PresetLoader::kReady)
            return false;
        edits.clear();
        loader.StartLoadingPreset();
        for (int i = 0; i < 300; ++i)
        {
            play (1);
            if (manager.GetCurrentPreset().id.name == wanted.id.name && ! manager.IsLoadingPreset())
                break;
        }
        play (8);
        return manager.GetCurrentPreset().id.name == wanted.id.name;
    }

    /** A point of the host's automation lane for macro 1. */
    void automate (float value)
    {
        plugin.controller->setParamNormalized (macro, value);
        plugin.changes.addChange (macro, 0, value);
        play (4);
    }

    std::uint32_t slotOne (const char* name) const { return plugin.controller->GetSlotParamIdFromName (1, name); }

    /** What the synthesiser in slot 1 holds for one of its parameters. */
    float engine (const char* name)
    {
        float value = -1.0f;
        auto* handler = plugin.processor->GetPlugInsManager()->GetPlugInHandler (1);
        if (handler == nullptr)
            return -2.0f;
        handler->GetParameter (static_cast<std::uint32_t> (plugin.controller->GetDescriptor (slotOne (name)).mBinding.mEngineParamId),
                               value);
        return value;
    }

    /** The names of what macro 1 drives. */
    std::vector<std::string> destinations()
    {
        std::vector<std::uint32_t> ids;
        plugin.controller->GetParamMappingMgr()->GetAllMappedParameter (macro, ids);
        std::vector<std::string> names;
        for (const auto id : ids)
            names.push_back (plugin.controller->GetDescriptor (id).Name());
        return names;
    }

    /** The values the controller sent the host for macro 1 during the last load. */
    std::vector<float> macroEdits() const
    {
        std::vector<float> values;
        for (const auto& call : edits)
            if (call.id == macro)
                values.push_back (static_cast<float> (call.value));
        return values;
    }

    LinkedPlugin plugin;
    std::uint32_t macro = 0;
    std::vector<Call> edits;
};

float limited (float value)
{
    return std::clamp (value, 0.0f, 1.0f);
}

TEST (MacroPresetChangeTest, TheMappingFollowsEachPresetAndTheMacroTakesThePresetsValue)
{
    MacroHost host;
    ASSERT_TRUE (host.start());

    // Macro 1 drives its first destination through the preset's amount
    // (-1: the filter closes, +1: the decay grows); the other parameter is
    // where the previous preset pointed the macro, or where the next one will.
    struct Step
    {
        const std::string& preset;
        const char* destination;
        float base;
        float amount;
        const char* other;
        float otherValue;
    };
    const Step steps[] = {
        {kBrightSaw, "Cutoff", 0.95f, -1.0f, "Decay", 0.2f},
        {kPluckBass, "Decay", 0.25f, 1.0f, "Cutoff", 0.55f},
        {kBrightSaw, "Cutoff", 0.95f, -1.0f, "Decay", 0.2f},
        {kPadOverBass, "Cutoff", 0.45f, -1.0f, "Decay", 0.3f},
        {kPluckBass, "Decay", 0.25f, 1.0f, "Cutoff", 0.55f},
    };
    for (const auto& step : steps)
    {
        SCOPED_TRACE (step.preset);
        // The macro stands somewhere when the preset changes.
        host.automate (0.6f);
        ASSERT_TRUE (host.load (presetPath (step.preset)));

        ASSERT_FALSE (host.destinations().empty());
        EXPECT_EQ (host.destinations()[0], step.destination);

        // None of these presets stores the macro: it returns to its default,
        // and the host hears of it as of every value a preset sets.
        EXPECT_FLOAT_EQ (static_cast<float> (host.plugin.controller->getParamNormalized (host.macro)), 0.0f);
        EXPECT_EQ (host.macroEdits(), std::vector<float> ({0.0f}));
        EXPECT_FLOAT_EQ (host.plugin.processor->GetVstParameterValue (host.macro), 0.0f);

        // The engine starts from the preset's sound: no trace of the macro's
        // old value on the old destination or the new one.
        EXPECT_NEAR (host.engine (step.destination), step.base, 1e-5f);
        EXPECT_NEAR (host.engine (step.other), step.otherValue, 1e-5f);

        for (const float value : {0.3f, 1.0f, 0.0f})
        {
            host.automate (value);
            EXPECT_NEAR (host.engine (step.destination), limited (step.base + step.amount * value), 1e-5f) << value;
            EXPECT_NEAR (host.engine (step.other), step.otherValue, 1e-5f) << value << ": no longer driven";
            // The controller's model agrees with what the engine received.
            EXPECT_NEAR (host.plugin.controller->GetVstParameterValue (host.slotOne (step.destination)),
                         host.engine (step.destination), 1e-5f)
                << value;
        }
    }
}

TEST (MacroPresetChangeTest, AMacroTheHostHandsOnlyToTheProcessorMovesItsDestination)
{
    // Some hosts tell the controller of an automated value only when their own
    // window asks for it: the block's parameter changes alone carry the macro.
    MacroHost host;
    ASSERT_TRUE (host.start());
    ASSERT_TRUE (host.load (presetPath (kBrightSaw)));
    for (const float value : {0.3f, 1.0f, 0.0f})
    {
        host.plugin.changes.addChange (host.macro, 0, value);
        host.play (4);
        EXPECT_NEAR (host.engine ("Cutoff"), limited (0.95f - value), 1e-5f) << value;
    }
}

TEST (MacroPresetChangeTest, APresetThatStoresTheMacroGivesItItsValue)
{
    // Pluck Bass as a product preset that also stores where macro 1 stands.
    // A preset holds what is heard: the decay with the macro's share in it.
    JuceQuorvelLib::PresetData preset;
    ASSERT_TRUE (JuceQuorvelLib::PresetData::ReadPresetFile (presetPath (kPluckBass), preset, true));
    ASSERT_TRUE (JuceQuorvelLib::PresetData::ConvertPresetToTonefieldSlot (preset, 1, JuceQuorvelLib::PresetDataId::Single));
    preset.id.name = "Pluck Bass Half Open";
    preset.floatValues["Macro 1"] = 0.4f;
    preset.floatValues["_Slot1_Decay"] = 0.65f;
    TestSupport::TemporaryFolder folder;
    const auto path = folder.file ("Pluck Bass Half Open");
    ASSERT_TRUE (JuceQuorvelLib::PresetData::WritePresetFile (path, preset));

    MacroHost host;
    ASSERT_TRUE (host.start());
    ASSERT_TRUE (host.load (presetPath (kBrightSaw)));
    host.automate (0.9f);
    ASSERT_TRUE (host.load (path));

    EXPECT_FLOAT_EQ (static_cast<float> (host.plugin.controller->getParamNormalized (host.macro)), 0.4f);
    EXPECT_EQ (host.macroEdits(), std::vector<float> ({0.4f}));
    EXPECT_FLOAT_EQ (host.plugin.processor->GetVstParameterValue (host.macro), 0.4f);
    ASSERT_FALSE (host.destinations().empty());
    EXPECT_EQ (host.destinations()[0], "Decay");
    EXPECT_NEAR (host.engine ("Decay"), 0.65f, 1e-5f);
    EXPECT_NEAR (host.engine ("Cutoff"), 0.55f, 1e-5f);

    // Without the macro's share the decay is the bass's own.
    host.automate (0.0f);
    EXPECT_NEAR (host.engine ("Decay"), 0.25f, 1e-5f);
    EXPECT_NEAR (host.engine ("Cutoff"), 0.55f, 1e-5f);
}

TEST (MacroPresetChangeTest, AStateSavedAfterAPresetChangeRestoresItsMappingAndTheMacro)
{
    IPtr<MemoryStream> processorState;
    IPtr<MemoryStream> controllerState;
    {
        MacroHost host;
        ASSERT_TRUE (host.start());
        ASSERT_TRUE (host.load (presetPath (kBrightSaw)));
        host.automate (0.5f);
        ASSERT_TRUE (host.load (presetPath (kPluckBass)));
        host.automate (0.3f);
        ASSERT_NEAR (host.engine ("Decay"), 0.55f, 1e-5f);
        processorState = host.plugin.processorState();
        controllerState = host.plugin.controllerState();
    }

    // The project reopened: a new instance, restored as a host restores it.
    MacroHost host;
    ASSERT_TRUE (host.start());
    ASSERT_EQ (host.plugin.processor->setState (processorState), kResultOk);
    ASSERT_EQ (host.plugin.controller->setState (controllerState), kResultOk);
    ASSERT_TRUE (host.plugin.pump.runUntil ([&]
                                            { return host.plugin.controller->GetStateSyncStatus() == 5; }));
    host.play (8);

    EXPECT_EQ (host.plugin.controller->GetPresetManager()->GetCurrentPreset().id.name, "Pluck Bass");
    EXPECT_NEAR (static_cast<float> (host.plugin.controller->getParamNormalized (host.macro)), 0.3f, 1e-6f);
    EXPECT_NEAR (host.plugin.processor->GetVstParameterValue (host.macro), 0.3f, 1e-6f);
    ASSERT_FALSE (host.destinations().empty());
    EXPECT_EQ (host.destinations()[0], "Decay");
    EXPECT_NEAR (host.engine ("Decay"), 0.55f, 1e-5f);
    EXPECT_NEAR (host.engine ("Cutoff"), 0.55f, 1e-5f);

    // The restored macro drives the decay from the preset's own value.
    host.automate (0.6f);
    EXPECT_NEAR (host.engine ("Decay"), 0.85f, 1e-5f);
    EXPECT_NEAR (host.engine ("Cutoff"), 0.55f, 1e-5f);
    host.automate (0.0f);
    EXPECT_NEAR (host.engine ("Decay"), 0.25f, 1e-5f);
}

} // namespace
