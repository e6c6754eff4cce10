#include "engine/effects/RandomGainModulator.h"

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
    const float jitterLeft = random.nextFloat();
    const float d = depth.next();
    leftGain.setTarget (1.0f - (leftLfo.nextRandomStep() + jitterLeft * leftJitter) * d);

    const float jitterRight = random.nextFloat();
    rightGain.setTarget (1.0f - (rightLfo.nextRandomStep() + jitterRight * rightJitter) * d);

    left *= leftGain.next();
    right *= rightGain.next();
    left *= outputGain;
    right *= outputGain;
}

void RandomGainModulator::process (float* left, float* right, int numSamples) noexcept
{
    for (int i = 0; i < numSamples; ++i)
        processSample (left[i], right[i]);
}

} // namespace mivex
