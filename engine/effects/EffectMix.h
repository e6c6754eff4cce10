#pragma once

#include "engine/units/LinearSmoother.h"

#include <algorithm>
#include <initializer_list>

namespace mivex
{

/** Gains of the echo and the phaser: at the middle both are 1 (dry plus full effect); towards
    either end one side falls, stepping to 0.9 just past the middle and then linearly to 0. */
struct CentreFullMixLaw
{
    static float dryGain (float mix) noexcept { return mix <= 0.5f ? 1.0f : (1.0f - mix) * 1.8f; }
    static float wetGain (float mix) noexcept { return mix >= 0.5f ? 1.0f : mix * 1.8f; }
};

/** Gains of the octave filter: a linear crossfade, both sides raised by 1.5 while enabled. */
struct RaisedCrossfadeMixLaw
{
    static float dryGain (float mix) noexcept { return 1.5f * (1.0f - mix); }
    static float wetGain (float mix) noexcept { return 1.5f * mix; }
};

/** A mix law's gains taken as the law gives them, sample by sample: for a law without a step
    (the octave filter's crossfade), whose gains follow the Mix smoother's ramp smoothly. */
template <typename MixLaw>
struct InstantMixGains
{
    struct Gains { float dry, wet; };

    bool isGliding() const noexcept { return false; }

    /** The law's gains for a mix at rest. */
    Gains settle (float mix) noexcept { return { MixLaw::dryGain (mix), MixLaw::wetGain (mix) }; }

    /** The gains for the mix smoother's next value (which this advances). */
    Gains next (LinearSmoother& mix) noexcept { return settle (mix.next()); }
};

/** A mix law's two gains, each gliding to the law's value over a few milliseconds while the Mix
    moves, so that a law with a step (the echo's and the phaser's at the middle) crosses it without
    a click. At rest the gains are the law's values exactly, so every Mix setting sounds as the law
    says. A Mix that changes without a ramp (set while no audio runs) moves the gains at once.
    Audio thread; prepare allocates nothing either. */
template <typename MixLaw>
class GlidingMixGains
{
public:
    using Gains = typename InstantMixGains<MixLaw>::Gains;

    static constexpr double glideSeconds = 0.005;

    void prepare (double sampleRate) noexcept
    {
        for (auto* gain : { &dry, &wet })
        {
            gain->setSampleRate (sampleRate);
            gain->reset (glideSeconds);
        }

        inverseSteps = dry.inverseSteps();
    }

    bool isGliding() const noexcept { return dry.isRamping() || wet.isRamping(); }
    float getDryGain() const noexcept { return dry.current; }

    Gains settle (float mix) noexcept
    {
        dry.setCurrentAndTarget (MixLaw::dryGain (mix));
        wet.setCurrentAndTarget (MixLaw::wetGain (mix));
        return { dry.target, wet.target };
    }

    Gains next (LinearSmoother& mix) noexcept
    {
        if (! mix.isRamping() && ! isGliding())
            return settle (mix.target);

        // A new target on every sample of a Mix ramp: each gain follows the law's value as a
        // one-pole of the glide's length, and lands on it once the Mix rests.
        const float m = mix.next();
        return { dry.followTarget (MixLaw::dryGain (m), inverseSteps), wet.followTarget (MixLaw::wetGain (m), inverseSteps) };
    }

private:
    LinearSmoother dry, wet;
    float inverseSteps = 0.0f;
};

/** How much of its input an effect passes straight to its output at the moment, from its Mix's
    dry gain: crossfaded with 1 by the Enable while that ramps, and 1 while it is settled off. The
    product over a chain is the part of the chain's output that is its input, in any order. */
inline float throughGain (float dryGain, const LinearSmoother& enable) noexcept
{
    if (! enable.isRamping())
        return enable.target <= 0.0f ? 1.0f : dryGain;

    return 1.0f - enable.current + enable.current * dryGain;
}

/** Runs an effect in place over a block, mixed with the dry signal by the gains that its Mix
    smoother gives (an InstantMixGains or a GlidingMixGains) and faded in and out by its Enable
    smoother.

    wetProcess (left, right) turns one stereo sample into the effect's wet output. While the
    enable smoother ramps, the mixed signal is crossfaded with the input; once it has settled
    at 0 or below the samples pass unchanged and wetProcess is not called, so the effect's
    memories stand still until it is enabled again. Targets only change between blocks, so
    an enable that settles off inside a block stays off for the rest of it.
*/
template <typename MixGains, typename WetProcess>
void processMixedWithEnable (float* left, float* right, int numSamples,
                             LinearSmoother& mix, LinearSmoother& enable, MixGains& gains,
                             WetProcess&& wetProcess) noexcept
{
    for (int i = 0; i < numSamples; ++i)
    {
        const bool fading = enable.isRamping();

        if (! fading && enable.target <= 0.0f)
            return;

        const float e = fading ? enable.next() : 1.0f;
        const auto g = gains.next (mix);

        const float inL = left[i], inR = right[i];
        float wetL = inL, wetR = inR;
        wetProcess (wetL, wetR);

        const float mixedL = g.wet * wetL + g.dry * inL;
        const float mixedR = g.wet * wetR + g.dry * inR;

        if (fading)
        {
            left[i] = (1.0f - e) * inL + e * mixedL;
            right[i] = (1.0f - e) * inR + e * mixedR;
        }
        else
        {
            left[i] = mixedL;
            right[i] = mixedR;
        }
    }
}

/** The same mixing and fading as processMixedWithEnable, for an effect that turns whole runs of
    samples into its wet output: wetBlock (left, right, count) works in place on up to
    wetBlockLength samples at a time, so the effect's own loop runs without the mixing inside it.
    Which samples run depends on the enable smoother alone, so the result is the same sample by
    sample as processMixedWithEnable with the effect's per-sample step. */
constexpr int wetBlockLength = 256;

template <typename MixGains, typename WetBlock>
void processBlocksMixedWithEnable (float* left, float* right, int numSamples,
                                   LinearSmoother& mix, LinearSmoother& enable, MixGains& gains,
                                   WetBlock&& wetBlock) noexcept
{
    // An enable settled off runs nothing; one fading off runs to the end of its ramp.
    int running = numSamples;
    if (enable.target <= 0.0f)
        running = std::min (numSamples, enable.isRamping() ? enable.countdown : 0);

    float wetL[wetBlockLength], wetR[wetBlockLength];

    for (int start = 0; start < running; start += wetBlockLength)
    {
        const int count = std::min (wetBlockLength, running - start);
        float* const l = left + start;
        float* const r = right + start;
        std::copy (l, l + count, wetL);
        std::copy (r, r + count, wetR);
        wetBlock (wetL, wetR, count);

        // Settled gains (the usual case) in a loop the compiler can vectorise; the same sums.
        if (! enable.isRamping() && ! mix.isRamping() && ! gains.isGliding())
        {
            const auto g = gains.settle (mix.target);

            for (int i = 0; i < count; ++i)
            {
                l[i] = g.wet * wetL[i] + g.dry * l[i];
                r[i] = g.wet * wetR[i] + g.dry * r[i];
            }

            continue;
        }

        for (int i = 0; i < count; ++i)
        {
            const bool fading = enable.isRamping();
            const float e = fading ? enable.next() : 1.0f;
            const auto g = gains.next (mix);

            const float inL = l[i], inR = r[i];
            const float mixedL = g.wet * wetL[i] + g.dry * inL;
            const float mixedR = g.wet * wetR[i] + g.dry * inR;

            if (fading)
            {
                l[i] = (1.0f - e) * inL + e * mixedL;
                r[i] = (1.0f - e) * inR + e * mixedR;
            }
            else
            {
                l[i] = mixedL;
                r[i] = mixedR;
            }
        }
    }
}

} // namespace mivex
