/*
 * Paints a rounded panel in two passes, which RoundedBox runs together and RoundedBoxBack and
 * RoundedBoxFront split so that controls can sit between fill and outline. The two layers line up
 * only when both components have the same bounds and corner size. Mouse clicks pass through all of
 * these components.
 */
#include "toolkit/RoundedBox.h"

namespace vantle
{

void RoundedBoxPainter::fill (juce::Graphics& g, int w, int h, float corner, juce::Colour colour)
{
    g.setColour (colour);
    // At height 25 the fill covers y 1 to 23; a height under 3 gives 0, not a negative size.
    g.fillRoundedRectangle (1.0f, 1.0f, (float) (w - 2), (float) juce::jmax (0, h - 3), corner);
}

void RoundedBoxPainter::outline (juce::Graphics& g, int w, int h, float corner, juce::Colour lowerEdge, juce::Colour outlineColour)
{
    // The lower edge is drawn first and ends at y 24 for height 25; the outline, ending at 23,
    // then covers it except along the bottom.
    g.setColour (lowerEdge);
    g.drawRoundedRectangle (1.0f, 1.0f, (float) (w - 2), (float) (h - 2), corner, 1.0f);
    g.setColour (outlineColour);
    g.drawRoundedRectangle (1.0f, 1.0f, (float) (w - 2), (float) juce::jmax (0, h - 3), corner, 1.0f);
}

RoundedBox::RoundedBox() : RoundedBox (Buffering::toImage) {}

RoundedBox::RoundedBox (Buffering buffering)
{
    setInterceptsMouseClicks (false, false);
    setBufferedToImage (buffering == Buffering::toImage);
}

void RoundedBox::setCornerSize (int size) { cornerSize = size; repaint(); }

void RoundedBox::setColours (juce::Colour outline, juce::Colour lowerEdge, juce::Colour fill)
{
    outlineColour = outline;
    lowerEdgeColour = lowerEdge;
    fillColour = fill;
    repaint();
}

void RoundedBox::paint (juce::Graphics& g)
{
    RoundedBoxPainter::fill (g, getWidth(), getHeight(), (float) cornerSize, fillColour);
    RoundedBoxPainter::outline (g, getWidth(), getHeight(), (float) cornerSize, lowerEdgeColour, outlineColour);
}

RoundedBoxBack::RoundedBoxBack()
{
    setInterceptsMouseClicks (false, false);
    setBufferedToImage (true);
}

void RoundedBoxBack::paint (juce::Graphics& g)
{
    RoundedBoxPainter::fill (g, getWidth(), getHeight(), (float) cornerSize, fillColour);
}

RoundedBoxFront::RoundedBoxFront()
{
    setInterceptsMouseClicks (false, false);
    setBufferedToImage (true);
}

void RoundedBoxFront::paint (juce::Graphics& g)
{
    RoundedBoxPainter::outline (g, getWidth(), getHeight(), (float) cornerSize, lowerEdgeColour, outlineColour);
}

} // namespace vantle
