/*
 * Checks how an engine turns an impulse response into partitioned convolvers and what it then does
 * to audio. Tests load the built-in response, directly or in the background, or hand over a buffer
 * of their own, and then read back gain, lengths, partition sizes or processed samples. Expected
 * values come from the response file itself, from closed formulas or from direct convolution.
 * Background tests must wait for readiness before they look at a convolver. The later tests
 * compare the addresses of partitioned responses to see which engines share one.
 */
#include "engine/convolution/ConvolverEngine.h"
#include "support/DirectConvolution.h"
#include "support/SpringImpulseFile.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <limits>

using namespace mivex::test;

namespace
{
    /** The factor that makes the louder channel's energy 1, from the file's bytes. */
    double expectedNormalisation()
    {
        const SpringImpulseFile wav;
        // Starting at infinity lets the first channel set the factor. A channel of zeros gives 1 /
        // 0, also infinity, so the minimum passes over it and the other channel decides.
        double factor = std::numeric_limits<double>::infinity();

        for (int c = 0; c < 2; ++c)
        {
            double energy = 0.0;

            for (size_t n = 0; n < wav.frames(); ++n)
            {
                const float v = wav.value (c, n);
                // The square is rounded to float before it is widened. Squaring in double would
                // shift the last digits of the sum, which the callers compare to within a few
                // units in the last place or exactly.
                energy += (double) (v * v);
            }

            factor = std::min (factor, 1.0 / std::sqrt (energy));
        }

        return std::clamp (factor, 0.005, 2.0);
    }

    double energyOf (const juce::AudioBuffer<float>& buffer, int channel)
    {
        double e = 0.0;
        for (int i = 0; i < buffer.getNumSamples(); ++i)
            e += (double) buffer.getSample (channel, i) * buffer.getSample (channel, i);
        return e;
    }
}

TEST (ConvolverEngine, NormalisesTheBuiltInResponseByItsLouderChannel)
{
    mivex::ConvolverEngine engine;
    // The gain of -1 asks for the computed normalisation; NormalisationEdgeCases shows that 0.5 is
    // taken literally instead.
    engine.loadBuiltInImpulse (48000.0, 512.0, -1.0f);

    ASSERT_TRUE (engine.isReady());
    EXPECT_FALSE (engine.isRebuilding());
    EXPECT_DOUBLE_EQ (engine.getImpulseGain(), expectedNormalisation());

    // Normalised, not held at a bound: the louder channel of what the convolvers get has energy 1.
    const auto ir = mivex::ConvolverEngine::builtInResponse (48000.0);
    // The samples were rounded to float after scaling, so the energy meets 1 only to within a
    // small tolerance.
    EXPECT_NEAR (energyOf (ir, 0), 1.0, 1.0e-5);
    EXPECT_LT (energyOf (ir, 1), energyOf (ir, 0));

    EXPECT_EQ (engine.getImpulseChannels(), 2);
    EXPECT_EQ (engine.getImpulseLength(), 288000);
    EXPECT_EQ (engine.getImpulseSampleRate(), 48000.0);
}

TEST (ConvolverEngine, AtTheFilesRateTheResponseIsTheNormalisedCopyExactly)
{
    mivex::ConvolverEngine engine;
    engine.loadBuiltInImpulse (48000.0, 256.0, -1.0f);
    EXPECT_EQ (engine.getResampledLength(), 288000);

    const SpringImpulseFile wav;
    const auto ir = mivex::ConvolverEngine::builtInResponse (48000.0);
    ASSERT_EQ (ir.getNumSamples(), 288000);
    ASSERT_EQ (ir.getNumChannels(), 2);

    // Narrowed to float first, because the samples below must match a float product bit for bit;
    // multiplying by the double factor would round differently.
    const auto factor = (float) expectedNormalisation();

    for (int c = 0; c < 2; ++c)
        for (int n = 0; n < ir.getNumSamples(); ++n)
            ASSERT_EQ (ir.getSample (c, n), wav.value (c, (size_t) n) * factor) << "channel " << c << " frame " << n;
}

TEST (ConvolverEngine, OtherRatesResampleAndKeepTheLoudness)
{
    struct Row { double rate; int expectedLength; };

    // The expected lengths keep the duration of 6 seconds: 288000 frames at 48000 become 288000 *
    // 44100 / 48000 = 264600 at 44100.
    for (const auto& row : { Row { 44100.0, 264600 }, Row { 96000.0, 576000 }, Row { 88200.0, 529200 } })
    {
        mivex::ConvolverEngine engine;
        engine.loadBuiltInImpulse (row.rate, 512.0, -1.0f);
        const auto ir = mivex::ConvolverEngine::builtInResponse (row.rate);

        EXPECT_EQ (engine.getResampledLength(), row.expectedLength) << row.rate;
        EXPECT_EQ (ir.getNumSamples(), row.expectedLength) << row.rate;

        // Each sample is scaled by the rate ratio, so the energy (normalised to 1 on the left)
        // becomes the ratio: the same loudness per second of reverb at every rate.
        const double ratio = 48000.0 / row.rate;
        // At 96000 the ratio is 0.5: twice as many samples, each at half the amplitude, give 2 *
        // 0.25 = 0.5 of the energy. The 1 % margin leaves room for the interpolation error.
        EXPECT_NEAR (energyOf (ir, 0), ratio, 0.01 * ratio) << row.rate;
        EXPECT_LT (energyOf (ir, 1), energyOf (ir, 0));
    }
}

TEST (ConvolverEngine, PartitioningIsTheSameAtEveryHostBlockUpTo512)
{
    struct Row { double block; int tail; };

    // One engine serves all rows, so each load also has to replace the partitioning of the row
    // before. The row of 64 must stay behind the row of 5000, or the last check would not show
    // that the wet buffer keeps its size.
    mivex::ConvolverEngine engine;

    // Tail blocks grow only where a host block would outrun them.
    for (const auto& row : { Row { 512, 512 }, Row { 1, 512 }, Row { 32, 512 }, Row { 256.7, 512 },
                             Row { 4096, 4096 }, Row { 5000, 8192 }, Row { 64, 512 } })
    {
        engine.loadBuiltInImpulse (48000.0, row.block, -1.0f);
        ASSERT_TRUE (engine.isReady());
        // A fractional host block is truncated, so 256.7 is reported as 256.
        EXPECT_EQ (engine.getBlockSize(), (int) row.block);
        EXPECT_EQ (engine.getTailBlockSize(), row.tail) << row.block;

        for (int channel = 0; channel < 2; ++channel)
        {
            const auto* convolver = engine.getConvolver (channel);
            // The head is an eighth of the tail: 64 for a tail of 512, and 1024 for the 8192 that
            // a host block of 5000 is rounded up to.
            EXPECT_EQ (convolver->getHeadBlockSize(), row.tail / 8) << row.block;
            EXPECT_EQ (convolver->getTailBlockSize(), row.tail) << row.block;
            EXPECT_EQ (convolver->getTailLevelBlockSize (0), row.tail);

            // Levels of 4 and 16 tail blocks behind the first.
            ASSERT_EQ (convolver->getTailLevelCount(), 3) << row.block;
            EXPECT_EQ (convolver->getTailLevelBlockSize (1), 4 * row.tail);
            EXPECT_EQ (convolver->getTailLevelBlockSize (2), 16 * row.tail);
        }
    }

    // The wet buffer grew for 5000 samples and stays that large.
    EXPECT_EQ (engine.getWetBufferLength(), 5001);
}

TEST (ConvolverEngine, BackgroundPreparationLeavesTheBufferDryUntilReady)
{
    mivex::ConvolverEngine engine;
    engine.loadBuiltInImpulseInBackground (48000.0, 256.0, -1.0f);

    juce::AudioBuffer<float> buffer (2, 256);
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < 256; ++i)
            buffer.setSample (c, i, 0.001f * (float) i);

    // Untouched for as long as the preparation runs, convolved once it is ready.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds (30);
    for (bool convolved = false; ! convolved;)
    {
        // Without this deadline, a preparation that never finishes would keep the loop running for
        // ever.
        ASSERT_LT (std::chrono::steady_clock::now(), giveUp) << "the engine never convolved after its background preparation";
        // Processing works in place, so each round gets a fresh copy and the original stays as the
        // reference for "untouched".
        juce::AudioBuffer<float> copy (buffer);
        // Has to be read before processBlock, since the preparation may finish at any moment. An
        // engine ready before the call must convolve, and one that convolved must be ready
        // afterwards; if it becomes ready during the call, either result is accepted.
        const bool readyBefore = engine.isReady();
        engine.processBlock (copy, 256);

        for (int i = 0; i < 256 && ! convolved; ++i)
            convolved = copy.getSample (0, i) != buffer.getSample (0, i);

        ASSERT_TRUE (! convolved || engine.isReady());
        ASSERT_TRUE (convolved || ! readyBefore);
    }

    EXPECT_TRUE (engine.waitWhileRebuilding());
    EXPECT_EQ (engine.getResampledLength(), 288000);
    EXPECT_DOUBLE_EQ (engine.getImpulseGain(), expectedNormalisation());
}

TEST (ConvolverEngine, NormalisationEdgeCases)
{
    struct Row
    {
        const char* what;
        float left, right;     // constant sample values of a 100-sample response
        float gain;
        double expectedFactor;
    };

    // Over 100 equal samples the factor is 1 / (10 * value) before bounding. A right channel of
    // 0.07 has energy 0.49 and gives about 1.43; 0.001 gives 100, held at 2; 30 gives 0.0033,
    // raised to 0.005. The last row would compute 1/3, so a result of 0.5 can only be the given
    // gain.
    const Row rows[] = {
        { "louder left decides", 0.05f, 0.02f, -1.0f, 1.0 / std::sqrt (100.0 * (double) (0.05f * 0.05f)) },
        { "silent left gives way to the right", 0.0f, 0.07f, -1.0f, 1.0 / std::sqrt (100.0 * (double) (0.07f * 0.07f)) },
        { "silent response is bounded at 2", 0.0f, 0.0f, -1.0f, 2.0 },
        { "quiet response is bounded at 2", 0.001f, 0.001f, -1.0f, 2.0 },
        { "loud response is bounded at 0.005", 30.0f, 30.0f, -1.0f, 0.005 },
        { "a given gain is used as it is", 0.3f, 0.1f, 0.5f, 0.5 },
    };

    for (const auto& row : rows)
    {
        juce::AudioBuffer<float> response (2, 100);
        for (int i = 0; i < 100; ++i)
        {
            response.setSample (0, i, row.left);
            response.setSample (1, i, row.right);
        }

        mivex::ConvolverEngine engine;
        engine.prepareImpulse (response, 48000.0, 48000.0, 64.0, row.gain);
        EXPECT_NEAR (engine.getImpulseGain(), row.expectedFactor, 1.0e-6 * row.expectedFactor) << row.what;

        juce::AudioBuffer<float> prepared;
        // The static function gets the same arguments as the engine and must return the identical
        // factor, not just a close one.
        const double factor = mivex::ConvolverEngine::prepareResponse (response, 48000.0, 48000.0, row.gain, prepared);
        EXPECT_EQ (factor, engine.getImpulseGain()) << row.what;
        // Source and target rate are equal, so nothing is interpolated and each sample is exactly
        // the input times the factor in float.
        EXPECT_EQ (prepared.getSample (0, 50), row.left * (float) factor) << row.what;
        EXPECT_EQ (prepared.getSample (1, 50), row.right * (float) factor) << row.what;
    }
}

TEST (ConvolverEngine, ResamplerReadsNothingPastTheEnd)
{
    // A source followed by poison: the interpolator must take zeros beyond the end instead.
    const int length = 64;
    // NaN survives any weighted sum, even with a weight of zero, so a single read past the end
    // shows up as a non-finite output.
    std::vector<float> source (length + 64, std::numeric_limits<float>::quiet_NaN());
    std::fill (source.begin(), source.begin() + length, 1.0f);

    // The ratio is source samples per output sample: 2.0 skips through the source, 0.5 doubles its
    // length, and the last value is barely off 1.
    for (double ratio : { 48000.0 / 44100.0, 0.5, 2.0, 1.0 + 1.0e-7 })
    {
        const int outputLength = (int) std::ceil (length / ratio) + 16;   // well past the end
        // Filled with -1, which is neither of the expected values, so a sample that was never
        // written fails the checks for 1 and 0 below.
        std::vector<float> output ((size_t) outputLength, -1.0f);
        // The interpolator carries its history from call to call, so each ratio starts with a new
        // one.
        juce::LagrangeInterpolator interpolator;

        mivex::ConvolverEngine::resampleChannel (interpolator, source.data(), length, output.data(), outputLength, ratio);

        for (int i = 0; i < outputLength; ++i)
        {
            ASSERT_TRUE (std::isfinite (output[(size_t) i])) << ratio << " sample " << i;

            // Interpolating a constant gives the constant (after the start-up of the history),
            // and once the window is past the end only zeros remain.
            const double position = i * ratio;
            if (position >= 4.0 && position <= length - 1.0)
            {
                EXPECT_NEAR (output[(size_t) i], 1.0f, 1.0e-5) << ratio << " sample " << i;
            }

            // Between positions 63 and 68 the window mixes ones with zeros, so there only
            // finiteness is checked.
            if (position >= length + 4.0)
            {
                EXPECT_EQ (output[(size_t) i], 0.0f) << ratio << " sample " << i;
            }
        }
    }
}

TEST (ConvolverEngine, ProcessesNothingUntilReadyAndConvolvesWithTheWetGain)
{
    mivex::ConvolverEngine engine;
    juce::AudioBuffer<float> buffer (2, 64);
    buffer.setSample (0, 0, 1.0f);
    buffer.setSample (1, 3, -0.5f);

    engine.processBlock (buffer, 64);   // not ready: untouched
    EXPECT_EQ (buffer.getSample (0, 0), 1.0f);
    EXPECT_EQ (buffer.getSample (1, 3), -0.5f);

    std::vector<float> left = decayingResponse (3000, 81u), right = decayingResponse (2000, 82u);
    juce::AudioBuffer<float> response (2, 3000);
    // The right response is 1000 samples shorter, and a new AudioBuffer holds undefined memory;
    // its end must be zeroed to match the padded reference.
    response.clear();
    std::copy (left.begin(), left.end(), response.getWritePointer (0));
    std::copy (right.begin(), right.end(), response.getWritePointer (1));
    right.resize (3000, 0.0f);

    // Equal rates and a gain of 1 keep the response as given, so the reference can use the same
    // vectors.
    engine.prepareImpulse (response, 48000.0, 48000.0, 64.0, 1.0f);
    engine.setWetGainTarget (0.5f);   // ramps over 480 samples

    const auto inLeft = randomSignal (1024, 83u), inRight = randomSignal (1024, 84u);
    std::vector<float> outLeft (inLeft), outRight (inRight);

    for (int start = 0; start < 1024; start += 64)
    {
        // The block only refers to these pointers, so processBlock writes its result straight into
        // outLeft and outRight.
        float* channels[] = { outLeft.data() + start, outRight.data() + start };
        juce::AudioBuffer<float> block (channels, 2, 64);
        engine.processBlock (block, 64);
    }

    // Rounding of the transforms, relative to the largest magnitude an output could have.
    auto norm = [] (const std::vector<float>& v) { double e = 0; for (float x : v) e += (double) x * x; return std::sqrt (e); };
    // By the Cauchy-Schwarz inequality, no output sample can exceed the product of the two norms.
    const double toleranceLeft = 1.0e-5 * norm (left) * norm (inLeft);
    const double toleranceRight = 1.0e-5 * norm (right) * norm (inRight);

    for (size_t t = 0; t < 1024; ++t)
    {
        // The smoother's ramp from 1 to 0.5: linear over 480 samples, then settled.
        const double g = t + 1 < 480 ? 1.0 - 0.5 * (double) (t + 1) / 480.0 : 0.5;
        // The ramp runs on across calls: the gain is 0.75 at the 240th sample and settles halfway
        // through the eighth block of 64.
        ASSERT_NEAR (outLeft[t], g * directConvolutionAt (inLeft, left, t), toleranceLeft) << t;
        ASSERT_NEAR (outRight[t], g * directConvolutionAt (inRight, right, t), toleranceRight) << t;
    }
}

TEST (ConvolverEngine, SilentResponsePassesTheInputThroughTheWetGain)
{
    juce::AudioBuffer<float> response (2, 100);
    response.clear();

    mivex::ConvolverEngine engine;
    engine.prepareImpulse (response, 48000.0, 48000.0, 64.0, -1.0f);
    ASSERT_TRUE (engine.isReady());

    juce::AudioBuffer<float> buffer (2, 64);
    for (int i = 0; i < 64; ++i)
    {
        buffer.setSample (0, i, 0.01f * (float) i);
        buffer.setSample (1, i, -0.02f * (float) i);
    }

    engine.processBlock (buffer, 64);

    for (int i = 0; i < 64; ++i)
    {
        // Equality is exact because no wet gain target was set, which leaves the gain at 1, and a
        // convolver with a silent response does not write to its output.
        EXPECT_EQ (buffer.getSample (0, i), 0.01f * (float) i);
        EXPECT_EQ (buffer.getSample (1, i), -0.02f * (float) i);
    }
}

TEST (ConvolverEngine, EnginesAtOneRateShareTheBuiltInSpectraAndFreeThemWithTheLast)
{
    const auto partitionsOf = [] (const mivex::ConvolverEngine& e, int channel)
    {
        // Returns a bare address, which keeps nothing alive; a shared pointer held here would
        // spoil the expiry checks further down.
        return e.getConvolver (channel)->getPartitionedResponse().get();
    };

    auto first = std::make_unique<mivex::ConvolverEngine>();
    auto second = std::make_unique<mivex::ConvolverEngine>();
    mivex::ConvolverEngine otherRate;
    first->loadBuiltInImpulse (48000.0, 256.0, -1.0f);
    // Host blocks of 64 and 256 both lead to tail blocks of 512, so the two engines need the same
    // partitioning although their block sizes differ.
    second->loadBuiltInImpulseInBackground (48000.0, 64.0, -1.0f);
    otherRate.loadBuiltInImpulse (44100.0, 256.0, -1.0f);
    ASSERT_TRUE (second->waitUntilReady (10000));

    for (int channel = 0; channel < 2; ++channel)
    {
        EXPECT_EQ (partitionsOf (*first, channel), partitionsOf (*second, channel));
        EXPECT_NE (partitionsOf (*first, channel), partitionsOf (otherRate, channel));
    }

    EXPECT_NE (partitionsOf (*first, 0), partitionsOf (*first, 1));

    // A response prepared from a buffer of the caller's is its own, never shared.
    mivex::ConvolverEngine own;
    own.prepareImpulse (mivex::ConvolverEngine::builtInResponse (48000.0), 48000.0, 48000.0, 256.0, 1.0f);
    EXPECT_NE (partitionsOf (own, 0), partitionsOf (*first, 0));

    // The spectra go with the last engine that holds them; the next engine builds them again.
    const std::weak_ptr<const mivex::DoubleConvolver::PartitionedResponse> shared (first->getConvolver (0)->getPartitionedResponse());
    // The engines at the other rate and with their own response are still alive here, so the
    // expiry also shows that neither holds the shared spectra.
    first.reset();
    EXPECT_FALSE (shared.expired());
    second.reset();
    EXPECT_TRUE (shared.expired());

    mivex::ConvolverEngine again;
    again.loadBuiltInImpulse (48000.0, 256.0, -1.0f);
    ASSERT_TRUE (again.isReady());
    // The address proves nothing here, as freed memory may be reused, so the length is checked. It
    // may be below 288000 because a near-silent end is trimmed.
    EXPECT_GT (again.getConvolver (0)->getResponseLength(), 200000);
}

TEST (ConvolverEngine, EnginesPreparingAtOnceBuildTheSharedSpectraOnce)
{
    std::vector<std::unique_ptr<mivex::ConvolverEngine>> engines;

    for (int i = 0; i < 6; ++i)
    {
        engines.push_back (std::make_unique<mivex::ConvolverEngine>());
        // All six loads are requested before any is waited for, so later ones can arrive while the
        // first is still pending.
        engines.back()->loadBuiltInImpulseInBackground (96000.0, 128.0, -1.0f);
    }

    for (auto& engine : engines)
        ASSERT_TRUE (engine->waitUntilReady (20000));

    for (auto& engine : engines)
        for (int channel = 0; channel < 2; ++channel)
            EXPECT_EQ (engine->getConvolver (channel)->getPartitionedResponse(),
                       engines.front()->getConvolver (channel)->getPartitionedResponse());
}
