/*
 * Calls the sequencerEditing functions directly on a processor and checks the steps, parameters
 * and host events that result. The lane edits take no pattern number: they act on the pattern
 * selected at that moment, so a test selects first, fills lanes through the table, then edits.
 * Results are read back in two places, the pattern table and the voice, because an edit has to
 * reach both. The parameter tests attach a GestureRecorder before the call they examine and expect
 * a begin, a set and an end.
 */
#include "editor/SequencerEditing.h"

#include "support/GestureRecorder.h"
#include "support/ProcessorHarness.h"

#include <gtest/gtest.h>

namespace mivex::test
{
namespace
{
    constexpr int pulse = SequencerPatternTable::pulseLane, noise = SequencerPatternTable::noiseLane;
    constexpr int numSteps = SequencerPatternTable::numSteps;

    using Lane = std::array<bool, numSteps>;

    // Reads the stored table, whichever pattern is selected, so a test can also look at patterns
    // that an edit should have left alone.
    Lane laneOf (MivexProcessor& p, int pattern, int lane)
    {
        Lane steps {};
        for (int s = 0; s < numSteps; ++s)
            steps[(size_t) s] = p.patternTable.get (pattern, lane, s);
        return steps;
    }

    // The voice holds one set of steps, so there is no pattern argument. Any lane other than pulse
    // is read as noise.
    Lane voiceLane (MivexProcessor& p, int lane)
    {
        Lane steps {};
        for (int s = 0; s < numSteps; ++s)
            steps[(size_t) s] = lane == pulse ? p.voice.pulseStepOn (s) : p.voice.noiseStepOn (s);
        return steps;
    }

    // An 'x' is a step that is on, any other character one that is off. The loop reads numSteps
    // characters without looking for the end of the text, so the text must be at least that long.
    Lane fromText (const char* text)
    {
        Lane steps {};
        for (int s = 0; s < numSteps; ++s)
            steps[(size_t) s] = text[s] == 'x';
        return steps;
    }

    // Writes through the table and makes no call to copy the pattern to the voice. A test that
    // needs both level beforehand has to call copyPatternToVoice itself.
    void setLane (MivexProcessor& p, int pattern, int lane, const Lane& steps)
    {
        for (int s = 0; s < numSteps; ++s)
            p.patternTable.set (pattern, lane, s, steps[(size_t) s]);
    }

    class SequencerEditingTest : public ::testing::Test
    {
    protected:
        // A failed ASSERT here leaves this helper but not the test that called it, so the checks
        // that follow still run.
        void selectPattern (int index)
        {
            sequencerEditing::setChoiceWithGesture (*p.params.pattern, index);
            ASSERT_EQ (p.selectedPattern(), index);
        }

        ProcessorHarness harness;
        // Must be declared after harness: members are initialised in order of declaration, and
        // this reference is taken from the harness's processor.
        MivexProcessor& p = *harness.processor;
    };
}

TEST_F (SequencerEditingTest, StepEditsTheSelectedPatternAndTheVoice)
{
    selectPattern (3);
    // A snapshot of the neighbouring pattern, to catch an edit that lands one pattern off.
    const auto otherPattern = laneOf (p, 2, pulse);
    // Starts from an empty lane so that the last check can expect exactly one step, number 5.
    setLane (p, 3, pulse, fromText ("................"));
    p.copyPatternToVoice (3);

    sequencerEditing::setStep (p, pulse, 5, true);
    sequencerEditing::setStep (p, noise, 15, false);

    EXPECT_TRUE (p.patternTable.get (3, pulse, 5));
    EXPECT_TRUE (p.voice.pulseStepOn (5));
    EXPECT_FALSE (p.patternTable.get (3, noise, 15));
    EXPECT_FALSE (p.voice.noiseStepOn (15));
    EXPECT_EQ (laneOf (p, 2, pulse), otherPattern);

    // Steps run from 0 to 15, so 16 is the first one past the end; in the next call lane 2 is the
    // first past noise. Neither may leave a mark in the pulse lane.
    sequencerEditing::setStep (p, pulse, 16, true);   // out of range: ignored
    sequencerEditing::setStep (p, 2, 0, true);
    EXPECT_EQ (laneOf (p, 3, pulse), fromText (".....x.........."));
}

TEST_F (SequencerEditingTest, InvertTwiceRestoresTheLaneAndInvertFlipsEachStep)
{
    selectPattern (1);
    // An uneven pattern: reversing or shifting it gives another text than inverting it, so the
    // check below can't pass by accident.
    const auto pulseBefore = fromText ("x..xx.x.....xxx.");
    const auto noiseBefore = fromText (".x.x.x.x.x.x.x.x");
    setLane (p, 1, pulse, pulseBefore);
    setLane (p, 1, noise, noiseBefore);

    sequencerEditing::invertLane (p, pulse);
    // Step by step, "x..xx" becomes ".xx..", and the five offs in the middle become five ons.
    EXPECT_EQ (laneOf (p, 1, pulse), fromText (".xx..x.xxxxx...x"));
    EXPECT_EQ (voiceLane (p, pulse), laneOf (p, 1, pulse));
    // The noise lane belongs to the same pattern and must not be flipped along with the pulse
    // lane.
    EXPECT_EQ (laneOf (p, 1, noise), noiseBefore);

    sequencerEditing::invertLane (p, pulse);
    EXPECT_EQ (laneOf (p, 1, pulse), pulseBefore);
    EXPECT_EQ (voiceLane (p, pulse), pulseBefore);
}

TEST_F (SequencerEditingTest, ClearEmptiesOneLaneOnly)
{
    selectPattern (0);
    setLane (p, 0, pulse, fromText ("xxxxxxxxxxxxxxxx"));
    setLane (p, 0, noise, fromText ("x.x.x.x.x.x.x.x."));

    sequencerEditing::clearLane (p, noise);

    EXPECT_EQ (laneOf (p, 0, noise), fromText ("................"));
    EXPECT_EQ (laneOf (p, 0, pulse), fromText ("xxxxxxxxxxxxxxxx"));
    EXPECT_EQ (voiceLane (p, noise), fromText ("................"));
    // The pulse steps were written through the table and the edit was made to the noise lane, yet
    // the voice must hold both lanes as the table has them.
    EXPECT_EQ (voiceLane (p, pulse), fromText ("xxxxxxxxxxxxxxxx"));
}

TEST_F (SequencerEditingTest, PasteBeforeAnyCopyClearsBothLanes)
{
    selectPattern (5);
    // The pattern must hold some pulse steps to begin with, otherwise finding it empty after the
    // paste would prove nothing.
    ASSERT_NE (laneOf (p, 5, pulse), Lane {});

    // Each test gets a new fixture, so nothing has been copied here. The clipboard then counts as
    // an empty pattern, and pasting it overwrites the steps instead of being ignored.
    sequencerEditing::pastePattern (p);

    EXPECT_EQ (laneOf (p, 5, pulse), Lane {});
    EXPECT_EQ (laneOf (p, 5, noise), Lane {});
    EXPECT_EQ (voiceLane (p, pulse), Lane {});
}

TEST_F (SequencerEditingTest, CopyThenPasteMovesBothLanesToAnotherPattern)
{
    selectPattern (2);
    const auto pulseSteps = fromText ("x...x..xx...x..x"), noiseSteps = fromText ("..xx..xx..xx..xx");
    setLane (p, 2, pulse, pulseSteps);
    setLane (p, 2, noise, noiseSteps);
    sequencerEditing::copyPattern (p);

    // Copying reads the pattern selected then, pasting writes to the one selected now. Changing
    // the selection in between carries the steps from 2 to 6.
    selectPattern (6);
    sequencerEditing::pastePattern (p);

    EXPECT_EQ (laneOf (p, 6, pulse), pulseSteps);
    EXPECT_EQ (laneOf (p, 6, noise), noiseSteps);
    EXPECT_EQ (voiceLane (p, noise), noiseSteps);
    // The source keeps its steps: a paste does not take them away.
    EXPECT_EQ (laneOf (p, 2, pulse), pulseSteps);
}

TEST_F (SequencerEditingTest, TheClipboardOutlivesAnEditorBecauseTheProcessorHoldsIt)
{
    selectPattern (0);
    sequencerEditing::copyPattern (p);
    EXPECT_EQ (p.patternClipboard[0], p.patternTable.get (0, pulse, 0) ? 1 : 0);
    // The clipboard is one flat array, 16 pulse steps followed by 16 noise steps, so noise step 2
    // is at index 18.
    EXPECT_EQ (p.patternClipboard[16 + 2], p.patternTable.get (0, noise, 2) ? 1 : 0);
}

TEST_F (SequencerEditingTest, ChoicesAreSetInsideAGesture)
{
    GestureRecorder recorder (p);
    sequencerEditing::setChoiceWithGesture (*p.params.sequencerLength, 7);

    const auto events = recorder.of (*p.params.sequencerLength);
    ASSERT_EQ (events.size(), 3u);
    EXPECT_TRUE (events[0].startsWith ("begin"));
    EXPECT_TRUE (events[1].startsWith ("set"));
    EXPECT_TRUE (events[2].startsWith ("end"));
    EXPECT_EQ (p.params.sequencerLength->getIndex(), 7);

    // Out-of-range positions snap into the range.
    sequencerEditing::setChoiceWithGesture (*p.params.pattern, 40);
    // 40 lies above the highest index, so the parameter must end at the top of its range.
    EXPECT_EQ (p.params.pattern->getIndex(), (int) p.params.pattern->getNormalisableRange().end);
}

TEST_F (SequencerEditingTest, AnUnchangedValueStillSendsAGesture)
{
    // Brings the trigger to 1 before the recorder exists, so the second call is the one that
    // changes nothing and the one whose events are counted.
    sequencerEditing::setWithGesture (*p.params.sequencerTrigger, 1.0f);
    GestureRecorder recorder (p);
    sequencerEditing::setWithGesture (*p.params.sequencerTrigger, 1.0f);
    EXPECT_EQ (recorder.of (*p.params.sequencerTrigger).size(), 3u);
}

TEST_F (SequencerEditingTest, FxOffThenOnRestoresExactlyTheEffectsThatWereOn)
{
    auto& params = p.params;
    struct Case { bool octave, phaser, echo, spring; };
    // The cases run one after another on the same processor, so the set remembered for one must be
    // replaced by the next. Keeping the first set would bring octave and echo back in the second
    // case, which expects spring alone.
    const Case cases[] = { { true, false, true, false }, { false, false, false, true }, { true, true, true, true } };

    for (const auto& c : cases)
    {
        params.octaveEnable->setValueNotifyingHost (c.octave ? 1.0f : 0.0f);
        params.phaserEnable->setValueNotifyingHost (c.phaser ? 1.0f : 0.0f);
        params.echoEnable->setValueNotifyingHost (c.echo ? 1.0f : 0.0f);
        params.springEnable->setValueNotifyingHost (c.spring ? 1.0f : 0.0f);

        // Switching off is the step that remembers which effects were on, so it has to come before
        // the switch back on.
        sequencerEditing::switchEffects (p, false);
        for (auto* e : { params.octaveEnable, params.phaserEnable, params.echoEnable, params.springEnable })
            EXPECT_LT (e->getValue(), 0.5f);

        sequencerEditing::switchEffects (p, true);
        EXPECT_EQ (params.octaveEnable->getValue() >= 0.5f, c.octave);
        EXPECT_EQ (params.phaserEnable->getValue() >= 0.5f, c.phaser);
        EXPECT_EQ (params.echoEnable->getValue() >= 0.5f, c.echo);
        EXPECT_EQ (params.springEnable->getValue() >= 0.5f, c.spring);
    }
}

TEST_F (SequencerEditingTest, FxOnWithNothingRememberedSwitchesAllFourOn)
{
    auto& params = p.params;
    for (auto* e : { params.octaveEnable, params.phaserEnable, params.echoEnable, params.springEnable })
        e->setValueNotifyingHost (0.0f);

    sequencerEditing::switchEffects (p, false);   // remembers four offs
    // Restoring four remembered offs would leave the button without effect, so in this case all
    // four come on.
    sequencerEditing::switchEffects (p, true);

    for (auto* e : { params.octaveEnable, params.phaserEnable, params.echoEnable, params.springEnable })
        EXPECT_GE (e->getValue(), 0.5f);
}

TEST_F (SequencerEditingTest, LibraryBankIsChosenWithAGestureAndTheHostHearsOfIt)
{
    // The fault this guards: a direct store into the parameter left the host's automation and
    // undo out of step with what plays.
    p.libraryBankIndex = 2;
    // Lowered first, so that finding the flag raised at the end can be put down to
    // selectLibraryBank.
    p.parametersChanged = false;
    GestureRecorder recorder (p);

    sequencerEditing::selectLibraryBank (p);

    const auto events = recorder.of (*p.params.pulseBank);
    ASSERT_EQ (events.size(), 3u);
    EXPECT_TRUE (events[0].startsWith ("begin"));
    EXPECT_TRUE (events[1].startsWith ("set"));
    EXPECT_TRUE (events[2].startsWith ("end"));
    EXPECT_EQ (p.params.pulseBank->getIndex(), 2);
    EXPECT_TRUE (p.parametersChanged.load());
}

TEST_F (SequencerEditingTest, NoLibraryBankLeavesPulseBankAlone)
{
    p.libraryBankIndex = -1;
    const auto before = p.params.pulseBank->getValue();
    GestureRecorder recorder (p);

    sequencerEditing::selectLibraryBank (p);

    // Looks at the events of all parameters, not just of Pulse Bank: with index -1 not even an
    // empty gesture may be sent.
    EXPECT_TRUE (recorder.events.empty());
    EXPECT_EQ (p.params.pulseBank->getValue(), before);
}

} // namespace mivex::test
