/*
 * Drives the small widgets by calling their timer, mouse and paint methods directly, so most
 * results can be read at once. The bubble is the exception: its change message arrives through the
 * message loop, which the test has to run. Painting is checked pixel by pixel on software images,
 * without a window.
 */
#include "toolkit/LoadingOverlay.h"
#include "toolkit/RoundedBox.h"
#include "toolkit/VantleBubble.h"
#include "toolkit/VantleLabel.h"
#include "ToolkitTestSupport.h"

#include <gtest/gtest.h>

namespace
{

TEST (SmallWidgets, OverlayDotsCycleThroughThreeAndNothing)
{
    vantle::LoadingOverlay overlay;
    juce::StringArray seen;
    // The fifth tick shows that the cycle starts again after the empty text.
    for (int i = 0; i < 5; ++i)
    {
        overlay.timerCallback();
        seen.add (overlay.getDots());
    }
    EXPECT_EQ (seen, juce::StringArray ({ ".", "..", "...", "", "." }));
    EXPECT_EQ (vantle::LoadingOverlay::getWord().length(), 8);
}

TEST (SmallWidgets, BubbleFadeOutFromInvisibleSendsNothing)
{
    struct Counter : juce::ChangeListener { int n = 0; void changeListenerCallback (juce::ChangeBroadcaster*) override { ++n; } } counter;
    vantle::VantleBubble bubble;
    bubble.addChangeListener (&counter);
    bubble.fadeOut();
    // Change messages are delivered asynchronously, so the counter would still be 0 here even
    // after a wrong message unless the loop ran first.
    vantle::test::runMessages (30);
    EXPECT_EQ (counter.n, 0);

    bubble.setAlpha (1.0f);
    bubble.setVisible (true);
    bubble.fadeOut();
    vantle::test::runMessagesUntil ([&] { return counter.n == 1; }, 1000);
    EXPECT_EQ (counter.n, 1);
    EXPECT_FALSE (bubble.isVisible());
    bubble.removeChangeListener (&counter);
}

TEST (SmallWidgets, LabelIsClickableOnlyWithOnClick)
{
    VantleLabel label ("HOST", "HOST");
    label.mouseEnter (vantle::test::mouseEventOn (label, {}, {}));
    EXPECT_EQ (label.getMouseCursor(), juce::MouseCursor::NormalCursor);
    int clicks = 0;
    label.onClick = [&] { ++clicks; };
    // The cursor is chosen on entering, so the label has to be entered again after onClick is set.
    label.mouseEnter (vantle::test::mouseEventOn (label, {}, {}));
    EXPECT_EQ (label.getMouseCursor(), juce::MouseCursor::PointingHandCursor);
    label.mouseDown (vantle::test::mouseEventOn (label, {}, juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier)));
    EXPECT_EQ (clicks, 1);
}

TEST (SmallWidgets, ARoundedBoxThreePixelsHighShowsOnlyItsOutlines)
{
    vantle::RoundedBox box;
    // Of the three colours only the last contains green, so a low green value in each pixel shows
    // that the box's inside was not painted.
    box.setColours (juce::Colour (0xff000000), juce::Colour (0xffff0000), juce::Colour (0xff00ff00));
    box.setSize (40, 3);
    juce::Image image (juce::Image::ARGB, 40, 3, true, juce::SoftwareImageType());
    juce::Graphics g (image);
    box.paint (g);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 40; ++x)
            EXPECT_LT (image.getPixelAt (x, y).getGreen(), 60) << x << "," << y;
}

TEST (SmallWidgets, TheTopBarsBoxPaintsAsTheRoundedBoxWithoutItsImageBuffer)
{
    vantle::RoundedBox box;
    vantle::VantleTopBox topBox;
    // Gives both boxes the same colours and size, so a differing pixel can come only from their
    // classes.
    auto paintOf = [] (vantle::RoundedBox& b)
    {
        b.setColours (juce::Colour (0xff0a0a0b), juce::Colour (0xff333535).withAlpha (0.7f), juce::Colour (0xff232323));
        b.setSize (60, 29);
        juce::Image image (juce::Image::ARGB, 60, 29, true, juce::SoftwareImageType());
        juce::Graphics g (image);
        b.paint (g);
        return image;
    };

    const auto a = paintOf (box), b = paintOf (topBox);
    for (int y = 0; y < 29; ++y)
        for (int x = 0; x < 60; ++x)
            ASSERT_EQ (a.getPixelAt (x, y), b.getPixelAt (x, y)) << x << "," << y;

    EXPECT_NE (box.getCachedComponentImage(), nullptr);
    EXPECT_EQ (topBox.getCachedComponentImage(), nullptr);
    // Both start as true, so the call itself must clear them.
    bool self = true, children = true;
    topBox.getInterceptsMouseClicks (self, children);
    EXPECT_FALSE (self || children);
}

} // namespace
