// A session through the window that ends in a saved preset; a fresh instance that loads it plays
// what was drawn.
#include "editor/WindowTestSupport.h"

#include "editor/SequencerEditing.h"

namespace mivex::test
{
namespace
{
    /** Renders a processor with the sequencer running and returns the level of each step window. */
    std::vector<double> stepLevels (MivexProcessor& p, int steps)
    {
        p.params.sequencerEnable->setValueNotifyingHost (1.0f);
        p.params.sequencerSync->setValueNotifyingHost (0.0f);
        p.params.sequencerTrigger->setValueNotifyingHost (0.0f);

        std::vector<double> energy ((size_t) SequencerPatternTable::numSteps, 0.0);
        juce::AudioBuffer<float> buffer (2, 64);
        int blocks = 0;

        // Until the sequencer has passed the given number of steps (or a generous limit).
        for (int passed = 0, last = -1; passed < steps && blocks < 200000; ++blocks)
        {
            juce::MidiBuffer midi;
            p.processBlock (buffer, midi);
            const int step = p.voice.getStep();
            if (step != last)
            {
                ++passed;
                last = step;
            }
            for (int i = 0; i < buffer.getNumSamples(); ++i)
                energy[(size_t) step] += (double) buffer.getSample (0, i) * buffer.getSample (0, i);
        }

        return energy;
    }

    using WindowSavedSessionTest = WindowFixture;
}

TEST_F (WindowSavedSessionTest, TheSavedPresetPlaysThePaintedSteps)
{
    // Draw: pulse lane cleared, noise only on steps 0 and 8; the noise louder; echo moved last.
    sequencerEditing::setChoiceWithGesture (*processor->params.pattern, 0);
    sequencerEditing::setChoiceWithGesture (*processor->params.sequencerLength, 15);
    window->refreshFromProcessor();
    sequencerEditing::clearLane (*processor, SequencerPatternTable::pulseLane);
    sequencerEditing::clearLane (*processor, SequencerPatternTable::noiseLane);
    window->refreshFromProcessor();

    for (int step : { 0, 8 })
    {
        const juce::Point<int> at (48 + 42 * step + 9, 190);
        pressAt (at);
        releaseAt (at, at);
    }

    for (auto* knob : window->getKnobs())
        if (knob->getParameter() == processor->params.noiseVolume)
        {
            window->sliderDragStarted (knob);
            knob->setValue (1.0, juce::sendNotificationSync);
            window->sliderDragEnded (knob);
        }

    // Short noise, so that one step's sound has died before the next painted step.
    processor->params.noiseAttack->setValueNotifyingHost (0.0f);
    processor->params.noiseDecay->setValueNotifyingHost (0.05f);

    const auto file = juce::File (processor->settings.presetsFolder()).getChildFile ("User/Drawn.zvp");
    file.getParentDirectory().createDirectory();
    window->presetSaveChosen (file);
    ASSERT_TRUE (file.existsAsFile());
    EXPECT_TRUE (told.isEmpty());

    // A fresh instance loads it and plays noise at the painted steps only.
    editor.reset();
    MivexProcessor fresh;
    fresh.setRateAndBufferSizeDetails (48000.0, 64);
    fresh.prepareToPlay (48000.0, 64);
    fresh.loadPresetFile (file.getFullPathName());

    for (int s = 0; s < 16; ++s)
    {
        EXPECT_FALSE (fresh.patternTable.get (0, SequencerPatternTable::pulseLane, s)) << s;
        EXPECT_EQ (fresh.patternTable.get (0, SequencerPatternTable::noiseLane, s), s == 0 || s == 8) << s;
    }
    EXPECT_FLOAT_EQ (fresh.params.noiseVolume->getValue(), 1.0f);

    const auto levels = stepLevels (fresh, 40);
    const double quiet = std::max ({ levels[4], levels[5], levels[12], levels[13] });
    EXPECT_GT (levels[0], 100.0 * quiet + 1.0e-6) << "step 0";
    EXPECT_GT (levels[8], 100.0 * quiet + 1.0e-6) << "step 8";
}

} // namespace mivex::test
