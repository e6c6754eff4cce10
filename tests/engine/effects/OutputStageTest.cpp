#include "engine/effects/OutputStage.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

namespace mivex
{

// The block runs ordinary blocks through a branch-free loop and blocks with an extreme sample
// through the guarded per-sample path; either way every sample leaves as saturateSample gives it.
TEST (OutputStage, SaturatedBlocksMatchTheSampleFunctionBitForBit)
{
    constexpr float inf = std::numeric_limits<float>::infinity();
    const float extremes[] { std::numeric_limits<float>::quiet_NaN(), inf, -inf, 1.0e13f, -3.0e30f, 1.0e12f };

    std::minstd_rand generator (3);
    std::uniform_real_distribution<float> level (-8.0f, 8.0f);

    for (int extreme = -1; extreme < (int) std::size (extremes); ++extreme)
    {
        std::vector<float> block (256);
        for (auto& x : block)
            x = level (generator);
        block[1] = 0.0f;
        block[2] = -0.0f;
        block[3] = 1.0e-30f;
        if (extreme >= 0)
            block[100] = extremes[extreme];

        auto saturated = block;
        saturateBlock (saturated.data(), (int) saturated.size());

        for (size_t i = 0; i < block.size(); ++i)
        {
            const float expected = saturateSample (block[i]);
            ASSERT_EQ (std::memcmp (&saturated[i], &expected, sizeof (float)), 0) << "extreme " << extreme << " sample " << i << ": " << block[i];
        }
    }
}

} // namespace mivex
