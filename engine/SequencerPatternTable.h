#pragma once

#include <cstdint>
#include <cstring>

namespace mivex
{

/** 16 patterns x 2 lanes (0 pulse, 1 noise) x 16 steps, one byte each. */
struct SequencerPatternTable
{
    static constexpr int numPatterns = 16, numLanes = 2, numSteps = 16;

    uint8_t steps[numPatterns][numLanes][numSteps] {};

    void clear() noexcept { std::memset (steps, 0, sizeof (steps)); }
};

} // namespace mivex
