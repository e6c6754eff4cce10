#include "support/ProcessorHarness.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace mivex
{
namespace
{
    constexpr double fs = 48000.0;
    constexpr int blockSize = 512;

    // Once a second, a 100 ms burst of a 1 kHz sine at half scale, then silence.
    float burst (int n)
    {
        return (n % (int) fs) < (int) (0.1 * fs) ? 0.5f * (float) std::sin (2.0 * 3.14159265358979 * 1000.0 / fs * n) : 0.0f;
    }

    /** The render's chain and effects on the bursts (the sequencer adds nothing while off), with
        every effect off except the given one. */
    std::vector<float> renderBursts (const char* enabledEffect, std::initializer_list<std::pair<const char*, float>> settings = {})
    {
        test::ProcessorHarness harness (fs, blockSize);
        for (auto* id : { "EchoEnable", "OctaveEnable", "PhaserEnable", "SpringEnable" })
            harness.setParameter (id, 0.0f);
        if (enabledEffect != nullptr)
            harness.setParameter (enabledEffect, 1.0f);
        for (const auto& [id, value] : settings)
            harness.setParameter (id, value);
        harness.renderBlock (blockSize);   // takes the parameters over

        std::vector<float> out;
        juce::AudioBuffer<float> buffer (2, blockSize);
        for (int n = 0; n < (int) (3 * fs); n += blockSize)
        {
            for (int i = 0; i < blockSize; ++i)
                buffer.setSample (0, i, burst (n + i)), buffer.setSample (1, i, burst (n + i));
            harness.processor->renderBlock (buffer, blockSize);
            for (int i = 0; i < blockSize; ++i)
                out.push_back (buffer.getSample (0, i));
        }
        return out;
    }

    // RMS over the given stretch of every second after the first.
    double rmsInEverySecond (const std::vector<float>& x, double from, double to)
    {
        double sum = 0.0;
        int count = 0;
        for (int s = 1; s < 3; ++s)
            for (int i = (int) ((s + from) * fs); i < (int) ((s + to) * fs); ++i, ++count)
                sum += (double) x[(size_t) i] * x[(size_t) i];
        return std::sqrt (sum / count);
    }
}

TEST (ProcessorEffectsRender, EachEnableBringsItsEffectIntoTheRender)
{
    const auto dry = renderBursts (nullptr);
    const double dryBurst = rmsInEverySecond (dry, 0.0, 0.1);
    EXPECT_GT (dryBurst, 0.2);
    EXPECT_LT (rmsInEverySecond (dry, 0.2, 0.9), 1.0e-3);

    // The echo's default is an eighth note at its fixed tempo, 0.25 s.
    const auto echo = renderBursts ("EchoEnable");
    EXPECT_GT (rmsInEverySecond (echo, 0.26, 0.34), 0.3 * dryBurst);

    // The octave filter's default band, 31.5 Hz, at full mix leaves little of 1 kHz (the burst's
    // edges still ring in the band); the 1000 band keeps it.
    const auto lowBand = renderBursts ("OctaveEnable");
    EXPECT_LT (rmsInEverySecond (lowBand, 0.02, 0.1), 0.25 * dryBurst);
    const auto kiloBand = renderBursts ("OctaveEnable", { { "OctaveFrequency", 5.0f / 9.0f } });
    EXPECT_GT (rmsInEverySecond (kiloBand, 0.02, 0.1), 0.5 * dryBurst);

    // The phaser at its default mix adds the swept all-pass chain to the dry signal.
    const auto phaser = renderBursts ("PhaserEnable");
    double difference = 0.0;
    for (size_t i = 0; i < dry.size(); ++i)
        difference += (double) (phaser[i] - dry[i]) * (phaser[i] - dry[i]);
    EXPECT_GT (std::sqrt (difference / (double) dry.size()), 0.05);

    for (const auto* out : { &echo, &lowBand, &kiloBand, &phaser })
        for (const float x : *out)
            ASSERT_LT (std::abs (x), 1.0f);
}

} // namespace mivex
