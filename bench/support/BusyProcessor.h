#pragma once

#include "core/MivexProcessor.h"
#include "support/TemporaryDataRoot.h"

#include <memory>

namespace mivex::bench
{

constexpr double benchSampleRate = 48000.0;

/** The processor the benchmarks measure: both lanes on every step over a bank of decaying tones,
    random step on both lanes, with or without every effect. Its data folders are a temporary
    data root, never the user's documents. */
struct BusyProcessor
{
    struct Options
    {
        int blockSize = 256;
        float sequencerRate = 0.5f;   // normalised: 0.5 is 20 steps per second, 1.0 is 5000
        bool effectsOn = false;
        int warmUpBlocks = 0;         // blocks rendered before the measurement, past the first ramps
    };

    explicit BusyProcessor (Options options);
    ~BusyProcessor();

    void processBlock();

    test::TemporaryDataRoot documents;
    std::unique_ptr<PulseSampleSlots> slots = std::make_unique<PulseSampleSlots>();
    MivexProcessor processor;
    juce::AudioBuffer<float> buffer;
    juce::MidiBuffer midi;
};

} // namespace mivex::bench
