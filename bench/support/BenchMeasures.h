#pragma once

#include "bench/support/BusyProcessor.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <thread>
#include <vector>

namespace mivex::bench
{

using Clock = std::chrono::steady_clock;

inline double microseconds (Clock::duration d) { return std::chrono::duration<double, std::micro> (d).count(); }

inline double mean (const std::vector<double>& values)
{
    double sum = 0.0;
    for (double v : values)
        sum += v;
    return sum / (double) values.size();
}

inline double percentile (std::vector<double> values, double fraction)
{
    std::sort (values.begin(), values.end());
    return values[std::min (values.size() - 1, (size_t) std::floor (fraction * (double) values.size()))];
}

/** On a shared machine the fastest repetition is the one least disturbed by other work. */
inline double fastest (const std::vector<double>& values)
{
    return *std::min_element (values.begin(), values.end());
}

/** time_per_sample (time per output sample) and realtime_load (the share of real time the work
    takes; its inverse is the real-time factor), both smaller when faster. */
inline void addSampleCounters (benchmark::State& state, int blockSize)
{
    const auto samples = (double) state.iterations() * blockSize;
    state.counters["time_per_sample"] = benchmark::Counter (samples, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["realtime_load"] = benchmark::Counter (samples / benchSampleRate, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

/** Sleeps until the next block is due, as an audio device asks for blocks; a pace that has
    fallen behind starts again from now. */
struct RealTimePace
{
    explicit RealTimePace (int blockSize)
        : period (std::chrono::duration_cast<Clock::duration> (std::chrono::duration<double> (blockSize / benchSampleRate))) {}

    void waitForNextBlock()
    {
        std::this_thread::sleep_until (due);
        due += period;

        if (const auto now = Clock::now(); now > due)
            due = now;
    }

    Clock::duration period;
    Clock::time_point due = Clock::now();
};

/** CPU time in microseconds of every convolution tail thread of the process, from the kernel's
    accounting. */
inline double tailThreadsCpuMicroseconds()
{
    double total = 0.0;
    const auto tasks = juce::File ("/proc/self/task").findChildFiles (juce::File::findDirectories, false);

    for (const auto& task : tasks)
    {
        if (! task.getChildFile ("comm").loadFileAsString().startsWith ("ConvolutionBack"))
            continue;

        // schedstat: nanoseconds on a CPU, then waiting, then time slices.
        total += task.getChildFile ("schedstat").loadFileAsString().upToFirstOccurrenceOf (" ", false, false).getDoubleValue() / 1000.0;
    }

    return total;
}

/** Blocks of a benchmark that runs once over this many seconds of audio. */
inline int blocksOf (double seconds, int blockSize) { return (int) (seconds * benchSampleRate / blockSize); }

} // namespace mivex::bench
