/*
 * Exercises the two-way table between 128 MIDI controllers and the processor's 41 parameters,
 * along with the XML file that stores it. Binding takes the controller away from the parameter
 * that held it and frees the controller the parameter had before, so the two lookups stay mirror
 * images of each other. Constructing a processor reads the file and, if it parses, writes it back
 * in a normal form, so tests that need certain content write it before they build the processor.
 * Saved files are compared as whole texts, line ends and wrapping included.
 */
#include "core/MivexProcessor.h"
#include "support/TemporaryDataRoot.h"

#include <gtest/gtest.h>

namespace
{
using mivex::MivexProcessor;

// Saved files begin with this declaration and an empty line, using CRLF line ends.
const char* const xmlHeader = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n";

class MidiLearnMapTest : public ::testing::Test
{
protected:
    // As a fixture member it exists before the test body builds a processor, whose constructor
    // looks for the file, and it outlives that processor.
    mivex::test::TemporaryDataRoot root;

    juce::File learnFile() const { return root.dataRoot().getChildFile ("Settings/MIVEX.zml"); }

    // May run before any processor exists, so it makes the Settings folder itself.
    void writeLearnFile (const juce::String& text)
    {
        learnFile().getParentDirectory().createDirectory();
        learnFile().replaceWithText (text);
    }

    // The map knows parameters by their position in this list. A parameter of another processor
    // gives -1.
    static int indexOf (MivexProcessor& processor, juce::AudioProcessorParameter* parameter)
    {
        return processor.getParameters().indexOf (parameter);
    }

    // An entry of -1 means unbound and is skipped. Both loops are needed: if pitch still named
    // controller 74 after mix had taken it, the first loop would pass (74 gives mix, mix gives 74)
    // and only the second would fail, as pitch gives 74 but 74 gives mix.
    static void checkInvariant (const vantle::MidiLearnMap& map)
    {
        for (int c = 0; c < vantle::MidiLearnMap::numControllers; ++c)
            if (const int p = map.parameterForController (c); p >= 0)
            {
                EXPECT_EQ (map.controllerForParameter (p), c) << "controller " << c;
            }

        for (int p = 0; p < map.numParameterEntries(); ++p)
            if (const int c = map.controllerForParameter (p); c >= 0)
            {
                EXPECT_EQ (map.parameterForController (c), p) << "parameter " << p;
            }
    }
};

TEST_F (MidiLearnMapTest, StartsWithEveryControllerUnboundAndOneEntryPerParameter)
{
    MivexProcessor processor;
    const auto& map = processor.midiLearn;

    EXPECT_EQ (map.numParameterEntries(), 41);
    EXPECT_EQ (map.learningIndex.load(), -1);

    for (int c = 0; c < 128; ++c)
        EXPECT_EQ (map.parameterForController (c), -1);

    // Building a processor when there is no file must not create one.
    EXPECT_FALSE (learnFile().exists());
}

TEST_F (MidiLearnMapTest, AControllerMovesToTheParameterThatLearnsIt)
{
    MivexProcessor processor;
    auto& map = processor.midiLearn;
    const int pitch = indexOf (processor, processor.params.pulsePitch);
    const int mix = indexOf (processor, processor.params.echoMix);

    map.bind (pitch, 74);
    map.bind (mix, 74);

    EXPECT_EQ (map.controllerForParameter (pitch), -1);
    EXPECT_EQ (map.controllerForParameter (mix), 74);
    EXPECT_EQ (map.parameterForController (74), mix);
    checkInvariant (map);

    map.savePendingChanges();
    // Only EchoMix appears, since a parameter without a controller gets no attribute.
    EXPECT_EQ (learnFile().loadFileAsString(), juce::String (xmlHeader) + "<MIVEX_MidiLearn EchoMix=\"74\"/>\r\n");
}

TEST_F (MidiLearnMapTest, ASecondControllerFreesTheFirstOnesSlot)
{
    MivexProcessor processor;
    auto& map = processor.midiLearn;
    const int rate = indexOf (processor, processor.params.sequencerRate);

    map.bind (rate, 10);
    map.bind (rate, 11);

    EXPECT_EQ (map.parameterForController (10), -1);
    EXPECT_EQ (map.parameterForController (11), rate);
    checkInvariant (map);
}

TEST_F (MidiLearnMapTest, AControllerNumberOf128OrMoreLeavesTheParameterUnbound)
{
    MivexProcessor processor;
    auto& map = processor.midiLearn;

    map.bind (3, 20);
    // Controllers end at 127. The bind still frees controller 20 but sets nothing in its place, so
    // it works as an unbind.
    map.bind (3, 128);

    EXPECT_EQ (map.controllerForParameter (3), -1);
    EXPECT_EQ (map.parameterForController (20), -1);
}

TEST_F (MidiLearnMapTest, TheFileIsReadAtConstructionWithItsRules)
{
    struct Row { const char* attributes; const char* key; int expected; };
    // Numbers outside 0..127 leave the parameter unbound, while text without digits reads as 0 and
    // so binds controller 0. 4294967370 is 2^32 + 74, so keeping only its low 32 bits would
    // wrongly bind controller 74. An unknown key does not disturb the known one next to it.
    const Row rows[] = {
        { "SequencerRate=\"74\"", "SequencerRate", 74 },
        { "SequencerRate=\"200\"", "SequencerRate", -1 },
        { "SequencerRate=\"-5\"", "SequencerRate", -1 },
        { "SequencerRate=\"abc\"", "SequencerRate", 0 },    // the reader's integer parsing
        { "SequencerRate=\"4294967370\"", "SequencerRate", -1 }, // never wraps round into 0..127
        { "EchoMix=\"1\" NoSuchParameter=\"2\"", "EchoMix", 1 },
    };

    for (const auto& row : rows)
    {
        // The root tag is not checked on loading, so any name will do.
        writeLearnFile (juce::String ("<AnyRootTag ") + row.attributes + "/>");
        MivexProcessor processor;

        int index = -1;
        for (auto* p : processor.getParameters())
            if (vantle::MidiLearnMap::parameterKey (*p) == row.key)
                index = indexOf (processor, p);

        EXPECT_EQ (processor.midiLearn.controllerForParameter (index), row.expected) << row.attributes;
        checkInvariant (processor.midiLearn);
    }
}

TEST_F (MidiLearnMapTest, LoadingRewritesTheFileInParameterOrderWithoutUnknownKeys)
{
    writeLearnFile ("<MIVEX_MidiLearn PhaserEnable=\"5\" EchoMix=\"4\" Bogus=\"9\" SequencerEnable=\"1\" PulseBank=\"3\" SequencerRate=\"2\"/>");

    MivexProcessor processor;

    // With their leading spaces the first four attributes take 20 + 18 + 14 + 12 = 64 characters,
    // past the 60 after which the writer starts a new line. The 17 spaces are the width of
    // "<MIVEX_MidiLearn ", which lines the fifth up under the first.
    EXPECT_EQ (learnFile().loadFileAsString(),
               juce::String (xmlHeader)
                   + "<MIVEX_MidiLearn SequencerEnable=\"1\" SequencerRate=\"2\" PulseBank=\"3\" EchoMix=\"4\"\r\n"
                   + juce::String::repeatedString (" ", 17) + "PhaserEnable=\"5\"/>\r\n");
}

TEST_F (MidiLearnMapTest, AFileThatDoesNotParseIsLeftAlone)
{
    writeLearnFile ("this is no xml");

    MivexProcessor processor;
    for (int c = 0; c < 128; ++c)
        EXPECT_EQ (processor.midiLearn.parameterForController (c), -1);

    // A file that parses is rewritten during construction; this one must keep its text.
    EXPECT_EQ (learnFile().loadFileAsString(), "this is no xml");
}

TEST_F (MidiLearnMapTest, RemovingAnUnboundParameterRewritesTheFileUnchanged)
{
    writeLearnFile ("<MIVEX_MidiLearn EchoMix=\"4\"/>");
    MivexProcessor processor;
    // Read after construction, so it is already the normal form that a later save produces.
    const auto before = learnFile().loadFileAsString();

    // With the file gone, finding it again proves that remove() saves even when there was no
    // binding to remove.
    learnFile().deleteFile();
    processor.midiLearn.remove (*processor.params.springMix);

    EXPECT_EQ (learnFile().loadFileAsString(), before);
}

TEST_F (MidiLearnMapTest, RemovingABindingFreesItsControllerAndSaves)
{
    MivexProcessor processor;
    auto& map = processor.midiLearn;
    const int mix = indexOf (processor, processor.params.echoMix);

    map.bind (mix, 9);
    map.remove (*processor.params.echoMix);

    EXPECT_EQ (map.parameterForController (9), -1);
    EXPECT_EQ (map.controllerForParameter (mix), -1);
    EXPECT_EQ (learnFile().loadFileAsString(), juce::String (xmlHeader) + "<MIVEX_MidiLearn/>\r\n");
}

TEST_F (MidiLearnMapTest, RemovingAParameterOfAnotherProcessorDoesNothing)
{
    MivexProcessor processor, other;
    processor.midiLearn.bind (0, 1);
    // Both processors own a parameter with this same ID, so remove() has to match the parameter
    // object and not its key.
    processor.midiLearn.remove (*other.params.sequencerEnable);
    EXPECT_EQ (processor.midiLearn.parameterForController (1), 0);
}

TEST_F (MidiLearnMapTest, SavesRaiseTheChangedFlag)
{
    MivexProcessor processor;
    auto& map = processor.midiLearn;

    map.changed = false;
    map.bind (2, 3);
    EXPECT_TRUE (map.changed.load());

    map.changed = false;
    map.save();
    EXPECT_TRUE (map.changed.load());
}

TEST_F (MidiLearnMapTest, AnyMixOfBindingsAndRemovalsKeepsTheMapConsistent)
{
    MivexProcessor processor;
    auto& map = processor.midiLearn;
    // A fixed seed repeats the same steps in every run, so a failure can be reproduced.
    juce::Random random (1234);

    for (int step = 0; step < 2000; ++step)
    {
        const int parameter = random.nextInt (41);

        // About one step in five removes. Controllers are drawn from 0..139, so some binds lie
        // past 127 and mix unbinding into the sequence.
        if (random.nextInt (5) == 0)
            map.remove (*processor.getParameters()[parameter]);
        else
            map.bind (parameter, random.nextInt (140));

        if (step % 100 == 0)
            checkInvariant (map);
    }

    checkInvariant (map);
}

TEST_F (MidiLearnMapTest, ParameterKeysAreTheParameterIds)
{
    MivexProcessor processor;
    EXPECT_EQ (vantle::MidiLearnMap::parameterKey (*processor.params.noiseEnvelopeShape), "NoiseEnvelopeShape");
    EXPECT_EQ (vantle::MidiLearnMap::parameterKey (*processor.params.springPreDelay), "SpringPreDelay");
}

} // namespace
