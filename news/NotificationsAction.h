#pragma once

#include "core/vantle/PluginSettings.h"
#include "news/NotificationWindow.h"
#include "news/PluginNotifications.h"
#include "news/VantleTopNotificationAmount.h"

namespace vantle
{

/** The notifications button's action. With news on: the window gets one row per notice of the
    service (or one row saying there is no news), opens, and the badge and the unread flag are
    cleared. With news off (read afresh from the shared settings): one row saying so, and the
    badge and flag stay as they are. Message thread. */
void showNotificationsOf (PluginNotifications& service, PluginSettings& settings,
                          NotificationWindow& window, VantleTopNotificationAmount& badge);

/** The texts of the two placeholder rows and their kind word. */
namespace placeholderNotice
{
    inline constexpr const char* noNewsTitle = "No News";
    inline constexpr const char* noNewsText = "There is nothing new right now.";
    inline constexpr const char* newsOffTitle = "News Is Switched Off";
    inline constexpr const char* newsOffText = "Switch news on in the options menu to hear about new versions.";
    inline constexpr const char* kind = "info";
}

} // namespace vantle
