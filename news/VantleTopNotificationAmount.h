#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace vantle
{

/** The unread badge: a small red count over the notifications button, drawn only while the count
    is above 0. Clicks pass through to the button. It can follow a source of the count (the news
    service's unread flag), so news that arrives while the editor is open shows at once.
    Message thread only. */
class VantleTopNotificationAmount : public juce::Component,
                                    private juce::Timer
{
public:
    VantleTopNotificationAmount();
    ~VantleTopNotificationAmount() override;

    /** Sets the count and repaints when it changed. */
    void setCount (int newCount);
    int getCount() const { return count; }

    /** Reads the count from the source now and every followPeriodMs from here on. */
    void follow (std::function<int()> countSource);

    /** Takes the source's count now (the timer's work). */
    void refreshFromSource();

    void paint (juce::Graphics&) override;

    static constexpr int followPeriodMs = 250;

    int cornerSize = 1;
    juce::Colour fillColour { 0xffe74f47 };
    juce::Colour textColour { 0xfff2f2f2 };

private:
    void timerCallback() override { refreshFromSource(); }

    int count = 0;
    std::function<int()> source;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VantleTopNotificationAmount)
};

} // namespace vantle
