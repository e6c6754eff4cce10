/*
 * Rebuilds the window's rows from the service's records, or from one placeholder, and marks the
 * news as seen only when news is on.
 */
#include "news/NotificationsAction.h"

namespace vantle
{

void showNotificationsOf (PluginNotifications& service, PluginSettings& settings,
                          NotificationWindow& window, VantleTopNotificationAmount& badge)
{
    window.clearNotifications();

    settings.loadSharedSettings();

    if (! settings.getShared (settingsKeys::news))
    {
        window.addNotification (placeholderNotice::newsOffTitle, placeholderNotice::newsOffText, "#", placeholderNotice::kind);
        window.showNotifications();
        return;
    }

    // A copy, so the news thread can replace the records while the rows are being built.
    const auto records = service.getRecords();

    for (const auto& record : records)
        window.addNotification (record.title, record.text, record.link, record.kind);

    if (records.isEmpty())
        window.addNotification (placeholderNotice::noNewsTitle, placeholderNotice::noNewsText, "#", placeholderNotice::kind);

    window.showNotifications();

    badge.setBounds (badge.getX(), badge.getY(), 11, 16);
    badge.setCount (0);
    badge.repaint();
    // A badge that follows this flag would show the count again at its next tick if it stayed
    // raised.
    service.clearUnread();
}

} // namespace vantle
