// Which presses open the lock and MIDI-learn menu of the knob, the button and the box.
#include "toolkit/VantleBox.h"
#include "toolkit/VantleButton.h"
#include "toolkit/VantleKnob.h"
#include "ToolkitTestSupport.h"

#include <gtest/gtest.h>

namespace
{
using juce::ModifierKeys;

TEST (MenuPress, TableOfPressesPerWidget)
{
    vantle::test::BoundWidgets widgets;
    auto& knob = widgets.knob;
    auto& button = widgets.button;
    auto& box = widgets.box;

    const int left = ModifierKeys::leftButtonModifier, right = ModifierKeys::rightButtonModifier;
    const int ctrl = ModifierKeys::ctrlModifier, alt = ModifierKeys::altModifier, shift = ModifierKeys::shiftModifier;
    struct Row { int mods; bool leftHanded; bool knob, button, box; };
    const Row rows[] = {
        { right, false, true, true, true },
        { left, false, false, false, false },
        { left | ctrl, false, false, true, true },     // ctrl counts for the button and the box only
        { left, true, true, true, true },             // left-handed: the left button is the menu button
        { right, true, false, false, false },         // ... and the right one presses
        { right | alt, false, false, true, true },    // alt returns the knob to its default
        { right | shift, false, false, true, true },  // shift opens the knob's editing bubble
    };
    for (auto& row : rows)
    {
        knob.state.leftHandedMouse = button.state.leftHandedMouse = box.state.leftHandedMouse = row.leftHanded;
        EXPECT_EQ (knob.opensMenuOn (vantle::test::mouseEventOn (knob, {}, ModifierKeys (row.mods))), row.knob) << row.mods << " " << row.leftHanded;
        EXPECT_EQ (button.opensMenuOn (vantle::test::mouseEventOn (button, {}, ModifierKeys (row.mods))), row.button) << row.mods << " " << row.leftHanded;
        EXPECT_EQ (box.opensMenuOn (vantle::test::mouseEventOn (box, {}, ModifierKeys (row.mods))), row.box) << row.mods << " " << row.leftHanded;
    }

    // Nothing to offer, no menu: an unbound button, a box that only learns.
    vantle::VantleButton unbound;
    EXPECT_FALSE (unbound.opensMenuOn (vantle::test::mouseEventOn (unbound, {}, ModifierKeys (right))));
    vantle::VantleBox learnOnly;
    learnOnly.setMidiLearnable (true);
    EXPECT_FALSE (learnOnly.opensMenuOn (vantle::test::mouseEventOn (learnOnly, {}, ModifierKeys (right))));
}

} // namespace

namespace
{

TEST (MenuPress, AResultArrivingAfterTheWidgetIsGoneIsDropped)
{
    juce::Array<int> results;
    auto widget = std::make_unique<juce::Component>();
    std::unique_ptr<juce::ModalComponentManager::Callback> live (vantle::ParameterBinding::bindResult (*widget, [&] (int r) { results.add (r); }));
    std::unique_ptr<juce::ModalComponentManager::Callback> dismissed (vantle::ParameterBinding::bindResult (*widget, [&] (int r) { results.add (r); }));
    std::unique_ptr<juce::ModalComponentManager::Callback> late (vantle::ParameterBinding::bindResult (*widget, [&] (int r) { results.add (r); }));

    live->modalStateFinished (5);
    dismissed->modalStateFinished (0);
    widget.reset();   // the window closes while a menu is still open
    late->modalStateFinished (7);
    EXPECT_EQ (results, juce::Array<int> ({ 5 }));
}

} // namespace
