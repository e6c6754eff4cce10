#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace vantle
{

/** Covers the window while the skin images are re-rendered: a dimmed face, a word with cycling
    dots and a dashed frame. While visible it takes every click. The owner shows it and starts its
    timer, and stops and hides it again. */
class LoadingOverlay : public juce::Component, public juce::Timer
{
public:
    LoadingOverlay();

    void paint (juce::Graphics&) override;
    void timerCallback() override;

    const juce::String& getDots() const noexcept { return dots; }

    /** The eight-character word shown. */
    static juce::String getWord();

private:
    juce::String dots;
};

} // namespace vantle
