/*
 * Fills the pattern table from the built-in strings and rerolls single lanes of the selected
 * pattern. Both ways of rerolling, the two methods here and the callbacks given to the voice, end
 * in randomizeLane, which writes the table first and then copies the pattern to the voice. The
 * table holds the patterns, while the voice has its own copy of one pattern's steps.
 */
#include "core/MivexProcessor.h"

namespace mivex
{
namespace
{
    // The built-in patterns, pulse lane then noise lane; an x is a step that is on.
    const char* const builtInPatterns[SequencerPatternTable::numPatterns][SequencerPatternTable::numLanes] {
        { "x...x...x...x...", "..x...x.......x." },
        { "x.x.x.x.x.x.x.x.", ".x...x...x...x.." },
        { "x......x.......x", "xxxxxxxxxxxxxxxx" },
        { "x....x....x.....", "...x...x...x...." },
        { "....x.......x...", ".x.x.x..x..x..x." },
        { "xxxxxxxxxxxxxxxx", "....x.......x..." },
        { "x.x.x.x.x.x.x.x.", ".x.x.x.x.x.x.x.x" },
        { "......xxxxx.....", ".....x.x.x.x...." },
        { "xxxxxxxx........", "........xxxxxxxx" },
        { "x...............", "...............x" },
        { "x..x..x..x..x..x", "..x.......x....." },
        { "............xxxx", "xxxxxx.........." },
        { "x.x.x.x.x.x.x.x.", ".x.x.x.x.x.x.x.x" },
        { "................", "xxxxxxxxxxxxxxxx" },
        { "xxxxxxxxxxxxxxxx", "xxxxxxxxxxxxxxxx" },
        { "x....x....x.....", "...x..x........x" },
    };

    // Each step of a random lane is on with a probability of 0.4.
    constexpr double randomStepThreshold = 0.6;
}

void MivexProcessor::initPatternTable()
{
    patternTable.clear();

    // Characters other than x leave a step off. The strings are indexed up to numSteps, so each
    // needs at least that many characters. The voice is not updated here; that takes
    // copyPatternToVoice.
    for (int p = 0; p < SequencerPatternTable::numPatterns; ++p)
        for (int lane = 0; lane < SequencerPatternTable::numLanes; ++lane)
            for (int s = 0; s < SequencerPatternTable::numSteps; ++s)
                patternTable.set (p, lane, s, builtInPatterns[p][lane][s] == 'x');
}

// The lambdas capture this, so the voice must not call them once the processor is gone.
void MivexProcessor::installLaneRandomisers()
{
    // The voice calls these at a cycle end on the audio thread, which has a generator of its own.
    voice.randomisePulseLane = [this] { randomizeLane (SequencerPatternTable::pulseLane, cycleEndRandom); };
    voice.randomiseNoiseLane = [this] { randomizeLane (SequencerPatternTable::noiseLane, cycleEndRandom); };
}

void MivexProcessor::randomizeFirstLane()
{
    randomizeLane (SequencerPatternTable::pulseLane, random);
}

void MivexProcessor::randomizeSecondLane()
{
    randomizeLane (SequencerPatternTable::noiseLane, random);
}

int MivexProcessor::selectedPattern() const noexcept
{
    // The index goes straight into the table, hence the clamp; without a pattern parameter,
    // pattern 0 is used.
    return params.pattern != nullptr ? juce::jlimit (0, SequencerPatternTable::numPatterns - 1, params.pattern->getIndex()) : 0;
}

void MivexProcessor::randomizeLane (int lane, juce::Random& generator) noexcept
{
    const int p = selectedPattern();

    // A draw of 0.75 turns the step on, while 0.6 or less turns it off.
    for (int s = 0; s < SequencerPatternTable::numSteps; ++s)
        patternTable.set (p, lane, s, (double) generator.nextFloat() > randomStepThreshold);

    // Both lanes are copied, although only one of them was rerolled.
    copyPatternToVoice (p);
}

void MivexProcessor::copyPatternToVoice (int p) noexcept
{
    for (int s = 0; s < SequencerPatternTable::numSteps; ++s)
    {
        voice.setPulseStep (s, patternTable.get (p, SequencerPatternTable::pulseLane, s));
        voice.setNoiseStep (s, patternTable.get (p, SequencerPatternTable::noiseLane, s));
    }
}

} // namespace mivex
