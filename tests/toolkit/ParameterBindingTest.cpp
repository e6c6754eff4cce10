// The binding that ties every parameter widget to its parameter: the lock rules of each widget
// family and the MIDI-learn menu. The gestures and refresh of the product's own widgets, which
// use the same binding, are tested with the editor (tests/editor/widgets/ParameterBindingTest.cpp).
#include "toolkit/VantleBox.h"
#include "toolkit/VantleButton.h"
#include "toolkit/VantleKnob.h"
#include "ToolkitTestSupport.h"

#include <gtest/gtest.h>

namespace
{
using vantle::ParameterBinding;
}

TEST (ParameterBinding, LockRulesOfEachFamily)
{
    juce::Component parent;
    parent.setSize (300, 300);
    vantle::test::BoundWidgets widgets (&parent);
    auto& knob = widgets.knob;
    auto& button = widgets.button;
    auto& box = widgets.box;
    knob.setImageScale (1);

    vantle::VantleButton unbound;
    parent.addAndMakeVisible (unbound);
    unbound.setUpUnbound ({}, {}, 0, 0, nullptr);
    unbound.setLockable (false);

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
