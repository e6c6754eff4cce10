#include "core/banks/PulseBankLoader.h"
#include "support/RenderMeasures.h"
#include "support/TestAudioFiles.h"

#include <gtest/gtest.h>

#include <cmath>

namespace mivex
{
namespace
{
    using test::VoiceRender;

    constexpr double twoPi = 6.283185307179586;

    /** A bank of one sine file recorded at fileRate, read the way the bank loader reads banks. */
    void loadSineBank (VoiceRender& render, const juce::File& folder, double hz, double fileRate, double seconds = 1.0)
    {
        std::vector<float> sine ((size_t) (seconds * fileRate));
        for (size_t i = 0; i < sine.size(); ++i)
            sine[i] = (float) (0.8 * std::sin (twoPi * hz * (double) i / fileRate));

        const auto file = folder.getChildFile ("sine" + juce::String ((int) fileRate) + ".wav");
        ASSERT_TRUE (test::writeAudioFile (file, test::AudioFileKind::wav, { sine }, fileRate));

        SampleBank bank;
        for (int k = 0; k < SampleBank::maxSamples; ++k)
            bank.samplePaths.add (file.getFullPathName());

        juce::AudioFormatManager formats;
        formats.registerBasicFormats();
        PulseBankLoader::readBank (bank, *render.slots, formats);
        render.harness.processor->voice.setSampleSlots (render.slots.get());
    }

    /** One pulse a second from the first sample on, free running, with no noise. */
    void playOnePulseASecond (VoiceRender& render)
    {
        render.harness.setParameter ("Pattern", 5.0f / 7.0f);    // a pulse on every step
        render.harness.setParameter ("NoiseVolume", 0.0f);
        render.harness.setParameter ("SequencerSync", 0.0f);
        render.harness.setParameter ("SequencerRate", 0.0f);     // 1 step per second
        render.harness.setParameter ("SequencerEnable", 1.0f);
    }
}

// A 1 kHz sine recorded at 48 or 44.1 kHz plays at 1 kHz at every host rate, and Pulse Pitch moves
// it by the semitones its text shows.
TEST (SoundAtEveryRate, PulseSamplesPlayAtTheirRecordedPitch)
{
    struct Row { double fileRate; double hostRate; const char* pitchText; double semitones; };
    const Row rows[] {
        { 48000.0, 44100.0, "0", 0.0 },   { 48000.0, 48000.0, "0", 0.0 }, { 48000.0, 96000.0, "0", 0.0 },
        { 48000.0, 192000.0, "0", 0.0 },  { 44100.0, 44100.0, "0", 0.0 }, { 44100.0, 48000.0, "0", 0.0 },
        { 44100.0, 96000.0, "0", 0.0 },   { 44100.0, 192000.0, "0", 0.0 },
        { 48000.0, 96000.0, "12", 12.0 }, { 48000.0, 44100.0, "-7", -7.0 }, { 44100.0, 192000.0, "5.5", 5.5 },
    };

    for (const auto& row : rows)
    {
        VoiceRender render (row.hostRate, 512);
        loadSineBank (render, render.harness.root.documents(), 1000.0, row.fileRate);
        playOnePulseASecond (render);
        render.type ("PulsePitch", row.pitchText);

        const auto out = render.play ((long long) (0.5 * row.hostRate));
        const double expected = 1000.0 * std::pow (2.0, row.semitones / 12.0);
        const double measured = test::zeroCrossingFrequency (out, (long long) (0.05 * row.hostRate),
                                                             (long long) (0.45 * row.hostRate), row.hostRate);

        EXPECT_NEAR (test::cents (measured, expected), 0.0, 1.0)
            << row.fileRate << " Hz file at " << row.hostRate << " Hz, " << row.pitchText << " st: " << measured << " Hz";
    }
}

// The same bank through each effect: the level of the render does not depend on the host's rate.
TEST (SoundAtEveryRate, EffectLevelsDoNotDependOnTheSampleRate)
{
    struct Setting { const char* id; float value; };
    struct Row { const char* effect; std::vector<Setting> settings; };
    const Row rows[] {
        { "dry", {} },
        // No feedback: echoes of echoes, shifted by the random time wobble, would add up differently on every run.
        { "echo", { { "EchoEnable", 1.0f }, { "EchoMix", 1.0f }, { "EchoSync", 0.0f }, { "EchoRate", 0.9f }, { "EchoFeedback", 0.0f } } },
        { "octave", { { "OctaveEnable", 1.0f }, { "OctaveMix", 1.0f }, { "OctaveFrequency", 5.0f / 9.0f } } },
        { "phaser", { { "PhaserEnable", 1.0f }, { "PhaserMix", 1.0f } } },
        { "spring", { { "SpringEnable", 1.0f }, { "SpringMix", 1.0f } } },
    };

    for (const auto& row : rows)
    {
        double reference = 0.0;

        for (const double hostRate : { 48000.0, 44100.0, 96000.0 })
        {
            VoiceRender render (hostRate, 512);
            loadSineBank (render, render.harness.root.documents(), 1400.0, 48000.0);
            playOnePulseASecond (render);

            for (const auto& s : row.settings)
                render.harness.setParameter (s.id, s.value);

            // Long enough that the echo's random level wobble (a new level about three times a second) averages out.
            const auto out = render.play ((long long) (6.0 * hostRate));
            const double level = test::rmsOf (out, (long long) (0.1 * hostRate), (long long) out.size());

            if (hostRate == 48000.0)
                reference = level;
            else
                EXPECT_NEAR (test::decibels (level / reference), 0.0, 0.5) << row.effect << " at " << hostRate;
        }
    }
}

// The noise lane of the default pattern, alone: its level and its low end are the same at every
// rate (its top octave, a sample-and-hold clocked at 20 kHz, aliases a little differently).
TEST (SoundAtEveryRate, NoiseLevelsDoNotDependOnTheSampleRate)
{
    // Four one-pole low-passes at 300 Hz, matched to the rate: the low end of the noise.
    const auto lowEnd = [] (const std::vector<float>& x, double fs)
    {
        const double a = std::exp (-twoPi * 300.0 / fs);
        double s[4] {};
        std::vector<float> y (x.size());
        for (size_t i = 0; i < x.size(); ++i)
        {
            double v = x[i];
            for (auto& state : s)
                v = state = a * state + (1.0 - a) * v;
            y[i] = (float) v;
        }
        return y;
    };

    double referenceLevel = 0.0, referenceLowEnd = 0.0;

    for (const double hostRate : { 48000.0, 44100.0, 96000.0 })
    {
        test::ProcessorHarness harness (hostRate, 512);
        harness.setParameter ("PulseVolume", 0.0f);
        harness.setParameter ("SequencerEnable", 1.0f);

        std::vector<float> out;
        for (int b = 0; b < (int) (4.0 * hostRate / 512); ++b)
        {
            const auto& block = harness.renderBlock (512);
            out.insert (out.end(), block.getReadPointer (0), block.getReadPointer (0) + 512);
        }

        const auto from = (long long) (0.2 * hostRate), to = (long long) out.size();
        const double level = test::rmsOf (out, from, to);
        const double low = test::rmsOf (lowEnd (out, hostRate), from, to);

        if (hostRate == 48000.0)
        {
            referenceLevel = level;
            referenceLowEnd = low;
        }
        else
        {
            EXPECT_NEAR (test::decibels (level / referenceLevel), 0.0, 1.0) << hostRate;
            EXPECT_NEAR (test::decibels (low / referenceLowEnd), 0.0, 1.0) << hostRate;
        }
    }
}

} // namespace mivex
