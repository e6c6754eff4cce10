/*
 * Changes the processor behind the window's back, asks the window to refresh, and compares what
 * its widgets then show. No audio block runs here, so the step and the parameters stay put between
 * a refresh and its checks. The bank list is the one case with two stages: a thread gathers the
 * names, then the processor has to adopt them before a refresh may fill the box.
 */
#include "editor/WindowTestSupport.h"

#include "editor/SequencerEditing.h"
#include "support/BankFolders.h"

namespace mivex::test
{
namespace
{
    using WindowRefreshTest = WindowFixture;

    // Leaves out the entry carrying extraItemId, so the result holds bank names alone, in box
    // order. Comparisons against it are therefore sensitive to order.
    juce::StringArray bankItems (vantle::VantleBox& box)
    {
        juce::StringArray items;
        for (int i = 0; i < box.getNumItems(); ++i)
            if (box.getItemId (i) != vantle::VantleBox::extraItemId)
                items.add (box.getItemText (i));
        return items;
    }
}

TEST_F (WindowRefreshTest, StepsBeyondTheLengthAreDisabled)
{
    // The choice is a zero-based index: 7 means eight steps, so 0 to 7 stay enabled and 8 to 15 do
    // not.
    sequencerEditing::setChoiceWithGesture (*processor->params.sequencerLength, 7);
    window->refreshFromProcessor();

    for (int i = 0; i < 16; ++i)
    {
        EXPECT_EQ (window->pulseStep (i).isEnabled(), i <= 7) << i;
        EXPECT_EQ (window->noiseStep (i).isEnabled(), i <= 7) << i;
        EXPECT_EQ (window->stepLight (i).isEnabled(), i <= 7) << i;
    }
}

TEST_F (WindowRefreshTest, StepButtonsAndLightsFollowTheProcessor)
{
    const int pattern = processor->selectedPattern();
    // The second argument is the lane, 1 for noise and 0 for pulse. Giving the two lanes opposite
    // values at step 9 would expose a swap.
    processor->patternTable.set (pattern, 1, 9, true);
    processor->patternTable.set (pattern, 0, 9, false);
    window->refreshFromProcessor();

    EXPECT_TRUE (window->noiseStep (9).getToggleState());
    EXPECT_FALSE (window->pulseStep (9).getToggleState());

    const int running = processor->voice.getStep();
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ (window->stepLight (i).getToggleState(), i == running) << i;
}

TEST_F (WindowRefreshTest, PulseStartLineIsHeldBelowTheRightEnd)
{
    // Only the top is altered: 1.0 is shown as 0.99, while 0.5 and 0.0 pass through unchanged.
    struct Case { float value, shown; };
    for (const auto& c : { Case { 1.0f, 0.99f }, Case { 0.5f, 0.5f }, Case { 0.0f, 0.0f } })
    {
        processor->params.pulseStart->setValueNotifyingHost (c.value);
        window->refreshFromProcessor();
        EXPECT_FLOAT_EQ (window->getPulseStartLine().getValue(), c.shown) << c.value;
    }
}

TEST_F (WindowRefreshTest, TheSelectedOctaveBandIsLit)
{
    sequencerEditing::setChoiceWithGesture (*processor->params.octaveFrequency, 6);
    window->refreshFromProcessor();

    for (int i = 0; i < 10; ++i)
        EXPECT_EQ (window->octaveBandLabel (i).findColour (juce::Label::textColourId),
                   juce::Colour (i == 6 ? 0xffd6e8b3 : 0xff2c2b2e)) << i;
}

TEST_F (WindowRefreshTest, TheBankBoxWaitsForTheProcessorToTakeTheRescansResult)
{
    makeBanks (juce::File (processor->settings.samplesFolder()), { "Alpha", "Beta", "Gamma" });
    // Read before the rescan starts, so it records what the box showed without the new folders.
    const auto before = bankItems (window->getBankBox());

    window->startBankRescan();
    ASSERT_TRUE (processor->rescanThread.waitForThreadToExit (30000)) << "the rescan did not end";

    // The rescan thread has ended but its list is not swapped in yet: a tick now used to refill
    // the box from the old list and forget that a refill was due.
    ASSERT_TRUE (processor->isRescanPending());
    window->refreshFromProcessor();
    EXPECT_EQ (bankItems (window->getBankBox()), before);
    EXPECT_TRUE (window->isBankListPending());

    // Adoption must come before the refresh, as the refresh above left the box unchanged without
    // it.
    ASSERT_TRUE (processor->adoptRescannedBanks());
    window->refreshFromProcessor();
    EXPECT_EQ (bankItems (window->getBankBox()), juce::StringArray ({ "Alpha", "Beta", "Gamma" }));
    EXPECT_FALSE (window->isBankListPending());
}

TEST_F (WindowRefreshTest, LockedParametersOfTheStateAreShownAfterTheOneShot)
{
    processor->lockedParameterNames.clear();
    processor->lockedParameterNames.add (processor->params.echoMix->getName (50));
    processor->lockedParameterNames.add ("Pulse Start");
    // Called directly, so the test needs no running message loop for the locks to be applied.
    window->timerCallback (MivexPluginWindow::lockTimer);

    // Checks both directions: the echoMix knob is locked and the other knobs are not.
    for (auto* knob : window->getKnobs())
        EXPECT_EQ (knob->state.locked, knob->getParameter() == processor->params.echoMix) << knob->getParameter()->getName (50);
    EXPECT_TRUE (window->getPulseStartLine().state.locked);
}

TEST_F (WindowRefreshTest, TheWindowsListsHoldEveryWidgetOnceAfterARebuild)
{
    // A list that is appended to without being emptied first would grow on the second build.
    const auto knobs = window->getKnobs().size(), buttons = window->getButtons().size();
    window->buildTopBar();
    window->setUpComponents();

    EXPECT_EQ (window->getKnobs().size(), knobs);
    EXPECT_EQ (window->getButtons().size(), buttons);
    EXPECT_EQ (window->getBoxes().size(), 1);
    EXPECT_EQ (knobs, 22);
    // 16 lights, 32 steps, 8 pattern lights, bypass and the 14 other switches.
    EXPECT_EQ (buttons, 16 + 32 + 8 + 1 + 14);
}

} // namespace mivex::test
