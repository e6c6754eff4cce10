#pragma once

#include "toolkit/ParameterBinding.h"

#include <juce_audio_processors/juce_audio_processors.h>

namespace vantle
{

/** The editor's choice box: a combo box bound to a choice parameter (items are its choices with
    ids index + 1), with optional chevrons that step through the items, wheel stepping, an
    optional picture per item, one optional extra item (id extraItemId) for a special action, a
    lock icon and the lock and MIDI-learn menu. The window sets the parameter from
    getParameterValueForSelection. Message thread only. */
class VantleBox : public juce::ComboBox,
                  public juce::ActionBroadcaster,
                  public juce::MultiTimer
{
public:
    /** The id of the extra item, after the choices' ids (index + 1). */
    enum : int { extraItemId = 99999999 };

    VantleBox();
    ~VantleBox() override;

    void attachToParameter (juce::RangedAudioParameter* parameter, int x, int y, int width);
    void addExtraItem (const juce::String& text, const juce::Image& picture);
    void addItemPicture (const juce::Image& picture) { itemPictures.add (picture); }
    void clearItems();
    void updateFromParameter (bool force);
    float getParameterValueForSelection() const;
    void selectPreviousItem();
    void selectNextItem();
    void createArrowButtons (bool withChevrons, bool middleOpensList);
    void setScaleFactor (float factor) { scaleFactor = factor; repaint(); }
    void addListeners (juce::ComboBox::Listener*, juce::ActionListener*);
    void setMidiLearnable (bool learnable) { state.midiLearnable = learnable; }
    void setLeftHandedMouse (bool leftHanded) { state.leftHandedMouse = leftHanded; }
    void setLocked (bool shouldBeLocked) { binding.setLocked (shouldBeLocked); }

    void buildContextMenu() { binding.buildMenu(); }
    void handleMenuResult (int result) { binding.handleMenuResult (result); }

    /** Whether a press opens the menu: right button (left for a left-handed user) or ctrl, on a
        lockable box. */
    bool opensMenuOn (const juce::MouseEvent& e) const { return binding.opensMenuOn (e); }

    juce::RangedAudioParameter* getParameter() const noexcept { return binding.getParameter(); }

    /** The tie to the parameter: gestures, refresh, lock icon and menu. */
    ParameterBinding& getBinding() noexcept { return binding; }

    const juce::PopupMenu& getContextMenu() const noexcept { return contextMenu; }
    juce::Drawable* getLeftChevron() const noexcept { return leftChevron.get(); }
    juce::Drawable* getRightChevron() const noexcept { return rightChevron.get(); }
    juce::ImageComponent& getLockIcon() noexcept { return lockIcon; }
    int getPendingIndex() const noexcept { return pendingIndex; }

    ParameterWidgetState state;

    void mouseMove (const juce::MouseEvent&) override;
    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override;
    void visibilityChanged() override;
    juce::MouseCursor getMouseCursor() override { return juce::MouseCursor::PointingHandCursor; }
    void resized() override;
    void timerCallback (int timerID) override;

private:
    void step (int direction);
    void showSelectedPicture();
    void fadeChevrons (float alpha);
    int lastRegularIndex() const;

    juce::ImageComponent lockIcon;
    juce::Image lockPicture;
    juce::PopupMenu contextMenu;
    float scaleFactor = 14.0f;
    bool hasExtraItem = false;
    int pendingIndex = 1;
    juce::Array<juce::Image> itemPictures;
    juce::ImageComponent itemPictureView;
    bool showItemPictures = false;
    std::unique_ptr<juce::Drawable> leftChevron, rightChevron;
    bool chevrons = false, middleOpensList = false;
    juce::ComponentAnimator animator;
    int lastShownId = -1;
    float wheelAccumulator = 0.0f;
    bool wheelStepping = false;
    ParameterBinding binding { ParameterBinding::Family::box, *this, *this, state, lockIcon, contextMenu };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VantleBox)
};

} // namespace vantle
