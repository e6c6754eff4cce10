/*
 * Checks what opening the notifications does to the service, the window and the badge together.
 * The fixture writes the news switch and the cache as files, checkAtStartUp turns them into
 * records, and showNotificationsOf then fills the window and settles the badge. The files must be
 * in place before checkAtStartUp. The badge count is set by hand, as nothing here links it to the
 * service.
 */
#include "news/NotificationsAction.h"
#include "support/TemporaryDataRoot.h"

#include <gtest/gtest.h>

namespace
{
class NotificationsActionTest : public ::testing::Test
{
protected:
    // As the first member it is constructed before the settings and destroyed after them.
    mivex::test::TemporaryDataRoot root;
    vantle::PluginSettings settings { "MIVEX", "Zentavo" };
    vantle::NotificationWindow window;
    vantle::VantleTopNotificationAmount badge;

    void SetUp() override
    {
        window.setBounds (0, 0, 1030, 610);
        window.setAnchor (941, 15);
        badge.setBounds (934, 9, 11, 16);
    }

    /** News on or off, with the placeholder address: nothing is ever requested. */
    void writeNewsSwitch (bool on)
    {
        // Replaces the whole file, so a second call within a test flips the switch for whoever
        // reads it next.
        auto file = root.dataRoot().getChildFile ("Settings/Zentavo.zvs");
        file.getParentDirectory().createDirectory();
        file.replaceWithText (juce::String ("<ZENTAVO_GLOBAL_SETTINGS ZV-pn1=\"") + (on ? "1" : "0") + "\"/>");
    }

    void writeCache (const juce::String& text)
    {
        // The file name carries the product name that the tests pass to PluginNotifications.
        auto file = root.dataRoot().getChildFile ("Temp/News/MIVEX.zvn");
        file.getParentDirectory().createDirectory();
        file.replaceWithText (text);
    }
};
}

TEST_F (NotificationsActionTest, ANoticeBecomesARowAndOpeningClearsTheBadge)
{
    writeNewsSwitch (true);
    writeCache ("<ZentavoNews version=\"1.2.0\" kind=\"update\"/>");

    vantle::PluginNotifications service ("MIVEX");
    service.checkAtStartUp();
    // No wait is needed: the cache is read inside checkAtStartUp, not on the news thread.
    ASSERT_TRUE (service.hasUnreadNews());
    badge.setCount (1);

    vantle::showNotificationsOf (service, settings, window, badge);

    ASSERT_EQ (window.list.getNumEntries(), 1);
    EXPECT_TRUE (window.list.getEntry (0)->content.getText().startsWith ("New Version Available: v.1.2.0\n"));
    EXPECT_EQ (window.list.getEntry (0)->link, "https://www.zentavo.example/account/?source=pni");
    EXPECT_TRUE (window.isVisible());
    EXPECT_EQ (badge.getCount(), 0);
    // Opening the window counts as reading, so the service's flag falls along with the badge.
    EXPECT_FALSE (service.hasUnreadNews());
}

TEST_F (NotificationsActionTest, NoNoticeShowsOnePlaceholderRowAndClearsTheBadge)
{
    // No cache is written, so the service has no record and the action must supply a row of its
    // own.
    writeNewsSwitch (true);

    vantle::PluginNotifications service ("MIVEX");
    service.checkAtStartUp();
    badge.setCount (1);

    vantle::showNotificationsOf (service, settings, window, badge);

    ASSERT_EQ (window.list.getNumEntries(), 1);
    EXPECT_EQ (window.list.getEntry (0)->link, "#");
    EXPECT_FALSE (window.list.getEntry (0)->hasLink());
    EXPECT_EQ (badge.getCount(), 0);
}

TEST_F (NotificationsActionTest, WithNewsOffOnlyANoteShowsAndTheBadgeStays)
{
    writeNewsSwitch (true);
    writeCache ("<ZentavoNews version=\"1.2.0\" kind=\"update\"/>");

    vantle::PluginNotifications service ("MIVEX");
    service.checkAtStartUp();
    badge.setCount (1);

    // Switched off after the instance started: the action reads the switch afresh.
    writeNewsSwitch (false);
    vantle::showNotificationsOf (service, settings, window, badge);

    ASSERT_EQ (window.list.getNumEntries(), 1);
    EXPECT_TRUE (window.list.getEntry (0)->content.getText().startsWith (vantle::placeholderNotice::newsOffTitle));
    EXPECT_TRUE (window.isVisible());
    // The notice itself was not shown, so it stays unread and both the badge and the flag must
    // survive.
    EXPECT_EQ (badge.getCount(), 1);
    EXPECT_TRUE (service.hasUnreadNews());
}

TEST_F (NotificationsActionTest, ShowingAgainRebuildsTheRows)
{
    writeNewsSwitch (true);

    vantle::PluginNotifications service ("MIVEX");
    service.checkAtStartUp();

    vantle::showNotificationsOf (service, settings, window, badge);
    vantle::showNotificationsOf (service, settings, window, badge);

    // Were the old rows not cleared first, the second call would leave two placeholders.
    EXPECT_EQ (window.list.getNumEntries(), 1);
}
