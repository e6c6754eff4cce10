#pragma once

#include <atomic>
#include <cstdint>

namespace mivex
{

/** 16 patterns x 2 lanes (0 pulse, 1 noise) x 16 steps, one byte each: pattern p, lane l, step s
    at byte 32p + 16l + s.

    The editor and the state code write it on the message thread, the lane randomisers on either
    thread and the parameter mapping reads it on the audio thread, so every byte is a relaxed atomic:
    a step is the unit of every write and nothing orders one step against another.
*/
struct SequencerPatternTable
{
    static constexpr int numPatterns = 16, numLanes = 2, numSteps = 16;
    static constexpr int pulseLane = 0, noiseLane = 1;

    std::atomic<uint8_t> steps[numPatterns][numLanes][numSteps] {};

    bool get (int pattern, int lane, int step) const noexcept
    {
        return steps[pattern][lane][step].load (std::memory_order_relaxed) != 0;
    }

    void set (int pattern, int lane, int step, bool on) noexcept
    {
        steps[pattern][lane][step].store (on ? 1 : 0, std::memory_order_relaxed);
    }

    void clear() noexcept
    {
        for (auto& pattern : steps)
            for (auto& lane : pattern)
                for (auto& step : lane)
                    step.store (0, std::memory_order_relaxed);
    }
};

static_assert (sizeof (SequencerPatternTable) == 512, "one byte per step");

} // namespace mivex
