// When the processor must not be heard: every rule that forces a block silent,
// the preset-loading silence and its two flags, and blocks that fail.

#include "ProcessorTestSupport.h"

#include "Params/VSTParamIds.h"
#include "realtime/Nonblocking.h"

#include <functional>
#include <stdexcept>

using namespace Steinberg;
using namespace Quorvel;
using namespace Quorvel::ProcessorTest;
namespace OptionalParamIds = WrapperLib::OptionalParamIds;

namespace
{
// Brings a processor into states in which it must stay mute, renders a note and checks the
// outputs. Preset loading has two flags, the controller's internal value and the host-visible one,
// and the silence lasts until both are down. The host flag may fall on the audio thread, inside a
// block; the stored internal value then follows at the next OnDataPumpTick(), which the tests call
// by hand in place of the message thread's timer. The last tests cover a processing step that
// throws and the silence flags reported to the host.
constexpr int kBlock = 256;

/** Renders a block with a note into outputs pre-filled with 1, so that silence is
    something the processor wrote, not what the buffers held. */
bool rendersSilence (DirectProcessor& p)
{
    p.host->fillOutputs (1.0f);
    p.events.addNoteOn (0, 60, 1.0f);
    p.render (kBlock);
    return isSilent (*p.host, kBlock);
}

/** Started with the synthesiser in slot 1; the ids of the controller's and the
    host's preset-loading flags. */
void startWithOnePart (DirectProcessor& p, std::uint32_t& presetLoading, std::uint32_t& vstPresetLoading)
{
    // The ids come back through references because ASSERT_TRUE needs a function returning void. A
    // failure leaves only this helper, so callers wrap it in ASSERT_NO_FATAL_FAILURE to stop as
    // well.
    ASSERT_TRUE (p.start());
    p.loadParts (kSynthInstrument, JuceQuorvelLib::InstrumentId (0));
    presetLoading = p.optionalId (OptionalParamIds::kPresetLoading);
    ASSERT_TRUE (p.processor->GetReservedParamId (WrapperLib::VSTParamIds::kPresetLoading, vstPresetLoading, 0));
}

// One row of the table: arrange runs after a first block has been rendered, and silent is what
// rendersSilence() must answer for the block after it.
struct SilenceCase
{
    const char* name;
    bool loadParts; ///< slots 1 and 2 hold the synthesiser
    std::function<void (DirectProcessor&)> arrange; ///< what puts the processor in the state
    bool silent;
};

TEST (ProcessorSilenceTest, TableOfSilenceRules)
{
    // The first row is the control: it shows that the same parts and note are audible when nothing
    // is arranged, so the silence in the later rows with parts comes from their arrange step.
    const SilenceCase cases[] = {
        {"playing normally", true, [] (DirectProcessor&) {}, false},
        {"three slots without engines", false, [] (DirectProcessor&) {}, true},
        {"after terminate", true, [] (DirectProcessor& p)
         { p.processor->terminate(); },
         true},
        {"while engines load", true,
         [] (DirectProcessor& p)
         { p.setInternalFloat (p.optionalId (OptionalParamIds::kEngineLoading), 1.0f); },
         true},
        {"during the state hold", true,
         [] (DirectProcessor& p)
         {
             // 0.1 keeps the hold on; 0.2 in the same value is what releases it after a restore.
             p.setInternalFloat (p.optionalId (OptionalParamIds::kStateSynchronisation), 0.1f);
         },
         true},
        {"while a preset loads", true,
         [] (DirectProcessor& p)
         { p.setInternalFloat (p.optionalId (OptionalParamIds::kPresetLoading), 1.0f); },
         true},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        DirectProcessor p;
        ASSERT_TRUE (p.start());
        if (c.loadParts)
            p.loadParts (kSynthInstrument, kSynthInstrument);
        p.render (kBlock);
        c.arrange (p);
        EXPECT_EQ (rendersSilence (p), c.silent);
    }
}

TEST (ProcessorSilenceTest, BeforeInitializeEveryChannelIsZero)
{
    DirectProcessor p;
    TestHost::HostProcessData host (std::vector<int>(), std::vector<int>{2}, kBlock);
    host.fillOutputs (1.0f);
    EXPECT_EQ (p.processor->process (host.prepare (kBlock)), kResultOk);
    EXPECT_TRUE (isSilent (host, kBlock));
}

TEST (ProcessorSilenceTest, EmptyBlockLeavesTheBuffersAlone)
{
    DirectProcessor p;
    TestHost::HostProcessData host (std::vector<int>(), std::vector<int>{2}, kBlock);
    // The processor is not initialised, a state in which a block with frames is zeroed, so 0.25
    // surviving shows that a block of no frames writes nothing.
    host.fillOutputs (0.25f);
    EXPECT_EQ (p.processor->process (host.prepare (0)), kResultOk);
    EXPECT_EQ (host.outputChannel (0, 0)[0], 0.25f);
}

TEST (ProcessorSilenceTest, PresetLoadingEndsOnlyWhenBothFlagsAreDown)
{
    DirectProcessor p;
    std::uint32_t presetLoading = 0;
    std::uint32_t vstPresetLoading = 0;
    ASSERT_NO_FATAL_FAILURE (startWithOnePart (p, presetLoading, vstPresetLoading));

    // process() has run, so the load also raises the host-visible flag.
    p.render (kBlock);
    p.setInternalFloat (presetLoading, 1.0f);
    EXPECT_TRUE (p.processor->IsVstPresetLoading());

    p.setInternalFloat (presetLoading, 0.0f);
    EXPECT_TRUE (p.processor->IsPresetLoadingSilence()) << "the host-visible flag is still up";
    EXPECT_TRUE (rendersSilence (p));

    // Dropping the second flag ends the silence at once, with no block or pump tick in between.
    p.processor->SetVstValue (vstPresetLoading, 0.0f, WrapperLib::kControllerIdPlugIn);
    EXPECT_FALSE (p.processor->IsPresetLoadingSilence());
    EXPECT_FALSE (rendersSilence (p));
}

TEST (ProcessorSilenceTest, TheHostFlagEndsTheLoadInItsBlockAndTheValueOnTheMessageThread)
{
    DirectProcessor p;
    std::uint32_t presetLoading = 0;
    std::uint32_t vstPresetLoading = 0;
    ASSERT_NO_FATAL_FAILURE (startWithOnePart (p, presetLoading, vstPresetLoading));
    auto storedLoading = [&p, presetLoading]
    {
        // -1 is neither flag value, so a read that fails cannot pass for a 0 or a 1.
        float value = -1.0f;
        EXPECT_TRUE (p.processor->GetInternalFloat (presetLoading, value));
        return value;
    };

    // A load whose host-visible flag is still up when the controller's own end arrives.
    p.render (kBlock);
    p.setInternalFloat (presetLoading, 1.0f);
    p.setInternalFloat (presetLoading, 0.0f);
    ASSERT_TRUE (p.processor->IsPresetLoadingSilence());

    auto& changes = p.sendParameterChanges();
    changes.addChange (vstPresetLoading, 0, 0.0);
    p.render (kBlock);
    changes.clear();
    EXPECT_FALSE (p.processor->IsVstPresetLoading());
    EXPECT_FALSE (p.processor->IsPresetLoadingSilence()) << "the block that carried the flag ends the silence";
    EXPECT_EQ (storedLoading(), 1.0f) << "the audio thread leaves the value to the message thread";
    EXPECT_FALSE (rendersSilence (p));

    p.processor->OnDataPumpTick();
    EXPECT_EQ (storedLoading(), 0.0f);

    // A load begun before the message thread came round keeps its own value.
    p.setInternalFloat (presetLoading, 1.0f);
    p.setInternalFloat (presetLoading, 0.0f);
    changes.addChange (vstPresetLoading, 0, 0.0);
    p.render (kBlock);
    changes.clear();
    // The previous block has ended a load whose stored value still waits for the tick. This new 1
    // arrives first, so the tick must not write the older load's 0 over it.
    p.setInternalFloat (presetLoading, 1.0f);
    p.processor->OnDataPumpTick();
    EXPECT_EQ (storedLoading(), 1.0f);
    EXPECT_TRUE (p.processor->IsPresetLoadingSilence());
}

TEST (ProcessorSilenceTest, PresetLoadingBeforeAnyBlockEndsWithItsOwnZero)
{
    DirectProcessor p;
    ASSERT_TRUE (p.start());
    const auto presetLoading = p.optionalId (OptionalParamIds::kPresetLoading);
    // No block has been processed yet, so the host-visible flag stays down and the controller's 0
    // is enough to end the load.
    p.setInternalFloat (presetLoading, 1.0f);
    EXPECT_FALSE (p.processor->IsVstPresetLoading());
    p.setInternalFloat (presetLoading, 0.0f);
    EXPECT_FALSE (p.processor->IsPresetLoadingSilence());
}

/** A processor whose processing step writes into the outputs and then throws. */
class ThrowingProcessor : public WrapperLib::BaseProcessor
{
public:
    ThrowingProcessor()
        : BaseProcessor ("tonefield2")
    {
    }

    void DoProcessing (Vst::ProcessData& data) override
    {
        // Leaves half-written outputs behind: the first frame holds 0.5 and the rest still the 1
        // from the host, so silence afterwards takes clearing the whole block.
        for (int channel = 0; channel < data.outputs[0].numChannels; ++channel)
            data.outputs[0].channelBuffers32[channel][0] = 0.5f;
        // The fault injected: throwing allocates, which RealtimeSanitizer would
        // report before the processor's own handling is reached.
        TF_RTSAN_ALLOW_BLOCKING_IN_SCOPE();
        throw std::runtime_error ("engine failure");
    }
};

TEST (ProcessorSilenceTest, ABlockThatThrowsIsReturnedSilentAndFailed)
{
    // Set before construction, because the constructor already looks for the description in this
    // folder.
    CSingleton<Resources>::getInstance()->SetResourcesFolder (TF_TONEFIELD2_RESOURCES);
    auto processor = owned (new ThrowingProcessor());
    TestHost::HostProcessData host (std::vector<int>(), std::vector<int>{2}, kBlock);
    host.fillOutputs (1.0f);

    tresult result = kResultOk;
    EXPECT_NO_THROW (result = processor->process (host.prepare (kBlock)));
    EXPECT_EQ (result, kResultFalse);
    EXPECT_TRUE (isSilent (host, kBlock));
}

TEST (ProcessorSilenceTest, CheckSilenceLooksAtEveryTenthSample)
{
    DirectProcessor p;
    ASSERT_TRUE (p.start());
    ASSERT_EQ (p.processor->activateBus (Vst::kAudio, Vst::kOutput, 0, true), kResultOk);

    // The value goes into the right channel only. Index 5 lies between the inspected samples 0 and
    // 10 and is missed; at index 0, 0.0001 still counts as silent and 0.0002 does not.
    const struct
    {
        int index;
        float value;
        bool silent;
    } cases[] = {{5, 1.0f, true}, {10, 1.0f, false}, {0, 0.0001f, true}, {0, 0.0002f, false}};

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.index);
        auto& data = p.host->prepare (kBlock);
        p.host->fillOutputs (0.0f);
        p.host->outputChannel (0, 1)[c.index] = c.value;
        p.processor->CheckSilence (data);
        // One bit per channel: 3 marks both silent, 1 only the left.
        EXPECT_EQ (data.outputs[0].silenceFlags, c.silent ? 3u : 1u);
    }

    // An inactive bus reports nothing silent.
    ASSERT_EQ (p.processor->activateBus (Vst::kAudio, Vst::kOutput, 0, false), kResultOk);
    // On an active bus these zeros would give 3.
    auto& data = p.host->prepare (kBlock);
    p.host->fillOutputs (0.0f);
    p.processor->CheckSilence (data);
    EXPECT_EQ (data.outputs[0].silenceFlags, 0u);
}

} // namespace
