/*
 * Menu items are found by their text and their actions run directly, without showing a menu. Each
 * test then compares three places: the processor's fields, the ticks in a freshly built menu, and
 * the settings files parsed from disk. Product settings and settings shared between products live
 * in separate files. Messages to the user and folder launches go to recording functions, so
 * nothing appears on screen.
 */
#include "core/MivexProcessor.h"
#include "editor/MivexEditor.h"
#include "editor/MivexPluginWindow.h"
#include "support/TemporaryDataRoot.h"

#include <gtest/gtest.h>

namespace mivex::test
{
namespace
{
    /** An editor on a fresh processor inside a temporary data root, its menu actions at hand. */
    class OptionsMenuTest : public ::testing::Test
    {
    protected:
        OptionsMenuTest()
        {
            editor.reset (dynamic_cast<MivexEditor*> (processor.createEditor()));
            window = editor->getWindow();
            // Both hooks are replaced before any action runs. They capture this and append to
            // string arrays, which the tests compare afterwards.
            window->tellUser = [this] (const juce::String& title, const juce::String& text) { told.add (title + ": " + text); };
            window->folderOpener = FolderOpener ([this] (const juce::StringArray& arguments) { opened.add (arguments.joinIntoString ("|")); return true; });
        }

        ~OptionsMenuTest() override
        {
            // Waits without a time limit for a rescan that a test may have started. This body runs
            // before the members are destroyed, so the thread has ended while the editor and
            // processor still exist.
            processor.rescanThread.stopThread (-1);
        }

        /** The item with this text anywhere in the rebuilt menu; fails the test when missing. */
        juce::PopupMenu::Item item (const juce::String& text)
        {
            // Rebuilt on each call, so ticks show the current state and not that of an earlier
            // opening. The search enters submenus and returns the first match, which matters for
            // texts that occur twice.
            window->buildOptionsMenu();

            for (juce::PopupMenu::MenuItemIterator it (window->getOptionsMenu(), true); it.next();)
                if (it.getItem().text == text)
                    return it.getItem();

            ADD_FAILURE() << "no menu item " << text;
            return {};
        }

        void pick (const juce::String& text)
        {
            const auto found = item (text);
            // A missing item comes back with no action and stops here. The assertion leaves only
            // this function, so the calling test carries on.
            ASSERT_TRUE (found.action != nullptr) << text;
            found.action();
        }

        bool ticked (const juce::String& text) { return item (text).isTicked; }

        std::unique_ptr<juce::XmlElement> productFile() const
        {
            return juce::parseXML (root.dataRoot().getChildFile ("Settings/MIVEX.zvs"));
        }

        std::unique_ptr<juce::XmlElement> sharedFile() const
        {
            return juce::parseXML (root.dataRoot().getChildFile ("Settings/Zentavo.zvs"));
        }

        // The order of these members matters: the root must be in place before the processor reads
        // its settings, and destruction in reverse order removes the editor first, then the
        // processor, then the root. The window pointer does not own anything and is valid only
        // while the editor lives.
        TemporaryDataRoot root;
        MivexProcessor processor;
        std::unique_ptr<MivexEditor> editor;
        MivexPluginWindow* window = nullptr;
        juce::StringArray told, opened;
    };
}

TEST_F (OptionsMenuTest, MidiSwitchesReachTheProductSettingsFile)
{
    struct Case { const char* item; const char* key; std::atomic<bool>& flag; };
    const Case cases[] = {
        { "MIDI notes set the sequencer rate", "MIDItoRate", processor.midiToRate },
        { "MIDI notes set the pulse pitch", "MIDItoPulsePitch", processor.midiToPulsePitch },
        { "MIDI notes set the noise clock", "MIDItoNoiseClock", processor.midiToNoiseClock },
        { "MIDI notes start and stop the sequencer", "MIDItoStart", processor.midiToStart },
    };

    for (const auto& c : cases)
    {
        const bool before = c.flag.load();
        EXPECT_EQ (ticked (c.item), before) << c.item;

        // Cleared just before the pick, so a flag raised earlier cannot pass for this switch's
        // own.
        processor.parametersChanged = false;
        pick (c.item);

        EXPECT_EQ (c.flag.load(), ! before) << c.item;
        EXPECT_EQ (ticked (c.item), ! before) << c.item;
        EXPECT_TRUE (processor.parametersChanged.load()) << c.item;   // the engine settings follow
        auto file = productFile();
        ASSERT_NE (file, nullptr);
        // The default of -1 differs from both 0 and 1, so a key that was never written fails.
        EXPECT_EQ (file->getIntAttribute (c.key, -1), before ? 0 : 1) << c.key;
    }
}

TEST_F (OptionsMenuTest, PulseFadeoutIsSavedAndReachesTheVoice)
{
    const bool before = processor.pulseFadeout.load();
    pick ("Pulse fade-out");

    EXPECT_EQ (processor.pulseFadeout.load(), ! before);
    // The switch must not leave the processor suspended, which would silence it.
    EXPECT_FALSE (processor.isSuspended());
    EXPECT_EQ (productFile()->getIntAttribute ("PulseFadeout", -1), before ? 0 : 1);
}

TEST_F (OptionsMenuTest, SharedSwitchesReachTheSharedSettingsFile)
{
    pick ("News and update notices");
    // Expecting 0 after one pick means the switch starts out on.
    EXPECT_EQ (sharedFile()->getIntAttribute ("ZV-pn1", -1), 0);
    EXPECT_FALSE (ticked ("News and update notices"));

    // Another instance switching it back is seen the next time this menu opens.
    vantle::PluginSettings other (MivexProcessor::productNameText, MivexProcessor::makerNameText);
    // A second settings object plays the other instance. It loads the file before changing its one
    // key, then saves.
    other.loadSharedSettings();
    other.setSharedInt ("ZV-pn1", 1);
    other.saveSharedSettings();
    EXPECT_TRUE (ticked ("News and update notices"));

    const bool leftHanded = processor.leftHandedMouse;
    pick ("Left-handed mouse");
    EXPECT_EQ (processor.leftHandedMouse, ! leftHanded);
    EXPECT_EQ (sharedFile()->getIntAttribute ("ZV-LHMouse", -1), leftHanded ? 0 : 1);
    EXPECT_EQ (sharedFile()->getIntAttribute ("ZV-pn1", -1), 1);   // the other key kept
}

TEST_F (OptionsMenuTest, BrightnessContrastAndWindowSizeAreSaved)
{
    pick ("+15%");   // the first one found is in the brightness submenu
    EXPECT_FLOAT_EQ (processor.brightness, 0.15f);
    EXPECT_NEAR (productFile()->getDoubleAttribute ("Brightness"), 0.15, 1.0e-6);

    pick ("125%");
    // 1030 * 1.25 is 1287.5, truncated to 1287.
    EXPECT_EQ (editor->getWidth(), 1287);
    EXPECT_NEAR (productFile()->getDoubleAttribute ("WindowSize"), 1287.0 / 1030.0, 1.0e-6);   // the editor rescales from its width

    struct Case { double scale; const char* ticked; };
    const Case cases[] = { { 0.99, "100%" }, { 1.01, "100%" }, { 1.02, "125%" }, { 0.5, "75%" } };
    for (const auto& c : cases)
    {
        // Set directly, without resizing the editor, to try scales between the named sizes.
        // Exactly one size is ticked for each: 1.01 still counts as 100%, while 1.02 already ticks
        // 125%.
        processor.windowScale = c.scale;
        for (auto* size : { "75%", "100%", "125%" })
            EXPECT_EQ (ticked (size), juce::String (size) == c.ticked) << c.scale << " " << size;
    }
}

TEST_F (OptionsMenuTest, ResettingTheBanksFolderSavesTellsAndRescans)
{
    processor.customBanksPath = root.documents().getChildFile ("elsewhere").getFullPathName();
    // Saved first, so the file holds a custom path that the reset has to replace on disk as well
    // as in memory.
    processor.saveGlobalSettings();

    pick ("Reset the banks folder to the default");

    EXPECT_TRUE (processor.customBanksPath.isEmpty());
    EXPECT_EQ (productFile()->getStringAttribute ("CustomSamplesPath"), "");
    EXPECT_EQ (told, juce::StringArray ("Banks Folder reset!: The Banks Folder has been reset to default."));
    EXPECT_TRUE (window->isBankListPending());
}

TEST_F (OptionsMenuTest, AChosenBanksFolderIsSavedAndACancelledOneChangesNothing)
{
    // An empty File is what a cancelled JUCE file chooser returns.
    window->customBanksFolderChosen (juce::File());
    EXPECT_TRUE (told.isEmpty());
    EXPECT_FALSE (window->isBankListPending());

    const auto folder = root.documents().getChildFile ("My Banks");
    ASSERT_TRUE (folder.createDirectory());
    window->customBanksFolderChosen (folder);

    EXPECT_EQ (processor.customBanksPath, folder.getFullPathName());
    // Compares only the beginning, so the saved text may carry something after the folder's path.
    EXPECT_TRUE (productFile()->getStringAttribute ("CustomSamplesPath").startsWith (folder.getFullPathName()));
    // Also shows that the cancelled choice left no message, as the list holds exactly one entry.
    EXPECT_EQ (told, juce::StringArray ("Custom Banks Folder saved!: The Custom Banks Folder has been saved."));
    EXPECT_TRUE (window->isBankListPending());
}

TEST_F (OptionsMenuTest, OpeningTheBanksFolderOpensAnExistingFolderOnly)
{
    pick ("Open the banks folder");
    ASSERT_EQ (opened.size(), 1);
    // The arguments were joined with a bar and the path comes last, so the end of the string is
    // compared. Passing the folder through juce::File brings both sides to the same form of path.
    EXPECT_TRUE (opened[0].endsWith (juce::File (processor.settings.samplesFolder()).getFullPathName()));

    // A custom folder that has gone away opens nothing.
    processor.customBanksPath = root.documents().getChildFile ("gone").getFullPathName();
    processor.saveGlobalSettings();
    // Emptied so that the first launch is not counted against the missing folder.
    opened.clear();
    pick ("Open the banks folder");
    EXPECT_TRUE (opened.isEmpty());
}

TEST_F (OptionsMenuTest, OutputSaturationSwitches)
{
    const bool before = processor.outputSaturation.load();
    pick ("Output saturation");
    EXPECT_EQ (processor.outputSaturation.load(), ! before);
}

} // namespace mivex::test
