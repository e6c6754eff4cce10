/*
 * Implements a rotary knob drawn from a strip of frames, with bubbles that show or take its value.
 * User actions change the slider value and notify listeners, while a parameter refresh sets it
 * silently and is ignored during a press. The style decides what mouse events bring up: a label
 * whose text timer 0 maintains, a popup that is rebuilt after each hiding, or a value bubble that
 * is kept and faded. The knob owns its bubbles, but they are shown as children of bubbleParent.
 */
#include "toolkit/VantleKnob.h"

#include "toolkit/ToolkitArt.h"

namespace vantle
{

//==============================================================================
// Style 1: a bubble that shows the value while the knob is pressed, dragged or wheeled.
class VantleKnob::PopupDisplay : public juce::BubbleComponent, private juce::Timer
{
public:
    explicit PopupDisplay (VantleKnob& k) : owner (k)
    {
        setAlwaysOnTop (true);
        // The display is a child of bubbleParent and would otherwise inherit that component's
        // look. The look is taken once, at creation.
        setLookAndFeel (&owner.getLookAndFeel());
        setAllowedPlacement (owner.popupPlacement);
        setAlpha (owner.bubbleOpacity);
        font = owner.getLookAndFeel().getSliderPopupFont (owner);
    }

    ~PopupDisplay() override { setLookAndFeel (nullptr); }

    void setText (const juce::String& newText)
    {
        text = newText;
        // setPosition asks getContentSize for the size, which measures the text, so the new text
        // has to be stored first.
        setPosition (&owner, owner.popupDistance, owner.popupArrowLength);
        repaint();
    }

    void startHideTimer (int ms) { startTimer (ms); }

    void getContentSize (int& w, int& h) override
    {
        // The box leaves 18 pixels beside the text: text 40 wide in a font 20 high gives a content
        // size of 58 by 32.
        w = font.getStringWidth (text) + 18;
        h = (int) (font.getHeight() * 1.6f);
    }

    void paintContent (juce::Graphics& g, int w, int h) override
    {
        g.setFont (font);
        g.setColour (owner.findColour (juce::TooltipWindow::textColourId, true));
        g.drawFittedText (text, juce::Rectangle<int> (w, h), juce::Justification::centred, 1);
    }

private:
    void timerCallback() override
    {
        // The timer is stopped first because the reset destroys this object, after which no member
        // may be touched. The next showPopupDisplay call builds a new display.
        stopTimer();
        owner.popupDisplay.reset();   // deletes this
    }

    VantleKnob& owner;
    juce::Font font;
    juce::String text;
};

/** What the knob's value and editing bubbles share: they sit over the window, fade in to the
    knob's bubble opacity when shown and fade out when their hide timer fires. */
class KnobBubbleBase : public juce::Component, private juce::Timer
{
public:
    KnobBubbleBase (juce::Component& knob, float opacity) : targetOpacity (opacity)
    {
        // Hidden means both invisible and at alpha zero, and show() recognises a hidden bubble by
        // the alpha alone.
        setVisible (false);
        setAlpha (0.0f);
        setAlwaysOnTop (true);
        setLookAndFeel (&knob.getLookAndFeel());
    }

    ~KnobBubbleBase() override { setLookAndFeel (nullptr); }

    void show()
    {
        // Stopping the timer cancels a pending hide, so a bubble that is wanted again stays up.
        // With an alpha above zero nothing more is done, which lets a fade-in already under way
        // run on.
        stopTimer();
        if (getAlpha() == 0.0f)
        {
            setVisible (true);
            animator.animateComponent (this, getBounds(), targetOpacity, 300, false, 1.0, 1.0);
        }
    }

    void startHideTimer (int ms) { startTimer (ms); }

protected:
    // Passing true jumps the animation to its end state, so a bubble caught halfway through its
    // fade-in comes out at full target opacity, and one that was fading out comes out hidden.
    void cancelFade() { animator.cancelAnimation (this, true); }

    void paintFrame (juce::Graphics& g, const juce::Component& knob)
    {
        g.fillAll (juce::Colours::transparentBlack);
        auto r = getLocalBounds().toFloat().reduced (1.0f);
        g.setColour (knob.findColour (juce::BubbleComponent::backgroundColourId, true));
        g.fillRoundedRectangle (r, 7.0f);
        g.setColour (knob.findColour (juce::BubbleComponent::outlineColourId, true));
        g.drawRoundedRectangle (r, 7.0f, 1.0f);
    }

private:
    void timerCallback() override
    {
        stopTimer();
        // The fade runs on a snapshot held by the animator. The bubble itself is hidden and set to
        // alpha zero right away, so a show() during those 300 ms starts a new fade-in.
        if (getAlpha() > 0.0f && isShowing())
            animator.animateComponent (this, getBounds(), 0.0f, 300, true, 1.0, 1.0);
        setVisible (false);
        setAlpha (0.0f);
    }

    const float targetOpacity;
    juce::ComponentAnimator animator;
};

//==============================================================================
// Style 2: a rounded bubble under the knob, faded in and out.
class VantleKnob::ValueBubble : public KnobBubbleBase
{
public:
    explicit ValueBubble (VantleKnob& k) : KnobBubbleBase (k, k.bubbleOpacity), owner (k)
    {
        // The bubble lets clicks through to whatever lies under it, since it is for display only.
        setInterceptsMouseClicks (false, false);
        font = owner.getLookAndFeel().getSliderPopupFont (owner);
    }

    void setText (const juce::String& newText)
    {
        // A running animation remembers the old bounds and would put them back when it ends, so it
        // is finished before the bubble is resized for the new text.
        cancelFade();
        text = newText;
        // The bubble is centred under the knob. For text 31 pixels wide, w is 51, and a knob at x
        // 100 with width 60 puts the bubble at x 104 when the offset is zero. The position is in
        // the coordinates of the knob's parent, so bubbleParent has to share that origin or the
        // offsets have to make up the difference.
        const int w = (int) std::ceil (font.getStringWidthFloat (text)) + 20;
        setBounds (owner.getX() + (owner.getWidth() - w) / 2 + (int) owner.bubbleOffsetX,
                   owner.getY() + owner.getHeight() + 5 + (int) owner.bubbleOffsetY,
                   w + 1, 3 + (int) (1.6f * font.getHeight()));
        repaint();
    }


    void paint (juce::Graphics& g) override
    {
        paintFrame (g, owner);
        g.setFont (font);
        g.setColour (owner.findColour (juce::TooltipWindow::textColourId, true));
        g.drawFittedText (text, getLocalBounds(), juce::Justification::centred, 1);
    }

    const juce::String& getText() const noexcept { return text; }

private:
    VantleKnob& owner;
    juce::Font font;
    juce::String text;
};

//==============================================================================
// The typed-value bubble: Return writes the parameter, Escape or losing focus hides it.
class VantleKnob::EditingBubble : public KnobBubbleBase, private juce::TextEditor::Listener
{
public:
    explicit EditingBubble (VantleKnob& k) : KnobBubbleBase (k, k.bubbleOpacity), owner (k)
    {
        setWantsKeyboardFocus (true);

        editor.setJustification (juce::Justification::centred);
        editor.setFont (juce::Font (14.0f));
        editor.setColour (juce::TextEditor::textColourId, juce::Colour (0xff202020));
        editor.setText ("0", false);
        editor.setWantsKeyboardFocus (true);
        editor.addListener (this);
        addAndMakeVisible (editor);
    }

    void setText (const juce::String& newText)
    {
        // Without a set width the bubble is as wide as the knob, but at least 50 pixels. A knob at
        // x 100 with width 40 gets a bubble of 50 that starts at x 95, before the offset.
        const int w = owner.editBubbleWidth > 0 ? owner.editBubbleWidth : juce::jmax (owner.getWidth(), 50);
        setBounds (owner.getX() + (int) owner.bubbleOffsetX - (w - owner.getWidth()) / 2,
                   owner.getY() + owner.getHeight() + 5 + (int) owner.bubbleOffsetY, w, 28);
        editor.setBounds (0, -2, w, 28);
        editor.setText (newText, false);
        repaint();
    }

    void selectAndFocus()
    {
        editor.selectAll();
        // JUCE expects a component to be showing before it grabs the keyboard focus.
        if (isShowing())
            editor.grabKeyboardFocus();
    }

    juce::TextEditor& getEditor() noexcept { return editor; }

    void paint (juce::Graphics& g) override
    {
        paintFrame (g, owner);
    }

private:
    void textEditorReturnKeyPressed (juce::TextEditor&) override
    {
        if (auto* p = owner.getParameter())
        {
            // The typed text becomes a normalised value that goes straight to the parameter,
            // without passing through the slider. The text is then read back from the parameter,
            // so the user sees what was really stored. The bubble stays open with its text
            // selected, ready for another entry.
            const float value = p->getValueForText (editor.getText());
            p->setValue (value);
            p->sendValueChangedMessageToListeners (value);
            editor.setText (p->getText (p->getValue(), 12), false);
        }
        editor.selectAll();
    }

    // Neither way of leaving writes the parameter, so text that was not confirmed with Return is
    // dropped. Starting the timer again replaces the delay that was running.
    void textEditorEscapeKeyPressed (juce::TextEditor&) override { startHideTimer (250); }
    void textEditorFocusLost (juce::TextEditor&) override { startHideTimer (500); }

    VantleKnob& owner;
    juce::TextEditor editor;
};

//==============================================================================
VantleKnob::VantleKnob (const juce::String& sliderName)
    : juce::Slider (sliderName)
{
    lockPicture = ToolkitArt::loadImage ("lockClosed.png");
    lockIcon.setImage (lockPicture, juce::RectanglePlacement::centred);
    lockIcon.setInterceptsMouseClicks (false, false);
    lockIcon.setAlwaysOnTop (true);
    lockIcon.setVisible (false);

    labelFont = juce::Font ("VantleKnob", "Regular", 14.0f);

    binding.offerValueEditing (valueEditing, [this] { openEditingBubble(); });
    binding.showParameter = [this] (const juce::RangedAudioParameter& p, bool)
    {
        // While the button is held the user's hand wins, otherwise a refresh could pull the knob
        // away in the middle of a drag.
        if (mouseIsDown)
            return;
        const double v = p.getValue();
        if (getValue() != v)
        {
            // The change is silent because the value came from the parameter, and a notification
            // would report it to the slider's listeners as an edit.
            setValue (v, juce::dontSendNotification);
            if (! nameWhenIdle)
                updateValueLabel();
        }
    };
}

VantleKnob::~VantleKnob()
{
    // The bubbles hold a reference to the knob, so they go first, while its members still exist.
    // Destroying each one also takes it out of its parent.
    valueBubble.reset();
    popupDisplay.reset();
    editingBubble.reset();
    if (auto* p = lockIcon.getParentComponent())
        p->removeChildComponent (&lockIcon);
}

void VantleKnob::setUp (juce::RangedAudioParameter* newParameter, const juce::Image& strip, int frames, int x, int y)
{
    if (newParameter != nullptr)
    {
        binding.setParameter (newParameter);
        knobName = newParameter->getName (50);
        showNameInLabel();
    }

    if (getTextBoxPosition() != juce::Slider::NoTextBox)
        setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
    setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);

    if (newParameter != nullptr)
    {
        const int steps = newParameter->getNumSteps();
        setRange (0.0, 1.0, steps > 0 ? 1.0 / (double) steps : 0.0);
        rangeLength = 1.0;
        setValue (newParameter->getValue(), juce::dontSendNotification);
        if (! nameWhenIdle)
            updateValueLabel();
        // This stores the value that returnToDefault reads. Alt presses and double-clicks are
        // caught by this class before Slider sees them, so both take that one path.
        setDoubleClickReturnValue (true, newParameter->getDefaultValue(), juce::ModifierKeys::altModifier);
        // The style has to be disabled before this call for the knob to go without these flags. In
        // the other direction, Style::plain has to be set after this call, because valueEditing is
        // turned on here again.
        if (style != Style::disabled)
        {
            state.lockable = true;
            valueEditing = true;
            state.randomizerLockable = true;
        }
        setTitle (newParameter->getName (50));
    }
    else
    {
        setRange (0.0, 1.0, 0.001);
        setValue (0.5, juce::dontSendNotification);
        if (! nameWhenIdle)
            updateValueLabel();
        setDoubleClickReturnValue (true, 0.5, juce::ModifierKeys::altModifier);
    }

    // The strip comes before the bounds, because the knob's size is computed from the frame size
    // found here.
    setFilmstrip (strip, frames);
    labelGap = style == Style::valueLabel ? 10.0f : 0.0f;
    setKnobBounds (x, y, 0, 0.0f, labelGap);
}

void VantleKnob::setFilmstrip (const juce::Image& strip, int frames)
{
    filmstrip = strip;
    if (filmstrip.isValid() && frames > 0)
    {
        // The frames are stacked from top to bottom at equal height. A strip 6400 pixels high with
        // 64 frames gives a frame height of 100 and a last frame of 63.
        frameCount = frames;
        lastFrame = frames - 1;
        frameHeight = filmstrip.getHeight() / frames;
        frameWidth = filmstrip.getWidth();
    }
    else
    {
        // A frame count of zero makes paint draw nothing. The frame size keeps its earlier values.
        frameCount = lastFrame = 0;
    }

    if (style == Style::valueLabel)
        showNameLabel();
    else
        valueLabel.setVisible (false);
    repaint();
}

void VantleKnob::setKnobRange (double minimum, double maximum, double interval)
{
    setRange (minimum, maximum, interval);
    // getFrameIndex divides by this length, so the maximum must lie above the minimum. Changing
    // the range through setRange alone would leave the length out of step.
    rangeLength = maximum - minimum;
}

void VantleKnob::setKnobBounds (int x, int y, int extraWidth, float newLabelX, float newLabelGap)
{
    const int d = juce::jmax (1, imageDivisor);
    if (style == Style::valueLabel)
    {
        // With frames of 80 by 80, an extra width of 20, a gap of 10 and divisor 2, the image
        // starts at x 10 and the knob is 50 wide and 61 high, of which 16 are for the label. The
        // label sits at y 43. Its width is read from the knob, so the knob's bounds are set first.
        imageX = (float) extraWidth * 0.5f;
        labelX = newLabelX;
        labelGap = newLabelGap;
        setBounds (x, y, (frameWidth + extraWidth) / d, (int) ((labelGap + (float) frameHeight) / (float) d) + 16);
        valueLabel.setBounds ((int) labelX, (frameHeight + 6) / d, getWidth(), 16);
    }
    else
    {
        // The other styles have no label, so the extra width and both label arguments are ignored.
        setBounds (x, y, juce::roundToInt ((float) frameWidth / (float) d), juce::roundToInt ((float) frameHeight / (float) d));
    }
}

void VantleKnob::setImageScale (int divisor)
{
    imageDivisor = juce::jmax (1, divisor);
    setKnobBounds (getX(), getY(), (int) imageX, (float) (int) labelX, (float) (int) labelGap);
    binding.addLockIconToParent();
}

void VantleKnob::placeLockIcon (int dx, int dy)
{
    binding.placeLockIcon (dx, dy);
}

void VantleKnob::showNameLabel()
{
    // Style 0 shows the knob's name under it; a double-click types a value.
    valueLabel.setFont (labelFont);
    valueLabel.setJustificationType (juce::Justification::centred);
    valueLabel.setText (knobName, juce::dontSendNotification);
    // A single click does not open the editor but a double-click does, and an editor that loses
    // the focus keeps the typed text as if it had been confirmed.
    valueLabel.setEditable (false, true, false);
    valueLabel.removeListener (this);
    valueLabel.addListener (this);
    valueLabel.removeMouseListener (this);
    // The knob also receives the mouse events of the label and its children. That keeps the value
    // on display while the pointer is over the label, and it is why several mouse methods compare
    // eventComponent with this.
    valueLabel.addMouseListener (this, true);
    addAndMakeVisible (valueLabel);
}

void VantleKnob::setKnobStyle (Style newStyle, juce::Component* newBubbleParent)
{
    style = newStyle;
    switch (style)
    {
        case Style::valueLabel:
            showNameLabel();
            valueLabel.setBounds ((int) labelX, (int) ((float) frameHeight + labelGap), getWidth(), 16);
            break;
        case Style::popupDisplay:
            popupDistance = 10; popupArrowLength = 15;
            valueLabel.setVisible (false);
            bubbleParent = newBubbleParent;
            break;
        case Style::valueBubble:
            popupDistance = 10; popupArrowLength = -1;
            valueLabel.setVisible (false);
            bubbleParent = newBubbleParent;
            break;
        case Style::disabled:
            // Switching to another style later does not enable the knob again.
            setEnabled (false);
            break;
        case Style::plain:
            // Without a bubble parent neither value display can appear, and with editing off a
            // shift press is treated like any other press.
            bubbleParent = nullptr;
            valueEditing = false;
            break;
    }
}

void VantleKnob::setFrameFromParameterIndex (bool useIndex, juce::RangedAudioParameter* indexParameter)
{
    frameFromParameter = useIndex;
    frameParameter = indexParameter;
    repaint();
}

void VantleKnob::addListeners (juce::Slider::Listener* sliderListener, juce::ActionListener* actionListener)
{
    if (sliderListener != nullptr)
        addListener (sliderListener);
    if (actionListener != nullptr)
        addActionListener (actionListener);
}

void VantleKnob::updateFromParameter()
{
    binding.refresh();
}

void VantleKnob::updateValueLabel()
{
    valueLabel.setText (getTextFromValue (getValue()), juce::dontSendNotification);
}

bool VantleKnob::isPointerOverKnobOrLabel() const
{
    // The label is checked together with its children, so the pointer over its open text editor
    // counts too.
    return isMouseOver (false) || valueLabel.isMouseOver (true);
}

void VantleKnob::showNameInLabel()
{
    if (nameWhenIdle && ! isPointerOverKnobOrLabel() && ! valueLabel.isBeingEdited())
        valueLabel.setText (knobName, juce::dontSendNotification);
}

juce::String VantleKnob::getTextFromValue (double value)
{
    // The slider value is passed as a normalised value, which fits the 0 to 1 range that setUp
    // sets. The short limit of 4 suits the label and value displays, while the editing bubble asks
    // for up to 12 characters.
    if (auto* parameter = getParameter())
        return parameter->getText ((float) value, 4);
    return "na";
}

int VantleKnob::getFrameIndex() const
{
    // The index is not clamped to lastFrame here, so the strip needs a frame for each index the
    // parameter can take. The slider's own value plays no part in this case.
    if (frameFromParameter && frameParameter != nullptr)
        return choiceIndexOf (*frameParameter);
    // The result is cut down, not rounded. In a 0 to 1 range with 64 frames, 0.5 gives 31.5 and so
    // frame 31, and the last frame, 63, appears only at the maximum.
    return (int) ((getValue() - getMinimum()) / rangeLength * (double) lastFrame);
}

void VantleKnob::paint (juce::Graphics& g)
{
    if (! filmstrip.isValid() || frameCount <= 0)
        return;
    const int d = juce::jmax (1, imageDivisor);
    const int frame = getFrameIndex();
    g.reduceClipRegion ((int) imageX, 0, frameWidth / d, frameHeight / d);
    if (g.isClipEmpty())
        return;
    // Both factors come to one over the divisor, so a frame 80 wide is drawn 40 wide at divisor 2.
    // The shift by imageX is applied after the scaling and is therefore in knob pixels.
    const float sx = ((float) frameWidth / (float) d) / (float) frameWidth;
    const float sy = ((float) frameHeight / (float) d) / (float) frameHeight;
    g.setImageResamplingQuality (juce::Graphics::highResamplingQuality);
    g.drawImageTransformed (filmstrip.getClippedImage ({ 0, frameHeight * frame, frameWidth, frameHeight }),
                            juce::AffineTransform::scale (sx, sy).translated (imageX, 0.0f));
}

//==============================================================================
void VantleKnob::returnToDefault()
{
    // A disabled knob, or one without a return value, stays as it is.
    if (! isEnabled() || ! isDoubleClickReturnEnabled())
        return;
    // Bracketed like a drag so the window wraps it in a change gesture.
    startedDragging();
    setValue (getDoubleClickReturnValue(), juce::sendNotificationSync);
    stoppedDragging();
}

void VantleKnob::mouseDown (const juce::MouseEvent& e)
{
    mouseIsDown = true;
    const auto mods = ParameterBinding::pressModifiers (e, state.leftHandedMouse);

    // Alt is tested first, then shift, then the menu press, and each returns before Slider sees
    // the press, so none of them starts a drag. opensMenuOn has to keep the same order to give the
    // right answer.
    if (mods.isAltDown())
    {
        returnToDefault();
        return;
    }
    if (mods.isShiftDown() && valueEditing)
    {
        openEditingBubble();
        return;
    }
    if (binding.isMenuPress (e))
    {
        if (binding.offersMenu())
            binding.showMenu();
        return;
    }

    // An ordinary press sends the editing bubble away. In the valueBubble style the second start
    // below replaces this delay of 150 ms with 250.
    if (valueEditing && editingBubble != nullptr)
        editingBubble->startHideTimer (150);
    if (style == Style::popupDisplay && popupDisplay == nullptr)
        showPopupDisplay();
    if (style == Style::valueBubble)
    {
        if (valueEditing && editingBubble != nullptr)
            editingBubble->startHideTimer (250);
        showValueBubble();
    }
    juce::Slider::mouseDown (e.withNewPosition (e.position));
}

void VantleKnob::mouseDrag (const juce::MouseEvent& e)
{
    mouseIsDown = true;
    // Drags on the label arrive here as well, and they must not turn the knob.
    if (e.eventComponent != this)
        return;
    if (isEnabled())
        juce::Slider::mouseDrag (e);
    if (style == Style::valueLabel)
        updateValueLabel();
    else if (style == Style::popupDisplay)
        showPopupDisplay();
    else if (style == Style::valueBubble && ! e.mods.isShiftDown())
    {
        // This branch is skipped while shift is held, since a shift press may have just opened the
        // editing bubble and this timer would close it.
        if (valueEditing && editingBubble != nullptr)
            editingBubble->startHideTimer (150);
        showValueBubble();
    }
}

void VantleKnob::mouseUp (const juce::MouseEvent& e)
{
    // Parameter refreshes take effect again from here on, whichever component the release came
    // from.
    mouseIsDown = false;
    if (style == Style::popupDisplay && popupDisplay != nullptr)
        popupDisplay->startHideTimer (500);
    if (style == Style::valueBubble && valueBubble != nullptr)
        valueBubble->startHideTimer (500);
    if (e.eventComponent == this)
        juce::Slider::mouseUp (e);
}

void VantleKnob::mouseDoubleClick (const juce::MouseEvent& e)
{
    if (e.eventComponent != this || ! isEnabled())
        return;
    returnToDefault();
    if (style == Style::valueBubble && valueBubble != nullptr)
    {
        // The text is read after the reset, so the bubble shows the default value.
        valueBubble->setText (getTextFromValue (getValue()));
        valueBubble->show();
        valueBubble->startHideTimer (600);
    }
}

void VantleKnob::mouseEnter (const juce::MouseEvent&)
{
    if (style == Style::valueLabel)
        startTimer (0, 200);
}

void VantleKnob::mouseExit (const juce::MouseEvent&)
{
    if (style == Style::valueLabel && ! valueLabel.isBeingEdited())
        startTimer (0, 450);
    else if (style == Style::popupDisplay && popupDisplay != nullptr)
        popupDisplay->startHideTimer (500);
    else if (style == Style::valueBubble && valueBubble != nullptr)
        valueBubble->startHideTimer (500);
}

void VantleKnob::mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
{
    if (style == Style::valueLabel)
        updateValueLabel();

    auto* parameter = getParameter();
    if (parameter != nullptr && parameter->isDiscrete() && parameter->getNumSteps() > 1)
    {
        const double step = 1.0 / (double) parameter->getNumSteps();
        double move = wheel.deltaY > 0.0f ? step : -step;
        // Undoing a reversed wheel makes the knob step the same way for users who have natural
        // scrolling turned on.
        if (wheel.isReversed)
            move = -move;
        // The target is rounded to a whole number of steps and wraps at both ends. With a step of
        // 0.25, going up from 1 gives 1.25 and so lands on the minimum. The small tolerance keeps
        // a rounding error just past an end from counting as a wrap.
        double next = std::round ((move + getValue()) / step) * step;
        if (next > getMaximum() + 1.0e-9)
            next = getMinimum();
        else if (next < getMinimum() - 1.0e-9)
            next = getMaximum();
        setValue (next, juce::sendNotificationSync);
        if (! nameWhenIdle)
            updateValueLabel();
    }
    else if (isEnabled())
    {
        juce::Slider::mouseWheelMove (e, wheel);
    }
    else
    {
        // The base version hands the event on to the parent, so a view around a disabled knob can
        // still scroll.
        juce::Component::mouseWheelMove (e, wheel);
    }

    if (style == Style::popupDisplay)
    {
        showPopupDisplay();
        // There is no display when the knob has no bubble parent, hence the check. Each wheel
        // event restarts the delay, so the display outlasts a longer scroll.
        if (popupDisplay != nullptr)
            popupDisplay->startHideTimer (500);
    }
    else if (style == Style::valueBubble)
    {
        if (valueEditing && editingBubble != nullptr)
            editingBubble->startHideTimer (150);
        showValueBubble();
        if (valueBubble != nullptr)
            valueBubble->startHideTimer (600);
    }
}

void VantleKnob::showPopupDisplay()
{
    // The display lives in the bubble parent; a knob without one shows none.
    if (bubbleParent == nullptr)
        return;
    if (popupDisplay == nullptr)
    {
        popupDisplay = std::make_unique<PopupDisplay> (*this);
        bubbleParent->addChildComponent (*popupDisplay);
    }
    popupDisplay->setVisible (true);
    popupDisplay->setText (getTextFromValue (getValue()));
}

void VantleKnob::showValueBubble()
{
    if (bubbleParent == nullptr)
        return;
    const bool created = valueBubble == nullptr;
    if (created)
    {
        valueBubble = std::make_unique<ValueBubble> (*this);
        bubbleParent->addChildComponent (*valueBubble);
    }
    // The text comes first because it sets the bubble's bounds, which show() then passes to the
    // fade as its end position.
    valueBubble->setText (getTextFromValue (getValue()));
    if (created || valueBubble->getAlpha() < bubbleOpacity)
        valueBubble->show();
}

// The pointer is null until the bubble is first needed and stays set after it fades, so it does
// not tell whether the bubble is visible.
juce::Component* VantleKnob::getValueBubble() const noexcept { return valueBubble.get(); }

void VantleKnob::openEditingBubble()
{
    auto* parameter = getParameter();
    if (parameter == nullptr)
        return;
    const auto text = parameter->getText (parameter->getValue(), 12);
    if (editingBubble == nullptr)
    {
        editingBubble = std::make_unique<EditingBubble> (*this);
        if (bubbleParent != nullptr)
            bubbleParent->addChildComponent (*editingBubble);
        editingBubble->setText (text);
        editingBubble->show();
    }
    else
    {
        if (editingBubble->getAlpha() <= bubbleOpacity)
            editingBubble->show();
        editingBubble->setText (text);
    }
    // This comes last because the editor takes the focus only once the bubble is showing.
    editingBubble->selectAndFocus();
}

bool VantleKnob::opensMenuOn (const juce::MouseEvent& e) const
{
    const auto mods = ParameterBinding::pressModifiers (e, state.leftHandedMouse);
    // Alt resets the knob and shift opens the editing bubble in mouseDown, so neither press counts
    // as a menu press, even with the right button.
    if (mods.isAltDown() || (mods.isShiftDown() && valueEditing))
        return false;
    return binding.opensMenuOn (e);
}

//==============================================================================
void VantleKnob::visibilityChanged()
{
    binding.showLockIconWhenLocked();
}

//==============================================================================
void VantleKnob::labelTextChanged (juce::Label* label)
{
    auto* parameter = getParameter();
    // Typed text is turned into a normalised value by the parameter; without a parameter the knob
    // goes to 0. The listeners are notified, and the label is then rewritten with the parameter's
    // own wording.
    const double value = parameter != nullptr ? (double) parameter->getValueForText (label->getText()) : 0.0;
    setValue (value, juce::sendNotificationSync);
    if (! nameWhenIdle)
        updateValueLabel();
}

void VantleKnob::editorShown (juce::Label*, juce::TextEditor&)
{
    const int d = juce::jmax (1, imageDivisor);
    // The label moves by half the difference between its width and editorShiftWidth: at widths of
    // 60 and 40 it goes 10 pixels to the right. editorHidden puts it back.
    valueLabel.setBounds ((int) labelX + getWidth() / 2 - editorShiftWidth / 2, (frameHeight + 6) / d, getWidth(), 16);
}

void VantleKnob::editorHidden (juce::Label*, juce::TextEditor&)
{
    const int d = juce::jmax (1, imageDivisor);
    valueLabel.setBounds ((int) labelX, (frameHeight + 6) / d, getWidth(), 16);
    // A short delay is enough here: the first tick brings the name back if the pointer has left,
    // or keeps the value on display if it has not.
    startTimer (0, 50);
}

void VantleKnob::timerCallback (int timerID)
{
    if (timerID != 0)
        return;
    if (valueLabel.isBeingEdited())
    {
        // Stopping here keeps the typed text from being overwritten. editorHidden starts the timer
        // again.
        stopTimer (0);
        return;
    }
    if (isPointerOverKnobOrLabel())
    {
        updateValueLabel();
        return;
    }
    // With nameWhenIdle off, the label simply keeps the last value shown.
    if (nameWhenIdle)
        valueLabel.setText (knobName, juce::dontSendNotification);
    stopTimer (0);
}

} // namespace vantle

namespace vantle
{
juce::Component* VantleKnob::getEditingBubble() const noexcept { return editingBubble.get(); }
// The editor lives as long as the bubble, which is kept after hiding, so the pointer stays valid
// until the knob is destroyed.
juce::TextEditor* VantleKnob::getEditingBubbleEditor() const noexcept { return editingBubble != nullptr ? &editingBubble->getEditor() : nullptr; }
}
