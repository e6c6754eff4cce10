#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace vantle
{

/** The three notice icons, drawn in black on their own view boxes: a download arrow into a tray
    (0 0 512 512), a round face (0 0 496 512) and a newspaper (0 0 576 512). */
enum class NotificationIcon
{
    download,
    face,
    newspaper
};

/** The icon a notice of this kind shows: the update keyword picks the download, the greeting
    keyword the face (both ignoring case), anything else the newspaper. */
NotificationIcon iconForKind (const juce::String& kind);

/** The icon's SVG text. */
const char* notificationIconSvg (NotificationIcon icon);

/** The icon's view box, in the drawable's own coordinates. */
juce::Rectangle<float> notificationIconViewBox (NotificationIcon icon);

/** The icon as a drawable; never null for our own drawings. */
std::unique_ptr<juce::Drawable> createNotificationIcon (NotificationIcon icon);

} // namespace vantle
