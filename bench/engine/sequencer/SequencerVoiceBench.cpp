// Speed of the sequencer voice at 48 kHz in 256-sample blocks, with both lanes on every step,
// random crossfade and random noise clock.
//
//   build/bench/mivex_bench --benchmark_filter=Voice
//
// time_per_sample is the time per output sample; realtime_load the share of real time the work
// takes (its inverse is the real-time factor). Both are smaller when faster, so the _min row of
// repeated runs is the fastest on both.

#include "bench/support/BenchMeasures.h"
#include "engine/sequencer/NoiseEnvelope.h"

#include <vector>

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

namespace
{
    /** The render's voice loop as the processor runs it: one voice sample and one volume step
        per sample, added to both channels. */
    void VoiceBlock (benchmark::State& state)
    {
        BusyProcessor busy ({ blockSize, rateValue (state), false, 200 });
        auto& voice = busy.processor.voice;
        auto& volume = busy.processor.params.sequencerVolume->valueSmoother.smoother;
        std::vector<float> left ((size_t) blockSize), right ((size_t) blockSize);

        for (auto _ : state)
        {
            for (int i = 0; i < blockSize; ++i)
            {
                const float v = volume.next();
                const float s = voice.renderSample() * v * v;
                left[(size_t) i] = s;
                right[(size_t) i] = s;
            }
            benchmark::DoNotOptimize (left.data());
            benchmark::DoNotOptimize (right.data());
        }

        addSampleCounters (state, blockSize);
    }

    /** The noise oscillator alone: random per edge at a 20 kHz clock, with band-limited steps. */
    void VoiceNoiseOscillator (benchmark::State& state)
    {
        BusyProcessor busy ({ blockSize, rateValue (state), false, 200 });
        auto& oscillator = busy.processor.voice.noiseOscillator;

        for (auto _ : state)
        {
            float sum = 0.0f;
            for (int i = 0; i < blockSize; ++i)
                sum += oscillator.next();
            benchmark::DoNotOptimize (sum);
        }

        addSampleCounters (state, blockSize);
    }
}

BENCHMARK (VoiceBlock)->ArgName ("steps_per_second")->Arg (20)->Arg (5000)->ComputeStatistics ("min", fastest);
BENCHMARK (VoiceNoiseOscillator)->ArgName ("steps_per_second")->Arg (20)->ComputeStatistics ("min", fastest);

namespace
{
    /** The noise envelope alone through a 500 ms attack and decay, linear (shape 0.5) or curved
        (shape 0.8, the power 5.2 on every sample). */
    void VoiceEnvelope (benchmark::State& state)
    {
        mivex::NoiseEnvelope envelope;
        envelope.prepare (benchSampleRate);
        envelope.setTimes (500.0f, 500.0f);
        envelope.setShape (state.range (0) == 0 ? 0.5f : 0.8f);

        for (auto _ : state)
        {
            if (envelope.state == mivex::NoiseEnvelope::idle)
                envelope.trigger (false);

            float sum = 0.0f;
            for (int i = 0; i < blockSize; ++i)
                sum += envelope.next();
            benchmark::DoNotOptimize (sum);
        }

        addSampleCounters (state, blockSize);
    }
}

BENCHMARK (VoiceEnvelope)->ArgName ("curved")->Arg (0)->Arg (1)->ComputeStatistics ("min", fastest);
