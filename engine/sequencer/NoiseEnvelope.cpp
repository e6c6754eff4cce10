/*
 * Sets the noise envelope's lengths and curve and switches its state at step changes; next() then
 * counts position through each stage and ends attack and decay itself.
 */
#include "engine/sequencer/NoiseEnvelope.h"

#include <algorithm>
#include <cmath>

namespace mivex
{

void NoiseEnvelope::prepare (double newSampleRate) noexcept
{
    sampleRate = newSampleRate;
    setTimes (attackTime, decayTime);
}

void NoiseEnvelope::setTimes (float attackMs, float decayMs) noexcept
{
    attackTime = attackMs;
    decayTime = decayMs;
    // Truncated to whole samples: 10 ms at 44100 Hz gives 441. At 0, next() skips the stage;
    // position is kept, so a shorter length can end a running stage on the next sample.
    attackLength = (int) (attackTime * sampleRate / 1000.0);
    decayLength = (int) (decayTime * sampleRate / 1000.0);
}

void NoiseEnvelope::setShape (float newShape) noexcept
{
    shape = std::clamp (newShape, 0.0f, 1.0f);
    // Both halves meet at exponent 1: 0.25 gives 0.525, 0.75 gives 4.5.
    curve = shape < 0.5f ? 0.05f + 1.9f * shape
                         : 1.0f + 14.0f * (shape - 0.5f);
}

void NoiseEnvelope::trigger (bool withHold) noexcept
{
    state = attacking;
    hold = withHold;
    position = 0;
}

void NoiseEnvelope::release() noexcept
{
    if (state == attacking || state == holding)
    {
        state = decaying;
        // Otherwise the decay would start as far in as the attack had got.
        position = 0;
    }
}

void NoiseEnvelope::onStep (bool previousOn, bool currentOn, bool nextOn, bool special) noexcept
{
    // A cycle end or a pendulum turn restarts the note; a run that goes on keeps holding.
    if (special && currentOn)
        trigger (legato && nextOn);
    else if (! previousOn && currentOn)
        trigger (legato && nextOn);
    else if (previousOn && ! currentOn)
        release();
    else if (previousOn && currentOn && ! legato)
        trigger (false);
}

} // namespace mivex
