#pragma once

#include "support/ProcessorHarness.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace mivex::test
{

/** A processor that plays only its sequencer: every effect off and the character chain's short
    swept delay out of the way, so that onsets, pitch and levels are the voice's own. The samples
    are the test's: slots that it fills (or a bank read from files) and hands to the voice. */
struct VoiceRender
{
    explicit VoiceRender (double rate = 48000.0, int blockSize = 4096)
        : harness (rate, blockSize), sampleRate (rate)
    {
        for (auto* id : { "EchoEnable", "OctaveEnable", "PhaserEnable", "SpringEnable" })
            harness.setParameter (id, 0.0f);

        harness.processor->modulatedDelay.setAmount (0.0f);
        harness.processor->voice.setSampleSlots (slots.get());
    }

    ~VoiceRender() { harness.processor->voice.setSampleSlots (nullptr); }

    /** Short clicks of full level at the start of every slot. */
    void useClicks()
    {
        for (auto& slot : slots->samples)
            for (int i = 0; i < 10; ++i)
                slot.data()[i] = 1.0f;
    }

    /** Sets a parameter by the text a user types into the host's field for it. */
    void type (const juce::String& id, const juce::String& text)
    {
        auto* p = harness.parameter (id);
        ASSERT_NE (p, nullptr) << id;
        p->setValueNotifyingHost (p->getValueForText (text));
    }

    /** Renders numSamples in blocks of the given sizes (cycled); while the host plays, its position
        follows the samples played from startPpq at the play head's tempo. Returns the left channel. */
    std::vector<float> play (long long numSamples, const std::vector<int>& blockSizes = { 512 }, double startPpq = 0.0)
    {
        std::vector<float> out;
        out.reserve ((size_t) numSamples);
        long long played = 0;

        for (size_t b = 0; played < numSamples; ++b)
        {
            const int size = (int) std::min<long long> (blockSizes[b % blockSizes.size()], numSamples - played);
            harness.playHead.ppq = startPpq + (double) played * harness.playHead.bpm.value_or (120.0) / 60.0 / sampleRate;

            const auto& block = harness.renderBlock (size);
            for (int i = 0; i < size; ++i)
                out.push_back (block.getSample (0, i));

            played += size;
        }

        return out;
    }

    std::unique_ptr<PulseSampleSlots> slots = std::make_unique<PulseSampleSlots>();
    ProcessorHarness harness;
    double sampleRate;
};

/** Sample indices where the signal rises above the threshold after at least `quietFor` samples below it. */
inline std::vector<long long> onsetsOf (const std::vector<float>& signal, float threshold, long long quietFor = 1000)
{
    std::vector<long long> onsets;
    long long quiet = quietFor;

    for (long long i = 0; i < (long long) signal.size(); ++i)
    {
        if (std::abs (signal[(size_t) i]) > threshold)
        {
            if (quiet >= quietFor)
                onsets.push_back (i);
            quiet = 0;
        }
        else
        {
            ++quiet;
        }
    }

    return onsets;
}

inline double rmsOf (const std::vector<float>& x, long long from, long long to)
{
    double sum = 0.0;
    for (long long i = from; i < to; ++i)
        sum += (double) x[(size_t) i] * (double) x[(size_t) i];
    return std::sqrt (sum / (double) std::max (1LL, to - from));
}

inline double decibels (double ratio) { return 20.0 * std::log10 (ratio); }

/** The frequency of a steady tone from its rising zero crossings between two indices, each crossing
    placed by linear interpolation between the samples either side. */
inline double zeroCrossingFrequency (const std::vector<float>& x, long long from, long long to, double sampleRate)
{
    double first = -1.0, last = -1.0;
    int crossings = 0;

    for (long long i = from + 1; i < to; ++i)
    {
        const double a = x[(size_t) i - 1], b = x[(size_t) i];

        if (a < 0.0 && b >= 0.0)
        {
            const double t = (double) (i - 1) + a / (a - b);
            if (first < 0.0)
                first = t;
            last = t;
            ++crossings;
        }
    }

    return crossings < 2 ? 0.0 : (double) (crossings - 1) * sampleRate / (last - first);
}

inline double cents (double frequency, double reference) { return 1200.0 * std::log2 (frequency / reference); }

} // namespace mivex::test
