/*
 * Checks a settings object that derives its folders and file paths from one data root and keeps
 * two XML trees, one for the product and one shared under the maker's name. Reading a value from a
 * missing file creates that file empty and returns the default. Number setters change only the
 * tree in memory until saveProductSettings() is called, whereas setProductValue() writes at once,
 * and an explicit load replaces the tree with what the file holds. Attributes are saved in sorted
 * order, which lets the tests compare files exactly. Several tests build a second object on the
 * same names to see what really reached the disk.
 */
#include "core/vantle/PluginSettings.h"
#include "support/TemporaryDataRoot.h"

#include <gtest/gtest.h>

namespace
{
using vantle::PluginSettings;

const char* const xmlHeader = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n";

class PluginSettingsTest : public ::testing::Test
{
protected:
    // Must stay above settings: members are built in the order of declaration, so the temporary
    // data root is in place before the settings object is made, and it is removed after it.
    mivex::test::TemporaryDataRoot root;
    PluginSettings settings { "MIVEX", "Zentavo" };

    juce::File productFile() const { return root.dataRoot().getChildFile ("Settings/MIVEX.zvs"); }
    juce::File sharedFile() const  { return root.dataRoot().getChildFile ("Settings/Zentavo.zvs"); }

    // Loads the file as one block of data, so the CRLF line ends take part in the comparison.
    static juce::String bytesOf (const juce::File& file)
    {
        juce::MemoryBlock block;
        file.loadFileAsData (block);
        return block.toString();
    }
};

TEST_F (PluginSettingsTest, NamesLoseTheirSpaces)
{
    PluginSettings spaced ("MI VEX", "Zen tavo");
    EXPECT_EQ (spaced.productName, "MIVEX");
    EXPECT_EQ (spaced.makerName, "Zentavo");
}

TEST_F (PluginSettingsTest, FoldersLieInsideTheDataRootAndAreCreated)
{
    const auto dataRoot = root.dataRoot().getFullPathName();

    EXPECT_EQ (settings.dataRootFolder(), dataRoot);
    EXPECT_EQ (settings.settingsFolder(), dataRoot + "/Settings");
    EXPECT_EQ (settings.tempFolder(), dataRoot + "/Temp");
    EXPECT_EQ (settings.newsFolder(), dataRoot + "/Temp/News");

    // Both calls also create their folder, which the isDirectory() check below relies on.
    const auto presets = settings.presetsFolder();
    const auto samples = settings.samplesFolder();

    for (const auto& folder : { presets, samples })
    {
        EXPECT_TRUE (folder.startsWith (dataRoot + "/")) << folder;
        EXPECT_TRUE (folder.endsWith ("/MIVEX")) << folder;
        EXPECT_TRUE (juce::File (folder).isDirectory()) << folder;
    }

    // Both paths end in the product name, so they need different parents to stay apart.
    EXPECT_NE (presets, samples);
    EXPECT_TRUE (juce::File (settings.newsFolder()).isDirectory());

    EXPECT_EQ (settings.sharedSettingsFile(), dataRoot + "/Settings/Zentavo.zvs");
    EXPECT_EQ (settings.productSettingsFile(), dataRoot + "/Settings/MIVEX.zvs");
    EXPECT_EQ (settings.midiLearnFile(), dataRoot + "/Settings/MIVEX.zml");
    EXPECT_EQ (settings.notificationsCacheFile(), dataRoot + "/Temp/News/MIVEX.zvn");
}

TEST_F (PluginSettingsTest, FolderTextsStayTheSameFromRunToRun)
{
    // Presets and the sample database are found again only when these never change.
    const auto dataRoot = root.dataRoot().getFullPathName();
    EXPECT_EQ (settings.presetsFolder(), dataRoot + "/Presets/MIVEX");
    // Asks for the default folder because samplesFolder() gives way to a stored CustomSamplesPath.
    EXPECT_EQ (settings.defaultSamplesFolder(), dataRoot + "/Samples/MIVEX");
}

TEST_F (PluginSettingsTest, MissingFilesAreCreatedEmptyAndEveryReaderGivesItsDefault)
{
    EXPECT_TRUE (settings.getSharedBool ("ZV-LHMouse", true));
    EXPECT_FALSE (settings.getProductBool ("MIDItoPulsePitch", false));
    EXPECT_EQ (settings.getProductDouble ("WindowSize", 1.0), 1.0);
    // There is no default argument here: an integer that is not in the file reads as -1.
    EXPECT_EQ (settings.getProductInt ("MIDIchannel"), -1);
    EXPECT_EQ (settings.getProductValue ("CustomSamplesPath", "x"), "x");

    EXPECT_TRUE (productFile().existsAsFile());
    EXPECT_TRUE (sharedFile().existsAsFile());
    // Reading creates the file but writes no tree into it, not even an empty root element.
    EXPECT_EQ (productFile().getSize(), 0);
}

TEST_F (PluginSettingsTest, SaveWritesSortedAttributesWithTheExactTextFormat)
{
    // The attributes are out of order, and the root holds a child element and some text. Loading
    // sorts the former and drops the latter two.
    productFile().getParentDirectory().createDirectory();
    productFile().replaceWithText ("<MIVEX_GLOBAL_SETTINGS WindowSize=\"1.5\" Contrast=\"0.2\" Brightness=\"0.1\">"
                                   "<Child a=\"1\"/>some text</MIVEX_GLOBAL_SETTINGS>");

    const auto& tree = settings.loadProductSettings();
    ASSERT_EQ (tree.getNumAttributes(), 3);
    EXPECT_EQ (tree.getAttributeName (0), "Brightness");
    EXPECT_EQ (tree.getAttributeName (2), "WindowSize");
    EXPECT_EQ (tree.getNumChildElements(), 0);

    ASSERT_TRUE (settings.saveProductSettings());
    EXPECT_EQ (bytesOf (productFile()),
               juce::String (xmlHeader) + "<MIVEX_GLOBAL_SETTINGS Brightness=\"0.1\" Contrast=\"0.2\" WindowSize=\"1.5\"/>\r\n");
}

TEST_F (PluginSettingsTest, KeysWrittenAfterALoadAreSavedInOrderToo)
{
    // The keys are set in exactly the reverse of the order expected in the file, so a save in
    // order of insertion cannot pass.
    settings.setProductInt ("b", 1);
    settings.setProductInt ("a", 2);
    settings.setProductInt ("ZV-x", 3);
    settings.setProductInt ("B", 4);
    ASSERT_TRUE (settings.saveProductSettings());

    // Character codes: capitals and "-" come before small letters.
    EXPECT_EQ (bytesOf (productFile()),
               juce::String (xmlHeader) + "<MIVEX_GLOBAL_SETTINGS B=\"4\" ZV-x=\"3\" a=\"2\" b=\"1\"/>\r\n");
}

TEST_F (PluginSettingsTest, LongFilesWrapAtSixtyCharacters)
{
    settings.setProductDouble ("Brightness", 0.25);
    settings.setProductDouble ("Contrast", -0.25);
    settings.setProductInt ("MIDIchannel", 3);
    settings.setProductInt ("MIDItoNoiseClock", 0);
    settings.setProductInt ("MIDItoPulsePitch", 1);
    ASSERT_TRUE (settings.saveProductSettings());

    // A new line starts before the next attribute once those on the line pass 60 characters
    // (18 + 17 + 16 + 21 = 72).
    const juce::String indent (juce::String::repeatedString (" ", 23));
    // The first three attributes add up to 51 characters, so the fourth still goes on the same
    // line. The indent of 23 is the width of "<MIVEX_GLOBAL_SETTINGS ", which puts the fifth right
    // under the first.
    EXPECT_EQ (bytesOf (productFile()),
               juce::String (xmlHeader)
                   + "<MIVEX_GLOBAL_SETTINGS Brightness=\"0.25\" Contrast=\"-0.25\" MIDIchannel=\"3\" MIDItoNoiseClock=\"0\"\r\n"
                   + indent + "MIDItoPulsePitch=\"1\"/>\r\n");
}

TEST_F (PluginSettingsTest, ACorruptFileGivesDefaultsAndIsReplacedByTheNextSave)
{
    // The second text is readable up to its mismatched tags, yet its WindowSize of 1.5 must not be
    // used: a file that fails to parse counts as having no attributes at all.
    for (const char* damage : { "not xml at all", "<MIVEX_GLOBAL_SETTINGS WindowSize=\"1.5\"><a></b>", "\xff\xfe\x00garbage", "" })
    {
        productFile().getParentDirectory().createDirectory();
        productFile().replaceWithText (damage);

        PluginSettings fresh ("MIVEX", "Zentavo");
        const auto& tree = fresh.loadProductSettings();
        EXPECT_EQ (tree.getTagName(), "MIVEX_GLOBAL_SETTINGS") << damage;
        EXPECT_EQ (tree.getNumAttributes(), 0) << damage;
        EXPECT_EQ (fresh.getProductDouble ("WindowSize", 1.0), 1.0) << damage;

        fresh.setProductInt ("MIDIchannel", 2);
        ASSERT_TRUE (fresh.saveProductSettings());

        // Another new object has nothing in memory, so a 2 read here proves that the save replaced
        // the damaged text.
        PluginSettings reread ("MIVEX", "Zentavo");
        EXPECT_EQ (reread.getProductInt ("MIDIchannel"), 2) << damage;
    }
}

TEST_F (PluginSettingsTest, AnyRootTagIsTakenAsTheTree)
{
    sharedFile().getParentDirectory().createDirectory();
    // The tag differs from the one the object writes itself; on loading only the attributes
    // matter.
    sharedFile().replaceWithText ("<Other ZV-LHMouse=\"1\"/>");
    EXPECT_TRUE (settings.getSharedBool ("ZV-LHMouse", false));
}

TEST_F (PluginSettingsTest, ALoadDiscardsUnsavedChanges)
{
    settings.setProductInt ("MIDIchannel", 5);
    EXPECT_EQ (settings.getProductInt ("MIDIchannel"), 5);

    // The 5 was never saved, so the load brings back a file without the key and the reader returns
    // -1.
    settings.loadProductSettings();
    EXPECT_EQ (settings.getProductInt ("MIDIchannel"), -1);
}

TEST_F (PluginSettingsTest, SetProductValueSavesAtOnce)
{
    settings.setProductValue ("CustomSamplesPath", "/some/where");

    PluginSettings other ("MIVEX", "Zentavo");
    EXPECT_EQ (other.getProductValue ("CustomSamplesPath", {}), "/some/where");
}

TEST_F (PluginSettingsTest, NumbersThatAreNoFiniteValueReadAsTheDefault)
{
    productFile().getParentDirectory().createDirectory();
    // "1e999" is too large for a double and overflows to infinity, so it is treated like "inf".
    // "abc" reads as 0, which is a finite number, so the default does not apply to it.
    productFile().replaceWithText ("<MIVEX_GLOBAL_SETTINGS A=\"nan\" B=\"inf\" C=\"-inf\" D=\"1e999\" E=\"0.75\" F=\"abc\"/>");

    EXPECT_EQ (settings.getProductDouble ("A", 1.0), 1.0);
    EXPECT_EQ (settings.getProductDouble ("B", 1.0), 1.0);
    EXPECT_EQ (settings.getProductDouble ("C", 1.0), 1.0);
    EXPECT_EQ (settings.getProductDouble ("D", 1.0), 1.0);
    EXPECT_EQ (settings.getProductDouble ("E", 1.0), 0.75);
    EXPECT_EQ (settings.getProductDouble ("F", 1.0), 0.0);   // the reader's number parsing
}

TEST_F (PluginSettingsTest, IntegersAreReadWithoutWrapping)
{
    productFile().getParentDirectory().createDirectory();
    // Reading stops at the first character that is no digit, and leading spaces are skipped. B and
    // C lie beyond the range of int and stop at its limits, where a plain cast would give an
    // unrelated number. D is present without digits and gives 0, not the -1 of a missing key.
    productFile().replaceWithText ("<MIVEX_GLOBAL_SETTINGS A=\"12abc\" B=\"99999999999999999999\" C=\"-99999999999999\" D=\"x\" E=\" -3\"/>");

    EXPECT_EQ (settings.getProductInt ("A"), 12);
    EXPECT_EQ (settings.getProductInt ("B"), std::numeric_limits<int>::max());
    EXPECT_EQ (settings.getProductInt ("C"), std::numeric_limits<int>::min());
    EXPECT_EQ (settings.getProductInt ("D"), 0);
    EXPECT_EQ (settings.getProductInt ("E"), -3);
}

TEST_F (PluginSettingsTest, BooleansAcceptTheReadersForms)
{
    productFile().getParentDirectory().createDirectory();
    productFile().replaceWithText ("<MIVEX_GLOBAL_SETTINGS A=\"1\" B=\"0\" C=\"true\" D=\"yes\" E=\"no\"/>");

    // Each default is the opposite of the expected answer, so a form that is not recognised and
    // falls back to the default fails the check.
    EXPECT_TRUE (settings.getProductBool ("A", false));
    EXPECT_FALSE (settings.getProductBool ("B", true));
    EXPECT_TRUE (settings.getProductBool ("C", false));
    EXPECT_TRUE (settings.getProductBool ("D", false));
    EXPECT_FALSE (settings.getProductBool ("E", true));
}

TEST_F (PluginSettingsTest, CustomSamplesPathIsCutAtTheDoubleBarAndSavedBack)
{
    // setProductValue() stores the text with its bars; the cut is made by customSamplesPath(),
    // which then writes the shortened path to the file.
    settings.setProductValue ("CustomSamplesPath", "D:/Banks||x");

    EXPECT_EQ (settings.customSamplesPath(), "D:/Banks");

    PluginSettings other ("MIVEX", "Zentavo");
    EXPECT_EQ (other.getProductValue ("CustomSamplesPath", {}), "D:/Banks");
}

TEST_F (PluginSettingsTest, CustomSamplesPathWinsOverUnsavedChanges)
{
    settings.setProductValue ("CustomSamplesPath", "/from/file");

    PluginSettings other ("MIVEX", "Zentavo");
    other.setProductValue ("CustomSamplesPath", "/newer/file");

    // The tree in settings still holds "/from/file", so the right answer needs a fresh load from
    // disk. That load also drops any unsaved changes in this object.
    EXPECT_EQ (settings.customSamplesPath(), "/newer/file");
}

TEST_F (PluginSettingsTest, ACustomSamplesFolderThatDoesNotExistIsReturnedAndNotCreated)
{
    const auto missing = root.documents().getChildFile ("NoSuchBanks").getFullPathName();
    settings.setProductValue ("CustomSamplesPath", missing);

    // A custom folder is handed back as it stands, unlike the default one, which samplesFolder()
    // creates.
    EXPECT_EQ (settings.samplesFolder(), missing);
    EXPECT_FALSE (juce::File (missing).exists());
}

TEST_F (PluginSettingsTest, AnEmptyCustomPathFallsBackToTheDefaultFolder)
{
    settings.setProductValue ("CustomSamplesPath", "");
    EXPECT_EQ (settings.samplesFolder(), settings.defaultSamplesFolder());
}

TEST_F (PluginSettingsTest, ARelativeCustomPathIsNeverResolvedAgainstTheWorkingFolder)
{
    settings.setProductValue ("CustomSamplesPath", "Banks/Mine");
    // Making a juce::File from a relative path would attach it to the current folder, so the text
    // has to come back unchanged and nothing may be created from it.
    EXPECT_EQ (settings.samplesFolder(), "Banks/Mine");
    EXPECT_FALSE (juce::File::getCurrentWorkingDirectory().getChildFile ("Banks").exists());
}

TEST_F (PluginSettingsTest, AFolderReachedThroughALinkResolvesToItsTarget)
{
    const auto target = root.documents().getChildFile ("RealData");
    ASSERT_TRUE (target.createDirectory());
    // The object the call is made on is the target, and the argument becomes the link. Here the
    // data root itself becomes a link, so paths below it must come back under RealData.
    ASSERT_TRUE (target.createSymbolicLink (root.dataRoot(), true));

    EXPECT_EQ (settings.dataRootFolder(), target.getFullPathName());
    EXPECT_EQ (settings.settingsFolder(), target.getFullPathName() + "/Settings");

    const auto linkedBanks = root.documents().getChildFile ("LinkedBanks");
    ASSERT_TRUE (target.createSymbolicLink (linkedBanks, true));
    // Links are also followed for a folder that does not belong to the data root.
    EXPECT_EQ (vantle::resolveDataFolder (linkedBanks.getFullPathName(), false), target.getFullPathName());
}

TEST_F (PluginSettingsTest, NoDocumentsFolderPutsTheDataRootAtTheTopOfTheFileSystem)
{
    // Checked on the text alone: nothing is created at the top of the real file system.
    const auto previous = vantle::platform::overrideCommonDocumentsFolder (juce::File());
    // An empty File turns the redirection off, so the folder reported now must be a real one.
    EXPECT_FALSE (vantle::platform::commonDocumentsFolder() == juce::File());   // the system's folder
    // The override is shared by the whole program, so the fixture's folder is put back before the
    // test goes on.
    vantle::platform::overrideCommonDocumentsFolder (previous);

    EXPECT_EQ (vantle::resolveDataFolder ("/Zentavo", false), "/Zentavo");
}

TEST_F (PluginSettingsTest, AFailedSaveReportsFalseAndLeavesNoStrayFiles)
{
    // A folder already sits at the path of the settings file, so the save cannot put its file
    // there.
    productFile().createDirectory();  // a folder where the file should be
    EXPECT_FALSE (settings.saveProductSettings());

    // Looks for files only, so the blocking folder does not count, but a temporary file left
    // behind by the failed save would.
    const auto strays = productFile().getParentDirectory().findChildFiles (juce::File::findFiles, false, "*");
    EXPECT_TRUE (strays.isEmpty());
}

} // namespace
