#include "engine/effects/RandomGainModulator.h"

#include <algorithm>
#include <cmath>

namespace mivex
{

RandomGainModulator::RandomGainModulator()
{
    random.setSeedRandomly();

    // Until prepared, depth and gains glide up from the smoothers' start value.
    depth.setTarget (1.0f);
    leftGain.setTarget (1.0f);
    rightGain.setTarget (1.0f);
}

void RandomGainModulator::prepare (double sampleRate)
{
    const auto prepareLfo = [this, sampleRate] (WavetableLfo& lfo, float stepDepth)
    {
        lfo.prepare (sampleRate);
        const int whole = random.nextInt (3);
        const float fraction = random.nextFloat();
        lfo.setRate (fraction + (float) whole + 2.0f);   // 2 to 5 Hz
        lfo.depth.setCurrentAndTarget (stepDepth);
    };

    prepareLfo (leftLfo, leftStepDepth);
    prepareLfo (rightLfo, rightStepDepth);

    // A glide of N samples restarted on every sample makes each gain a one-pole follower of
    // its target, 1/N of the way per sample; the two channels get different, random N.
    leftGain.setSampleRate (sampleRate);
    leftGain.reset (0.5678 + 0.2 * (double) random.nextFloat());
    rightGain.setSampleRate (sampleRate);
    rightGain.reset (0.5 + 0.2 * (double) random.nextFloat());

    depth.setSampleRate (sampleRate);
    depth.reset (0.01);
}

void RandomGainModulator::processSample (float& left, float& right) noexcept
{
    process (&left, &right, 1);
}

void RandomGainModulator::process (float* left, float* right, int numSamples) noexcept
{
    // A stretch at a time: the two random steps first, then the gains, with every state in a
    // local, then the signal. The LFOs and the jitter draw from their own generators, so the
    // values are those of a sample-by-sample run.
    constexpr int chunk = 64;
    float stepsLeft[chunk], stepsRight[chunk], gainsLeft[chunk], gainsRight[chunk];
    const float inverseStepsLeft = leftGain.inverseSteps(), inverseStepsRight = rightGain.inverseSteps();

    for (int start = 0; start < numSamples; start += chunk)
    {
        const int count = std::min (chunk, numSamples - start);
        leftLfo.nextRandomSteps (stepsLeft, count);
        rightLfo.nextRandomSteps (stepsRight, count);

        auto jitter = random;
        auto d = depth;
        auto gl = leftGain, gr = rightGain;

        for (int k = 0; k < count; ++k)
        {
            const float jitterLeft = jitter.nextFloat();
            const float depthNow = d.next();
            const float targetLeft = 1.0f - (stepsLeft[k] + jitterLeft * leftJitter) * depthNow;

            const float jitterRight = jitter.nextFloat();
            const float targetRight = 1.0f - (stepsRight[k] + jitterRight * rightJitter) * depthNow;

            gainsLeft[k] = gl.followTarget (targetLeft, inverseStepsLeft);
            gainsRight[k] = gr.followTarget (targetRight, inverseStepsRight);
        }

        random = jitter;
        depth = d;
        leftGain = gl;
        rightGain = gr;

        for (int k = 0; k < count; ++k)
        {
            left[start + k] = left[start + k] * gainsLeft[k] * outputGain;
            right[start + k] = right[start + k] * gainsRight[k] * outputGain;
        }
    }
}

} // namespace mivex
