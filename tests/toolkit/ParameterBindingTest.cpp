// The binding that ties every parameter widget to its parameter: the gestures the host sees, the
// refresh without notification, and the lock rules of each widget family.
#include "editor/widgets/CustomSlider.h"
#include "editor/widgets/VerticalDragLine.h"
#include "support/GestureRecorder.h"
#include "support/StubAudioProcessor.h"
#include "toolkit/VantleBox.h"
#include "toolkit/VantleButton.h"
#include "toolkit/VantleKnob.h"
#include "ToolkitTestSupport.h"

#include <gtest/gtest.h>

namespace
{
using vantle::ParameterBinding;

/** A processor that only holds parameters, so that they can tell a host of gestures. */
class ParameterHolder : public mivex::test::StubAudioProcessor
{
public:
    ParameterHolder() : StubAudioProcessor ("Holder")
    {
        addParameter (level = new juce::AudioParameterFloat ("Level", "Level", 0.0f, 1.0f, 0.25f));
        addParameter (length = new juce::AudioParameterChoice ("Length", "Length", juce::StringArray { "1", "2", "3", "4" }, 0));
    }

    juce::AudioParameterFloat* level = nullptr;
    juce::AudioParameterChoice* length = nullptr;
};

juce::MouseEvent pressAt (juce::Component& c, juce::Point<float> at)
{
    auto source = juce::Desktop::getInstance().getMainMouseSource();
    return juce::MouseEvent (source, at, juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier), 0.0f, 0.0f, 0.0f, 0.0f, 0.0f,
                             &c, &c, juce::Time::getCurrentTime(), at, juce::Time::getCurrentTime(), 1, false);
}
}

TEST (ParameterBinding, EditsReachTheHostInsideOneGestureAndTheRefreshWritesNothing)
{
    ParameterHolder holder;
    mivex::test::GestureRecorder host (holder);

    // The stepped slider's press picks the third position; the Pulse Start line is dragged.
    mivex::CustomSlider slider;
    slider.setBounds (0, 0, 200, 20);
    slider.setNumPositions (4);
    slider.setParameter (holder.length);
    slider.mouseDown (pressAt (slider, { (float) slider.positionCentreX (2), 10.0f }));

    mivex::VerticalDragLine line;
    line.setBounds (0, 0, 100, 60);
    line.setParameter (holder.level);
    line.mouseDown (pressAt (line, { 50.0f, 30.0f }));
    line.mouseDrag (pressAt (line, { 60.0f, 30.0f }));

    const std::vector<juce::String> expected { "begin 1", "set 1 0.6667", "end 1", "begin 0", "set 0 0.6000", "end 0" };
    EXPECT_EQ (host.events, expected);

    // The host moves both; the widgets follow without telling it anything back.
    host.events.clear();
    holder.length->setValueNotifyingHost (holder.length->convertTo0to1 (3.0f));
    holder.level->setValueNotifyingHost (0.9f);
    host.events.clear();
    slider.updateFromParameter();
    line.updateFromParameter();
    EXPECT_EQ (slider.getPosition(), 3);
    EXPECT_FLOAT_EQ (line.getValue(), 0.9f);
    EXPECT_TRUE (host.events.empty());
}

TEST (ParameterBinding, LockRulesOfEachFamily)
{
    juce::AudioParameterFloat floatParameter ("Rate", "Rate", 0.0f, 1.0f, 0.5f);
    juce::AudioParameterBool boolParameter ("On", "On", false);
    juce::AudioParameterChoice choiceParameter ("Bank", "Bank", juce::StringArray { "A", "B" }, 0);

    juce::Component parent;
    parent.setSize (300, 300);
    vantle::VantleKnob knob;
    vantle::VantleButton button, unbound;
    vantle::VantleBox box;
    for (juce::Component* c : { (juce::Component*) &knob, (juce::Component*) &button, (juce::Component*) &unbound, (juce::Component*) &box })
        parent.addAndMakeVisible (c);
    knob.setUp (&floatParameter, {}, 0, 0, 0);
    knob.setImageScale (1);
    button.setUp (&boolParameter, {}, {}, 0, 0);
    unbound.setUpUnbound ({}, {}, 0, 0, nullptr);
    unbound.setLockable (false);
    box.attachToParameter (&choiceParameter, 0, 0, 100);

    struct Row { const char* name; vantle::ParameterWidgetState& state; std::function<void (bool)> lock; juce::Component& icon; bool locksWhenLocked, locksWhenUnlocked; };
    const Row rows[] = {
        { "knob", knob.state, [&] (bool v) { knob.setLocked (v); }, knob.getLockIcon(), true, false },
        { "button", button.state, [&] (bool v) { button.setLocked (v); }, button.getLockIcon(), true, false },
        { "box", box.state, [&] (bool v) { box.setLocked (v); }, box.getLockIcon(), true, false },
        // A button that is not lockable counts as locked, whatever it is told, and shows no padlock.
        { "not lockable", unbound.state, [&] (bool v) { unbound.setLocked (v); }, unbound.getLockIcon(), true, true },
    };

    for (const auto& row : rows)
    {
        row.lock (true);
        EXPECT_EQ (row.state.locked, row.locksWhenLocked) << row.name;
        EXPECT_EQ (row.icon.isVisible(), row.state.lockable) << row.name;
        EXPECT_EQ (row.state.randomizerLock, row.state.lockable) << row.name;

        row.lock (false);
        EXPECT_EQ (row.state.locked, row.locksWhenUnlocked) << row.name;
        EXPECT_FALSE (row.icon.isVisible()) << row.name;
        EXPECT_FALSE (row.state.randomizerLock) << row.name;
    }
}

TEST (ParameterBinding, ALearnedControllerIsShownInTheMenuAndALostOneReturnsToLearn)
{
    juce::AudioParameterFloat parameter ("Rate", "Rate", 0.0f, 1.0f, 0.5f);
    vantle::VantleKnob knob;
    knob.setUp (&parameter, {}, 0, 0, 0);
    knob.setMidiLearnable (true);

    auto& binding = knob.getBinding();
    binding.showLearnedController (74);
    EXPECT_EQ (knob.state.midiLearnState, vantle::ParameterWidgetState::learned);
    EXPECT_TRUE (vantle::test::describeMenu (knob.getContextMenu()).contains ("7 Remove CC(74)"));

    binding.showLearnedController (-1);
    EXPECT_EQ (knob.state.midiLearnState, vantle::ParameterWidgetState::notLearning);
    EXPECT_EQ (knob.state.learnedController, -1);
    EXPECT_TRUE (vantle::test::describeMenu (knob.getContextMenu()).contains ("5 Learn..."));
}
