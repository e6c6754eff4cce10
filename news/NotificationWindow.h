#pragma once

#include "news/NotificationList.h"

namespace vantle
{

/** The overlay that shows the notices: it covers the whole editor, dims it, and hangs a small
    rounded box with the scrolling list of rows below its anchor (the notifications button).
    A click outside the rows closes it. Message thread only. */
class NotificationWindow : public juce::Component
{
public:
    NotificationWindow();
    ~NotificationWindow() override;

    void clearNotifications();
    void addNotification (const juce::String& title, const juce::String& text,
                          const juce::String& link, const juce::String& kind);

    /** Sizes the box for the rows, lays it out and fades the window in. */
    void showNotifications();
    void hideNotifications();

    /** The point the box hangs from; the box's top-right corner sits 24 points below it. */
    void setAnchor (int x, int y);

    /** The rounded box as painted. */
    juce::Rectangle<float> paintedBoxBounds() const;

    void mouseDown (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    void resized() override;

    static constexpr int fadeMs = 35;

    juce::ComponentAnimator animator;
    juce::Viewport viewport;
    NotificationList list;

    int boxWidth = 300;
    int boxHeight = 72;
    int boxWidthAdjust = 0;     // -10 while fewer than three rows: no scroll bar beside them
    int boxX = 1, boxY = 1;
    int clickCount = 0;
    int closeClickCount = 1;
    int anchorX = 0, anchorY = 0;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (NotificationWindow)
};

} // namespace vantle
