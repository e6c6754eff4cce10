// The top bar: logo and product name with the logo menu, the preset area and the switches on the
// right; what its buttons do (presets, the randomizer, notifications), and the preset browser's
// announcements.
#include "editor/MivexPluginWindow.h"

#include "core/MivexProcessor.h"
#include "core/vantle/platform/DesktopTrash.h"
#include "editor/MakerLinks.h"
#include "editor/MivexEditor.h"
#include "editor/RandomizerDraws.h"
#include "news/NotificationsAction.h"
#include "toolkit/SharedData.h"
#include "toolkit/ToolkitArt.h"

namespace mivex
{
namespace
{
    // Window button pairs as the window keeps them: pressed image, then normal image.
    const char* const windowButtonStems[] = { "prevPreset", "nextPreset", "savePreset", "deletePreset",
                                              "randomizer", "notifications", "options", "bypass" };
    enum WindowButton { previousImages, nextImages, saveImages, deleteImages, randomizerImages,
                        notificationsImages, optionsImages, bypassImages };

    // Saving never proposes to overwrite a preset that came with the product: those live under
    // the factory folder, and a save of one lands in the user folder under the same name.
    const char* const userPresetFolder = "User";
    const char* const factoryPresetMarker = "/factory/";

    const juce::Colour topBoxFill (0xff232323), topBoxOutline (0xff0a0a0b), topBoxLowerEdge (0xff333535);
}

void MivexPluginWindow::loadImages()
{
    for (int pair = 0; pair < 8; ++pair)
    {
        const juce::String stem (windowButtonStems[pair]);
        windowButtonImages[2 * pair] = vantle::ToolkitArt::loadImage ((stem + "Pressed.png").toRawUTF8());
        windowButtonImages[2 * pair + 1] = vantle::ToolkitArt::loadImage ((stem + "Normal.png").toRawUTF8());
    }

    rescanImages[0] = vantle::ToolkitArt::loadImage ("rescanPressed.png");
    rescanImages[1] = vantle::ToolkitArt::loadImage ("rescanNormal.png");
}

void MivexPluginWindow::buildTopBar()
{
    // The panels' set-up, which always follows, fills the lists again.
    knobs.clear();
    buttons.clear();
    boxes.clear();

    buildBackgroundAndLogo();
    buildPresetArea();
    buildNotificationsOptionsAndBypass();
    buildLogoMenu();
}

void MivexPluginWindow::buildBackgroundAndLogo()
{
    const auto skin = processor.sharedData != nullptr ? processor.sharedData->getImages() : nullptr;

    // Background behind everything, drawn at half its pixel size.
    if (skin != nullptr)
        backgroundPicture.setImage (skin->backgroundImage, juce::RectanglePlacement::stretchToFit);
    backgroundPicture.setBounds (0, 0, width, height);
    backgroundPicture.setInterceptsMouseClicks (false, false);
    addAndMakeVisible (backgroundPicture);
    backgroundPicture.toBack();

    // Logo and product name; the logo area button over both opens the logo menu.
    if (logoDrawable != nullptr)
        removeChildComponent (logoDrawable.get());
    logoDrawable = vantle::ToolkitArt::loadDrawable ("logo.svg", juce::Colour (0xffd2d2d2));
    if (logoDrawable != nullptr)
    {
        addAndMakeVisible (*logoDrawable);
        logoDrawable->setInterceptsMouseClicks (false, false);
        logoDrawable->setTransformToFit ({ 5.0f, 5.0f, 35.0f, 35.0f }, juce::RectanglePlacement::centred);
    }

    productLabel.setName ("pluginName");
    productLabel.setText ("MIVEX", juce::dontSendNotification);
    productLabel.setBounds (37, 0, 150, 46);
    productLabel.setJustificationType (juce::Justification::centredLeft);
    productLabel.setInterceptsMouseClicks (false, false);
    productLabel.setColour (juce::Label::textColourId, juce::Colour (0xffd2d2d2));
    addAndMakeVisible (productLabel);

    logoButton.setBounds (0, 0, 230, 46);
    logoButton.setMouseCursor (juce::MouseCursor::PointingHandCursor);
    logoButton.onClick = [this] { showLogoMenu(); };
    addAndMakeVisible (logoButton);
}

void MivexPluginWindow::setUpTopButton (vantle::VantleButton& button, int imagePair, int x, int y, const char* name,
                                        std::function<void()> onClick)
{
    button.setUpUnbound (windowButtonImages[2 * imagePair + 1], windowButtonImages[2 * imagePair], x, y, this);
    button.setImageScale (2);
    button.setName (name);
    button.onClick = std::move (onClick);
    addAndMakeVisible (button);
}

void MivexPluginWindow::buildPresetArea()
{
    presetPanel.setBounds (353, 8, 322, 29);
    presetPanel.setColours (topBoxOutline, topBoxLowerEdge.withAlpha (0.7f), topBoxFill);
    presetPanel.setInterceptsMouseClicks (false, false);
    addAndMakeVisible (presetPanel);
    presetPanel.repaint();

    setUpTopButton (previousButton, previousImages, 355, 9, "Prev Preset", [this] { presetBrowser.selectPreviousPreset(); });
    setUpTopButton (nextButton, nextImages, 355, 23, "Next Preset", [this] { presetBrowser.selectNextPreset(); });

    presetBrowser.setBounds (nextButton.getRight(), 9, 202, 25);
    presetBrowser.removeChangeListener (this);
    presetBrowser.addChangeListener (this);
    presetBrowser.showPresetName (processor.presetPath, false, false);
    presetBrowser.setName ("Preset Box");
    presetBrowser.setMenuLookAndFeel (processor.lookAndFeel.get());
    addAndMakeVisible (presetBrowser);

    const int browserRight = presetBrowser.getRight();
    setUpTopButton (saveButton, saveImages, browserRight + 1, 9, "Save Preset", [this] { savePreset(); });
    setUpTopButton (deleteButton, deleteImages, browserRight + 33, 9, "Delete Preset", [this] { confirmDeletePreset(); });
    setUpTopButton (randomizerButton, randomizerImages, browserRight + 65, 9, "Randomizer", [this] { randomizeParameters(); });
}

void MivexPluginWindow::buildNotificationsOptionsAndBypass()
{
    rightPanel.setBounds (917, 8, 92, 29);
    rightPanel.setColours (topBoxOutline, topBoxLowerEdge.withAlpha (0.7f), topBoxFill);
    rightPanel.setInterceptsMouseClicks (false, false);
    addAndMakeVisible (rightPanel);

    setUpTopButton (notificationsButton, notificationsImages, 922, 12, "Notifications", [this] { showNotifications(); });
    notificationsButton.setClickingTogglesState (true);

    unreadBadge.cornerSize = 1;
    unreadBadge.fillColour = juce::Colour (0xffe74f47);
    unreadBadge.textColour = juce::Colour (0xfff2f2f2);
    unreadBadge.setInterceptsMouseClicks (false, false);
    unreadBadge.setBounds (notificationsButton.getX() + 12, notificationsButton.getY() - 3, 11, 16);
    // News can arrive while the editor is open: the badge follows the service's unread flag.
    unreadBadge.follow ([this] { return processor.notifications.hasUnreadNews() ? 1 : 0; });
    addAndMakeVisible (unreadBadge);
    unreadBadge.repaint();

    notificationWindow.setAnchor (notificationsButton.getX() + 19, notificationsButton.getY() + 3);
    notificationWindow.resized();

    setUpTopButton (optionsButton, optionsImages, 952, 12, "Options", [this] { showOptionsMenu(); });

    buttons.add (&bypassButton);
    bypassButton.setUp (processor.params.bypass, windowButtonImages[2 * bypassImages + 1], windowButtonImages[2 * bypassImages], 982, 12);
    // Never locked by the user, always kept by the randomizer and by "Lock All".
    bypassButton.setLockable (false);
    bypassButton.setLocked (true);
    bypassButton.getLockIcon().setVisible (false);
    bypassButton.setImageScale (2);
    bypassButton.setName ("Bypass");
    addAndMakeVisible (bypassButton);
}

void MivexPluginWindow::buildLogoMenu()
{
    // The web site, then the maker's pages elsewhere.
    logoMenu.clear();
    const juce::Colour iconColour (0xff202020);
    logoMenu.addItem (juce::PopupMenu::Item (makerLinks::webSiteText)
                          .setImage (vantle::ToolkitArt::loadDrawable ("logo.svg", iconColour))
                          .setAction ([] { juce::URL (makerLinks::webSite).launchInDefaultBrowser(); }));
    logoMenu.addSeparator();

    struct Service { const char* text; const char* icon; const char* address; };
    const Service services[] = {
        { "Join our Discord server", "serviceChat.svg", makerLinks::discord },
        { "Follow us on Instagram", "serviceCamera.svg", makerLinks::instagram },
        { "Follow us on Bluesky", "serviceCloud.svg", makerLinks::bluesky },
        { "Follow us on Facebook", "serviceFriends.svg", makerLinks::facebook },
        { "Watch us on Youtube", "servicePlay.svg", makerLinks::youtube },
    };

    for (const auto& service : services)
    {
        const juce::String address (service.address);
        logoMenu.addItem (juce::PopupMenu::Item (service.text)
                              .setImage (vantle::ToolkitArt::loadDrawable (service.icon, iconColour))
                              .setAction ([address] { juce::URL (address).launchInDefaultBrowser(); }));
    }
}

void MivexPluginWindow::refreshTopBar()
{
    notificationsButton.setToggleState (notificationWindow.isVisible(), juce::dontSendNotification);
}

void MivexPluginWindow::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    // The processor and the routing strip broadcast too; only the preset browser is acted on.
    if (source != &presetBrowser)
        return;

    processor.loadPresetFile (presetBrowser.getCurrentPresetPath());

    refreshListedWidgets();
    routingWindow.syncOrderFromProcessor (RoutingWindow::presetLoadMs);
}

//==============================================================================
void MivexPluginWindow::showLogoMenu()
{
    logoMenu.showMenuAsync (juce::PopupMenu::Options().withTargetComponent (&logoButton).withStandardItemHeight (24));
}

void MivexPluginWindow::showNotifications()
{
    vantle::showNotificationsOf (processor.notifications, settings, notificationWindow, unreadBadge);
}

juce::File MivexPluginWindow::proposedPresetFile() const
{
    const juce::String current = presetBrowser.getCurrentPresetPath();
    const juce::File currentFile (juce::File::isAbsolutePath (current) ? current : juce::String());
    const auto fileName = currentFile.getFileName();

    const auto proposed = juce::File (processor.settings.presetsFolder()).getChildFile (userPresetFolder).getChildFile (fileName);

    if (! current.toLowerCase().replaceCharacter ('\\', '/').contains (factoryPresetMarker) && currentFile.existsAsFile())
        return currentFile;

    return proposed;
}

void MivexPluginWindow::savePreset()
{
    // The chooser opens in the user folder even before the first preset is saved there; without
    // it JUCE would take the folder's name for the file's.
    juce::File (processor.settings.presetsFolder()).getChildFile (userPresetFolder).createDirectory();
    launchFileChooser (std::make_unique<juce::FileChooser> ("Save the preset", proposedPresetFile(), "*.zvp"),
                       juce::FileBrowserComponent::saveMode | juce::FileBrowserComponent::canSelectFiles
                           | juce::FileBrowserComponent::warnAboutOverwriting,
                       &MivexPluginWindow::presetSaveChosen);
}

void MivexPluginWindow::presetSaveChosen (const juce::File& chosen)
{
    if (chosen == juce::File())
        return;

    // A name typed without its extension is still a preset the browser lists.
    const auto file = chosen.hasFileExtension ("zvp") ? chosen : chosen.withFileExtension ("zvp");
    const auto error = processor.savePresetFile (file);

    if (error.isNotEmpty())
    {
        tellUser ("The preset was not saved", error);
        return;
    }

    presetBrowser.showPresetName (file.getFullPathName(), false, true);
    processor.presetPath = file.getFullPathName();
}

void MivexPluginWindow::confirmDeletePreset()
{
    const juce::File current (presetBrowser.getCurrentPresetPath());
    const auto question = "Do you really want to delete the preset " + current.getFileNameWithoutExtension() + "?";

    // The box may outlive the window (on Linux it is a window of its own): its answer reaches the
    // window only while the window exists.
    juce::Component::SafePointer<MivexPluginWindow> self (this);
    askUser ("Delete Preset", question, [self] (int result)
    {
        if (auto* window = self.getComponent())
            window->deletePresetConfirmed (result);
    });
}

void MivexPluginWindow::deletePresetConfirmed (int result)
{
    if (result == 0)
        return;

    const auto path = presetBrowser.getCurrentPresetPath();
    if (juce::File::isAbsolutePath (path) && juce::File (path).existsAsFile())
    {
        const auto error = vantle::platform::moveToTrash (juce::File (path));
        if (error.isNotEmpty())
            tellUser ("The preset was not deleted", error + "\nThe preset file was kept.");
    }

    presetBrowser.buildPresetMenu (false);
}

//==============================================================================
void MivexPluginWindow::randomizeParameters()
{
    auto& params = processor.params;

    for (auto* knob : knobs)
    {
        if (knob->state.randomizerLock || knob->getParameter() == nullptr)
            continue;

        knob->setValue (randomizerDraws::anyKnob (random), juce::sendNotificationSync);
        knob->updateValueLabel();
    }

    for (auto* knob : knobs)
    {
        if (knob->state.randomizerLock)
            continue;

        if (const auto value = randomizerDraws::ownRange (params, knob->getParameter(), random))
        {
            knob->setValue (*value, juce::sendNotificationSync);
            knob->updateValueLabel();
        }
    }

    // Buttons: a locked one (every one that is not lockable counts as locked), and the switches
    // that start, stop and clock the sequencer or bypass the plug-in, keep their state.
    for (auto* button : buttons)
    {
        if (button->state.locked || ! randomizerDraws::buttonTakesPart (params, button->getParameter()))
            continue;

        button->setToggleState (random.nextBool(), juce::sendNotificationSync);
    }

    for (auto* box : boxes)
    {
        if (box->state.randomizerLock)
            continue;

        int bankItems = 0;
        for (int i = 0; i < box->getNumItems(); ++i)
            if (box->getItemId (i) != vantle::VantleBox::extraItemId)
                ++bankItems;

        const int index = randomizerDraws::bankItemIndex (bankItems, random);
        if (index >= 0)
            box->setSelectedItemIndex (index, juce::sendNotificationSync);
    }

    updateButtonLabelColours (true);
    updatePulseWaveform (true);
    updateNoiseEnvelopeView (true);
}

} // namespace mivex
