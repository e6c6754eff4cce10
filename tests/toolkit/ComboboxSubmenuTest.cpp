/*
 * Checks the preset browser against real files in a temporary data root. Each test writes its
 * presets first and then has the browser scan them, either directly with buildPresetMenu or
 * through showPresetName. The results are read back as paths, item numbers, the shown name or a
 * text description of the menu.
 */
#include "support/TemporaryDataRoot.h"
#include "toolkit/ComboboxSubmenu.h"
#include "ToolkitTestSupport.h"

#include <gtest/gtest.h>

namespace
{
using vantle::ComboboxSubmenu;

struct ComboboxSubmenuTest : ::testing::Test
{
    // Must stay ahead of presets: members are initialised in order, and the presets path has to be
    // worked out after the data root is redirected.
    mivex::test::TemporaryDataRoot root;
    juce::File presets = juce::File (vantle::PluginSettings ("MIVEX", "Zentavo").presetsFolder());

    // Creates missing parent folders too, so "Drums/Kick.zvp" also makes the sub-folder Drums.
    juce::File preset (const juce::String& relative)
    {
        auto f = presets.getChildFile (relative);
        f.getParentDirectory().createDirectory();
        f.replaceWithText ("<MIVEX_SETTINGS/>");
        return f;
    }

    // Drops folder and extension but keeps the order, so comparisons check the sorting as well.
    static juce::StringArray names (const juce::StringArray& paths)
    {
        juce::StringArray out;
        for (auto& p : paths)
            out.add (juce::File (p).getFileNameWithoutExtension());
        return out;
    }
};

TEST_F (ComboboxSubmenuTest, PresetsSortNaturallyIgnoringCase)
{
    for (auto* n : { "B.zvp", "a.zvp", "Preset 10.zvp", "Preset 2.zvp" })
        preset (n);
    ComboboxSubmenu browser;
    browser.buildPresetMenu (false);
    EXPECT_EQ (names (browser.getPresetPaths()), juce::StringArray ({ "a", "B", "Preset 2", "Preset 10" }));
    // Four presets and the entry that opens the presets folder.
    EXPECT_EQ (browser.getItemCount(), 5);
}

// Ids follow the order of getPresetPaths, with sub-folders ahead of loose files: Kick 1, Snare 2,
// Zap 3. The Drums heading takes no id of its own.
TEST_F (ComboboxSubmenuTest, SubFolderPresetsTakeTheFirstIds)
{
    preset ("Drums/Kick.zvp");
    preset ("Drums/Snare.zvp");
    preset ("Zap.zvp");
    ComboboxSubmenu browser;
    browser.buildPresetMenu (false);
    EXPECT_EQ (names (browser.getPresetPaths()), juce::StringArray ({ "Kick", "Snare", "Zap" }));
    EXPECT_EQ (vantle::test::describeMenu (browser.getMenu()),
               juce::StringArray ({ "Drums>", "1 Kick", "2 Snare", "<", "3 Zap", "---", "99999 Open presets folder" }));
}

TEST_F (ComboboxSubmenuTest, InitSelectsNoListedPresetSoSaveAndDeleteTargetNone)
{
    preset ("Alpha.zvp");
    preset ("Beta.zvp");
    ComboboxSubmenu browser;
    // No buildPresetMenu call comes before this, so the check on isMenuBuilt shows that naming a
    // preset builds the menu.
    browser.showPresetName ("Init", false, false);
    EXPECT_EQ (browser.getShownName(), "Init");
    EXPECT_TRUE (browser.isMenuBuilt());
    EXPECT_EQ (browser.getCurrentPresetPath(), juce::String()) << "Init is no list item";

    int changes = 0;
    struct Counter : juce::ChangeListener { int& n; explicit Counter (int& c) : n (c) {} void changeListenerCallback (juce::ChangeBroadcaster*) override { ++n; } } counter (changes);
    browser.addChangeListener (&counter);
    browser.selectNextPreset();
    EXPECT_EQ (browser.getCurrentPresetPath(), presets.getChildFile ("Alpha.zvp").getFullPathName()) << "next from Init is the first preset";
    // Change messages arrive through the message loop, so the count can only rise while messages
    // run.
    vantle::test::runMessagesUntil ([&] { return changes == 1; }, 1000);
    EXPECT_EQ (changes, 1);
    // The counter is destroyed before the browser, so it has to be taken off the listener list
    // first.
    browser.removeChangeListener (&counter);
}

TEST_F (ComboboxSubmenuTest, AShownPathSelectsItsItemAndStepsWrap)
{
    preset ("Alpha.zvp");
    preset ("Beta.zvp");
    ComboboxSubmenu browser;
    browser.showPresetName (presets.getChildFile ("Beta.zvp").getFullPathName(), false, false);
    EXPECT_EQ (browser.getShownName(), "Beta");
    EXPECT_EQ (browser.getCurrentItem(), 2);
    // With two items, next from 2 wraps to 1, and previous from 1 wraps back to 2.
    browser.selectNextPreset();
    EXPECT_EQ (browser.getCurrentItem(), 1);
    browser.selectPreviousPreset();
    EXPECT_EQ (browser.getCurrentItem(), 2);

    // A vanished file is still named but moves no selection.
    browser.showPresetName (presets.getChildFile ("Gone.zvp").getFullPathName(), false, false);
    EXPECT_EQ (browser.getShownName(), "Gone");
    EXPECT_EQ (browser.getCurrentItem(), 2);
}

TEST_F (ComboboxSubmenuTest, WithNoPresetsStepsSelectEmptyPaths)
{
    ComboboxSubmenu browser;
    browser.buildPresetMenu (false);
    // The one item is the entry that opens the folder.
    EXPECT_EQ (browser.getItemCount(), 1);
    // Stepping still moves the item number when there is nothing to list: next lands on 1, which
    // has no path, and previous goes back to 0.
    browser.selectNextPreset();
    EXPECT_EQ (browser.getCurrentItem(), 1);
    EXPECT_EQ (browser.getCurrentPresetPath(), juce::String());
    browser.selectPreviousPreset();
    EXPECT_EQ (browser.getCurrentItem(), 0);
    EXPECT_EQ (browser.getShownName(), juce::String());
}

TEST_F (ComboboxSubmenuTest, OpenPresetsFolderChangesNothing)
{
    preset ("Alpha.zvp");
    ComboboxSubmenu browser;
    juce::File revealed;
    // Records the folder handed to the callback, so the test can compare it with the presets
    // folder.
    browser.revealFolder = [&] (const juce::File& f) { revealed = f; };
    browser.showPresetName (presets.getChildFile ("Alpha.zvp").getFullPathName(), false, false);
    // This id stands for an action, not a preset, so Alpha must stay selected and named
    // afterwards.
    browser.selectPreset (ComboboxSubmenu::openFolderItemId);
    EXPECT_EQ (revealed, presets);
    EXPECT_EQ (browser.getCurrentItem(), 1);
    EXPECT_EQ (browser.getShownName(), "Alpha");
}

TEST_F (ComboboxSubmenuTest, AFolderLinkLoopIsListedOnceAndTheScanEnds)
{
    preset ("Loop/Inside.zvp");
    // Loop/Back points at the presets folder itself, Loop/Self at Loop.
    ASSERT_TRUE (presets.createSymbolicLink (presets.getChildFile ("Loop/Back"), true));
    ASSERT_TRUE (presets.getChildFile ("Loop").createSymbolicLink (presets.getChildFile ("Loop/Self"), true));
    preset ("Top.zvp");

    ComboboxSubmenu browser;
    browser.buildPresetMenu (false);
    // Inside can also be reached as Loop/Self/Inside and Loop/Back/Loop/Inside, yet only one entry
    // may appear.
    EXPECT_EQ (names (browser.getPresetPaths()), juce::StringArray ({ "Inside", "Top" }));
}

TEST_F (ComboboxSubmenuTest, DeepFoldersStopAtTheDepthCap)
{
    juce::String path;
    // One preset on each level, d1/P1, d1/d2/P2 and so on, going three levels past the cap. The
    // number of presets found is therefore the number of levels scanned.
    for (int depth = 1; depth <= ComboboxSubmenu::maxFolderDepth + 3; ++depth)
    {
        path += "d" + juce::String (depth) + "/";
        preset (path + "P" + juce::String (depth) + ".zvp");
    }
    ComboboxSubmenu browser;
    browser.buildPresetMenu (false);
    EXPECT_EQ (browser.getPresetPaths().size(), ComboboxSubmenu::maxFolderDepth);
}

} // namespace
