/*
 * Builds a notification window without putting it on the desktop and checks its layout, row
 * content, icons, colours and painting as exact numbers. ShownWindow sets the bounds and the
 * anchor, adds the rows and then shows the window, and the tests read the resulting fields
 * directly. The list and its entries are also built alone where the window plays no part. Clicks
 * and painting are driven by direct calls to mouseDown and paint, so no message loop is needed.
 */
#include "news/NotificationIcons.h"
#include "news/NotificationWindow.h"
#include "toolkit/VantleLookAndFeel.h"

#include <gtest/gtest.h>

using vantle::NotificationList;
using vantle::NotificationWindow;

namespace
{
    /** The window as the plug-in window holds it: covering the editor, anchored below the
        notifications button at (922, 12). */
    struct ShownWindow
    {
        explicit ShownWindow (int rows)
        {
            window.setBounds (0, 0, 1030, 610);
            // The anchor becomes (941, 15). The box hangs 300 to its left and 24 below it, which
            // gives the (641, 39) the tests expect.
            window.setAnchor (922 + 19, 12 + 3);

            for (int i = 0; i < rows; ++i)
                window.addNotification ("Title " + juce::String (i), "Text " + juce::String (i),
                                        "https://www.zentavo.example/account/?source=pni", "update");

            window.showNotifications();
        }

        NotificationWindow window;
    };
}

TEST (NotificationWindow, BoxGeometryFollowsTheRowCount)
{
    // Each row is 64 high and the box adds 2, with the count held between one and two: 0 or 1 rows
    // give 66, 2 or more give 130. From the third row on the scroll bar appears and the painted
    // box is 10 wider.
    struct Row { int rows; int boxHeight; float paintedWidth; bool scrollBar; };
    const Row rows[] = {
        { 0, 66, 289.0f, false },
        { 1, 66, 289.0f, false },
        { 2, 130, 289.0f, false },
        { 3, 130, 299.0f, true },
        { 6, 130, 299.0f, true },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.rows);
        ShownWindow shown (row.rows);
        auto& w = shown.window;

        EXPECT_EQ (w.boxHeight, row.boxHeight);
        // The painted outline sits half a pixel inside the box origin (641, 39) and is one pixel
        // shorter than the box, so a height of 66 paints as 65.
        EXPECT_EQ (w.paintedBoxBounds(), juce::Rectangle<float> (641.5f, 39.5f, row.paintedWidth, (float) row.boxHeight - 1.0f));

        // The viewport is inset by 4 from the box, so it is 8 shorter: 58 for one row. That is
        // less than the 64 of the row itself, yet no scroll bar is expected there. The bar
        // therefore has to follow the row count, not the overflow.
        EXPECT_EQ (w.viewport.getBounds(), juce::Rectangle<int> (645, 43, 294, row.boxHeight - 8));
        EXPECT_EQ (w.viewport.getScrollBarThickness(), 12);
        EXPECT_EQ (w.viewport.getVerticalScrollBar().isVisible(), row.scrollBar);
        EXPECT_FALSE (w.viewport.getHorizontalScrollBar().isVisible());
        EXPECT_EQ (w.viewport.getViewedComponent(), &w.list);

        EXPECT_EQ (w.list.getWidth(), 282);
        // With no rows the list is 0 high although the box keeps its one-row height.
        EXPECT_EQ (w.list.getHeight(), 64 * row.rows);

        for (int i = 0; i < row.rows; ++i)
            EXPECT_EQ (w.list.getEntry (i)->getBounds(), juce::Rectangle<int> (0, 64 * i, 282, 64));
    }
}

TEST (NotificationWindow, TheBoxHangsFromTheAnchor)
{
    ShownWindow shown (1);
    EXPECT_EQ (shown.window.boxX, 641);
    EXPECT_EQ (shown.window.boxY, 39);

    // Moving the anchor of a window that is already shown must move the box and the viewport
    // together: 400 - 300 = 100, 100 + 24 = 124, and the viewport 4 further in on both axes.
    shown.window.setAnchor (400, 100);
    EXPECT_EQ (shown.window.boxX, 100);
    EXPECT_EQ (shown.window.boxY, 124);
    EXPECT_EQ (shown.window.viewport.getPosition(), juce::Point<int> (104, 128));
}

TEST (NotificationWindow, OnlyTheLastRowGoesWithoutASeparator)
{
    NotificationList list;
    // The width is given before the rows and must survive them, while the height grows by 64 per
    // row up to 192 for three.
    list.setSize (282, 0);

    list.addEntry ("A", "a", "#", "news");
    EXPECT_TRUE (list.getEntry (0)->isLastRow);

    list.addEntry ("B", "b", "#", "news");
    EXPECT_FALSE (list.getEntry (0)->isLastRow);
    EXPECT_TRUE (list.getEntry (1)->isLastRow);

    list.addEntry ("C", "c", "#", "news");
    // Adding a row has to take the flag away from the row that was last until then, or two rows
    // would go without a separator.
    EXPECT_FALSE (list.getEntry (1)->isLastRow);
    EXPECT_TRUE (list.getEntry (2)->isLastRow);
    EXPECT_EQ (list.getBounds(), juce::Rectangle<int> (0, 0, 282, 192));

    list.clearEntries();
    EXPECT_EQ (list.getNumEntries(), 0);
}

TEST (NotificationWindow, APlaceholderLinkIsNoLink)
{
    struct Row { const char* link; bool clickable; };
    const Row rows[] = {
        { "#", false },
        { "", false },
        { "https://www.zentavo.example/account/?source=pni", true },
    };

    for (const auto& row : rows)
    {
        NotificationList::NotificationEntry entry;
        entry.setContent ("Title", "Text", row.link, "update");

        EXPECT_EQ (entry.hasLink(), row.clickable) << row.link;
        // The hand cursor must agree with hasLink, so that a row does not look clickable when it
        // has nothing to open.
        EXPECT_EQ (entry.getMouseCursor() == juce::MouseCursor (juce::MouseCursor::PointingHandCursor), row.clickable) << row.link;
    }
}

TEST (NotificationWindow, TheContentIsTheBoldTitleOverThePlainText)
{
    NotificationList::NotificationEntry entry;
    entry.setContent ("New Version Available: v.1.2.0", "Log in.", "#", "update");

    // One attribute covers the title and one the text. The count is asserted because the checks
    // below index both.
    ASSERT_EQ (entry.content.getNumAttributes(), 2);
    EXPECT_EQ (entry.content.getText(), "New Version Available: v.1.2.0\nLog in.\n");
    EXPECT_TRUE (entry.content.getAttribute (0).font.isBold());
    EXPECT_FALSE (entry.content.getAttribute (1).font.isBold());
    EXPECT_EQ (entry.content.getAttribute (0).font.getHeight(), 14.0f);
    EXPECT_EQ (entry.content.getAttribute (1).colour, juce::Colour (0xff202020));
    EXPECT_EQ (entry.content.getWordWrap(), juce::AttributedString::byWord);
}

TEST (NotificationWindow, TheKindPicksTheIconCentredInItsSquare)
{
    using vantle::NotificationIcon;
    // The longer side of the view box fills the 15 and the other follows in proportion: the face
    // is 15 x 496 / 512 = 14.53 wide, the newspaper 15 x 512 / 576 = 13.33 high. The kinds also
    // show that the keyword is found inside a longer text in either case, and that an empty kind
    // falls back to the newspaper.
    struct Row { const char* kind; NotificationIcon icon; float width, height; };
    const Row rows[] = {
        { "update", NotificationIcon::download, 15.0f, 15.0f },
        { "Major UPDATE", NotificationIcon::download, 15.0f, 15.0f },
        { "hello", NotificationIcon::face, 15.0f * 496.0f / 512.0f, 15.0f },
        { "Hello there", NotificationIcon::face, 15.0f * 496.0f / 512.0f, 15.0f },
        { "news", NotificationIcon::newspaper, 15.0f, 15.0f * 512.0f / 576.0f },
        { "", NotificationIcon::newspaper, 15.0f, 15.0f * 512.0f / 576.0f },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.kind);
        EXPECT_EQ (vantle::iconForKind (row.kind), row.icon);

        NotificationList::NotificationEntry entry;
        entry.setContent ("Title", "Text", "#", row.kind);
        ASSERT_NE (entry.icon, nullptr);
        EXPECT_EQ (entry.icon->getParentComponent(), &entry);

        // The view box fitted into (5, 5, 15, 15), centred.
        const auto viewBox = row.icon == NotificationIcon::download ? juce::Rectangle<float> (0, 0, 512, 512)
                           : row.icon == NotificationIcon::face     ? juce::Rectangle<float> (0, 0, 496, 512)
                                                                    : juce::Rectangle<float> (0, 0, 576, 512);
        // Sending the view box through the icon's transform gives the place where it is drawn. Its
        // centre must be 5 + 15 / 2 = 12.5 on both axes, whatever its proportions.
        const auto placed = viewBox.transformedBy (entry.icon->getTransform());
        EXPECT_NEAR (placed.getWidth(), row.width, 0.01f);
        EXPECT_NEAR (placed.getHeight(), row.height, 0.01f);
        EXPECT_NEAR (placed.getCentreX(), 12.5f, 0.01f);
        EXPECT_NEAR (placed.getCentreY(), 12.5f, 0.01f);
    }
}

TEST (NotificationWindow, TheHoverHighlightIsTheMenuColourBrightenedAndNearlyOpaque)
{
    NotificationList::NotificationEntry entry;
    entry.setColour (juce::PopupMenu::highlightedBackgroundColourId, juce::Colour (0xff102030));

    // Each channel c becomes 255 - (255 - c) / 1.08, truncated: 16 -> 33, 32 -> 48, 48 -> 63.
    EXPECT_EQ (entry.highlightColour(), juce::Colour (0xf221303f));
}

TEST (NotificationWindow, RowsTakeTheHighlightOfThePluginsLookAndFeel)
{
    // Declared before the window so that it outlives it, since the window only refers to it.
    vantle::VantleLookAndFeel lookAndFeel;
    NotificationWindow window;
    window.setLookAndFeel (&lookAndFeel);
    window.addNotification ("Title", "Text", "#", "update");

    // The menu highlight 0xffd2d2d2 brightened: 255 - 45 / 1.08 = 213.
    EXPECT_EQ (window.list.getEntry (0)->highlightColour(), juce::Colour (0xf2d5d5d5));

    window.setLookAndFeel (nullptr);
}

TEST (NotificationWindow, AClickOutsideTheRowsClosesTheWindow)
{
    ShownWindow shown (1);
    auto& w = shown.window;
    EXPECT_TRUE (w.isVisible());
    EXPECT_EQ (w.clickCount, 0);

    auto source = juce::Desktop::getInstance().getMainMouseSource();
    // The position (10, 10) is in the window's own coordinates, far from the box that starts at
    // (641, 39).
    const juce::MouseEvent click (source, { 10.0f, 10.0f }, {}, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, &w, &w,
                                  juce::Time::getCurrentTime(), { 10.0f, 10.0f }, juce::Time::getCurrentTime(), 1, false);
    w.mouseDown (click);

    EXPECT_EQ (w.clickCount, 1);
    EXPECT_FALSE (w.isVisible());

    // Showing again starts the count afresh.
    w.showNotifications();
    EXPECT_TRUE (w.isVisible());
    EXPECT_EQ (w.clickCount, 0);
}

TEST (NotificationWindow, DimsTheEditorAndPaintsTheBox)
{
    ShownWindow shown (1);
    // The image starts fully transparent, so the alpha read back is what paint itself put there.
    juce::Image image (juce::Image::ARGB, 1030, 610, true);

    {
        // The Graphics lives in its own block so that drawing has ended before the pixels are
        // read. Calling paint directly leaves the child components out, so no row text can fall on
        // the sampled points.
        juce::Graphics g (image);
        shown.window.paint (g);
    }

    // Black at alpha 0x73 (115 of 255) over a transparent image comes back unchanged, which makes
    // the dimming exact outside the box.
    EXPECT_EQ (image.getPixelAt (10, 10).getARGB(), 0x73000000u);

    // Inside the box: 0xf2d2d2d2 over the dimming gives alpha 242 + 115 x 13 / 255 = 248 and
    // grey 210 x 242 / 248 = 205.
    const auto inside = image.getPixelAt (700, 60);
    // The tolerance of 2 absorbs the rounding of blending and of premultiplied storage.
    EXPECT_NEAR (inside.getAlpha(), 248, 2);
    EXPECT_NEAR (inside.getRed(), 205, 2);
    EXPECT_EQ (inside.getRed(), inside.getBlue());
}
