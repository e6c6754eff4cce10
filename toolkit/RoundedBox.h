#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace vantle
{

/** The rounded, outlined panel behind a group of controls: fill, a lower edge one pixel below
    the fill, and the outline. Takes no clicks; buffered to an image. */
class RoundedBox : public juce::Component
{
public:
    RoundedBox();
    void setCornerSize (int size);
    void setColours (juce::Colour outline, juce::Colour lowerEdge, juce::Colour fill);
    void paint (juce::Graphics&) override;

    int cornerSize = 3;
    juce::Colour fillColour { 0xff1f2020 }, outlineColour { 0xff000000 }, lowerEdgeColour { 0xff1f2122 };

protected:
    enum class Buffering { toImage, none };
    explicit RoundedBox (Buffering);
};

/** The top bar's panels: the same panel, drawn straight into the window (not buffered). */
class VantleTopBox : public RoundedBox
{
public:
    VantleTopBox() : RoundedBox (Buffering::none) {}
};

/** The fill layer of a two-layer panel, below its controls. */
class RoundedBoxBack : public juce::Component
{
public:
    RoundedBoxBack();
    void paint (juce::Graphics&) override;
    void resized() override { repaint(); }

    int cornerSize = 3;
    juce::Colour fillColour { 0xff1f2020 };
};

/** The outline layer of a two-layer panel, drawn over its controls. */
class RoundedBoxFront : public juce::Component
{
public:
    RoundedBoxFront();
    void paint (juce::Graphics&) override;
    void resized() override { repaint(); }

    int cornerSize = 3;
    juce::Colour outlineColour { 0xff000000 }, lowerEdgeColour { 0xff1f2122 };
};

/** The shared painting: step 1 fills (1, 1, w - 2, h - 3); step 2 outlines (1, 1, w - 2, h - 2) in
    the lower-edge colour; step 3 outlines the fill's rectangle. */
struct RoundedBoxPainter
{
    static void fill (juce::Graphics&, int w, int h, float corner, juce::Colour fill);
    static void outline (juce::Graphics&, int w, int h, float corner, juce::Colour lowerEdge, juce::Colour outline);
};

} // namespace vantle
