/*
 * Compares the biquad filter with its analog model and checks its frequency limits, parameter
 * glides and state handling. The helpers compute the ideal response from the analog prototype,
 * build a filter with no glide pending, and record its impulse response, which the tests then
 * evaluate at chosen frequencies. Settings written to the fields before prepare apply at once,
 * while the setters called after it start a glide. The filter carries its states from one process
 * call to the next, so a response is only meaningful when measured from rest.
 */
#include "engine/units/BiquadFilter.h"
#include "support/FrequencyResponse.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <vector>

using mivex::BiquadFilter;
using namespace mivex::test;

namespace
{

using Complex = std::complex<double>;

/** The analog prototype of each type, s normalised to the cutoff; the biquad is its bilinear
    transform with prewarping at the cutoff. V is the linear gain of |gain dB|. */
Complex analogResponse (int type, Complex s, double Q, double gainDb)
{
    // V is never below 1: both 9 dB and -9 dB give 10^0.45 = 2.818. The sign goes into boost, and
    // a cut swaps numerator and denominator, which makes it the exact reciprocal of the equal
    // boost.
    const double V = std::pow (10.0, std::abs (gainDb) / 20.0);
    const bool boost = gainDb >= 0.0;
    const double r2 = std::sqrt (2.0), r2V = std::sqrt (2.0 * V);
    const Complex resonant = s * s + s / Q + 1.0;
    const Complex butterworth = s * s + r2 * s + 1.0;

    switch (type)
    {
        case BiquadFilter::lowPass:  return 1.0 / resonant;
        case BiquadFilter::highPass: return s * s / resonant;
        case BiquadFilter::bandPass: return (s / Q) / resonant;
        case BiquadFilter::notch:    return (s * s + 1.0) / resonant;
        case BiquadFilter::peak:
        {
            // At the cutoff s is j, so s * s + 1 vanishes and the quotient is (V / Q) / (1 / Q) =
            // V, whatever Q is.
            const Complex raised = s * s + V * s / Q + 1.0;
            return boost ? raised / resonant : resonant / raised;
        }
        case BiquadFilter::lowShelf:
        {
            // The quotient with the Butterworth polynomial is V at s = 0 and tends to 1 for large
            // s; the high shelf below mirrors this. Q does not enter either shelf.
            const Complex shelf = s * s + r2V * s + V;
            return boost ? shelf / butterworth : butterworth / shelf;
        }
        case BiquadFilter::highShelf:
        {
            const Complex shelf = V * s * s + r2V * s + 1.0;
            return boost ? shelf / butterworth : butterworth / shelf;
        }
        default: return 0.0;
    }
}

// The fields are filled first and prepare comes last, so it takes them over without a glide and
// callers can read final coefficients straight away.
BiquadFilter settledFilter (int type, double hz, double q, double gainDb, double rate)
{
    BiquadFilter f;
    f.type = type;
    f.frequency = hz;
    f.qSetting = q;
    f.gainSetting = gainDb;
    f.prepare (rate, 0.01);
    return f;
}

// Both channels get the same unit impulse and are processed in place. The states are not cleared
// here, so the filter passed in must be at rest, and length must be at least 1.
std::vector<float> impulseResponse (BiquadFilter& f, int length, std::vector<float>* right = nullptr)
{
    std::vector<float> left ((size_t) length, 0.0f), other ((size_t) length, 0.0f);
    left[0] = 1.0f;
    other[0] = 1.0f;
    f.process (left.data(), other.data(), length);

    if (right != nullptr)
        *right = other;

    return left;
}

} // namespace

TEST (BiquadFilter, EveryTypeMatchesItsAnalyticResponse)
{
    constexpr double rate = 48000.0;
    const double cutoffs[] { 40.0, 900.0, 7000.0, 18000.0 };
    const double qs[] { 0.3, 0.707, 4.0 };
    const double gains[] { 9.0, -7.5, 0.0 };
    // Frequencies are fractions of the sample rate. The grid stops short of 0.5, where the
    // bilinear transform maps to infinity.
    const auto frequencies = logSpacedFrequencies (5.0 / rate, 0.499, 60);

    double worstError = 0.0;

    for (int type = 0; type < 7; ++type)
        for (double cutoff : cutoffs)
            for (double q : qs)
                for (double gainDb : gains)
                {
                    const bool usesGain = type >= BiquadFilter::peak;

                    // Types that ignore the gain would only repeat the same filter, so they run
                    // with the first gain alone.
                    if (! usesGain && gainDb != gains[0])
                        continue;

                    auto f = settledFilter (type, cutoff, q, gainDb, rate);
                    std::vector<float> right;
                    // 131072 samples are 2.7 seconds. The slowest ringing here, 40 Hz with Q 4,
                    // decays with a time constant of about 32 ms, so the cut-off tail is
                    // negligible.
                    const auto h = withoutDecayedTail (impulseResponse (f, 1 << 17, &right));
                    right = withoutDecayedTail (right);

                    for (double fr : frequencies)
                    {
                        const Complex expected = analogResponse (type, bilinearS (fr, cutoff / rate), q, gainDb);
                        // The error is relative above unity gain and absolute below it; dividing
                        // by the tiny values in a stop band or a notch would blow up mere
                        // rounding.
                        const double error = std::abs (responseAt (h, fr) - expected) / std::max (1.0, std::abs (expected));
                        worstError = std::max (worstError, error);

                        ASSERT_LT (error, 2.0e-6) << "type " << type << " cutoff " << cutoff << " Q " << q
                                                  << " gain " << gainDb << " at " << fr * rate << " Hz";
                    }

                    ASSERT_EQ (h, right) << "type " << type;
                }

    std::printf ("worst relative response error %.3g\n", worstError);
}

TEST (BiquadFilter, FrequencyAndQAreClampedBeforeTheCoefficients)
{
    // 0 Hz is evaluated at 0.00000004 of the rate, and Q 50 at 10.
    auto clamped = settledFilter (BiquadFilter::lowPass, 0.0, 50.0, 0.0, 48000.0);
    auto reference = settledFilter (BiquadFilter::lowPass, 0.00000004 * 48000.0, 10.0, 0.0, 48000.0);

    // A low-pass at exactly 0 Hz would have b0 = 0 and pass nothing, so a positive value shows
    // that the lower limit was applied.
    EXPECT_GT (clamped.b0[0], 0.0);
    EXPECT_DOUBLE_EQ (clamped.b0[0], reference.b0[0]);
    EXPECT_DOUBLE_EQ (clamped.a1[0], reference.a1[0]);
    EXPECT_DOUBLE_EQ (clamped.a2[0], reference.a2[0]);
}

TEST (BiquadFilter, FrequencyLimitFollowsTheRate)
{
    struct Row { double rate; double expectedLimit; };
    // The rows fit the smaller of 22000 Hz and half the rate less 2 Hz: 22050 / 2 - 2 = 11023,
    // while 44100 / 2 - 2 = 22048 is capped to 22000.
    const Row rows[] { { 22050.0, 11023.0 }, { 44100.0, 22000.0 }, { 48000.0, 22000.0 }, { 8000.0, 3998.0 } };

    for (const auto& row : rows)
    {
        auto f = settledFilter (BiquadFilter::lowPass, 30000.0, 0.707, 0.0, row.rate);
        EXPECT_EQ (f.frequencyLimit, row.expectedLimit);
        EXPECT_DOUBLE_EQ (f.normalisedFrequency, row.expectedLimit / row.rate);
    }
}

TEST (BiquadFilter, PeakWithZeroGainIsTheIdentity)
{
    auto f = settledFilter (BiquadFilter::peak, 1234.0, 2.0, 0.0, 44100.0);

    // With V = 1 numerator and denominator are the same polynomial, so b1 and b2 must equal a1 and
    // a2 exactly; only b0 is allowed a rounding error.
    EXPECT_NEAR (f.b0[0], 1.0, 1.0e-15);
    EXPECT_EQ (f.b1[0], f.a1[0]);
    EXPECT_EQ (f.b2[0], f.a2[0]);

    std::vector<float> left (64), right (64);
    for (size_t n = 0; n < left.size(); ++n)
        left[n] = right[n] = (float) std::sin ((double) n * 0.3);

    const auto input = left;
    f.process (left.data(), right.data(), 64);

    for (size_t n = 0; n < left.size(); ++n)
        EXPECT_NEAR (left[n], input[n], 1.0e-6f);
}

TEST (BiquadFilter, AnUnknownTypeLeavesTheCoefficientsUnchanged)
{
    auto f = settledFilter (BiquadFilter::highPass, 500.0, 0.707, 0.0, 48000.0);
    const double before[] { f.b0[0], f.b1[0], f.b2[0], f.a1[0], f.a2[0] };

    f.type = 9;
    // The frequency is moved from about 0.0104 to 0.2 so that a recalculation would visibly change
    // the coefficients.
    f.normalisedFrequency = 0.2;
    f.calculateCoefficients();

    const double after[] { f.b0[0], f.b1[0], f.b2[0], f.a1[0], f.a2[0] };
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ (before[i], after[i]);
}

TEST (BiquadFilter, ResetClearsTheStatesAndKeepsTheResponse)
{
    auto f = settledFilter (BiquadFilter::bandPass, 800.0, 1.5, 0.0, 48000.0);
    // The copy is taken before any audio is processed, so its states are still zero and it serves
    // as the model for the reset filter.
    auto fresh = f;

    std::vector<float> left (300, 0.7f), right (300, -0.4f);
    f.process (left.data(), right.data(), 300);
    f.reset();

    EXPECT_EQ (impulseResponse (f, 256), impulseResponse (fresh, 256));
}

TEST (BiquadFilter, TheDcBlockerGlidesFromTwentyKilohertzDownToItsCutoff)
{
    // The way the processor sets it up in prepareToPlay.
    constexpr double rate = 48000.0;
    constexpr int rampSamples = 480;
    BiquadFilter f;
    f.prepare (rate, 0.01);
    f.type = BiquadFilter::highPass;
    f.calculateCoefficients();
    f.setFrequency (15.9);

    EXPECT_DOUBLE_EQ (f.normalisedFrequency, 20000.0 / rate);
    EXPECT_TRUE (f.isSmoothing());

    // Blocks of one sample let the glide be read after each step, and silent input keeps the
    // states at zero for the impulse response measured later.
    std::vector<float> left (1, 0.0f), right (1, 0.0f);

    for (int k = 1; k <= rampSamples; ++k)
    {
        f.process (left.data(), right.data(), 1);

        if (k < rampSamples)
        {
            // Step 240 of 480, for example, is halfway at 10007.95 Hz. The last step is left out
            // because it must land exactly, which is checked after the loop.
            ASSERT_NEAR (f.normalisedFrequency * rate, 20000.0 + (15.9 - 20000.0) * k / rampSamples, 1.0e-6) << k;
        }
    }

    EXPECT_FALSE (f.isSmoothing());
    EXPECT_EQ (f.normalisedFrequency, 15.9 / rate);

    // A later preparation finds 15.9 Hz already set: no glide.
    f.prepare (rate, 0.01);
    f.setFrequency (15.9);
    EXPECT_FALSE (f.isSmoothing());
    EXPECT_EQ (f.normalisedFrequency, 15.9 / rate);

    // And the settled filter is the 15.9 Hz Butterworth high-pass: -3 dB at the cutoff, DC removed.
    const auto h = impulseResponse (f, 1 << 16);
    EXPECT_NEAR (std::abs (responseAt (h, 15.9 / rate)), std::sqrt (0.5), 1.0e-3);
    // The response at frequency 0 is the sum of the impulse response, which is zero when DC is
    // removed.
    EXPECT_NEAR (std::abs (responseAt (h, 0.0)), 0.0, 1.0e-6);
}

TEST (BiquadFilter, QAndGainGlideTogetherWithTheFrequency)
{
    auto f = settledFilter (BiquadFilter::peak, 1000.0, 1.0, 0.0, 44100.0);
    f.setQ (3.0);
    f.setGainDecibels (-12.0);

    std::vector<float> left (441, 0.0f), right (441, 0.0f);
    // The 441-sample glide is split into 220 and 221 samples, so it must carry on across a block
    // boundary. After the first part Q is about 1.998 and the gain about -5.986 dB.
    f.process (left.data(), right.data(), 220);
    EXPECT_NEAR (f.Q, 1.0 + 2.0 * 220.0 / 441.0, 1.0e-9);
    EXPECT_NEAR (f.gain, -12.0 * 220.0 / 441.0, 1.0e-9);

    f.process (left.data(), right.data(), 221);
    EXPECT_EQ (f.Q, 3.0);
    EXPECT_EQ (f.gain, -12.0);

    auto reference = settledFilter (BiquadFilter::peak, 1000.0, 3.0, -12.0, 44100.0);
    // Equal coefficients show that they were recalculated from the landed values and not left one
    // step behind.
    EXPECT_DOUBLE_EQ (f.b0[1], reference.b0[1]);
    EXPECT_DOUBLE_EQ (f.a2[1], reference.a2[1]);
}
