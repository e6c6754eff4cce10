// One tail level's job alone: a whole block through a uniformly partitioned stage, as the tail
// threads run it, at the spring's level sizes.
//
//   build/bench/mivex_bench --benchmark_filter=TailLevelJob

#include "engine/convolution/SingleConvolver.h"

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

namespace
{
    // Setup stays outside the timed loop, so only process() is measured. Fixed seeding gives each
    // run of a size the same response and input.
    void TailLevelJob (benchmark::State& state)
    {
        const int blockSize = (int) state.range (0);
        const int partitions = (int) state.range (1);
        std::mt19937 generator (3);
        std::uniform_real_distribution<float> uniform (-1.0f, 1.0f);
        // The response is an exact multiple of the block, so it fills whole partitions: 8192 by 31
        // gives 253952 samples.
        std::vector<float> response ((size_t) (blockSize * partitions)), input ((size_t) blockSize), output ((size_t) blockSize);

        for (auto& v : response) v = 0.01f * uniform (generator);
        for (auto& v : input) v = uniform (generator);

        mivex::SingleConvolver stage;
        stage.init (blockSize, response.data(), (int) response.size());

        for (auto _ : state)
        {
            stage.process (input.data(), output.data(), blockSize);
            benchmark::DoNotOptimize (output.data());
        }

        // Samples over CPU time, inverted, gives seconds per sample: 1000 blocks of 512 in 0.512 s
        // report 1e-6. The cast comes first, so the product is computed in double.
        state.counters["ns_per_sample"] = benchmark::Counter ((double) state.iterations() * blockSize,
                                                              benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    }
}

// Each pair is block then partitions, matching range (0) and range (1).
BENCHMARK (TailLevelJob)->ArgNames ({ "block", "partitions" })
    ->Args ({ 512, 6 })->Args ({ 2048, 6 })->Args ({ 8192, 31 })
    ->Args ({ 1024, 6 })->Args ({ 4096, 6 })->Args ({ 16384, 15 })->Unit (benchmark::kMicrosecond);
