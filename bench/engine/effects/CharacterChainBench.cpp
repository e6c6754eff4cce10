// Speed of the character chain and the output stage at 48 kHz in 256-sample blocks, stage by
// stage, on the processor's own units as prepareToPlay set them up.
//
//   build/bench/mivex_bench --benchmark_filter=Chain
//
// Times are per stereo block of 256 samples; the input is a steady noise, so the random gain's
// and the delay's modulators run as in play.

#include "bench/support/BenchMeasures.h"
#include "engine/effects/OutputStage.h"

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

namespace
{
    using namespace mivex::bench;

    constexpr int blockSize = 256;

    struct ChainInput
    {
        ChainInput()
        {
            std::minstd_rand generator (7);
            std::uniform_real_distribution<float> noise (-0.5f, 0.5f);
            for (auto* channel : { &left, &right })
                for (auto& x : *channel)
                    x = noise (generator);
        }

        /** Refills the work buffers, so every stage sees the same signal in every block. */
        void refill()
        {
            workLeft = left;
            workRight = right;
        }

        std::vector<float> left = std::vector<float> (blockSize), right = std::vector<float> (blockSize);
        std::vector<float> workLeft = left, workRight = right;
    };

    enum Stage { randomGain, modulatedDelay, dcBlocker, saturation, wholeChain };

    void runStage (mivex::MivexProcessor& p, Stage stage, float* left, float* right)
    {
        if (stage == randomGain || stage == wholeChain)
            p.randomGain.process (left, right, blockSize);

        if (stage == modulatedDelay || stage == wholeChain)
            p.modulatedDelay.process (left, right, blockSize);

        if (stage == dcBlocker || stage == wholeChain)
            p.dcBlocker.process (left, right, blockSize);

        if (stage == saturation || stage == wholeChain)
        {
            mivex::saturateBlock (left, blockSize);
            mivex::saturateBlock (right, blockSize);
        }
    }

    void Chain (benchmark::State& state)
    {
        BusyProcessor busy ({ blockSize, 0.5f, false, 200 });
        ChainInput input;
        const auto stage = (Stage) state.range (0);

        for (auto _ : state)
        {
            input.refill();   // two 1 KB copies, a few tens of nanoseconds

            runStage (busy.processor, stage, input.workLeft.data(), input.workRight.data());
            benchmark::DoNotOptimize (input.workLeft.data());
            benchmark::DoNotOptimize (input.workRight.data());
        }

        addSampleCounters (state, blockSize);
    }
}

// 0 random gain, 1 modulated delay, 2 DC blocker, 3 output saturation, 4 all four in order.
BENCHMARK (Chain)->ArgName ("stage")->DenseRange (0, 4)->ComputeStatistics ("min", fastest);
