// Every reader of XML from outside, fed the inputs that hung, overflowed the stack or read out of
// bounds in JUCE's reader: each call returns (the test finishing is the time bound) and refuses
// the input without changing what it guards.
#include "core/MivexProcessor.h"
#include "support/BankFolders.h"
#include "support/HostileInputs.h"
#include "support/TemporaryDataRoot.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

namespace
{
using mivex::MivexProcessor;
using mivex::test::HostileInput;

// Keeps the clipboard in memory, so a test can put in any text and the system clipboard stays
// untouched.
class StringClipboard : public vantle::TextClipboard
{
public:
    void copyText (const juce::String& t) override { text = t; }
    juce::String getText() override                { return text; }
    juce::String text;
};

// The whole state as text. Comparing it before and after a call catches a change to anything
// createStateXml writes, not only to the values a test set; what is left out of the state goes
// unnoticed.
juce::String fingerprint (MivexProcessor& p)
{
    return p.createStateXml()->toString();
}

juce::String textOf (const HostileInput& input)
{
    return juce::String::fromUTF8 (static_cast<const char*> (input.bytes.getData()), (int) input.bytes.getSize());
}

// googletest builds a new fixture for each test. The data root is a member, so it exists before
// any processor made in a test body and outlives it.
class OutsideXmlReaders : public ::testing::Test
{
protected:
    mivex::test::TemporaryDataRoot root;
    const std::vector<HostileInput> inputs = mivex::test::hostileXmlInputs();

    juce::File settingsFolder() const { return root.dataRoot().getChildFile ("Settings"); }

    // Moves the state off its defaults (the echo mix defaults to 0.5), so a reader that answers
    // bad input by resetting everything is caught as well as one that loads half of it.
    static void changeSomething (MivexProcessor& p)
    {
        p.params.echoMix->setValueNotifyingHost (0.25f);
        p.patternTable.steps[3][1][7] = 1;
    }
};

TEST_F (OutsideXmlReaders, HostStateRefusesEveryHostileInput)
{
    MivexProcessor processor;
    changeSomething (processor);
    const auto before = fingerprint (processor);

    for (const auto& input : inputs)
    {
        const auto container = mivex::test::asStateContainer (input.bytes);
        EXPECT_FALSE (processor.loadHostState (container.getData(), (int) container.getSize())) << input.name;
        // This entry point returns nothing, so only the fingerprint can show a change. The input
        // goes in twice, inside the state container and then as bare bytes without it.
        processor.setStateInformation (container.getData(), (int) container.getSize());
        processor.setStateInformation (input.bytes.getData(), (int) input.bytes.getSize());
        EXPECT_EQ (fingerprint (processor), before) << input.name;
    }
}

TEST_F (OutsideXmlReaders, HostStateCutOffAnywhereIsRefused)
{
    MivexProcessor source;
    changeSomething (source);
    juce::MemoryBlock state;
    source.getStateInformation (state);

    MivexProcessor target;
    // The uncut state must load first; otherwise the refusals below would prove nothing about the
    // cuts. They run through lengths 0, 7, 14 and so on, so an empty block is tried too.
    ASSERT_TRUE (target.loadHostState (state.getData(), (int) state.getSize()));

    // Every cut inside the text (the last byte is the container's terminating zero).
    for (int size = 0; size < (int) state.getSize() - 1; size += 7)
        EXPECT_FALSE (target.loadHostState (state.getData(), size)) << size;
}

TEST_F (OutsideXmlReaders, PresetFilesRefuseEveryHostileInput)
{
    MivexProcessor processor;
    changeSomething (processor);
    const auto before = fingerprint (processor);

    for (const auto& input : inputs)
    {
        const auto file = root.documents().getChildFile ("presets").getChildFile (input.name + ".zvp");
        file.getParentDirectory().createDirectory();
        ASSERT_TRUE (file.replaceWithData (input.bytes.getData(), input.bytes.getSize()));

        // The same processor takes every file in turn, so damage left by one would still show
        // after the next.
        processor.loadPresetFile (file.getFullPathName());
        EXPECT_EQ (fingerprint (processor), before) << input.name;
    }
}

TEST_F (OutsideXmlReaders, ClipboardPasteRefusesEveryHostileInput)
{
    MivexProcessor processor;
    auto clipboard = std::make_unique<StringClipboard>();
    // The processor takes ownership of the clipboard below, so this pointer is the test's way to
    // change the text. It is good only while the processor keeps that clipboard.
    auto* text = &clipboard->text;
    processor.clipboard = std::move (clipboard);
    changeSomething (processor);
    const auto before = fingerprint (processor);

    for (const auto& input : inputs)
    {
        *text = textOf (input);
        processor.pastePresetFromClipboard();
        EXPECT_EQ (fingerprint (processor), before) << input.name;
    }
}

TEST_F (OutsideXmlReaders, SettingsFilesRefuseEveryHostileInputAndStayOnDiskUntilTheNextSave)
{
    for (const auto& input : inputs)
    {
        const auto file = settingsFolder().getChildFile ("MIVEX.zvs");
        settingsFolder().createDirectory();
        ASSERT_TRUE (file.replaceWithData (input.bytes.getData(), input.bytes.getSize()));

        vantle::PluginSettings settings ("MIVEX", "Zentavo");
        const auto& tree = settings.loadProductSettings();
        EXPECT_EQ (tree.getTagName(), "MIVEX_GLOBAL_SETTINGS") << input.name;
        // A refused file yields an empty tree with the usual tag; a single attribute would mean
        // that something of the input got through.
        EXPECT_EQ (tree.getNumAttributes(), 0) << input.name;

        juce::MemoryBlock after;
        file.loadFileAsData (after);
        EXPECT_EQ (after, input.bytes) << input.name;
    }
}

// A settings file that a user's older tools left in Latin-1 or UTF-16 keeps its values, and
// the next save writes them back as UTF-8 instead of replacing them with defaults.
TEST_F (OutsideXmlReaders, SettingsInEveryEncodingUsersHaveKeepTheirValues)
{
    const char* files[] = { "settings-utf8-bom.zvs", "settings-utf16le-bom.zvs", "settings-utf16be-bom.zvs", "settings-latin1.zvs" };

    for (const auto* name : files)
    {
        settingsFolder().createDirectory();
        const auto file = settingsFolder().getChildFile ("MIVEX.zvs");
        ASSERT_TRUE (mivex::test::testDataFolder().getChildFile ("xml/encodings").getChildFile (name).copyFileTo (file));

        {
            MivexProcessor processor;
            // The accented letters take two bytes each in UTF-8, one in Latin-1 and two different
            // ones in UTF-16, so the path comes out right only if the encoding was recognised;
            // plain ASCII would not tell UTF-8 from Latin-1.
            EXPECT_EQ (processor.customBanksPath, juce::String::fromUTF8 ("/home/j\xc3\xa9r\xc3\xb4me/Banks")) << name;
            EXPECT_EQ (processor.midiChannel.load(), 3) << name;
            EXPECT_DOUBLE_EQ (processor.windowScale, 1.5) << name;
            processor.saveGlobalSettings();
        }

        // The first processor is gone by now, so this one has to get its values from the saved
        // file.
        MivexProcessor reread;
        EXPECT_EQ (reread.customBanksPath, juce::String::fromUTF8 ("/home/j\xc3\xa9r\xc3\xb4me/Banks")) << name;
        EXPECT_EQ (reread.midiChannel.load(), 3) << name;
        file.deleteFile();
    }
}

TEST_F (OutsideXmlReaders, MidiLearnFilesRefuseEveryHostileInput)
{
    for (const auto& input : inputs)
    {
        settingsFolder().createDirectory();
        const auto file = settingsFolder().getChildFile ("MIVEX.zml");
        ASSERT_TRUE (file.replaceWithData (input.bytes.getData(), input.bytes.getSize()));

        MivexProcessor processor;
        // -1 means that no parameter is assigned, so a refused file leaves every controller free.
        for (int c = 0; c < vantle::MidiLearnMap::numControllers; ++c)
            EXPECT_EQ (processor.midiLearn.parameterForController (c), -1) << input.name;

        juce::MemoryBlock after;
        file.loadFileAsData (after);
        EXPECT_EQ (after, input.bytes) << input.name;
    }
}

TEST_F (OutsideXmlReaders, SampleDatabasesAreRebuiltFromEveryHostileInput)
{
    const auto samples = mivex::test::samplesFolderIn (root.dataRoot());
    mivex::test::makeBanks (samples, { "Alpha", "Beta" });

    for (const auto& input : inputs)
    {
        // Overwritten on every pass, which also replaces whatever the previous processor may have
        // stored there.
        ASSERT_TRUE (samples.getChildFile ("MIVEX.zdb").replaceWithData (input.bytes.getData(), input.bytes.getSize()));

        MivexProcessor processor;
        EXPECT_EQ (processor.realBankCount, 2) << input.name;
        EXPECT_EQ (processor.bankNames[0], "Alpha") << input.name;
        EXPECT_EQ (processor.bankNames[1], "Beta") << input.name;
    }
}

// A lane is read piece by piece up to its 16th: a lane of 30 MB reads like one of 16 pieces and
// costs no copy of itself split into millions of strings.
TEST_F (OutsideXmlReaders, AHugeLaneIsReadOnlyAsFarAsItsSteps)
{
    MivexProcessor processor;
    auto xml = processor.createStateXml();
    // First lane of the first pattern, which is read back below as steps[0][0].
    auto* lane = xml->getChildByName ("Patterns")->getChildByName ("Pattern")->getChildByName ("Lane");
    lane->deleteAllTextElements();

    juce::String text ("1 0 1 1 0 0 1 0 1 1 1 1 0 0 0 1 ");
    juce::MemoryOutputStream tail;
    tail << text;
    // Two bytes a piece make about 15.7 million pieces, of which only the first 16 count.
    while (tail.getDataSize() < 30u * 1024u * 1024u)
        tail << "1 0 1 1 0 0 1 0 ";
    lane->addTextElement (tail.toString());

    juce::MemoryBlock state;
    juce::AudioProcessor::copyXmlToBinary (*xml, state);
    xml.reset();
    tail.reset();

    // ru_maxrss is the process's highest resident size so far, in KB on Linux, and never falls.
    // The difference is therefore what the load needs beyond the peak that building the document
    // had already reached.
    rusage before {};
    getrusage (RUSAGE_SELF, &before);
    ASSERT_TRUE (processor.loadHostState (state.getData(), (int) state.getSize()));
    rusage after {};
    getrusage (RUSAGE_SELF, &after);

    const int expected[] = { 1, 0, 1, 1, 0, 0, 1, 0, 1, 1, 1, 1, 0, 0, 0, 1 };
    for (int s = 0; s < 16; ++s)
        EXPECT_EQ (processor.patternTable.steps[0][0][s].load(), expected[s]) << s;

    // The document itself needs about two copies of its text; a lane split into strings needs
    // tens of bytes per piece (a gigabyte here).
    EXPECT_LT (after.ru_maxrss - before.ru_maxrss, 400L * 1024L) << "peak resident size grew in KB";
}

} // namespace
