// The whole block processing at 48 kHz: as fast as it goes in 256-sample blocks with both lanes
// on every step (without and with every effect), at the pace of real time with every effect on,
// and the rebuild in prepareToPlay.
//
//   build/bench/mivex_bench --benchmark_filter='ProcessBlock|PrepareToPlay'
//
// time_per_sample is the time per output sample; realtime_load the share of real time the work
// takes (its inverse is the real-time factor). The paced runs report their own means, 99.9th
// percentiles and background CPU time, in microseconds per block.

#include "bench/support/BenchMeasures.h"

namespace
{
    using namespace mivex::bench;

    // Sequencer Rate 0.5 gives 20 steps per second, 1.0 gives 5000.
    float rateValue (benchmark::State& state) { return state.range (0) == 20 ? 0.5f : 1.0f; }

    void runProcessBlock (benchmark::State& state, bool effectsOn)
    {
        constexpr int blockSize = 256;
        BusyProcessor busy ({ blockSize, rateValue (state), effectsOn, 200 });

        for (auto _ : state)
        {
            busy.processBlock();
            benchmark::DoNotOptimize (busy.buffer.getReadPointer (0));
        }

        addSampleCounters (state, blockSize);
    }

    void ProcessBlock (benchmark::State& state)           { runProcessBlock (state, false); }

    // Every effect on, 20 steps per second, at a host block size: what a call costs beyond its samples.
    void ProcessBlockAtBlockSize (benchmark::State& state)
    {
        const int blockSize = (int) state.range (0);
        BusyProcessor busy ({ blockSize, 0.5f, true, 2 * 48000 / blockSize });

        for (auto _ : state)
        {
            busy.processBlock();
            benchmark::DoNotOptimize (busy.buffer.getReadPointer (0));
        }

        addSampleCounters (state, blockSize);
    }
    void ProcessBlockAllEffects (benchmark::State& state) { runProcessBlock (state, true); }

    void ProcessBlockRealTime (benchmark::State& state)
    {
        const int blockSize = 256;
        BusyProcessor busy ({ blockSize, 0.5f, true, 0 });
        RealTimePace pace (blockSize);
        const auto& engine = busy.processor.spring.getEngine();

        // Two seconds of warm-up: ramps settle, every stage of the reverb fills.
        for (int b = 0; b < (int) (2.0 * benchSampleRate) / blockSize; ++b)
        {
            pace.waitForNextBlock();
            busy.processBlock();
        }

        const int waitsBefore = engine.getTailWaitCount();
        const int dropsBefore = engine.getDroppedTailCount();
        const double backgroundBefore = tailThreadsCpuMicroseconds();
        std::vector<double> times;

        for (auto _ : state)
        {
            pace.waitForNextBlock();
            const auto start = Clock::now();
            busy.processBlock();
            const double t = microseconds (Clock::now() - start);
            benchmark::DoNotOptimize (busy.buffer.getReadPointer (0));
            times.push_back (t);
            state.SetIterationTime (t * 1.0e-6);
        }

        const double periodUs = 1.0e6 * blockSize / benchSampleRate;
        const double blocks = (double) times.size();
        state.counters["mean_us"] = mean (times);
        state.counters["p999_us"] = percentile (times, 0.999);
        state.counters["p999_over_mean"] = percentile (times, 0.999) / mean (times);
        state.counters["max_us"] = *std::max_element (times.begin(), times.end());
        state.counters["core_percent"] = 100.0 * mean (times) / periodUs;
        state.counters["realtime_factor"] = periodUs / mean (times);
        state.counters["background_core_percent"] = 100.0 * (tailThreadsCpuMicroseconds() - backgroundBefore) / (blocks * periodUs);
        state.counters["tail_waits"] = engine.getTailWaitCount() - waitsBefore;
        state.counters["dropped_tails"] = engine.getDroppedTailCount() - dropsBefore;
    }

    void PrepareToPlayRebuild (benchmark::State& state)
    {
        const double rate = (double) state.range (0);
        const double other = rate == 48000.0 ? 44100.0 : 48000.0;
        mivex::test::TemporaryDataRoot documents;
        mivex::MivexProcessor processor;

        for (auto _ : state)
        {
            processor.prepareToPlay (other, 256);   // so that the timed call rebuilds
            const auto start = Clock::now();
            processor.prepareToPlay (rate, 256);
            state.SetIterationTime (std::chrono::duration<double> (Clock::now() - start).count());
        }
    }
}

BENCHMARK (ProcessBlock)->ArgName ("steps_per_second")->Arg (20)->Arg (5000)->ComputeStatistics ("min", fastest);
BENCHMARK (ProcessBlockAllEffects)->ArgName ("steps_per_second")->Arg (20)->Arg (5000)->ComputeStatistics ("min", fastest);

// Twenty seconds of paced blocks, run once whatever repetitions are asked for.
BENCHMARK (ProcessBlockAtBlockSize)->ArgName ("block")->Arg (32)->Arg (64)->Arg (256)->ComputeStatistics ("min", fastest);
BENCHMARK (ProcessBlockRealTime)->Iterations (blocksOf (20.0, 256))->UseManualTime()->Repetitions (1)->Unit (benchmark::kMicrosecond);
BENCHMARK (PrepareToPlayRebuild)->ArgName ("rate")->Arg (44100)->Arg (48000)->Arg (96000)->Iterations (5)->UseManualTime()->Repetitions (1)->Unit (benchmark::kMillisecond);
