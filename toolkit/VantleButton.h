#pragma once

#include "toolkit/ParameterBinding.h"

#include <juce_audio_processors/juce_audio_processors.h>

namespace vantle
{

/** The editor's image button: an on/off switch drawn with an off and an on image, bound to a
    switch parameter or used unbound for actions and step lights, with an image scale divisor, a
    lock icon, the lock and MIDI-learn menu, wheel switching and, for buttons that do not toggle,
    an 80 ms flash of the down image after the release. It never writes its parameter: the window
    listens to it. Message thread only. */
class VantleButton : public juce::ImageButton,
                     public juce::ActionBroadcaster,
                     private juce::Timer
{
public:
    /** The opacity a disabled button draws its image at. */
    static constexpr float disabledOpacity = 0.35f;

    VantleButton();
    ~VantleButton() override;

    void setUp (juce::RangedAudioParameter* parameter, const juce::Image& normal, const juce::Image& down, int x, int y);
    void setUpUnbound (const juce::Image& normal, const juce::Image& down, int x, int y, juce::Button::Listener* listener);
    void setButtonImages (const juce::Image& normal, const juce::Image& down, float opacity);
    void setImageScale (int divisor);
    void placeLockIcon (int dx, int dy) { binding.placeLockIcon (dx, dy); }
    void setLockable (bool shouldBeLockable);
    void setLocked (bool shouldBeLocked) { binding.setLocked (shouldBeLocked); }
    void setMidiLearnable (bool learnable) { state.midiLearnable = learnable; }
    void setLeftHandedMouse (bool leftHanded) { state.leftHandedMouse = leftHanded; }
    void setMenuTargetIsGrandparent() { state.menuAnchor = 1; }
    void addListeners (juce::Button::Listener*, juce::ActionListener*);
    void updateFromParameter() { binding.refresh(); }

    void buildContextMenu() { binding.buildMenu(); }
    void handleMenuResult (int result) { binding.handleMenuResult (result); }

    /** Whether a press is a menu press (right button, left for a left-handed user, or ctrl). */
    bool isMenuPress (const juce::MouseEvent& e) const { return binding.isMenuPress (e); }
    /** Whether a press opens the menu: a menu press on a lockable or MIDI-learnable button. */
    bool opensMenuOn (const juce::MouseEvent& e) const { return binding.opensMenuOn (e); }

    juce::RangedAudioParameter* getParameter() const noexcept { return binding.getParameter(); }
    int getImageDivisor() const noexcept { return imageDivisor; }
    const juce::PopupMenu& getContextMenu() const noexcept { return contextMenu; }
    juce::ImageComponent& getLockIcon() noexcept { return lockIcon; }

    // Lock and learn fields, read and written by the window. A button made non-lockable counts
    // as locked.
    ParameterWidgetState state;

    /** The tie to the parameter: gestures, refresh, lock icon and menu. */
    ParameterBinding& getBinding() noexcept { return binding; }

    void mouseDown (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override;
    void visibilityChanged() override;
    bool keyPressed (const juce::KeyPress&) override { return false; }
    void paintButton (juce::Graphics&, bool isHighlighted, bool isDown) override;

    /** The down image while the toggle state is on, else the normal image; hovering changes nothing. */
    juce::Image getShownImage() const;

private:
    void timerCallback() override;

    int imageDivisor = 1;
    int imageWidth = 1, imageHeight = 1;
    juce::ImageComponent lockIcon;
    juce::Image lockPicture;
    juce::PopupMenu contextMenu;
    ParameterBinding binding { ParameterBinding::Family::button, *this, *this, state, lockIcon, contextMenu };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VantleButton)
};

} // namespace vantle
