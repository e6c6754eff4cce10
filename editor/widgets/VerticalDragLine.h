#pragma once

#include "toolkit/ParameterBinding.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace mivex
{

/** The Pulse Start line: a vertical line dragged sideways over the pulse waveform, value 0..0.99,
    with the lock and MIDI-learn menu. Message thread only. */
class VerticalDragLine : public juce::Component, public juce::ActionBroadcaster
{
public:
    static constexpr float maximumValue = 0.99f;

    VerticalDragLine();
    ~VerticalDragLine() override;

    float getValue() const noexcept { return value; }
    /** Written by the window's refresh; clamped to 0..0.99. */
    void setValue (float newValue);

    /** Binds the line to its parameter: a move by the mouse sets it inside a change gesture, and
        updateFromParameter shows it (at most 0.99). */
    void setParameter (juce::RangedAudioParameter* parameter) { binding.setParameter (parameter); }
    juce::RangedAudioParameter* getParameter() const noexcept { return binding.getParameter(); }
    void updateFromParameter() { binding.refresh(); }

    void setLocked (bool shouldBeLocked) { binding.setLocked (shouldBeLocked); }
    void buildContextMenu() { binding.buildMenu(); }
    void handleMenuResult (int result) { binding.handleMenuResult (result); }
    const juce::PopupMenu& getContextMenu() const noexcept { return contextMenu; }
    juce::ImageComponent& getLockIcon() noexcept { return lockIcon; }
    vantle::ParameterBinding& getBinding() noexcept { return binding; }

    /** Called after every change made by the mouse, once the parameter is set. */
    std::function<void()> onValueChange;

    vantle::ParameterWidgetState state;

    void paint (juce::Graphics&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void resized() override;
    void visibilityChanged() override;

private:
    float value = 0.5f;
    bool dragging = false;
    float valueAtPress = 0.0f, xAtPress = 0.0f;
    juce::ImageComponent lockIcon;
    juce::PopupMenu contextMenu;
    vantle::ParameterBinding binding { vantle::ParameterBinding::Family::dragLine, *this, *this, state, lockIcon, contextMenu };

    const juce::Colour lineColour { 0xffffffff };
    const float lineWidth = 2.0f, cornerRadius = 4.0f;
    const int insetTop = 1, insetLeft = 1, insetBottom = 1, insetRight = 1;
};

} // namespace mivex
