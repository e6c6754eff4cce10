/*
 * The opener gets a recording function in place of a real launch, so the test sees the exact
 * argument list and starts no program. It covers a real folder, a plain file, a missing path and
 * an empty File, and only the first may launch anything.
 */
#include "editor/FolderOpener.h"

#include "support/TemporaryDataRoot.h"

#include <gtest/gtest.h>

namespace mivex::test
{

TEST (FolderOpener, OpensOnlyAnExistingDirectoryAndPassesItAsOneArgument)
{
    TemporaryDataRoot root;
    std::vector<juce::StringArray> launched;
    const FolderOpener opener ([&] (const juce::StringArray& arguments) { launched.push_back (arguments); return true; });

    // A folder whose name would run a command if it ever reached a shell.
    const auto hostile = root.documents().getChildFile ("Banks \"; touch pwned; echo \" $(id) `id`");
    ASSERT_TRUE (hostile.createDirectory());
    const auto file = root.documents().getChildFile ("not a folder.txt");
    ASSERT_TRUE (file.replaceWithText ("x"));

    struct Case { juce::File target; bool opens; };
    const Case cases[] = { { hostile, true },
                           { file, false },
                           { root.documents().getChildFile ("missing"), false },
                           { juce::File(), false } };

    for (const auto& c : cases)
    {
        // Cleared so that the count below belongs to this case alone: one launch or none.
        launched.clear();
        EXPECT_EQ (opener.open (c.target), c.opens) << c.target.getFullPathName();
        ASSERT_EQ (launched.size(), c.opens ? 1u : 0u);

        if (c.opens)
        {
            EXPECT_EQ (launched[0], FolderOpener::commandFor (c.target));
            // The path must arrive whole as the last argument, with its quotes and spaces
            // unchanged and no quoting added.
            EXPECT_EQ (launched[0][launched[0].size() - 1], c.target.getFullPathName());
        }
    }

   #if JUCE_LINUX
    const auto command = FolderOpener::commandFor (hostile);
    ASSERT_EQ (command.size(), 2);
    EXPECT_EQ (command[0], "xdg-open");
    EXPECT_EQ (command[1], hostile.getFullPathName());
   #endif
}

} // namespace mivex::test
