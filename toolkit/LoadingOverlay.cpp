/*
 * Draws a grey, half-transparent cover with a word and dots that change on each timer tick; it
 * starts hidden, and the ticks repaint it.
 */
#include "toolkit/LoadingOverlay.h"

namespace vantle
{

LoadingOverlay::LoadingOverlay()
{
    setAlwaysOnTop (true);
    setVisible (false);
}

juce::String LoadingOverlay::getWord() { return "UPDATING"; }

void LoadingOverlay::timerCallback()
{
    // The text runs through none, one, two and three dots; a fourth clears it, so four ticks make
    // a cycle.
    dots += ".";
    if (dots.length() > 3)
        dots.clear();
    repaint();
}

void LoadingOverlay::paint (juce::Graphics& g)
{
    const int w = getWidth(), h = getHeight();
    g.fillAll (juce::Colour (0x8cc9c9c9));
    g.setFont (g.getCurrentFont().withHeight (50.0f));
    g.setColour (juce::Colour (0xff202020).brighter (0.15f));
    // Word and dots meet at w / 2 + 50, so growing dots never shift the word.
    g.drawText (getWord(), 0, h / 2 - 25, w / 2 + 50, 50, juce::Justification::right, true);
    g.drawText (dots, w / 2 + 50, h / 2 - 25, w / 2, 50, juce::Justification::left, true);

    const float dash[] = { 12.0f, 12.0f };
    const juce::Point<float> corners[] = { { 7.0f, 7.0f }, { (float) w - 7.0f, 7.0f }, { (float) w - 7.0f, (float) h - 7.0f },
                                           { 7.0f, (float) h - 7.0f }, { 7.0f, 7.0f } };
    for (int i = 0; i < 4; ++i)
        g.drawDashedLine ({ corners[i], corners[i + 1] }, dash, 2, 5.0f);
}

} // namespace vantle
