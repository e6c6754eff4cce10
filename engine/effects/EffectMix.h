#pragma once

#include "engine/units/LinearSmoother.h"

#include <algorithm>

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

/** Runs an effect in place over a block, mixed with the dry signal by its Mix smoother and
    faded in and out by its Enable smoother.

    wetProcess (left, right) turns one stereo sample into the effect's wet output. While the
    enable smoother ramps, the mixed signal is crossfaded with the input; once it has settled
    at 0 or below the samples pass unchanged and wetProcess is not called, so the effect's
    memories stand still until it is enabled again. Targets only change between blocks, so
    an enable that settles off inside a block stays off for the rest of it.
*/
template <typename MixLaw, typename WetProcess>
void processMixedWithEnable (float* left, float* right, int numSamples,
                             LinearSmoother& mix, LinearSmoother& enable,
                             WetProcess&& wetProcess) noexcept
{
    for (int i = 0; i < numSamples; ++i)
    {
        const bool fading = enable.isRamping();

        if (! fading && enable.target <= 0.0f)
            return;

        const float e = fading ? enable.next() : 1.0f;
        const float m = mix.next();
        const float dryGain = MixLaw::dryGain (m);
        const float wetGain = MixLaw::wetGain (m);

        const float inL = left[i], inR = right[i];
        float wetL = inL, wetR = inR;
        wetProcess (wetL, wetR);

        const float mixedL = wetGain * wetL + dryGain * inL;
        const float mixedR = wetGain * wetR + dryGain * inR;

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

template <typename MixLaw, typename WetBlock>
void processBlocksMixedWithEnable (float* left, float* right, int numSamples,
                                   LinearSmoother& mix, LinearSmoother& enable,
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

        for (int i = 0; i < count; ++i)
        {
            const bool fading = enable.isRamping();
            const float e = fading ? enable.next() : 1.0f;
            const float m = mix.next();
            const float dryGain = MixLaw::dryGain (m);
            const float wetGain = MixLaw::wetGain (m);

            const float inL = l[i], inR = r[i];
            const float mixedL = wetGain * wetL[i] + dryGain * inL;
            const float mixedR = wetGain * wetR[i] + dryGain * inR;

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
