// Host automation rendered through the built MIVEX.so as a host sends it, one value per
// 256-sample block, on a bank of 997 Hz sines with the pulse on every step. Switching the
// sequencer back on and sweeping Echo Mix or Phaser Mix across the middle must stay as smooth as
// the sine around them (a clean sweep reads 1.4 to 2.6 by the click measure).

#include "hosting/PluginModule.h"
#include "support/ClickMeasure.h"
#include "support/TemporaryHome.h"
#include "support/TestAudioFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

namespace mivex::test
{
namespace
{
    constexpr double sampleRate = 48000.0;
    constexpr int blockSize = 256;

    /** One bank of eight 997 Hz sines in the plug-in's samples folder under the temporary HOME,
        written before the plug-in is loaded, so its first instance finds it. */
    class SineBankEnvironment : public ::testing::Environment
    {
    public:
        void SetUp() override
        {
            const char* home = std::getenv ("HOME");
            ASSERT_NE (home, nullptr);
            const auto bank = juce::File (home).getChildFile ("Documents/Zentavo/Samples/MIVEX/Sines");

            for (int k = 1; k <= 8; ++k)
                ASSERT_TRUE (writeAudioFile (bank.getChildFile ("0" + juce::String (k) + " Sine.wav"), AudioFileKind::wav,
                                             { slotSine (997.0) }));
        }
    };

    const auto* const temporaryHome = ::testing::AddGlobalTestEnvironment (new TemporaryHomeEnvironment());
    const auto* const sineBank = ::testing::AddGlobalTestEnvironment (new SineBankEnvironment());

    hosting::PluginModule* deliverable()
    {
        static std::unique_ptr<hosting::PluginModule> module;
        if (module == nullptr)
        {
            std::string error;
            module = hosting::openPluginModule (hosting::PluginFormat::vst2, MIVEX_VST2_PATH, error);
            if (module == nullptr)
                ADD_FAILURE() << error;
        }
        return module.get();
    }

    using Setting = std::pair<const char*, float>;

    /** The blocks [first, last] as a span of samples. */
    EventSpan blocks (int first, int last) { return { (long long) first * blockSize, (long long) (last + 1) * blockSize }; }

    /** A value that the host sends with the block of that number. */
    struct Automation
    {
        int block;
        const char* id;
        float value;
    };

    /** The sequencer alone on the sine bank: one step a second, a pulse on every step (a single
        step whose pulse is on), no noise, every effect off unless the settings say otherwise. */
    const std::vector<Setting> sinesOnEveryStep {
        { "SequencerEnable", 1.0f }, { "SequencerSync", 0.0f }, { "SequencerRate", 0.0f },
        { "SequencerLength", 0.0f }, { "Pattern", 0.0f }, { "SequencerVolume", 1.0f },
        { "PulseVolume", 0.7f }, { "NoiseVolume", 0.0f },
        { "EchoEnable", 0.0f }, { "OctaveEnable", 0.0f }, { "PhaserEnable", 0.0f }, { "SpringEnable", 0.0f },
    };

    /** Renders numBlocks through a fresh instance; returns the left channel. */
    std::vector<float> render (const std::vector<Setting>& settings, const std::vector<Automation>& automation, int numBlocks)
    {
        std::vector<float> out;
        auto* module = deliverable();
        if (module == nullptr)
            return out;

        std::string error;
        auto session = module->createSession (error);
        if (session == nullptr)
        {
            ADD_FAILURE() << error;
            return out;
        }

        const auto set = [&session] (const char* id, float value)
        {
            const int index = session->findParameter (id);
            ASSERT_GE (index, 0) << id;
            session->setParameter (index, value);
        };

        for (const auto& [id, value] : sinesOnEveryStep)
            set (id, value);
        for (const auto& [id, value] : settings)
            set (id, value);

        if (! session->prepare (sampleRate, blockSize, error))
        {
            ADD_FAILURE() << error;
            return out;
        }

        std::vector<float> left (blockSize), right (blockSize);
        float* outputs[] = { left.data(), right.data() };

        for (int b = 0; b < numBlocks; ++b)
        {
            for (const auto& a : automation)
                if (a.block == b)
                    set (a.id, a.value);

            hosting::ProcessBlock block;
            block.outputs = outputs;
            block.numOutputs = 2;
            block.numFrames = blockSize;
            session->process (block);
            out.insert (out.end(), left.begin(), left.end());
        }

        return out;
    }

    /** The Mix swept across the middle four times, one value per block: 0.3 up to 0.7 over 40
        blocks from block 60, down again, up and down. The parameter's own smoothing crosses 0.5
        a block or two after the value sent does, near blocks 80, 120, 160 and 200 (0.43 s, 0.64 s,
        0.85 s and 1.07 s): four crossings that meet the sine at four different phases. */
    std::vector<Automation> mixSweeps (const char* id)
    {
        std::vector<Automation> values;
        for (int b = 0; b <= 160; ++b)
        {
            const int leg = std::min (b / 40, 3);
            const float along = (float) (b - 40 * leg) / 40.0f;
            values.push_back ({ 60 + b, id, 0.3f + 0.4f * (leg % 2 == 0 ? along : 1.0f - along) });
        }
        return values;
    }

    const std::vector<EventSpan> mixCrossings { blocks (76, 88), blocks (116, 128), blocks (156, 168), blocks (196, 208) };

    // Dry and wet sines beat as the Mix moves their levels (the echo's repeat wobbles in time), so
    // each crossing is held against the 50 ms around it rather than against the whole render.
    constexpr long long aroundACrossing = (long long) (0.05 * sampleRate);

    float peakOf (const std::vector<float>& x)
    {
        float peak = 0.0f;
        for (float v : x)
            peak = std::max (peak, std::abs (v));
        return peak;
    }
}

// Off at 0.32 s, back on at 0.53 s: time stands still in between, so the steps (restarts of the
// sine) fall at 0 s, 1.21 s and 2.21 s, far from the switch.
TEST (AutomationClicks, SequencerEnableSwitchedBackOnFadesIn)
{
    const auto out = render ({}, { { 60, "SequencerEnable", 0.0f }, { 100, "SequencerEnable", 1.0f } }, 450);
    ASSERT_GT (peakOf (out), 0.1f);   // the bank's sines play

    EXPECT_LE (clickRatio (out, blocks (99, 102)), 3.0);
}

// The echo's repeat of each restart lands 0.25 s after it (an eighth note at its own tempo), so
// the crossings hear only the two sines.
TEST (AutomationClicks, EchoMixSweptAcrossTheMiddleGlides)
{
    const auto out = render ({ { "EchoEnable", 1.0f }, { "EchoFeedback", 0.0f }, { "EchoMix", 0.3f } }, mixSweeps ("EchoMix"), 450);
    ASSERT_GT (peakOf (out), 0.1f);

    EXPECT_LE (clickRatio (out, mixCrossings, aroundACrossing), 3.0);
}

// The slowest sweep, so that dry and wet keep their phase relation through the render, and
// feedback, which sets the wet sine well apart from the dry one in phase: where the sweep rests,
// the chain alone is nearly in phase with it, and a step in the law would hardly show.
TEST (AutomationClicks, PhaserMixSweptAcrossTheMiddleGlides)
{
    const auto out = render ({ { "PhaserEnable", 1.0f }, { "PhaserRate", 0.0f }, { "PhaserFeedback", 0.9f }, { "PhaserMix", 0.3f } },
                             mixSweeps ("PhaserMix"), 450);
    ASSERT_GT (peakOf (out), 0.1f);

    EXPECT_LE (clickRatio (out, mixCrossings, aroundACrossing), 3.0);
}

} // namespace mivex::test

