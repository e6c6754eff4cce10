// "Bypass" off takes an instrument out of the mix: the output fades to silence over the bypass
// ramps (20 ms after prepareToPlay) and stays silent; on again, it fades back in.
#include "support/ProcessorHarness.h"

#include <gtest/gtest.h>

namespace
{
using namespace mivex::test;

/** A steady sound: every slot holds a 1 kHz square wave, pattern 6 pulses on every step. */
struct SteadySound
{
    explicit SteadySound (ProcessorHarness& h) : harness (h)
    {
        for (auto& slot : slots->samples)
            for (int i = 0; i < mivex::PulseSampleSlots::slotLength; ++i)
                slot.data()[i] = (i / 24) % 2 == 0 ? 0.5f : -0.5f;

        harness.setParameter ("Pattern", 5.0f / 7.0f);
        harness.setParameter ("NoiseVolume", 0.0f);
        harness.setParameter ("PulseVolume", 0.5f);
        harness.setParameter ("SequencerVolume", 1.0f);
        harness.setParameter ("SequencerEnable", 1.0f);
        harness.renderBlock (16);
        harness.processor->voice.setSampleSlots (slots.get());
        harness.processor->parametersChanged = true;
    }

    ~SteadySound() { harness.processor->voice.setSampleSlots (nullptr); }

    ProcessorHarness& harness;
    std::unique_ptr<mivex::PulseSampleSlots> slots = std::make_unique<mivex::PulseSampleSlots>();
};

float peak (const juce::AudioBuffer<float>& buffer, int start, int length)
{
    return juce::jmax (buffer.getMagnitude (0, start, length), buffer.getMagnitude (1, start, length));
}

TEST (Bypass, TheFadeIsTheLinearRampOverTwentyMilliseconds)
{
    ProcessorHarness harness (48000.0, 256);
    auto& p = *harness.processor;

    juce::AudioBuffer<float> ones (2, 2000);
    auto fill = [&ones]
    {
        for (int ch = 0; ch < 2; ++ch)
            juce::FloatVectorOperations::fill (ones.getWritePointer (ch), 1.0f, ones.getNumSamples());
    };

    fill();
    p.applyBypassFade (ones, 2000);           // processing: unchanged
    EXPECT_EQ (ones.getSample (1, 1999), 1.0f);

    p.setBypassed (true);
    fill();
    p.applyBypassFade (ones, 2000);
    for (int i = 0; i < 960; ++i)
        ASSERT_NEAR (ones.getSample (1, i), 1.0f - (float) i / 960.0f, 1.0e-4f) << i;
    for (int i = 961; i < 2000; ++i)
        ASSERT_EQ (ones.getSample (0, i), 0.0f) << i;

    p.setBypassed (false);
    fill();
    p.applyBypassFade (ones, 2000);
    for (int i = 0; i < 960; ++i)
        ASSERT_NEAR (ones.getSample (0, i), (float) i / 960.0f, 1.0e-4f) << i;
    EXPECT_EQ (ones.getSample (0, 1999), 1.0f);
}

TEST (Bypass, OffFadesToSilenceAndOnFadesBack)
{
    constexpr double rate = 48000.0;
    constexpr int block = 480;                 // 10 ms; the fades take 20 ms = 960 samples
    ProcessorHarness harness (rate, block);
    const SteadySound sound (harness);

    for (int b = 0; b < 20; ++b)
        harness.renderBlock (block);
    ASSERT_GT (peak (harness.renderBlock (block), 0, block), 0.01f) << "the test sound plays";

    harness.setParameter ("Bypass", 0.0f);

    // The first block of the fade still sounds, falling; after 20 ms nothing is heard.
    const auto& first = harness.renderBlock (block);
    EXPECT_GT (peak (first, 0, 48), 0.0f);
    harness.renderBlock (block);

    // The ramp's single-precision steps may end a rounding error above zero for one sample.
    EXPECT_LT (peak (harness.renderBlock (block), 0, block), 1.0e-5f);
    for (int b = 0; b < 10; ++b)
        EXPECT_EQ (peak (harness.renderBlock (block), 0, block), 0.0f) << b;

    harness.setParameter ("Bypass", 1.0f);
    const auto& fadeIn = harness.renderBlock (block);
    EXPECT_LT (peak (fadeIn, 0, 48), peak (fadeIn, block - 48, 48)) << "the sound comes back gradually";

    float after = 0.0f;
    for (int b = 0; b < 4; ++b)
        after = juce::jmax (after, peak (harness.renderBlock (block), 0, block));
    EXPECT_GT (after, 0.01f);
}

} // namespace
