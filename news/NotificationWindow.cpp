/*
 * Shows the notices in a rounded box hung below an anchor point, over a dimmed background, and
 * fades the whole in and out. Callers clear and add rows first, then show them, since only showing
 * fits the box to the row count. Layout, painting and the viewport share that box geometry.
 */
#include "news/NotificationWindow.h"

namespace vantle
{
namespace
{
    constexpr int scrollBarThickness = 12;
    constexpr float cornerSize = 7.0f;
}

NotificationWindow::NotificationWindow()
{
    setAlwaysOnTop (true);
    viewport.setScrollBarThickness (scrollBarThickness);

    // Rows are children of the window from the start, so they draw with its look-and-feel.
    addAndMakeVisible (viewport);
    viewport.setViewedComponent (&list, false);
}

NotificationWindow::~NotificationWindow()
{
    // The list is only viewed, not owned, by the viewport.
    viewport.setViewedComponent (nullptr, false);
}

void NotificationWindow::clearNotifications()
{
    list.clearEntries();
}

void NotificationWindow::addNotification (const juce::String& title, const juce::String& text,
                                          const juce::String& link, const juce::String& kind)
{
    list.addEntry (title, text, link, kind);
}

void NotificationWindow::showNotifications()
{
    const auto rows = list.getNumEntries();

    // One row gives a 66 pixel box, two or more give 130. Beyond two rows the vertical scroll bar
    // appears, and the painted box keeps the 10 pixels it otherwise gives up.
    boxWidthAdjust = rows > 2 ? 0 : -10;
    boxHeight = rows < 2 ? 66 : 130;
    viewport.setScrollBarsShown (rows > 2, false, false, false);

    // Must follow the new box height, which the viewport's bounds are taken from.
    resized();
    repaint();
    animator.fadeIn (this, fadeMs);

    // Each showing starts afresh: the first press on the window counts to 1, meets the limit and
    // hides it.
    clickCount = 0;
    closeClickCount = 1;
}

void NotificationWindow::hideNotifications()
{
    animator.fadeOut (this, fadeMs);
}

void NotificationWindow::setAnchor (int x, int y)
{
    anchorX = x;
    anchorY = y;
    resized();
}

juce::Rectangle<float> NotificationWindow::paintedBoxBounds() const
{
    // The half pixel offset centres the one pixel outline on whole pixels, keeping it sharp.
    return { (float) boxX + 0.5f, (float) boxY + 0.5f,
             (float) (boxWidth + boxWidthAdjust - 1), (float) (boxHeight - 1) };
}

void NotificationWindow::mouseDown (const juce::MouseEvent&)
{
    // JUCE does not pass a press on to parent components, so one on a row reaches that row's
    // handler instead.
    if (++clickCount >= closeClickCount)
        hideNotifications();
}

void NotificationWindow::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0x73000000));   // dims the editor behind

    const auto box = paintedBoxBounds();
    g.setColour (juce::Colour (0xf2d2d2d2));
    g.fillRoundedRectangle (box, cornerSize);
    g.setColour (juce::Colour (0x73969696));
    g.drawRoundedRectangle (box, cornerSize, 1.0f);
}

void NotificationWindow::resized()
{
    // The anchor marks the box's right edge, so the box extends to its left and starts 24 pixels
    // below it.
    boxX = anchorX - boxWidth;
    boxY = anchorY + 24;

    addAndMakeVisible (viewport);
    viewport.setBounds (boxX + 4, boxY + 4, boxWidth - 6, boxHeight - 8);
    viewport.setScrollBarThickness (scrollBarThickness);

    // The list is 12 pixels narrower than the viewport, the scroll bar's thickness, so the bar
    // does not cover the rows.
    list.setBounds (boxX + 6, boxY + 6, boxWidth - 18, NotificationList::rowHeight * list.getNumEntries());
    viewport.setViewedComponent (&list, false);
}

} // namespace vantle
