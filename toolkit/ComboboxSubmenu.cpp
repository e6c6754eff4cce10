/*
 * Builds a nested popup menu from the preset files on disk and keeps one of them current. A scan
 * numbers the presets from 1 in the order it adds them and stores each path at its id minus 1, so
 * the menu, presetPaths and itemCount have to be refilled together. Menu choices and the previous
 * and next steps meet in selectPreset, which rescans the folder, shows the name and then sends a
 * change message; a listener can read the path with getCurrentPresetPath.
 */
#include "toolkit/ComboboxSubmenu.h"

namespace vantle
{
namespace
{
    void sortByFileName (juce::Array<juce::File>& files)
    {
        struct ByFileName
        {
            static int compareElements (const juce::File& a, const juce::File& b)
            {
                return a.getFileName().compareNatural (b.getFileName());
            }
        } comparator;
        // The natural comparison puts "Pad 2" before "Pad 10"; true keeps files with equal names
        // in the order they were found.
        files.sort (comparator, true);
    }
}

ComboboxSubmenu::ComboboxSubmenu (const juce::String& productName, const juce::String& makerName)
    : settings (productName, makerName)
{
    nameLabel.setColour (juce::Label::textColourId, juce::Colour (0xffd2d2d2));
    nameLabel.setFont (juce::Font (14.0f, juce::Font::plain));
    nameLabel.setJustificationType (juce::Justification::centred);
    nameLabel.setInterceptsMouseClicks (false, false);
    addAndMakeVisible (nameLabel);
    menu.setLookAndFeel (&getLookAndFeel());
    setMouseCursor (juce::MouseCursor::PointingHandCursor);
}

ComboboxSubmenu::~ComboboxSubmenu() = default;

void ComboboxSubmenu::setMenuLookAndFeel (juce::LookAndFeel* menuLookAndFeel)
{
    if (&nameLabel.getLookAndFeel() != menuLookAndFeel)
        nameLabel.setLookAndFeel (menuLookAndFeel);
    menu.setLookAndFeel (menuLookAndFeel);
}

void ComboboxSubmenu::lookAndFeelChanged() { menu.setLookAndFeel (&getLookAndFeel()); }

void ComboboxSubmenu::resized() { nameLabel.setBounds (getLocalBounds()); }

void ComboboxSubmenu::buildPresetMenu (bool deferred)
{
    if (deferred)
    {
        // -1 matches no item id, so getCurrentPresetPath returns an empty string. Another deferred
        // call starts the second over, so a burst of calls ends in one scan.
        currentItem = -1;
        startTimer (1000);
        return;
    }

    menu.clear();
    presetPaths.clear();
    // Ids start at 1 because the popup menu reports 0 when it is dismissed.
    itemCount = 1;

    const juce::File root (settings.presetsFolder());
    std::set<juce::String> visited;
    if (root.isDirectory())
    {
        // The root counts as visited, so a link back to it from below is not listed.
        visited.insert (root.getLinkedTarget().getFullPathName());
        scanPresetFolder (menu, root, 1, visited);
        addOwnPresets (menu, root);
    }

    menu.addSeparator();
    menu.addItem (openFolderItemId, "Open presets folder", true, false);
    menuBuilt = true;
}

void ComboboxSubmenu::timerCallback()
{
    // JUCE timers repeat until stopped; this one is to scan once.
    stopTimer();
    buildPresetMenu (false);
}

void ComboboxSubmenu::scanPresetFolder (juce::PopupMenu& target, const juce::File& folder, int depth, std::set<juce::String>& visited)
{
    if (depth > maxFolderDepth)
        return;

    auto subFolders = folder.findChildFiles (juce::File::findDirectories, false, "*");
    sortByFileName (subFolders);
    for (auto sub : subFolders)
    {
        const auto resolved = sub.getLinkedTarget();
        if (! resolved.isDirectory())
            continue;
        // A folder reached again (a link loop, or two links to one place) is listed once.
        if (! visited.insert (resolved.getFullPathName()).second)
            continue;

        juce::PopupMenu subMenu;
        scanPresetFolder (subMenu, resolved, depth + 1, visited);
        addOwnPresets (subMenu, resolved);
        target.addSubMenu (resolved.getFileName(), subMenu);
    }
}

// Runs after the subfolders have taken their ids. With two presets in subfolder A and one in the
// root, A gets 1 and 2 and the root's preset gets 3, with its path at presetPaths[2].
void ComboboxSubmenu::addOwnPresets (juce::PopupMenu& target, const juce::File& folder)
{
    auto presets = folder.findChildFiles (juce::File::findFiles, false, "*.zvp");
    sortByFileName (presets);
    for (auto& preset : presets)
    {
        const int id = itemCount++;
        target.addItem (id, preset.getFileNameWithoutExtension(), true, id == currentItem);
        presetPaths.add (preset.getFullPathName());
    }
}

juce::String ComboboxSubmenu::getCurrentPresetPath() const
{
    if (currentItem >= 1 && currentItem < itemCount)
        return presetPaths[currentItem - 1];
    return {};
}

void ComboboxSubmenu::mouseDown (const juce::MouseEvent&)
{
    // The menu answers later, when this component may be gone; the safe pointer is then null and
    // the result is dropped.
    juce::Component::SafePointer<ComboboxSubmenu> safe (this);
    menu.showMenuAsync (juce::PopupMenu::Options()
                            .withTargetComponent (this)
                            .withMinimumWidth (getWidth())
                            .withMaximumNumColumns (2)
                            .withStandardItemHeight (24),
                        [safe] (int result)
                        {
                            if (safe != nullptr && result != 0)
                                safe->selectPreset (result);
                        });
}

void ComboboxSubmenu::selectPreset (int itemId)
{
    if (itemId == openFolderItemId)
    {
        if (revealFolder)
            revealFolder (juce::File (settings.presetsFolder()));
        return;
    }
    currentItem = itemId;
    // The path is read under the old numbering, before the rebuild renumbers the items;
    // showPresetName then finds the file's new id by its path.
    showPresetName (getCurrentPresetPath(), false, true);
    sendChangeMessage();
}

void ComboboxSubmenu::selectPreviousPreset()
{
    // From the first preset, or from 0 after Init, this wraps to the last: 3 when itemCount is 4.
    // With no presets it gives 0, hence an empty path.
    --currentItem;
    if (currentItem < 1)
        currentItem = itemCount - 1;
    selectPreset (currentItem);
}

void ComboboxSubmenu::selectNextPreset()
{
    ++currentItem;
    if (currentItem >= itemCount)
        currentItem = 1;
    selectPreset (currentItem);
}

void ComboboxSubmenu::showPresetName (const juce::String& path, bool showAsIs, bool rebuildFirst)
{
    if (rebuildFirst)
        buildPresetMenu (false);

    if (showAsIs)
    {
        nameLabel.setText (path, juce::dontSendNotification);
        return;
    }

    if (path == "Init")
    {
        // The built-in start preset is not a listed file: no item is current.
        nameLabel.setText ("Init", juce::dontSendNotification);
        currentItem = 0;
        if (! menuBuilt)
            buildPresetMenu (false);
        return;
    }

    // A menu never built is built before the look-up, so the first shown preset is selected.
    if (! menuBuilt)
        buildPresetMenu (false);

    // A path that is not absolute leaves file empty, so its name is shown but currentItem stays as
    // it was.
    const juce::File file = juce::File::isAbsolutePath (path) ? juce::File (path) : juce::File();
    const auto shown = file != juce::File() ? file.getFileNameWithoutExtension()
                                            : juce::File::createLegalFileName (path).upToLastOccurrenceOf (".", false, false);
    nameLabel.setText (path.isEmpty() ? juce::String() : (shown.isEmpty() ? path : shown), juce::dontSendNotification);

    if (file.existsAsFile())
    {
        // An existing file that is not in the list, such as one outside the presets folder, leaves
        // 0: no item is current.
        currentItem = 0;
        for (int i = 0; i < presetPaths.size(); ++i)
            if (juce::File (presetPaths[i]) == file)
            {
                currentItem = i + 1;
                break;
            }
    }
}

} // namespace vantle
