// Hosts deliver parameter changes in a block of no frames while the transport
// stands still, often without buffers: the change must still be heard in the
// blocks that follow, and the empty block must allocate nothing.

#include "ProcessorTestSupport.h"

#include "TestSupport/AllocationCounter.h"

using namespace Steinberg;
using namespace Quorvel;
using namespace Quorvel::ProcessorTest;

namespace
{
constexpr int kBlock = 512;

/** The level of a held note once the main engine's gain has settled. */
double settledRms (DirectProcessor& p)
{
    for (int i = 0; i < 4; ++i)
        p.render (kBlock);
    return p.outputRms (0, kBlock);
}

TEST (ProcessorParameterFlushTest, GainSentInABlockOfNoFramesIsHeardAfterwards)
{
    DirectProcessor p;
    ASSERT_TRUE (p.start());
    p.loadParts (kSynthInstrument, kSynthInstrument);

    const auto gainId = p.paramId ("Gain");
    auto& changes = p.sendParameterChanges();

    p.events.addNoteOn (0, 60, 0.8f);
    p.render (kBlock);
    p.events.clear();
    // Long enough for the note to reach its sustain level.
    for (int i = 0; i < 40; ++i)
        p.render (kBlock);
    const double unity = settledRms (p);
    ASSERT_GT (unity, 1.0e-4);

    struct Case
    {
        const char* name;
        bool withBuffers;
        double gain;
        double ratio;
    };
    const Case cases[] = {{"twice, without buffers", false, 1.0, 2.0},
                          {"silence, with buffers", true, 0.0, 0.0},
                          {"unity again", false, 0.5, 1.0}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        changes.clear();
        changes.addChange (gainId, 0, c.gain);
        auto& data = p.host->prepare (0);
        const auto numOutputs = data.numOutputs;
        auto* const outputs = data.outputs;
        if (! c.withBuffers)
        {
            data.numOutputs = 0;
            data.outputs = nullptr;
        }
        {
            TestSupport::AllocationCounter counter;
            EXPECT_EQ (p.processor->process (data), kResultOk);
            EXPECT_EQ (counter.allocations(), 0);
        }
        data.numOutputs = numOutputs;
        data.outputs = outputs;
        changes.clear();
        EXPECT_NEAR (settledRms (p), c.ratio * unity, 0.05 * unity);
    }
}
} // namespace
