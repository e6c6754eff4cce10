/*
 * Paints a count that is either set directly or polled from a callback; both ways pass through
 * setCount.
 */
#include "news/VantleTopNotificationAmount.h"

namespace vantle
{

VantleTopNotificationAmount::VantleTopNotificationAmount()
{
    setInterceptsMouseClicks (false, false);
}

VantleTopNotificationAmount::~VantleTopNotificationAmount()
{
    // No tick may come once source and count are being destroyed.
    stopTimer();
}

void VantleTopNotificationAmount::setCount (int newCount)
{
    // With a source set this runs four times a second, so an unchanged count must not cause a
    // repaint.
    if (newCount == count)
        return;

    count = newCount;
    repaint();
}

void VantleTopNotificationAmount::follow (std::function<int()> countSource)
{
    source = std::move (countSource);
    refreshFromSource();

    // An empty function ends the polling and leaves the last count showing.
    if (source)
        startTimer (followPeriodMs);
    else
        stopTimer();
}

void VantleTopNotificationAmount::refreshFromSource()
{
    if (source)
        setCount (source());
}

void VantleTopNotificationAmount::paint (juce::Graphics& g)
{
    if (count <= 0)
        return;

    const auto width = getWidth();
    const auto height = getHeight();

    g.setColour (fillColour);
    // Bounds of 11 by 16 give a 9 by 14 box; jmax keeps tiny bounds from going negative.
    g.fillRoundedRectangle (1.0f, 1.0f, (float) juce::jmax (0, width - 2), (float) juce::jmax (0, height - 2), (float) cornerSize);

    g.setColour (textColour);
    g.setFont (juce::Font (12.0f));
    g.drawText (juce::String (count), juce::Rectangle<int> (2, 2, juce::jmax (0, width - 4), juce::jmax (0, height - 4)),
                juce::Justification::centred, true);
}

} // namespace vantle
