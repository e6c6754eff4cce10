/*
 * Keeps the line's place as a fraction of the width, so it holds its relative place when the
 * component is resized. A drag works from the value and x stored at the press, then sets the
 * parameter and calls onValueChange. Values from the parameter come in through setValue, which
 * only clamps and repaints.
 */
#include "editor/widgets/VerticalDragLine.h"

#include "toolkit/ToolkitArt.h"

namespace mivex
{

VerticalDragLine::VerticalDragLine()
{
    state.randomizerLockable = true;
    setMouseCursor (juce::MouseCursor::LeftRightResizeCursor);
    lockIcon.setImage (vantle::ToolkitArt::loadImage ("lockClosed.png"), juce::RectanglePlacement::centred);
    lockIcon.setInterceptsMouseClicks (false, false);
    lockIcon.setAlwaysOnTop (true);
    addChildComponent (lockIcon);
    lockIcon.setBounds (2, 2, 13, 13);

    binding.showParameter = [this] (const juce::RangedAudioParameter& p, bool) { setValue (p.getValue()); };
}

VerticalDragLine::~VerticalDragLine() = default;

void VerticalDragLine::setValue (float newValue)
{
    newValue = juce::jlimit (0.0f, maximumValue, newValue);
    if (newValue != value)
    {
        value = newValue;
        repaint();
    }
}

void VerticalDragLine::paint (juce::Graphics& g)
{
    juce::Path clip;
    clip.addRoundedRectangle ((float) insetLeft, (float) insetTop, (float) (getWidth() - insetRight - insetLeft),
                              (float) (getHeight() - insetBottom - insetTop), cornerRadius);
    g.reduceClipRegion (clip);
    // At width 200 a value of 0.25 gives x = 50, filled from 49 to 51. An x that rounds to 0 draws
    // no line.
    const int x = juce::roundToInt ((float) getWidth() * value);
    if (x > 0)
    {
        g.setColour (lineColour);
        g.fillRect ((float) x - lineWidth / 2.0f, 0.0f, lineWidth, (float) getHeight());
    }
}

void VerticalDragLine::mouseDown (const juce::MouseEvent& e)
{
    // A press that opens the menu also starts a drag.
    if (binding.opensMenuOn (e))
        binding.showMenu();
    dragging = true;
    valueAtPress = value;
    xAtPress = e.position.x;
}

void VerticalDragLine::mouseDrag (const juce::MouseEvent& e)
{
    if (! dragging || getWidth() <= 0)
        return;
    // The move is relative to the press, so the line does not jump to the pointer: at width 200,
    // pressing at 0.5 and moving 30 right gives 0.65. Measuring from the press also means that
    // going past an end and back returns the line to the same place under the pointer.
    const float v = juce::jlimit (0.0f, maximumValue, (e.position.x - xAtPress) / (float) getWidth() + valueAtPress);
    if (! juce::approximatelyEqual (v, value))
    {
        value = v;
        repaint();
        binding.setValueWithGesture (value);
        if (onValueChange)
            onValueChange();
    }
}

void VerticalDragLine::mouseUp (const juce::MouseEvent&) { dragging = false; }

void VerticalDragLine::resized() { value = juce::jlimit (0.0f, maximumValue, value); }

void VerticalDragLine::visibilityChanged() { binding.showLockIconWhenLocked(); }

} // namespace mivex
