#pragma once

#include "toolkit/ParameterBinding.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace mivex
{

/** A row of N equally spaced positions with a thumb image on the selected one (the sequence
    length and pattern sliders), with a lock menu when enabled. Message thread only. */
class CustomSlider : public juce::Component, public juce::ActionBroadcaster
{
public:
    CustomSlider();

    void setThumbImage (const juce::Image&);
    void setNumPositions (int n);
    /** Moves the thumb without calling back; clamped. */
    void setPosition (int position);
    /** The lock menu, which only drives the slider's own icon and menu. */
    void enableMenu() { state.lockable = true; }

    /** Binds the slider to a choice parameter: a new position sets the choice inside a change
        gesture, and updateFromParameter moves the thumb to it without calling back. */
    void setParameter (juce::RangedAudioParameter* parameter) { binding.setParameter (parameter); }
    void updateFromParameter() { binding.refresh(); }

    int getPosition() const noexcept { return position; }
    int getNumPositions() const noexcept { return positions; }
    /** The centre x of position p, in the slider's coordinates. */
    int positionCentreX (int p) const noexcept;
    bool isLocked() const noexcept { return state.locked; }
    juce::ImageComponent& getThumb() noexcept { return thumb; }
    juce::ImageComponent& getLockIcon() noexcept { return lockIcon; }
    const juce::PopupMenu& getContextMenu() const noexcept { return contextMenu; }
    vantle::ParameterBinding& getBinding() noexcept { return binding; }

    void buildContextMenu() { binding.buildMenu(); }
    void handleMenuResult (int result) { binding.handleMenuResult (result); }

    /** Called with every position the mouse picks, after the parameter is set. */
    std::function<void (int)> onChange;

    void resized() override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;

private:
    void setPositionFromX (float x);
    void placeThumb();

    juce::ImageComponent thumb;
    int thumbWidth = 10, thumbHeight = 10;
    int positions = 16, gap = 10, position = 0;
    int sideMargin = 0, origin = 0, centreY = 0, cell = 1;
    bool laidOut = false;
    bool dragging = false;
    vantle::ParameterWidgetState state;   // lockable: the menu is enabled; locked
    juce::ImageComponent lockIcon;
    juce::PopupMenu contextMenu;
    vantle::ParameterBinding binding { vantle::ParameterBinding::Family::steppedSlider, *this, *this, state, lockIcon, contextMenu };
};

} // namespace mivex
