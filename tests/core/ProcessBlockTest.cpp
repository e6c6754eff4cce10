#include "support/ProcessorHarness.h"

#include <gtest/gtest.h>

namespace
{
using mivex::test::ProcessorHarness;

juce::MidiBuffer midiOf (std::initializer_list<juce::MidiMessage> messages)
{
    juce::MidiBuffer midi;
    int position = 0;
    for (const auto& m : messages)
        midi.addEvent (m, position++);
    return midi;
}

juce::MidiMessage cc (int controller, int value, int channel = 1) { return juce::MidiMessage::controllerEvent (channel, controller, value); }
juce::MidiMessage on (int note, int velocity = 100)               { return juce::MidiMessage::noteOn (1, note, (juce::uint8) velocity); }
juce::MidiMessage off (int note)                                  { return juce::MidiMessage::noteOff (1, note); }

class ProcessBlockTest : public ::testing::Test
{
protected:
    ProcessorHarness harness;
    mivex::MivexProcessor& processor = *harness.processor;

    int indexOf (juce::AudioProcessorParameter* parameter) const { return processor.getParameters().indexOf (parameter); }

    void setMidiTo (bool rate, bool start, bool pitch, bool clock)
    {
        processor.midiToRate = rate;
        processor.midiToStart = start;
        processor.midiToPulsePitch = pitch;
        processor.midiToNoiseClock = clock;
    }
};

TEST_F (ProcessBlockTest, AControllerArrivingWhileLearningIsBoundAndAppliedInTheSameBlock)
{
    const int mix = indexOf (processor.params.echoMix);
    processor.midiLearn.learningIndex = mix;

    harness.renderBlock (64, midiOf ({ cc (7, 100) }));

    EXPECT_FLOAT_EQ (processor.params.echoMix->getValue(), 100.0f / 127.0f);
    EXPECT_EQ (processor.midiLearn.learningIndex.load(), -1);
    EXPECT_EQ (processor.midiLearn.parameterForController (7), mix);
    EXPECT_FALSE (processor.parametersChanged.load());   // taken over in the same block
}

TEST_F (ProcessBlockTest, LearningSavesTheFileOnTheMessageThreadOnly)
{
    const auto file = harness.root.dataRoot().getChildFile ("Settings/MIVEX.zml");
    processor.midiLearn.learningIndex = indexOf (processor.params.echoMix);

    harness.renderBlock (64, midiOf ({ cc (7, 100) }));
    EXPECT_FALSE (file.exists());   // nothing written by the audio callback

    processor.midiLearn.savePendingChanges();
    EXPECT_TRUE (file.loadFileAsString().contains ("EchoMix=\"7\""));
}

TEST_F (ProcessBlockTest, LearningAControllerThatDrivesAnotherParameterStealsIt)
{
    const int a = indexOf (processor.params.echoMix);
    const int b = indexOf (processor.params.springMix);
    auto& map = processor.midiLearn;

    map.bind (a, 3);
    map.bind (b, 7);
    map.learningIndex = a;
    harness.renderBlock (64, midiOf ({ cc (7, 127) }));

    EXPECT_EQ (map.controllerForParameter (b), -1);
    EXPECT_EQ (map.controllerForParameter (a), 7);

    // A's previous controller no longer moves A, and 7 no longer moves B.
    const float springBefore = processor.params.springMix->getValue();
    harness.renderBlock (64, midiOf ({ cc (3, 0), cc (7, 0) }));
    EXPECT_FLOAT_EQ (processor.params.echoMix->getValue(), 0.0f);
    EXPECT_FLOAT_EQ (processor.params.springMix->getValue(), springBefore);
}

TEST_F (ProcessBlockTest, ControllerValuesMapOntoTheWholeRange)
{
    struct Row { int value; float expected; };
    const Row rows[] = { { 0, 0.0f }, { 64, 64.0f / 127.0f }, { 127, 1.0f }, { 1, 1.0f / 127.0f } };

    processor.midiLearn.bind (indexOf (processor.params.echoFeedback), 20);

    for (const auto& row : rows)
    {
        harness.renderBlock (32, midiOf ({ cc (20, row.value, 5) }));   // any channel
        EXPECT_FLOAT_EQ (processor.params.echoFeedback->getValue(), row.expected) << row.value;
    }
}

TEST_F (ProcessBlockTest, EveryEventActsAtTheStartOfTheBlockInBufferOrder)
{
    processor.midiLearn.bind (indexOf (processor.params.echoMix), 1);

    juce::MidiBuffer midi;
    midi.addEvent (cc (1, 10), 200);
    midi.addEvent (cc (1, 90), 5);
    harness.renderBlock (256, midi);

    // The buffer keeps events sorted by position: the event at 200 comes last.
    EXPECT_FLOAT_EQ (processor.params.echoMix->getValue(), 10.0f / 127.0f);
}

TEST_F (ProcessBlockTest, NotesCountAndStartAndStopTheSequencer)
{
    setMidiTo (true, true, false, false);

    struct Row { juce::MidiMessage message; bool running; int held; };
    const Row rows[] = {
        { on (60), true, 1 },
        { on (64), true, 2 },
        { off (60), true, 1 },
        { off (99), false, 0 },   // any note-off releases one count
        { off (64), false, 0 },   // a third note-off leaves the count at 0
        { on (62, 0), false, 0 }, // velocity 0 is a note-off
        { on (62), true, 1 },
        { on (62, 0), false, 0 },
    };

    for (const auto& row : rows)
    {
        harness.renderBlock (32, midiOf ({ row.message }));
        EXPECT_EQ (processor.params.sequencerEnable->get(), row.running) << row.message.getDescription();
        EXPECT_EQ (processor.voice.enabled, row.running) << row.message.getDescription();
        EXPECT_EQ (processor.heldNotes, row.held) << row.message.getDescription();
    }
}

TEST_F (ProcessBlockTest, ANoteOnRemembersItsNoteNumber)
{
    setMidiTo (false, false, true, false);
    harness.renderBlock (32, midiOf ({ on (72), on (36, 0) }));
    EXPECT_EQ (processor.lastMidiNote, 72.0);
}

TEST_F (ProcessBlockTest, WithEveryMidiToSwitchOffNotesChangeNothingButControllersStillAct)
{
    setMidiTo (false, false, false, false);
    processor.midiLearn.bind (indexOf (processor.params.echoMix), 11);

    harness.renderBlock (32, midiOf ({ on (60), cc (11, 127) }));

    EXPECT_EQ (processor.heldNotes, 0);
    EXPECT_EQ (processor.lastMidiNote, 0.0);
    EXPECT_FALSE (processor.params.sequencerEnable->get());
    EXPECT_FLOAT_EQ (processor.params.echoMix->getValue(), 1.0f);
}

TEST_F (ProcessBlockTest, WithoutMidiToStartNotesCountButLeaveTheSequencerAlone)
{
    setMidiTo (true, false, false, false);
    harness.renderBlock (32, midiOf ({ on (60) }));
    EXPECT_EQ (processor.heldNotes, 1);
    EXPECT_FALSE (processor.params.sequencerEnable->get());
}

TEST_F (ProcessBlockTest, FreeModeRestartsTheSequenceEachTimeTheHostStarts)
{
    // 20 steps per second at 48 kHz: 2400 samples per step.
    harness.setParameter ("SequencerSync", 0.0f);
    harness.setParameter ("SequencerRate", 0.5f);
    harness.setParameter ("SequencerEnable", 1.0f);

    auto play = [this] (int numSamples)
    {
        for (int done = 0; done < numSamples; done += 256)
            harness.renderBlock (juce::jmin (256, numSamples - done));
        return processor.voice.getStep();
    };

    harness.playHead.playing = false;
    EXPECT_EQ (play (3 * 2400 + 10), 3);

    harness.playHead.playing = true;
    EXPECT_EQ (play (32), 0);                // restarted at the first playing block
    EXPECT_EQ (play (2 * 2400), 2);          // still playing: no new restart

    harness.playHead.playing = false;
    EXPECT_EQ (play (2400), 3);
    harness.playHead.playing = true;
    EXPECT_EQ (play (32), 0);
}

TEST_F (ProcessBlockTest, AnInstanceCreatedWhileTheHostPlaysRestartsAtItsFirstBlock)
{
    EXPECT_TRUE (processor.hostStartArmed);
    harness.playHead.playing = true;
    harness.renderBlock (32);
    EXPECT_FALSE (processor.hostStartArmed);
}

TEST_F (ProcessBlockTest, HostModeStepLengthFollowsTheTempo)
{
    harness.setParameter ("SequencerSync", 1.0f);

    // Expected samples per step: 48000 x whole notes x 240 / bpm, whole notes by the rate index.
    struct Row { float rate; double bpm; double wholeNotes; };
    const Row rows[] = {
        { 0.65f, 120.0, 1.0 / 8.0 },
        { 0.0f, 120.0, 64.0 },
        { 1.0f, 90.0, 1.0 / 64.0 },
        { 0.52f, 140.0, 1.0 / 4.0 },
        { 0.48f, 60.0, 1.0 / 3.0 },
    };

    for (const auto& row : rows)
    {
        harness.setParameter ("SequencerRate", row.rate);
        harness.playHead.bpm = row.bpm;
        harness.renderBlock (32);

        EXPECT_NEAR (processor.voice.samplesPerStep, 48000.0 * row.wholeNotes * 240.0 / row.bpm, 1e-6) << row.rate;
    }
}

TEST_F (ProcessBlockTest, ATempoOfZeroOrLessGivesAnEnormousStep)
{
    harness.setParameter ("SequencerSync", 1.0f);

    for (double bpm : { 0.0, -30.0 })
    {
        harness.playHead.bpm = bpm;
        harness.renderBlock (32);
        EXPECT_DOUBLE_EQ (processor.voice.samplesPerStep, 48000.0 / 0.00001) << bpm;
    }
}

TEST_F (ProcessBlockTest, NoPlayHeadOrNoPositionMeans120BpmStopped)
{
    harness.setParameter ("SequencerSync", 1.0f);
    harness.setParameter ("SequencerRate", 0.65f);
    harness.setParameter ("SequencerTrigger", 1.0f);

    harness.playHead.hasPosition = false;
    processor.voice.hostPosition = 7.0;
    harness.renderBlock (32);
    EXPECT_DOUBLE_EQ (processor.voice.samplesPerStep, 48000.0 * 0.125 * 2.0);
    EXPECT_EQ (processor.voice.hostPosition, 7.0);   // stopped: the position is not taken

    processor.setPlayHead (nullptr);
    harness.renderBlock (32);
    EXPECT_DOUBLE_EQ (processor.voice.samplesPerStep, 48000.0 * 0.125 * 2.0);
    processor.setPlayHead (&harness.playHead);
}

TEST_F (ProcessBlockTest, HostPositionIsTakenOnlyWithTriggerSyncWhilePlaying)
{
    harness.setParameter ("SequencerSync", 1.0f);
    harness.playHead.ppq = 12.5;
    harness.playHead.bpm = 120.0;

    // The render then moves the position on by bpm / 60 / rate per sample, unless Trigger SYNC
    // holds the voice while the host is stopped.
    const double advance = 32.0 * 120.0 / 60.0 / 48000.0;

    struct Row { bool triggerSync, playing; double expected; };
    const Row rows[] = { { true, true, 12.5 + advance }, { true, false, -1.0 }, { false, true, -1.0 + advance } };

    for (const auto& row : rows)
    {
        harness.setParameter ("SequencerTrigger", row.triggerSync ? 1.0f : 0.0f);
        harness.playHead.playing = row.playing;
        processor.voice.hostPosition = -1.0;
        harness.renderBlock (32);
        EXPECT_NEAR (processor.voice.hostPosition, row.expected, 1e-9) << row.triggerSync << row.playing;
    }
}

TEST_F (ProcessBlockTest, NonsenseFromTheHostNeverReachesTheVoice)
{
    harness.setParameter ("SequencerSync", 1.0f);
    harness.setParameter ("SequencerTrigger", 1.0f);
    harness.playHead.playing = true;
    harness.playHead.ppq = std::numeric_limits<double>::quiet_NaN();
    harness.playHead.bpm = std::numeric_limits<double>::infinity();

    harness.renderBlock (32);
    EXPECT_TRUE (std::isfinite (processor.voice.hostPosition));
    EXPECT_TRUE (std::isfinite (processor.voice.samplesPerStep));
}

TEST_F (ProcessBlockTest, TheMidiOutputIsAlwaysEmpty)
{
    setMidiTo (true, true, true, true);
    harness.renderBlock (64, midiOf ({ on (60), cc (1, 2), off (60), juce::MidiMessage::pitchWheel (1, 100) }));
    EXPECT_TRUE (harness.lastMidiOut.isEmpty());

    harness.renderBlock (64);
    EXPECT_TRUE (harness.lastMidiOut.isEmpty());
}

TEST_F (ProcessBlockTest, TheHostBufferIsClearedFirst)
{
    juce::AudioBuffer<float> buffer (2, 128);
    for (int c = 0; c < 2; ++c)
        juce::FloatVectorOperations::fill (buffer.getWritePointer (c), 0.5f, 128);

    juce::MidiBuffer midi;
    processor.processBlock (buffer, midi);

    EXPECT_EQ (buffer.getMagnitude (0, 128), 0.0f);   // the voice is silent while the sequencer is off
}

TEST_F (ProcessBlockTest, BlocksLongerThanThePreparedSizeRenderInChunks)
{
    // Prepared for 256: the host hands far longer blocks, stereo and mono.
    for (int numSamples : { 1, 255, 256, 257, 1000, 4096 })
    {
        auto& buffer = harness.renderBlock (numSamples);
        EXPECT_EQ (buffer.getNumSamples(), numSamples);
        EXPECT_EQ (processor.renderBuffer.getNumSamples(), 256);
    }

    ProcessorHarness mono (48000.0, 100, 1);
    for (int numSamples : { 99, 100, 101, 350, 2048 })
    {
        juce::AudioBuffer<float> buffer (1, numSamples);
        juce::FloatVectorOperations::fill (buffer.getWritePointer (0), 0.25f, numSamples);
        juce::MidiBuffer midi;
        mono.processor->processBlock (buffer, midi);
        EXPECT_EQ (buffer.getMagnitude (0, 0, numSamples), 0.0f);
        EXPECT_EQ (mono.processor->renderBuffer.getNumSamples(), 100);
    }
}

TEST_F (ProcessBlockTest, CopyFirstChannelCopiesTheLeftChannelAtAnOffset)
{
    juce::AudioBuffer<float> source (2, 4), destination (1, 8);
    destination.clear();
    for (int i = 0; i < 4; ++i)
    {
        source.setSample (0, i, (float) (i + 1));
        source.setSample (1, i, -9.0f);
    }

    mivex::MivexProcessor::copyFirstChannel (destination, source, 3, 2);

    const float expected[] = { 0, 0, 1, 2, 3, 0, 0, 0 };
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ (destination.getSample (0, i), expected[i]) << i;

    EXPECT_FALSE (destination.hasBeenCleared());
    EXPECT_FALSE (source.hasBeenCleared());
}

TEST_F (ProcessBlockTest, TheChannelFilterKeepsOneChannelAndDropsMalformedNotes)
{
    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 0);
    midi.addEvent (juce::MidiMessage::noteOn (2, 61, (juce::uint8) 100), 1);
    midi.addEvent (juce::MidiMessage::controllerEvent (2, 7, 10), 2);
    const juce::uint8 badNote[] = { 0x91, 0xc8, 0x40 };   // note number 200
    midi.addEvent (badNote, 3, 3);
    midi.addEvent (juce::MidiMessage::midiClock(), 4);

    auto positionsKept = [&midi] (int channel)
    {
        auto filtered = midi;
        mivex::MivexProcessor::filterMidiByChannel (filtered, channel);

        std::vector<int> positions;
        for (const auto m : filtered)
            positions.push_back (m.samplePosition);
        return positions;
    };

    // The malformed note at 3 is on channel 2 but goes all the same; the clock has channel 0.
    EXPECT_EQ (positionsKept (2), (std::vector<int> { 1, 2 }));
    EXPECT_EQ (positionsKept (-1), (std::vector<int> { 0, 1, 2, 4 }));
}

} // namespace
