#pragma once

#include <cmath>

namespace mivex
{

/** The attack/decay envelope of the noise lane, with a hold state for legato runs of noise steps.
    A plain record: the voice drives one on the audio thread, the editor's envelope view steps its own. */
struct NoiseEnvelope
{
    // States
    static constexpr int idle = 0, attacking = 1, decaying = 2, holding = 3;

    double sampleRate = 44100.0;
    float attackTime = 10.0f;   // ms
    float decayTime = 100.0f;   // ms
    int attackLength = 0;       // samples
    int decayLength = 0;
    float shape = 0.0f;         // 0..1
    float curve = 1.0f;         // exponent derived from the shape
    int state = idle;
    bool legato = false;
    bool hold = false;          // the next step also has noise
    int position = 0;           // samples into the current state

    /** New rate: the lengths follow from the stored times. */
    void prepare (double newSampleRate) noexcept;

    void setTimes (float attackMs, float decayMs) noexcept;

    /** 0 rises and falls fast, 0.5 is linear, 1 gives the exponent 8. */
    void setShape (float newShape) noexcept;

    void trigger (bool withHold) noexcept;

    /** An attack or a hold goes to decay from full level; a decaying or idle envelope is left alone. */
    void release() noexcept;

    /** The rule at a step change: the noise flags of the previous, the new and the next step;
        special is a cycle end or a pendulum turn, where a run of noise steps starts again. */
    void onStep (bool previousOn, bool currentOn, bool nextOn, bool special) noexcept;

    /** Inline: the voice steps it on every sample. */
    float next() noexcept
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

private:
    // x^curve; the linear shape (the default) skips the power, with the same result.
    static float shaped (float x, float curve) noexcept
    {
        return curve == 1.0f ? x : std::pow (x, curve);
    }
};

} // namespace mivex
