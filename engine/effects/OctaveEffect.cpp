/*
 * Runs a stereo signal through four filters in series, a high-pass and a low-pass in each of two
 * stages, then through an approximate error function. Choosing a band only sets filter targets.
 * While any filter still glides towards them, samples go one at a time through the ramping path;
 * after that, the rest of the block takes a faster path that treats the filters as constant. The
 * block entry point hands that work to the shared mixing helper, which supplies the wet buffers
 * and applies Mix and Enable.
 */
#include "engine/effects/OctaveEffect.h"

#include "engine/effects/EffectMix.h"
#include "engine/units/ErrorFunction.h"
#include "engine/units/StereoSettledStep.h"

#include <algorithm>
#include <cmath>

namespace mivex
{

// Named by their centres: 31.5, 63, 125, 250, 500, 1000, 2000, 4000, 8000, 16000 Hz.
const OctaveEffect::Band OctaveEffect::bands[numBands] = {
    { 20.0f,    37.0f,    0.8232f },
    { 45.0f,    94.0f,    0.8232f },
    { 90.0f,    193.0f,   0.8232f },
    { 180.0f,   356.0f,   0.8232f },
    { 363.0f,   726.0f,   0.8232f },
    { 666.0f,   1500.0f,  0.8232f },
    { 1400.0f,  2900.0f,  0.79f },
    { 2900.0f,  5700.0f,  0.79f },
    { 5500.0f,  11100.0f, 0.8232f },
    { 10900.0f, 20000.0f, 0.8232f },
};

// The modes set here must match the ones named as template arguments in the settled paths, because
// the gliding path calls processSample without naming a mode. The resonance holds until setBand
// picks a row, which may bring another value, such as 0.79 for index 6.
OctaveEffect::OctaveEffect()
{
    for (int stage = 0; stage < 2; ++stage)
    {
        lowPasses[stage].mode = StateVariableFilterUnit::lowPass;
        highPasses[stage].mode = StateVariableFilterUnit::highPass;
        lowPasses[stage].setResonance (defaultResonance);
        highPasses[stage].setResonance (defaultResonance);
    }
}

void OctaveEffect::prepare (double sampleRate)
{
    for (int stage = 0; stage < 2; ++stage)
    {
        lowPasses[stage].prepare (sampleRate);
        highPasses[stage].prepare (sampleRate);
    }
}

// The chosen band is kept, so calling setBand with the same index afterwards still returns early.
void OctaveEffect::reset() noexcept
{
    for (int stage = 0; stage < 2; ++stage)
    {
        lowPasses[stage].reset (true);
        highPasses[stage].reset (true);
    }
}

void OctaveEffect::setBand (int index) noexcept
{
    if (index == band)
        return;

    // Stored before the range check, so going from band 3 to 12 and back to 3 passes the
    // comparison above and sets the targets of band 3 again.
    band = index;

    if (index < 0 || index >= numBands)
        return;

    const auto& row = bands[index];

    for (int stage = 0; stage < 2; ++stage)
    {
        highPasses[stage].setCutoff (row.lowerEdgeHz);
        highPasses[stage].setResonance (row.resonance);
        lowPasses[stage].setCutoff (row.upperEdgeHz);
        lowPasses[stage].setResonance (row.resonance);
    }
}

// One ramping filter is enough to hold all four on the per-sample path, since the settled steps
// are meant for filters at rest.
bool OctaveEffect::isRetuning() const noexcept
{
    for (int stage = 0; stage < 2; ++stage)
        if (highPasses[stage].isSmoothing() || lowPasses[stage].isSmoothing())
            return true;

    return false;
}

inline void OctaveEffect::filterSettled (float& left, float& right) noexcept
{
    using Filter = StateVariableFilterUnit;

    for (int stage = 0; stage < 2; ++stage)
    {
        left = highPasses[stage].tickSettled<Filter::highPass> (left, 0);
        right = highPasses[stage].tickSettled<Filter::highPass> (right, 1);
        left = lowPasses[stage].tickSettled<Filter::lowPass> (left, 0);
        right = lowPasses[stage].tickSettled<Filter::lowPass> (right, 1);
    }

    // The saturation comes once, after both stages; filterBlock has to apply it at the same point
    // to give the same sound.
    left = ErrorFunction::approximateErf (left);
    right = ErrorFunction::approximateErf (right);
}

void OctaveEffect::filterSample (float& left, float& right) noexcept
{
    if (! isRetuning())
    {
        filterSettled (left, right);
        return;
    }

    // Channel 0 first: it advances each filter's ramps for both channels.
    for (int stage = 0; stage < 2; ++stage)
    {
        left = highPasses[stage].processSample (left, 0);
        right = highPasses[stage].processSample (right, 1);
        left = lowPasses[stage].processSample (left, 0);
        right = lowPasses[stage].processSample (right, 1);
    }

    left = ErrorFunction::approximateErf (left);
    right = ErrorFunction::approximateErf (right);
}

void OctaveEffect::filterBlock (float* left, float* right, int numSamples) noexcept
{
    int i = 0;

    // A retune glides sample by sample; once it has landed the filters stand still.
    for (; i < numSamples && isRetuning(); ++i)
        filterSample (left[i], right[i]);

    // filterSettled's steps in a pipeline: at step t the stage-one high-pass takes sample t, its
    // low-pass sample t - 1, the stage-two high-pass t - 2 and its low-pass t - 3, so the four
    // filters' steps of one iteration wait on nothing from each other. Each sample still meets
    // the same arithmetic in the same order, on both channels side by side where vectors allow.
    using Filter = StateVariableFilterUnit;
    // The pipeline counts from the first sample the glide left over. If the glide used the whole
    // block, n is 0 and none of the loops below does any filtering.
    left += i;
    right += i;
    const int n = numSamples - i;

#if MIVEX_STEREO_VECTORS
    StereoSettledStep high1 (highPasses[0].settledStep()), low1 (lowPasses[0].settledStep());
    StereoSettledStep high2 (highPasses[1].settledStep()), low2 (lowPasses[1].settledStep());
    __m128 hp1 = _mm_setzero_ps(), lp1 = _mm_setzero_ps(), hp2 = _mm_setzero_ps();

    // The stages run last to first, so each one takes its predecessor's value from the previous
    // step before that value is overwritten. Output lands three samples behind the input being
    // read, which makes working in place possible.
    const auto stepAt = [&] (int t, bool first, bool second, bool third, bool fourth)
    {
        if (fourth)
        {
            const __m128 y = low2.tick<Filter::lowPass> (hp2);
            left[t - 3] = ErrorFunction::approximateErf (_mm_cvtss_f32 (y));
            // The left channel sits in lane 0 and the right in lane 1; the shuffle brings lane 1
            // down to where it can be extracted.
            right[t - 3] = ErrorFunction::approximateErf (_mm_cvtss_f32 (_mm_shuffle_ps (y, y, 1)));
        }
        if (third)
            hp2 = high2.tick<Filter::highPass> (lp1);
        if (second)
            lp1 = low1.tick<Filter::lowPass> (hp1);
        if (first)
            hp1 = high1.tick<Filter::highPass> (loadStereo (left, right, t));
    };
#else
    float hp1l = 0.0f, hp1r = 0.0f, lp1l = 0.0f, lp1r = 0.0f, hp2l = 0.0f, hp2r = 0.0f;

    const auto stepAt = [&] (int t, bool first, bool second, bool third, bool fourth)
    {
        if (fourth)
        {
            left[t - 3] = ErrorFunction::approximateErf (lowPasses[1].tickSettled<Filter::lowPass> (hp2l, 0));
            right[t - 3] = ErrorFunction::approximateErf (lowPasses[1].tickSettled<Filter::lowPass> (hp2r, 1));
        }
        if (third)
        {
            hp2l = highPasses[1].tickSettled<Filter::highPass> (lp1l, 0);
            hp2r = highPasses[1].tickSettled<Filter::highPass> (lp1r, 1);
        }
        if (second)
        {
            lp1l = lowPasses[0].tickSettled<Filter::lowPass> (hp1l, 0);
            lp1r = lowPasses[0].tickSettled<Filter::lowPass> (hp1r, 1);
        }
        if (first)
        {
            hp1l = highPasses[0].tickSettled<Filter::highPass> (left[t], 0);
            hp1r = highPasses[0].tickSettled<Filter::highPass> (right[t], 1);
        }
    };
#endif

    const auto inside = [n] (int j) { return j >= 0 && j < n; };
    int t = 0;
    for (; t < std::min (3, n); ++t)
        stepAt (t, true, inside (t - 1), inside (t - 2), inside (t - 3));
    for (; t < n; ++t)
        stepAt (t, true, true, true, true);
    // Three extra steps drain the pipeline. With n = 2, steps 0 and 1 take the input, step 3
    // writes sample 0 and step 4 writes sample 1.
    for (; t < n + 3; ++t)
        stepAt (t, inside (t), inside (t - 1), inside (t - 2), inside (t - 3));

#if MIVEX_STEREO_VECTORS
    // The next block, or a glide through processSample, continues from the filter objects, so the
    // state advanced in the vector steps has to return to them. The scalar branch ticks those
    // objects directly.
    high1.giveBack (highPasses[0]);
    low1.giveBack (lowPasses[0]);
    high2.giveBack (highPasses[1]);
    low2.giveBack (lowPasses[1]);
#endif
}

void OctaveEffect::process (float* left, float* right, int numSamples, LinearSmoother& mix, LinearSmoother& enable) noexcept
{
    // These gains keep no state between blocks, so a local object is enough. Once Enable has
    // settled off, the helper does not call filterBlock, and the filter memories and any
    // unfinished retune wait there.
    InstantMixGains<RaisedCrossfadeMixLaw> gains;
    processBlocksMixedWithEnable (left, right, numSamples, mix, enable, gains,
                                  [this] (float* l, float* r, int n) { filterBlock (l, r, n); });
}

} // namespace mivex
