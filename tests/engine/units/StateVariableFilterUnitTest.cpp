/*
 * Tests a two-channel state-variable filter against its analog prototype, and checks how its
 * settings move over time. The frequency tests settle a filter, record its impulse response and
 * compare the spectrum with the prototype at the matching s. The ramp tests rest on two rules:
 * samples on channel 0 advance the cutoff and resonance ramps, and preparing for a different rate
 * ends them on their targets. Twin copies fed the same input show whether a call disturbs the
 * filter, since their outputs must then stay equal bit for bit.
 */
#include "engine/units/StateVariableFilterUnit.h"
#include "support/FrequencyResponse.h"

#include <gtest/gtest.h>
#include <juce_core/juce_core.h>

#include <cmath>
#include <complex>
#include <functional>
#include <vector>

using mivex::StateVariableFilterUnit;
using namespace mivex::test;

namespace
{

using Complex = std::complex<double>;

/** The analog state-variable prototype of each mode, s normalised to the cutoff and R the
    damping; the trapezoidal filter is its bilinear transform with prewarping at the cutoff. */
Complex analogResponse (int mode, Complex s, double R, double shelfGain)
{
    // The modes share this denominator and differ in the numerator. At the cutoff s = j, so d =
    // 2Rj and the low-pass has magnitude 1 / (2R): 1 for R = 0.5, about 2.83 for R = 0.1768.
    const Complex d = s * s + 2.0 * R * s + 1.0;

    switch (mode)
    {
        case StateVariableFilterUnit::lowPass:          return 1.0 / d;
        case StateVariableFilterUnit::bandPass:         return s / d;
        case StateVariableFilterUnit::highPass:         return s * s / d;
        case StateVariableFilterUnit::unitGainBandPass: return 2.0 * R * s / d;
        // At s = j this is 1 + shelfGain, so a gain of 3 lifts the cutoff by a factor of 4, while
        // the response tends to 1 far below and far above it.
        case StateVariableFilterUnit::bandShelf:        return (s * s + 2.0 * R * (1.0 + shelfGain) * s + 1.0) / d;
        // The numerator is zero at s = j, which puts the null exactly on the cutoff.
        case StateVariableFilterUnit::notch:            return (s * s + 1.0) / d;
        // On the imaginary axis the numerator is the conjugate of d, so the magnitude is 1 at
        // every frequency and just the phase turns.
        case StateVariableFilterUnit::allPass:          return (s * s - 2.0 * R * s + 1.0) / d;
        // This is the low-pass minus the high-pass, with magnitude 1 / R at the cutoff.
        case StateVariableFilterUnit::peak:             return (1.0 - s * s) / d;
        default:                                        return 0.0;
    }
}

/** A filter settled at the given settings by preparing it for a new rate. */
StateVariableFilterUnit settledFilter (int mode, float cutoff, float resonance, float gain, double rate)
{
    StateVariableFilterUnit f;
    f.mode = mode;
    f.setCutoff (cutoff);
    f.setResonance (resonance);
    f.setGain (gain);
    // The preparation comes last because it takes over the targets set above. Setters called after
    // it would start ramps, and the filter would not be settled.
    f.prepare (rate);
    return f;
}

struct StereoImpulseResponse
{
    std::vector<float> left, right;
};

// Runs both channels from whatever states the filter holds, so the result is a true impulse
// response only when those states are clear and no ramp is running.
StereoImpulseResponse measureImpulseResponse (StateVariableFilterUnit& f, int length)
{
    StereoImpulseResponse r { std::vector<float> ((size_t) length), std::vector<float> ((size_t) length) };

    for (int n = 0; n < length; ++n)
    {
        const float x = n == 0 ? 1.0f : 0.0f;
        r.left[(size_t) n] = f.processSample (x, 0);
        r.right[(size_t) n] = f.processSample (x, 1);
    }

    return r;
}

} // namespace

TEST (StateVariableFilterUnit, EveryModeMatchesItsAnalyticResponse)
{
    constexpr double rate = 48000.0;
    const float cutoffs[] { 80.0f, 1000.0f, 6000.0f, 15000.0f };
    // R is 1 - resonance, so these give R = 0.99, 0.5 and 0.1768, or a Q of about 0.51, 1 and
    // 2.83.
    const float resonances[] { 0.01f, 0.5f, 0.8232f };
    const float shelfGains[] { 0.5f, 3.0f };
    const auto frequencies = logSpacedFrequencies (10.0 / rate, 0.499, 60);

    double worstError = 0.0;

    for (int mode = 0; mode < 8; ++mode)
        for (float cutoff : cutoffs)
            for (float resonance : resonances)
                for (float shelfGain : shelfGains)
                {
                    // The shelf gain appears in the band shelf's formula alone, so the other modes
                    // run once, with the first gain.
                    if (mode != StateVariableFilterUnit::bandShelf && shelfGain != shelfGains[0])
                        continue;

                    auto f = settledFilter (mode, cutoff, resonance, shelfGain, rate);
                    auto h = measureImpulseResponse (f, 1 << 17);
                    h.left = withoutDecayedTail (h.left);
                    h.right = withoutDecayedTail (h.right);
                    const double R = 1.0 - (double) resonance;

                    for (double fr : frequencies)
                    {
                        const Complex expected = analogResponse (mode, bilinearS (fr, cutoff / rate), R, shelfGain);
                        const Complex left = responseAt (h.left, fr);
                        // The error is relative where the response exceeds 1 and absolute below
                        // that. Dividing by the expected value alone would blow up in the stop
                        // bands and at the notch, where it approaches zero.
                        const double error = std::abs (left - expected) / std::max (1.0, std::abs (expected));
                        worstError = std::max (worstError, error);

                        ASSERT_LT (error, 2.0e-5) << "mode " << mode << " cutoff " << cutoff << " resonance "
                                                  << resonance << " at " << fr * rate << " Hz";
                    }

                    // The second channel runs the same filter on its own states.
                    ASSERT_EQ (h.left, h.right) << "mode " << mode;
                }

    std::printf ("worst relative response error %.3g\n", worstError);
}

TEST (StateVariableFilterUnit, NotchRemovesASineAtItsCutoffAndAllPassKeepsItsLevel)
{
    constexpr double rate = 44100.0;
    constexpr float cutoff = 1000.0f;

    for (int mode : { (int) StateVariableFilterUnit::notch, (int) StateVariableFilterUnit::allPass })
    {
        auto f = settledFilter (mode, cutoff, 0.5f, 1.0f, 48000.0);
        // The helper settled the filter at 48000 Hz. This second rate change recomputes the
        // coefficients, so that the cutoff sits at 1000 Hz for the 44100 Hz sine.
        f.prepare (rate);

        double peak = 0.0;

        for (int n = 0; n < 44100; ++n)
        {
            const float x = (float) std::sin (2.0 * pi * cutoff / rate * n);
            const float y = f.processSample (x, 0);

            // The first half second is left out, because the onset of the sine leaks through the
            // notch until the states have settled.
            if (n > 22050)
                peak = std::max (peak, (double) std::abs (y));
        }

        // Ten periods fill exactly 441 samples, so some sample lies within 1/882 of a period of
        // the crest. The measured peak of a unit sine then falls short by less than 3e-5, well
        // inside the tolerance.
        if (mode == StateVariableFilterUnit::notch)
            EXPECT_LT (peak, 1.0e-3);
        else
            EXPECT_NEAR (peak, 1.0, 1.0e-3);
    }
}

TEST (StateVariableFilterUnit, AllPassPassesAConstantUnchanged)
{
    // At s = 0 the all-pass formula gives 1 / 1, so a constant must come out with its sign and
    // level once the transient has died away.
    auto f = settledFilter (StateVariableFilterUnit::allPass, 300.0f, 0.3f, 1.0f, 48000.0);
    float y = 0.0f;

    for (int n = 0; n < 48000; ++n)
        y = f.processSample (0.75f, 0);

    EXPECT_NEAR (y, 0.75f, 1.0e-5f);
}

TEST (StateVariableFilterUnit, CutoffIsClampedToOneHertzAndTheLimitOfTheRate)
{
    struct Row { double rate; float requested; float expected; };
    // The rows fit an upper limit of 22000 Hz or half the rate less 1 Hz, whichever is lower:
    // 22050 / 2 - 1 = 11024, while 44100 / 2 - 1 = 22049 gives way to 22000. Negative requests end
    // at 1 Hz.
    const Row rows[] {
        { 44100.0, 0.5f, 1.0f },
        { 44100.0, 30000.0f, 22000.0f },
        { 48000.0, 30000.0f, 22000.0f },
        { 22050.0, 30000.0f, 11024.0f },
        { 22050.0, -5.0f, 1.0f },
        { 96000.0, 21000.0f, 21000.0f },
    };

    for (const auto& row : rows)
    {
        StateVariableFilterUnit f;
        f.prepare (row.rate);
        f.setCutoff (row.requested);
        // The ramped setter is judged by its target, since the working cutoff may still be on its
        // way. The immediate setter below is judged by the working value.
        EXPECT_EQ (f.getCutoffTarget(), row.expected) << row.rate << " Hz, " << row.requested;

        StateVariableFilterUnit g;
        g.prepare (row.rate);
        g.setCutoffNow (row.requested);
        EXPECT_EQ (g.getCutoff(), row.expected);
    }
}

TEST (StateVariableFilterUnit, UnsetResonanceRunsAtTheSmoothersInitialValue)
{
    // Prepared for a new rate: the working values come from the smoothers' initial 0.01.
    StateVariableFilterUnit prepared;
    prepared.prepare (48000.0);
    EXPECT_FLOAT_EQ (prepared.getR(), 0.99f);
    // The initial value has not passed through a setter, so it stays below the 1 Hz floor that
    // setCutoff applies.
    EXPECT_FLOAT_EQ (prepared.getCutoff(), 0.01f);

    // At the constructed rate the first preparation settles too: the constructed working values
    // (a resonance of 0.5) never stay in use. A second preparation at that rate changes nothing.
    StateVariableFilterUnit ramped;
    ramped.prepare (44100.0);
    EXPECT_FLOAT_EQ (ramped.getR(), 0.99f);
    EXPECT_FLOAT_EQ (ramped.getCutoff(), 0.01f);
    ramped.setCutoff (500.0f);
    ramped.prepare (44100.0);
    // A ramp still running shows that the repeated preparation did not jump to the target of 500
    // Hz.
    EXPECT_TRUE (ramped.isSmoothing());
    // One sample on channel 0 moves the ramp and refreshes the working values. R must still be 1 -
    // 0.01, as the resonance was never set.
    ramped.processSample (0.0f, 0);
    EXPECT_FLOAT_EQ (ramped.getR(), 0.99f);
    EXPECT_FLOAT_EQ (ramped.getQ(), (float) (1.0 / (2.0 * (1.0 - 0.01f))));
}

TEST (StateVariableFilterUnit, CutoffAndResonanceRampsAreLinearAndLandOnTheirTargets)
{
    constexpr double rate = 48000.0;
    constexpr int rampSamples = 480;   // 10 ms
    auto f = settledFilter (StateVariableFilterUnit::lowPass, 1000.0f, 0.2f, 1.0f, rate);

    f.setCutoff (3000.0f);
    f.setResonance (0.6f);

    for (int k = 1; k <= rampSamples; ++k)
    {
        f.processSample (0.0f, 0);

        if (k < rampSamples)
        {
            // Each sample adds 2000 / 480, about 4.17 Hz, so k = 240 reads 2000 Hz. The tolerance
            // leaves room for rounding that builds up over the steps.
            ASSERT_NEAR (f.getCutoff(), 1000.0 + 2000.0 * k / rampSamples, 0.01) << k;
            ASSERT_NEAR (f.getResonance(), 0.2 + 0.4 * k / rampSamples, 1.0e-5) << k;
            ASSERT_TRUE (f.isSmoothing());
        }
    }

    EXPECT_FALSE (f.isSmoothing());
    // Exact equality holds only if the last step lands on the target itself and not on a sum
    // carrying rounding error.
    EXPECT_EQ (f.getCutoff(), 3000.0f);
    EXPECT_EQ (f.getResonance(), 0.6f);
    EXPECT_FLOAT_EQ (f.getG(), (float) std::tan (pi * 3000.0 / rate));
    EXPECT_FLOAT_EQ (f.getR(), 0.4f);

    // A further sample must not carry the cutoff past its target.
    f.processSample (0.0f, 0);
    EXPECT_EQ (f.getCutoff(), 3000.0f);
}

TEST (StateVariableFilterUnit, ChannelOneNeverAdvancesTheRamps)
{
    auto f = settledFilter (StateVariableFilterUnit::lowPass, 1000.0f, 0.2f, 1.0f, 48000.0);
    f.setCutoff (4000.0f);

    // This is more than twice the 480 samples a ramp takes. If channel 1 advanced it as well,
    // stereo material would finish its ramps in half the time.
    for (int n = 0; n < 1000; ++n)
        f.processSample (0.1f, 1);

    EXPECT_EQ (f.getCutoff(), 1000.0f);
    EXPECT_TRUE (f.isSmoothing());
}

TEST (StateVariableFilterUnit, AnUnchangedTargetDoesNotRestartARamp)
{
    auto a = settledFilter (StateVariableFilterUnit::lowPass, 1000.0f, 0.2f, 1.0f, 48000.0);
    // The copy is taken before the ramp starts, so both filters begin with the same states and
    // coefficients.
    auto b = a;
    a.setCutoff (2000.0f);
    b.setCutoff (2000.0f);

    for (int n = 0; n < 600; ++n)
    {
        // Sample 100 lies inside the 480-sample ramp. A restart would stretch the rest of it over
        // a new full length, and the outputs would part; 600 samples also cover the landing.
        if (n == 100)
        {
            b.setCutoff (2000.0f);
            b.setResonance (0.2f);
        }

        const float x = (float) std::sin (n * 0.1);
        ASSERT_EQ (a.processSample (x, 0), b.processSample (x, 0)) << n;
    }
}

TEST (StateVariableFilterUnit, PreparingForTheSameRateTwiceChangesNothingMidRamp)
{
    auto a = settledFilter (StateVariableFilterUnit::bandPass, 1000.0f, 0.5f, 1.0f, 48000.0);
    a.setCutoff (5000.0f);
    auto b = a;

    for (int n = 0; n < 700; ++n)
    {
        if (n == 200)
            b.prepare (48000.0);

        const float x = (float) std::sin (n * 0.37);
        ASSERT_EQ (a.processSample (x, 0), b.processSample (x, 0)) << n;
        // Comparing the cutoffs as well catches a changed ramp even where the output samples
        // happen to agree.
        ASSERT_EQ (a.getCutoff(), b.getCutoff());
    }
}

TEST (StateVariableFilterUnit, PreparingForANewRateSettlesOnTheTargetsAndKeepsTheStates)
{
    auto f = settledFilter (StateVariableFilterUnit::lowPass, 1000.0f, 0.5f, 1.0f, 48000.0);
    f.setCutoff (8000.0f);

    for (int n = 0; n < 100; ++n)
        f.processSample (1.0f, 0);

    // 100 of the 480 ramp samples have passed. The new rate skips the rest, but must leave the
    // integrators charged.
    f.prepare (96000.0);

    EXPECT_EQ (f.getCutoff(), 8000.0f);
    EXPECT_FALSE (f.isSmoothing());
    EXPECT_FLOAT_EQ (f.getG(), (float) std::tan (pi * 8000.0 / 96000.0));
    EXPECT_FLOAT_EQ (f.getCutoffLimit(), 22000.0f);

    // The charged integrators still answer silence with the decay of the constant fed before.
    EXPECT_GT (f.tick (0.0f, 0), 0.5f);
    // Channel 1 has had no input, so its own states are still zero.
    EXPECT_EQ (f.tick (0.0f, 1), 0.0f);
}

TEST (StateVariableFilterUnit, ResetClearsTheStatesAndSettlesTheRamps)
{
    auto f = settledFilter (StateVariableFilterUnit::highPass, 1000.0f, 0.5f, 1.0f, 48000.0);
    f.setCutoff (200.0f);

    for (int n = 0; n < 50; ++n)
        f.processSample ((float) std::sin (n * 0.2), 0);

    f.reset (true);
    EXPECT_FALSE (f.isSmoothing());
    EXPECT_EQ (f.getCutoff(), 200.0f);

    // This filter goes straight to 200 Hz and has never seen a signal. Equal responses therefore
    // show that the reset left neither old states nor coefficients of the 1000 Hz setting.
    auto fresh = settledFilter (StateVariableFilterUnit::highPass, 200.0f, 0.5f, 1.0f, 48000.0);
    const auto h = measureImpulseResponse (f, 256);
    const auto expected = measureImpulseResponse (fresh, 256);
    EXPECT_EQ (h.left, expected.left);
}

TEST (StateVariableFilterUnit, ResetWithoutRecomputeLeavesTheNeutralCoefficients)
{
    auto f = settledFilter (StateVariableFilterUnit::lowPass, 1000.0f, 0.5f, 1.0f, 48000.0);
    f.reset (false);
    // The settled values would be about 0.066 for g and 0.5 for R, so the filter does not follow
    // its settings until the coefficients are computed again.
    EXPECT_EQ (f.getG(), 1.0f);
    EXPECT_EQ (f.getR(), 1.0f);
}

TEST (StateVariableFilterUnit, ImmediateSettersApplyWithoutARamp)
{
    StateVariableFilterUnit f;
    f.prepare (48000.0);
    f.setCutoffNow (2500.0f);
    f.setResonanceNow (0.75f);

    EXPECT_FALSE (f.isSmoothing());
    EXPECT_EQ (f.getCutoff(), 2500.0f);
    EXPECT_EQ (f.getResonance(), 0.75f);
    // Q = 1 / (2R) = 1 / (2 * 0.25) = 2.
    EXPECT_FLOAT_EQ (f.getQ(), 2.0f);
    EXPECT_FLOAT_EQ (f.getR(), 0.25f);
    EXPECT_FLOAT_EQ (f.getG(), (float) std::tan (pi * 2500.0 / 48000.0));
}

TEST (StateVariableFilterUnit, ProcessBlockRunsChannelZeroThenChannelOnePerSample)
{
    auto a = settledFilter (StateVariableFilterUnit::peak, 700.0f, 0.4f, 1.0f, 48000.0);
    a.setCutoff (3000.0f);
    // Copied with the ramp already started, so both filters go through the same ramp while they
    // process.
    auto b = a;

    std::vector<float> left (1000), right (1000);

    for (size_t n = 0; n < left.size(); ++n)
    {
        left[n] = (float) std::sin ((double) n * 0.05);
        right[n] = (float) std::cos ((double) n * 0.11);
    }

    auto expectedLeft = left, expectedRight = right;

    // The order matters during the ramp: channel 0 moves the coefficients, then channel 1 uses
    // them for the same sample. Running one whole channel first would filter the right side with
    // the ramp's final values.
    for (size_t n = 0; n < left.size(); ++n)
    {
        expectedLeft[n] = b.processSample (expectedLeft[n], 0);
        expectedRight[n] = b.processSample (expectedRight[n], 1);
    }

    a.processBlock (left.data(), right.data(), (int) left.size());
    EXPECT_EQ (left, expectedLeft);
    EXPECT_EQ (right, expectedRight);
}

TEST (StateVariableFilterUnit, ProcessBlockGivesTheSamplesOfProcessSampleInEveryMode)
{
    // Past its ramps the block runs the step with the mode chosen once: the same arithmetic.
    for (int mode = 0; mode < 8; ++mode)
    {
        auto a = settledFilter (mode, 900.0f, 0.6f, 2.0f, 44100.0);
        a.setCutoff (2500.0f);   // ramps over the first 441 samples, then stands still
        auto b = a;

        std::vector<float> left (2000), right (2000);
        for (size_t n = 0; n < left.size(); ++n)
        {
            left[n] = (float) std::sin ((double) n * 0.07);
            right[n] = n % 3 == 0 ? 0.5f : -0.25f;
        }

        auto expectedLeft = left, expectedRight = right;
        for (size_t n = 0; n < left.size(); ++n)
        {
            expectedLeft[n] = b.processSample (expectedLeft[n], 0);
            expectedRight[n] = b.processSample (expectedRight[n], 1);
        }

        // The first block contains the end of the ramp at sample 441, so it has to change from
        // ramped to settled steps midway. The second starts settled and must pick up the states
        // the first left behind.
        a.processBlock (left.data(), right.data(), 700);
        a.processBlock (left.data() + 700, right.data() + 700, 1300);
        EXPECT_EQ (left, expectedLeft) << "mode " << mode;
        EXPECT_EQ (right, expectedRight) << "mode " << mode;
    }
}

namespace
{
    // The output is chosen by the template argument here, so the caller has to instantiate the
    // mode it means to measure.
    template <int Mode>
    StereoImpulseResponse settledStepImpulseResponse (StateVariableFilterUnit& f, int length)
    {
        StereoImpulseResponse r { std::vector<float> ((size_t) length), std::vector<float> ((size_t) length) };

        for (int n = 0; n < length; ++n)
        {
            const float x = n == 0 ? 1.0f : 0.0f;
            r.left[(size_t) n] = f.tickSettled<Mode> (x, 0);
            r.right[(size_t) n] = f.tickSettled<Mode> (x, 1);
        }

        return r;
    }

    // A failed ASSERT returns from this function alone, so one failing mode ends its own sweep and
    // the modes after it are still tested.
    template <int Mode>
    void expectSettledStepMatchesTheAnalyticResponse()
    {
        constexpr double rate = 48000.0;
        const auto frequencies = logSpacedFrequencies (10.0 / rate, 0.499, 60);

        for (const float cutoff : { 20.0f, 80.0f, 1000.0f, 6000.0f, 15000.0f })
            for (const float resonance : { 0.01f, 0.5f, 0.8232f })
            {
                auto f = settledFilter (Mode, cutoff, resonance, 3.0f, rate);
                // The kept reciprocal belongs to one fixed set of coefficients, so the ramps must
                // have ended before this step is used.
                ASSERT_FALSE (f.isSmoothing());
                // The slowest decay is at 20 Hz with R = 0.1768: about 0.1768 * 2 * pi * 20 = 22
                // per second. Over the 2.7 seconds recorded that falls to around 1e-26, so cutting
                // the response off there costs nothing measurable.
                auto h = settledStepImpulseResponse<Mode> (f, 1 << 17);
                h.left = withoutDecayedTail (h.left);
                const double R = 1.0 - (double) resonance;

                for (const double fr : frequencies)
                {
                    const Complex expected = analogResponse (Mode, bilinearS (fr, cutoff / rate), R, 3.0);
                    const double error = std::abs (responseAt (h.left, fr) - expected) / std::max (1.0, std::abs (expected));
                    ASSERT_LT (error, 2.0e-5) << "mode " << Mode << " cutoff " << cutoff << " resonance "
                                              << resonance << " at " << fr * rate << " Hz";
                }

                // Both channels are trimmed the same way, so equal vectors mean equal samples and
                // equal lengths.
                EXPECT_EQ (withoutDecayedTail (h.right), h.left) << "mode " << Mode;
            }
    }
}

TEST (StateVariableFilterUnit, SettledStepMatchesTheAnalyticResponseInEveryMode)
{
    // The product with the kept reciprocal of the denominator answers to the same closed form
    // as the division, within the same bound.
    expectSettledStepMatchesTheAnalyticResponse<StateVariableFilterUnit::lowPass>();
    expectSettledStepMatchesTheAnalyticResponse<StateVariableFilterUnit::bandPass>();
    expectSettledStepMatchesTheAnalyticResponse<StateVariableFilterUnit::highPass>();
    expectSettledStepMatchesTheAnalyticResponse<StateVariableFilterUnit::unitGainBandPass>();
    expectSettledStepMatchesTheAnalyticResponse<StateVariableFilterUnit::bandShelf>();
    expectSettledStepMatchesTheAnalyticResponse<StateVariableFilterUnit::notch>();
    expectSettledStepMatchesTheAnalyticResponse<StateVariableFilterUnit::allPass>();
    expectSettledStepMatchesTheAnalyticResponse<StateVariableFilterUnit::peak>();
}

TEST (StateVariableFilterUnit, SettledStepStaysWithinRoundingOfTick)
{
    // On full-scale noise the two steps part only by rounding: 1e-5 of full scale at most.
    for (const int mode : { (int) StateVariableFilterUnit::lowPass, (int) StateVariableFilterUnit::highPass })
        for (const float cutoff : { 20.0f, 200.0f, 3200.0f, 12000.0f, 20000.0f })
        {
            auto exact = settledFilter (mode, cutoff, 0.8232f, 1.0f, 48000.0);
            auto settled = exact;
            // The fixed seed repeats the same noise in every run, so a failure can be reproduced.
            juce::Random random (17);
            float worst = 0.0f;

            for (int n = 0; n < 48000; ++n)
            {
                // nextFloat gives values from 0 up to but not including 1, which this maps to -1
                // up to 1.
                const float x = random.nextFloat() * 2.0f - 1.0f;
                const float e = exact.tick (x, 0);
                // The mode is a runtime value here, while the step needs it at compile time, so
                // each case names its own instantiation.
                const float s = mode == StateVariableFilterUnit::lowPass ? settled.tickSettled<StateVariableFilterUnit::lowPass> (x, 0)
                                                                          : settled.tickSettled<StateVariableFilterUnit::highPass> (x, 0);
                // Each filter feeds back its own rounding, so the gap is watched over the whole
                // second and not just after one step.
                worst = std::max (worst, std::abs (e - s));
            }

            EXPECT_LT (worst, 1.0e-5f) << "mode " << mode << " cutoff " << cutoff;
        }
}
