#pragma once

#include <juce_graphics/juce_graphics.h>

#include <functional>
#include <vector>

namespace skins
{

/** One PNG picture of the art set: its file name, pixel size and frame count (a filmstrip stacks
    its frames top to bottom), and the painter of one frame. */
struct PngArt
{
    juce::String group, fileName;
    int width = 0, height = 0, frames = 1;
    std::function<void (juce::Graphics&, int frame, juce::Rectangle<float> area)> paint;
};

/** One SVG drawing: its file name and its document text. */
struct SvgArt
{
    juce::String group, fileName;
    juce::String text;
};

std::vector<PngArt> pngCatalogue();
void addWindowButtons (std::vector<PngArt>&);   // window button pairs and padlock pictures
std::vector<SvgArt> svgCatalogue();

// Typefaces of the printed legends, loaded once by main from the embedded Open Sans files.
void setTypefaces (juce::Typeface::Ptr regular, juce::Typeface::Ptr bold);
juce::Font regularFont (float height);
juce::Font boldFont (float height);

// Geometry shared by the painters. Angles are in degrees clockwise from straight up.
juce::Point<float> polar (juce::Point<float> centre, float radius, float degrees);

/** Pointer angle of frame f of a 129-frame strip: -135 at frame 0, 0 at frame 64, +135 at 128. */
float knobAngleForFrame (int frame, int frameCount);

/** The ten pointer angles of the octave band selector, one per band label. */
extern const float selectorAngles[10];

void fillShadowed (juce::Graphics&, const juce::Path&, juce::Colour shadow, int radius, juce::Point<int> offset);
void addNoise (juce::Image&, juce::Rectangle<int> area, int amplitude, juce::int64 seed);
void fillBrushedDisc (juce::Graphics&, juce::Point<float> centre, float radius, juce::Colour base);

// Knob painters: each draws one frame with its pointer at the given angle.
void paintBlackFlutedKnob (juce::Graphics&, juce::Rectangle<float> area, float degrees);
void paintBlueScaleKnob (juce::Graphics&, juce::Rectangle<float> area, float degrees);
void paintSelectorKnob (juce::Graphics&, juce::Rectangle<float> area, float degrees);
void paintSmallKnob (juce::Graphics&, juce::Rectangle<float> area, float degrees);
void paintSilverKnob (juce::Graphics&, juce::Rectangle<float> area, float degrees);
void paintRingKnob (juce::Graphics&, juce::Rectangle<float> area, float degrees);

// Surfaces, switches and lamps.
void paintPad (juce::Graphics&, juce::Rectangle<float> area, bool raised);
void paintVerticalSwitch (juce::Graphics&, juce::Rectangle<float> area, bool thumbUp);
void paintSlideSwitch (juce::Graphics&, juce::Rectangle<float> area, bool thumbRight, bool mini);
void paintNoteIcon (juce::Graphics&, juce::Rectangle<float> area, bool lit);
void paintLed (juce::Graphics&, juce::Rectangle<float> area, juce::Colour hue, bool lit);
void paintScreen (juce::Graphics&, juce::Rectangle<float> area);
void paintHandle (juce::Graphics&, juce::Rectangle<float> area);
void paintDarkButton (juce::Graphics&, juce::Rectangle<float> area, bool pressed);
void paintDarkPanel (juce::Graphics&, juce::Rectangle<float> area);
void paintSlotBar (juce::Graphics&, juce::Rectangle<float> area, float firstSlotX, float slotPitch, int slots);
void paintBackground (juce::Graphics&, juce::Rectangle<float> area);
void paintPedal (juce::Graphics&, juce::Rectangle<float> area, juce::Colour face, juce::Colour ink, const juce::String& title);
void paintLedButton (juce::Graphics&, juce::Rectangle<float> area, bool lit);
void paintRocker (juce::Graphics&, juce::Rectangle<float> area, bool lowerPressed);
void paintLibraryTag (juce::Graphics&, juce::Rectangle<float> area, const juce::String& text);

} // namespace skins
