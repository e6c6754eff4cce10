#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace vantle
{

/** A text bubble that fades out when clicked or asked; sends a change message at the end of
    every fade-out that starts from a visible alpha. The owner fades it in through animator. */
class VantleBubble : public juce::Component, public juce::ChangeBroadcaster
{
public:
    VantleBubble();

    void setText (const juce::String& newText);
    void fadeOut();

    void mouseDown (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;

    juce::Font font;
    juce::String text;
    juce::ComponentAnimator animator;
};

} // namespace vantle
