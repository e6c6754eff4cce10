#include "news/LocalHttpServer.h"
#include "news/PluginNotifications.h"
#include "news/VantleTopNotificationAmount.h"
#include "support/TemporaryDataRoot.h"

#include <gtest/gtest.h>

using mivex::test::LocalHttpServer;
using vantle::VantleTopNotificationAmount;

namespace
{
    juce::Image snapshot (VantleTopNotificationAmount& badge)
    {
        juce::Image image (juce::Image::ARGB, badge.getWidth(), badge.getHeight(), true);
        juce::Graphics g (image);
        badge.paintEntireComponent (g, true);
        return image;
    }

    bool anyPixel (const juce::Image& image, std::function<bool (juce::Colour)> test)
    {
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                if (test (image.getPixelAt (x, y)))
                    return true;
        return false;
    }
}

TEST (VantleTopNotificationAmount, ACountOfOneShowsOnRedAndZeroShowsNothing)
{
    VantleTopNotificationAmount badge;
    badge.setBounds (934, 9, 11, 16);
    bool clicks = true, childClicks = true;
    badge.getInterceptsMouseClicks (clicks, childClicks);
    EXPECT_FALSE (clicks);

    auto empty = snapshot (badge);
    EXPECT_FALSE (anyPixel (empty, [] (juce::Colour c) { return c.getAlpha() != 0; }));

    badge.setCount (1);
    auto shown = snapshot (badge);

    // The red fill inside the one-point margin, none outside it, and the light digit on it.
    EXPECT_EQ (shown.getPixelAt (2, 2), juce::Colour (0xffe74f47));
    EXPECT_EQ (shown.getPixelAt (0, 0).getAlpha(), 0);
    EXPECT_TRUE (anyPixel (shown, [] (juce::Colour c) { return c.getGreen() > 0xc0 && c.getBlue() > 0xc0; }));
}

TEST (VantleTopNotificationAmount, TheBadgeFollowsNewsArrivingAfterTheEditorOpened)
{
    mivex::test::TemporaryDataRoot root;

    LocalHttpServer server ([] (const LocalHttpServer::Request&, LocalHttpServer::Connection& c)
    {
        c.waitForGate();
        c.respond (200, mivex::test::newsDocument ("1.2.0"));
    });

    auto settings = root.dataRoot().getChildFile ("Settings/Zentavo.zvs");
    settings.getParentDirectory().createDirectory();
    settings.replaceWithText ("<ZENTAVO_GLOBAL_SETTINGS ZV-NewsAddress=\"" + juce::String (server.baseAddress()) + "\" ZV-pn1=\"1\"/>");

    vantle::PluginNotifications service ("MIVEX");
    service.checkAtStartUp();

    // The editor opens before the answer: nothing unread yet.
    VantleTopNotificationAmount badge;
    badge.setBounds (934, 9, 11, 16);
    badge.follow ([&service] { return service.hasUnreadNews() ? 1 : 0; });
    EXPECT_EQ (badge.getCount(), 0);

    ASSERT_TRUE (server.waitForRequests (1, std::chrono::seconds (10)));
    server.openGate();
    ASSERT_TRUE (service.waitForThreadToExit (18000));

    badge.refreshFromSource();   // the badge's next tick
    EXPECT_EQ (badge.getCount(), 1);

    // Opening the notifications clears the flag; the badge follows that too.
    service.clearUnread();
    badge.refreshFromSource();
    EXPECT_EQ (badge.getCount(), 0);
}
