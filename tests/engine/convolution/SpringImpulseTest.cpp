#include "engine/convolution/RealFFT.h"
#include "support/SpringImpulseFile.h"
#include "tools/springir/SpringImpulseDesign.h"

#include <gtest/gtest.h>

#include <cmath>

using mivex::test::SpringImpulseFile;

TEST (SpringImpulse, IsACanonicalStereo24BitWavOfSixSeconds)
{
    const SpringImpulseFile wav;

    ASSERT_EQ (wav.size, 1728044u);
    EXPECT_EQ (wav.text (0), "RIFF");
    EXPECT_EQ (wav.u32 (4), 1728036u);
    EXPECT_EQ (wav.text (8), "WAVE");
    EXPECT_EQ (wav.text (12), "fmt ");
    EXPECT_EQ (wav.u32 (16), 16u);
    EXPECT_EQ (wav.u16 (20), 1);          // linear PCM
    EXPECT_EQ (wav.u16 (22), 2);          // channels
    EXPECT_EQ (wav.u32 (24), 48000u);
    EXPECT_EQ (wav.u32 (28), 288000u);    // byte rate
    EXPECT_EQ (wav.u16 (32), 6);          // block align
    EXPECT_EQ (wav.u16 (34), 24);
    EXPECT_EQ (wav.text (36), "data");
    EXPECT_EQ (wav.u32 (40), 1728000u);
    EXPECT_EQ (wav.frames(), 288000u);
}

TEST (SpringImpulse, LeftIsLouderAndBothAreZeroMean)
{
    const SpringImpulseFile wav;
    double energy[2] {};

    for (int c = 0; c < 2; ++c)
    {
        int64_t sum = 0;

        for (size_t n = 0; n < wav.frames(); ++n)
        {
            sum += wav.sample (c, n);
            energy[c] += (double) wav.value (c, n) * wav.value (c, n);
        }

        EXPECT_EQ (sum, 0) << "channel " << c;
    }

    EXPECT_GT (energy[0], energy[1]);
}

TEST (SpringImpulse, EachChannelHasTheEnergyItsGeneratorScaledItTo)
{
    // The generator scales each channel to exactly its design energy E, then rounds it to 24 bits.
    // Every sample is then off by d = 2.5 steps at most (half a step of rounding, one of the
    // zero-sum correction, one for another maths library), so by Cauchy-Schwarz the file's sum of
    // squares is E within 2 sqrt (E N) d + N d^2.
    const SpringImpulseFile wav;
    const double n = (double) wav.frames(), d = 2.5 / 8388608.0;

    for (int c = 0; c < 2; ++c)
    {
        double energy = 0.0;
        for (size_t i = 0; i < wav.frames(); ++i)
            energy += (double) wav.value (c, i) * wav.value (c, i);

        const double designed = mivex::springir::channelEnergy[c];
        EXPECT_NEAR (energy, designed, 2.0 * std::sqrt (designed * n) * d + n * d * d) << "channel " << c;
    }
}

TEST (SpringImpulse, StartsAtOnceAndEndsInExactSilence)
{
    const SpringImpulseFile wav;

    for (int c = 0; c < 2; ++c)
    {
        EXPECT_NE (wav.sample (c, 0), 0) << "channel " << c;

        double early = 0.0, total = 0.0;
        for (size_t n = 0; n < wav.frames(); ++n)
        {
            const double v = (double) wav.value (c, n) * wav.value (c, n);
            total += v;
            early += n < 480 ? v : 0.0;
        }

        // Within the first 10 ms, but not all of it: the rest rings for seconds.
        EXPECT_GT (early / total, 0.02);
        EXPECT_LT (early / total, 0.5);

        // Half the energy is gone after a fraction of a second, but not all of it within one.
        double running = 0.0;
        size_t half = 0;
        while (running < 0.5 * total)
            running += (double) wav.value (c, half) * wav.value (c, half), ++half;
        EXPECT_GT (half, 480u);
        EXPECT_LT (half, 48000u);

        double afterTwoSeconds = 0.0;
        for (size_t n = 96000; n < wav.frames(); ++n)
            afterTwoSeconds += (double) wav.value (c, n) * wav.value (c, n);
        EXPECT_GT (afterTwoSeconds / total, 1.0e-4);   // still ringing, about 35 dB down

        for (size_t n = wav.frames() - 2400; n < wav.frames(); ++n)
            ASSERT_EQ (wav.sample (c, n), 0) << "channel " << c << " frame " << n;
    }
}

TEST (SpringImpulse, IsBandLimitedWellBelowTheResamplersNyquist)
{
    // Resampled to 44.1 kHz without an anti-alias filter: nothing may sit above 20 kHz.
    const SpringImpulseFile wav;
    const int n = 8192;
    mivex::RealFFT fft;
    fft.init (n);
    std::vector<float> frame ((size_t) n), re ((size_t) n / 2 + 1), im ((size_t) n / 2 + 1);

    for (int c = 0; c < 2; ++c)
    {
        double all = 0.0, above = 0.0;

        for (size_t start = 0; start + (size_t) n <= 96000; start += (size_t) n / 2)
        {
            for (int j = 0; j < n; ++j)
                frame[(size_t) j] = wav.value (c, start + (size_t) j) * (float) (0.5 - 0.5 * std::cos (2.0 * 3.141592653589793 * j / n));

            fft.fft (frame.data(), re.data(), im.data());

            for (int k = 0; k <= n / 2; ++k)
            {
                const double power = (double) re[(size_t) k] * re[(size_t) k] + (double) im[(size_t) k] * im[(size_t) k];
                all += power;
                above += k * 48000.0 / n >= 20000.0 ? power : 0.0;
            }
        }

        EXPECT_LT (above / all, 1.0e-9) << "channel " << c;
    }
}
