/*
 * Drives the window through its listener callbacks, action messages and pointer events, and checks
 * what reaches the processor: locks, MIDI learning, gestures, random values, steps and the chosen
 * bank. Action messages are plain strings that name no control, so a test first sets the state of
 * a widget, then sends the message that makes the window look at it. Most widgets are found by
 * their parameter; step painting and the library picture use pixel positions instead. Tests of the
 * randomizer send the unlock message first, because locked controls keep their values. Where the
 * folder item could be chosen, folderOpener is replaced by a function that just records the call.
 */
#include "editor/WindowTestSupport.h"

#include "support/GestureRecorder.h"

#include <set>

namespace mivex::test
{
namespace
{
    class WindowListenersTest : public WindowFixture
    {
    protected:
        // Searches the window's knobs for the one attached to the parameter. If there is none, the
        // test is marked as failed and null comes back; ASSERT can't be used in a function that
        // returns a value.
        vantle::VantleKnob* knobFor (const juce::AudioProcessorParameter* parameter)
        {
            for (auto* knob : window->getKnobs())
                if (knob->getParameter() == parameter)
                    return knob;
            ADD_FAILURE() << "no knob";
            return nullptr;
        }

        // The same search among the buttons. The bank box is in neither list and is reached
        // through getBankBox.
        vantle::VantleButton* buttonFor (const juce::AudioProcessorParameter* parameter)
        {
            for (auto* button : window->getButtons())
                if (button->getParameter() == parameter)
                    return button;
            ADD_FAILURE() << "no button";
            return nullptr;
        }

        // The values are in the order of getParameters, so index i here and parameter i there
        // belong together. The randomizer test relies on this to name the parameter that moved.
        std::vector<float> parameterValues()
        {
            std::vector<float> values;
            for (auto* p : processor->getParameters())
                values.push_back (p->getValue());
            return values;
        }
    };
}

TEST_F (WindowListenersTest, UnlockAllLeavesOnlyBypassLocked)
{
    window->actionListenerCallback ("LockParameterAll");
    // A lower bound rather than an exact count, so adding a parameter doesn't break the test.
    EXPECT_GT (processor->lockedParameterNames.size(), 30);
    EXPECT_TRUE (processor->lockedParameterNames.contains ("Pulse Start"));

    window->actionListenerCallback ("unLockParameterAll");
    // The unlock message changes the widgets; this second message has the list of locked names
    // gathered from them again.
    window->actionListenerCallback ("LockParameterUpdate");

    // Bypass stays in the list even when everything has been unlocked.
    EXPECT_EQ (processor->lockedParameterNames, juce::StringArray ("Bypass"));
    EXPECT_EQ (processor->lockedParameterText, "Bypass");
}

TEST_F (WindowListenersTest, OneLockedKnobEntersTheList)
{
    window->actionListenerCallback ("unLockParameterAll");
    // Locks the widget itself. The processor's list follows with the update message below.
    knobFor (processor->params.echoMix)->setLocked (true);
    window->actionListenerCallback ("LockParameterUpdate");

    // The names are joined by "|", with Bypass last.
    EXPECT_EQ (processor->lockedParameterText, processor->params.echoMix->getName (50) + "|Bypass");
}

TEST_F (WindowListenersTest, MidiLearningMessagesSetTheLearningIndex)
{
    auto* knob = knobFor (processor->params.noiseTone);
    // State 1 marks the knob that waits for a controller. The message doesn't say which knob that
    // is, so the window has to find it by this state.
    knob->state.midiLearnState = 1;
    window->actionListenerCallback ("midiLearning");
    EXPECT_EQ (processor->midiLearn.learningIndex.load(), processor->params.noiseTone->getParameterIndex());

    window->actionListenerCallback ("midiLearnCancel");
    // -1 means that no parameter is learning.
    EXPECT_EQ (processor->midiLearn.learningIndex.load(), -1);
    knob->state.midiLearnState = 0;

    // Bound, then removed through the widget's mark.
    processor->midiLearn.bind (processor->params.noiseTone->getParameterIndex(), 21);
    // The mark and the controller number are what the window goes by when the message arrives: it
    // looks for the marked widget and frees the controller noted there.
    knob->state.removeLearnedMark = true;
    knob->state.learnedController = 21;
    window->actionListenerCallback ("removeMidiLearned");
    EXPECT_EQ (processor->midiLearn.parameterForController (21), -1);
    // The mark is taken back with the binding, so the same removal is not asked for again by the
    // next message.
    EXPECT_FALSE (knob->state.removeLearnedMark);
    EXPECT_EQ (knob->state.learnedController, -1);

    window->actionListenerCallback ("something else");   // ignored
}

TEST_F (WindowListenersTest, ALearnedControllerIsShownAtTheNextTick)
{
    auto* knob = knobFor (processor->params.echoFeedback);
    processor->midiLearn.bind (processor->params.echoFeedback->getParameterIndex(), 74);
    processor->midiLearn.changed = true;   // what the audio thread raises after a binding

    window->refreshFromProcessor();
    EXPECT_EQ (knob->state.learnedController, 74);
    // State 2 is a knob with a learned controller, where 1 is a knob still waiting for one.
    EXPECT_EQ (knob->state.midiLearnState, 2);
    EXPECT_FALSE (processor->midiLearn.changed.load());

    // A binding made while the refresh runs re-raises the flag: it is taken, not cleared after
    // the update, so the next tick still shows it.
    processor->midiLearn.bind (processor->params.echoMix->getParameterIndex(), 75);
    processor->midiLearn.changed = true;
    window->refreshFromProcessor();
    EXPECT_EQ (knobFor (processor->params.echoMix)->state.learnedController, 75);
}

TEST_F (WindowListenersTest, KnobDragSendsBeginSetEnd)
{
    GestureRecorder recorder (*processor);
    auto* knob = knobFor (processor->params.pulsePitch);

    window->sliderDragStarted (knob);
    // The synchronous notification makes the change reach the parameter before the next line ends
    // the drag, so the set falls between begin and end.
    knob->setValue (0.25, juce::sendNotificationSync);
    window->sliderDragEnded (knob);

    const auto events = recorder.of (*processor->params.pulsePitch);
    ASSERT_EQ (events.size(), 3u);
    EXPECT_TRUE (events[0].startsWith ("begin"));
    EXPECT_TRUE (events[1].startsWith ("set"));
    EXPECT_TRUE (events[2].startsWith ("end"));
    EXPECT_NEAR (processor->params.pulsePitch->getValue(), 0.25f, 1.0e-6f);
}

TEST_F (WindowListenersTest, ButtonClickSendsAGesture)
{
    GestureRecorder recorder (*processor);
    auto* button = buttonFor (processor->params.echoSync);
    const bool before = button->getToggleState();

    // The new state has to be in place before the click is reported, because the parameter is
    // expected to take the state the button then has.
    button->setToggleState (! before, juce::sendNotificationSync);
    window->buttonClicked (button);

    const auto events = recorder.of (*processor->params.echoSync);
    // JUCE also tells listeners about a toggle set with a notification, so the explicit click can
    // be the second one reported. That is why the count is a minimum and just the first and last
    // events are checked.
    ASSERT_GE (events.size(), 3u);
    EXPECT_TRUE (events.front().startsWith ("begin"));
    EXPECT_TRUE (events.back().startsWith ("end"));
    EXPECT_EQ (processor->params.echoSync->getValue() >= 0.5f, ! before);
}

TEST_F (WindowListenersTest, TheRandomizerLeavesLockedAndProtectedParametersAndTheStepsAlone)
{
    auto& params = processor->params;

    // Lock a few controls of each kind; the rest is free.
    window->actionListenerCallback ("unLockParameterAll");
    // One group of knobs and one of buttons, since each kind of widget carries its own lock. The
    // bank box below is the third kind.
    for (auto* p : { (juce::AudioProcessorParameter*) params.echoMix, (juce::AudioProcessorParameter*) params.sequencerRate })
        knobFor (p)->setLocked (true);
    for (auto* p : { (juce::AudioProcessorParameter*) params.octaveEnable, (juce::AudioProcessorParameter*) params.echoSync })
        buttonFor (p)->setLocked (true);
    window->getBankBox().setLocked (true);

    // Five of these are locked above: Echo Mix, the sequencer rate, octave, Echo Sync and, through
    // its box, Pulse Bank. The other four are not locked by this test and must be left alone all
    // the same.
    const std::set<const juce::AudioProcessorParameter*> kept { params.echoMix, params.sequencerRate, params.octaveEnable,
                                                                params.echoSync, params.pulseBank, params.sequencerEnable,
                                                                params.sequencerTrigger, params.bypass, params.pulseStart };
    const auto before = parameterValues();
    // All 16 patterns with 2 lanes of 16 steps, 512 flags in all, not just the selected pattern.
    uint8_t patterns[16][2][16];
    for (int p = 0; p < 16; ++p)
        for (int l = 0; l < 2; ++l)
            for (int s = 0; s < 16; ++s)
                patterns[p][l][s] = processor->patternTable.get (p, l, s) ? 1 : 0;

    std::set<const juce::AudioProcessorParameter*> changed;
    // Many runs, so that a kept parameter that is touched only now and then is still caught, and
    // each free one has ample chance to move.
    for (int run = 0; run < 1000; ++run)
    {
        window->randomizeParameters();

        const auto after = parameterValues();
        for (size_t i = 0; i < after.size(); ++i)
        {
            auto* parameter = processor->getParameters()[(int) i];
            // Compared for exact equality on purpose: a kept parameter must not even be written
            // back with a rounding error.
            if (kept.count (parameter) != 0)
                ASSERT_EQ (after[i], before[i]) << parameter->getName (50) << " in run " << run;
            else if (after[i] != before[i])
                changed.insert (parameter);
        }
    }

    for (int p = 0; p < 16; ++p)
        for (int l = 0; l < 2; ++l)
            for (int s = 0; s < 16; ++s)
                ASSERT_EQ (processor->patternTable.get (p, l, s) ? 1 : 0, patterns[p][l][s]);

    // Everything else did move.
    EXPECT_GE ((int) changed.size(), 25);
    // A knob and a button by name, so that the count above can't be reached while one kind of
    // widget is skipped. In a set the count is 1 or 0.
    EXPECT_EQ (changed.count (params.echoFeedback), 1u);
    EXPECT_EQ (changed.count (params.phaserEnable), 1u);
}

TEST_F (WindowListenersTest, TheRandomizerNeverPicksTheFolderItemAndLeavesASmallBoxAlone)
{
    // With one bank the box holds that bank and the folder item, and the randomizer used to
    // select the folder item (opening the file browser); with none, an item that does not exist.
    std::vector<juce::String> opened;
    // Takes the place of the real opener, so a wrongly chosen folder item leaves an entry here and
    // starts no file browser.
    window->folderOpener = FolderOpener ([&] (const juce::StringArray& a) { opened.push_back (a.joinIntoString (" ")); return true; });
    window->actionListenerCallback ("unLockParameterAll");

    SampleBank solo;
    solo.name = "Solo";
    solo.id = 1;
    processor->sampleBanks.clearQuick();
    processor->sampleBanks.add (solo);

    // First one bank, then none. The bank "Solo" stays in sampleBanks for the second pass, so the
    // box has to go by realBankCount.
    for (int banks : { 1, 0 })
    {
        processor->realBankCount = banks;
        window->fillBankBox();
        // The folder item comes on top of the banks: two items with one bank, one item with none.
        ASSERT_EQ (window->getBankBox().getNumItems(), banks + 1);
        const auto bank = processor->params.pulseBank->getValue();

        for (int run = 0; run < 1000; ++run)
            window->randomizeParameters();

        EXPECT_TRUE (opened.empty()) << banks;
        EXPECT_EQ (processor->params.pulseBank->getValue(), bank) << banks;
        // The box itself is checked as well as the parameter, since it could show the folder item
        // while the parameter stays put.
        EXPECT_NE (window->getBankBox().getSelectedId(), vantle::VantleBox::extraItemId) << banks;
    }
}

TEST_F (WindowListenersTest, TheRandomizerDrawsAmongTheRealBanks)
{
    std::vector<juce::String> opened;
    window->folderOpener = FolderOpener ([&] (const juce::StringArray& a) { opened.push_back (a.joinIntoString (" ")); return true; });
    window->actionListenerCallback ("unLockParameterAll");

    processor->sampleBanks.clearQuick();
    for (int i = 0; i < 4; ++i)
    {
        SampleBank bank;
        bank.name = "Bank " + juce::String (i);
        bank.id = i + 1;
        processor->sampleBanks.add (bank);
    }
    // The count is set by hand next to the list, and the box is filled after both, as it is built
    // from them.
    processor->realBankCount = 4;
    window->fillBankBox();

    std::set<int> chosen;
    for (int run = 0; run < 1000; ++run)
    {
        window->randomizeParameters();
        chosen.insert (processor->params.pulseBank->getIndex());
    }

    EXPECT_TRUE (opened.empty());
    // Index 0, the first of the four banks, is not among the draws. With three banks left, the
    // chance that 1000 runs miss one of them is negligible.
    EXPECT_EQ (chosen, (std::set<int> { 1, 2, 3 }));
}

TEST_F (WindowListenersTest, StepPaintingFlipsOnPressAndPaintsAcrossTheRow)
{
    auto& table = processor->patternTable;
    const int pattern = processor->selectedPattern();
    // Empties the row so that the first press is sure to switch its step on, and any step that is
    // on later was painted.
    for (int s = 0; s < 16; ++s)
        table.set (pattern, 0, s, false);
    window->refreshFromProcessor();

    // Press on pulse step 2 (x 132..150, y 135..174), then drag through steps 3 to 5 in their
    // upper half: all on. The pattern and the voice follow at once.
    const juce::Point<int> press (140, 150);
    pressAt (press);
    EXPECT_TRUE (table.get (pattern, 0, 2));
    // Steps are 42 pixels apart from x 48, and 9 more is the middle of a step: steps 3, 4 and 5
    // are met at x 183, 225 and 267.
    for (int s : { 3, 4, 5 })
        dragTo ({ 48 + 42 * s + 9, 140 }, press);
    releaseAt ({ 48 + 42 * 5 + 9, 140 }, press);

    for (int s = 0; s < 16; ++s)
        EXPECT_EQ (table.get (pattern, 0, s), s >= 2 && s <= 5) << s;
    // Read without a refresh in between: the painting itself must have reached the voice.
    EXPECT_TRUE (processor->voice.pulseStepOn (4));

    // The gap between the rows and the space right of the last step are no steps.
    EXPECT_EQ (window->stepButtonAt ({ 52, 176 }), nullptr);
    // Step 15 starts at 48 + 42 * 15 = 678 and is 18 wide, so 697 is just to the right of it.
    EXPECT_EQ (window->stepButtonAt ({ 697, 150 }), nullptr);
    // The top left corner of the first noise step, which shows that the edge belongs to the step.
    EXPECT_EQ (window->stepButtonAt ({ 48, 179 }), &window->noiseStep (0));

    // A second press on step 2 turns it off again.
    pressAt (press);
    releaseAt (press, press);
    // A press flips the step it meets, so what was painted on goes off again.
    EXPECT_FALSE (table.get (pattern, 0, 2));
}

TEST_F (WindowListenersTest, ThreePressesOnTheLibraryPictureSelectTheLibraryBankWithAGesture)
{
    processor->libraryBankIndex = 3;
    GestureRecorder recorder (*processor);

    pressAt ({ 1000, 500 });
    pressAt ({ 500, 300 });     // elsewhere: does not reset the count
    pressAt ({ 1000, 520 });
    // Two presses on the picture and one elsewhere don't add up to three: the count takes in
    // presses on the picture alone.
    EXPECT_TRUE (recorder.of (*processor->params.pulseBank).empty());
    // The third press on the picture. The three points differ slightly, so any spot on the picture
    // counts.
    pressAt ({ 1001, 530 });

    const auto events = recorder.of (*processor->params.pulseBank);
    ASSERT_EQ (events.size(), 3u);
    EXPECT_TRUE (events[0].startsWith ("begin"));
    EXPECT_TRUE (events[1].startsWith ("set"));
    EXPECT_TRUE (events[2].startsWith ("end"));
    EXPECT_EQ (processor->params.pulseBank->getIndex(), 3);
}

} // namespace mivex::test

namespace mivex::test
{

TEST_F (WindowListenersTest, TheFolderItemOpensTheBanksFolderAndKeepsTheBank)
{
    std::vector<juce::String> opened;
    // Keeps the last argument, which is the folder to open; those before it are not checked here.
    window->folderOpener = FolderOpener ([&] (const juce::StringArray& a) { opened.push_back (a[a.size() - 1]); return true; });

    SampleBank first, second;
    first.name = "First"; first.id = 1;
    second.name = "Second"; second.id = 2;
    processor->sampleBanks.clearQuick();
    processor->sampleBanks.add (first);
    processor->sampleBanks.add (second);
    processor->realBankCount = 2;
    window->fillBankBox();

    auto& box = window->getBankBox();
    // Item ids start at 1 and bank indexes at 0, so id 2 selects bank 1.
    box.setSelectedId (2, juce::sendNotificationSync);
    EXPECT_EQ (processor->params.pulseBank->getIndex(), 1);

    // Created after the real choice of bank, so its gesture is not recorded and whatever appears
    // comes from the folder item.
    GestureRecorder recorder (*processor);
    box.setSelectedId (vantle::VantleBox::extraItemId, juce::sendNotificationSync);

    ASSERT_EQ (opened.size(), 1u);
    EXPECT_EQ (opened[0], juce::File (processor->settings.samplesFolder()).getFullPathName());
    // The folder item is an action and not a bank: the box must go back to the item shown before,
    // or it would disagree with the parameter.
    EXPECT_EQ (box.getSelectedId(), 2);
    EXPECT_EQ (processor->params.pulseBank->getIndex(), 1);
    EXPECT_TRUE (recorder.of (*processor->params.pulseBank).empty());
}

} // namespace mivex::test
