#include "engine/sequencer/NoiseEnvelope.h"

#include <algorithm>
#include <cmath>

namespace mivex
{
namespace
{
    // x^curve; the linear shape (the default) skips the power, with the same result.
    float shaped (float x, float curve) noexcept
    {
        return curve == 1.0f ? x : std::pow (x, curve);
    }
}

void NoiseEnvelope::prepare (double newSampleRate) noexcept
{
    sampleRate = newSampleRate;
    setTimes (attackTime, decayTime);
}

void NoiseEnvelope::setTimes (float attackMs, float decayMs) noexcept
{
    attackTime = attackMs;
    decayTime = decayMs;
    attackLength = (int) (attackTime * sampleRate / 1000.0);
    decayLength = (int) (decayTime * sampleRate / 1000.0);
}

void NoiseEnvelope::setShape (float newShape) noexcept
{
    shape = std::clamp (newShape, 0.0f, 1.0f);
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

float NoiseEnvelope::next() noexcept
{
    switch (state)
    {
        case attacking:
            if (attackLength > 0)
            {
                const float v = shaped ((float) position / (float) attackLength, curve);
                if (++position < attackLength)
                    return v;
            }

            state = (legato && hold) ? holding : decaying;
            position = 0;
            return 1.0f;

        case decaying:
            if (decayLength > 0)
            {
                const float v = 1.0f - shaped ((float) position / (float) decayLength, curve);
                if (++position < decayLength)
                    return v;
            }

            state = idle;
            position = 0;
            return 0.0f;

        case holding:
            return 1.0f;

        default:
            return 0.0f;
    }
}

} // namespace mivex
