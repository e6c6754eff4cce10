// The spring reverb's cost on the audio thread, beside JUCE's own convolution with the same
// response (the whole block processing with every effect on, and the rebuild in prepareToPlay,
// are in bench/core/MivexProcessorBench.cpp).
//
//   build/bench/mivex_bench --benchmark_filter='Spring'
//
// Blocks are asked for at the pace of real time, as an audio device would, so that the spring's
// tail thread sees the time it would have in a host. Times are per stereo block, in
// microseconds; background_us is the CPU time of the convolvers' tail threads per block.

#include "bench/support/BenchMeasures.h"
#include "engine/effects/SpringEffect.h"

#include <benchmark/benchmark.h>
#include <juce_dsp/juce_dsp.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <fstream>
#include <memory>
#include <random>
#include <vector>

namespace
{
    using namespace mivex::bench;

    constexpr double sampleRate = benchSampleRate;

    /** The spring's response as its convolvers use it: trailing near-silence dropped. */
    juce::AudioBuffer<float> trimmedResponse (const juce::AudioBuffer<float>& response)
    {
        int length = 0;

        for (int c = 0; c < response.getNumChannels(); ++c)
            for (int i = response.getNumSamples(); i > length; --i)
                if (std::abs (response.getSample (c, i - 1)) >= 1.0e-6f)
                {
                    length = i;
                    break;
                }

        juce::AudioBuffer<float> trimmed (response.getNumChannels(), length);
        for (int c = 0; c < response.getNumChannels(); ++c)
            trimmed.copyFrom (c, 0, response, c, 0, length);
        return trimmed;
    }

    /** juce::dsp::Convolution loaded with a response and ready to run. */
    std::unique_ptr<juce::dsp::Convolution> makeJuceConvolution (bool nonUniform, int blockSize, const juce::AudioBuffer<float>& response)
    {
        auto convolution = nonUniform ? std::make_unique<juce::dsp::Convolution> (juce::dsp::Convolution::NonUniform { blockSize })
                                      : std::make_unique<juce::dsp::Convolution>();

        juce::AudioBuffer<float> copy (response);
        convolution->loadImpulseResponse (std::move (copy), sampleRate, juce::dsp::Convolution::Stereo::yes,
                                          juce::dsp::Convolution::Trim::no, juce::dsp::Convolution::Normalise::no);
        convolution->prepare ({ sampleRate, (juce::uint32) blockSize, 2 });   // makes the response active
        return convolution;
    }

    void noise (juce::AudioBuffer<float>& buffer, std::mt19937& generator)
    {
        std::uniform_real_distribution<float> value (-0.5f, 0.5f);
        for (int c = 0; c < buffer.getNumChannels(); ++c)
            for (int i = 0; i < buffer.getNumSamples(); ++i)
                buffer.setSample (c, i, value (generator));
    }

    //==============================================================================
    void SpringConvolutionVsJuce (benchmark::State& state)
    {
        const int blockSize = (int) state.range (0);

        mivex::SpringEffect spring;
        spring.prepare (sampleRate, blockSize);
        auto& engine = spring.getEngine();
        engine.waitUntilReady (10000);
        const auto response = trimmedResponse (mivex::ConvolverEngine::builtInResponse (sampleRate));

        auto uniform = makeJuceConvolution (false, blockSize, response);
        auto nonUniform = makeJuceConvolution (true, blockSize, response);

        if (uniform->getCurrentIRSize() != response.getNumSamples() || nonUniform->getCurrentIRSize() != response.getNumSamples())
        {
            state.SkipWithError ("juce::dsp::Convolution did not take the response");
            return;
        }

        juce::AudioBuffer<float> input (2, blockSize), work (2, blockSize);
        std::mt19937 generator (5);
        std::vector<double> springTimes, uniformTimes, nonUniformTimes;
        RealTimePace pace (blockSize);

        // Past the first tail blocks, so every stage is busy.
        for (int b = 0; b < 64 * engine.getTailBlockSize() / blockSize; ++b)
        {
            noise (input, generator);
            work.makeCopyOf (input, true);
            engine.processBlock (work, blockSize);
        }

        const int waitsBefore = engine.getTailWaitCount();
        const int dropsBefore = engine.getDroppedTailCount();
        const double backgroundBefore = tailThreadsCpuMicroseconds();

        for (auto _ : state)
        {
            noise (input, generator);
            pace.waitForNextBlock();

            work.makeCopyOf (input, true);
            auto start = Clock::now();
            engine.processBlock (work, blockSize);
            const double springTime = microseconds (Clock::now() - start);
            benchmark::DoNotOptimize (work.getReadPointer (0));

            for (auto [convolution, times] : { std::pair { uniform.get(), &uniformTimes }, std::pair { nonUniform.get(), &nonUniformTimes } })
            {
                work.makeCopyOf (input, true);
                juce::dsp::AudioBlock<float> block (work);
                start = Clock::now();
                convolution->process (juce::dsp::ProcessContextReplacing<float> (block));
                times->push_back (microseconds (Clock::now() - start));
                benchmark::DoNotOptimize (work.getReadPointer (0));
            }

            springTimes.push_back (springTime);
            state.SetIterationTime (springTime * 1.0e-6);
        }

        const double blocks = (double) springTimes.size();
        state.counters["spring_us"] = mean (springTimes);
        state.counters["spring_p999_us"] = percentile (springTimes, 0.999);
        state.counters["background_us"] = (tailThreadsCpuMicroseconds() - backgroundBefore) / blocks;
        state.counters["juce_uniform_us"] = mean (uniformTimes);
        state.counters["juce_nonuniform_us"] = mean (nonUniformTimes);
        state.counters["juce_nonuniform_p999_us"] = percentile (nonUniformTimes, 0.999);
        state.counters["uniform_over_spring"] = mean (uniformTimes) / mean (springTimes);
        state.counters["nonuniform_over_spring"] = mean (nonUniformTimes) / mean (springTimes);
        state.counters["tail_waits"] = engine.getTailWaitCount() - waitsBefore;
        state.counters["dropped_tails"] = engine.getDroppedTailCount() - dropsBefore;
    }
}

// Four seconds of audio per block size (eight for the largest); each runs once, whatever
// repetitions are asked for, and reports its own statistics over its blocks.
BENCHMARK (SpringConvolutionVsJuce)->ArgName ("block")->Arg (64)->Iterations (blocksOf (4.0, 64))->UseManualTime()->Repetitions (1)->Unit (benchmark::kMicrosecond);
BENCHMARK (SpringConvolutionVsJuce)->ArgName ("block")->Arg (256)->Iterations (blocksOf (4.0, 256))->UseManualTime()->Repetitions (1)->Unit (benchmark::kMicrosecond);
BENCHMARK (SpringConvolutionVsJuce)->ArgName ("block")->Arg (1024)->Iterations (blocksOf (8.0, 1024))->UseManualTime()->Repetitions (1)->Unit (benchmark::kMicrosecond);

namespace
{
    /** As fast as it goes, the engine alone or the whole effect (pre-delay, convolution, tone
        filters, mix): the CPU column is the audio thread's own time (it may wait for the tail
        thread, which costs it no CPU). */
    void runSpringUnpaced (benchmark::State& state, bool wholeEffect)
    {
        const int blockSize = (int) state.range (0);
        mivex::SpringEffect spring;
        spring.prepare (sampleRate, blockSize);
        spring.setPreDelaySamples (0.1 * sampleRate);
        auto& engine = spring.getEngine();
        engine.waitUntilReady (10000);
        engine.setTailWaitLimit (10000.0);
        mivex::LinearSmoother mix, enable;
        mix.setCurrentAndTarget (0.5f);
        enable.setCurrentAndTarget (1.0f);
        juce::AudioBuffer<float> input (2, blockSize), work (2, blockSize);
        std::mt19937 generator (5);
        noise (input, generator);

        for (auto _ : state)
        {
            work.makeCopyOf (input, true);

            if (wholeEffect)
                spring.process (work.getWritePointer (0), work.getWritePointer (1), blockSize, mix, enable);
            else
                engine.processBlock (work, blockSize);

            benchmark::DoNotOptimize (work.getReadPointer (0));
        }
    }

    void SpringConvolutionUnpaced (benchmark::State& state) { runSpringUnpaced (state, false); }
    void SpringEffectUnpaced (benchmark::State& state)      { runSpringUnpaced (state, true); }
}

BENCHMARK (SpringConvolutionUnpaced)->ArgName ("block")->Arg (64)->Arg (256)->Arg (1024)->Unit (benchmark::kMicrosecond);
BENCHMARK (SpringEffectUnpaced)->ArgName ("block")->Arg (64)->Arg (256)->Unit (benchmark::kMicrosecond);
