/*
 * Draws one line of text in a rounded box, and on a click or a call fades out and tells its change
 * listeners.
 */
#include "toolkit/VantleBubble.h"

namespace vantle
{

VantleBubble::VantleBubble()
{
    setAlwaysOnTop (true);
    setAlpha (0.0f);
    setVisible (false);
}

void VantleBubble::setText (const juce::String& newText)
{
    text = newText;
    repaint();
}

void VantleBubble::fadeOut()
{
    if (getAlpha() <= 0.0f)
        return;
    // The animator fades a snapshot of the bubble and hides the bubble itself, so the alpha may
    // drop to zero only after this call.
    animator.fadeOut (this, 300);
    setAlpha (0.0f);
    sendChangeMessage();
}

void VantleBubble::mouseDown (const juce::MouseEvent&) { fadeOut(); }

void VantleBubble::paint (juce::Graphics& g)
{
    auto r = getLocalBounds().toFloat().reduced (0.5f);
    g.setColour (findColour (juce::BubbleComponent::backgroundColourId));
    g.fillRoundedRectangle (r, 4.0f);
    g.setColour (findColour (juce::BubbleComponent::outlineColourId));
    g.drawRoundedRectangle (r, 4.0f, 1.0f);
    g.setFont (font);
    g.setColour (findColour (juce::TooltipWindow::textColourId, true));
    g.drawFittedText (text, getLocalBounds(), juce::Justification::centred, 1);
}

} // namespace vantle
