#pragma once

#include "engine/units/InlineRandom.h"
#include "engine/units/LinearSmoother.h"
#include "engine/units/WavetableLfo.h"

namespace mivex
{

/** The first stage of the character chain: a slow random gain wobble of a few per cent,
    independent per channel. Every gain target is 1 minus a non-negative wobble, so the gain
    never exceeds the output gain; with full depth it stays between about 0.89 and 1. */
class RandomGainModulator
{
public:
    RandomGainModulator();

    void prepare (double sampleRate);

    void processSample (float& left, float& right) noexcept;
    void process (float* left, float* right, int numSamples) noexcept;

    // Largest wobble of each channel at full depth: the random step's depth plus the white jitter.
    static constexpr float leftStepDepth = 0.0996f, leftJitter = 0.0096f;
    static constexpr float rightStepDepth = 0.08976f, rightJitter = 0.0088f;

private:
    float outputGain = 1.0f;
    InlineRandom random;   // white jitter and the random set-up values
    WavetableLfo leftLfo, rightLfo;
    LinearSmoother leftGain, rightGain, depth;
};

} // namespace mivex
