#pragma once

#include "core/MivexProcessor.h"
#include "support/TemporaryDataRoot.h"

#include <optional>

namespace mivex::test
{

/** A host transport that tests set by hand. */
class FakePlayHead : public juce::AudioPlayHead
{
public:
    std::optional<double> bpm = 120.0;
    std::optional<double> ppq = 0.0;
    bool playing = false;
    bool hasPosition = true;

    juce::Optional<PositionInfo> getPosition() const override
    {
        if (! hasPosition)
            return {};

        PositionInfo info;
        if (bpm) info.setBpm (*bpm);
        if (ppq) info.setPpqPosition (*ppq);
        info.setIsPlaying (playing);
        return info;
    }
};

/** A processor built inside a temporary data root, with a fake play head and block helpers. */
class ProcessorHarness
{
public:
    explicit ProcessorHarness (double sampleRate = 48000.0, int blockSize = 256, int numOutputs = 2);

    /** Renders one block of numSamples into the harness buffer, with the given MIDI. */
    juce::AudioBuffer<float>& renderBlock (int numSamples, juce::MidiBuffer midi = {});

    /** Sets a parameter by its ID through the host path; fails the test when it does not exist. */
    void setParameter (const juce::String& id, float normalisedValue);
    juce::RangedAudioParameter* parameter (const juce::String& id) const;

    TemporaryDataRoot root;
    FakePlayHead playHead;
    std::unique_ptr<MivexProcessor> processor;
    juce::AudioBuffer<float> buffer;
    juce::MidiBuffer lastMidiOut;
};

} // namespace mivex::test
