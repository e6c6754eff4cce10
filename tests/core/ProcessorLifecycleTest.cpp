#include "support/ProcessorHarness.h"

#include <gtest/gtest.h>

using mivex::test::ProcessorHarness;

TEST (ProcessorLifecycle, HostFacingAnswers)
{
    ProcessorHarness harness;
    auto& p = *harness.processor;

    EXPECT_EQ (p.getName(), "MIVEX");
    EXPECT_TRUE (p.acceptsMidi());
    EXPECT_TRUE (p.producesMidi());
    EXPECT_FALSE (p.isMidiEffect());
    EXPECT_EQ (p.getTailLengthSeconds(), 0.0);
    EXPECT_EQ (p.getNumPrograms(), 1);
    EXPECT_EQ (p.getCurrentProgram(), 0);
    EXPECT_EQ (p.getProgramName (0), juce::String());
    p.setCurrentProgram (3);
    EXPECT_EQ (p.getCurrentProgram(), 0);

    ASSERT_EQ (p.getBusCount (false), 1);
    EXPECT_EQ (p.getBus (false, 0)->getName(), "Output");
    EXPECT_EQ (p.getBusCount (true), 0);
    EXPECT_EQ (p.getTotalNumOutputChannels(), 2);
}

// The core links without the editor; the deliverables and the editor's tests register it.
TEST (ProcessorLifecycle, WithNoEditorRegisteredThereIsNone)
{
    ProcessorHarness harness;

    EXPECT_FALSE (harness.processor->hasEditor());
    EXPECT_EQ (harness.processor->createEditor(), nullptr);
}

TEST (ProcessorLifecycle, BusLayouts)
{
    ProcessorHarness harness;
    auto& p = *harness.processor;

    struct Row { int ins; int outs; bool supported; };
    const Row rows[] = {
        { 0, 2, true }, { 0, 1, true }, { 0, 0, false }, { 0, 3, false },
        { 1, 2, false }, { 2, 2, false }, { 1, 1, false },
    };

    for (auto& row : rows)
    {
        SCOPED_TRACE (juce::String (row.ins) + " in, " + juce::String (row.outs) + " out");
        juce::AudioProcessor::BusesLayout layout;
        if (row.ins > 0)
            layout.inputBuses.add (juce::AudioChannelSet::canonicalChannelSet (row.ins));
        layout.outputBuses.add (row.outs > 0 ? juce::AudioChannelSet::canonicalChannelSet (row.outs) : juce::AudioChannelSet::disabled());
        EXPECT_EQ (p.isBusesLayoutSupported (layout), row.supported);
    }

    // The in-house base rule, which the product replaces, is kept for the maker's effects.
    auto& base = static_cast<vantle::VantleProcessor&> (p);
    juce::AudioProcessor::BusesLayout effectLayout;
    effectLayout.inputBuses.add (juce::AudioChannelSet::mono());
    effectLayout.outputBuses.add (juce::AudioChannelSet::stereo());
    EXPECT_TRUE (base.VantleProcessor::isBusesLayoutSupported (effectLayout));
}

TEST (ProcessorLifecycle, PrepareWithUnusableHostValuesFallsBack)
{
    ProcessorHarness harness;
    auto& p = *harness.processor;

    p.prepareToPlay (0.0, 0);
    EXPECT_EQ (p.sampleRate, 44100.0);
    EXPECT_EQ (p.blockSize, 256);
    EXPECT_EQ (p.renderBuffer.getNumChannels(), 2);
    EXPECT_EQ (p.renderBuffer.getNumSamples(), 256);

    p.prepareToPlay (-48000.0, -1);
    EXPECT_EQ (p.sampleRate, 44100.0);
    EXPECT_EQ (p.blockSize, 256);
}

TEST (ProcessorLifecycle, PrepareClearsTheChangedFlagAndSettlesSmoothers)
{
    ProcessorHarness harness;
    auto& p = *harness.processor;

    harness.setParameter ("SequencerVolume", 1.0f);
    EXPECT_TRUE (p.parametersChanged.load());

    p.prepareToPlay (96000.0, 512);
    EXPECT_FALSE (p.parametersChanged.load());

    auto& volume = p.params.sequencerVolume->valueSmoother.smoother;
    EXPECT_EQ (volume.steps, 960);
    EXPECT_FLOAT_EQ (volume.next(), 1.0f); // settled on the new value, no ramp left
}

TEST (ProcessorLifecycle, EveryNewInstanceStartsWithOutputSaturationOn)
{
    {
        ProcessorHarness first;
        first.processor->outputSaturation = false;
    }

    ProcessorHarness second;
    EXPECT_TRUE (second.processor->outputSaturation.load());
}

TEST (ProcessorLifecycle, ParameterChangesRaiseTheChangedFlag)
{
    ProcessorHarness harness;
    auto& p = *harness.processor;
    p.parametersChanged = false;

    for (auto* parameter : p.getParameters())
    {
        p.parametersChanged = false;
        parameter->setValueNotifyingHost (parameter->getValue() > 0.5f ? 0.0f : 1.0f);
        EXPECT_TRUE (p.parametersChanged.load()) << parameter->getName (50);
    }

    harness.renderBlock (32);
    EXPECT_FALSE (p.parametersChanged.load()); // taken by the block
}

TEST (ProcessorLifecycle, SilentBlocksAndEmptyMidiOut)
{
    ProcessorHarness harness;

    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 3);
    midi.addEvent (juce::MidiMessage::controllerEvent (1, 7, 90), 5);

    auto& out = harness.renderBlock (256, midi);
    EXPECT_TRUE (harness.lastMidiOut.isEmpty());
    EXPECT_EQ (out.getMagnitude (0, 256), 0.0f);
}

TEST (ProcessorLifecycle, MonoOutputLongerThanThePreparedBlock)
{
    ProcessorHarness harness (48000.0, 64, 1);
    ASSERT_EQ (harness.processor->getTotalNumOutputChannels(), 1);

    // A host block four times the prepared size renders in chunks instead of overrunning.
    auto& out = harness.renderBlock (256);
    EXPECT_EQ (out.getNumChannels(), 1);
    EXPECT_EQ (out.getNumSamples(), 256);
}

TEST (ProcessorLifecycle, FactoryMakesIndependentProcessors)
{
    mivex::test::TemporaryDataRoot root;
    std::unique_ptr<juce::AudioProcessor> a (createPluginFilter());
    std::unique_ptr<juce::AudioProcessor> b (createPluginFilter());

    ASSERT_NE (dynamic_cast<mivex::MivexProcessor*> (a.get()), nullptr);
    a->getParameters()[0]->setValue (1.0f);
    EXPECT_EQ (b->getParameters()[0]->getValue(), 0.0f);
}
