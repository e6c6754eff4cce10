/*
 * Draws small vector shapes that follow the component's size. The two icons place their points as
 * fractions of an inset box and take their colour from the on state, while the connector, plate
 * and frame use fixed pixel insets. The frame's path is built on resize and only filled in paint.
 */
#include "editor/widgets/ProductDrawings.h"

namespace mivex
{
namespace
{
    // The margin comes from the shorter side and is the same on all four: 50 x 30 with 0.12 gives
    // 3.6.
    juce::Rectangle<float> innerBox (const juce::Component& c, float marginFraction)
    {
        const float w = (float) c.getWidth(), h = (float) c.getHeight();
        const float m = juce::jmin (w, h) * marginFraction;
        return { m, m, w - 2.0f * m, h - 2.0f * m };
    }

    juce::Point<float> at (juce::Rectangle<float> box, float fx, float fy)
    {
        return { box.getX() + fx * box.getWidth(), box.getY() + fy * box.getHeight() };
    }
}

void PlayIcon::paint (juce::Graphics& g)
{
    const auto box = innerBox (*this, 0.12f);
    juce::Path triangle;
    triangle.addTriangle (at (box, 0.25f, 0.2f), at (box, 0.25f, 0.8f), at (box, 0.85f, 0.5f));
    g.setColour (currentColour());
    g.fillPath (triangle);
}

void PendulumIcon::paint (juce::Graphics& g)
{
    const auto box = innerBox (*this, 0.08f);
    // Each row is one line as x1, y1, x2, y2 in fractions of the box.
    const float segments[][4] = { { 0.12f, 0.5f, 0.35f, 0.24f }, { 0.12f, 0.5f, 0.35f, 0.76f }, { 0.88f, 0.5f, 0.65f, 0.24f },
                                  { 0.88f, 0.5f, 0.65f, 0.76f }, { 0.38f, 0.41f, 0.62f, 0.41f }, { 0.38f, 0.59f, 0.62f, 0.59f } };
    g.setColour (currentColour());
    for (auto& s : segments)
        g.drawLine ({ at (box, s[0], s[1]), at (box, s[2], s[3]) }, 1.5f);
}

void Link::paint (juce::Graphics& g)
{
    const float w = (float) getWidth(), h = (float) getHeight();
    juce::Path p;
    p.startNewSubPath (4.0f, h - 3.0f);
    p.lineTo (w - 2.0f, h - 3.0f);
    p.lineTo (w - 2.0f, 2.0f);
    g.setColour (juce::Colour (0xff474646));
    g.strokePath (p, juce::PathStrokeType (1.25f));
    // The dot is centred on the path's start at (4, h - 3).
    g.fillEllipse (2.0f, h - 5.0f, 4.0f, 4.0f);
}

void ButtonBox::paint (juce::Graphics& g)
{
    g.setColour (juce::Colour (0xff000000));
    g.fillRoundedRectangle (1.0f, 1.0f, (float) getWidth() - 2.0f, (float) getHeight() - 2.0f, 4.0f);
}

void RoundedFrame::resized()
{
    const float w = (float) getWidth(), h = (float) getHeight();
    framePath.clear();
    framePath.addRoundedRectangle (0.0f, 0.0f, w, h, 12.0f);
    framePath.addRoundedRectangle (4.0f, 18.0f, juce::jmax (w - 8.0f, 0.0f), juce::jmax (h - 23.0f, 0.0f), 10.0f);
    // Even-odd filling leaves the inner rectangle open. Both rectangles wind the same way, so
    // non-zero winding would fill the whole frame. At 200 x 100 the opening is 192 x 77, from (4,
    // 18) to (196, 95).
    framePath.setUsingNonZeroWinding (false);
}

void RoundedFrame::paint (juce::Graphics& g)
{
    g.setColour (juce::Colour (0x89809ab0));
    g.fillPath (framePath);
}

} // namespace mivex
