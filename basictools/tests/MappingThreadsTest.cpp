#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <string>
#include <thread>
#include <vector>

#include "math/mapping/MappingTools.h"

namespace Quorvel
{
namespace
{
using MappingTools::GetMapping;
using MappingTools::IPotardMapping;
using MappingTools::Mapping;

// Descriptions are read on host threads while widgets build their mappings on
// the message thread: creating and evaluating laws at once must be safe, and
// every thread must get the same law for the same text.
TEST (MappingThreads, ManyThreadsCreateAndEvaluateLawsAtOnce)
{
    const std::vector<std::string> shared{"linear", "X(2)", "InvX(3)",
                                          "Exp(2)", "BipolarExp(4)", "BipolarX(2)",
                                          "BipolarVariableCenterInvPow(2,0.3)", "PotA",
                                          "EnveloppeTime", "MixerTime", "HarmonelleTable(Harm50Herz)",
                                          "HarmonelleTable(Harm30_000)"};
    constexpr int kThreads = 8;
    constexpr int kRounds = 200;
    std::vector<std::vector<IPotardMapping*>> seen (kThreads);
    std::atomic<int> failures{0};
    std::atomic<bool> go{false};

    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
    {
        threads.emplace_back ([&, t]
                              {
            while (! go.load())
                std::this_thread::yield();
            for (int round = 0; round < kRounds; ++round)
            {
                // New texts force insertions while the others look up.
                const std::string fresh = "X(" + std::to_string(2 + (round * kThreads + t) % 97) + "." + std::to_string(round) + ")";
                const Mapping own(0, 100, fresh, -1);
                if (! (own.ScaleNormalized(1.0f) == 100.0f))
                    ++failures;

                for (const auto& kind : shared)
                {
                    const Mapping mapping(-1, 1, kind, -1);
                    const float displayed = mapping.ScaleNormalized(static_cast<float>(round) / kRounds);
                    if (std::isnan(displayed) || std::isnan(mapping.NormalizeFloat(displayed)))
                        ++failures;
                    if (round == kRounds - 1)
                        seen[t].push_back(mapping.mPotardMapping);
                }
            } });
    }
    go = true;
    for (auto& thread : threads)
        thread.join();

    EXPECT_EQ (0, failures.load());
    for (int t = 1; t < kThreads; ++t)
        EXPECT_EQ (seen[0], seen[t]);
    for (std::size_t i = 0; i < shared.size(); ++i)
        EXPECT_EQ (GetMapping (shared[i]), seen[0][i]);
}

} // namespace
} // namespace Quorvel
