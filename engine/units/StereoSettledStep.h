#pragma once

#include "engine/units/StateVariableFilterUnit.h"

#if defined (__SSE2__) || defined (_M_X64)
 #include <emmintrin.h>
 #define MIVEX_STEREO_VECTORS 1
#else
 #define MIVEX_STEREO_VECTORS 0
#endif

namespace mivex
{

#if MIVEX_STEREO_VECTORS
/** A settled state-variable filter step on both channels at once, channel 0 and channel 1 in the
    two low lanes of one vector (the upper two stay 0): tickSettled's operations in the same order
    on each lane, so each channel's samples are tickSettled's. Copied from a filter's settled
    step for a block and handed back with giveBack. */
struct StereoSettledStep
{
    explicit StereoSettledStep (const StateVariableFilterUnit::SettledStep& f) noexcept
        : g (_mm_set1_ps (f.g)), damping (_mm_set1_ps (f.damping)), inverseDenominator (_mm_set1_ps (f.inverseDenominator)),
          s1 (_mm_setr_ps (f.s1[0], f.s1[1], 0.0f, 0.0f)), s2 (_mm_setr_ps (f.s2[0], f.s2[1], 0.0f, 0.0f)) {}

    /** The high-pass or low-pass output. */
    template <int Mode>
    __m128 tick (__m128 x) noexcept
    {
        static_assert (Mode == StateVariableFilterUnit::highPass || Mode == StateVariableFilterUnit::lowPass);
        const __m128 hp = _mm_mul_ps (_mm_sub_ps (_mm_sub_ps (x, _mm_mul_ps (damping, s1)), s2), inverseDenominator);
        const __m128 bp = _mm_add_ps (_mm_mul_ps (g, hp), s1);
        const __m128 lp = _mm_add_ps (_mm_mul_ps (g, bp), s2);
        s1 = _mm_add_ps (bp, _mm_mul_ps (g, hp));
        s2 = _mm_add_ps (lp, _mm_mul_ps (g, bp));
        return Mode == StateVariableFilterUnit::highPass ? hp : lp;
    }

    /** Writes the states back into the filter. */
    void giveBack (StateVariableFilterUnit& filter) const noexcept
    {
        alignas (16) float a[4], b[4];
        _mm_store_ps (a, s1);
        _mm_store_ps (b, s2);
        auto step = filter.settledStep();
        step.s1[0] = a[0];
        step.s1[1] = a[1];
        step.s2[0] = b[0];
        step.s2[1] = b[1];
        filter.takeStates (step);
    }

    __m128 g, damping, inverseDenominator, s1, s2;
};

/** Both channels' samples at one index in the two low lanes of a vector, and back. */
inline __m128 loadStereo (const float* left, const float* right, int i) noexcept
{
    return _mm_unpacklo_ps (_mm_load_ss (left + i), _mm_load_ss (right + i));
}

inline void storeStereo (__m128 v, float* left, float* right, int i) noexcept
{
    _mm_store_ss (left + i, v);
    _mm_store_ss (right + i, _mm_shuffle_ps (v, v, 1));
}
#endif

} // namespace mivex
