#include "support/RenderMeasures.h"
#include "support/NoteNames.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace mivex
{
namespace
{
    using test::VoiceRender;

    constexpr double rate = 48000.0;

    using test::wholeNotesOfName;

    const char* const noteNames[] { "64 BARS", "32 BARS", "16 BARS", "8 BARS", "4 BARS", "3 BARS", "2 BARS", "1 BAR",
                                    "1/2D", "1/1T", "1/2", "1/4D", "1/2T", "1/4", "1/8D", "1/4T", "1/8", "1/16D",
                                    "1/8T", "1/16", "1/32D", "1/16T", "1/32", "1/64D", "1/32T", "1/64" };
}

// Host-locked steps of each note name typed into the host's field: the steps that begin at beat
// positions 3 x length and 4 x length (the host jumps to just before each, as a long note needs)
// must begin on the samples where the host's position reaches them, and so lie one note apart.
TEST (NoteLengths, EveryNameTypedThroughTheHostPlaysItsOwnLength)
{
    for (const double bpm : { 120.0, 97.0 })
    {
        for (const auto* name : noteNames)
        {
            VoiceRender render (rate, 480);
            render.useClicks();
            render.harness.setParameter ("Pattern", 5.0f / 7.0f);    // pattern 6: a pulse on every step
            render.harness.setParameter ("NoiseVolume", 0.0f);
            render.harness.setParameter ("SequencerSync", 1.0f);
            render.harness.setParameter ("SequencerTrigger", 1.0f);
            render.harness.setParameter ("SequencerEnable", 1.0f);
            render.type ("SequencerRate", name);
            render.harness.playHead.bpm = bpm;
            render.harness.playHead.playing = true;

            const double quarters = wholeNotesOfName (name) * 4.0;
            const double quartersPerSample = bpm / 60.0 / rate;
            // The window starts 50 ms before a step, or less than half a step for the short notes.
            const double stepSamples = quarters / quartersPerSample;
            const double leadSamples = std::floor (std::min (0.05 * rate, 0.4 * stepSamples));
            const double lead = leadSamples * quartersPerSample;
            const auto window = (long long) (2.0 * leadSamples);

            double stepSample[2] {};

            for (int k = 3; k <= 4; ++k)
            {
                const double boundary = k * quarters;
                const double start = boundary - lead;
                const auto out = render.play (window, { 480 }, start);

                // A jump into another step starts that one at the window's first sample; the step
                // looked for is the only onset after it.
                auto onsets = test::onsetsOf (out, 0.02f, (long long) (leadSamples / 2.0));
                onsets.erase (std::remove_if (onsets.begin(), onsets.end(), [&] (long long i) { return i < leadSamples / 2.0; }),
                              onsets.end());
                ASSERT_EQ (onsets.size(), 1u) << name << " at " << bpm << " bpm, step " << k;

                // Sample i plays the position start + (i + 1) samples.
                const auto expected = (long long) std::ceil ((boundary - start) / quartersPerSample) - 1;
                EXPECT_LE (std::llabs (onsets[0] - expected), 1) << name << " at " << bpm << " bpm, step " << k;

                stepSample[k - 3] = start / quartersPerSample + (double) onsets[0];
            }

            const double noteSamples = quarters * 60.0 / bpm * rate;
            EXPECT_NEAR (stepSample[1] - stepSample[0], noteSamples, 1.5) << name << " at " << bpm << " bpm";
        }
    }
}

} // namespace mivex
