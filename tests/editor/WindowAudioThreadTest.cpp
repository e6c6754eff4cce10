// What the window shows of the audio thread while both run: the refresh reads what the render
// publishes, never the engine's own fields. The suite runs under ThreadSanitizer too (tools/test.sh
// takes every ...ThreadSafety suite).
#include "editor/WindowTestSupport.h"

#include <thread>

namespace mivex::test
{
namespace
{
    using WindowRefreshThreadSafety = WindowFixture;
}

TEST_F (WindowRefreshThreadSafety, TheRefreshReadsWhatTheRenderPublishesWhileBothRun)
{
    auto& params = processor->params;
    params.sequencerEnable->setValueNotifyingHost (1.0f);
    params.sequencerRate->setValueNotifyingHost (1.0f);      // the fastest free-running steps
    params.pulseRandomStep->setValueNotifyingHost (1.0f);    // a crossfade drawn at every pulse step
    params.noiseRandomStep->setValueNotifyingHost (1.0f);    // a noise clock drawn at every noise step

    std::atomic<bool> stop { false };
    std::atomic<int> blocks { 0 };
    std::thread audio ([&]
    {
        juce::AudioBuffer<float> buffer (2, 64);
        while (! stop.load())
        {
            juce::MidiBuffer midi;
            processor->processBlock (buffer, midi);
            blocks.fetch_add (1);
        }
    });

    // The message thread turns Noise Attack (the envelope view is drawn again for each value) and
    // refreshes the window, as its timer does, while the render draws crossfades and clocks.
    juce::Random random (7);
    const auto end = juce::Time::getMillisecondCounter() + 600u, giveUp = end + 30000u;
    int refreshes = 0;
    while ((juce::Time::getMillisecondCounter() < end || blocks.load() < 50) && juce::Time::getMillisecondCounter() < giveUp)
    {
        params.noiseAttack->setValueNotifyingHost (random.nextFloat());
        window->refreshFromProcessor();
        ++refreshes;
    }

    stop.store (true);
    audio.join();

    ASSERT_GE (blocks.load(), 50) << "the audio thread rendered too few blocks in 30 s";
    EXPECT_GT (refreshes, 10);

    // With the random steps on, the two knobs show the values the render drew last.
    window->refreshFromProcessor();
    auto& knobs = window->getKnobs();
    auto knobFor = [&] (juce::RangedAudioParameter* parameter) -> vantle::VantleKnob*
    {
        for (auto* knob : knobs)
            if (knob->getParameter() == parameter)
                return knob;
        return nullptr;
    };

    auto* xfade = knobFor (params.pulseXFade);
    auto* clock = knobFor (params.noiseClock);
    ASSERT_NE (xfade, nullptr);
    ASSERT_NE (clock, nullptr);
    EXPECT_NEAR (xfade->getValue(), processor->voice.pulse.getCrossfadePosition(), 1.0e-6);
    EXPECT_NEAR (clock->getValue(), (std::log (processor->voice.getNoiseClock()) - std::log (20.0f)) / (std::log (20000.0f) - std::log (20.0f)), 1.0e-5);
}

} // namespace mivex::test
