#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** A label that can be clicked: while onClick is set, the pointer shows a hand and a press
    calls it. Message thread only. */
class VantleLabel : public juce::Label
{
public:
    VantleLabel() = default;
    VantleLabel (const juce::String& labelName, const juce::String& text) : juce::Label (labelName, text) {}

    std::function<void()> onClick;

    void mouseEnter (const juce::MouseEvent& e) override
    {
        if (onClick)
            setMouseCursor (juce::MouseCursor::PointingHandCursor);
        juce::Label::mouseEnter (e);
    }

    void mouseDown (const juce::MouseEvent& e) override
    {
        if (onClick)
            onClick();
        else
            juce::Label::mouseDown (e);
    }
};
