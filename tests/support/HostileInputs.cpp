/*
 * Collects the test files sorted by name, then appends three large cases built in memory; a
 * separate helper wraps bytes in the binary state layout.
 */
#include "support/HostileInputs.h"

#ifndef MIVEX_TEST_DATA_DIR
 #error "MIVEX_TEST_DATA_DIR names the tests' data folder"
#endif

namespace mivex::test
{
namespace
{
    juce::MemoryBlock bytesOf (const juce::String& text)
    {
        // The size counts UTF-8 bytes without the terminating zero.
        return { text.toRawUTF8(), text.getNumBytesAsUTF8() };
    }
}

juce::File testDataFolder()
{
    return juce::File (MIVEX_TEST_DATA_DIR);
}

std::vector<HostileInput> hostileXmlInputs()
{
    std::vector<HostileInput> inputs;

    for (const auto& entry : juce::RangedDirectoryIterator (testDataFolder().getChildFile ("xml/hostile"), false, "*",
                                                             juce::File::findFiles))
    {
        HostileInput input { entry.getFile().getFileName(), {} };
        entry.getFile().loadFileAsData (input.bytes);
        inputs.push_back (std::move (input));
    }

    // Directory order depends on the file system, so sorting makes runs repeatable; the generated
    // cases follow and stay last.
    std::sort (inputs.begin(), inputs.end(), [] (const auto& a, const auto& b) { return a.name < b.name; });

    inputs.push_back ({ "hidden-close-tags", bytesOf ("<ROOT><!--" + juce::String::repeatedString ("</>", 40000) + "-->"
                                                      + juce::String::repeatedString ("<a>", 40000)) });
    inputs.push_back ({ "deep-state", bytesOf ("<MIVEX_SETTINGS>" + juce::String::repeatedString ("<a>", 30000)) });

    juce::MemoryOutputStream wide;
    wide << "<MIVEX_SETTINGS";
    // The names run from a0 to a199999, so no attribute is a duplicate.
    for (int i = 0; i < 200000; ++i)
        wide << " a" << i << "=\"\"";
    wide << "/>";
    inputs.push_back ({ "many-attributes", wide.getMemoryBlock() });

    return inputs;
}

juce::MemoryBlock asStateContainer (const juce::MemoryBlock& bytes)
{
    juce::MemoryOutputStream out;
    out.writeInt (0x21324356);
    // The length leaves out the closing zero byte: 10 bytes of text give length 10 and a block of
    // 4 + 4 + 10 + 1 = 19 bytes.
    out.writeInt ((int) bytes.getSize());
    out.write (bytes.getData(), bytes.getSize());
    out.writeByte (0);
    return out.getMemoryBlock();
}

} // namespace mivex::test
