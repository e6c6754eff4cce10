/*
 * Checks how a samples folder becomes a list of banks, how that list is kept in an XML database
 * inside the folder, and when the database is trusted or has to be rebuilt. The fixture gives each
 * test its own temporary folder, and its rebuild helper scans, writes and then pads, in that
 * order. Tests of reading mostly put hand-made XML in the database's place. The last group
 * constructs whole processors on the same folders, and follows a rescan from its thread through
 * adoption to the audio block that plays the new samples.
 */
#include "core/MivexProcessor.h"
#include "core/banks/SampleDatabase.h"
#include "core/vantle/XmlFiles.h"
#include "support/BankFolders.h"
#include "support/TemporaryDataRoot.h"

#include <gtest/gtest.h>

namespace
{
namespace Database = mivex::SampleDatabase;
using mivex::SampleBankList;

class SampleDatabaseTest : public ::testing::Test
{
protected:
    // Must stay above samples, whose initialiser uses it.
    mivex::test::TemporaryDataRoot root;
    juce::File samples = mivex::test::samplesFolderIn (root.dataRoot());

    SampleDatabaseTest() { samples.createDirectory(); }

    // Creates an empty file along with its parent folders. That is enough for the scan, which goes
    // by the extension and accepts files without any audio in them.
    void touch (const juce::String& relativePath) { samples.getChildFile (relativePath).create(); }

    // The file name is the "MIVEX" that the tests pass to read and write, plus the extension.
    juce::File databaseFile() const { return samples.getChildFile ("MIVEX.zdb"); }

    /** Scans, writes and pads, as a rebuild does. */
    SampleBankList rebuild()
    {
        auto list = Database::scan (samples);
        EXPECT_TRUE (list.has_value());
        // Written before padding, so the file holds the found banks alone and the "empty" entries
        // exist only in memory.
        EXPECT_TRUE (Database::write (*list, samples, "MIVEX"));
        Database::pad (*list);
        return *list;
    }

    // Bypasses Database::write, so a test can store content that the writer would not produce.
    void writeDatabase (const juce::String& body)
    {
        databaseFile().replaceWithText ("<MIVEX_Samples_Database>" + body + "</MIVEX_Samples_Database>");
    }

    // Gives sample1 alone; the reader accepts a bank without the other seven attributes. The
    // values go in unescaped, so the name and path must be valid inside an XML attribute.
    juce::String bankElement (const juce::String& name, int id, const juce::String& sample1 = {})
    {
        return "<BANK name=\"" + name + "\" id=\"" + juce::String (id) + "\" sample1=\"" + sample1 + "\"/>";
    }

    // The count stands for the bank folders on disk, not for the BANK elements beside it.
    juce::String settingsElement (int count) { return "<SETTINGS BanksNum=\"" + juce::String (count) + "\"/>"; }
};

TEST_F (SampleDatabaseTest, BankFoldersComeInNaturalOrderIgnoringCase)
{
    // A plain character sort would give B1, B10, b2. Comparing numbers as numbers and ignoring
    // case gives B1, b2, B10.
    for (auto* name : { "B10", "b2", "B1" })
        touch (juce::String (name) + "/a.wav");

    const auto list = rebuild();
    EXPECT_EQ (list.names[0], "B1");
    EXPECT_EQ (list.names[1], "b2");
    EXPECT_EQ (list.names[2], "B10");
    // Ids start at 1, so index 2 has id 3.
    EXPECT_EQ (list.banks[2].id, 3);
}

TEST_F (SampleDatabaseTest, ABankUsesItsFirstEightAudioFilesWithoutHiddenOnes)
{
    // Eleven files leave s9, s10 and s11 over. With a plain sort s10 and s11 would follow s1 and
    // push out s7 and s8.
    for (int i = 1; i <= 11; ++i)
        touch ("Bank/s" + juce::String (i) + ".wav");
    touch ("Bank/.hidden.wav");
    touch ("Bank/notes.txt");

    const auto list = rebuild();
    ASSERT_EQ (list.realBankCount, 1);
    const auto& paths = list.banks[0].samplePaths;
    ASSERT_EQ (paths.size(), 8);

    for (int i = 0; i < 8; ++i)
        EXPECT_EQ (paths[i], samples.getChildFile ("Bank/s" + juce::String (i + 1) + ".wav").getFullPathName());
}

TEST_F (SampleDatabaseTest, ExtensionsMatchWhateverTheirCase)
{
    // The last three must be refused: "g.txt" is no audio type, "h.wav.bak" ends in .bak, and
    // "wav" is a bare name without an extension.
    for (auto* name : { "a.WAV", "b.Flac", "c.OGG", "d.AIFF", "e.aif", "f.ZvW", "g.txt", "h.wav.bak", "wav" })
        touch (juce::String ("Bank/") + name);

    const auto list = rebuild();
    ASSERT_GE (list.banks.size(), 1);
    juce::StringArray names;
    // Unused sample positions may be present as empty strings, so they are skipped before
    // comparing.
    for (const auto& path : list.banks[0].samplePaths)
        if (path.isNotEmpty())
            names.add (juce::File (path).getFileName());

    EXPECT_EQ (names, juce::StringArray ({ "a.WAV", "b.Flac", "c.OGG", "d.AIFF", "e.aif", "f.ZvW" }));
}

TEST_F (SampleDatabaseTest, AFolderWithoutAudioFilesMakesNoBankButCounts)
{
    touch ("Texts/readme.txt");
    touch ("Empty/.keep");
    samples.getChildFile ("Nothing").createDirectory();
    touch ("Real/a.wav");
    touch ("Real2/a.wav");

    const auto list = rebuild();
    EXPECT_EQ (list.realBankCount, 2);
    // All five folders count, though only Real and Real2 hold audio.
    EXPECT_EQ (list.bankFolderCount, 5);

    const auto xml = vantle::readXmlFile (databaseFile());
    ASSERT_NE (xml, nullptr);
    // The file stores the folder count, 5, because the reader compares it with the folders on
    // disk. Storing the 2 banks instead would make this folder look changed at every read.
    EXPECT_EQ (xml->getChildByName ("SETTINGS")->getIntAttribute ("BanksNum"), 5);
}

TEST_F (SampleDatabaseTest, ThreeBanksArePaddedToTwoHundredNames)
{
    mivex::test::makeBanks (samples, { "A", "B", "C" });
    const auto list = rebuild();

    EXPECT_EQ (list.realBankCount, 3);
    ASSERT_EQ (list.names.size(), 200);
    ASSERT_EQ (list.banks.size(), 200);
    EXPECT_EQ (list.names[2], "C");

    for (int k = 3; k < 200; ++k)
    {
        EXPECT_EQ (list.names[k], "empty");
        EXPECT_EQ (list.banks[k].name, "empty");
        // Padding does not continue the numbering: index 3 would otherwise have id 4, but every
        // padded entry repeats 3.
        EXPECT_EQ (list.banks[k].id, 3);
        // Holds for a bank with no paths as well as for one with only empty paths.
        EXPECT_EQ (list.banks[k].samplePaths.joinIntoString (""), "");
    }
}

TEST_F (SampleDatabaseTest, TwoHundredFiftyBanksAreNotPadded)
{
    // 200 is a minimum length, not a limit: a longer list keeps all its banks.
    for (int k = 0; k < 250; ++k)
        touch ("Bank " + juce::String (k) + "/a.zvw");

    const auto list = rebuild();
    EXPECT_EQ (list.realBankCount, 250);
    EXPECT_EQ (list.names.size(), 250);
    EXPECT_EQ (list.names[249], "Bank 249");
}

TEST_F (SampleDatabaseTest, NoBanksGiveTheNoLibrariesState)
{
    const auto list = rebuild();

    EXPECT_TRUE (list.noLibrariesFound);
    // The two "none" placeholders count as real banks here, so callers must look at
    // noLibrariesFound to tell this state from two found banks.
    EXPECT_EQ (list.realBankCount, 2);
    ASSERT_EQ (list.names.size(), 200);
    EXPECT_EQ (list.names[0], "none");
    EXPECT_EQ (list.names[1], "none");
    EXPECT_EQ (list.names[2], "empty");
    EXPECT_EQ (list.banks.size(), 199);   // one entry fewer than names: index 199 has no bank
    // bankAt answers null for an index past the end or below zero, so the missing 200th bank can
    // be asked for like the others.
    EXPECT_EQ (list.bankAt (199), nullptr);
    EXPECT_EQ (list.bankAt (-1), nullptr);

    const auto xml = vantle::readXmlFile (databaseFile());
    ASSERT_NE (xml, nullptr);
    ASSERT_EQ (xml->getNumChildElements(), 2);
    // The file carries this text, while the list in memory shows "none".
    EXPECT_EQ (xml->getChildElement (0)->getStringAttribute ("name"), "No libraries found");
    EXPECT_EQ (xml->getChildElement (0)->getIntAttribute ("id"), 1);

    // Such a database is rebuilt every time.
    EXPECT_FALSE (Database::read (samples, "MIVEX").has_value());
}

TEST_F (SampleDatabaseTest, TheFileHasItsLayout)
{
    touch ("One/x.wav");
    touch ("Two/y.flac");
    rebuild();

    const auto text = databaseFile().loadFileAsString();
    // Lines end in CR LF, and a blank line separates the XML declaration from the root element.
    EXPECT_TRUE (text.startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n<MIVEX_Samples_Database>\r\n"));

    const auto xml = vantle::readXmlFile (databaseFile());
    ASSERT_NE (xml, nullptr);
    const auto* bank = xml->getChildElement (0);
    ASSERT_EQ (bank->getTagName(), "BANK");
    // All eight sample attributes are written even for a bank with one file. This count is what
    // proves it, since getStringAttribute returns an empty string for a missing attribute too.
    ASSERT_EQ (bank->getNumAttributes(), 10);
    const char* names[] = { "name", "id", "sample1", "sample2", "sample3", "sample4", "sample5", "sample6", "sample7", "sample8" };
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ (bank->getAttributeName (i), names[i]);

    EXPECT_EQ (bank->getStringAttribute ("sample1"), samples.getChildFile ("One/x.wav").getFullPathName());
    EXPECT_EQ (bank->getStringAttribute ("sample2"), "");
    // Two banks take children 0 and 1, so SETTINGS comes right after them, with no padding in
    // between.
    EXPECT_EQ (xml->getChildElement (2)->getTagName(), "SETTINGS");
}

TEST_F (SampleDatabaseTest, WhatIsWrittenIsReadBackUnchanged)
{
    // Sorted, these become Alpha, Deep, Tavolin, Zeta, which puts the library bank at index 2.
    mivex::test::makeBanks (samples, { "Tavolin", "Deep", "Zeta", "Alpha" }, 3);
    samples.getChildFile (".hiddenFolder").createDirectory();   // counted alike by writer and reader

    const auto written = rebuild();
    const auto read = Database::read (samples, "MIVEX");
    ASSERT_TRUE (read.has_value());

    EXPECT_EQ (read->names, written.names);
    EXPECT_EQ (read->realBankCount, written.realBankCount);
    EXPECT_EQ (read->libraryBankIndex, 2);
    EXPECT_EQ (written.libraryBankIndex, 2);
    // The written list was padded by rebuild(), so equal sizes mean that read() pads its own
    // result.
    ASSERT_EQ (read->banks.size(), written.banks.size());

    for (int k = 0; k < read->banks.size(); ++k)
    {
        EXPECT_EQ (read->banks[k].name, written.banks[k].name);
        EXPECT_EQ (read->banks[k].id, written.banks[k].id);
        // The separator makes the position of empty paths count, not just the text of the filled
        // ones.
        EXPECT_EQ (read->banks[k].samplePaths.joinIntoString ("|"), written.banks[k].samplePaths.joinIntoString ("|"));
    }
}

TEST_F (SampleDatabaseTest, EveryRebuildTriggerIsSeen)
{
    // Two folders make a BanksNum of 2 correct, so a row with that count fails for its own reason
    // and not for a wrong count.
    touch ("A/a.wav");
    touch ("B/b.wav");
    const auto a = samples.getChildFile ("A/a.wav").getFullPathName();
    const auto outside = root.documents().getChildFile ("elsewhere.wav").getFullPathName();

    struct Row { const char* why; juce::String text; };
    // The "climbs out" path begins with the samples folder, so comparing prefixes alone would
    // accept it. Resolved, A/.. leads back to the samples folder and the next two steps go above
    // it.
    const Row rows[] = {
        { "not xml", "garbage" },
        { "other root", "<OTHER>" + bankElement ("A", 1) + bankElement ("B", 2) + settingsElement (2) + "</OTHER>" },
        { "no bank", "<MIVEX_Samples_Database>" + settingsElement (2) + "</MIVEX_Samples_Database>" },
        { "one entry", "<MIVEX_Samples_Database>" + bankElement ("A", 1) + settingsElement (2) + "</MIVEX_Samples_Database>" },
        { "no settings", "<MIVEX_Samples_Database>" + bankElement ("A", 1) + bankElement ("B", 2) + "</MIVEX_Samples_Database>" },
        { "count changed", "<MIVEX_Samples_Database>" + bankElement ("A", 1) + bankElement ("B", 2) + settingsElement (3) + "</MIVEX_Samples_Database>" },
        { "count missing", "<MIVEX_Samples_Database>" + bankElement ("A", 1) + bankElement ("B", 2) + "<SETTINGS/></MIVEX_Samples_Database>" },
        { "path outside", "<MIVEX_Samples_Database>" + bankElement ("A", 1, outside) + bankElement ("B", 2) + settingsElement (2) + "</MIVEX_Samples_Database>" },
        { "relative path", "<MIVEX_Samples_Database>" + bankElement ("A", 1, "A/a.wav") + bankElement ("B", 2) + settingsElement (2) + "</MIVEX_Samples_Database>" },
        { "climbs out", "<MIVEX_Samples_Database>" + bankElement ("A", 1, samples.getFullPathName() + "/A/../../../x.wav") + bankElement ("B", 2) + settingsElement (2) + "</MIVEX_Samples_Database>" },
        { "the folder itself", "<MIVEX_Samples_Database>" + bankElement ("A", 1, samples.getFullPathName()) + bankElement ("B", 2) + settingsElement (2) + "</MIVEX_Samples_Database>" },
    };

    for (const auto& row : rows)
    {
        databaseFile().replaceWithText (row.text);
        EXPECT_FALSE (Database::read (samples, "MIVEX").has_value()) << row.why;
    }

    databaseFile().deleteFile();
    EXPECT_FALSE (Database::read (samples, "MIVEX").has_value()) << "missing";

    // Up to date: the database is trusted, even for a bank whose folder was renamed since.
    writeDatabase (bankElement ("Renamed", 1, a) + bankElement ("B", 2) + settingsElement (2));
    // Only the folder count and the sample paths have to fit the disk; bank names are not compared
    // with folder names.
    const auto trusted = Database::read (samples, "MIVEX");
    ASSERT_TRUE (trusted.has_value());
    EXPECT_EQ (trusted->names[0], "Renamed");
    EXPECT_EQ (trusted->banks[0].samplePaths[0], a);
    EXPECT_FALSE (trusted->noLibrariesFound);

    // A lower-case root and tags are the same tags.
    databaseFile().replaceWithText ("<mivex_samples_database>" + bankElement ("A", 1).replace ("BANK", "bank")
                                    + bankElement ("B", 2) + settingsElement (2).replace ("SETTINGS", "settings")
                                    + "</mivex_samples_database>");
    // Only the first bank is in lower case, so both spellings also work side by side in one file.
    EXPECT_TRUE (Database::read (samples, "MIVEX").has_value());
}

TEST_F (SampleDatabaseTest, TheLastLibraryBankOfSeveralIsTheOne)
{
    touch ("A/a.wav");
    touch ("B/a.wav");
    touch ("C/a.wav");
    // "Tavolin" stands at indexes 0 and 2, and the later one wins.
    writeDatabase (bankElement ("Tavolin", 1) + bankElement ("x", 2) + bankElement ("Tavolin", 3) + settingsElement (3));

    const auto list = Database::read (samples, "MIVEX");
    ASSERT_TRUE (list.has_value());
    EXPECT_EQ (list->libraryBankIndex, 2);

    // Two BANK elements with a count of 3 are accepted, because the count is checked against the
    // three folders and not against the elements.
    writeDatabase (bankElement ("tavolin", 1) + bankElement ("x", 2) + settingsElement (3));
    EXPECT_EQ (Database::read (samples, "MIVEX")->libraryBankIndex, -1);   // exactly "Tavolin"
}

TEST_F (SampleDatabaseTest, AStoppedScanGivesNothingAndWritesNothing)
{
    for (int k = 0; k < 20; ++k)
        touch ("Bank " + juce::String (k) + "/a.wav");

    // The callback first answers true on call stopAfter + 1, so 0 stops at the first question.
    // With 30 the scan of 20 one-file folders is still stopped, so it has to ask more often than
    // once per folder.
    for (int stopAfter : { 0, 1, 5, 30 })
    {
        int calls = 0;
        const auto list = Database::scan (samples, [&] { return ++calls > stopAfter; });
        EXPECT_FALSE (list.has_value()) << stopAfter;
    }

    // Scanning by itself leaves the disk alone; storing the result is the separate write step.
    EXPECT_FALSE (databaseFile().exists());
}

TEST_F (SampleDatabaseTest, ACustomFolderThatDoesNotExistGetsNoDatabase)
{
    const auto missing = root.documents().getChildFile ("Gone");
    // A missing folder still yields a list, in the no-libraries state. An empty optional is what a
    // stopped scan returns, so the two cases stay distinct.
    auto list = Database::scan (missing);
    ASSERT_TRUE (list.has_value());
    EXPECT_TRUE (list->noLibrariesFound);
    // The writer must report failure and must not create the folder to make room for its file.
    EXPECT_FALSE (Database::write (*list, missing, "MIVEX"));
    EXPECT_FALSE (missing.exists());
}

//==============================================================================
class ProcessorBanksTest : public SampleDatabaseTest {};

TEST_F (ProcessorBanksTest, ConstructionBuildsTheDatabaseAndTheChoices)
{
    mivex::test::makeBanks (samples, { "One", "Two", "Three" });
    // No rescan is started here: the constructor itself has to scan, write the database and fill
    // the choices before it returns.
    mivex::MivexProcessor processor;

    EXPECT_TRUE (databaseFile().existsAsFile());
    EXPECT_EQ (processor.realBankCount, 3);
    EXPECT_EQ (processor.bankNames.size(), 200);
    EXPECT_EQ (processor.sampleBanks.size(), 200);
    EXPECT_EQ (processor.params.pulseBank->getNumSteps(), 200);
    // The sorted order is One, Three, Two.
    EXPECT_EQ (processor.params.pulseBank->getChoiceText (2), "Two");
    EXPECT_FALSE (processor.noLibrariesFound.load());
}

TEST_F (ProcessorBanksTest, ANewBankFolderMakesTheNextInstanceRebuild)
{
    mivex::test::makeBanks (samples, { "One", "Two" });
    {
        // Leaves a database with a count of 2 for the instances below.
        mivex::MivexProcessor processor;
        EXPECT_EQ (processor.realBankCount, 2);
    }

    // Renamed with the same count: the database still holds the old name.
    ASSERT_TRUE (samples.getChildFile ("Two").moveFileTo (samples.getChildFile ("Deux")));
    {
        mivex::MivexProcessor processor;
        // Still two folders, so the database is trusted. A fresh scan would have put "One" at
        // index 1, after "Deux".
        EXPECT_EQ (processor.bankNames[1], "Two");
    }

    // The third folder no longer matches the stored 2, so the next constructor rebuilds and also
    // picks up the rename: Deux, One, Three.
    mivex::test::makeBanks (samples, { "Three" });
    mivex::MivexProcessor processor;
    EXPECT_EQ (processor.realBankCount, 3);
    EXPECT_EQ (processor.bankNames[0], "Deux");
}

TEST_F (ProcessorBanksTest, TheCustomBanksFolderIsWhereBanksComeFrom)
{
    const auto custom = root.documents().getChildFile ("Custom Banks");
    mivex::test::makeBanks (custom, { "Mine" });
    mivex::test::makeBanks (custom, { "Yours" });

    vantle::PluginSettings settings ("MIVEX", "Zentavo");
    // Has to be set before the processor is constructed, since the constructor is what looks up
    // the folder.
    settings.setProductValue ("CustomSamplesPath", custom.getFullPathName());

    mivex::MivexProcessor processor;
    EXPECT_EQ (processor.bankNames[0], "Mine");
    EXPECT_EQ (processor.bankNames[1], "Yours");
    // The database lies beside the banks it describes, in the custom folder.
    EXPECT_TRUE (custom.getChildFile ("MIVEX.zdb").existsAsFile());
}

TEST_F (ProcessorBanksTest, ARescanThatFindsBanksMakesThemLoadable)
{
    mivex::MivexProcessor processor;
    processor.prepareToPlay (48000.0, 128);
    // Starts from the placeholder state, so the checks after the rescan can only pass with newly
    // adopted banks.
    ASSERT_TRUE (processor.noLibrariesFound.load());
    EXPECT_EQ (processor.params.pulseBank->getChoiceText (0), "none");

    mivex::test::makeBanks (samples, { "Fresh", "Second" });
    processor.rescanThread.startThread();
    ASSERT_TRUE (processor.rescanThread.waitForThreadToExit (30000)) << "the rescan did not end";

    // The thread has ended, yet its result stays pending until adoptRescannedBanks() takes it
    // over.
    EXPECT_TRUE (processor.isRescanPending());
    ASSERT_TRUE (processor.adoptRescannedBanks());
    EXPECT_FALSE (processor.isRescanPending());

    EXPECT_FALSE (processor.noLibrariesFound.load());
    EXPECT_EQ (processor.bankNames[0], "Fresh");
    EXPECT_EQ (processor.realBankCount, 2);
    EXPECT_EQ (processor.params.pulseBank->getChoiceText (0), "Fresh");
    EXPECT_EQ (processor.params.pulseBank->getNumSteps(), 200);   // the range stays
    EXPECT_EQ (processor.rescanProgress.load(), 1.0);

    // The next block asks for the selected bank again, and its samples arrive.
    juce::AudioBuffer<float> buffer (2, 128);
    juce::MidiBuffer midi;
    // Two blocks are needed: this one makes the request, the loader reads the files on its own
    // thread, and the second block takes over the finished set.
    processor.processBlock (buffer, midi);
    ASSERT_TRUE (processor.bankLoader.waitUntilLoaded (5000));
    processor.processBlock (buffer, midi);

    ASSERT_NE (processor.currentPulseSlots, nullptr);
    // A silent slot would read 0, so 0.01 shows that samples from a file have arrived.
    EXPECT_FLOAT_EQ (processor.currentPulseSlots->samples[0][0], 0.01f);
}

} // namespace
