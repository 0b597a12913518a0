/*
 * Checks RingQueue's capacity, refusals, order and memory layout on one thread, then runs a
 * producer and a consumer thread against each other. A queue with N entries takes N - 1 items, and
 * the expected numbers rest on that rule. The order tests push numbered items, so a lost, repeated
 * or swapped item shows up as a wrong number at the reading end.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <random>
#include <thread>

#include "interfaces/ProcessorSDK.h"
#include "queues/RingQueue.h"

using Quorvel::RingQueue;
using namespace Quorvel::Processor;

namespace
{
/** Pushes until the queue refuses and answers how many went in. */
template <typename Queue, typename T>
size_t FillUp (Queue& queue, const T& item)
{
    size_t pushed = 0;
    while (queue.Push (item))
        ++pushed;
    return pushed;
}
} // namespace

TEST (RingQueue, HoldsOneItemLessThanItsEntries)
{
    // The sizes the engine queues use, and the smallest possible queue.
    auto tiny = std::make_unique<RingQueue<int, 2>>();
    // The entries lie inside the queue object, so the large queues go on the heap to keep them off
    // the test's stack.
    auto paramOutput = std::make_unique<RingQueue<ParameterPacket, 257>>();
    auto paramInput = std::make_unique<RingQueue<ParameterPacket, 16385>>();
    auto messageInput = std::make_unique<RingQueue<DataMessage, 4097>>();
    auto midiInput = std::make_unique<RingQueue<MIDIPacket, 1025>>();

    EXPECT_EQ (FillUp (*tiny, 1), 1u);
    EXPECT_EQ (FillUp (*paramOutput, ParameterPacket()), 256u);
    EXPECT_EQ (FillUp (*paramInput, ParameterPacket()), 16384u);
    EXPECT_EQ (FillUp (*messageInput, DataMessage()), 4096u);
    EXPECT_EQ (FillUp (*midiInput, MIDIPacket()), 1024u);

    EXPECT_EQ (paramOutput->GetCapacity(), 256u);
    EXPECT_EQ (paramOutput->GetSize(), 256u);
    EXPECT_EQ (paramInput->GetSize(), 16384u);
}

TEST (RingQueue, FullQueueRefusesWithoutOverwriting)
{
    RingQueue<int, 4> queue;
    EXPECT_TRUE (queue.Push (1));
    EXPECT_TRUE (queue.Push (2));
    EXPECT_TRUE (queue.Push (3));
    EXPECT_FALSE (queue.Push (4));

    int item = 0;
    ASSERT_TRUE (queue.Pop (item));
    EXPECT_EQ (item, 1);
    EXPECT_TRUE (queue.Push (5)) << "a taken entry frees room";
    EXPECT_FALSE (queue.Push (6));

    for (int expected : {2, 3, 5})
    {
        ASSERT_TRUE (queue.Pop (item));
        EXPECT_EQ (item, expected);
    }
    EXPECT_FALSE (queue.Pop (item));
    EXPECT_EQ (item, 5) << "a failed pop leaves the target alone";
    EXPECT_TRUE (queue.IsEmpty());
}

TEST (RingQueue, KeepsOrderAcrossManyWrapArounds)
{
    RingQueue<ParameterPacket, 5> queue;
    uint32_t nextIn = 0;
    uint32_t nextOut = 0;

    // Uneven batches move the indices through every position many times.
    for (int round = 0; round < 200; ++round)
    {
        // Batches run from 1 to 4 pushes and the pops below from 1 to 3. On average more is
        // offered than taken, so the queue also runs full.
        const int batch = 1 + round % 4;
        for (int i = 0; i < batch; ++i)
        {
            ParameterPacket packet;
            packet.mParamId = nextIn;
            packet.mValue = static_cast<float> (nextIn) * 0.5f;
            // The number advances only when the push is accepted. A refused number is offered
            // again, which keeps the accepted sequence free of gaps.
            if (queue.Push (packet))
                ++nextIn;
        }
        EXPECT_LE (queue.GetSize(), 4u);

        ParameterPacket packet;
        for (int i = 0; i < 1 + (round * 7) % 3 && queue.Pop (packet); ++i)
        {
            EXPECT_EQ (packet.mParamId, nextOut);
            EXPECT_EQ (packet.mValue, static_cast<float> (nextOut) * 0.5f);
            ++nextOut;
        }
    }
    EXPECT_GT (nextOut, 200u);
}

TEST (RingQueue, IndicesSitOnSeparateCacheLinesBeforeTheEntries)
{
    // Write index, 56 bytes of gap, read index, then the entries in place.
    EXPECT_EQ (sizeof (RingQueue<ParameterPacket, 257>), 72 + 257 * sizeof (ParameterPacket) + 4);
    // No tail padding is expected here. The 4 bytes added in the line above round that size up to
    // a multiple of 8, the alignment of the indices.
    EXPECT_EQ (sizeof (RingQueue<DataMessage, 4097>), 72 + 4097 * sizeof (DataMessage));
}

namespace
{
// The two words must agree, so an item read half old and half new fails the check even if its
// sequence number looks right.
struct Token
{
    uint64_t mSequence;
    uint64_t mCheck;
};

constexpr uint64_t kCheckKey = 0x9E3779B97F4A7C15ull;
} // namespace

TEST (RingQueue, OneProducerAndOneConsumerThreadPassEveryItemInOrder)
{
#if defined(TF_SANITIZED)
    constexpr uint64_t itemCount = 200000;
#else
    constexpr uint64_t itemCount = 3000000;
#endif
    // A small queue makes both the full and the empty case frequent.
    auto queue = std::make_unique<RingQueue<Token, 64>>();
    // The seed steers only where the threads yield, not what they pass. The trace prints it when a
    // check fails.
    const auto seed = std::random_device()();
    SCOPED_TRACE ("seed " + std::to_string (seed));

    uint64_t producerRefusals = 0;
    std::thread producer ([&]
                          {
        std::mt19937 random (seed);
        for (uint64_t i = 0; i < itemCount; ++i)
        {
            const Token token { i, i ^ kCheckKey };
            while (! queue->Push (token))
            {
                ++producerRefusals;
                std::this_thread::yield();
            }
            if (random() % 1024 == 0)
                std::this_thread::yield();
        } });

    uint64_t expected = 0;
    uint64_t mismatches = 0;
    std::mt19937 random (seed + 1);
    while (expected < itemCount)
    {
        Token token{};
        if (! queue->Pop (token))
        {
            std::this_thread::yield();
            continue;
        }
        // A mismatch is counted and not asserted here, because leaving the test early would
        // destroy a thread that is still joinable and end the program.
        if (token.mSequence != expected || token.mCheck != (expected ^ kCheckKey))
            ++mismatches;
        ++expected;
        if (random() % 1024 == 0)
            std::this_thread::yield();
    }
    // The join orders the producer's writes to producerRefusals before the read below, so a plain
    // integer is enough.
    producer.join();

    EXPECT_EQ (mismatches, 0u);
    EXPECT_EQ (expected, itemCount);
    EXPECT_TRUE (queue->IsEmpty());
    // The count is capped at 2^30 so that it fits an int.
    RecordProperty ("producerRefusals", static_cast<int> (std::min<uint64_t> (producerRefusals, 1u << 30)));
}
