#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace vantle
{

/** The embedded art by file name (see EmbeddedArt.h): decoded images and parsed drawings. */
struct ToolkitArt
{
    /** The decoded PNG, or an invalid image when the name is unknown. */
    static juce::Image loadImage (const char* fileName);

    /** A new drawable of the SVG, with its black replaced by the given colour; nullptr when unknown. */
    static std::unique_ptr<juce::Drawable> loadDrawable (const char* fileName, juce::Colour replacingBlack = juce::Colours::black);
};

} // namespace vantle
