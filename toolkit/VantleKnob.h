#pragma once

#include "toolkit/ParameterBinding.h"

#include <juce_audio_processors/juce_audio_processors.h>

namespace vantle
{

/** The editor's rotary control: one frame of a vertical filmstrip chosen by the value, dragged
    like a rotary slider, with a value label (style 0), a popup display (1) or a value bubble (2),
    a typed-value editing bubble, a lock icon and the lock and MIDI-learn menu. It never writes its
    parameter on a drag: the window listens to it as a slider. Only the editing bubble's Return
    writes the parameter directly. Message thread only. */
class VantleKnob : public juce::Slider,
                   public juce::ActionBroadcaster,
                   public juce::Label::Listener,
                   public juce::MultiTimer
{
public:
    /** How the knob shows its value (setKnobStyle). */
    enum class Style
    {
        valueLabel = 0,     // a label under the knob: the name when idle, the value while used
        popupDisplay = 1,   // the framework's value popup while pressed, dragged or wheeled
        valueBubble = 2,    // a rounded bubble under the knob
        disabled = 3,       // no display, and the knob takes no input
        plain = 4           // no display and no value editing
    };

    explicit VantleKnob (const juce::String& sliderName = {});
    ~VantleKnob() override;

    void setUp (juce::RangedAudioParameter* parameter, const juce::Image& filmstrip, int frameCount, int x, int y);
    void setFilmstrip (const juce::Image& filmstrip, int frameCount);
    void setKnobRange (double minimum, double maximum, double interval);
    void setImageScale (int divisor);
    void placeLockIcon (int dx, int dy);
    void setKnobStyle (Style style, juce::Component* bubbleParent);
    void setBubbleOffset (float x, float y) { bubbleOffsetX = x; bubbleOffsetY = y; }
    void setBubblePlacement (int placement) { popupPlacement = placement; }
    void setBubbleOpacity (float opacity) { bubbleOpacity = opacity; }
    void setEditBubbleWidth (int width) { editBubbleWidth = width; }
    void setNameWhenIdle (bool shouldShowName) { nameWhenIdle = shouldShowName; }
    void setLocked (bool shouldBeLocked) { binding.setLocked (shouldBeLocked); }
    void setMidiLearnable (bool learnable) { state.midiLearnable = learnable; }
    void setLeftHandedMouse (bool leftHanded) { state.leftHandedMouse = leftHanded; }
    void setMenuTargetIsGrandparent() { state.menuAnchor = 1; }
    void setFrameFromParameterIndex (bool useIndex, juce::RangedAudioParameter* indexParameter);
    void addListeners (juce::Slider::Listener*, juce::ActionListener*);

    void updateFromParameter();
    void updateValueLabel();
    void showNameInLabel();

    juce::String getTextFromValue (double value) override;

    void buildContextMenu() { binding.buildMenu(); }
    void handleMenuResult (int result) { binding.handleMenuResult (result); }
    void openEditingBubble();

    /** Whether a press opens the context menu: the right button (left for a left-handed user),
        ctrl not counting, alt and shift-with-editing taken first, and only with something to offer. */
    bool opensMenuOn (const juce::MouseEvent&) const;

    /** The filmstrip frame the knob draws now. */
    int getFrameIndex() const;

    juce::RangedAudioParameter* getParameter() const noexcept { return binding.getParameter(); }
    const juce::Image& getFilmstrip() const noexcept { return filmstrip; }
    int getFrameCount() const noexcept { return frameCount; }
    Style getKnobStyle() const noexcept { return style; }
    juce::Label& getValueLabel() noexcept { return valueLabel; }
    const juce::PopupMenu& getContextMenu() const noexcept { return contextMenu; }
    juce::Component* getEditingBubble() const noexcept;
    juce::TextEditor* getEditingBubbleEditor() const noexcept;
    juce::Component* getValueBubble() const noexcept;
    juce::ImageComponent& getLockIcon() noexcept { return lockIcon; }
    bool isValueEditing() const noexcept { return valueEditing; }

    // Lock and learn fields, read and written by the window.
    ParameterWidgetState state;

    /** The tie to the parameter: gestures, refresh, lock icon and menu. */
    ParameterBinding& getBinding() noexcept { return binding; }

    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void mouseDoubleClick (const juce::MouseEvent&) override;
    void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override;
    void visibilityChanged() override;
    void paint (juce::Graphics&) override;

    void labelTextChanged (juce::Label*) override;
    void editorShown (juce::Label*, juce::TextEditor&) override;
    void editorHidden (juce::Label*, juce::TextEditor&) override;
    void timerCallback (int timerID) override;

private:
    class PopupDisplay;
    class ValueBubble;
    class EditingBubble;

    void setKnobBounds (int x, int y, int extraWidth, float newLabelX, float newLabelGap);
    void showNameLabel();
    void showPopupDisplay();
    void showValueBubble();
    void returnToDefault();
    bool isPointerOverKnobOrLabel() const;

    int imageDivisor = 1;
    bool mouseIsDown = false;
    bool valueEditing = false;
    int editBubbleWidth = -1;
    juce::ImageComponent lockIcon;
    juce::Image lockPicture;
    int frameWidth = 0, frameHeight = 0;
    float imageX = 0.0f, labelX = 0.0f, labelGap = 10.0f;
    juce::Image filmstrip;
    int frameCount = 0, lastFrame = 0;
    double rangeLength = 1.0;
    int editorShiftWidth = 70;
    bool nameWhenIdle = false;
    juce::PopupMenu contextMenu;
    juce::String knobName;
    juce::Label valueLabel;
    juce::Font labelFont;
    Style style = Style::popupDisplay;
    float bubbleOpacity = 0.95f;
    int popupDistance = 10, popupArrowLength = 15;
    float bubbleOffsetX = 0.0f, bubbleOffsetY = 0.0f;
    juce::Component* bubbleParent = nullptr;
    int popupPlacement = 15;
    bool frameFromParameter = false;
    juce::RangedAudioParameter* frameParameter = nullptr;

    ParameterBinding binding { ParameterBinding::Family::knob, *this, *this, state, lockIcon, contextMenu };

    // Destroyed before the other members.
    std::unique_ptr<PopupDisplay> popupDisplay;
    std::unique_ptr<ValueBubble> valueBubble;
    std::unique_ptr<EditingBubble> editingBubble;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VantleKnob)
};

} // namespace vantle
