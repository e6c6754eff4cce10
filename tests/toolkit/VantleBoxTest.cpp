/*
 * Checks the box's selection, its menus and its locking against real choice parameters. Most tests
 * fill the box through one helper and then step it with the methods, the wheel or mouse presses.
 * Item ids are the choice index plus one, which is why expected ids and indices differ by one.
 * Steps are rate-limited by a timer and action messages arrive later, so several tests run the
 * message loop between an action and its check.
 */
#include "toolkit/VantleBox.h"
#include "ToolkitTestSupport.h"

#include <gtest/gtest.h>

namespace
{
using vantle::VantleBox;
using vantle::test::describeMenu;
using vantle::test::runMessages;

// Keeps the id that the box shows at each notification, in the order received.
struct ChangeCounter : juce::ComboBox::Listener
{
    juce::Array<int> selected;
    void comboBoxChanged (juce::ComboBox* box) override { selected.add (box->getSelectedId()); }
};

// The items go in before the box is attached, so that attaching can select the one matching the
// parameter's value: a parameter at index 0 leaves id 1 selected.
void fill (VantleBox& box, juce::RangedAudioParameter& parameter, const juce::StringArray& items, bool extra)
{
    box.clearItems();
    // Ids start at 1 because a ComboBox uses 0 for no selection.
    for (int i = 0; i < items.size(); ++i)
        box.addItem (items[i], i + 1);
    if (extra)
    {
        box.addSeparator();
        box.addExtraItem ("Open banks folder", {});
    }
    box.attachToParameter (&parameter, 0, 0, 140);
}

TEST (VantleBox, StepsWrapOverTheRegularItemsAndNeverReachTheExtraItem)
{
    juce::AudioParameterChoice parameter ("Bank", "Bank", juce::StringArray { "A", "B", "C" }, 0);
    VantleBox box;
    fill (box, parameter, { "A", "B", "C" }, true);
    EXPECT_EQ (box.getSelectedId(), 1);

    // Stepping back from the first item lands on C, id 3, and passes over the extra item that
    // stands last in the list.
    box.selectPreviousItem();
    EXPECT_EQ (box.getSelectedId(), 3);
    // Without this pause the next step would fall within 100 ms of the last one and be held back
    // instead of selected at once.
    runMessages (150);
    box.selectNextItem();
    EXPECT_EQ (box.getSelectedId(), 1);
}

TEST (VantleBox, ASecondStepWithin100MsIsSelectedWhenItsTimerFires)
{
    juce::AudioParameterChoice parameter ("Bank", "Bank", juce::StringArray { "A", "B", "C", "D" }, 0);
    VantleBox box;
    fill (box, parameter, { "A", "B", "C", "D" }, false);
    ChangeCounter counter;
    box.addListeners (&counter, nullptr);

    box.selectNextItem();
    EXPECT_EQ (box.getSelectedId(), 2);
    // Each held step moves the pending index on from the previous pending one, not from the
    // selection: index 1 goes to 2 and then 3, while the box still shows id 2.
    box.selectNextItem();
    box.selectNextItem();
    EXPECT_EQ (box.getSelectedId(), 2) << "the later steps wait";
    EXPECT_EQ (box.getPendingIndex(), 3);
    // Pending index 3 is id 4.
    EXPECT_TRUE (vantle::test::runMessagesUntil ([&] { return box.getSelectedId() == 4; }, 1000));

    // The refresh keeps off until a second after the last step.
    parameter.setValueNotifyingHost (0.0f);
    box.updateFromParameter (false);
    EXPECT_EQ (box.getSelectedId(), 4);
    runMessages (1150);
    box.updateFromParameter (false);
    EXPECT_EQ (box.getSelectedId(), 1);
    EXPECT_FALSE (counter.selected.isEmpty());
}

TEST (VantleBox, WheelStepsPerAccumulatedUnitAndCanReachTheExtraItem)
{
    juce::AudioParameterChoice parameter ("Bank", "Bank", juce::StringArray { "A", "B", "C" }, 0);
    VantleBox box;
    fill (box, parameter, { "A", "B", "C" }, true);
    auto e = vantle::test::mouseEventOn (box, { 5, 5 }, {});
    // The sums noted below count dy five times, and what is left of a unit carries over to the
    // next call.
    auto wheel = [&] (float dy) { box.mouseWheelMove (e, { 0.0f, dy, false, false, false }); };

    wheel (-0.1f);                      // -0.5: not yet a step
    EXPECT_EQ (box.getSelectedId(), 1);
    wheel (-0.1f);                      // -1.0: still not below -1
    EXPECT_EQ (box.getSelectedId(), 1);
    wheel (-0.3f);                      // -2.5: two steps forward
    EXPECT_EQ (box.getSelectedId(), 3);
    wheel (-0.3f);                      // past C the wheel reaches the extra item
    EXPECT_EQ (box.getSelectedId(), VantleBox::extraItemId);
    wheel (-0.3f);                      // and stops there: no wrap
    EXPECT_EQ (box.getSelectedId(), VantleBox::extraItemId);
}

TEST (VantleBox, SelectionGivesTheNormalisedChoiceIndex)
{
    juce::StringArray choices;
    for (int i = 0; i < 200; ++i)
        choices.add ("Bank " + juce::String (i + 1));
    juce::AudioParameterChoice parameter ("Bank", "Bank", choices, 0);
    VantleBox box;
    fill (box, parameter, choices, false);
    box.setSelectedId (3, juce::dontSendNotification);
    // Id 3 is index 2, and 200 choices span 199 steps, hence 2 / 199.
    EXPECT_FLOAT_EQ (box.getParameterValueForSelection(), 2.0f / 199.0f);
    // With nothing selected the value is 0, the same as for the first item, and not a negative
    // one.
    box.setSelectedId (0, juce::dontSendNotification);
    EXPECT_FLOAT_EQ (box.getParameterValueForSelection(), 0.0f);
}

TEST (VantleBox, MenusOfLockableAndLearnOnlyBoxes)
{
    juce::AudioParameterChoice parameter ("Bank", "Bank", juce::StringArray { "A", "B" }, 0);
    VantleBox box;
    fill (box, parameter, { "A", "B" }, false);
    box.setMidiLearnable (true);
    box.buildContextMenu();
    EXPECT_EQ (describeMenu (box.getContextMenu()),
               juce::StringArray ({ "Parameter Lock>", "5 Lock", "---", "7 Lock All", "8 Unlock All", "<", "---",
                                    "MIDI Learn>", "9 Learn...", "<", "---" }));

    // Learnable but not lockable: a right press opens nothing.
    VantleBox learnOnly;
    learnOnly.setMidiLearnable (true);
    learnOnly.mouseDown (vantle::test::mouseEventOn (learnOnly, { 3, 3 }, juce::ModifierKeys (juce::ModifierKeys::rightButtonModifier)));
    EXPECT_EQ (learnOnly.getContextMenu().getNumItems(), 0);
    // The call returns true if it had a menu to close, so false shows that none was open.
    EXPECT_FALSE (juce::PopupMenu::dismissAllActiveMenus());
}

TEST (VantleBox, LockResultsSetBothFlagsAndTheIcon)
{
    juce::AudioParameterChoice parameter ("Bank", "Bank", juce::StringArray { "A", "B" }, 0);
    juce::Component parent;
    VantleBox box;
    // The parent comes before fill(), because binding places the padlock beside the box in its
    // parent.
    parent.addAndMakeVisible (box);
    fill (box, parameter, { "A", "B" }, false);
    vantle::test::ActionRecorder recorder;
    box.addListeners (nullptr, &recorder);
    // Menu result 5 locks, 6 unlocks and 11 marks the learned assignment for removal. Each also
    // sends one action message.
    box.handleMenuResult (5);
    EXPECT_TRUE (box.state.locked && box.state.randomizerLock);
    EXPECT_TRUE (box.getLockIcon().isVisible());
    box.handleMenuResult (6);
    EXPECT_FALSE (box.state.locked || box.state.randomizerLock);
    box.handleMenuResult (11);
    EXPECT_TRUE (box.state.removeLearnedMark);
    // Waits for all three messages, since they arrive asynchronously; after a timeout the
    // comparison below fails.
    vantle::test::runMessagesUntil ([&] { return recorder.messages.size() == 3; }, 1000);
    EXPECT_EQ (recorder.messages, juce::StringArray ({ "LockParameterUpdate", "LockParameterUpdate", "removeMidiLearned" }));
}

TEST (VantleBox, ChevronZonesStepAndTheMiddleOpensTheList)
{
    juce::AudioParameterChoice parameter ("Bank", "Bank", juce::StringArray { "A", "B", "C" }, 1);
    juce::Component parent;
    parent.setSize (300, 100);
    VantleBox box;
    parent.addAndMakeVisible (box);
    fill (box, parameter, { "A", "B", "C" }, false);
    box.createArrowButtons (true, true);
    ASSERT_NE (box.getLeftChevron(), nullptr);
    const auto left = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier);

    // fill() made the box 140 wide, so 4/5 of it is x = 112, in the right-hand zone, and 28 is
    // 1/5, in the left-hand one. From index 1 the first press gives id 3 and the second returns to
    // id 2.
    box.mouseDown (vantle::test::mouseEventOn (box, { 140.0f * 4 / 5, 10 }, left));
    EXPECT_EQ (box.getSelectedId(), 3);
    runMessages (150);
    box.mouseDown (vantle::test::mouseEventOn (box, { 28, 10 }, left));
    EXPECT_EQ (box.getSelectedId(), 2);
    EXPECT_NEAR (box.getLeftChevron()->getAlpha(), 0.9f, 0.01f);
}

} // namespace
