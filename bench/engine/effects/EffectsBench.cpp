// The echo, the octave filter and the phaser alone, each on 256-sample stereo blocks of noise at
// 48 kHz, enabled, at the settings a new instance has (as the whole block benchmarks run them),
// so each one's share of the block processing shows on its own. The phaser runs once more with
// its feedback on, where every sample waits for the one before.
//
//   build/bench/mivex_bench --benchmark_filter='EffectBlock'
//
// The unpaced runs go as fast as they can (warm caches); the paced ones ask for a block at the
// pace of real time, as an audio device would, and time the effect's call alone.

#include "bench/support/BenchMeasures.h"
#include "engine/effects/EchoEffect.h"
#include "engine/effects/OctaveEffect.h"
#include "engine/effects/PhaserEffect.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <vector>

namespace
{
    using namespace mivex::bench;

    constexpr int blockSize = 256;
    constexpr int inputBlocks = 256;   // a second and a bit of noise, read round and round

    mivex::LinearSmoother settledAt (float value)
    {
        mivex::LinearSmoother s;
        s.setSampleRate (benchSampleRate);
        s.reset (0.01);
        s.setCurrentAndTarget (value);
        return s;
    }

    struct Echo
    {
        static constexpr float mixValue = 0.5f;
        std::unique_ptr<mivex::EchoEffect> effect = std::make_unique<mivex::EchoEffect>();

        Echo()
        {
            effect->prepare (benchSampleRate);
            effect->setTiming (0.5f, true);
            effect->setFeedback (0.5f);
            effect->setEnabled (true);
            effect->settleSmoothers();
        }

        void process (float* l, float* r, mivex::LinearSmoother& mix, mivex::LinearSmoother& enable)
        {
            effect->process (l, r, blockSize, mix, enable);
        }
    };

    struct Octave
    {
        static constexpr float mixValue = 1.0f;
        mivex::OctaveEffect effect;

        Octave()
        {
            effect.prepare (benchSampleRate);
            effect.setBand (0);
            effect.reset();
        }

        void process (float* l, float* r, mivex::LinearSmoother& mix, mivex::LinearSmoother& enable)
        {
            effect.process (l, r, blockSize, mix, enable);
        }
    };

    template <int FeedbackPercent>
    struct Phaser
    {
        static constexpr float mixValue = 0.5f;
        mivex::PhaserEffect effect;

        Phaser()
        {
            effect.prepare (benchSampleRate);
            effect.setLfoRate (0.5f);
            effect.setFeedback (0.5f + 0.005f * (float) FeedbackPercent);
            effect.settleSmoothers();
        }

        void process (float* l, float* r, mivex::LinearSmoother& mix, mivex::LinearSmoother& enable)
        {
            effect.process (l, r, blockSize, mix, enable);
        }
    };

    template <typename Effect>
    void EffectBlock (benchmark::State& state)
    {
        const bool paced = state.range (0) != 0;
        Effect effect;
        auto mix = settledAt (Effect::mixValue), enable = settledAt (1.0f);

        std::vector<float> inputLeft (inputBlocks * blockSize), inputRight (inputBlocks * blockSize);
        std::mt19937 generator (3);
        std::uniform_real_distribution<float> value (-0.5f, 0.5f);
        for (size_t i = 0; i < inputLeft.size(); ++i)
        {
            inputLeft[i] = value (generator);
            inputRight[i] = value (generator);
        }

        std::vector<float> left (blockSize), right (blockSize);
        int block = 0;
        RealTimePace pace (blockSize);
        std::vector<double> times;

        const auto nextBlock = [&]
        {
            std::copy_n (inputLeft.data() + block * blockSize, blockSize, left.data());
            std::copy_n (inputRight.data() + block * blockSize, blockSize, right.data());
            block = (block + 1) % inputBlocks;
        };

        // Past the first ramps and the echo's first delay.
        for (int b = 0; b < inputBlocks; ++b)
        {
            nextBlock();
            effect.process (left.data(), right.data(), mix, enable);
        }

        for (auto _ : state)
        {
            nextBlock();

            if (paced)
            {
                pace.waitForNextBlock();
                const auto start = Clock::now();
                effect.process (left.data(), right.data(), mix, enable);
                const double t = microseconds (Clock::now() - start);
                times.push_back (t);
                state.SetIterationTime (t * 1.0e-6);
            }
            else
            {
                effect.process (left.data(), right.data(), mix, enable);
            }

            benchmark::DoNotOptimize (left.data());
            benchmark::DoNotOptimize (right.data());
        }

        if (paced && ! times.empty())
            state.counters["mean_us"] = mean (times);

        addSampleCounters (state, blockSize);
    }
}

BENCHMARK_TEMPLATE (EffectBlock, Echo)->ArgName ("paced")->Arg (0)->Unit (benchmark::kMicrosecond);
BENCHMARK_TEMPLATE (EffectBlock, Octave)->ArgName ("paced")->Arg (0)->Unit (benchmark::kMicrosecond);
BENCHMARK_TEMPLATE (EffectBlock, Phaser<0>)->ArgName ("paced")->Arg (0)->Unit (benchmark::kMicrosecond);
BENCHMARK_TEMPLATE (EffectBlock, Phaser<70>)->ArgName ("paced")->Arg (0)->Unit (benchmark::kMicrosecond);

// Two seconds of paced blocks each.
BENCHMARK_TEMPLATE (EffectBlock, Echo)->ArgName ("paced")->Arg (1)->Iterations (blocksOf (2.0, blockSize))->UseManualTime()->Repetitions (1)->Unit (benchmark::kMicrosecond);
BENCHMARK_TEMPLATE (EffectBlock, Octave)->ArgName ("paced")->Arg (1)->Iterations (blocksOf (2.0, blockSize))->UseManualTime()->Repetitions (1)->Unit (benchmark::kMicrosecond);
BENCHMARK_TEMPLATE (EffectBlock, Phaser<0>)->ArgName ("paced")->Arg (1)->Iterations (blocksOf (2.0, blockSize))->UseManualTime()->Repetitions (1)->Unit (benchmark::kMicrosecond);
