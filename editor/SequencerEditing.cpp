/*
 * Edits the selected pattern in the processor's pattern table and then brings the voice in line
 * with it. A single step goes to the voice on its own, while whole-lane edits and a paste reload
 * the whole pattern through reloadVoice. The effects switch and the bank choice change parameters
 * instead of the table. The clipboard and the remembered effect states live in the processor, so
 * nothing is kept here between calls.
 */
#include "editor/SequencerEditing.h"

#include "core/MivexProcessor.h"

#include <algorithm>
#include <array>

namespace mivex::sequencerEditing
{
namespace
{
    constexpr int numSteps = SequencerPatternTable::numSteps;

    void reloadVoice (MivexProcessor& processor)
    {
        processor.copyPatternToVoice (processor.selectedPattern());
    }

    // The four Enable switches in the order the FX switch walks them; the remembered states use it too.
    std::array<VantleParameterBool*, 4> effectSwitches (MivexProcessor& processor)
    {
        auto& p = processor.params;
        return { p.octaveEnable, p.phaserEnable, p.echoEnable, p.springEnable };
    }
}

void setStep (MivexProcessor& processor, int lane, int step, bool on)
{
    // A lane or step that is negative or too large returns before the table or the voice is
    // touched, so the two cannot come to differ.
    if (! juce::isPositiveAndBelow (lane, SequencerPatternTable::numLanes) || ! juce::isPositiveAndBelow (step, numSteps))
        return;

    processor.patternTable.set (processor.selectedPattern(), lane, step, on);

    if (lane == SequencerPatternTable::pulseLane)
        processor.voice.setPulseStep (step, on);
    else
        processor.voice.setNoiseStep (step, on);
}

void copyPattern (MivexProcessor& processor)
{
    const int p = processor.selectedPattern();

    // The clipboard is flat, one lane after the other: step 3 of lane 1 lies at numSteps + 3.
    // pastePattern reads the same layout, so change both together.
    for (int lane = 0; lane < SequencerPatternTable::numLanes; ++lane)
        for (int s = 0; s < numSteps; ++s)
            processor.patternClipboard[lane * numSteps + s] = processor.patternTable.get (p, lane, s) ? 1 : 0;

    reloadVoice (processor);
}

void pastePattern (MivexProcessor& processor)
{
    const int p = processor.selectedPattern();

    for (int lane = 0; lane < SequencerPatternTable::numLanes; ++lane)
        for (int s = 0; s < numSteps; ++s)
            processor.patternTable.set (p, lane, s, processor.patternClipboard[lane * numSteps + s] != 0);

    reloadVoice (processor);
}

void clearLane (MivexProcessor& processor, int lane)
{
    if (! juce::isPositiveAndBelow (lane, SequencerPatternTable::numLanes))
        return;

    const int p = processor.selectedPattern();

    for (int s = 0; s < numSteps; ++s)
        processor.patternTable.set (p, lane, s, false);

    reloadVoice (processor);
}

void invertLane (MivexProcessor& processor, int lane)
{
    if (! juce::isPositiveAndBelow (lane, SequencerPatternTable::numLanes))
        return;

    const int p = processor.selectedPattern();

    for (int s = 0; s < numSteps; ++s)
        processor.patternTable.set (p, lane, s, ! processor.patternTable.get (p, lane, s));

    reloadVoice (processor);
}

void switchEffects (MivexProcessor& processor, bool on)
{
    const auto switches = effectSwitches (processor);
    auto& remembered = processor.rememberedEffectStates;

    if (on)
    {
        // With nothing remembered every switch goes on. Otherwise each takes its own state: 0, 1,
        // 0, 0 turns on only the phaser.
        const bool anyRemembered = std::any_of (std::begin (remembered), std::end (remembered),
                                                [] (uint8_t state) { return state != 0; });

        for (size_t i = 0; i < switches.size(); ++i)
            if (switches[i] != nullptr)
                switches[i]->setValueNotifyingHost (! anyRemembered || remembered[i] != 0 ? 1.0f : 0.0f);

        // After the all-on fallback the states are read back from the parameters, and a missing
        // parameter is stored as 0.
        if (! anyRemembered)
            for (size_t i = 0; i < switches.size(); ++i)
                remembered[i] = switches[i] != nullptr && switches[i]->getValue() >= 0.5f ? 1 : 0;

        return;
    }

    // All states are stored before the first switch goes off, since the next loop overwrites what
    // is read here. Switching off when all four are already off stores four zeros, so the next
    // switch-on turns on all four.
    for (size_t i = 0; i < switches.size(); ++i)
        remembered[i] = switches[i] != nullptr && switches[i]->getValue() >= 0.5f ? 1 : 0;

    for (auto* enable : switches)
        if (enable != nullptr)
            enable->setValueNotifyingHost (0.0f);
}

void selectLibraryBank (MivexProcessor& processor)
{
    // A hidden shortcut, but still a parameter change: the host hears of it like any other, so
    // automation and undo stay in step with what plays.
    if (processor.libraryBankIndex < 0 || processor.params.pulseBank == nullptr)
        return;

    setChoiceWithGesture (*processor.params.pulseBank, processor.libraryBankIndex);
}

} // namespace mivex::sequencerEditing
