#pragma once

#include <juce_core/juce_core.h>

#include <memory>

namespace vantle
{

/** The system clipboard as the preset copy and paste use it. Tests put a stand-in in its place,
    so that they run without a display. */
class TextClipboard
{
public:
    virtual ~TextClipboard() = default;

    virtual void copyText (const juce::String& text) = 0;
    virtual juce::String getText() = 0;

    /** The system clipboard (juce::SystemClipboard). */
    static std::unique_ptr<TextClipboard> createSystemClipboard();
};

} // namespace vantle
