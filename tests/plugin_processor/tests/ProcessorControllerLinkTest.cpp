// What the processor tells its controller through the data pump: the state
// synchronisation, the end of an engine load, and engine values read back.

#include "ProcessorTestSupport.h"

#include "TestHost/MessagePump.h"

#include <base/source/fobject.h>
#include <pluginterfaces/vst/ivstmessage.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <utility>
#include <vector>

using namespace Steinberg;
using namespace Quorvel;
using namespace Quorvel::ProcessorTest;
namespace OptionalParamIds = WrapperLib::OptionalParamIds;

namespace
{
constexpr int kBlock = 256;
constexpr int kPumpMs = 80; ///< several ticks of the 20 ms pump

/** The controller's end of the connection: keeps every value it is sent. */
class RecordingController : public FObject
    , public Vst::IConnectionPoint
{
public:
    struct Received
    {
        std::uint32_t id;
        std::size_t size;
        float value; ///< the first four bytes, for float values
    };

    tresult PLUGIN_API connect (Vst::IConnectionPoint*) override { return kResultOk; }
    tresult PLUGIN_API disconnect (Vst::IConnectionPoint*) override { return kResultOk; }
    tresult PLUGIN_API notify (Vst::IMessage* message) override
    {
        std::uint32_t id = 0;
        const void* data = nullptr;
        std::size_t size = 0;
        if (message == nullptr || ! WrapperLib::SteinbergMessageHelper::SteinbergMessageToParamData (*message, id, data, size))
            return kResultFalse;
        float value = 0.0f;
        if (size >= sizeof (float))
            std::memcpy (&value, data, sizeof (float));
        received.push_back ({id, size, value});
        return kResultOk;
    }

    int count (std::uint32_t id) const
    {
        return static_cast<int> (std::count_if (received.begin(), received.end(), [id] (const Received& r)
                                                { return r.id == id; }));
    }

    bool has (std::uint32_t id, float value) const
    {
        return std::any_of (received.begin(), received.end(), [=] (const Received& r)
                            { return r.id == id && r.value == value; });
    }

    std::vector<Received> received;

    OBJ_METHODS (RecordingController, FObject)
    REFCOUNT_METHODS (FObject)
    DEFINE_INTERFACES
    DEF_INTERFACE (Vst::IConnectionPoint)
    END_DEFINE_INTERFACES (FObject)
};

/** A started processor connected to a recording controller, with the message loop pumped by the test. */
struct ConnectedProcessor
{
    ConnectedProcessor()
    {
        started = p.start();
        p.processor->connect (controller);
    }

    ~ConnectedProcessor() { p.processor->disconnect (controller); }

    /** Lets the pump tick a few times: where a test shows what is not sent. */
    void pump (int ms = kPumpMs) { messages.runFor (ms); }

    /** Pumps until what the test waits for has come through. */
    bool pumpUntil (const std::function<bool()>& condition) { return messages.runUntil (condition); }

    TestHost::MessagePump messages;
    DirectProcessor p;
    IPtr<RecordingController> controller = owned (new RecordingController());
    bool started = false;
};

TEST (ProcessorControllerLinkTest, SynchronisedStateIsReportedUntilTheControllerIsDone)
{
    ConnectedProcessor c;
    ASSERT_TRUE (c.started);
    const auto synchro = c.p.optionalId (OptionalParamIds::kStateSynchronisation);
    const float applied = c.p.processor->GetSynchroStateValue (WrapperLib::IParametersModifier::kSynchroStep4);

    ASSERT_EQ (c.p.processor->setState (makeStateStream (makeProductPreset (kSynthInstrument, JuceQuorvelLib::InstrumentId (0)))),
               kResultOk);
    c.controller->received.clear();
    EXPECT_TRUE (c.pumpUntil ([&]
                              { return c.controller->has (synchro, applied); }));
    EXPECT_EQ (c.controller->count (synchro), static_cast<int> (c.controller->received.size()))
        << "while the state hold is on, nothing else goes to the controller";

    c.p.setInternalFloat (synchro, 0.2f);
    c.pump (30);
    c.controller->received.clear();
    c.pump();
    EXPECT_EQ (c.controller->count (synchro), 0);
}

TEST (ProcessorControllerLinkTest, EndOfAnEngineLoadReachesTheController)
{
    ConnectedProcessor c;
    ASSERT_TRUE (c.started);
    const auto engineLoading = c.p.optionalId (OptionalParamIds::kEngineLoading);
    c.pump (30);
    c.controller->received.clear();

    c.p.setInternalFloat (engineLoading, 1.0f);
    c.p.setInternalFloat (c.p.optionalId (OptionalParamIds::kSlotChoice), 1.0f);
    EXPECT_TRUE (c.pumpUntil ([&]
                              { return c.controller->has (engineLoading, 0.0f); }));
    c.pump();
    EXPECT_EQ (c.controller->count (engineLoading), 1);
}

TEST (ProcessorControllerLinkTest, EngineValuesAreSentWhenTheyChange)
{
    ConnectedProcessor c;
    ASSERT_TRUE (c.started);
    c.p.loadParts (kSynthInstrument, JuceQuorvelLib::InstrumentId (0));
    std::uint32_t activeVoices = 0;
    std::uint32_t patchName = 0;
    ASSERT_TRUE (c.p.processor->GetInstrumentParamDescProxy().GetParamIdFromName (1, "Active Voices", activeVoices));
    ASSERT_TRUE (c.p.processor->GetInstrumentParamDescProxy().GetParamIdFromName (1, "Patch Name", patchName));

    c.p.events.addNoteOn (0, 60, 1.0f);
    c.p.events.addNoteOn (0, 64, 1.0f);
    c.p.render (kBlock);
    c.controller->received.clear();
    EXPECT_TRUE (c.pumpUntil ([&]
                              { return c.controller->count (activeVoices) >= 1; }));
    EXPECT_GT (c.p.processor->GetFloatValue (activeVoices), 0.0f);

    // Nothing rendered since: the float is unchanged and not sent again; data goes on every tick.
    c.controller->received.clear();
    EXPECT_TRUE (c.pumpUntil ([&]
                              { return c.controller->count (patchName) >= 1; }));
    EXPECT_EQ (c.controller->count (activeVoices), 0);
}

TEST (ProcessorControllerLinkTest, ARestoredValueTheEngineHasNotTakenYetIsNotReadBackOverIt)
{
    ConnectedProcessor c;
    ASSERT_TRUE (c.started);
    c.p.loadParts (kSynthInstrument, JuceQuorvelLib::InstrumentId (0));
    c.p.render (kBlock);
    c.pump();
    std::uint32_t patchName = 0;
    ASSERT_TRUE (c.p.processor->GetInstrumentParamDescProxy().GetParamIdFromName (1, "Patch Name", patchName));
    const auto storedName = [&]
    {
        std::uint32_t size = 0;
        const void* data = nullptr;
        c.p.processor->GetInternalParamDataAndSize (patchName, size, data);
        return data != nullptr ? std::string (static_cast<const char*> (data), ::strnlen (static_cast<const char*> (data), size))
                               : std::string();
    };

    // A restore while the host does not play: no block takes the values to the engine.
    auto preset = makeProductPreset (kSynthInstrument, JuceQuorvelLib::InstrumentId (0));
    auto name = std::string ("Bright Saw");
    name.resize (32, '\0');
    preset.dataValues[JuceQuorvelLib::GetSlotPrefix (1) + "Patch Name"] = name;
    ASSERT_EQ (c.p.processor->setState (makeStateStream (preset)), kResultOk);
    c.p.setInternalFloat (c.p.optionalId (OptionalParamIds::kStateSynchronisation), 0.2f);
    c.pump();
    EXPECT_EQ (storedName(), "Bright Saw") << "the engine's old name was read back over the restored one";

    // Once a block has taken it, the engine holds it and reports it.
    c.p.render (kBlock);
    c.controller->received.clear();
    EXPECT_TRUE (c.pumpUntil ([&]
                              { return c.controller->count (patchName) >= 1; }));
    EXPECT_EQ (storedName(), "Bright Saw");
}

} // namespace
