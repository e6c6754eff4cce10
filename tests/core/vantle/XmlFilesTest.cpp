#include "core/MivexProcessor.h"
#include "core/vantle/PluginSettings.h"
#include "core/vantle/XmlFiles.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include "support/KernelCallCounter.h"
#include "support/TemporaryDataRoot.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace
{

TEST (XmlFiles, LeadingIntegersSaturateInsteadOfWrapping)
{
    struct Row { const char* text; int expected; };
    const Row rows[] = {
        { "0", 0 }, { "7", 7 }, { "-5", -5 }, { "  42", 42 }, { "12abc", 12 }, { "abc", 0 }, { "", 0 },
        { "2147483647", 2147483647 }, { "2147483648", 2147483647 }, { "4294967296", 2147483647 },
        { "-2147483648", std::numeric_limits<int>::min() }, { "-99999999999999999999", std::numeric_limits<int>::min() },
        { "1.9", 1 }, { "+3", 0 },
    };

    for (const auto& row : rows)
        EXPECT_EQ (vantle::parseLeadingInt (row.text), row.expected) << row.text;
}

TEST (XmlFiles, ADocumentTypeDeclarationIsRefused)
{
    mivex::test::TemporaryDataRoot root;
    const auto secret = root.documents().getChildFile ("secret.txt");
    secret.replaceWithText ("SECRET");

    const auto path = secret.getFullPathName();
    const juce::String hostile[] = {
        "<!DOCTYPE r SYSTEM \"" + path + "\"><r a=\"&x;\"/>",
        "<!DOCTYPE r [<!ENTITY x SYSTEM \"" + path + "\">]><r a=\"&x;\"/>",
        "<?xml version=\"1.0\"?><!doctype r [<!ENTITY a \"&a;&a;\">]><r a=\"&a;\"/>",
    };

    for (const auto& text : hostile)
        EXPECT_EQ (vantle::parseXmlText (text), nullptr) << text;

    EXPECT_NE (vantle::parseXmlText ("<r a=\"1\"/>"), nullptr);
}

TEST (XmlFiles, CutOffAndDeeplyNestedDocumentsAreRefused)
{
    const juce::String refused[] = {
        "<r a=\"1\"", "<r a=\"1\" ", "<r a=\"1\"/", "<r><c/>", "<r a=\"1",
        juce::String::repeatedString ("<a>", 100000),
        juce::String::repeatedString ("<a x='>'>", 300) + juce::String::repeatedString ("</a>", 300),
    };

    for (const auto& text : refused)
        EXPECT_EQ (vantle::parseXmlText (text), nullptr) << text.substring (0, 40);

    const juce::String accepted[] = {
        "<r a=\"1\"/>", "<r a=\"1\"/>\r\n", "<?xml version=\"1.0\"?><r><!-- c --><c/></r>",
        juce::String::repeatedString ("<a>", 150) + juce::String::repeatedString ("</a>", 150),
        "<r>" + juce::String::repeatedString ("<a/>", 5000) + "</r>",   // wide is fine, only depth counts
    };

    for (const auto& text : accepted)
        EXPECT_NE (vantle::parseXmlText (text), nullptr) << text.substring (0, 40);
}

TEST (XmlFiles, MalformedUtf8NeverReachesTheReader)
{
    struct Row { std::string bytes; const char* expected; };
    const Row rows[] = {
        { "<r/>", "<r/>" },
        { "\xef\xbb\xbf<r/>", "<r/>" },                    // byte-order mark skipped
        { std::string ("<r/>\0\xff\xff", 7), "<r/>" },      // cut at the zero byte
        { "<r a=\"\xc3\xa9\"/>", "<r a=\"\xc3\xa9\"/>" },
        { "<r/>\xf0", "" },                                  // a sequence cut short
        { "<r/>\xc3\x28", "" },
        { "\xff\xfe<\0r\0/\0>\0", "" },
        { "\xf8\x88\x80\x80\x80", "" },
    };

    for (const auto& row : rows)
        EXPECT_EQ (vantle::decodeUtf8 (row.bytes.data(), row.bytes.size()), juce::String::fromUTF8 (row.expected)) << row.bytes;
}

TEST (XmlFiles, TheBinaryStateContainerIsReadSafely)
{
    juce::XmlElement xml ("MIVEX_SETTINGS");
    xml.setAttribute ("EchoMix", 0.5);
    juce::MemoryBlock block;
    juce::AudioProcessor::copyXmlToBinary (xml, block);

    const auto parsed = vantle::parseXmlFromBinary (block.getData(), (int) block.getSize());
    ASSERT_NE (parsed, nullptr);
    EXPECT_EQ (parsed->getStringAttribute ("EchoMix"), "0.5");

    // The same container with malformed text, a wrong magic, a silly length, or too few bytes.
    auto damaged = [&] (int offset, const std::string& bytes, int size)
    {
        juce::MemoryBlock copy (block);
        copy.copyFrom (bytes.data(), offset, bytes.size());
        return vantle::parseXmlFromBinary (copy.getData(), size);
    };

    const int size = (int) block.getSize();
    EXPECT_NE (damaged (8 + 3, "\xf0", size), nullptr);   // not UTF-8: read as Latin-1
    EXPECT_EQ (damaged (0, "XXXX", size), nullptr);
    EXPECT_EQ (damaged (4, std::string ("\xff\xff\xff\x7f", 4), size), nullptr);   // a length past the end: a cut-off state
    EXPECT_EQ (damaged (4, std::string ("\xff\xff\xff\xff", 4), size), nullptr);   // negative
    EXPECT_EQ (vantle::parseXmlFromBinary (block.getData(), 8), nullptr);
    EXPECT_EQ (vantle::parseXmlFromBinary (nullptr, 100), nullptr);
}

TEST (XmlFiles, AtomicWritesReplaceTheWholeFileAndLeaveNoTemporaries)
{
    mivex::test::TemporaryDataRoot root;
    const auto file = root.documents().getChildFile ("sub/dir/file.xml");

    ASSERT_TRUE (vantle::replaceFileAtomically (file, "first, a rather longer content"));
    ASSERT_TRUE (vantle::replaceFileAtomically (file, "second"));

    EXPECT_EQ (file.loadFileAsString(), "second");
    EXPECT_EQ (file.getParentDirectory().getNumberOfChildFiles (juce::File::findFilesAndDirectories), 1);
}

TEST (XmlFiles, TheTextFormatHasTheDeclarationAndCarriageReturns)
{
    juce::XmlElement root ("R");
    root.createNewChildElement ("C")->setAttribute ("a", 1);

    EXPECT_EQ (vantle::xmlToText (root), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n<R>\r\n  <C a=\"1\"/>\r\n</R>\r\n");
}

} // namespace

namespace
{

// A MIDI-learn file linked into a synced folder was replaced by a plain copy at every load.
TEST (XmlFiles, AtomicWritesGoThroughLinksToTheirTarget)
{
    mivex::test::TemporaryDataRoot root;
    const auto synced = root.documents().getChildFile ("Synced/MIVEX.zml");
    ASSERT_TRUE (vantle::replaceFileAtomically (synced, "<MIVEX_MidiLearn/>"));

    const auto link = root.documents().getChildFile ("Settings/MIVEX.zml");
    ASSERT_TRUE (link.getParentDirectory().createDirectory());
    ASSERT_TRUE (synced.createSymbolicLink (link, true));

    // A link to a link ends at the same file.
    const auto second = root.documents().getChildFile ("second.zml");
    ASSERT_TRUE (link.createSymbolicLink (second, true));

    for (const auto& path : { link, second })
    {
        const juce::String text = "<MIVEX_MidiLearn EchoMix=\"" + juce::String (path.getFileName().length()) + "\"/>";
        ASSERT_TRUE (vantle::replaceFileAtomically (path, text));
        EXPECT_TRUE (path.isSymbolicLink());
        EXPECT_EQ (synced.loadFileAsString(), text);
        EXPECT_EQ (path.loadFileAsString(), text);
    }

    EXPECT_EQ (vantle::resolveLinks (second), synced);
    EXPECT_EQ (synced.getParentDirectory().getNumberOfChildFiles (juce::File::findFilesAndDirectories), 1);
}

TEST (XmlFiles, ContentThatWouldNotChangeIsNotRewritten)
{
    mivex::test::TemporaryDataRoot root;
    const auto file = root.documents().getChildFile ("settings.zvs");
    ASSERT_TRUE (vantle::replaceFileAtomically (file, "same text"));

    const auto past = juce::Time (2001, 0, 1, 12, 0);
    ASSERT_TRUE (file.setLastModificationTime (past));

    ASSERT_TRUE (vantle::replaceFileAtomically (file, "same text"));
    EXPECT_EQ (file.getLastModificationTime(), past);

    ASSERT_TRUE (vantle::replaceFileAtomically (file, "same size"));   // same length, other bytes
    EXPECT_NE (file.getLastModificationTime(), past);
    EXPECT_EQ (file.loadFileAsString(), "same size");
}

// The processor's own files: loading a MIDI-learn file through a link rewrites its bindings
// through the link, which stays a link.
TEST (XmlFiles, TheMidiLearnFileStaysALinkAcrossLoads)
{
    mivex::test::TemporaryDataRoot root;
    const auto synced = root.documents().getChildFile ("Synced/MIVEX.zml");
    ASSERT_TRUE (vantle::replaceFileAtomically (synced, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n<MIVEX_MidiLearn EchoMix=\"74\"/>\r\n"));

    const auto link = root.dataRoot().getChildFile ("Settings/MIVEX.zml");
    ASSERT_TRUE (link.getParentDirectory().createDirectory());
    ASSERT_TRUE (synced.createSymbolicLink (link, true));

    {
        mivex::MivexProcessor processor;
        EXPECT_GE (processor.midiLearn.parameterForController (74), 0);
    }

    EXPECT_TRUE (link.isSymbolicLink());
    EXPECT_TRUE (synced.loadFileAsString().contains ("EchoMix=\"74\""));
}

} // namespace

namespace
{

/** The path itself, its link not followed, is a regular file. */
bool isRegularFileItself (const juce::File& file)
{
    struct stat info {};
    return ::lstat (file.getFullPathName().toRawUTF8(), &info) == 0 && S_ISREG (info.st_mode);
}

// A link in the data folder let a write replace whatever it pointed at: a user's text file by
// the sample database, a device node by a settings file. Only a regular file of the written
// kind (or an empty one) is written through; any other link is replaced by the new file.
TEST (XmlFiles, ALinkIsWrittenThroughOnlyToAFileOfItsOwnKind)
{
    const juce::String written = "<MIVEX_GLOBAL_SETTINGS Brightness=\"2\"/>";

    enum class Target { sameKind, empty, userText, otherDocument, fifo, folder, missing, loop };
    struct Row { const char* name; Target target; bool writtenThrough; };
    const Row rows[] = {
        { "a settings file", Target::sameKind, true },
        { "an empty file", Target::empty, true },
        { "a user's text file", Target::userText, false },
        { "a document of another kind", Target::otherDocument, false },
        { "a FIFO (as a device node)", Target::fifo, false },
        { "a folder", Target::folder, false },
        { "nothing", Target::missing, false },
        { "a loop of links", Target::loop, false },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        mivex::test::TemporaryDataRoot root;
        const auto elsewhere = root.documents().getChildFile ("Elsewhere");
        ASSERT_TRUE (elsewhere.createDirectory());
        const auto target = elsewhere.getChildFile ("target");
        const auto link = root.documents().getChildFile ("Settings/MIVEX.zvs");
        ASSERT_TRUE (link.getParentDirectory().createDirectory());

        juce::String before;
        switch (row.target)
        {
            case Target::sameKind:      before = "<MIVEX_GLOBAL_SETTINGS Brightness=\"1\"/>"; break;
            case Target::empty:         break;
            case Target::userText:      before = "my notes, kept nowhere else"; break;
            case Target::otherDocument: before = "<Letter to=\"me\"/>"; break;
            default:                    break;
        }

        switch (row.target)
        {
            case Target::fifo:    ASSERT_EQ (::mkfifo (target.getFullPathName().toRawUTF8(), 0644), 0); break;
            case Target::folder:  ASSERT_TRUE (target.createDirectory()); break;
            case Target::missing: break;
            case Target::loop:    ASSERT_TRUE (link.createSymbolicLink (target, true)); break;
            default:              ASSERT_TRUE (target.replaceWithText (before)); break;
        }

        ASSERT_TRUE (target.createSymbolicLink (link, true));

        ASSERT_TRUE (vantle::replaceFileAtomically (link, written));
        EXPECT_EQ (link.loadFileAsString(), written);

        if (row.writtenThrough)
        {
            EXPECT_TRUE (link.isSymbolicLink());
            EXPECT_EQ (target.loadFileAsString(), written);
            continue;
        }

        EXPECT_FALSE (link.isSymbolicLink()) << "the link itself is replaced";
        EXPECT_TRUE (isRegularFileItself (link));

        struct stat info {};
        const bool targetExists = ::lstat (target.getFullPathName().toRawUTF8(), &info) == 0;
        switch (row.target)
        {
            case Target::fifo:    EXPECT_TRUE (targetExists && S_ISFIFO (info.st_mode)); break;
            case Target::folder:  EXPECT_TRUE (targetExists && S_ISDIR (info.st_mode)); break;
            case Target::missing: EXPECT_FALSE (targetExists) << "nothing is created through the link"; break;
            case Target::loop:    EXPECT_TRUE (targetExists && S_ISLNK (info.st_mode)); break;
            default:              EXPECT_EQ (target.loadFileAsString(), before); break;
        }

        EXPECT_EQ (elsewhere.getNumberOfChildFiles (juce::File::findFilesAndDirectories, "*"), targetExists ? 1 : 0)
            << "no temporary left there";
    }
}

// Each file the plug-in writes, found as a link to a user's file: the file it points at stays
// as it was, and the plug-in's file takes the link's place.
TEST (XmlFiles, NoFileOfThePluginOverwritesWhatALinkPointsAt)
{
    mivex::test::TemporaryDataRoot root;
    const auto userFile = root.documents().getChildFile ("Letters/letter.txt");
    ASSERT_TRUE (userFile.getParentDirectory().createDirectory());
    ASSERT_TRUE (userFile.replaceWithText ("Dear diary"));

    vantle::PluginSettings paths ("MIVEX", "Zentavo");
    const juce::File database = juce::File (paths.defaultSamplesFolder()).getChildFile ("MIVEX.zdb");
    const juce::File product (paths.productSettingsFile());
    const juce::File shared (paths.sharedSettingsFile());
    const juce::File midiLearn (paths.midiLearnFile());
    const auto preset = juce::File (paths.presetsFolder()).getChildFile ("Mine.zvp");

    // The database at start, the settings files when they are created, the news cache when the
    // news service starts: here every one of them is a link to a file of nobody's.
    for (const auto& path : { database, product, shared, midiLearn, preset })
        ASSERT_TRUE (userFile.createSymbolicLink (path, true)) << path.getFullPathName();

    const juce::File newsCache (paths.notificationsCacheFile());
    const auto nowhere = root.documents().getChildFile ("Letters/never-made.txt");
    ASSERT_TRUE (nowhere.createSymbolicLink (newsCache, true));

    struct Written { juce::File file; const char* rootTag; };
    {
        mivex::MivexProcessor processor;
        processor.settings.saveSharedSettings();
        EXPECT_TRUE (processor.settings.saveProductSettings());
        EXPECT_TRUE (processor.midiLearn.save());
        EXPECT_TRUE (processor.savePresetFile (preset).isEmpty());
    }

    EXPECT_EQ (userFile.loadFileAsString(), "Dear diary");
    EXPECT_FALSE (nowhere.exists()) << "nothing is created through a link that points nowhere";

    const Written files[] = {
        { database, "MIVEX_Samples_Database" }, { product, "MIVEX_GLOBAL_SETTINGS" },
        { shared, "ZENTAVO_GLOBAL_SETTINGS" }, { midiLearn, "MIVEX_MidiLearn" },
        { preset, "MIVEX_SETTINGS" }, { newsCache, nullptr },
    };
    for (const auto& f : files)
    {
        SCOPED_TRACE (f.file.getFullPathName().toStdString());
        EXPECT_TRUE (isRegularFileItself (f.file));
        if (f.rootTag != nullptr)
        {
            const auto xml = vantle::readXmlFile (f.file);
            ASSERT_NE (xml, nullptr);
            EXPECT_EQ (xml->getTagName(), f.rootTag);
        }
    }
}

// A kill during a write left its hidden temporary beside the file for good. The next start, and
// the next write, remove those of the plug-in's naming that are stale; a fresh one (a write in
// progress in another instance) and files named otherwise stay.
TEST (XmlFiles, StaleTemporariesOfCutOffWritesAreRemoved)
{
    mivex::test::TemporaryDataRoot root;
    vantle::PluginSettings paths ("MIVEX", "Zentavo");
    const juce::File settingsFolder (paths.settingsFolder());
    const juce::File samplesFolder (paths.defaultSamplesFolder());

    const auto longAgo = juce::Time::getCurrentTime() - juce::RelativeTime::minutes (10);
    struct Row { juce::File folder; const char* name; bool stale; bool removed; };
    const Row rows[] = {
        { settingsFolder, ".MIVEX_temp1a2b3c4d.zvs", true, true },
        { settingsFolder, ".Zentavo_tempdeadbeef.zvs", true, true },
        { settingsFolder, ".MIVEX_tempc0ffee.zml", true, true },
        { samplesFolder, ".MIVEX_temp99.zdb", true, true },
        { settingsFolder, ".MIVEX_temp0badf00d.zvs", false, false },   // a write in progress
        { settingsFolder, ".MIVEX_notes.zvs", true, false },
        { settingsFolder, "MIVEX_temp12.zvs", true, false },          // not hidden
        { settingsFolder, ".MIVEX_tempxyz.zvs", true, false },        // not a number
        { settingsFolder, ".MIVEX_temp12.txt", true, false },         // not a file of ours
    };

    auto plant = [&] (const Row& row)
    {
        const auto file = row.folder.getChildFile (row.name);
        ASSERT_TRUE (file.replaceWithText (juce::String::repeatedString ("half a write ", 1000)));
        if (row.stale)
        {
            ASSERT_TRUE (file.setLastModificationTime (longAgo));
        }
    };

    for (const auto& row : rows)
        plant (row);

    {
        mivex::MivexProcessor processor;
    }

    for (const auto& row : rows)
        EXPECT_EQ (row.folder.getChildFile (row.name).exists(), ! row.removed) << row.name << " at start";

    // The next write of a settings file clears its folder again.
    plant (rows[0]);
    ASSERT_TRUE (vantle::replaceFileAtomically (juce::File (paths.productSettingsFile()), "<MIVEX_GLOBAL_SETTINGS/>"));
    EXPECT_FALSE (settingsFolder.getChildFile (rows[0].name).exists()) << "at the next write";
    EXPECT_TRUE (settingsFolder.getChildFile (rows[4].name).exists());
}

// A power cut after the rename could leave the new name on a file whose data never reached the
// disk, or the rename itself undone: the temporary is flushed before the rename, the folder after.
TEST (XmlFiles, TheTemporaryIsFlushedBeforeTheRenameAndTheFolderAfter)
{
    if (! mivex::test::KernelCallCounter::isAvailable())
        GTEST_SKIP() << "sanitizer builds bring their own file functions";

    mivex::test::TemporaryDataRoot root;
    const auto file = root.documents().getChildFile ("Settings/MIVEX.zvs");
    ASSERT_TRUE (vantle::replaceFileAtomically (file, "<MIVEX_GLOBAL_SETTINGS/>"));

    std::vector<std::string> order;
    {
        mivex::test::KernelCallCounter::Scope counting;
        ASSERT_TRUE (vantle::replaceFileAtomically (file, "<MIVEX_GLOBAL_SETTINGS Brightness=\"1\"/>"));
        for (const auto& call : mivex::test::KernelCallCounter::calls())
            if (call == "fsync" || call == "rename")
                order.push_back (call);
    }

    EXPECT_EQ (order, (std::vector<std::string> { "fsync", "rename", "fsync" }));
}

} // namespace
