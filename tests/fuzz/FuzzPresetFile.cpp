// Preset files and clipboard text.
#include "FuzzSupport.h"

namespace
{
    // Keeps the text in memory, so pasting reads the input and not the desktop's clipboard.
    class InputClipboard : public vantle::TextClipboard
    {
    public:
        void copyText (const juce::String& t) override { text = t; }
        juce::String getText() override { return text; }
        juce::String text;
    };
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    auto& session = mivex::fuzz::FuzzSession::get();
    auto& processor = *session.processor;

    const auto file = juce::File (processor.settings.presetsFolder()).getChildFile ("Fuzzed.zvp");
    mivex::fuzz::writeInput (file, data, size);
    // The result is not checked, since refusing a broken file is fine; only what follows must
    // hold.
    processor.loadPresetFile (file.getFullPathName());

    auto clipboard = std::make_unique<InputClipboard>();
    // Set before the move, which leaves the local pointer null.
    clipboard->text = mivex::fuzz::textOf (data, size);
    processor.clipboard = std::move (clipboard);
    processor.pastePresetFromClipboard();

    // Saving what was loaded must give a preset that loads again.
    if (processor.savePresetFile (file).isNotEmpty())
        mivex::fuzz::fail ("a preset could not be saved");

    // The save replaced the fuzzed file under the same name, so this parses the processor's own
    // output.
    if (vantle::readXmlFile (file) == nullptr)
        mivex::fuzz::fail ("a saved preset does not parse");

    session.checkNothingWrittenOutside();
    return 0;
}
