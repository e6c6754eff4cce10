/*
 * Turns mouse drags on the effect modules into an effect order and keeps that order in step with
 * the processor. During a drag a timer converts the module's x into a target slot, and mouse
 * movement hands that slot to the strip, which shifts the neighbours without storing anything. The
 * release works out the slot once more and stores the result. In the other direction, the strip
 * reads the processor's order word and places or glides the modules to match. The modules' slots
 * are the working state; the order array is derived from them and also serves to detect a changed
 * processor order.
 */
#include "editor/RoutingWindow.h"

#include "core/MivexProcessor.h"

#include <cmath>

namespace mivex
{
namespace
{
    constexpr int dragTimerMs = 30;

    bool ctrlHeld()
    {
        return juce::ModifierKeys::getCurrentModifiers().isCtrlDown();
    }
}

//==============================================================================
Module::Module (RoutingWindow& strip, const juce::String& name, int number)
    : effectNumber (number), slot (number), homeSlot (number), owner (strip)
{
    setName (name);
    setMouseCursor (juce::MouseCursor::DraggingHandCursor);

    picture.setInterceptsMouseClicks (false, false);
    addAndMakeVisible (picture);

    disabledLayer.setInterceptsMouseClicks (false, false);
    disabledLayer.setAlwaysOnTop (true);
    addChildComponent (disabledLayer);
}

Module::~Module()
{
    stopTimer();
    // False leaves the module where it is instead of jumping it to the end of its glide.
    animator.cancelAllAnimations (false);
}

void Module::setPicture (const juce::Image& image)
{
    picture.setImage (image, juce::RectanglePlacement::stretchToFit);
}

void Module::resized()
{
    picture.setBounds (0, 0, 240, 145);
    disabledLayer.setBounds (14, 15, 214, 124);
}

void Module::DisabledLayer::paint (juce::Graphics& g)
{
    g.setColour (juce::Colour (0xff555555).withAlpha (0.35f));
    g.fillRoundedRectangle (getLocalBounds().toFloat(), 10.0f);
}

// A module resting in slot s has x = 230 * s - 6, so slot 2 (x = 454) gives 455 / 230 = 1.98,
// which rounds to 2. The switch from 1 to 2 comes at x = 344, where 345 / 230 is exactly 1.5.
int Module::slotForX (int x) noexcept
{
    // Halves round away from zero, as std::round does.
    const auto slot = (int) std::round ((float) (x + 1) / (float) RoutingWindow::slotWidth);
    return juce::jlimit (0, 4, slot);
}

void Module::mouseDown (const juce::MouseEvent& event)
{
    // With Ctrl down no drag starts, and the later drag and release events then fall out on the
    // dragging flag.
    if (ctrlHeld())
        return;

    dragger.startDraggingComponent (this, event);
    toFront (true);
    dragging = true;
    repaint();
    startTimer (dragTimerMs);
}

void Module::mouseDrag (const juce::MouseEvent& event)
{
    if (ctrlHeld() || ! dragging)
        return;

    dragger.dragComponent (this, event, nullptr);

    // The module stays on its row and at most half its width outside the strip.
    const auto stripWidth = getParentWidth();
    const auto x = juce::jmax (-115, juce::jmin (stripWidth - 115, getX()));
    setTopLeftPosition (x, restingY);

    // The slot passed along is the one from the last timer tick. Between ticks it equals homeSlot,
    // because moveModule leaves the two equal, so such a call changes no order.
    owner.moveModule (*this, false);
}

void Module::mouseUp (const juce::MouseEvent&)
{
    if (ctrlHeld() || ! dragging)
        return;

    stopTimer();
    // The last tick may be older than the final mouse position, so the slot is taken afresh. The
    // dragging flag must be cleared before moveModule, or the glide would skip this module and
    // leave it where it was dropped.
    slot = slotForX (getX());
    dragging = false;
    owner.moveModule (*this, true);
}

void Module::timerCallback()
{
    repaint();
    slot = slotForX (getX());
}

//==============================================================================
RoutingWindow::RoutingWindow (MivexProcessor& p)
    : processor (p)
{
    const char* const names[] = { "ECHO", "OCTAVE", "PHASER", "SPRING" };

    for (int number = 0; number < numEffectSlots; ++number)
        modules[(size_t) number] = std::make_unique<Module> (*this, names[number], number);

    setLookAndFeel (processor.lookAndFeel.get());

    auto& params = processor.params;
    juce::RangedAudioParameter* enables[] = { params.echoEnable, params.octaveEnable, params.phaserEnable, params.springEnable };

    for (int number = 0; number < numEffectSlots; ++number)
    {
        auto& module = *modules[(size_t) number];
        addAndMakeVisible (module);
        module.enableParameter = enables[number];
    }

    // Needs the enable parameters assigned above, since modules without one are skipped.
    syncEnabledStates();
    layoutFromOrder();
}

RoutingWindow::~RoutingWindow()
{
    setLookAndFeel (nullptr);
}

Module& RoutingWindow::moduleFor (int effectNumber) noexcept
{
    return *modules[(size_t) juce::jlimit (0, 3, effectNumber)];
}

juce::Rectangle<int> RoutingWindow::boundsForSlot (int slot) noexcept
{
    return { slotWidth * slot - 6, Module::restingY, Module::width, Module::height };
}

void RoutingWindow::readProcessorOrder (uint32_t result[4]) const noexcept
{
    // An order that does not hold each effect once (it never should) reads as the default.
    auto current = defaultEffectOrder;
    unpackEffectOrder (processor.requestedEffectOrder.load (std::memory_order_acquire), current);

    for (size_t s = 0; s < current.size(); ++s)
        result[s] = (uint32_t) current[s];
}

// Inverts the modules' slots into effect numbers by slot: with octave in slot 0 and echo in slot
// 1, order begins 1, 0. A slot of 4, possible only in mid-drag, is skipped to stay inside the
// array.
void RoutingWindow::copyOrderFromSlots() noexcept
{
    for (auto& module : modules)
        if (juce::isPositiveAndBelow (module->slot, 4))
            order[(size_t) module->slot] = module->effectNumber;
}

void RoutingWindow::layoutFromOrder()
{
    uint32_t current[4];
    readProcessorOrder (current);

    for (int s = 0; s < 4; ++s)
    {
        auto& module = moduleFor ((int) current[s]);
        module.slot = module.homeSlot = s;
    }

    for (auto& module : modules)
    {
        // A glide still running would go on moving the module after the bounds are set.
        if (! module->dragging)
            module->animator.cancelAllAnimations (true);

        module->setBounds (boundsForSlot (module->slot));
    }

    copyOrderFromSlots();
}

void RoutingWindow::syncOrderFromProcessor (int durationMs)
{
    // A reorder now would change the slots under the user's drag.
    for (auto& module : modules)
        if (module->dragging)
            return;

    uint32_t current[4];
    readProcessorOrder (current);

    if (std::equal (std::begin (current), std::end (current), order.begin(),
                    [] (uint32_t a, int b) { return (int) a == b; }))
        return;

    for (int s = 0; s < 4; ++s)
    {
        auto& module = moduleFor ((int) current[s]);
        module.slot = module.homeSlot = s;
    }

    animateModulesToSlots (true, durationMs);
}

void RoutingWindow::syncEnabledStates()
{
    for (auto& module : modules)
    {
        if (module->enableParameter == nullptr)
            continue;

        const bool enabled = module->enableParameter->getValue() != 0.0f;

        if (enabled != module->lastEnabled)
        {
            module->lastEnabled = enabled;
            module->repaint();
        }
    }
}

void RoutingWindow::animateModulesToSlots (bool write, int durationMs)
{
    for (auto& module : modules)
    {
        // The dragged module follows the mouse, but its slot still counts in the order copied
        // below.
        if (module->dragging)
            continue;

        if (module->animator.isAnimating())
            module->animator.cancelAllAnimations (true);

        // The glide draws through a snapshot of the module; a strip that is not on screen has
        // nothing to take one from (and no display to size it for), so it moves the module itself.
        module->animator.animateComponent (module.get(), boundsForSlot (module->slot), 1.0f, durationMs,
                                           module->isShowing(), 1.0, 1.0);
    }

    copyOrderFromSlots();

    if (write)
    {
        // The four entries go to the audio thread as one word: a block never starts from half
        // of a new order.
        EffectOrder written;
        for (size_t s = 0; s < written.size(); ++s)
            written[s] = (EffectSlot) order[s];

        processor.requestedEffectOrder.store (packEffectOrder (written), std::memory_order_release);
    }
}

// While dragging, the target is a gap between modules rather than a final slot: gap t lies before
// the module in slot t, and 4 lies after the last. Afterwards the slots are again 0 to 3, each
// used once.
void RoutingWindow::moveModule (Module& module, bool write)
{
    for (auto& m : modules)
        m->animator.cancelAllAnimations (true);

    const int target = module.slot, home = module.homeSlot;

    // Which module rests in each slot before the move.
    Module* inSlot[4] {};
    for (auto& m : modules)
        if (juce::isPositiveAndBelow (m->homeSlot, 4) && m.get() != &module)
            inSlot[m->homeSlot] = m.get();

    // Leaving its old slot closes the row up by one, hence target - 1. Echo dragged from slot 0 to
    // gap 3 lands in slot 2, and the modules from slots 2 and 1 move to 1 and 0. A target of home
    // + 1 changes nothing.
    if (target > home)
    {
        module.slot = module.homeSlot = target - 1;

        for (int s = target - 1; s >= home + 1; --s)
            if (auto* other = inSlot[s])
                other->slot = other->homeSlot = s - 1;
    }
    else if (target < home)
    {
        // Going left, the gap number is the final slot. From slot 3 to gap 1, the modules in slots
        // 2 and 1 move to 3 and 2.
        for (int s = home - 1; s >= target; --s)
            if (auto* other = inSlot[s])
                other->slot = other->homeSlot = s + 1;
    }

    module.homeSlot = module.slot;
    animateModulesToSlots (write, moveMs);
}

} // namespace mivex
