#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>
#include <limits>

namespace mivex
{

/** juce::Random's generator (the same 48-bit linear congruence, the same floats for the same seed),
    defined here so that the units which draw a number on every sample inline the draw instead of
    calling into the library. Owned by value by one unit on the audio thread. */
struct InlineRandom
{
    explicit InlineRandom (int64_t initialSeed = 1) noexcept : seed (initialSeed) {}

    void setSeed (int64_t newSeed) noexcept { seed = newSeed; }

    /** A seed from juce::Random's own random seeding. */
    void setSeedRandomly() noexcept { seed = juce::Random().nextInt64(); }

    int64_t getSeed() const noexcept { return seed; }

    int nextInt() noexcept
    {
        seed = (int64_t) ((((uint64_t) seed) * 0x5deece66dULL + 11) & 0xffffffffffffULL);
        return (int) (seed >> 16);
    }

    /** 0 .. maxValue - 1, as juce::Random::nextInt (maxValue). */
    int nextInt (int maxValue) noexcept
    {
        return (int) ((((unsigned int) nextInt()) * (uint64_t) maxValue) >> 32);
    }

    /** [0, 1), as juce::Random::nextFloat. */
    float nextFloat() noexcept
    {
        const float result = (float) (uint32_t) nextInt() * (1.0f / 4294967296.0f);   // a power of two: exact
        return result == 1.0f ? 1.0f - std::numeric_limits<float>::epsilon() : result;
    }

private:
    int64_t seed;
};

} // namespace mivex
