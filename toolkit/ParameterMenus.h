#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace vantle
{

/** The action messages the parameter widgets send to their window. */
namespace WidgetActions
{
    inline const char* const lockParameterUpdate = "LockParameterUpdate";
    inline const char* const lockParameterAll = "LockParameterAll";
    inline const char* const unlockParameterAll = "unLockParameterAll";
    inline const char* const midiLearning = "midiLearning";
    inline const char* const midiLearnCancel = "midiLearnCancel";
    inline const char* const removeMidiLearned = "removeMidiLearned";
}

/** The lock and MIDI-learn fields every parameter widget carries; the window reads and writes
    them directly. Message thread only. */
struct ParameterWidgetState
{
    bool lockable = false;
    bool locked = false;
    bool randomizerLockable = false;
    bool randomizerLock = false;
    bool midiLearnable = false;
    int midiLearnState = 0;             // 0 idle, 1 learning, 2 assigned
    int learnedController = -1;         // -1: none
    bool removeLearnedMark = false;
    int menuAnchor = 0;                 // 0 on the widget, 1 on its grandparent
    bool leftHandedMouse = false;
};

/** Building and showing the lock and MIDI-learn menus, shared by the knob, the button, the box
    and the product widgets. */
struct ParameterMenus
{
    /** Item ids of one widget family. */
    struct Ids
    {
        int lock, unlock, lockAll, unlockAll, learn, stopLearning, removeLearned;
    };

    static constexpr Ids knobAndButtonIds { 1, 2, 3, 4, 5, 6, 7 };
    static constexpr Ids boxIds { 5, 6, 7, 8, 9, 10, 11 };

    /** "Lock" with the open padlock or "Unlock" with the closed one, a separator, "Lock All",
        "Unlock All". The padlocks' black becomes the colour the widget finds for label text. */
    static void addLockItems (juce::PopupMenu&, const ParameterWidgetState&, const juce::Component& widget, const Ids&);

    /** "Learn...", or "Learning..." (disabled) and "Stop Learning", or "Remove CC(n)". */
    static void addLearnItems (juce::PopupMenu&, const ParameterWidgetState&, const Ids&);

    /** The menu of a button or a box: the lock items alone, or a "Parameter Lock" submenu before a
        "MIDI Learn" submenu when the widget can learn. */
    static void addLockAndLearnMenu (juce::PopupMenu&, const ParameterWidgetState&, const juce::Component& widget, const Ids&);

    /** Acts on a lock or learn item: setLocked for lock and unlock, the learn fields, and the action
        message the window expects. False for any other id. */
    static bool handleLockAndLearnResult (int result, ParameterWidgetState&, const Ids&,
                                          const std::function<void (bool)>& setLocked, juce::ActionBroadcaster&);

    /** The press's modifiers with the realtime button state, left and right exchanged for a
        left-handed user. */
    static juce::ModifierKeys pressModifiers (const juce::MouseEvent&, bool leftHanded);

    /** Shows the menu asynchronously at the mouse, anchored on target; the result reaches
        onResult only while owner still exists, and never for a dismissed menu (0). */
    /** The menu's result handler, bound to owner: it calls onResult with a non-zero result only
        while owner still exists. */
    static juce::ModalComponentManager::Callback* bindResult (juce::Component& owner, std::function<void (int)> onResult);

    static void show (juce::PopupMenu&, juce::Component& owner, juce::Component& target, int standardItemHeight,
                      std::function<void (int)> onResult);
};

} // namespace vantle
