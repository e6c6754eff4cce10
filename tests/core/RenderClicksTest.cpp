// Renders through the processor, measured for clicks: the largest second difference around an
// event over its median elsewhere (support/ClickMeasure.h), on pulses of a sine.

#include "support/ClickMeasure.h"
#include "support/RenderMeasures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace mivex
{
namespace
{
    using test::clickRatio;
    using test::EventSpan;
    using test::VoiceRender;

    void fillWithSine (VoiceRender& render, double hz)
    {
        const auto sine = test::slotSine (hz);
        for (auto& slot : render.slots->samples)
            std::copy (sine.begin(), sine.end(), slot.data());
        render.harness.processor->voice.setSampleSlots (render.slots.get());
    }

    /** A pulse on every step, free running, no noise, the sequencer at full volume. */
    void playPulsesOnEveryStep (VoiceRender& render, const juce::String& stepsPerSecond)
    {
        render.harness.setParameter ("Pattern", 5.0f / 7.0f);
        render.harness.setParameter ("NoiseVolume", 0.0f);
        render.harness.setParameter ("PulseVolume", 0.5f);   // a sine of 0.125, far below the output stage's knee
        render.harness.setParameter ("SequencerVolume", 1.0f);
        render.harness.setParameter ("SequencerSync", 0.0f);
        render.type ("SequencerRate", stepsPerSecond);
        render.harness.setParameter ("SequencerEnable", 1.0f);
    }
}

// A pulse that plays to its slot's end fades out over the last 3 ms of output at every pitch and
// rate. The slots hold a sine that the pitch raises to 498.5 Hz (at the 7976 Hz that +36 makes of
// a 997 Hz sine, the tone's own curvature hides a fade of any length from this measure), and each
// step is a fifteenth longer than the pulse, so that every pulse ends on its own before the next.
TEST (RenderClicks, APulseEndsWithoutAClickAtEveryPitchAndRate)
{
    struct Row { double rate; int semitones; const char* stepsPerSecond; };
    const Row rows[] = {
        { 48000.0, 36, "7.5" }, { 96000.0, 36, "7.5" }, { 44100.0, 36, "7.5" },
        { 48000.0, 24, "3.75" }, { 96000.0, 12, "1.875" },
    };

    for (const auto& row : rows)
    {
        VoiceRender render (row.rate, 256);
        const double speed = std::pow (2.0, row.semitones / 12.0);
        fillWithSine (render, 498.5 / speed);
        playPulsesOnEveryStep (render, row.stepsPerSecond);
        render.type ("PulsePitch", juce::String (row.semitones));

        const auto out = render.play ((long long) (1.2 * row.rate), { 256 });
        const double samplesPerStep = render.harness.processor->voice.samplesPerStep;
        const double pulseLength = row.rate / speed;           // a whole slot, sped up
        ASSERT_NEAR (samplesPerStep, pulseLength * 16.0 / 15.0, 1.0);

        std::vector<EventSpan> ends;
        for (double start = 0.0; start + pulseLength + 64.0 < (double) out.size(); start += samplesPerStep)
        {
            const auto end = (long long) (start + pulseLength);
            ends.push_back ({ end - (long long) (0.004 * row.rate), end + 64 });
        }

        EXPECT_LE (clickRatio (out, ends), 3.0) << row.rate << " Hz, +" << row.semitones << " st";
    }
}

// The routing window's order changes while the echo and the spring sound, between blocks as the
// render takes it, after the first order has played for over a second. The sine's steps (its
// restarts) fall at whole seconds, the echo's repeats of them a quarter second later; the change
// falls at 1.15 s, and the echo's repeat of it, where a jump that the echo had taken into its
// memory would come back, at 1.4 s.
TEST (RenderClicks, AReorderedChainFadesIntoTheNewOrder)
{
    using E = EffectSlot;
    const EffectOrder springFirst { E::spring, E::octaveFilter, E::phaser, E::echo };
    constexpr int blockSize = 256, change = 216, echoDelayBlocks = 47;

    // Fully wet, the echo's repeat of the change is where the new order's own sound first comes
    // back through the echo, up to five times louder than the dry sine it repeated until then:
    // a swell of the music, so only the change itself is measured there.
    struct Row { float mix; EffectOrder from, to; bool echoOfTheChange; };
    const Row rows[] = {
        { 0.75f, defaultEffectOrder, springFirst, true }, { 0.75f, springFirst, defaultEffectOrder, true },
        { 1.0f, defaultEffectOrder, springFirst, false }, { 1.0f, springFirst, defaultEffectOrder, false },
    };

    for (const auto& row : rows)
    {
        VoiceRender render (48000.0, blockSize);
        fillWithSine (render, 997.0);
        playPulsesOnEveryStep (render, "1");
        for (auto* id : { "EchoEnable", "SpringEnable" })
            render.harness.setParameter (id, 1.0f);
        render.harness.setParameter ("EchoMix", row.mix);
        render.harness.setParameter ("SpringMix", row.mix);

        auto& p = *render.harness.processor;
        p.requestedEffectOrder = packEffectOrder (row.from);
        std::vector<float> out;
        for (int b = 0; b < change + echoDelayBlocks + 8; ++b)
        {
            if (b == change)
                p.requestedEffectOrder = packEffectOrder (row.to);

            const auto block = render.play (blockSize, { blockSize });
            out.insert (out.end(), block.begin(), block.end());
        }

        // Each against the 50 ms either side of it: the echo's repeat beats with the dry sine, and
        // the two orders need not sound as loud.
        const auto blocks = [] (int first, int count) { return EventSpan { first * blockSize - 4, (first + count) * blockSize }; };
        const auto context = (long long) (0.05 * 48000.0);
        const auto where = "Mix " + std::to_string (row.mix) + (row.from == springFirst ? ", from spring first" : ", from echo first");

        EXPECT_LE (clickRatio (out, blocks (change, 2), context), 3.0) << where;
        if (row.echoOfTheChange)
        {
            EXPECT_LE (clickRatio (out, blocks (change + echoDelayBlocks - 1, 4), context), 3.0) << where << ", the echo's repeat";
        }
    }
}

} // namespace mivex
