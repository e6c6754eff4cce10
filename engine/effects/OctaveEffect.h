#pragma once

#include "engine/effects/EffectMix.h"
#include "engine/units/LinearSmoother.h"
#include "engine/units/StateVariableFilterUnit.h"

namespace mivex
{

/** Effect number 1: a steep one-octave band-pass, softly saturated.

    Each of the ten bands is two cascaded stages of a high-pass at the band's lower edge and a
    low-pass at its upper edge; each filter serves both channels.
*/
class OctaveEffect
{
public:
    OctaveEffect();

    /** Prepares the four filters at the sample rate. */
    void prepare (double sampleRate);

    /** Clears the filters' memories (and lets a running retune land at once). */
    void reset() noexcept;

    /** Tunes the filters to one of the ten bands, gliding over the filters' ramps. The same band
        again changes nothing; an index outside the table is remembered and changes nothing else. */
    void setBand (int index) noexcept;
    int getBand() const noexcept { return band; }

    /** One stereo sample through the band: two stages of high-pass and low-pass, then the
        error function (ErrorFunction::approximateErf). */
    void filterSample (float& left, float& right) noexcept;

    /** A block in place, mixed with the dry signal by the Mix smoother and faded by the Enable smoother. */
    void process (float* left, float* right, int numSamples, LinearSmoother& mix, LinearSmoother& enable) noexcept;

    /** The share of its input that process passes straight through now (see throughGain). */
    static float dryPathGain (const LinearSmoother& mix, const LinearSmoother& enable) noexcept
    {
        return throughGain (RaisedCrossfadeMixLaw::dryGain (mix.current), enable);
    }

    struct Band
    {
        float lowerEdgeHz, upperEdgeHz, resonance;
    };

    static constexpr int numBands = 10;
    static const Band bands[numBands];
    static constexpr float defaultResonance = 0.8232f;

private:
    static constexpr int noBand = -1;

    bool isRetuning() const noexcept;
    void filterSettled (float& left, float& right) noexcept;
    void filterBlock (float* left, float* right, int numSamples) noexcept;

    StateVariableFilterUnit lowPasses[2], highPasses[2];   // one of each per stage
    int band = noBand;
};

} // namespace mivex
