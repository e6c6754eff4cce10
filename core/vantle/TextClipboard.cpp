/*
 * Passes text to and from juce::SystemClipboard behind the TextClipboard interface; the
 * implementation is private to this unit, so callers get it through createSystemClipboard and own
 * the result.
 */
#include "core/vantle/TextClipboard.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace vantle
{
namespace
{
    class SystemTextClipboard : public TextClipboard
    {
    public:
        void copyText (const juce::String& text) override { juce::SystemClipboard::copyTextToClipboard (text); }
        juce::String getText() override                  { return juce::SystemClipboard::getTextFromClipboard(); }
    };
}

std::unique_ptr<TextClipboard> TextClipboard::createSystemClipboard()
{
    return std::make_unique<SystemTextClipboard>();
}

} // namespace vantle
