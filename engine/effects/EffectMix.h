#pragma once

#include "engine/units/LinearSmoother.h"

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

} // namespace mivex
