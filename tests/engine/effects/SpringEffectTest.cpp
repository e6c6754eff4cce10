/*
 * Checks a convolution reverb against a slow reference that sums the impulse response directly and
 * then runs tone filters of its own. A rig prepares the effect, waits for its engine and owns the
 * two smoothers that process() takes with every call. On top of this the tests cover pre-delay,
 * the dry/wet law, freezing and resuming, the splitting of long calls, response loading and the
 * opening gain ramp. Audio is processed in place and state carries over from one run to the next,
 * so tests copy their input first and the order of runs matters.
 */
#include "engine/effects/SpringEffect.h"
#include "support/DirectConvolution.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace mivex::test;

namespace
{
    using Stereo = std::array<std::vector<float>, 2>;

    /** A spring prepared for a test, with its own Mix and Enable smoothers. */
    struct SpringRig
    {
        mivex::SpringEffect spring;
        mivex::LinearSmoother mix, enable;

        SpringRig (double rate, int block, float preDelay, float lowPassHz, float highPassHz, float mixValue = 1.0f)
        {
            spring.setPreDelaySamples (preDelay);
            spring.setToneCutoffs (lowPassHz, highPassHz);
            spring.prepare (rate, block);
            spring.getEngine().waitUntilReady (10000);

            // Tests run faster than real time: let the audio side wait for every tail.
            spring.setNonRealtime (true);

            // A 10 ms ramp is 480 samples at 48 kHz, the stretch over which the enable test
            // expects a fade. Setting current and target together afterwards means that a rig
            // starts with no ramp in progress.
            for (auto* s : { &mix, &enable })
            {
                s->setSampleRate (rate);
                s->reset (0.01);
            }

            mix.setCurrentAndTarget (mixValue);
            enable.setCurrentAndTarget (1.0f);
        }

        // Processes the range from (inclusive) to to (exclusive) in place, with a shorter last
        // call if needed: 24000 samples in calls of 256 make 93 full calls and one of 192.
        void run (Stereo& signal, size_t from, size_t to, int callSize)
        {
            for (size_t p = from; p < to; p += (size_t) callSize)
            {
                const int n = (int) std::min<size_t> ((size_t) callSize, to - p);
                spring.process (signal[0].data() + p, signal[1].data() + p, n, mix, enable);
            }
        }
    };

    double norm (const std::vector<float>& v)
    {
        double e = 0.0;
        for (float x : v)
            e += (double) x * x;
        return std::sqrt (e);
    }

    /** A sparse stereo test signal: a burst of noise and a few impulses, the rest silence. */
    Stereo sparseInput (size_t length)
    {
        Stereo x { std::vector<float> (length, 0.0f), std::vector<float> (length, 0.0f) };
        const auto burst = randomSignal (400, 91u, 0.5f);

        // The right channel gets the burst 200 samples later, reversed and negated, so swapped or
        // shared channels can't pass as correct.
        for (size_t i = 0; i < burst.size(); ++i)
        {
            x[0][100 + i] = burst[i];
            x[1][300 + i] = -burst[burst.size() - 1 - i];
        }

        // The length must be above 20016 to hold the second impulse pair. The last pair follows
        // the length and sits 3000 samples before the end, so input that arrives late is tested
        // too.
        for (size_t at : { (size_t) 9000, (size_t) 20011, length - 3000 })
        {
            x[0][at] = 0.8f;
            x[1][at + 5] = -0.6f;
        }

        return x;
    }

    /** What the spring should give with Mix 1: the input delayed, convolved directly with the
        engine's response, times the wet gain, through tone filters of its own set the same way. */
    Stereo reference (const Stereo& x, const juce::AudioBuffer<float>& ir, int delay,
                      double rate, float lowPassHz, float highPassHz)
    {
        const size_t n = x[0].size();
        Stereo wet { std::vector<float> (n, 0.0f), std::vector<float> (n, 0.0f) };

        for (int c = 0; c < 2; ++c)
        {
            const float* h = ir.getReadPointer (c);
            std::vector<double> sum (n, 0.0);

            for (size_t j = 0; j < n; ++j)
            {
                // Skipping zeros keeps the direct sum affordable: in the sparse input at most 403
                // samples per channel are non-zero, so that many copies of the response are added
                // instead of one per input sample.
                if (x[(size_t) c][j] == 0.0f)
                    continue;

                // Each input sample adds a scaled copy of the response, starting delay samples
                // later. The copy stops at the end of the response or of the signal, whichever
                // comes first.
                for (size_t t = j + (size_t) delay, k = 0; t < n && k < (size_t) ir.getNumSamples(); ++t, ++k)
                    sum[t] += (double) x[(size_t) c][j] * (double) h[k];
            }

            // The sum is kept in double until here, and the gain is the full wetGain from sample
            // 0, without a ramp.
            for (size_t t = 0; t < n; ++t)
                wet[(size_t) c][t] = mivex::SpringEffect::wetGain * (float) sum[t];
        }

        mivex::StateVariableFilterUnit lowPass, highPass;
        lowPass.mode = mivex::StateVariableFilterUnit::lowPass;
        highPass.mode = mivex::StateVariableFilterUnit::highPass;
        lowPass.setCutoff (lowPassHz);
        highPass.setCutoff (highPassHz);
        lowPass.prepare (rate);
        highPass.prepare (rate);
        lowPass.processBlock (wet[0].data(), wet[1].data(), (int) n);
        highPass.processBlock (wet[0].data(), wet[1].data(), (int) n);
        return wet;
    }

    // block is the size given to prepare() and callSize the size of each process() call; the
    // second case uses 256 and 100, so that calls do not line up with the prepared blocks.
    struct EndToEndCase { double rate; int block; int preDelay; float lowPassHz, highPassHz; int callSize; };

    // GoogleTest builds the test name from this output, and a name may hold just letters, digits
    // and underscores. The casts to int keep decimal points out, as in
    // 48000Hz_block256_preDelay7_lowPass3000_highPass200_calls100.
    void PrintTo (const EndToEndCase& c, std::ostream* os)
    {
        *os << (int) c.rate << "Hz_block" << c.block << "_preDelay" << c.preDelay << "_lowPass" << (int) c.lowPassHz
            << "_highPass" << (int) c.highPassHz << "_calls" << c.callSize;
    }

    class SpringEndToEnd : public ::testing::TestWithParam<EndToEndCase> {};
}

TEST_P (SpringEndToEnd, IsTheDirectConvolutionThroughTheToneFilters)
{
    const auto c = GetParam();
    SpringRig rig (c.rate, c.block, (float) c.preDelay, c.lowPassHz, c.highPassHz);

    const auto input = sparseInput ((size_t) c.rate);   // one second: several tail blocks
    auto output = input;
    rig.run (output, 0, output[0].size(), c.callSize);

    const auto ir = mivex::ConvolverEngine::builtInResponse (c.rate);
    const auto expected = reference (input, ir, c.preDelay, c.rate, c.lowPassHz, c.highPassHz);

    for (int ch = 0; ch < 2; ++ch)
    {
        std::vector<float> h (ir.getReadPointer (ch), ir.getReadPointer (ch) + ir.getNumSamples());
        // By the Cauchy-Schwarz inequality no sample of the convolution can exceed the norm of the
        // input times the norm of the response. The tolerance is therefore a hundred-thousandth of
        // the largest possible wet level, whatever the rate or response length.
        const double tolerance = 1.0e-5 * norm (input[(size_t) ch]) * norm (h) * mivex::SpringEffect::wetGain;

        for (size_t t = 0; t < output[0].size(); ++t)
            ASSERT_NEAR (output[(size_t) ch][t], expected[(size_t) ch][t], tolerance) << "channel " << ch << " sample " << t;
    }

    // A dropped tail would also spoil the comparison above; the count tells that cause apart from
    // a wrong sum.
    EXPECT_EQ (rig.spring.getEngine().getDroppedTailCount(), 0);
}

INSTANTIATE_TEST_SUITE_P (Cases, SpringEndToEnd, ::testing::Values (
    EndToEndCase { 48000.0, 256, 0, 20000.0f, 20.0f, 256 },
    EndToEndCase { 48000.0, 256, 7, 3000.0f, 200.0f, 100 },
    EndToEndCase { 44100.0, 1024, 480, 20000.0f, 20.0f, 1024 },
    EndToEndCase { 96000.0, 512, 1, 8000.0f, 100.0f, 512 }),
    ::testing::PrintToStringParamName());

TEST (SpringEffect, PreDelayIsExactAtWholeSamples)
{
    // The block size also sets how much leading silence is checked below. Integer division gives
    // 480 / 256 * 256 = 256 samples, 23808 for a delay of 24000, and none for delays shorter than
    // a block.
    const int block = 256;

    for (int delay : { 0, 1, 7, 480, 24000 })
    {
        SpringRig rig (48000.0, block, (float) delay, 20000.0f, 20.0f);
        Stereo input { std::vector<float> (30000, 0.0f), std::vector<float> (30000, 0.0f) };
        input[0][0] = 1.0f;
        input[1][0] = 1.0f;
        auto output = input;
        rig.run (output, 0, 30000, block);

        const auto ir = mivex::ConvolverEngine::builtInResponse (48000.0);
        const auto exact = reference (input, ir, delay, 48000.0, 20000.0f, 20.0f);
        // The counter-check: a reference one sample later has to miss by over 100 times the
        // tolerance. Without it, a tolerance too wide to notice an off-by-one delay would go
        // unseen.
        const auto late = reference (input, ir, delay + 1, 48000.0, 20000.0f, 20.0f);
        const double tolerance = 1.0e-5 * mivex::SpringEffect::wetGain;   // unit impulse, unit-energy response

        for (int c = 0; c < 2; ++c)
        {
            double errorExact = 0.0, errorLate = 0.0;

            for (size_t t = 0; t < output[0].size(); ++t)
            {
                errorExact = std::max (errorExact, (double) std::abs (output[(size_t) c][t] - exact[(size_t) c][t]));
                errorLate = std::max (errorLate, (double) std::abs (output[(size_t) c][t] - late[(size_t) c][t]));
            }

            EXPECT_LT (errorExact, tolerance) << "delay " << delay;
            EXPECT_GT (errorLate, 100.0 * tolerance) << "delay " << delay;

            // Whole blocks before the delayed impulse carry nothing at all.
            for (int t = 0; t < delay / block * block; ++t)
                ASSERT_EQ (output[(size_t) c][(size_t) t], 0.0f) << "delay " << delay << " sample " << t;
        }
    }
}

TEST (SpringEffect, MixIsTheSquareLaw)
{
    const size_t n = 24000;
    const Stereo input { randomSignal (n, 92u, 0.5f), randomSignal (n, 93u, 0.5f) };

    // The three rigs differ in nothing but the mix value, so the fully wet run serves as the
    // reference for the half mix.
    SpringRig wetOnly (48000.0, 256, 0.0f, 20000.0f, 20.0f, 1.0f);
    SpringRig half (48000.0, 256, 0.0f, 20000.0f, 20.0f, 0.5f);
    SpringRig dryOnly (48000.0, 256, 0.0f, 20000.0f, 20.0f, 0.0f);

    auto wet = input, mixed = input, dry = input;
    wetOnly.run (wet, 0, n, 256);
    half.run (mixed, 0, n, 256);
    dryOnly.run (dry, 0, n, 256);

    for (int c = 0; c < 2; ++c)
    {
        for (size_t t = 0; t < n; ++t)
        {
            // The wet share is the square of the mix: 0.5 * 0.5 = 0.25, which leaves 0.75 for the
            // dry signal.
            ASSERT_NEAR (mixed[(size_t) c][t], 0.25f * wet[(size_t) c][t] + 0.75f * input[(size_t) c][t], 1.0e-6) << t;
            // With mix 0 the match is exact, so not even a rounding error of the wet path may
            // reach the output.
            ASSERT_EQ (dry[(size_t) c][t], input[(size_t) c][t]) << t;
        }
    }
}

TEST (SpringEffect, EnableOffFreezesAndTheTailResumes)
{
    const int block = 256;
    SpringRig a (48000.0, block, 100.0f, 20000.0f, 20.0f);
    // The control: b gets the same audio as a but stays enabled, so its output is the plain wet
    // signal.
    SpringRig b (48000.0, block, 100.0f, 20000.0f, 20.0f);

    // Both hear the same first second, then a ramp-down stretch (a is switching off).
    const size_t first = 48000, ramp = 512;
    Stereo x { randomSignal (first + ramp, 94u, 0.5f), randomSignal (first + ramp, 95u, 0.5f) };
    auto outA = x, outB = x;
    a.run (outA, 0, first, block);
    b.run (outB, 0, first, block);

    // Copied before the target changes, because process() advances a's own smoother. The copy then
    // replays the same ramp for the comparison.
    mivex::LinearSmoother expectedEnable = a.enable;
    a.enable.setTarget (0.0f);
    expectedEnable.setTarget (0.0f);
    a.run (outA, first, first + ramp, block);
    b.run (outB, first, first + ramp, block);

    for (int c = 0; c < 2; ++c)
    {
        // Both channels share one gain per sample, so each channel's check starts again from an
        // unadvanced copy.
        auto e = expectedEnable;
        for (size_t t = first; t < first + ramp; ++t)
        {
            const float g = e.next();
            ASSERT_NEAR (outA[(size_t) c][t], g * outB[(size_t) c][t] + (1.0f - g) * x[(size_t) c][t], 1.0e-6) << t;
        }
    }

    // Settled off: a passes anything through untouched, and nothing inside it moves.
    Stereo other { randomSignal (40 * block, 96u), randomSignal (40 * block, 97u) };
    auto passed = other;
    // b is not run over this stretch. Both effects must therefore stand at the same point
    // afterwards, which holds just if a's delay, tail and filters stood still meanwhile.
    a.run (passed, 0, passed[0].size(), block);
    EXPECT_EQ (passed, other);

    // Switched on again over silence: a's tail picks up exactly where it stopped, faded in.
    const size_t after = 30000;
    Stereo silence { std::vector<float> (after, 0.0f), std::vector<float> (after, 0.0f) };
    auto resumedA = silence, resumedB = silence;
    expectedEnable = a.enable;
    a.enable.setTarget (1.0f);
    expectedEnable.setTarget (1.0f);
    a.run (resumedA, 0, after, block);
    b.run (resumedB, 0, after, block);

    for (int c = 0; c < 2; ++c)
    {
        auto e = expectedEnable;
        double tailEnergy = 0.0;

        for (size_t t = 0; t < after; ++t)
        {
            // The input is silent, so there is no dry part and the faded output is simply g times
            // the output of b. After 480 samples the ramp is over and the two must match bit for
            // bit.
            const float g = e.next();

            if (t < 480)
            {
                ASSERT_NEAR (resumedA[(size_t) c][t], g * resumedB[(size_t) c][t], 1.0e-6) << t;
            }
            else
            {
                ASSERT_EQ (resumedA[(size_t) c][t], resumedB[(size_t) c][t]) << t;
            }

            tailEnergy += (double) resumedA[(size_t) c][t] * resumedA[(size_t) c][t];
        }

        EXPECT_GT (tailEnergy, 1.0);   // the reverb of the first second is still ringing
    }
}

TEST (SpringEffect, LongHostBlocksRunInPiecesOfThePreparedSize)
{
    const int prepared = 64;
    const size_t n = 30000;
    const Stereo input { randomSignal (n, 98u, 0.5f), randomSignal (n, 99u, 0.5f) };

    SpringRig pieces (48000.0, prepared, 3.0f, 20000.0f, 20.0f);
    SpringRig whole (48000.0, prepared, 3.0f, 20000.0f, 20.0f);

    auto expected = input, actual = input;

    // The same pieces by hand: each 1000-sample call splits into 64-sample calls and a remainder.
    for (size_t p = 0; p < n; p += 1000)
        pieces.run (expected, p, std::min (n, p + 1000), prepared);

    // The call size of 1000 is above the prepared 64, so the effect has to do the cutting itself:
    // 15 pieces of 64 and one of 40 in each call. A remainder carried into the next call would
    // shift the pieces and break the exact match.
    whole.run (actual, 0, n, 1000);

    EXPECT_EQ (actual, expected);
}

TEST (SpringEffect, LoadsTheResponseOnlyWhenTheRateChanges)
{
    mivex::SpringEffect spring;
    // Construction alone has already loaded a response once, and the first step below must be able
    // to use it.
    EXPECT_EQ (spring.getEngine().getLoadCount(), 1);

    // loads is the running total on one effect, so the order of the steps matters: 1500 after 2048
    // loads nothing new, while going back to 64 loads again.
    struct Step { double rate; int block; int loads; };

    // The partitioning does not follow the host's block size up to 512 samples: a new block
    // size only resizes there; beyond it, the tail blocks grow with it.
    for (const auto& step : { Step { 44100.0, 512, 1 }, Step { 48000.0, 256, 2 }, Step { 48000.0, 256, 2 },
                              Step { 48000.0, 128, 2 }, Step { 48000.0, 32, 2 }, Step { 48000.0, 2048, 3 },
                              Step { 48000.0, 1500, 3 }, Step { 48000.0, 64, 4 }, Step { 44100.0, 128, 5 } })
    {
        spring.prepare (step.rate, step.block);
        EXPECT_EQ (spring.getEngine().getLoadCount(), step.loads) << step.rate << " " << step.block;
        EXPECT_EQ (spring.getEngine().getHostSampleRate(), step.rate);
        // The new block size must be reported even on steps that load nothing.
        EXPECT_EQ (spring.getEngine().getBlockSize(), step.block);
    }
}

TEST (SpringEffect, WetGainFallsToItsTargetOverTheFirstTenMilliseconds)
{
    mivex::SpringEffect spring;
    spring.prepare (44100.0, 512);   // as constructed: the engine is left alone
    ASSERT_TRUE (spring.getEngine().waitUntilReady (10000));

    // Held by reference, so that the later checks see the value that process() has moved.
    const auto& gain = spring.getEngine().getWetGain();
    EXPECT_EQ (gain.current, 1.0f);
    EXPECT_EQ (gain.target, mivex::SpringEffect::wetGain);

    mivex::LinearSmoother mix, enable;
    mix.setCurrentAndTarget (1.0f);
    enable.setCurrentAndTarget (1.0f);
    // 441 samples are 10 ms at 44100 Hz, the whole length of the ramp, processed in two uneven
    // calls.
    std::vector<float> left (441, 0.0f), right (441, 0.0f);

    spring.process (left.data(), right.data(), 220, mix, enable);
    // 0.334 is the full drop from 1 to wetGain. After 220 of 441 samples the gain stands at about
    // 0.8334.
    EXPECT_NEAR (gain.current, 1.0 - 0.334 * 220.0 / 441.0, 1.0e-5);

    spring.process (left.data(), right.data(), 221, mix, enable);
    // Compared exactly: the ramp must land on its target and not a rounding error beside it.
    EXPECT_EQ (gain.current, mivex::SpringEffect::wetGain);
}
