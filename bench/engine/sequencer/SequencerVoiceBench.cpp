// Speed of the sequencer voice at 48 kHz in 256-sample blocks, with both lanes on every step,
// random crossfade and random noise clock.
//
//   build/bench/mivex_bench --benchmark_filter=Voice
//
// time_per_sample is the time per output sample; realtime_load the share of real time the work
// takes (its inverse is the real-time factor). Both are smaller when faster, so the _min row of
// repeated runs is the fastest on both.

#include "bench/support/BenchMeasures.h"

namespace
{
    using namespace mivex::bench;

    constexpr int blockSize = 256;

    // Sequencer Rate 0.5 gives 20 steps per second, 1.0 gives 5000.
    float rateValue (benchmark::State& state) { return state.range (0) == 20 ? 0.5f : 1.0f; }

    void Voice (benchmark::State& state)
    {
        BusyProcessor busy ({ blockSize, rateValue (state), false, 200 });
        auto& voice = busy.processor.voice;

        for (auto _ : state)
        {
            float sum = 0.0f;
            for (int i = 0; i < blockSize; ++i)
                sum += voice.renderSample();
            benchmark::DoNotOptimize (sum);
        }

        addSampleCounters (state, blockSize);
    }
}

BENCHMARK (Voice)->ArgName ("steps_per_second")->Arg (20)->Arg (5000)->ComputeStatistics ("min", fastest);
