// Speed of the sequencer voice and of the whole block processing at 48 kHz in 256-sample blocks,
// with both lanes on every step, random crossfade and random noise clock.
//
//   build/bench/mivex_bench --benchmark_filter=Voice
//
// time_per_sample is the time per output sample; realtime_load the share of real time the work takes
// (its inverse is the real-time factor). Both are smaller when faster, so the _min row of repeated
// runs is the fastest on both.

#include "core/MivexProcessor.h"
#include "core/vantle/platform/DataRoot.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <vector>
#include <memory>
#include "support/TemporaryDataRoot.h"

namespace
{
    constexpr double sampleRate = 48000.0;
    constexpr int blockSize = 256;

    using TemporaryDocuments = mivex::test::TemporaryDataRoot;

    void setParameter (mivex::MivexProcessor& processor, juce::RangedAudioParameter* parameter, float value)
    {
        juce::ignoreUnused (processor);
        parameter->setValueNotifyingHost (value);
    }

    /** A processor playing a busy pattern over a bank of decaying tones. */
    struct BusyProcessor
    {
        BusyProcessor (float stepsPerSecondValue, bool effectsOn)
        {
            for (int k = 0; k < mivex::PulseSampleSlots::numSlots; ++k)
                for (int i = 0; i < mivex::PulseSampleSlots::slotLength; ++i)
                    slots->samples[k][i] = (float) (std::exp (-i / 4000.0) * std::sin (0.01 * (k + 1) * i));

            processor.setRateAndBufferSizeDetails (sampleRate, blockSize);
            processor.prepareToPlay (sampleRate, blockSize);

            auto& p = processor.params;
            setParameter (processor, p.sequencerEnable, 1.0f);
            setParameter (processor, p.sequencerRate, stepsPerSecondValue);
            setParameter (processor, p.pulseRandomStep, 1.0f);
            setParameter (processor, p.noiseRandomStep, 1.0f);
            setParameter (processor, p.pattern, 0.0f);

            for (auto* enable : { p.echoEnable, p.octaveEnable, p.phaserEnable, p.springEnable })
                setParameter (processor, enable, effectsOn ? 1.0f : 0.0f);

            for (int s = 0; s < mivex::SequencerPatternTable::numSteps; ++s)
            {
                processor.patternTable.set (0, 0, s, true);
                processor.patternTable.set (0, 1, s, true);
            }

            processor.voice.setSampleSlots (slots.get());
            processor.parametersChanged = true;

            // Past the first ramps and fades.
            for (int b = 0; b < 200; ++b)
                processBlock();
        }

        ~BusyProcessor() { processor.voice.setSampleSlots (nullptr); }

        void processBlock()
        {
            midi.clear();
            processor.processBlock (buffer, midi);
        }

        TemporaryDocuments documents;
        std::unique_ptr<mivex::PulseSampleSlots> slots = std::make_unique<mivex::PulseSampleSlots>();
        mivex::MivexProcessor processor;
        juce::AudioBuffer<float> buffer { 2, blockSize };
        juce::MidiBuffer midi;
    };

    void addCounters (benchmark::State& state)
    {
        const auto samples = (double) state.iterations() * blockSize;
        state.counters["time_per_sample"] = benchmark::Counter (samples, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
        state.counters["realtime_load"] = benchmark::Counter (samples / sampleRate, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    }

    // Sequencer Rate 0.5 gives 20 steps per second, 1.0 gives 5000.
    float rateValue (benchmark::State& state) { return state.range (0) == 20 ? 0.5f : 1.0f; }

    void Voice (benchmark::State& state)
    {
        BusyProcessor busy (rateValue (state), false);
        auto& voice = busy.processor.voice;

        for (auto _ : state)
        {
            float sum = 0.0f;
            for (int i = 0; i < blockSize; ++i)
                sum += voice.renderSample();
            benchmark::DoNotOptimize (sum);
        }

        addCounters (state);
    }

    void ProcessBlock (benchmark::State& state)
    {
        BusyProcessor busy (rateValue (state), false);

        for (auto _ : state)
        {
            busy.processBlock();
            benchmark::DoNotOptimize (busy.buffer.getReadPointer (0));
        }

        addCounters (state);
    }

    void ProcessBlockAllEffects (benchmark::State& state)
    {
        BusyProcessor busy (rateValue (state), true);

        for (auto _ : state)
        {
            busy.processBlock();
            benchmark::DoNotOptimize (busy.buffer.getReadPointer (0));
        }

        addCounters (state);
    }
}

namespace
{
    // On a shared machine the fastest repetition is the one least disturbed by other work.
    double fastest (const std::vector<double>& values)
    {
        return *std::min_element (values.begin(), values.end());
    }
}

BENCHMARK (Voice)->ArgName ("steps_per_second")->Arg (20)->Arg (5000)->ComputeStatistics ("min", fastest);
BENCHMARK (ProcessBlock)->ArgName ("steps_per_second")->Arg (20)->Arg (5000)->ComputeStatistics ("min", fastest);
BENCHMARK (ProcessBlockAllEffects)->ArgName ("steps_per_second")->Arg (20)->Arg (5000)->ComputeStatistics ("min", fastest);
