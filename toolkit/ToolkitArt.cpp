/*
 * Looks embedded art up by name and decodes it anew on each call, so callers get independent
 * results.
 */
#include "toolkit/ToolkitArt.h"

#include "toolkit/EmbeddedArt.h"

namespace vantle
{

juce::Image ToolkitArt::loadImage (const char* fileName)
{
    if (auto* file = findEmbeddedArt (fileName))
        return juce::ImageFileFormat::loadFrom (file->data, file->size);
    return {};
}

std::unique_ptr<juce::Drawable> ToolkitArt::loadDrawable (const char* fileName, juce::Colour replacingBlack)
{
    auto* file = findEmbeddedArt (fileName);
    if (file == nullptr)
        return nullptr;
    auto drawable = juce::Drawable::createFromImageData (file->data, file->size);
    // Black is the default and means no recolouring; a drawing that could not be parsed is
    // returned as nullptr.
    if (drawable != nullptr && replacingBlack != juce::Colours::black)
        drawable->replaceColour (juce::Colours::black, replacingBlack);
    return drawable;
}

} // namespace vantle
