#pragma once

#include <cmath>

namespace mivex
{

/** A linear ramp of a value over a whole number of samples.

    Owned by value and advanced on the audio thread; whoever writes targets from
    another thread hands them over through an atomic first (see the parameters).
*/
template <typename Value>
struct BasicLinearSmoother
{
    double sampleRate = 44100.0;   // only used to derive the ramp length
    Value current = Value (0.01);
    Value target = Value (0.01);
    Value step = Value (0);
    int countdown = -1;            // samples left in the ramp; -1 or 0 when settled
    int steps = 441;               // ramp length in samples (0.01 s at 44.1 kHz)

    void setSampleRate (double newRate) noexcept { sampleRate = newRate; }

    /** Re-derives the ramp length and settles on the target. */
    void reset (double rampSeconds) noexcept
    {
        steps = (int) std::floor (rampSeconds * sampleRate);
        countdown = -1;
        current = target;
    }

    void setTarget (Value newTarget) noexcept
    {
        if (newTarget == target)
            return;

        target = newTarget;
        countdown = steps;

        if (steps > 0)
            step = (newTarget - current) / (Value) steps;
        else
            current = newTarget;
    }

    /** setTarget and then next, for an owner that gives a new target on every sample and so makes
        the ramp a one-pole follower: the division by the ramp length becomes a multiplication by
        inverseSteps (1 / steps, from the owner), so a step can differ from setTarget's in its
        last bit. The division's latency would otherwise bound every sample of the owner. */
    Value followTarget (Value newTarget, Value inverseSteps) noexcept
    {
        if (newTarget != target)
        {
            target = newTarget;
            countdown = steps;

            if (steps > 0)
                step = (newTarget - current) * inverseSteps;
            else
                current = newTarget;
        }

        return next();
    }

    /** The reciprocal of the ramp length for followTarget; 0 for a ramp of no length. */
    Value inverseSteps() const noexcept { return steps > 0 ? Value (1) / (Value) steps : Value (0); }

    /** Jumps to a value at once, ending any ramp. */
    void setCurrentAndTarget (Value v) noexcept
    {
        current = target = v;
        countdown = -1;
    }

    Value next() noexcept
    {
        if (countdown > 0)
        {
            --countdown;
            current = countdown > 0 ? current + step : target;
            return current;
        }

        return target;
    }

    bool isRamping() const noexcept { return countdown > 0; }
};

using LinearSmoother = BasicLinearSmoother<float>;
using LinearSmootherDouble = BasicLinearSmoother<double>;

} // namespace mivex
