#pragma once

#include "core/EffectSlot.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <memory>

namespace mivex
{

class MivexProcessor;
class RoutingWindow;

/** One draggable effect module of the routing strip: the effect's picture, a layer that greys it
    out while the effect is off, and the effect's controls, which the plug-in window puts on it.
    Message thread only. */
class Module : public juce::Component,
               private juce::Timer
{
public:
    static constexpr int width = 230, height = 152, restingY = 5;

    Module (RoutingWindow& owner, const juce::String& name, int effectNumber);
    ~Module() override;

    void mouseDown (const juce::MouseEvent& event) override;
    void mouseDrag (const juce::MouseEvent& event) override;
    void mouseUp (const juce::MouseEvent& event) override;
    void mouseMove (const juce::MouseEvent&) override {}
    void mouseEnter (const juce::MouseEvent&) override {}
    void mouseExit (const juce::MouseEvent&) override {}
    void paint (juce::Graphics&) override {}
    void resized() override;

    /** Greys the module out: a rounded wash over the picture, taking no clicks. */
    class DisabledLayer : public juce::Component
    {
    public:
        void paint (juce::Graphics& g) override;
    };

    void setPicture (const juce::Image& image);

    /** The slot a resting x falls into: 0..4, where 4 lies after the last module. */
    static int slotForX (int x) noexcept;

    const int effectNumber;
    int slot = 0, homeSlot = 0;           // 0..4 while dragging, 0..3 at rest
    bool dragging = false;
    bool lastEnabled = true;              // the Enable state last drawn
    juce::RangedAudioParameter* enableParameter = nullptr;

    juce::ComponentAnimator animator;
    DisabledLayer disabledLayer;

private:
    void timerCallback() override;

    RoutingWindow& owner;
    juce::ComponentDragger dragger;
    juce::ImageComponent picture;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Module)
};

/** The strip of the four effect modules in the order the sound passes them. Dragging a module
    re-orders the others around it while the drag goes on; the drop glides every module into its
    slot and writes the new order into the processor as one word, which the block render takes at
    the start of the next block. Message thread only. */
class RoutingWindow : public juce::Component,
                      public juce::ChangeBroadcaster,
                      public juce::ActionBroadcaster
{
public:
    static constexpr int slotWidth = 230;
    static constexpr int moveMs = 90;
    static constexpr int presetLoadMs = 100;

    explicit RoutingWindow (MivexProcessor& processor);
    ~RoutingWindow() override;

    /** Places every module at once from the processor's order. */
    void layoutFromOrder();

    /** Follows an order that the processor changed (a preset load), unless a module is dragged. */
    void syncOrderFromProcessor (int durationMs);

    /** Repaints the modules whose effect was switched on or off since the last call. */
    void syncEnabledStates();

    /** Glides the resting modules to their slots; with write, the order goes to the processor. */
    void animateModulesToSlots (bool write, int durationMs);

    /** Makes room for a module whose slot was just set from its position. */
    void moveModule (Module& module, bool write);

    /** The module of an effect number (0 echo, 1 octave filter, 2 phaser, 3 spring). */
    Module& moduleFor (int effectNumber) noexcept;
    Module& moduleFor (EffectSlot which) noexcept { return moduleFor ((int) which); }

    /** The strip's copy of the order: entry s is the effect number in slot s. */
    std::array<int, 4> shownOrder() const noexcept { return order; }

    static juce::Rectangle<int> boundsForSlot (int slot) noexcept;

private:
    void readProcessorOrder (uint32_t result[4]) const noexcept;
    void copyOrderFromSlots() noexcept;

    MivexProcessor& processor;
    std::array<std::unique_ptr<Module>, 4> modules;   // by effect number: echo, octave, phaser, spring
    std::array<int, 4> order { 0, 1, 2, 3 };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RoutingWindow)
};

} // namespace mivex
