#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace mivex
{

/** An icon over a button, drawn in the lit colour while on. Takes no clicks. */
class LitIcon : public juce::Component
{
public:
    LitIcon() { setInterceptsMouseClicks (false, false); }
    void setOn (bool shouldBeOn) { if (on != shouldBeOn) { on = shouldBeOn; repaint(); } }
    bool isOn() const noexcept { return on; }

    const juce::Colour onColour { 0xffffac1c }, offColour { 0xffd2d2d2 };

protected:
    juce::Colour currentColour() const noexcept { return on ? onColour : offColour; }

private:
    bool on = false;
};

/** The play icon over the Sequencer Enable button: a triangle. */
class PlayIcon : public LitIcon
{
public:
    void paint (juce::Graphics&) override;
};

/** The pendulum icon over the Sequencer Pendulum button: two outward arrowheads joined by a
    double bar. */
class PendulumIcon : public LitIcon
{
public:
    void paint (juce::Graphics&) override;
};

/** The connector drawn between a knob and its switch. */
class Link : public juce::Component
{
public:
    Link() { setInterceptsMouseClicks (false, false); }
    void paint (juce::Graphics&) override;
};

/** The black plate behind a group of buttons. */
class ButtonBox : public juce::Component
{
public:
    ButtonBox() { setInterceptsMouseClicks (false, false); }
    void paint (juce::Graphics&) override;
};

/** A panel frame: the ring between an outer rounded rectangle and an inner one set in by 4, 18,
    4 and 5 (left, top, right, bottom). */
class RoundedFrame : public juce::Component
{
public:
    RoundedFrame() { setInterceptsMouseClicks (false, false); }
    void resized() override;
    void paint (juce::Graphics&) override;
    const juce::Path& getFramePath() const noexcept { return framePath; }

private:
    juce::Path framePath;
};

} // namespace mivex
