// What the host is told of edits it did not make: a learnt controller's value
// of a host parameter, which the host routed to us and is not handed back; the
// widgets' gestures, each begin and end at once; and the edits no host
// parameter shows, which mark the host's project as changed.

#include "ControllerTestSupport.h"

#include <functional>

using namespace Steinberg;
using namespace Quorvel;
using namespace Quorvel::ControllerTest;
using Call = TestHost::ComponentHandler::Call;
using WrapperLib::ParamValue;

namespace
{
constexpr std::uint32_t kNone = 0xFFFFFFFFu;
constexpr auto kWidget = static_cast<WrapperLib::ControllerId> (WrapperLib::kFirstGuiControllerId);

class HostSeesEditsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE (plugin.startAfresh());
        gain = plugin.idOf ("Gain");
        ASSERT_NE (gain, kNone);
        plugin.pump.runPending();
        plugin.handler.clear();
    }

    /** The gesture calls and values the host received for id, in order, as "b", "e" and the values. */
    std::vector<std::string> heard (Vst::ParamID id) const
    {
        std::vector<std::string> seen;
        for (const auto& call : plugin.handler.calls())
        {
            if (call.id != id)
                continue;
            if (call.kind == Call::Kind::beginEdit)
                seen.push_back ("b");
            else if (call.kind == Call::Kind::endEdit)
                seen.push_back ("e");
            else if (call.kind == Call::Kind::performEdit)
                seen.push_back (std::to_string (static_cast<float> (call.value)).substr (0, 4));
        }
        return seen;
    }

    LinkedPlugin plugin;
    std::uint32_t gain = 0;
};

//==============================================================================
TEST_F (HostSeesEditsTest, ALearntControllerMovesTheValueAndMarksTheProjectButIsNotHandedToTheHost)
{
    ASSERT_TRUE (plugin.controller->SetMIDICCAssigned (gain, 21, 15));
    plugin.pump.runPending();
    plugin.handler.clear();
    auto& presets = *plugin.controller->GetPresetManager();
    presets.GetState().mModified = false;

    const auto firstHelper = plugin.controller->GetInstrumentParamDescProxy().GetFirstMIDICCHelperVstIndex (0);
    ASSERT_EQ (plugin.controller->setParamNormalized (firstHelper + 21 + 15 * 130, 0.55), kResultOk);
    plugin.pump.runPending();

    EXPECT_EQ (heard (gain), std::vector<std::string>());
    EXPECT_FLOAT_EQ (static_cast<float> (plugin.controller->getParamNormalized (gain)), 0.55f);
    EXPECT_TRUE (presets.IsPresetModified());
    EXPECT_EQ (plugin.handler.callsOf (Call::Kind::setDirty).size(), 1u) << "the host hears that its project changed";

    // The controller's state keeps the value: a new controller restored from it plays 0.55.
    auto state = plugin.controllerState();
    LinkedPlugin reopened;
    ASSERT_TRUE (reopened.start());
    reopened.pump.runPending();
    ASSERT_EQ (reopened.controller->setState (state), kResultOk);
    reopened.pump.runPending();
    EXPECT_FLOAT_EQ (static_cast<float> (reopened.controller->getParamNormalized (gain)), 0.55f);
}

TEST_F (HostSeesEditsTest, AWidgetsGestureBeginsAndEndsAtTheHostAtOnce)
{
    const auto macro = plugin.idOf ("Macro 1");
    const auto selected = BaseController::kSelectedForMidiAssignId;
    const struct
    {
        const char* what;
        std::uint32_t id;
        std::vector<float> values;
        std::vector<std::string> expected;
    } cases[] = {
        {"a click that sends nothing (a choice for MIDI learn)", gain, {}, {"b", "e"}},
        {"a drag", gain, {0.2f, 0.3f}, {"b", "0.20", "0.30", "e"}},
        {"a drag of a macro", macro, {0.4f}, {"b", "0.40", "e"}},
        {"a gesture on a parameter the host does not see", selected, {}, {"b", "e"}},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        plugin.handler.clear();
        plugin.controller->SetParamEditionStart (kWidget, c.id);
        EXPECT_EQ (heard (c.id), std::vector<std::string> (c.expected.begin(), c.expected.begin() + 1))
            << "the begin goes before any value";
        for (const auto value : c.values)
            plugin.controller->SetParamFromX (kWidget, c.id, ParamValue (value));
        plugin.controller->SetParamEditionEnd (kWidget, c.id);
        plugin.pump.runPending();
        EXPECT_EQ (heard (c.id), c.expected);
    }

    // Nested gestures of one parameter (two widgets at once) begin with the first
    // and end once, with the outer one.
    plugin.handler.clear();
    plugin.controller->SetParamEditionStart (kWidget, gain);
    plugin.controller->SetParamEditionStart (kWidget, gain);
    plugin.controller->SetParamFromX (kWidget, gain, ParamValue (0.6f));
    plugin.controller->SetParamEditionEnd (kWidget, gain);
    EXPECT_EQ (heard (gain), (std::vector<std::string>{"b", "0.60"}));
    plugin.controller->SetParamEditionEnd (kWidget, gain);
    EXPECT_EQ (heard (gain), (std::vector<std::string>{"b", "0.60", "e"}));

    // An end without its begin still reaches the host; a value after it is one closed edit again.
    plugin.handler.clear();
    plugin.controller->SetParamEditionEnd (kWidget, gain);
    plugin.controller->SetParamFromX (kWidget, gain, ParamValue (0.7f));
    EXPECT_EQ (heard (gain), (std::vector<std::string>{"e", "b", "0.70", "e"}));
}

TEST_F (HostSeesEditsTest, EditsNoHostParameterShowsMarkTheProjectChanged)
{
    plugin.controller->NotifySlotChanged (1, JuceQuorvelLib::InstrumentId (2));
    plugin.pump.runPending();
    const auto cutoff = plugin.controller->GetSlotParamIdFromName (1, "Cutoff");
    ASSERT_NE (cutoff, kNone);
    const auto dirty = [this]
    {
        plugin.pump.runPending();
        const auto marks = plugin.handler.callsOf (Call::Kind::setDirty).size();
        plugin.handler.clear();
        return marks;
    };
    plugin.handler.clear();

    const struct
    {
        const char* what;
        std::function<void()> edit;
        bool marks;
    } cases[] = {
        {"the synthesiser's knob turned", [&]
         { plugin.controller->SetParamFromX (kWidget, cutoff, ParamValue (0.31f)); },
         true},
        {"the same value again", [&]
         { plugin.controller->SetParamFromX (kWidget, cutoff, ParamValue (0.31f)); },
         false},
        {"a MIDI controller assigned", [&]
         { plugin.controller->SetMIDICCAssigned (gain, 22, 3); },
         true},
        {"its range changed", [&]
         { plugin.controller->SetMIDICCMinMax (0.1f, 0.9f, 22, 3); },
         true},
        {"the host's own parameter, which the host sees", [&]
         { plugin.controller->setParamNormalized (gain, 0.7); },
         false},
        {"a widget's edit of a host parameter, which the host sees", [&]
         { plugin.controller->SetParamFromX (kWidget, gain, ParamValue (0.2f)); },
         false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        c.edit();
        EXPECT_EQ (dirty(), c.marks ? 1u : 0u);
    }

    // A restored state is what the host holds already.
    auto state = plugin.controllerState();
    ASSERT_EQ (plugin.controller->setState (state), kResultOk);
    EXPECT_EQ (dirty(), 0u);
    plugin.controller->SetMIDICCAssigned (gain, -1, -1);
}

} // namespace
