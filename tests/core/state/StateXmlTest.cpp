/*
 * Checks the XML form of a processor's state and how a host stores and restores it. createStateXml
 * writes the parameters, the version and the pattern table; getStateInformation adds the preset
 * path and the lock list and packs the result as binary data. setStateInformation goes the other
 * way and must cope with foreign, damaged or missing content. Most tests change the XML of one
 * processor and restore it into the same one, while the round trip uses two to show that nothing
 * depends on the instance.
 */
#include "core/MivexProcessor.h"
#include "support/BankFolders.h"
#include "support/TemporaryDataRoot.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{
using mivex::MivexProcessor;
using mivex::SequencerPatternTable;

class StateXmlTest : public ::testing::Test
{
protected:
    StateXmlTest()
    {
        // The banks must be on disk before the processors are made, so that their names can be
        // found by the pulse bank parameter.
        mivex::test::makeBanks (mivex::test::samplesFolderIn (root.dataRoot()), { "Alpha", "Beta", "Gamma", "Delta" });
        first = std::make_unique<MivexProcessor>();
        second = std::make_unique<MivexProcessor>();
    }

    // Declared before the processors, so it is destroyed after them and its folders outlast both.
    mivex::test::TemporaryDataRoot root;
    std::unique_ptr<MivexProcessor> first, second;

    static std::vector<float> valuesOf (MivexProcessor& p)
    {
        std::vector<float> values;
        for (auto* parameter : p.getParameters())
            values.push_back (parameter->getValue());
        return values;
    }

    static juce::MemoryBlock stateOf (MivexProcessor& p)
    {
        juce::MemoryBlock block;
        p.getStateInformation (block);
        return block;
    }

    // Packs the XML in JUCE's binary form, because setStateInformation does not accept plain XML
    // text.
    static void restore (MivexProcessor& p, const juce::XmlElement& xml)
    {
        juce::MemoryBlock block;
        juce::AudioProcessor::copyXmlToBinary (xml, block);
        p.setStateInformation (block.getData(), (int) block.getSize());
    }

    /** Sets every parameter to an odd value of its range, and a random pattern table. */
    static void scramble (MivexProcessor& p, int seed)
    {
        // A fixed seed gives the same values in each run, so a failure can be repeated.
        juce::Random random (seed);
        for (auto* parameter : p.getParameters())
            parameter->setValueNotifyingHost (random.nextFloat());

        // Must follow the loop, which sets this parameter at random too. There are 200 positions
        // but only four banks, and the state stores the bank by name, so a position without a bank
        // could not be found again.
        p.params.pulseBank->setValueNotifyingHost (2.0f / 199.0f);   // "Delta" (banks in name order: Alpha, Beta, Delta, Gamma)

        for (auto& pattern : p.patternTable.steps)
            for (auto& lane : pattern)
                for (auto& step : lane)
                    step = (uint8_t) random.nextInt (2);
    }

    /** The state as text: any change anywhere shows. */
    static juce::String fingerprint (MivexProcessor& p)
    {
        return p.createStateXml()->toString() + p.presetPath + p.lockedParameterText;
    }
};

TEST_F (StateXmlTest, TwoInstancesRoundTripEverything)
{
    scramble (*first, 1);
    first->presetPath = "/presets/Some Preset.zvp";
    first->lockedParameterNames = { "Sequencer Rate", "Echo Mix" };
    first->lockedParameterText = "Sequencer Rate|Echo Mix";

    const auto state = stateOf (*first);
    second->setStateInformation (state.getData(), (int) state.getSize());

    const auto a = valuesOf (*first), b = valuesOf (*second);
    ASSERT_EQ (a.size(), 41u);
    ASSERT_EQ (b.size(), 41u);
    // Compares the bytes and not the numbers, so even the last bit of a float has to survive the
    // way through text.
    for (size_t i = 0; i < a.size(); ++i)
        EXPECT_EQ (std::memcmp (&a[i], &b[i], sizeof (float)), 0)
            << first->getParameters()[(int) i]->getName (50) << ": " << a[i] << " became " << b[i];

    EXPECT_EQ (std::memcmp (first->patternTable.steps, second->patternTable.steps, sizeof (first->patternTable.steps)), 0);
    EXPECT_EQ (second->presetPath, "/presets/Some Preset.zvp");
    EXPECT_EQ (second->lockedParameterNames, juce::StringArray ({ "Sequencer Rate", "Echo Mix" }));
    EXPECT_EQ (second->lockedParameterText, "Sequencer Rate|Echo Mix");
    EXPECT_EQ (second->params.pulseBank->getChoiceText (second->params.pulseBank->getIndex()), "Delta");
}

TEST_F (StateXmlTest, TheStateXmlHasItsLayout)
{
    first->patternTable.clear();
    first->patternTable.steps[3][1][0] = 1;
    first->patternTable.steps[3][1][15] = 1;

    const auto xml = first->createStateXml();
    EXPECT_EQ (xml->getTagName(), "MIVEX_SETTINGS");
    // The 41 parameters and the version. The preset path and the lock list are absent here and
    // appear only in the host state checked at the end.
    ASSERT_EQ (xml->getNumAttributes(), 42);

    const auto& parameters = first->getParameters();
    // Attributes follow the order of the parameters and take their display names without spaces:
    // "Echo Mix" becomes EchoMix.
    for (int i = 0; i < 41; ++i)
        EXPECT_EQ (xml->getAttributeName (i), parameters[i]->getName (50).removeCharacters (" "));

    EXPECT_EQ (xml->getAttributeName (41), "Version");
    EXPECT_EQ (xml->getStringAttribute ("Version"), "1.0.0");
    EXPECT_EQ (xml->getStringAttribute ("SequencerLength"), "16");
    EXPECT_EQ (xml->getStringAttribute ("OctaveFrequency"), "31.5");
    EXPECT_EQ (xml->getStringAttribute ("PulseBank"), "Alpha");
    EXPECT_FALSE (xml->hasAttribute ("Preset"));

    const auto* patterns = xml->getChildByName ("Patterns");
    ASSERT_NE (patterns, nullptr);
    ASSERT_EQ (patterns->getNumChildElements(), 16);

    const auto* pattern = patterns->getChildElement (3);
    EXPECT_EQ (pattern->getIntAttribute ("index"), 3);
    const auto* noise = pattern->getChildElement (1);
    EXPECT_EQ (noise->getIntAttribute ("index"), 1);
    // Sixteen numbers, each followed by a space, the last one included. The two ones are steps 0
    // and 15 set above.
    EXPECT_EQ (noise->getAllSubText(), "1 0 0 0 0 0 0 0 0 0 0 0 0 0 0 1 ");

    // The host state adds the preset path and the lock list after the version.
    const auto state = stateOf (*first);
    const auto hostXml = juce::AudioProcessor::getXmlFromBinary (state.getData(), (int) state.getSize());
    ASSERT_NE (hostXml, nullptr);
    EXPECT_EQ (hostXml->getAttributeName (42), "Preset");
    EXPECT_EQ (hostXml->getAttributeName (43), "ParameterLock");
}

TEST_F (StateXmlTest, AForeignRootSetsOnlyThePresetPathAndTheLocks)
{
    const auto before = first->createStateXml()->toString();

    juce::XmlElement foreign ("OTHER_SETTINGS");
    foreign.setAttribute ("EchoMix", 0.9);
    foreign.setAttribute ("Preset", "elsewhere");
    // Splitting at the bars keeps empty pieces: the double bar and the one at the end each give an
    // empty name, so the list has four entries.
    foreign.setAttribute ("ParameterLock", "Echo Mix||Bypass|");
    restore (*first, foreign);

    // Echo Mix stays as it was although the foreign element carries 0.9, because parameters are
    // read only under the state's own root tag.
    EXPECT_EQ (first->createStateXml()->toString(), before);
    EXPECT_EQ (first->presetPath, "elsewhere");
    EXPECT_EQ (first->lockedParameterNames, juce::StringArray ({ "Echo Mix", "", "Bypass", "" }));
}

TEST_F (StateXmlTest, ALowerCaseRootIsAccepted)
{
    juce::XmlElement xml ("mivex_settings");
    xml.setAttribute ("EchoMix", 0.125);
    restore (*first, xml);
    EXPECT_EQ (first->params.echoMix->getValue(), 0.125f);
}

TEST_F (StateXmlTest, BrokenOrMissingValuesFallBackToTheDefault)
{
    struct Row { const char* text; bool present; float expected; };
    const float defaultMix = first->params.echoMix->getDefaultValue();
    // A value that is not finite, or too large for a double such as 1e999, gives the default, as
    // does a missing attribute. Text without a number reads as 0, and finite numbers are limited
    // to 0 to 1.
    const Row rows[] = {
        { "nan", true, defaultMix }, { "inf", true, defaultMix }, { "-inf", true, defaultMix }, { "1e999", true, defaultMix },
        { "", false, defaultMix }, { "abc", true, 0.0f }, { "0.25", true, 0.25f },
        { "5", true, 1.0f }, { "-3", true, 0.0f },   // outside 0..1: damage, kept in range
    };

    for (const auto& row : rows)
    {
        // 0.7 differs from all expected results, so a restore that skipped the attribute would be
        // noticed.
        first->params.echoMix->setValueNotifyingHost (0.7f);
        auto xml = first->createStateXml();
        // In the row without a value the attribute stays removed, and its text serves only as the
        // label of a failure.
        xml->removeAttribute ("EchoMix");
        if (row.present)
            xml->setAttribute ("EchoMix", row.text);

        restore (*first, *xml);
        EXPECT_EQ (first->params.echoMix->getValue(), row.expected) << row.text;
    }
}

TEST_F (StateXmlTest, SwitchesOutsideTheirRangeAreKeptInIt)
{
    auto xml = first->createStateXml();
    xml->setAttribute ("SequencerEnable", "7");
    restore (*first, *xml);
    EXPECT_EQ (first->params.sequencerEnable->getValue(), 1.0f);
}

TEST_F (StateXmlTest, ChoicesAreReadByTheirText)
{
    struct Row { const char* attribute; const char* text; int expectedIndex; };
    // The rows share one processor, so an earlier row sets the starting point of a later one: "7"
    // selects index 6, and the unknown "x" then has to bring it back to 0. In the same way
    // NoSuchBank goes from index 3 to 0.
    const Row rows[] = {
        { "SequencerLength", "7", 6 }, { "SequencerLength", "x", 0 }, { "PulseBank", "Delta", 2 }, { "PulseBank", "Gamma", 3 },
        { "PulseBank", "NoSuchBank", 0 }, { "OctaveFrequency", "16000", 9 }, { "Pattern", "8", 7 },
    };

    for (const auto& row : rows)
    {
        auto xml = first->createStateXml();
        xml->setAttribute (row.attribute, row.text);
        restore (*first, *xml);

        // The cast also gives null when the lookup finds nothing, so the assertion below covers an
        // unknown attribute as well as a parameter that is not a choice.
        auto* choice = dynamic_cast<vantle::VantleParameterChoice*> (
            [&]() -> juce::AudioProcessorParameter* {
                for (auto* p : first->getParameters())
                    if (p->getName (50).removeCharacters (" ") == row.attribute)
                        return p;
                return nullptr;
            }());
        ASSERT_NE (choice, nullptr);
        EXPECT_EQ (choice->getIndex(), row.expectedIndex) << row.attribute << " " << row.text;
    }

    // A missing Pulse Bank selects the first bank.
    first->params.pulseBank->setValueNotifyingHost (1.0f);
    // Taken while the last position is selected, so index 0 can result only from the missing
    // attribute.
    auto xml = first->createStateXml();
    xml->removeAttribute ("PulseBank");
    restore (*first, *xml);
    EXPECT_EQ (first->params.pulseBank->getIndex(), 0);
}

TEST_F (StateXmlTest, PatternTextsAreReadPieceByPiece)
{
    struct Row { const char* text; int pattern; int lane; std::vector<int> expected; };
    // A piece counts as on when its number is not 0: 2, -1 and 007 switch a step on, 0 and x leave
    // it off. In the second row the double space adds no piece, so the last 1 lands on step 5. The
    // number 4294967296 is 2 to the power of 32 and would be 0 in 32 bits, yet it has to count as
    // on.
    const Row rows[] = {
        { "1 1 1 1 1 1 1 1 1 1", 0, 0, { 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0 } },   // 10 pieces
        { "2 x 0 -1 007  1", 5, 1, { 1, 0, 0, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0 } },      // double space dropped
        { "1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1", 15, 1, std::vector<int> (16, 1) },          // extra pieces ignored
        { "99999999999 4294967296", 2, 0, { 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0 } },
    };

    for (const auto& row : rows)
    {
        // Starts from silence, so a step that is on comes from this row and not from an earlier
        // one.
        first->patternTable.clear();

        juce::XmlElement xml ("MIVEX_SETTINGS");
        auto* pattern = xml.createNewChildElement ("Patterns")->createNewChildElement ("Pattern");
        pattern->setAttribute ("index", row.pattern);
        auto* lane = pattern->createNewChildElement ("Lane");
        lane->setAttribute ("index", row.lane);
        lane->addTextElement (row.text);

        first->readPatternsFromXml (&xml);

        for (int s = 0; s < 16; ++s)
            EXPECT_EQ (first->patternTable.steps[row.pattern][row.lane][s], row.expected[(size_t) s]) << row.text << " step " << s;
    }
}

TEST_F (StateXmlTest, OutOfRangeIndicesAndMissingPatternsChangeNothing)
{
    // A random table has both zeros and ones, so a lane of sixteen ones written to a wrong place
    // would change the fingerprint.
    scramble (*first, 7);
    const auto before = fingerprint (*first);

    // Valid indices are 0 to 15. 16 and -1 lie just outside, and the long numbers do not fit into
    // 32 bits.
    for (const char* patternIndex : { "16", "-1", "99999999999", "-2147483649" })
    {
        juce::XmlElement xml ("MIVEX_SETTINGS");
        auto* pattern = xml.createNewChildElement ("PATTERNS")->createNewChildElement ("Pattern");
        pattern->setAttribute ("index", patternIndex);
        auto* lane = pattern->createNewChildElement ("Lane");
        lane->addTextElement ("1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1");
        first->readPatternsFromXml (&xml);
    }

    // Here the pattern element has no index and only the lane index varies; the valid ones are 0
    // and 1.
    for (const char* laneIndex : { "2", "-1" })
    {
        juce::XmlElement xml ("MIVEX_SETTINGS");
        auto* pattern = xml.createNewChildElement ("Patterns")->createNewChildElement ("Pattern");
        auto* lane = pattern->createNewChildElement ("Lane");
        lane->setAttribute ("index", laneIndex);
        lane->addTextElement ("1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1");
        first->readPatternsFromXml (&xml);
    }

    juce::XmlElement noPatterns ("MIVEX_SETTINGS");
    first->readPatternsFromXml (&noPatterns);
    // A null element is accepted and leaves the table alone, just as an element without patterns
    // does.
    first->readPatternsFromXml (nullptr);

    EXPECT_EQ (fingerprint (*first), before);
}

TEST_F (StateXmlTest, DataThatIsNoStateChangesNothing)
{
    scramble (*first, 3);
    const auto before = fingerprint (*first);

    // The last text is valid settings XML but lacks the binary header that copyXmlToBinary writes,
    // so Echo Mix must not become 1.
    const std::string garbage[] = { "", "x", std::string (64, '\0'), "VC2!\x10\0\0\0<MIVEX_SETTINGS", "<MIVEX_SETTINGS EchoMix=\"1\"/>" };
    for (const auto& data : garbage)
        first->setStateInformation (data.data(), (int) data.size());

    first->setStateInformation (nullptr, 0);
    EXPECT_EQ (fingerprint (*first), before);
}

TEST_F (StateXmlTest, HostStateSetsLockedParametersAndBypassToo)
{
    // The lock holds back a preset file but not the host, which has to get back exactly the state
    // it stored.
    second->lockedParameterNames = { "Echo Mix" };
    second->params.bypass->setValueNotifyingHost (1.0f);

    first->params.echoMix->setValueNotifyingHost (0.3f);
    first->params.bypass->setValueNotifyingHost (0.0f);

    const auto state = stateOf (*first);
    second->setStateInformation (state.getData(), (int) state.getSize());

    EXPECT_EQ (second->params.echoMix->getValue(), 0.3f);
    EXPECT_EQ (second->params.bypass->getValue(), 0.0f);
}

TEST_F (StateXmlTest, ApplyingAStateRaisesTheChangedFlagAndAsksForANewPulseStart)
{
    first->prepareToPlay (48000.0, 64);
    // The flag must be down first, so that the change below can be put down to applyStateXml.
    ASSERT_FALSE (first->parametersChanged.load());

    // The temporary element lives until the end of this statement, so the pointer is valid only
    // during the call.
    first->applyStateXml (first->createStateXml().get(), false);
    EXPECT_TRUE (first->parametersChanged.load());
    EXPECT_TRUE (first->pulseStartUpdateRequested.load());

    juce::AudioBuffer<float> buffer (2, 64);
    juce::MidiBuffer midi;
    first->processBlock (buffer, midi);
    // The request waits until audio runs and is cleared by the first block.
    EXPECT_FALSE (first->pulseStartUpdateRequested.load());
}

} // namespace
