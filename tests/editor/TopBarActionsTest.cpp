/*
 * Runs the window's preset and notification actions and checks that the processor, the preset
 * browser and the files on disk agree afterwards. Presets are real files below the folder named in
 * the settings. The fixture stands in for the message boxes: told collects what the window
 * reports, asked the questions it puts, and pendingAnswer holds the reply to the open question,
 * called with 1 for OK and 0 for cancel. Tests that step or delete write their files first, then
 * build the browser's menu, then show the preset to act on.
 */
#include "editor/WindowTestSupport.h"

#include "tools/hosting/TemporaryHome.h"

namespace mivex::test
{
namespace
{
    class TopBarActionsTest : public WindowFixture
    {
    protected:
        juce::File presets() const { return juce::File (processor->settings.presetsFolder()); }

        /** A preset file with Echo Mix at a given value, written by the processor itself. */
        juce::File writePreset (const juce::String& relativePath, float echoMix)
        {
            // The file takes the processor's current parameters, so Echo Mix is set before saving
            // and stays at that value afterwards. A later check of Echo Mix means something only
            // once another value has been loaded.
            processor->params.echoMix->setValueNotifyingHost (echoMix);
            const auto file = presets().getChildFile (relativePath);
            file.getParentDirectory().createDirectory();
            // An empty result means success. EXPECT is used because a GoogleTest ASSERT can't
            // stand in a function that returns a value.
            EXPECT_TRUE (processor->savePresetFile (file).isEmpty());
            return file;
        }
    };
}

TEST_F (TopBarActionsTest, SavingWritesTheChosenFileAndShowsIt)
{
    const auto file = presets().getChildFile ("User/Bright Loop.zvp");
    file.getParentDirectory().createDirectory();
    processor->params.echoMix->setValueNotifyingHost (0.375f);

    // Called directly with the chosen file, so no file dialog has to be opened.
    window->presetSaveChosen (file);

    ASSERT_TRUE (file.existsAsFile());
    EXPECT_EQ (processor->presetPath, file.getFullPathName());
    EXPECT_EQ (window->getPresetBrowser().getCurrentPresetPath(), file.getFullPathName());
    EXPECT_TRUE (told.isEmpty());

    // What was saved loads back.
    processor->params.echoMix->setValueNotifyingHost (0.9f);
    processor->loadPresetFile (file.getFullPathName());
    // Echo Mix was moved to 0.9 in between, so 0.375 can only have come from the file.
    EXPECT_NEAR (processor->params.echoMix->getValue(), 0.375f, 1.0e-6f);
}

TEST_F (TopBarActionsTest, ANameTypedWithoutItsExtensionIsSavedAsAPreset)
{
    const auto typed = presets().getChildFile ("User/Groove");
    typed.getParentDirectory().createDirectory();

    window->presetSaveChosen (typed);

    const auto saved = presets().getChildFile ("User/Groove.zvp");
    EXPECT_TRUE (saved.existsAsFile());
    // The extension is added before writing, so no second file with the bare name may be left
    // behind.
    EXPECT_FALSE (typed.exists());
    EXPECT_EQ (processor->presetPath, saved.getFullPathName());
}

TEST_F (TopBarActionsTest, AFailedSaveIsReportedAndChangesNothing)
{
    const auto before = processor->presetPath;
    // A plain file where a folder would be needed: nothing can be created below it, so the save is
    // bound to fail.
    const auto blocker = root.documents().getChildFile ("a file");
    ASSERT_TRUE (blocker.replaceWithText ("x"));

    window->presetSaveChosen (blocker.getChildFile ("inside a file.zvp"));

    ASSERT_EQ (told.size(), 1);
    EXPECT_EQ (processor->presetPath, before);

    // Emptied so that the last check sees what the cancelled save reports, and not the failure
    // from before.
    told.clear();
    window->presetSaveChosen (juce::File());   // cancelled
    EXPECT_TRUE (told.isEmpty());
}

TEST_F (TopBarActionsTest, SaveOffersTheLoadedPresetButNeverAFactoryOne)
{
    const auto own = writePreset ("Mine/Groove.zvp", 0.2f);
    window->getPresetBrowser().showPresetName (own.getFullPathName(), false, true);
    // The user's own preset is offered at its own path, so saving again overwrites it.
    EXPECT_EQ (window->proposedPresetFile(), own);

    const auto factory = writePreset ("Factory/Basics/Start.zvp", 0.3f);
    window->getPresetBrowser().showPresetName (factory.getFullPathName(), false, true);
    // For a factory preset the file name is kept and the folders are replaced:
    // Factory/Basics/Start.zvp is offered as User/Start.zvp.
    EXPECT_EQ (window->proposedPresetFile(), presets().getChildFile ("User/Start.zvp"));
}

TEST_F (TopBarActionsTest, PresetSteppingLoadsTheNextAndPreviousFiles)
{
    // Each file gets its own Echo Mix, so the value shows which one was really loaded, besides the
    // path.
    writePreset ("A.zvp", 0.1f);
    writePreset ("B.zvp", 0.5f);
    writePreset ("C.zvp", 0.8f);

    auto& browser = window->getPresetBrowser();
    // Built after the files are written, so that the menu can list them and stepping has an order
    // to follow.
    browser.buildPresetMenu (false);
    browser.showPresetName (presets().getChildFile ("A.zvp").getFullPathName(), false, false);

    browser.selectNextPreset();
    // The message loop has to run before the result is checked.
    runMessages (50);
    EXPECT_EQ (juce::File (processor->presetPath).getFileName(), "B.zvp");
    EXPECT_NEAR (processor->params.echoMix->getValue(), 0.5f, 1.0e-6f);

    browser.selectNextPreset();
    runMessages (50);
    EXPECT_NEAR (processor->params.echoMix->getValue(), 0.8f, 1.0e-6f);

    browser.selectPreviousPreset();
    runMessages (50);
    // One step back from C gives B, not A: the browser moves from where the last step ended.
    EXPECT_EQ (juce::File (processor->presetPath).getFileName(), "B.zvp");
}

TEST_F (TopBarActionsTest, DeleteMovesTheFileToTheTrashOnlyOnOk)
{
    // A fresh account: no trash folder yet.
    hosting::TemporaryHome home;
    ASSERT_TRUE (home.isValid());
    // The home trash folder that Linux desktops use by default, here inside the temporary home and
    // not the real one.
    const juce::File trash (juce::String (home.folder.string()) + "/.local/share/Trash/files");
    ASSERT_FALSE (trash.exists());

    const auto file = writePreset ("Doomed.zvp", 0.4f);
    window->getPresetBrowser().buildPresetMenu (false);
    window->getPresetBrowser().showPresetName (file.getFullPathName(), false, false);

    window->confirmDeletePreset();
    ASSERT_EQ (asked.size(), 1);
    // The question names the preset without its extension.
    EXPECT_TRUE (asked[0].endsWith ("Doomed?"));
    // Cancel: the file stays, and the question can be put again.
    pendingAnswer (0);
    EXPECT_TRUE (file.existsAsFile());

    window->confirmDeletePreset();
    pendingAnswer (1);
    EXPECT_FALSE (file.existsAsFile());
    EXPECT_TRUE (trash.getChildFile ("Doomed.zvp").existsAsFile());
    // A trashed file has two parts, the file itself in "files" and a record of the same name plus
    // ".trashinfo" in "info", which a desktop needs to restore it.
    EXPECT_TRUE (trash.getSiblingFile ("info").getChildFile ("Doomed.zvp.trashinfo").existsAsFile());
    EXPECT_FALSE (window->getPresetBrowser().getPresetPaths().contains (file.getFullPathName()));
    EXPECT_TRUE (told.isEmpty());
}

TEST_F (TopBarActionsTest, ADeleteTheTrashRefusesIsReportedAndKeepsThePreset)
{
    hosting::TemporaryHome home;
    ASSERT_TRUE (home.isValid());
    const juce::File share (juce::String (home.folder.string()) + "/.local/share");
    ASSERT_TRUE (share.createDirectory());
    // With a file in place of the Trash folder, no folder can be made below it, so the move must
    // fail.
    ASSERT_TRUE (share.getChildFile ("Trash").replaceWithText ("a file where the trash should be"));

    const auto file = writePreset ("Kept.zvp", 0.4f);
    window->getPresetBrowser().buildPresetMenu (false);
    window->getPresetBrowser().showPresetName (file.getFullPathName(), false, false);

    window->confirmDeletePreset();
    pendingAnswer (1);

    EXPECT_TRUE (file.existsAsFile());
    ASSERT_EQ (told.size(), 1);
    EXPECT_TRUE (told[0].startsWith ("The preset was not deleted")) << told[0];
    // The list must keep the preset too, since its file is still there.
    EXPECT_TRUE (window->getPresetBrowser().getPresetPaths().contains (file.getFullPathName()));
}

TEST_F (TopBarActionsTest, AnAnswerArrivingAfterTheEditorClosedDoesNothing)
{
    // The question box is a window of its own: it can be answered after the editor is gone.
    const auto file = writePreset ("Survivor.zvp", 0.4f);
    window->getPresetBrowser().buildPresetMenu (false);
    window->getPresetBrowser().showPresetName (file.getFullPathName(), false, false);

    window->confirmDeletePreset();
    // Moved out of the fixture so that the test holds the reply itself while the editor is
    // destroyed.
    auto answer = std::move (pendingAnswer);
    editor.reset();

    // OK is answered, yet the file must stay. The reply also has to notice that its window is gone
    // before it uses it.
    answer (1);
    EXPECT_TRUE (file.existsAsFile());
}

} // namespace mivex::test

namespace mivex::test
{

TEST_F (TopBarActionsTest, NotificationsWithNoNewsShowOnePlaceholderAndClearTheBadge)
{
    // Gives the badge something to clear, otherwise the zero below would prove nothing.
    window->getUnreadBadge().setCount (1);

    window->showNotifications();

    EXPECT_TRUE (window->getNotificationWindow().isVisible());
    // With no news, the one entry is the placeholder.
    EXPECT_EQ (window->getNotificationWindow().list.getNumEntries(), 1);
    EXPECT_EQ (window->getUnreadBadge().getCount(), 0);
    EXPECT_FALSE (processor->notifications.hasUnreadNews());

    // The button shows whether the window is open.
    window->refreshFromProcessor();
    // A refresh must leave an open notification window open.
    EXPECT_TRUE (window->getNotificationWindow().isVisible());
}

} // namespace mivex::test
