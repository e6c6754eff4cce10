#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace vantle
{

/** The column of notice rows inside the notification window's viewport. Message thread only. */
class NotificationList : public juce::Component
{
public:
    static constexpr int rowHeight = 64;

    /** One notice: an icon, the bold title over the text, and a link opened by a click. */
    class NotificationEntry : public juce::Component
    {
    public:
        NotificationEntry();
        ~NotificationEntry() override;

        void setContent (const juce::String& title, const juce::String& text,
                         const juce::String& link, const juce::String& kind);

        void mouseEnter (const juce::MouseEvent&) override;
        void mouseExit (const juce::MouseEvent&) override;
        void mouseDown (const juce::MouseEvent&) override;
        void paint (juce::Graphics&) override;

        /** True when a click opens the link: it is neither empty nor "#". */
        bool hasLink() const;

        /** The colour of the hovered row's highlight. */
        juce::Colour highlightColour() const;

        bool isLastRow = true;
        bool hovered = false;
        juce::AttributedString content;
        std::unique_ptr<juce::Drawable> icon;
        juce::String link;

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (NotificationEntry)
    };

    NotificationList();
    ~NotificationList() override;

    void addEntry (const juce::String& title, const juce::String& text,
                   const juce::String& link, const juce::String& kind);
    void clearEntries();

    int getNumEntries() const { return entries.size(); }
    NotificationEntry* getEntry (int index) const { return entries[index]; }

    /** Rows always span the list's width, whenever they were added. */
    void resized() override;

private:
    juce::OwnedArray<NotificationEntry> entries;   // in display order

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (NotificationList)
};

} // namespace vantle
