// Notes in, sound out: the reference synthesiser played through the processor,
// alone, as a two-part product preset, and in blocks longer than the mixer's
// scratch buffers.

#include "ProcessorTestSupport.h"

#include "QuorvelProcessor/PlugInsManager.h"
#include "VST3/PluginFactoryIds.h"

#include "TestHost/PluginInstance.h"
#include "TestHost/PluginModule.h"

#include <pluginterfaces/vst/ivstmessage.h>

using namespace Steinberg;
using namespace Quorvel;
using namespace Quorvel::ProcessorTest;

namespace
{
// Feeds notes to the synthesiser and judges the output by RMS, per channel and, for long blocks,
// per stretch of frames. The direct tests start a processor, load parts, queue a note and render;
// the single-slot product does so without loading parts, in a child process with an exit code for
// each failed check. The last test plays through the bundle's VST3 interfaces, and so has to set
// up, activate, restore the state and release the state hold itself, in that order, before it
// sends a note.
constexpr int kBlock = 512;
constexpr double kAudible = 1.0e-3;

/** Plays a note for a few blocks and answers the RMS of the last block's left channel. */
double playNote (DirectProcessor& p, int blocks = 8)
{
    // With the default 8 blocks of 512 frames the note runs for 4096 frames, and the result covers
    // the last 512, from frame 3584 on.
    p.events.addNoteOn (0, 60, 1.0f);
    for (int i = 0; i < blocks; ++i)
        p.render (kBlock);
    return p.outputRms (0, kBlock);
}

TEST (ProcessorRenderTest, NoteOnRendersStereoFromTheSynthesiser)
{
    DirectProcessor p;
    ASSERT_TRUE (p.start());
    p.loadParts (kSynthInstrument, JuceQuorvelLib::InstrumentId (0));
    ASSERT_EQ (p.processor->GetPlugInsManager()->GetSlotsCount(), 3u);
    ASSERT_NE (p.processor->GetPlugInsManager()->GetProcessorIdFromSlot (1), -1);

    playNote (p);
    EXPECT_GT (p.outputRms (0, kBlock), kAudible);
    EXPECT_GT (p.outputRms (1, kBlock), kAudible);
}

TEST (ProcessorRenderTest, ProductPresetWithTwoPartsPlaysBoth)
{
    double onePart = 0.0;
    {
        DirectProcessor p;
        ASSERT_TRUE (p.start());
        p.loadParts (kSynthInstrument, JuceQuorvelLib::InstrumentId (0));
        onePart = playNote (p);
    }

    DirectProcessor p;
    ASSERT_TRUE (p.start());
    p.loadParts (kSynthInstrument, kSynthInstrument);
    EXPECT_NE (p.processor->GetPlugInsManager()->GetProcessorIdFromSlot (2), -1);
    const double twoParts = playNote (p);

    // The same synthesiser on the same note in both slots: the mix doubles the level.
    ASSERT_GT (onePart, kAudible);
    // Equal signals add sample by sample, so their RMS doubles; two unrelated ones of the same
    // level would give about 1.41, outside the accepted 1.8 to 2.2.
    EXPECT_NEAR (twoParts / onePart, 2.0, 0.2);
}

TEST (ProcessorRenderTest, LongBlocksOfAMultiPlayInChunksNeverAsSilence)
{
    DirectProcessor p;
    ASSERT_TRUE (p.start());
    p.loadParts (kSynthInstrument, kSynthInstrument);

    p.events.addNoteOn (0, 60, 1.0f);
    ASSERT_EQ (p.render (kMaxBlock), kResultOk);

    // Every 4096-frame chunk of the block carries sound, the last short one too.
    for (const auto& [from, to] : {std::pair{0, 4096}, std::pair{4096, 8192}, std::pair{8192, kMaxBlock}})
    {
        SCOPED_TRACE (from);
        // Each stretch is measured alone, since the RMS of the whole block could still pass with
        // one silent chunk in it.
        EXPECT_GT (rms (p.host->outputChannel (0, 0) + from, to - from), kAudible);
        EXPECT_GT (rms (p.host->outputChannel (0, 1) + from, to - from), kAudible);
    }
}

// A one-engine product needs its own process: the engine registry is process-wide.
void renderLongBlockWithOneSlot()
{
    DirectProcessor p ("solo", TF_SOLO_RESOURCES);
    if (! p.start() || p.processor->GetPlugInsManager()->GetSlotsCount() != 1)
        std::exit (2);
    std::uint32_t curveId = 0;
    // No part is loaded here: the parameter is looked up in slot 0, the only one this product has.
    if (! p.processor->GetInstrumentParamDescProxy().GetParamIdFromName (0, "Velocity Curve", curveId))
        std::exit (5);
    const auto curve = linearVelocityCurve();
    p.processor->SetInternalValue (curveId, static_cast<std::uint32_t> (curve.size()), curve.data(),
                                   WrapperLib::kControllerIdPlugIn);

    p.events.addNoteOn (0, 60, 1.0f);
    if (p.render (kMaxBlock) != kResultOk)
        std::exit (3);
    // The frames from 8192 on are what a block cut short at that point would leave unplayed, so
    // the check looks only there.
    const bool tailAudible = rms (p.host->outputChannel (0, 0) + 8192, kMaxBlock - 8192) > kAudible;
    std::exit (tailAudible ? 0 : 4);
}

TEST (ProcessorRenderTest, LongBlocksOfASingleSlotProductPlayWhole)
{
    GTEST_FLAG_SET (death_test_style, "threadsafe");
    EXPECT_EXIT (renderLongBlockWithOneSlot(), testing::ExitedWithCode (0), "");
}

TEST (ProcessorRenderTest, BundleRendersANoteFromTheHostsEventList)
{
    // The ids are the same in the bundle: both read the same description.
    std::uint32_t synchroId = 0;
    {
        DirectProcessor direct;
        ASSERT_TRUE (direct.start());
        synchroId = direct.optionalId (WrapperLib::OptionalParamIds::kStateSynchronisation);
    }

    ProcessorTest::BundleProcessor bundle;
    ASSERT_EQ (bundle.open (TF_TONEFIELD2_BUNDLE), "");
    auto& instance = bundle.instance;

    TestHost::HostProcessData host (*instance.component(), kBlock);
    TestHost::EventList events;
    host.setEvents (&events);
    auto setup = host.processSetup();
    ASSERT_EQ (instance.processor()->setupProcessing (setup), kResultOk);
    ASSERT_EQ (instance.component()->setActive (true), kResultOk);

    auto state = makeStateStream (makeProductPreset (kSynthInstrument, JuceQuorvelLib::InstrumentId (0)));
    ASSERT_EQ (instance.component()->setState (state), kResultOk);
    Vst::IConnectionPoint* connection = nullptr;
    ASSERT_EQ (instance.component()->queryInterface (Vst::IConnectionPoint::iid, reinterpret_cast<void**> (&connection)),
               kResultOk);
    // The value 0.2 ends the hold that setState() began, during which blocks are silent. The
    // result is checked only after release(): a failing ASSERT_EQ returns at once and would leave
    // the reference from queryInterface() held.
    const auto delivered = connection->notify (makeValueMessage (synchroId, 0.2f));
    connection->release();
    ASSERT_EQ (delivered, kResultOk);

    events.addNoteOn (0, 64, 0.9f);
    for (int i = 0; i < 8; ++i)
    {
        ASSERT_EQ (instance.processor()->process (host.prepare (kBlock)), kResultOk);
        // Cleared after each block, so the note-on reaches the processor once.
        events.clear();
    }
    EXPECT_GT (rms (host.outputChannel (0, 0), kBlock), kAudible);
    EXPECT_GT (rms (host.outputChannel (0, 1), kBlock), kAudible);

    // The instance has to be gone before the module is unloaded, because its code lives in that
    // module.
    instance.component()->setActive (false);
    instance.destroy();
    EXPECT_TRUE (bundle.module.unload());
}

} // namespace
