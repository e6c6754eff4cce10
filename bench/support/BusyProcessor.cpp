/*
 * Brings a processor into a repeatable busy state, then renders it block by block. The constructor
 * prepares the processor, sets parameters and pattern, and hands over the filled sample bank
 * before the first warm-up block.
 */
#include "bench/support/BusyProcessor.h"

#include <cmath>

namespace mivex::bench
{

BusyProcessor::BusyProcessor (Options options) : buffer (2, options.blockSize)
{
    // Slot k decays to 1/e in 4000 samples, about 83 ms at 48 kHz; slot 0 sounds near 76 Hz, slot
    // 1 at twice that.
    for (int k = 0; k < PulseSampleSlots::numSlots; ++k)
        for (int i = 0; i < PulseSampleSlots::slotLength; ++i)
            slots->samples[k].data()[i] = (float) (std::exp (-i / 4000.0) * std::sin (0.01 * (k + 1) * i));

    processor.setRateAndBufferSizeDetails (benchSampleRate, options.blockSize);
    processor.prepareToPlay (benchSampleRate, options.blockSize);

    // The spring's response is prepared on its own thread; until then the spring is dry.
    processor.spring.getEngine().waitUntilReady (10000);

    auto& p = processor.params;
    for (auto* on : { p.sequencerEnable, p.pulseRandomStep, p.noiseRandomStep })
        on->setValueNotifyingHost (1.0f);

    p.sequencerRate->setValueNotifyingHost (options.sequencerRate);
    p.pattern->setValueNotifyingHost (0.0f);

    for (auto* enable : { p.echoEnable, p.octaveEnable, p.phaserEnable, p.springEnable })
        enable->setValueNotifyingHost (options.effectsOn ? 1.0f : 0.0f);

    for (int s = 0; s < SequencerPatternTable::numSteps; ++s)
    {
        processor.patternTable.set (0, 0, s, true);
        processor.patternTable.set (0, 1, s, true);
    }

    processor.voice.setSampleSlots (slots.get());
    processor.parametersChanged = true;

    // 200 blocks of 256 samples make 51200 samples, about 1.07 s.
    for (int b = 0; b < options.warmUpBlocks; ++b)
        processBlock();
}

BusyProcessor::~BusyProcessor()
{
    // The voice was given a raw pointer to the bank owned here, so it is withdrawn before the
    // members are destroyed.
    processor.voice.setSampleSlots (nullptr);
}

void BusyProcessor::processBlock()
{
    midi.clear();
    processor.processBlock (buffer, midi);
}

} // namespace mivex::bench
