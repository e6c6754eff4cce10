// The desktop trash of a fresh account, in a temporary HOME (with XDG_DATA_HOME under it): never
// the user's own.
#include "core/vantle/platform/DesktopTrash.h"
#include "tools/hosting/TemporaryHome.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include <sys/stat.h>

namespace
{
using vantle::platform::moveToTrash;

// Every test runs on its own fixture object, so each starts with a home of its own and an empty
// trash. The tests call moveToTrash, which answers with an empty string on success and an error
// text otherwise, then read the result back from disk through these helpers.
class DesktopTrashTest : public ::testing::Test
{
protected:
    // A fatal failure in SetUp keeps the test body from running, so no test moves files without a
    // valid temporary home.
    void SetUp() override { ASSERT_TRUE (home.isValid()); }

    juce::File homeFolder() const { return juce::File (juce::String (home.folder.string())); }
    juce::File trash() const { return homeFolder().getChildFile (".local/share/Trash"); }

    // The returned File is only a path, so it still names the original place after the move. The
    // check is EXPECT because ASSERT cannot be used in a function that returns a value.
    juce::File writeFile (const juce::String& relativePath, const juce::String& text)
    {
        const auto file = homeFolder().getChildFile (relativePath);
        file.getParentDirectory().createDirectory();
        EXPECT_TRUE (file.replaceWithText (text));
        return file;
    }

    /** The info entry's lines: "[Trash Info]", then the keys. */
    juce::StringArray infoLines (const juce::String& name) const
    {
        juce::StringArray lines;
        // A missing entry loads as empty text and gives an empty array. Indexing that yields an
        // empty string, so a comparison fails without crashing.
        lines.addLines (trash().getChildFile ("info").getChildFile (name + ".trashinfo").loadFileAsString());
        lines.removeEmptyStrings();
        return lines;
    }

    mivex::hosting::TemporaryHome home;
};
}

TEST_F (DesktopTrashTest, AFreshAccountGetsItsTrashFoldersAndAnInfoEntry)
{
    // Shows that the folders inspected below were made by the move.
    ASSERT_FALSE (trash().exists());
    const auto file = writeFile ("Presets/Doomed.zvp", "preset");
    const auto before = juce::Time::getCurrentTime();

    EXPECT_EQ (moveToTrash (file), juce::String());

    EXPECT_FALSE (file.exists());
    EXPECT_EQ (trash().getChildFile ("files/Doomed.zvp").loadFileAsString(), "preset");

    const auto lines = infoLines ("Doomed.zvp");
    ASSERT_EQ (lines.size(), 3) << lines.joinIntoString ("|");
    EXPECT_EQ (lines[0], "[Trash Info]");
    EXPECT_EQ (lines[1], "Path=" + file.getFullPathName());

    // The local time of the deletion, to the second.
    ASSERT_TRUE (lines[2].startsWith ("DeletionDate="));
    const auto date = lines[2].fromFirstOccurrenceOf ("=", false, false);
    ASSERT_EQ (date.length(), 19) << date;
    // The fields sit at fixed offsets, hence the length check first. juce::Time counts months from
    // 0, so "03" is passed as 2; the last argument selects local time.
    const juce::Time when (date.substring (0, 4).getIntValue(), date.substring (5, 7).getIntValue() - 1, date.substring (8, 10).getIntValue(),
                           date.substring (11, 13).getIntValue(), date.substring (14, 16).getIntValue(), date.substring (17, 19).getIntValue(), 0, true);
    // The entry drops fractions of a second, so it can lie slightly before the start: 10.9 s is
    // written as 10, a difference of -0.9.
    EXPECT_LE (std::abs ((when - before).inSeconds()), 2.0) << date;

    // Only the user may look into the folders made for it.
    for (const auto& folder : { trash(), trash().getChildFile ("files"), trash().getChildFile ("info") })
    {
        struct stat info {};
        ASSERT_EQ (::stat (folder.getFullPathName().toRawUTF8(), &info), 0) << folder.getFullPathName();
        // The mask drops the file type bits that stat also puts in st_mode.
        EXPECT_EQ (info.st_mode & 0777, 0700u) << folder.getFullPathName();
    }
}

TEST_F (DesktopTrashTest, NamesAlreadyInTheTrashGetANumberAndEveryEntryNamesItsOwnFile)
{
    const auto first = writeFile ("A/Loop.zvp", "first");
    const auto second = writeFile ("B/Loop.zvp", "second");
    const auto third = writeFile ("C/Loop.zvp", "third");

    // A leftover in files without its entry also keeps its name.
    trash().getChildFile ("files").createDirectory();
    trash().getChildFile ("files/Loop.3.zvp").replaceWithText ("orphan");

    // Order decides the names: the first takes Loop.zvp, the second finds it taken and gets 2, the
    // third finds 2 and the orphan's 3 taken and gets 4.
    for (const auto& f : { first, second, third })
        EXPECT_EQ (moveToTrash (f), juce::String());

    struct Row { const char* name; juce::File from; const char* content; };
    for (const auto& row : { Row { "Loop.zvp", first, "first" }, Row { "Loop.2.zvp", second, "second" }, Row { "Loop.4.zvp", third, "third" } })
    {
        EXPECT_EQ (trash().getChildFile ("files").getChildFile (row.name).loadFileAsString(), row.content) << row.name;
        EXPECT_EQ (infoLines (row.name)[1], "Path=" + row.from.getFullPathName()) << row.name;
    }
    EXPECT_EQ (trash().getChildFile ("files/Loop.3.zvp").loadFileAsString(), "orphan");
}

TEST_F (DesktopTrashTest, ThePathIsEscapedAsAUrlPath)
{
    const auto file = writeFile (juce::String::fromUTF8 ("My Presets/Bright 50%  Lo\xc3\xbc.zvp"), "x");

    EXPECT_EQ (moveToTrash (file), juce::String());

    // Escaping works on UTF-8 bytes, so the two-byte letter becomes %C3%BC, and the percent sign
    // itself becomes %25. Slashes stay. The home path is compared unescaped, so it must hold no
    // character that needs escaping.
    const auto expected = homeFolder().getFullPathName() + "/My%20Presets/Bright%2050%25%20%20Lo%C3%BC.zvp";
    // The entry's file name keeps the plain characters; only the Path value is escaped.
    EXPECT_EQ (infoLines (juce::String::fromUTF8 ("Bright 50%  Lo\xc3\xbc.zvp"))[1], "Path=" + expected);
}

TEST_F (DesktopTrashTest, XdgDataHomeNamesWhereTheTrashIs)
{
    // This folder does not exist yet, so the move has to create it along with the trash inside.
    const auto elsewhere = homeFolder().getChildFile ("data");
    ::setenv ("XDG_DATA_HOME", elsewhere.getFullPathName().toRawUTF8(), 1);
    const auto file = writeFile ("Keep.zvp", "x");

    EXPECT_EQ (moveToTrash (file), juce::String());
    EXPECT_TRUE (elsewhere.getChildFile ("Trash/files/Keep.zvp").existsAsFile());
    EXPECT_FALSE (trash().exists());
}

TEST_F (DesktopTrashTest, ATrashThatCannotBeMadeIsReportedAndTheFileStays)
{
    // A file where the trash folder should be.
    homeFolder().getChildFile (".local/share").createDirectory();
    // With a regular file at this path, neither files nor info can be created below it.
    ASSERT_TRUE (trash().replaceWithText ("not a folder"));
    const auto file = writeFile ("Precious.zvp", "keep me");

    const auto error = moveToTrash (file);

    EXPECT_TRUE (error.isNotEmpty());
    // A missing file would read as empty, so this also proves it is still in its place.
    EXPECT_EQ (file.loadFileAsString(), "keep me");
}
