#include "engine/effects/PhaserEffect.h"

#include "engine/effects/EffectMix.h"
#include "engine/units/HyperbolicTangent.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <type_traits>

#if defined (__SSE2__) || defined (_M_X64)
 #include <emmintrin.h>
 #define MIVEX_PHASER_VECTORS 1
#else
 #define MIVEX_PHASER_VECTORS 0
#endif

namespace mivex
{

PhaserEffect::PhaserEffect()
{
    feedback.setCurrentAndTarget (0.0f);
    scale.setCurrentAndTarget (coefficientScale);

    sweep.setRate (0.07f);

    feedbackLowPass.mode = StateVariableFilterUnit::lowPass;
    feedbackLowPass.setCutoff (feedbackLowPassHz);
}

void PhaserEffect::prepare (double newSampleRate)
{
    sampleRate = newSampleRate;
    inverseHalfRate = (float) (2.0 / newSampleRate);
    sweep.prepare (sampleRate);

    feedback.setSampleRate (sampleRate);
    feedback.reset (0.01);
    scale.setSampleRate (sampleRate);
    scale.reset (0.01);

    feedbackLowPass.prepare (sampleRate);
    mixGains.prepare (sampleRate);
    reset();
}

void PhaserEffect::reset() noexcept
{
    lastFeedbackLeft = lastFeedbackRight = 0.0f;
    std::fill (std::begin (states), std::end (states), 0.0f);
}

void PhaserEffect::setFeedback (float normalisedFeedback) noexcept
{
    feedback.setTarget (1.98f * normalisedFeedback - 0.99f);
}

float PhaserEffect::sweepCoefficient (float s, double rate) noexcept
{
    const float w = std::min ((s * 7920.0f + 80.0f) / (float) (rate / 2.0), 0.99f);
    return (1.0f - w) / (1.0f + w);
}

//==============================================================================
float PhaserEffect::nextCoefficient() noexcept
{
    const float s = sweep.nextSine();
    // The sweep as a fraction of the Nyquist frequency, by a product with the rate's inverse.
    const float w = std::min ((s * 7920.0f + 80.0f) * inverseHalfRate, 0.99f);
    return (1.0f - w) / (1.0f + w) * scale.next();
}

inline void PhaserEffect::runChains (float& left, float& right, float a, float fb) noexcept
{
    // Each stage is (z^-1 - a) / (1 - a z^-1).
    float xl = left + fb * lastFeedbackLeft;
    float xr = right + fb * lastFeedbackRight;

    for (int k = 0; k < numStages; ++k)
    {
        float& sl = states[2 * k];
        float& sr = states[2 * k + 1];
        const float yl = sl - a * xl;
        const float yr = sr - a * xr;
        sl = xl + a * yl;
        sr = xr + a * yr;
        xl = yl;
        xr = yr;
    }

    left = xl;
    right = xr;
}

inline void PhaserEffect::runChainsWithFeedback (float& left, float& right, float a, float fb) noexcept
{
    // The stages of runChains regrouped four at a time: within a group, stage k's output is its
    // input times (-a)^k plus a sum of the group's states, so a sample crosses the chain in four
    // products instead of sixteen and the next sample, which waits on this one's output, starts
    // sooner (groups of eight measure slower: the sums of the states grow too long). The states
    // take the per-stage updates from the group's outputs. Rounds differently from runChains by
    // a few units in the last place.
    constexpr int groupSize = 4;
    float powers[groupSize + 1];   // (-a)^k
    powers[0] = 1.0f;
    for (int k = 1; k <= groupSize; ++k)
        powers[k] = -a * powers[k - 1];

    const auto group = [a, &powers] (float x, float* s) noexcept
    {
        float p[groupSize], y[groupSize];
        p[0] = s[0];
        for (int k = 1; k < groupSize; ++k)
            p[k] = s[2 * k] - a * p[k - 1];
        for (int k = 0; k < groupSize; ++k)
            y[k] = p[k] + powers[k + 1] * x;
        s[0] = x + a * y[0];
        for (int k = 1; k < groupSize; ++k)
            s[2 * k] = y[k - 1] + a * y[k];
        return y[groupSize - 1];
    };

    float xl = left + fb * lastFeedbackLeft;
    float xr = right + fb * lastFeedbackRight;

    for (int k = 0; k < numStages; k += groupSize)
    {
        xl = group (xl, states + 2 * k);
        xr = group (xr, states + 2 * k + 1);
    }

    left = xl;
    right = xr;
}

inline void PhaserEffect::feedBack (float left, float right) noexcept
{
    const float l = HyperbolicTangent::approximateTanh (left);
    const float r = HyperbolicTangent::approximateTanh (right);

    if (feedbackLowPass.isSmoothing())   // only before the first prepare
    {
        lastFeedbackLeft = feedbackLowPass.processSample (l, 0);
        lastFeedbackRight = feedbackLowPass.processSample (r, 1);
    }
    else
    {
        lastFeedbackLeft = feedbackLowPass.lowPassSettledForFeedback (l, 0);
        lastFeedbackRight = feedbackLowPass.lowPassSettledForFeedback (r, 1);
    }
}

void PhaserEffect::processSample (float& left, float& right) noexcept
{
    const float coefficient = nextCoefficient();

    if (hasFeedback())
        runChainsWithFeedback (left, right, coefficient, feedback.next());
    else
        runChains (left, right, coefficient, 0.0f);

    feedBack (left, right);
}

void PhaserEffect::processWet (float* left, float* right, int numSamples) noexcept
{
    // nextCoefficient's arithmetic, with the sweep read first and the rest in a loop of its own.
    float coefficients[wetBlockLength];
    for (int i = 0; i < numSamples; ++i)
        coefficients[i] = sweep.nextSine();

    const float half = inverseHalfRate;
    if (scale.isRamping())
    {
        for (int i = 0; i < numSamples; ++i)
        {
            const float w = std::min ((coefficients[i] * 7920.0f + 80.0f) * half, 0.99f);
            coefficients[i] = (1.0f - w) / (1.0f + w) * scale.next();
        }
    }
    else
    {
        const float steady = scale.target;
        for (int i = 0; i < numSamples; ++i)
        {
            const float w = std::min ((coefficients[i] * 7920.0f + 80.0f) * half, 0.99f);
            coefficients[i] = (1.0f - w) / (1.0f + w) * steady;
        }
    }

    // With feedback every sample waits for the one before.
    int i = 0;
    for (; i < numSamples && hasFeedback(); ++i)
    {
        runChainsWithFeedback (left[i], right[i], coefficients[i], feedback.next());
        feedBack (left[i], right[i]);
    }

    // Without it (for good: targets only change between blocks) the stages run side by side.
    if (i < numSamples)
    {
        runChainsWithoutFeedback (left + i, right + i, coefficients + i, numSamples - i);

        for (; i < numSamples; ++i)
            feedBack (left[i], right[i]);
    }
}

void PhaserEffect::runChainsWithoutFeedback (float* left, float* right, const float* coefficients, int numSamples) noexcept
{
#if MIVEX_PHASER_VECTORS
    // At step t, stage k works on sample t - k: the sixteen stages of both channels are
    // independent within a step, four lanes to a vector. Vector v holds stages 2v and 2v + 1,
    // each as left then right. The arithmetic is runChains' own, so the samples are the same.
    constexpr int vectors = numStages / 2;
    constexpr int lag = numStages - 1;          // steps from a sample's first stage to its last
    const int n = numSamples;
    const int steps = n + lag;

    // Per step, vector v reads the coefficients of samples t - 2v and t - 2v - 1, each twice:
    // laid out newest first, sample j at 2 (n + lag - j - 1), from j = -lag to n + lag - 1.
    // Lanes of samples outside the block hold their stage's state still.
    alignas (16) float laneCoefficients[2 * (wetBlockLength + 2 * lag)];
    alignas (16) std::uint32_t laneRunning[2 * (wetBlockLength + 2 * lag)];
    const auto position = [n] (int j) { return 2 * (n + lag - 1 - j); };

    for (int j = -lag; j < n + lag; ++j)
    {
        const bool inside = j >= 0 && j < n;
        const float a = inside ? coefficients[j] : 0.0f;
        laneCoefficients[position (j)] = laneCoefficients[position (j) + 1] = a;
        laneRunning[position (j)] = laneRunning[position (j) + 1] = inside ? ~0u : 0u;
    }

    __m128 state[vectors], output[vectors];
    for (int v = 0; v < vectors; ++v)
    {
        state[v] = _mm_load_ps (states + 4 * v);
        output[v] = _mm_setzero_ps();
    }

    alignas (16) float lastStage[2 * (wetBlockLength + 1)];

    const auto step = [&] (int t, auto masked)
    {
        const __m128 in = t < n ? _mm_unpacklo_ps (_mm_load_ss (left + t), _mm_load_ss (right + t)) : _mm_setzero_ps();

        for (int v = vectors - 1; v >= 0; --v)
        {
            const __m128 x = v > 0 ? _mm_shuffle_ps (output[v - 1], output[v], _MM_SHUFFLE (1, 0, 3, 2))
                                   : _mm_shuffle_ps (in, output[0], _MM_SHUFFLE (1, 0, 1, 0));
            const int p = position (t - 2 * v);
            const __m128 a = _mm_loadu_ps (laneCoefficients + p);
            const __m128 y = _mm_sub_ps (state[v], _mm_mul_ps (a, x));
            const __m128 next = _mm_add_ps (x, _mm_mul_ps (a, y));

            if constexpr (decltype (masked)::value)
            {
                const __m128 m = _mm_castsi128_ps (_mm_loadu_si128 (reinterpret_cast<const __m128i*> (laneRunning + p)));
                state[v] = _mm_or_ps (_mm_and_ps (m, next), _mm_andnot_ps (m, state[v]));
            }
            else
            {
                state[v] = next;
            }

            output[v] = y;
        }

        if (t >= lag)
            _mm_storeh_pi (reinterpret_cast<__m64*> (lastStage + 2 * (t - lag)), output[vectors - 1]);
    };

    const int filled = std::min (lag, steps);
    const int emptying = std::max (lag, n);
    int t = 0;
    for (; t < filled; ++t)
        step (t, std::true_type {});
    for (; t < emptying; ++t)
        step (t, std::false_type {});
    for (; t < steps; ++t)
        step (t, std::true_type {});

    for (int v = 0; v < vectors; ++v)
        _mm_store_ps (states + 4 * v, state[v]);

    for (int i = 0; i < n; ++i)
    {
        left[i] = lastStage[2 * i];
        right[i] = lastStage[2 * i + 1];
    }
#else
    for (int i = 0; i < numSamples; ++i)
        runChains (left[i], right[i], coefficients[i], 0.0f);
#endif
}

void PhaserEffect::process (float* left, float* right, int numSamples, LinearSmoother& mix, LinearSmoother& enable) noexcept
{
    processBlocksMixedWithEnable (left, right, numSamples, mix, enable, mixGains,
                                  [this] (float* l, float* r, int n) { processWet (l, r, n); });
}

} // namespace mivex
