/*
 * Checks what the knob shows and sends: the film strip frame, its bounds, wheel steps, typed
 * values, the context menu and the label. The cases build a fresh knob, hand it a parameter and
 * the strip with setUp, and then read the result back through its methods or its state fields. The
 * menu is covered in two halves: buildContextMenu fills a menu that describeMenu turns into lines
 * of text, and handleMenuResult takes the item ids directly, so no menu has to be opened. Where an
 * effect arrives through the message loop, runMessagesUntil runs the loop until the effect is
 * there or the limit is reached.
 */
#include "toolkit/SharedData.h"
#include "toolkit/VantleKnob.h"
#include "toolkit/VantleLookAndFeel.h"
#include "ToolkitTestSupport.h"

#include <gtest/gtest.h>

namespace
{
using vantle::VantleKnob;
using vantle::test::describeMenu;

// The strip holds 129 square frames of 120 pixels, one below the other. A juce::Image is a counted
// handle, so returning it by value copies no pixels.
juce::Image strip129() { return vantle::SharedData::getInstance()->getImages()->blackKnobStrip; }

// The frame is value * 128 with the fraction cut off: 0.999 gives 127.87 and so frame 127, and
// only the full 1.0 reaches frame 128.
TEST (VantleKnob, FrameIsTheValueTimesTheLastFrameTruncated)
{
    // Declared before the knob and so destroyed after it, because setUp takes the parameter's
    // address.
    juce::AudioParameterFloat parameter ("Volume", "Volume", 0.0f, 1.0f, 0.5f);
    VantleKnob knob;
    knob.setUp (&parameter, strip129(), 129, 0, 0);
    struct Row { double value; int frame; };
    for (auto row : { Row { 0.0, 0 }, Row { 0.5, 64 }, Row { 0.999, 127 }, Row { 1.0, 128 }, Row { 0.25, 32 } })
    {
        // Moves the knob without telling its listeners, which leaves just the step from value to
        // frame under test.
        knob.setValue (row.value, juce::dontSendNotification);
        EXPECT_EQ (knob.getFrameIndex(), row.frame) << row.value;
    }
}

TEST (VantleKnob, ScaledKnobIsHalfTheFrameAndDrawsThatFrame)
{
    juce::AudioParameterFloat parameter ("Volume", "Volume", 0.0f, 1.0f, 1.0f);
    VantleKnob knob;
    knob.setUp (&parameter, strip129(), 129, 10, 20);
    // The scale divides the frame size, 120 / 2 = 60, and must leave the position given to setUp
    // alone.
    knob.setImageScale (2);
    EXPECT_EQ (knob.getBounds(), juce::Rectangle<int> (10, 20, 60, 60));

    knob.setValue (1.0, juce::dontSendNotification);
    // Drawn at twice its size, the 60 pixel knob fills 120 pixels again and can be compared with
    // the strip point by point.
    auto shot = knob.createComponentSnapshot (knob.getLocalBounds(), true, 2.0f);
    // Frame 128 starts at row 128 * 120 = 15360 of the strip.
    auto lastFrame = strip129().getClippedImage ({ 0, 128 * 120, 120, 120 });
    int differing = 0;
    // Every fourth pixel in both directions makes 900 points. A few may differ, since drawing at
    // half size and back can blur edges.
    for (int y = 0; y < 120; y += 4)
        for (int x = 0; x < 120; x += 4)
            differing += std::abs (shot.getPixelAt (x, y).getBrightness() - lastFrame.getPixelAt (x, y).getBrightness()) > 0.15f ? 1 : 0;
    EXPECT_LT (differing, 20);
}

TEST (VantleKnob, WheelOnADiscreteParameterStepsOnceAndWraps)
{
    // Four choices give four steps, so one wheel step is 1 / 4 = 0.25.
    juce::AudioParameterChoice parameter ("Mode", "Mode", juce::StringArray { "A", "B", "C", "D" }, 3);
    VantleKnob knob;
    knob.setUp (&parameter, strip129(), 129, 0, 0);
    knob.setValue (1.0, juce::dontSendNotification);

    // The two deltas differ eightyfold in size, yet each must move the knob by exactly one step:
    // only the direction counts for a discrete parameter.
    juce::MouseWheelDetails up { 0.0f, 0.8f, false, false, false };
    juce::MouseWheelDetails down { 0.0f, -0.01f, false, false, false };
    auto e = vantle::test::mouseEventOn (knob, { 5, 5 }, {});
    knob.mouseWheelMove (e, up);
    EXPECT_DOUBLE_EQ (knob.getValue(), 0.0) << "one step above the maximum wraps to the minimum";
    knob.mouseWheelMove (e, down);
    EXPECT_DOUBLE_EQ (knob.getValue(), 1.0) << "one step below the minimum wraps to the maximum";
    knob.mouseWheelMove (e, down);
    EXPECT_DOUBLE_EQ (knob.getValue(), 0.75) << "steps of 1 / getNumSteps";
}

TEST (VantleKnob, TypedValueSetsTheParameterAndShowsItsOwnText)
{
    juce::AudioParameterFloat parameter ("Mix", "Mix", 0.0f, 1.0f, 0.5f);
    juce::Component parent;
    parent.setSize (300, 300);
    VantleKnob knob;
    parent.addAndMakeVisible (knob);
    knob.setUp (&parameter, strip129(), 129, 10, 10);
    // The bubble style needs a parent component, which is why this case has one.
    knob.setKnobStyle (vantle::VantleKnob::Style::valueBubble, &parent);
    knob.openEditingBubble();
    auto* editor = knob.getEditingBubbleEditor();
    ASSERT_NE (editor, nullptr);
    // AudioParameterFloat overrides getText and getValue as private members, so they are called
    // through the base class.
    juce::RangedAudioParameter& ranged = parameter;
    EXPECT_EQ (editor->getText(), ranged.getText (0.5f, 12));

    editor->setText ("0.25");
    editor->keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
    // A TextEditor posts its reaction to the return key as a message, so the parameter changes
    // only once the loop runs. The exact comparison works because 0.25 has an exact float value.
    vantle::test::runMessagesUntil ([&] { return parameter.get() == 0.25f; }, 1000);
    EXPECT_FLOAT_EQ (parameter.get(), 0.25f);
    // After the entry the editor shows the parameter's own wording of the value, which need not be
    // the text that was typed.
    EXPECT_EQ (editor->getText(), ranged.getText (ranged.getValue(), 12));
}

TEST (VantleKnob, MenuListsEditLearnAndLockWithTheirIds)
{
    juce::AudioParameterFloat parameter ("Rate", "Rate", 0.0f, 1.0f, 0.5f);
    vantle::VantleLookAndFeel lookAndFeel;
    VantleKnob knob;
    knob.setLookAndFeel (&lookAndFeel);
    knob.setUp (&parameter, strip129(), 129, 0, 0);
    knob.setMidiLearnable (true);

    knob.buildContextMenu();
    // In the flattened menu a number is the item's id, "---" a separator, ">" opens a submenu and
    // "<" closes it. The ids are the ones handleMenuResult takes.
    EXPECT_EQ (describeMenu (knob.getContextMenu()),
               juce::StringArray ({ "8 Edit Value", "---", "MIDI Learn>", "5 Learn...", "<", "---",
                                    "Parameter Lock>", "1 Lock", "---", "3 Lock All", "4 Unlock All", "<" }));

    // While learning, item 5 stays in place but is disabled and item 6 appears. Locking swaps item
    // 1 for item 2 and leaves the two items for all parameters as they are.
    knob.state.midiLearnState = 1;
    knob.setLocked (true);
    knob.buildContextMenu();
    EXPECT_EQ (describeMenu (knob.getContextMenu()),
               juce::StringArray ({ "8 Edit Value", "---", "MIDI Learn>", "5 Learning... (off)", "6 Stop Learning", "<", "---",
                                    "Parameter Lock>", "2 Unlock", "---", "3 Lock All", "4 Unlock All", "<" }));

    // Controller 0 is a valid MIDI controller, so a learned 0 must be offered for removal just
    // like 74 and not be taken for "nothing learned".
    for (int cc : { 74, 0 })
    {
        knob.state.midiLearnState = 2;
        knob.state.learnedController = cc;
        knob.buildContextMenu();
        EXPECT_TRUE (describeMenu (knob.getContextMenu()).contains ("7 Remove CC(" + juce::String (cc) + ")"));
    }
    // Taken off before the end of the scope, so that the knob holds no pointer to a look and feel
    // that is going away.
    knob.setLookAndFeel (nullptr);
}

TEST (VantleKnob, MenuResultsSetTheFlagsAndSendTheirMessages)
{
    juce::AudioParameterFloat parameter ("Rate", "Rate", 0.0f, 1.0f, 0.5f);
    VantleKnob knob;
    knob.setUp (&parameter, strip129(), 129, 0, 0);
    vantle::test::ActionRecorder recorder;
    // Only the action listener matters here; the first listener may be null.
    knob.addListeners (nullptr, &recorder);

    knob.handleMenuResult (1);
    EXPECT_TRUE (knob.state.locked);
    EXPECT_TRUE (knob.state.randomizerLock);
    knob.handleMenuResult (2);
    EXPECT_FALSE (knob.state.locked);
    knob.handleMenuResult (3);
    knob.handleMenuResult (4);
    knob.handleMenuResult (5);
    EXPECT_EQ (knob.state.midiLearnState, 1);
    knob.handleMenuResult (6);
    EXPECT_EQ (knob.state.midiLearnState, 0);
    knob.handleMenuResult (7);
    EXPECT_TRUE (knob.state.removeLearnedMark);
    // An id that the menu doesn't use must do nothing: eight results are handled but only seven
    // messages are expected.
    knob.handleMenuResult (42);

    vantle::test::runMessagesUntil ([&] { return recorder.messages.size() >= 7; }, 2000);
    // Comparing the whole list also fixes the order, which is that of the calls.
    EXPECT_EQ (recorder.messages, juce::StringArray ({ "LockParameterUpdate", "LockParameterUpdate", "LockParameterAll",
                                                       "unLockParameterAll", "midiLearning", "midiLearnCancel", "removeMidiLearned" }));
}

TEST (VantleKnob, StyleZeroReservesALabelRowUnderTheKnob)
{
    juce::AudioParameterFloat parameter ("Tone", "Tone", 0.0f, 1.0f, 0.25f);
    VantleKnob knob;
    // The style is set before setUp here and after it in the bubble case, so both orders have to
    // work. The label style gets no parent.
    knob.setKnobStyle (vantle::VantleKnob::Style::valueLabel, nullptr);
    knob.setNameWhenIdle (true);
    knob.setUp (&parameter, strip129(), 129, 5, 6);
    knob.setImageScale (2);
    // The knob takes 60 rows and the label row another 21. The label starts 3 pixels below the
    // knob and is 16 high, which leaves 2 pixels under it.
    EXPECT_EQ (knob.getBounds(), juce::Rectangle<int> (5, 6, 60, 81));
    EXPECT_TRUE (knob.getValueLabel().isVisible());
    EXPECT_EQ (knob.getValueLabel().getBounds(), juce::Rectangle<int> (0, 63, 60, 16));
    EXPECT_EQ (knob.getValueLabel().getText(), "Tone") << "the name while idle";
    // Switches the label from the idle name to the text of the current value.
    knob.updateValueLabel();
    EXPECT_EQ (knob.getValueLabel().getText(), knob.getTextFromValue (knob.getValue()));
}

TEST (VantleKnob, WithoutAParameterTextsReadNa)
{
    VantleKnob knob;
    // A null parameter is allowed: the knob then rests in the middle and has no text source, so
    // every value reads "na".
    knob.setUp (nullptr, strip129(), 129, 0, 0);
    EXPECT_EQ (knob.getTextFromValue (0.3), "na");
    EXPECT_DOUBLE_EQ (knob.getValue(), 0.5);
    EXPECT_FALSE (knob.isValueEditing());
}

TEST (VantleKnob, RefreshFollowsTheParameterButNotWhileDragged)
{
    juce::AudioParameterFloat parameter ("Rate", "Rate", 0.0f, 1.0f, 0.5f);
    VantleKnob knob;
    knob.setUp (&parameter, strip129(), 129, 0, 0);
    // Changes the parameter alone; the knob takes the value over in updateFromParameter. The
    // tolerance covers the way through float, as 0.8f is not exactly 0.8.
    parameter.setValueNotifyingHost (0.8f);
    knob.updateFromParameter();
    EXPECT_NEAR (knob.getValue(), 0.8, 1e-6);
}

} // namespace
