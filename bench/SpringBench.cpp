// The spring reverb's cost on the audio thread, beside JUCE's own convolution with the same
// response, the whole block processing with every effect on, and the rebuild in prepareToPlay.
//
//   build/bench/mivex_bench --benchmark_filter='Spring|ProcessBlockRealTime|PrepareToPlay'
//
// Blocks are asked for at the pace of real time, as an audio device would, so that the spring's
// tail thread sees the time it would have in a host. Times are per stereo block, in
// microseconds; background_us is the CPU time of the convolvers' tail threads per block.

#include "core/MivexProcessor.h"
#include "core/vantle/platform/DataRoot.h"
#include "engine/effects/SpringEffect.h"

#include <benchmark/benchmark.h>
#include <juce_dsp/juce_dsp.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <fstream>
#include <memory>
#include <random>
#include <thread>
#include <vector>
#include "support/TemporaryDataRoot.h"

namespace
{
    using Clock = std::chrono::steady_clock;

    constexpr double sampleRate = 48000.0;

    double microseconds (Clock::duration d) { return std::chrono::duration<double, std::micro> (d).count(); }

    /** CPU time in microseconds of every tail thread of the process, from the kernel's accounting. */
    double tailThreadsCpuMicroseconds()
    {
        double total = 0.0;
        // The kernel keeps one directory here per live thread, so the sum is a running total for
        // the threads alive now. Callers subtract two readings, which holds only while the same
        // threads live through both. Where /proc is absent the list is empty and the result is 0.
        const auto tasks = juce::File ("/proc/self/task").findChildFiles (juce::File::findDirectories, false);

        for (const auto& task : tasks)
        {
            // The kernel cuts thread names to 15 characters, and this prefix is exactly 15 long,
            // so a longer prefix could never match.
            if (! task.getChildFile ("comm").loadFileAsString().startsWith ("ConvolutionBack"))
                continue;

            // schedstat: nanoseconds on a CPU, then waiting, then time slices.
            total += task.getChildFile ("schedstat").loadFileAsString().upToFirstOccurrenceOf (" ", false, false).getDoubleValue() / 1000.0;
        }

        return total;
    }

    /** Sleeps until the next block is due; a pace that has fallen behind starts again from now. */
    struct RealTimePace
    {
        // The period is computed in floating-point seconds and then cut to whole clock ticks: 256
        // samples at 48 kHz give about 5.33 ms.
        explicit RealTimePace (int blockSize)
            : period (std::chrono::duration_cast<Clock::duration> (std::chrono::duration<double> (blockSize / sampleRate))) {}

        // The first call after construction returns at once, because due starts at the time of
        // construction.
        void waitForNextBlock()
        {
            std::this_thread::sleep_until (due);
            // Counted from the last due time and not from the wake-up, so that a late wake-up does
            // not push back every later block.
            due += period;

            // Without this, a loop more than one period late would run a burst of blocks with no
            // sleep until it caught up. With a 5.33 ms period, a block due at 100 ms that starts
            // at 107 ms moves due to 105.33, which is past, so due becomes 107 and the pace goes
            // on from there.
            if (const auto now = Clock::now(); now > due)
                due = now;
        }

        Clock::duration period;
        Clock::time_point due = Clock::now();
    };

    // Takes the vector by value because it sorts it, and callers still need theirs in block order.
    // The rank is floor (fraction * size), held to the last element: 0.999 of 3000 values picks
    // index 2997, the third largest, while for 750 values it picks index 749, the maximum. There
    // must be at least one value.
    double percentile (std::vector<double> values, double fraction)
    {
        std::sort (values.begin(), values.end());
        return values[std::min (values.size() - 1, (size_t) std::floor (fraction * (double) values.size()))];
    }

    double mean (const std::vector<double>& values)
    {
        double sum = 0.0;
        for (double v : values)
            sum += v;
        return sum / (double) values.size();
    }

    /** The spring's response as its convolvers use it: trailing near-silence dropped. */
    juce::AudioBuffer<float> trimmedResponse (const juce::AudioBuffer<float>& response)
    {
        // One length serves all channels, so they stay aligned. Each scan runs back from the end
        // and stops at the length found so far, so a channel can only extend it: if channel 0 last
        // reaches the threshold at sample 999, length is 1000 and channel 1 is searched only from
        // sample 1000 up. A response below 1.0e-6 throughout gives length 0.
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
        // The argument of NonUniform is the size of the head partition in samples, here one host
        // block; the default constructor partitions uniformly.
        auto convolution = nonUniform ? std::make_unique<juce::dsp::Convolution> (juce::dsp::Convolution::NonUniform { blockSize })
                                      : std::make_unique<juce::dsp::Convolution>();

        // loadImpulseResponse takes its buffer by rvalue, so it gets a copy and the caller can
        // load the same response into a second convolution.
        juce::AudioBuffer<float> copy (response);
        // Trimming and normalising are off so that length and level stay those of the response
        // passed in; the caller checks the length. The rate matches the one given to prepare, so
        // nothing is resampled.
        convolution->loadImpulseResponse (std::move (copy), sampleRate, juce::dsp::Convolution::Stereo::yes,
                                          juce::dsp::Convolution::Trim::no, juce::dsp::Convolution::Normalise::no);
        convolution->prepare ({ sampleRate, (juce::uint32) blockSize, 2 });   // makes the response active
        return convolution;
    }

    // The generator is passed by reference so that successive blocks continue one sequence; with a
    // fixed seed, each run gets the same input.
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
        // Every iteration sends one block of noise through the spring and both JUCE convolutions
        // in turn. Only the spring's time becomes the benchmark's own time; the JUCE figures
        // appear as counters.
        const int blockSize = (int) state.range (0);

        mivex::SpringEffect spring;
        spring.prepare (sampleRate, blockSize);
        auto& engine = spring.getEngine();
        engine.waitUntilReady (10000);
        const auto response = trimmedResponse (mivex::ConvolverEngine::builtInResponse (sampleRate));

        auto uniform = makeJuceConvolution (false, blockSize, response);
        auto nonUniform = makeJuceConvolution (true, blockSize, response);

        // JUCE prepares responses on a background thread, so a convolution may still hold another
        // one at this point. Timing it would compare different lengths, hence the run ends here
        // with an error.
        if (uniform->getCurrentIRSize() != response.getNumSamples() || nonUniform->getCurrentIRSize() != response.getNumSamples())
        {
            state.SkipWithError ("juce::dsp::Convolution did not take the response");
            return;
        }

        // All three convolvers work in place, so input keeps the block and work is filled from it
        // again before each of them.
        juce::AudioBuffer<float> input (2, blockSize), work (2, blockSize);
        std::mt19937 generator (5);
        std::vector<double> springTimes, uniformTimes, nonUniformTimes;
        RealTimePace pace (blockSize);

        // Past the first tail blocks, so every stage is busy.
        for (int b = 0; b < 4 * 32768 / blockSize; ++b)
        {
            // The block count scales with the size so that the warm-up covers 131072 samples,
            // about 2.7 seconds of audio: 2048 blocks of 64 or 128 blocks of 1024. These blocks
            // are not paced, and their waits and drops are left out by the readings taken after
            // the loop.
            noise (input, generator);
            work.makeCopyOf (input, true);
            engine.processBlock (work, blockSize);
        }

        const int waitsBefore = engine.getTailWaitCount();
        const int dropsBefore = engine.getDroppedTailCount();
        const double backgroundBefore = tailThreadsCpuMicroseconds();

        for (auto _ : state)
        {
            // Generated before the wait, so that processing starts as soon as the block is due.
            noise (input, generator);
            pace.waitForNextBlock();

            work.makeCopyOf (input, true);
            auto start = Clock::now();
            engine.processBlock (work, blockSize);
            const double springTime = microseconds (Clock::now() - start);
            benchmark::DoNotOptimize (work.getReadPointer (0));

            // Pairs each convolution with the vector that collects its times. Both run after the
            // spring within the same period, so their time also has to fit before the next block
            // is due.
            for (auto [convolution, times] : { std::pair { uniform.get(), &uniformTimes }, std::pair { nonUniform.get(), &nonUniformTimes } })
            {
                work.makeCopyOf (input, true);
                // The block only refers to the samples in work, so the convolution's output lands
                // there.
                juce::dsp::AudioBlock<float> block (work);
                start = Clock::now();
                convolution->process (juce::dsp::ProcessContextReplacing<float> (block));
                times->push_back (microseconds (Clock::now() - start));
                benchmark::DoNotOptimize (work.getReadPointer (0));
            }

            springTimes.push_back (springTime);
            // The library expects seconds. With UseManualTime this is all it counts, so noise,
            // sleep and the JUCE runs stay out of the reported time.
            state.SetIterationTime (springTime * 1.0e-6);
        }

        const double blocks = (double) springTimes.size();
        state.counters["spring_us"] = mean (springTimes);
        state.counters["spring_p999_us"] = percentile (springTimes, 0.999);
        state.counters["background_us"] = (tailThreadsCpuMicroseconds() - backgroundBefore) / blocks;
        state.counters["juce_uniform_us"] = mean (uniformTimes);
        state.counters["juce_nonuniform_us"] = mean (nonUniformTimes);
        state.counters["juce_nonuniform_p999_us"] = percentile (nonUniformTimes, 0.999);
        // Above 1 the spring is the cheaper one: means of 30 and 10 microseconds give 3. The
        // spring's background time is not part of the ratio.
        state.counters["uniform_over_spring"] = mean (uniformTimes) / mean (springTimes);
        state.counters["nonuniform_over_spring"] = mean (nonUniformTimes) / mean (springTimes);
        state.counters["tail_waits"] = engine.getTailWaitCount() - waitsBefore;
        state.counters["dropped_tails"] = engine.getDroppedTailCount() - dropsBefore;
    }

    //==============================================================================
    using TemporaryDocuments = mivex::test::TemporaryDataRoot;

    /** A processor with both lanes on every step over decaying tones, every effect on. */
    struct BusyProcessor
    {
        explicit BusyProcessor (int blockSize) : buffer (2, blockSize)
        {
            // Each slot holds a sine that falls to 1/e in 4000 samples, about 83 ms at 48 kHz.
            // Slot k advances 0.01 * (k + 1) radians per sample, so slot 0 sounds at about 76 Hz
            // and the others at its multiples.
            for (int k = 0; k < mivex::PulseSampleSlots::numSlots; ++k)
                for (int i = 0; i < mivex::PulseSampleSlots::slotLength; ++i)
                    slots->samples[k][i] = (float) (std::exp (-i / 4000.0) * std::sin (0.01 * (k + 1) * i));

            // prepareToPlay does not itself update the rate and block size that a JUCE processor
            // reports, so they are set first, as a host wrapper does.
            processor.setRateAndBufferSizeDetails (sampleRate, blockSize);
            processor.prepareToPlay (sampleRate, blockSize);

            auto& p = processor.params;
            // setValueNotifyingHost takes normalised values from 0 to 1, so 1 switches a toggle
            // on.
            for (auto* on : { p.sequencerEnable, p.pulseRandomStep, p.noiseRandomStep,
                              p.echoEnable, p.octaveEnable, p.phaserEnable, p.springEnable })
                on->setValueNotifyingHost (1.0f);

            p.sequencerRate->setValueNotifyingHost (0.5f);   // 20 steps per second
            p.pattern->setValueNotifyingHost (0.0f);

            for (int s = 0; s < mivex::SequencerPatternTable::numSteps; ++s)
            {
                processor.patternTable.set (0, 0, s, true);
                processor.patternTable.set (0, 1, s, true);
            }

            // The voice gets a raw pointer; the slots stay owned by this struct, and the
            // destructor takes the pointer back.
            processor.voice.setSampleSlots (slots.get());
            processor.parametersChanged = true;
        }

        ~BusyProcessor() { processor.voice.setSampleSlots (nullptr); }

        void processBlock()
        {
            // The processor may write events into the buffer it is handed, so each block starts
            // from an empty one. The audio buffer is not cleared and still holds the previous
            // block's output.
            midi.clear();
            processor.processBlock (buffer, midi);
        }

        // Member order matters: documents is built before the processor and destroyed after it, so
        // the temporary root is there for the processor's whole life. The slots outlive the
        // processor in the same way.
        TemporaryDocuments documents;
        std::unique_ptr<mivex::PulseSampleSlots> slots = std::make_unique<mivex::PulseSampleSlots>();
        mivex::MivexProcessor processor;
        juce::AudioBuffer<float> buffer;
        juce::MidiBuffer midi;
    };

    void ProcessBlockRealTime (benchmark::State& state)
    {
        const int blockSize = 256;
        BusyProcessor busy (blockSize);
        RealTimePace pace (blockSize);
        const auto& engine = busy.processor.spring.getEngine();

        // Two seconds of warm-up: ramps settle, every stage of the reverb fills.
        for (int b = 0; b < (int) (2.0 * sampleRate) / blockSize; ++b)
        {
            // The cast applies to 96000 before the division, so this runs 96000 / 256 = 375
            // blocks. They are paced like the timed ones, so the tail thread is already in its
            // real-time rhythm when measuring starts.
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
            // Stored after the clock has been read, so a reallocation of the vector never falls
            // inside a measured block.
            times.push_back (t);
            state.SetIterationTime (t * 1.0e-6);
        }

        // The time one block may take, about 5333 microseconds. A mean of 160 would give a
        // core_percent of 3 and a realtime_factor of about 33.
        const double periodUs = 1.0e6 * blockSize / sampleRate;
        const double blocks = (double) times.size();
        state.counters["mean_us"] = mean (times);
        state.counters["p999_us"] = percentile (times, 0.999);
        state.counters["p999_over_mean"] = percentile (times, 0.999) / mean (times);
        state.counters["max_us"] = *std::max_element (times.begin(), times.end());
        state.counters["core_percent"] = 100.0 * mean (times) / periodUs;
        state.counters["realtime_factor"] = periodUs / mean (times);
        // Divided by the duration of the audio played, which the pace keeps close to the elapsed
        // time. The CPU time of all tail threads is summed, so several of them together could pass
        // 100.
        state.counters["background_core_percent"] = 100.0 * (tailThreadsCpuMicroseconds() - backgroundBefore) / (blocks * periodUs);
        state.counters["tail_waits"] = engine.getTailWaitCount() - waitsBefore;
        state.counters["dropped_tails"] = engine.getDroppedTailCount() - dropsBefore;
    }

    //==============================================================================
    void PrepareToPlayRebuild (benchmark::State& state)
    {
        const double rate = (double) state.range (0);
        // Must differ from the timed rate: 48000 alternates with 44100, while 44100 and 96000
        // alternate with 48000.
        const double other = rate == 48000.0 ? 44100.0 : 48000.0;
        TemporaryDocuments documents;
        mivex::MivexProcessor processor;

        for (auto _ : state)
        {
            processor.prepareToPlay (other, 256);   // so that the timed call rebuilds
            const auto start = Clock::now();
            processor.prepareToPlay (rate, 256);
            // Already in seconds, as the library expects. The measurement ends when prepareToPlay
            // returns, so work that other threads carry on after that is not in it.
            state.SetIterationTime (std::chrono::duration<double> (Clock::now() - start).count());
        }
    }

    // Four seconds of audio per block size, twenty for the whole processing; each runs once,
    // whatever repetitions are asked for, and reports its own statistics over its blocks.
    int blocksOf (double seconds, int blockSize) { return (int) (seconds * sampleRate / blockSize); }
}

// Each block size is registered by itself because its iteration count depends on it: four seconds
// at 64 samples are 3000 blocks. The fixed count also means the function, with its warm-up, runs
// once and not repeatedly while the library looks for a suitable count.
BENCHMARK (SpringConvolutionVsJuce)->ArgName ("block")->Arg (64)->Iterations (blocksOf (4.0, 64))->UseManualTime()->Repetitions (1)->Unit (benchmark::kMicrosecond);
BENCHMARK (SpringConvolutionVsJuce)->ArgName ("block")->Arg (256)->Iterations (blocksOf (4.0, 256))->UseManualTime()->Repetitions (1)->Unit (benchmark::kMicrosecond);
// Eight seconds give 375 blocks at this size, where four would give 187. With so few values the
// 99.9th percentile is simply the slowest block.
BENCHMARK (SpringConvolutionVsJuce)->ArgName ("block")->Arg (1024)->Iterations (blocksOf (8.0, 1024))->UseManualTime()->Repetitions (1)->Unit (benchmark::kMicrosecond);
// These are 3750 blocks, so the 99.9th percentile is the fourth slowest. The run takes 22 seconds
// of real time with the warm-up.
BENCHMARK (ProcessBlockRealTime)->Iterations (blocksOf (20.0, 256))->UseManualTime()->Repetitions (1)->Unit (benchmark::kMicrosecond);
BENCHMARK (PrepareToPlayRebuild)->ArgName ("rate")->Arg (44100)->Arg (48000)->Arg (96000)->Iterations (5)->UseManualTime()->Repetitions (1)->Unit (benchmark::kMillisecond);

namespace
{
    /** The engine alone as fast as it goes: the CPU column is the audio thread's own time
        (it may wait for the tail thread, which costs it no CPU). */
    void SpringConvolutionUnpaced (benchmark::State& state)
    {
        const int blockSize = (int) state.range (0);
        mivex::SpringEffect spring;
        spring.prepare (sampleRate, blockSize);
        auto& engine = spring.getEngine();
        engine.waitUntilReady (10000);
        // Blocks follow each other without a pause here, so the tail thread gets no idle time to
        // finish in, and the limit on waiting for it is set high.
        engine.setTailWaitLimit (10000.0);
        juce::AudioBuffer<float> input (2, blockSize), work (2, blockSize);
        std::mt19937 generator (5);
        // One block of noise serves the whole run, which keeps the random generator out of the
        // timed loop.
        noise (input, generator);

        for (auto _ : state)
        {
            // Processing is in place, so the input is restored each time; unlike in the paced
            // benchmark, this copy is part of the measured time.
            work.makeCopyOf (input, true);
            engine.processBlock (work, blockSize);
            benchmark::DoNotOptimize (work.getReadPointer (0));
        }
    }
}

// No manual time and no fixed iteration count: the library picks the count and times the whole
// loop body, and waits for the tail thread show in the wall-clock column only.
BENCHMARK (SpringConvolutionUnpaced)->ArgName ("block")->Arg (64)->Arg (256)->Arg (1024)->Unit (benchmark::kMicrosecond);
