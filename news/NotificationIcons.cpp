/*
 * Turns a notice's kind into one of three icons and supplies each icon as SVG text, as a view box
 * and as a drawable. The texts are constants in this file, parsed anew for each drawable. A caller
 * that scales an icon takes the drawable and the view box for the same enum value, so the two must
 * agree.
 */
#include "news/NotificationIcons.h"

#include "core/vantle/XmlFiles.h"
#include "news/NewsDocument.h"

namespace vantle
{
namespace
{
    // Our own drawings. Black is the ink (the row recolours it); white marks are cut-outs.
    const char* const downloadSvg =
        "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 512 512\">"
        "<path fill=\"#000000\" d=\"M224 32h64v200h88L256 360 136 232h88z\"/>"
        "<path fill=\"#000000\" d=\"M32 320h104l64 64h112l64-64h104v160H32z\"/>"
        "<circle fill=\"#ffffff\" cx=\"416\" cy=\"432\" r=\"16\"/>"
        "</svg>";

    // The viewBox here must match the rectangle notificationIconViewBox returns for the face, or
    // the icon is scaled and centred wrongly.
    const char* const faceSvg =
        "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 496 512\">"
        "<circle fill=\"#000000\" cx=\"248\" cy=\"256\" r=\"232\"/>"
        "<circle fill=\"#ffffff\" cx=\"168\" cy=\"200\" r=\"32\"/>"
        "<circle fill=\"#ffffff\" cx=\"328\" cy=\"200\" r=\"32\"/>"
        "<path fill=\"none\" stroke=\"#ffffff\" stroke-width=\"32\" stroke-linecap=\"round\" d=\"M136 312q112 112 224 0\"/>"
        "</svg>";

    const char* const newspaperSvg =
        "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 576 512\">"
        "<path fill=\"#000000\" d=\"M112 48h432v368a48 48 0 0 1-48 48H80a48 48 0 0 1-48-48V144h80z\"/>"
        "<rect fill=\"#ffffff\" x=\"176\" y=\"112\" width=\"304\" height=\"96\"/>"
        "<rect fill=\"#ffffff\" x=\"176\" y=\"256\" width=\"136\" height=\"32\"/>"
        "<rect fill=\"#ffffff\" x=\"344\" y=\"256\" width=\"136\" height=\"32\"/>"
        "<rect fill=\"#ffffff\" x=\"176\" y=\"336\" width=\"136\" height=\"32\"/>"
        "<rect fill=\"#ffffff\" x=\"344\" y=\"336\" width=\"136\" height=\"32\"/>"
        "</svg>";
}

// The update keyword is tested first, so a kind holding both words, such as "hello update", gets
// the download icon. An empty kind gets the newspaper.
NotificationIcon iconForKind (const juce::String& kind)
{
    if (kind.containsIgnoreCase (news::updateKeyword))
        return NotificationIcon::download;

    if (kind.containsIgnoreCase (news::greetingKeyword))
        return NotificationIcon::face;

    return NotificationIcon::newspaper;
}

const char* notificationIconSvg (NotificationIcon icon)
{
    switch (icon)
    {
        case NotificationIcon::download:  return downloadSvg;
        case NotificationIcon::face:      return faceSvg;
        // The newspaper leaves the switch for the final return, which also answers a value outside
        // the enum.
        case NotificationIcon::newspaper: break;
    }

    return newspaperSvg;
}

// Fitting uses these sizes: the 576 by 512 newspaper in a 15 by 15 square is scaled by 15/576,
// giving 15 by about 13.3.
juce::Rectangle<float> notificationIconViewBox (NotificationIcon icon)
{
    switch (icon)
    {
        case NotificationIcon::download:  return { 0.0f, 0.0f, 512.0f, 512.0f };
        case NotificationIcon::face:      return { 0.0f, 0.0f, 496.0f, 512.0f };
        case NotificationIcon::newspaper: break;
    }

    return { 0.0f, 0.0f, 576.0f, 512.0f };
}

// Text that fails to parse or to become a drawable yields an empty composite, so callers can use
// the result without a null test.
std::unique_ptr<juce::Drawable> createNotificationIcon (NotificationIcon icon)
{
    if (auto svg = parseXmlText (notificationIconSvg (icon)))
        if (auto drawable = juce::Drawable::createFromSVG (*svg))
            return drawable;

    return std::make_unique<juce::DrawableComposite>();
}

} // namespace vantle
