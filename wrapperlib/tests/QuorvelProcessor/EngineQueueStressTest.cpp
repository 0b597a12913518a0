// Producer and consumer threads through the engine queues, the way the audio
// thread and the message thread use them. Meant to run under ThreadSanitizer
// (TF_TSAN) and AddressSanitizer (TF_SANITIZE) as well as plainly.

#include "PlugInTestFakes.h"
#include "QuorvelProcessor/ProcessDataManager.h"
#include "TestSupport/WaitUntil.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <thread>

using namespace Quorvel;
using namespace Quorvel::EngineTesting;

namespace
{
constexpr uint32_t kNbPackets = 100000;
constexpr uint32_t kDataEvery = 97;
constexpr uint32_t kDataIdFlag = 0x40000000u; // tells the data messages apart among the values

/** A slot-0 description that the pump can walk: one parameter, no engine listeners. */
class EngineQueueStressTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        mStore.Resize (1);
        mStore.At (0).AddVstDescriptor (Unbound ("Anything"), false);
        mQueues.SetUp (&mHost);
    }

    InstrumentParamDescArray mStore;
    FakeModel mModel{mStore};
    FakeEngineHost mHost{mModel};
    ProcessDataManager mQueues;
};
} // namespace

TEST_F (EngineQueueStressTest, EngineOutputsArriveCompleteAndInOrder)
{
    // The audio thread: values on slot 1, a data blob now and then, retrying when full.
    std::thread audio ([this]
                       {
        for (uint32_t i = 0; i < kNbPackets; ++i)
        {
            while (! mQueues.AddParameterPacketOnOutputQueue ({ i, 0, static_cast<float> (i) }, 1))
                std::this_thread::yield();

            if (i % kDataEvery == 0)
            {
                Processor::DataMessage message;
                message.mParamId = kDataIdFlag | i;
                message.mSize = sizeof (i);
                message.mData = EngineQueues::RTAlloc (sizeof (i));
                std::memcpy (message.mData, &i, sizeof (i));
                while (! mQueues.AddDataMessageOnOutputQueue (message, 1))
                    std::this_thread::yield();
            }
        } });

    // The message thread: the pump, until everything has come through.
    constexpr uint32_t expected = kNbPackets + (kNbPackets + kDataEvery - 1) / kDataEvery;
    std::thread pump ([this]
                      {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds (120);
        while (mHost.mSent.size() < expected && std::chrono::steady_clock::now() < deadline)
        {
            mQueues.timerCallback();
            std::this_thread::yield();
        } });

    audio.join();
    pump.join();

    uint32_t nextValue = 0;
    uint32_t nextData = 0;
    for (const auto& sent : mHost.mSent)
    {
        if ((sent.mParamId & kDataIdFlag) != 0)
        {
            uint32_t carried = 0;
            ASSERT_EQ (sent.mBytes.size(), sizeof (carried));
            std::memcpy (&carried, sent.mBytes.data(), sizeof (carried));
            EXPECT_EQ (carried, nextData);
            EXPECT_EQ (sent.mParamId & ~kDataIdFlag, nextData);
            nextData += kDataEvery;
            continue;
        }

        ASSERT_EQ (sent.mParamId, nextValue);
        ASSERT_FLOAT_EQ (sent.AsFloat(), static_cast<float> (nextValue));
        ++nextValue;
    }
    EXPECT_EQ (nextValue, kNbPackets);
    EXPECT_EQ (mHost.mSent.size(), expected);
}

TEST_F (EngineQueueStressTest, EngineInputsSurviveFlushesWhileAudioRuns)
{
    auto& queues = mQueues.GetQueues();
    std::atomic<bool> producerDone{false};
    std::atomic<uint32_t> consumed{0};
    std::atomic<uint32_t> refusedBlocks{0};
    std::atomic<bool> audioStarted{false};

    // The audio thread: at the top of each block it takes what the slot's input
    // queues hold, unless the message thread is flushing the slot.
    std::thread audio ([&]
                       {
        uint32_t lastSeen = 0;
        bool seenAny = false;
        std::size_t record = 0;
        audioStarted = true;

        while (! producerDone.load() || ! queues.GetParamInputQueue (0).IsEmpty() || ! queues.GetMessageInputQueue (0).IsEmpty())
        {
            EngineQueues::AudioAccess access (queues, 0);
            if (! access.IsGranted())
            {
                ++refusedBlocks;
                continue;
            }

            Processor::ParameterPacket packet;
            while (queues.GetParamInputQueue (0).Pop (packet))
            {
                // Flushes drop values, never reorder them.
                if (seenAny && packet.mParamId <= lastSeen)
                    ADD_FAILURE() << "out of order: " << packet.mParamId << " after " << lastSeen;
                lastSeen = packet.mParamId;
                seenAny = true;
                ++consumed;
            }

            Processor::DataMessage message;
            while (queues.GetMessageInputQueue (0).Pop (message))
            {
                queues.StoreDataInput (0, record, message);
                record = (record + 1) % EngineQueues::kDataInputArraySize;
            }
        } });

    // The message thread: values and blobs for the engine, a flush now and then
    // (an engine replaced), and the release of the blobs the audio thread retired.
    EXPECT_TRUE (TestSupport::waitUntil ([&]
                                         { return audioStarted.load(); }));

    for (uint32_t i = 0; i < kNbPackets; ++i)
    {
        while (! queues.GetParamInputQueue (0).Push ({i, 0, 0.5f}))
            std::this_thread::yield();

        if (i % kDataEvery == 0)
        {
            Processor::DataMessage message;
            message.mParamId = i;
            message.mSize = 8;
            message.mData = EngineQueues::RTAlloc (8);
            std::memset (message.mData, 0x5A, 8);
            if (! queues.GetMessageInputQueue (0).Push (message))
                EngineQueues::RTFree (message.mData);
        }

        if (i % 5000 == 2500)
            mQueues.FlushSlotHeapMembers (0);
        if (i % 1000 == 0)
            queues.ReleaseRetiredBlobs (0);
    }
    producerDone = true;
    audio.join();

    EXPECT_GT (consumed.load(), 0u);
    EXPECT_LE (consumed.load(), kNbPackets);
    // The blobs still in records or queues are released with the manager.
}
