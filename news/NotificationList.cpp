/*
 * Lays out notices as a column of fixed-height rows and paints each with an icon, a bold title,
 * its text and a separator. Adding a notice creates a row, fills it, grows the list and tells the
 * former last row to draw its separator. The list owns its rows, and each row owns its icon and
 * keeps the hover state and link that its mouse handlers and paint use.
 */
#include "news/NotificationList.h"

#include "news/NotificationIcons.h"

namespace vantle
{
namespace
{
    const juce::Colour inkColour (0xff202020);
    constexpr float fontHeight = 14.0f;
    constexpr float cornerSize = 7.0f;
}

//==============================================================================
NotificationList::NotificationEntry::NotificationEntry() = default;
NotificationList::NotificationEntry::~NotificationEntry() = default;

bool NotificationList::NotificationEntry::hasLink() const
{
    return link.isNotEmpty() && ! link.equalsIgnoreCase ("#");
}

void NotificationList::NotificationEntry::setContent (const juce::String& title, const juce::String& text,
                                                      const juce::String& newLink, const juce::String& kind)
{
    content.clear();
    content.append (title + "\n", juce::Font (juce::Font::getDefaultSansSerifFontName(), fontHeight, juce::Font::bold), inkColour);
    content.append (text + "\n", juce::Font (fontHeight), inkColour);
    content.setJustification (juce::Justification::left);
    content.setWordWrap (juce::AttributedString::byWord);

    link = newLink;
    setMouseCursor (hasLink() ? juce::MouseCursor::PointingHandCursor : juce::MouseCursor::NormalCursor);

    // A row can be filled again, so the former icon leaves the row before the assignment below
    // destroys it.
    if (icon != nullptr)
        removeChildComponent (icon.get());

    const auto iconKind = iconForKind (kind);
    icon = createNotificationIcon (iconKind);
    addAndMakeVisible (*icon);

    // The whole view box is fitted, not just the part its ink covers.
    icon->setTransform (juce::RectanglePlacement (juce::RectanglePlacement::centred)
                            .getTransformToFit (notificationIconViewBox (iconKind), { 5.0f, 5.0f, 15.0f, 15.0f }));
    // Only exact black is replaced, so the white marks in the drawings stay white.
    icon->replaceColour (juce::Colours::black, inkColour);

    // Clicks on the icon belong to the row.
    icon->setInterceptsMouseClicks (false, false);

    repaint();
}

// The alpha is set last and replaces that of the look-and-feel's colour: 242 of 255 is about 95
// percent opaque.
juce::Colour NotificationList::NotificationEntry::highlightColour() const
{
    // brighter (0.08) makes each channel c into 255 - (255 - c) / 1.08.
    return findColour (juce::PopupMenu::highlightedBackgroundColourId).brighter (0.08f).withAlpha ((juce::uint8) 242);
}

void NotificationList::NotificationEntry::mouseEnter (const juce::MouseEvent&)
{
    hovered = true;
    repaint();
}

void NotificationList::NotificationEntry::mouseExit (const juce::MouseEvent&)
{
    hovered = false;
    repaint();
}

// Acts on the press itself, without waiting for the button's release.
void NotificationList::NotificationEntry::mouseDown (const juce::MouseEvent&)
{
    // The link is one of ours (the account page), never a text from the download.
    if (hasLink())
        juce::URL (link).launchInDefaultBrowser();
}

void NotificationList::NotificationEntry::paint (juce::Graphics& g)
{
    const auto width = (float) getWidth();
    const auto height = (float) getHeight();

    if (hovered)
    {
        g.setColour (highlightColour());
        // In a 64 pixel row the highlight ends at 58, leaving the separator at 61 clear of it.
        g.fillRoundedRectangle (0.0f, 0.0f, width, height - 6.0f, cornerSize);
    }

    // The text starts at 26, past the icon's right edge at 20, and stops 4 pixels short of the
    // row's right edge.
    content.draw (g, { 26.0f, 4.0f, width - 30.0f, height - 6.0f });

    if (! isLastRow)
    {
        // The separator to the next row.
        g.setColour (inkColour);
        g.drawLine (0.0f, height - 3.0f, width, height - 3.0f, 1.0f);
    }
}

//==============================================================================
NotificationList::NotificationList() = default;
NotificationList::~NotificationList() = default;

void NotificationList::addEntry (const juce::String& title, const juce::String& text,
                                 const juce::String& link, const juce::String& kind)
{
    // The array takes ownership; the returned pointer stays valid until the entries are cleared.
    auto* entry = entries.add (std::make_unique<NotificationEntry>());
    const auto count = entries.size();

    addAndMakeVisible (*entry);
    entry->setBounds (0, rowHeight * (count - 1), getWidth(), rowHeight);
    entry->setContent (title, text, link, kind);
    // The height follows the row count: a third row sits at y 128 and the list becomes 192 high.
    setBounds (0, 0, getWidth(), rowHeight * count);

    // A new row starts as the last one, so only its predecessor has to change, and it must repaint
    // to show its separator.
    if (count > 1)
    {
        auto* previous = entries[count - 2];
        previous->isLastRow = false;
        previous->repaint();
    }
}

void NotificationList::clearEntries()
{
    // Deleting a row also detaches it from the list. The list keeps its height until the next
    // addEntry() or an outside resize.
    entries.clear();
}

void NotificationList::resized()
{
    // Also corrects rows that were added before the list had its final width.
    for (int i = 0; i < entries.size(); ++i)
        entries[i]->setBounds (0, rowHeight * i, getWidth(), rowHeight);
}

} // namespace vantle
