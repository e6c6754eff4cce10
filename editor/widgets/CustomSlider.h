#pragma once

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
    void enableMenu() { menuEnabled = true; }

    int getPosition() const noexcept { return position; }
    int getNumPositions() const noexcept { return positions; }
    /** The centre x of position p, in the slider's coordinates. */
    int positionCentreX (int p) const noexcept;
    bool isLocked() const noexcept { return locked; }
    juce::ImageComponent& getThumb() noexcept { return thumb; }
    juce::ImageComponent& getLockIcon() noexcept { return lockIcon; }
    const juce::PopupMenu& getContextMenu() const noexcept { return contextMenu; }

    void buildContextMenu();
    void handleMenuResult (int result);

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
    bool menuEnabled = false, locked = false, dragging = false;
    juce::ImageComponent lockIcon;
    juce::Image lockImage, unlockImage;
    juce::PopupMenu contextMenu;
};

} // namespace mivex
