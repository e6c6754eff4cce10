// The performance goals, each measured as a ratio inside one run so that a shared machine's
// load cancels out:
//
//   build/bench/mivex_bench --benchmark_filter=Goal
//
// - GoalProcessBlockPaced: the whole processBlock at 48 kHz/256 with every effect on, paced at
//   real time, beside a flat compute load of the same mean timed in the same run (the machine's
//   own jitter); the median cost of every block position within a 32768-sample period against
//   the median block (a periodic hand-over shows as a spike); late tail blocks.
// - GoalSpringTotalCpu: the spring's CPU time, its own thread plus its background threads,
//   against a uniformly partitioned FFT convolution of the same response in one thread.
// - GoalChainBlockSizes: the cost per sample at host blocks of 32, 64 and 1024 against 256.
// - GoalInstanceMemory, GoalActivate: memory an instance holds past a first one, prepared but
//   not yet run, without a bank and with a bank of eight whole seconds, in this process (what a
//   host process gains is GoalHostMemory's, bench/formats); prepareToPlay's time and the time
//   until the spring is ready.
// - GoalParallelInstances: sixteen instances paced in parallel against one alone.

#include "bench/support/BenchMeasures.h"
#include "support/BankFolders.h"
#include "core/MivexProcessor.h"
#include "engine/convolution/RealFFT.h"
#include "engine/convolution/SplitComplex.h"
#include "engine/effects/SpringEffect.h"
#include "engine/units/SystemBlock.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <ctime>
#include <malloc.h>
#include <memory>
#include <random>
#include <thread>
#include <vector>

namespace
{
    using namespace mivex::bench;
    constexpr double rate = benchSampleRate;

    double threadCpuMicroseconds()
    {
        timespec t {};
        clock_gettime (CLOCK_THREAD_CPUTIME_ID, &t);
        return (double) t.tv_sec * 1.0e6 + (double) t.tv_nsec * 1.0e-3;
    }

    double residentMegabytes()
    {
        const auto statm = juce::File ("/proc/self/statm").loadFileAsString();
        const auto pages = juce::StringArray::fromTokens (statm, " ", "")[1].getDoubleValue();
        return pages * (double) sysconf (_SC_PAGESIZE) / (1024.0 * 1024.0);
    }

    /** What the process holds: the allocator's heap in use and the blocks taken straight from the system. */
    double heapMegabytes()
    {
        const auto info = mallinfo2();
        return (double) (info.uordblks + info.hblkhd + vantle::SystemBlock::systemBytesInUse()) / (1024.0 * 1024.0);
    }

    /** The shared busy processor with every effect on, the spring ready. */
    struct PlayingProcessor : BusyProcessor
    {
        explicit PlayingProcessor (int blockSize) : BusyProcessor (Options { blockSize, 0.5f, true, 0 }) {}

        int droppedTails() const { return processor.spring.getEngine().getDroppedTailCount(); }
        int tailJobsOnAudioThread() const { return processor.spring.getEngine().getCallerRunJobCount(); }
    };

    /** Renders the given seconds of blocks at the pace of real time; with `times`, the audio
        thread's time of every block in microseconds. */
    void playPaced (PlayingProcessor& playing, RealTimePace& pace, int blockSize, double seconds,
                    std::vector<double>* times = nullptr)
    {
        for (int b = 0; b < blocksOf (seconds, blockSize); ++b)
        {
            pace.waitForNextBlock();
            const auto start = Clock::now();
            playing.processBlock();
            if (times != nullptr)
                times->push_back (microseconds (Clock::now() - start));
        }
    }

    /** A compute load of steady cost: dependent multiply-adds over a small array in the cache. */
    struct FlatLoad
    {
        float run (int rounds) noexcept
        {
            for (int r = 0; r < rounds; ++r)
                for (size_t i = 0; i < data.size(); ++i)
                    data[i] = data[i] * 0.999f + 0.001f * (float) r;

            return data[(size_t) rounds % data.size()];
        }

        /** Rounds that take about `targetUs`. */
        int calibrate (double targetUs)
        {
            int rounds = 1;

            for (;;)
            {
                const auto start = Clock::now();
                benchmark::DoNotOptimize (run (rounds));
                const double t = microseconds (Clock::now() - start);

                if (t > 2000.0 || t >= targetUs * 4.0)
                    return std::max (1, (int) std::lround (rounds * targetUs / t));

                rounds *= 2;
            }
        }

        std::vector<float> data = std::vector<float> (256, 0.5f);
    };

    //==============================================================================
    void GoalProcessBlockPaced (benchmark::State& state)
    {
        const int blockSize = 256;
        constexpr int periodBlocks = 32768 / blockSize;
        PlayingProcessor playing (blockSize);
        RealTimePace pace (blockSize);

        // Two seconds of warm-up: ramps settle, every stage of the reverb fills.
        std::vector<double> warmUp;
        playPaced (playing, pace, blockSize, 2.0, &warmUp);

        FlatLoad flat;
        int rounds = flat.calibrate (mean (warmUp));
        const int dropsBefore = playing.droppedTails();
        const int stolenBefore = playing.tailJobsOnAudioThread();
        std::vector<double> times, flatTimes;

        for (auto _ : state)
        {
            pace.waitForNextBlock();
            auto start = Clock::now();
            playing.processBlock();
            const double t = microseconds (Clock::now() - start);
            benchmark::DoNotOptimize (playing.buffer.getReadPointer (0));

            start = Clock::now();
            benchmark::DoNotOptimize (flat.run (rounds));
            flatTimes.push_back (microseconds (Clock::now() - start));

            times.push_back (t);
            state.SetIterationTime (t * 1.0e-6);

            // Keeps the flat load's mean on the block's mean as the run goes.
            if (times.size() % 512 == 0)
                rounds = std::max (1, (int) std::lround (rounds * mean (times) / mean (flatTimes)));
        }

        std::vector<std::vector<double>> byPosition (periodBlocks);
        for (size_t b = 0; b < times.size(); ++b)
            byPosition[b % periodBlocks].push_back (times[b]);

        const double medianBlock = percentile (times, 0.5);
        double worstPosition = 0.0;
        for (const auto& position : byPosition)
            if (! position.empty())
                worstPosition = std::max (worstPosition, percentile (position, 0.5) / medianBlock);

        const double periodUs = 1.0e6 * blockSize / rate;
        const double jitter = percentile (times, 0.999) / mean (times);
        const double flatJitter = percentile (flatTimes, 0.999) / mean (flatTimes);
        state.counters["mean_us"] = mean (times);
        state.counters["core_percent"] = 100.0 * mean (times) / periodUs;
        state.counters["p999_over_mean"] = jitter;
        state.counters["flat_p999_over_mean"] = flatJitter;
        state.counters["jitter_over_flat"] = jitter / flatJitter;
        state.counters["worst_position_over_median"] = worstPosition;
        state.counters["dropped_tails"] = playing.droppedTails() - dropsBefore;
        state.counters["tail_jobs_on_audio_thread"] = playing.tailJobsOnAudioThread() - stolenBefore;
    }

    //==============================================================================
    /** The reference the spring is held against: the whole response uniformly partitioned at
        the host block, overlap-add, every partition on the calling thread. */
    class UniformConvolutionReference
    {
    public:
        UniformConvolutionReference (int blockSizeToUse, const float* response, int length)
            : blockSize (blockSizeToUse), bins ((size_t) blockSizeToUse + 1)
        {
            fft.init (2 * blockSize);
            transform.assign ((size_t) (2 * blockSize), 0.0f);
            partitions = (length + blockSize - 1) / blockSize;

            for (int i = 0; i < partitions; ++i)
            {
                std::fill (transform.begin(), transform.end(), 0.0f);
                std::copy (response + i * blockSize, response + std::min (length, (i + 1) * blockSize), transform.begin());
                responseSpectra.emplace_back (bins);
                fft.fft (transform.data(), responseSpectra.back().re.data(), responseSpectra.back().im.data());
                inputSpectra.emplace_back (bins);
            }

            sum.resize (bins);
            overlap.assign ((size_t) blockSize, 0.0f);
        }

        /** One host block of exactly blockSize samples, in place. */
        void process (float* samples) noexcept
        {
            std::fill (transform.begin(), transform.end(), 0.0f);
            std::copy (samples, samples + blockSize, transform.begin());
            auto& current = inputSpectra[(size_t) ring];
            fft.fft (transform.data(), current.re.data(), current.im.data());
            sum.clear();

            for (int i = 0; i < partitions; ++i)
            {
                const auto& x = inputSpectra[(size_t) ((ring + i) % partitions)];
                const auto& h = responseSpectra[(size_t) i];
                mivex::complexMultiplyAccumulateArrays (sum.re.data(), sum.im.data(), x.re.data(), x.im.data(),
                                                        h.re.data(), h.im.data(), bins);
            }

            fft.ifft (transform.data(), sum.re.data(), sum.im.data());

            for (int i = 0; i < blockSize; ++i)
                samples[i] = transform[(size_t) i] + overlap[(size_t) i];

            std::copy (transform.begin() + blockSize, transform.end(), overlap.begin());
            ring = ring == 0 ? partitions - 1 : ring - 1;
        }

    private:
        int blockSize;
        size_t bins;
        int partitions = 0;
        int ring = 0;
        mivex::RealFFT fft;
        std::vector<float> transform, overlap;
        std::vector<mivex::SplitComplex> responseSpectra, inputSpectra;
        mivex::SplitComplex sum;
    };

    /** The spring's response at 48 kHz as the convolvers hear it, straight from the built-in file. */
    juce::AudioBuffer<float> springResponse()
    {
        return mivex::ConvolverEngine::builtInResponse (rate);
    }

    void GoalSpringTotalCpu (benchmark::State& state)
    {
        const int blockSize = (int) state.range (0);
        mivex::SpringEffect spring;
        spring.prepare (rate, blockSize);
        auto& engine = spring.getEngine();

        for (int i = 0; i < 2000 && ! engine.isReady(); ++i)
            std::this_thread::sleep_for (std::chrono::milliseconds (1));

        const auto response = springResponse();
        UniformConvolutionReference left (blockSize, response.getReadPointer (0), response.getNumSamples());
        UniformConvolutionReference right (blockSize, response.getReadPointer (1), response.getNumSamples());

        juce::AudioBuffer<float> input (2, blockSize), work (2, blockSize);
        std::mt19937 generator (5);
        std::uniform_real_distribution<float> value (-0.5f, 0.5f);
        RealTimePace pace (blockSize);

        const auto fill = [&]
        {
            for (int c = 0; c < 2; ++c)
                for (int i = 0; i < blockSize; ++i)
                    input.setSample (c, i, value (generator));
        };

        // Past the first seconds, so every stage is busy.
        for (int b = 0; b < blocksOf (1.5, blockSize); ++b)
        {
            fill();
            pace.waitForNextBlock();
            work.makeCopyOf (input, true);
            engine.processBlock (work, blockSize);
        }

        const int dropsBefore = engine.getDroppedTailCount();
        const double backgroundBefore = tailThreadsCpuMicroseconds();
        double springCpu = 0.0, referenceCpu = 0.0;

        for (auto _ : state)
        {
            fill();
            pace.waitForNextBlock();

            work.makeCopyOf (input, true);
            double start = threadCpuMicroseconds();
            engine.processBlock (work, blockSize);
            const double t = threadCpuMicroseconds() - start;
            springCpu += t;
            benchmark::DoNotOptimize (work.getReadPointer (0));

            work.makeCopyOf (input, true);
            start = threadCpuMicroseconds();
            left.process (work.getWritePointer (0));
            right.process (work.getWritePointer (1));
            referenceCpu += threadCpuMicroseconds() - start;
            benchmark::DoNotOptimize (work.getReadPointer (0));

            state.SetIterationTime (t * 1.0e-6);
        }

        const double blocks = (double) state.iterations();
        const double background = tailThreadsCpuMicroseconds() - backgroundBefore;
        state.counters["audio_thread_us"] = springCpu / blocks;
        state.counters["background_us"] = background / blocks;
        state.counters["reference_us"] = referenceCpu / blocks;
        state.counters["total_over_reference"] = (springCpu + background) / referenceCpu;
        state.counters["dropped_tails"] = engine.getDroppedTailCount() - dropsBefore;
    }

    //==============================================================================
    void GoalChainBlockSizes (benchmark::State& state)
    {
        // Each size paced at real time for a few seconds; time per sample of the audio thread.
        const int sizes[] = { 32, 64, 256, 1024 };
        double perSample[4] = {};

        for (auto _ : state)
        {
            for (int s = 0; s < 4; ++s)
            {
                const int blockSize = sizes[s];
                PlayingProcessor playing (blockSize);
                RealTimePace pace (blockSize);

                playPaced (playing, pace, blockSize, 1.0);

                std::vector<double> times;
                playPaced (playing, pace, blockSize, 4.0, &times);

                // The median: a shared machine's stray pauses would otherwise decide the figure.
                perSample[s] = percentile (times, 0.5) / blockSize;
            }
        }

        for (int s = 0; s < 4; ++s)
        {
            const auto name = std::to_string (sizes[s]);
            state.counters["core_percent_" + name] = 100.0 * perSample[s] * rate / 1.0e6;
            state.counters["per_sample_over_256_at_" + name] = perSample[s] / perSample[2];
        }
    }

    //==============================================================================
    void GoalInstanceMemory (benchmark::State& state)
    {
        constexpr int count = 4;

        for (auto _ : state)
        {
            mivex::test::TemporaryDataRoot documents;

            // With a bank of eight whole seconds, the most a bank's samples can take.
            if (state.range (0) == 1)
                mivex::test::makeBanks (mivex::test::samplesFolderIn (documents.dataRoot()), { "Full" }, 8, 48000);

            // One instance first: what every instance shares (the skin images, JUCE's own
            // singletons) is counted once, outside the figure.
            mivex::MivexProcessor first;
            first.prepareToPlay (rate, 256);
            first.spring.getEngine().waitUntilReady (10000);
            malloc_trim (0);
            const double rssBefore = residentMegabytes();
            const double heapBefore = heapMegabytes();
            std::vector<std::unique_ptr<mivex::MivexProcessor>> processors;

            for (int i = 0; i < count; ++i)
            {
                processors.push_back (std::make_unique<mivex::MivexProcessor>());
                processors.back()->setRateAndBufferSizeDetails (rate, 256);
                processors.back()->prepareToPlay (rate, 256);
            }

            for (auto& p : processors)
                for (int i = 0; i < 2000 && ! p->spring.getEngine().isReady(); ++i)
                    std::this_thread::sleep_for (std::chrono::milliseconds (1));

            malloc_trim (0);
            state.counters["rss_mb_per_instance"] = (residentMegabytes() - rssBefore) / count;
            state.counters["heap_mb_per_instance"] = (heapMegabytes() - heapBefore) / count;
        }
    }

    void GoalActivate (benchmark::State& state)
    {
        mivex::test::TemporaryDataRoot documents;
        mivex::MivexProcessor processor;
        std::vector<double> activate, ready;

        for (auto _ : state)
        {
            processor.prepareToPlay (44100.0, 256);   // so that the timed call rebuilds
            for (int i = 0; i < 2000 && ! processor.spring.getEngine().isReady(); ++i)
                std::this_thread::sleep_for (std::chrono::milliseconds (1));

            const auto start = Clock::now();
            processor.prepareToPlay (rate, 256);
            const double t = microseconds (Clock::now() - start) / 1000.0;

            while (! processor.spring.getEngine().isReady())
                std::this_thread::sleep_for (std::chrono::microseconds (100));

            activate.push_back (t);
            ready.push_back (microseconds (Clock::now() - start) / 1000.0);
            state.SetIterationTime (t * 1.0e-3);
        }

        state.counters["activate_ms"] = mean (activate);
        state.counters["spring_ready_ms"] = mean (ready);
    }

    //==============================================================================
    constexpr int parallelBlockSize = 256;

    void GoalParallelInstances (benchmark::State& state)
    {
        constexpr int instances = 16;

        // Mean block time of each of `count` instances, each paced on its own thread.
        const auto run = [] (int count, int& drops)
        {
            constexpr int blockSize = parallelBlockSize;
            std::vector<std::unique_ptr<PlayingProcessor>> players;
            for (int i = 0; i < count; ++i)
                players.push_back (std::make_unique<PlayingProcessor> (blockSize));

            std::vector<double> means ((size_t) count);
            std::vector<int> dropped ((size_t) count);
            std::vector<std::thread> threads;

            for (int i = 0; i < count; ++i)
                threads.emplace_back ([&, i]
                {
                    auto& playing = *players[(size_t) i];
                    RealTimePace pace (blockSize);

                    playPaced (playing, pace, blockSize, 1.0);

                    const int before = playing.droppedTails();
                    std::vector<double> times;

                    playPaced (playing, pace, blockSize, 4.0, &times);

                    means[(size_t) i] = percentile (times, 0.5);
                    dropped[(size_t) i] = playing.droppedTails() - before;
                });

            for (auto& t : threads)
                t.join();

            drops = 0;
            for (int d : dropped)
                drops += d;

            return mean (means);
        };

        for (auto _ : state)
        {
            int dropsAlone = 0, dropsTogether = 0;
            const double alone = run (1, dropsAlone);
            const double together = run (instances, dropsTogether);
            state.counters["alone_median_us"] = alone;
            state.counters["parallel_median_us"] = together;
            state.counters["parallel_over_alone"] = together / alone;
            state.counters["dropped_tails"] = dropsAlone + dropsTogether;
        }
    }
}

BENCHMARK (GoalProcessBlockPaced)->Iterations (blocksOf (20.0, 256))->UseManualTime()->Repetitions (1)->Unit (benchmark::kMicrosecond);
BENCHMARK (GoalSpringTotalCpu)->ArgName ("block")->Arg (64)->Iterations (blocksOf (4.0, 64))->UseManualTime()->Repetitions (1)->Unit (benchmark::kMicrosecond);
BENCHMARK (GoalSpringTotalCpu)->ArgName ("block")->Arg (256)->Iterations (blocksOf (4.0, 256))->UseManualTime()->Repetitions (1)->Unit (benchmark::kMicrosecond);
BENCHMARK (GoalSpringTotalCpu)->ArgName ("block")->Arg (1024)->Iterations (blocksOf (8.0, 1024))->UseManualTime()->Repetitions (1)->Unit (benchmark::kMicrosecond);
BENCHMARK (GoalChainBlockSizes)->Iterations (1)->Repetitions (1)->Unit (benchmark::kMillisecond);
BENCHMARK (GoalInstanceMemory)->ArgName ("full_bank")->Arg (0)->Arg (1)->Iterations (1)->Repetitions (1)->Unit (benchmark::kMillisecond);
BENCHMARK (GoalActivate)->Iterations (5)->UseManualTime()->Repetitions (1)->Unit (benchmark::kMillisecond);
BENCHMARK (GoalParallelInstances)->Iterations (1)->Repetitions (1)->Unit (benchmark::kMillisecond);
