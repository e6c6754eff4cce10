/*
 * Measures the impulse response of a copy of the processor's DC filter and compares it, as a
 * complex value at each frequency, with the analogue prototype mapped by the bilinear transform.
 */
#include "support/FrequencyResponse.h"
#include "support/ProcessorHarness.h"

#include <gtest/gtest.h>

#include <vector>

namespace mivex
{

TEST (ProcessorCharacterChain, DcHighPassIsTheSecondOrderHighPassAtFifteenPointNineHertz)
{
    constexpr double cutoff = 15.9, q = 0.707;

    for (const double fs : { 44100.0, 48000.0, 96000.0 })
    {
        test::ProcessorHarness harness (fs, 256);

        // A copy of the processor's filter as prepared; silence first lets its first glide run out.
        BiquadFilter filter = harness.processor->dcBlocker;
        std::vector<float> silence ((size_t) (0.05 * fs)), silenceR (silence.size());
        filter.process (silence.data(), silenceR.data(), (int) silence.size());

        // Two seconds hold the whole response: its envelope falls with a time constant of about 2
        // x 0.707 / (2 pi x 15.9), or 14 ms.
        std::vector<float> left ((size_t) (2.0 * fs)), right (left.size());
        left[0] = right[0] = 1.0f;
        filter.process (left.data(), right.data(), (int) left.size());
        const auto h = test::withoutDecayedTail (left);
        EXPECT_EQ (left, right);

        for (const double f : test::logSpacedFrequencies (1.0 / fs, 20000.0 / fs, 16))
        {
            const auto s = test::bilinearS (f, cutoff / fs);
            const auto expected = s * s / (s * s + s / q + 1.0);
            const auto measured = test::responseAt (h, f);
            // The absolute part of the tolerance carries the lowest frequencies, where the
            // expected gain is about (1 / 15.9) squared, or 0.004.
            EXPECT_LT (std::abs (measured - expected), 1.0e-4 * std::abs (expected) + 1.0e-6)
                << fs << " Hz at " << f * fs << " Hz: measured " << measured << " expected " << expected;
        }
    }
}

} // namespace mivex
