#pragma once

#include "core/vantle/PluginSettings.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <set>

namespace vantle
{

/** The preset box of the top bar: a label with the current preset's name and, on a click, a menu
    of every preset file under the presets folder (one sub-menu per sub-folder) and a last item
    "Open presets folder". A selection updates the label and broadcasts a change message; the
    window loads getCurrentPresetPath. Ids are given depth-first: in every folder the presets of
    its sub-folders come before its own. "Init" is shown by name only and selects no item, so
    save and delete never target a listed preset while it shows. Sub-folders are followed
    through links, each resolved folder once, at most maxFolderDepth deep. Message thread only. */
class ComboboxSubmenu : public juce::Component,
                        public juce::ChangeBroadcaster,
                        private juce::Timer
{
public:
    enum : int { openFolderItemId = 99999 };   // the menu's last item, after the presets' ids 1, 2, ...
    static constexpr int maxFolderDepth = 16;

    ComboboxSubmenu (const juce::String& productName = "MIVEX", const juce::String& makerName = "Zentavo");
    ~ComboboxSubmenu() override;

    void setMenuLookAndFeel (juce::LookAndFeel*);
    void showPresetName (const juce::String& path, bool showAsIs, bool rebuildFirst);
    void buildPresetMenu (bool deferred);
    juce::String getCurrentPresetPath() const;
    void selectPreset (int itemId);
    void selectPreviousPreset();
    void selectNextPreset();

    const juce::PopupMenu& getMenu() const noexcept { return menu; }
    const juce::StringArray& getPresetPaths() const noexcept { return presetPaths; }
    int getItemCount() const noexcept { return itemCount; }
    int getCurrentItem() const noexcept { return currentItem; }
    bool isMenuBuilt() const noexcept { return menuBuilt; }
    juce::String getShownName() const { return nameLabel.getText(); }

    /** What "Open presets folder" does; replaceable so tests need no file browser. */
    std::function<void (const juce::File&)> revealFolder = [] (const juce::File& f) { f.revealToUser(); };

    void mouseDown (const juce::MouseEvent&) override;
    void lookAndFeelChanged() override;
    void resized() override;

private:
    void timerCallback() override;
    void scanPresetFolder (juce::PopupMenu& target, const juce::File& folder, int depth, std::set<juce::String>& visited);
    void addOwnPresets (juce::PopupMenu& target, const juce::File& folder);

    juce::Label nameLabel;
    juce::PopupMenu menu;
    juce::StringArray presetPaths;
    int itemCount = 1;
    int currentItem = 0;
    bool menuBuilt = false;
    PluginSettings settings;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ComboboxSubmenu)
};

} // namespace vantle
