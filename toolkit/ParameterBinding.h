#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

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
    /** The MIDI-learn states. */
    enum LearnState { notLearning = 0, learning = 1, learned = 2 };

    bool lockable = false;
    bool locked = false;
    bool randomizerLockable = false;
    bool randomizerLock = false;
    bool midiLearnable = false;
    int midiLearnState = notLearning;
    int learnedController = -1;         // -1: none
    bool removeLearnedMark = false;
    int menuAnchor = 0;                 // 0 on the widget, 1 on its grandparent
    bool leftHandedMouse = false;
};

/** The items of the lock and MIDI-learn menus, in the order of their ids: a widget family numbers
    them on from its first id (1 for knobs, buttons and the product widgets, 5 for boxes). */
enum class MenuItem { lock, unlock, lockAll, unlockAll, learn, stopLearning, removeLearned, editValue };

/** Begins the parameter's change gesture, sets it with host notification and ends the gesture. */
void setWithGesture (juce::RangedAudioParameter& parameter, float normalisedValue);

/** A whole-number choice (a slider position, a band) snapped to the parameter's range and set
    inside a change gesture. */
void setChoiceWithGesture (juce::RangedAudioParameter& parameter, int index);

/** A choice parameter's index: its stored value rounded to the nearest whole number, counted
    from the start of its range. */
int choiceIndexOf (const juce::RangedAudioParameter& parameter);

/** Ties one widget to its parameter, in the shape of JUCE's SliderParameterAttachment: the change
    gestures the widget's edits are wrapped in, the refresh that shows the parameter in the widget
    without notification, and the widget's lock icon and its lock and MIDI-learn menu, which send
    the window its action messages. Every knob, button, box, stepped slider and the Pulse Start line
    has one. The lock and learn fields stay the widget's own (state); the binding works on them.
    Message thread only. */
class ParameterBinding
{
public:
    /** The widget families: which presses open their menu, what it offers and how it is laid out. */
    enum class Family { knob, button, box, dragLine, steppedSlider };

    ParameterBinding (Family, juce::Component& widget, juce::ActionBroadcaster& messages, ParameterWidgetState& state,
                      juce::ImageComponent& lockIcon, juce::PopupMenu& menu);

    //==============================================================================
    void setParameter (juce::RangedAudioParameter* newParameter) noexcept { parameter = newParameter; }
    juce::RangedAudioParameter* getParameter() const noexcept { return parameter; }

    /** The parameter's choice index (choiceIndexOf); 0 without a parameter. */
    int getChoiceIndex() const;

    // Gestures; each does nothing without a parameter.
    void beginGesture();
    void setValue (float normalisedValue);
    void endGesture();
    void setValueWithGesture (float normalisedValue);
    void setChoiceWithGesture (int index);

    /** How the widget shows its parameter without notification; force asks it to show it even
        while it is busy (a box's list open). */
    std::function<void (const juce::RangedAudioParameter&, bool force)> showParameter;

    /** Shows the parameter in the widget (the window's 55 ms refresh). */
    void refresh (bool force = false);

    //==============================================================================
    /** The icon into the widget's parent at the widget's (x + 2, y + 2), or into the widget itself
        at (2, 2) while it has no parent; 13 x 13, taking no clicks. */
    void addLockIconToParent();
    void placeLockIcon (int dx, int dy);

    /** A lockable widget takes the lock (and the randomizer lock); a button that is not lockable
        stays locked; a randomizer-lockable one takes the randomizer lock in any case. */
    void setLocked (bool shouldBeLocked);

    /** The icon is visible exactly when the widget is visible, lockable and locked. */
    void showLockIconWhenLocked();

    //==============================================================================
    int idOf (MenuItem item) const noexcept;

    /** The right button (the left one for a left-handed user), or ctrl where the family takes it;
        the realtime button state joins the event's. */
    bool isMenuPress (const juce::MouseEvent&) const;

    /** Whether the widget has anything to put in its menu. */
    bool offersMenu() const noexcept;

    bool opensMenuOn (const juce::MouseEvent& e) const { return isMenuPress (e) && offersMenu(); }

    /** Knobs: "Edit Value" is offered while editing is on, and chosen it calls open. */
    void offerValueEditing (const bool& editingIsOn, std::function<void()> open);

    /** Empties the menu and fills it as the state stands now. */
    void buildMenu();

    /** Builds the menu and shows it at the mouse, anchored on the widget (or its grandparent), in
        the widget's look as it is now; the result comes to handleMenuResult. */
    void showMenu();

    /** Acts on a chosen item and sends its action message; ignores any other id. */
    void handleMenuResult (int result);

    /** The window's learn refresh: the controller the MIDI-learn map holds for the parameter (-1
        for none). A new one sets the learn state; the menu is built again either way. */
    void showLearnedController (int controller);

    //==============================================================================
    /** The press's modifiers with the realtime button state, left and right exchanged for a
        left-handed user. */
    static juce::ModifierKeys pressModifiers (const juce::MouseEvent&, bool leftHanded);

    /** The menu's result handler, bound to owner: it calls onResult with a non-zero result only
        while owner still exists. */
    static juce::ModalComponentManager::Callback* bindResult (juce::Component& owner, std::function<void (int)> onResult);

private:
    struct Traits;
    const Traits& traits() const noexcept;

    void addLockItems (juce::PopupMenu&) const;
    void addLearnItems (juce::PopupMenu&) const;

    const Family family;
    juce::Component& widget;
    juce::ActionBroadcaster& messages;
    ParameterWidgetState& state;
    juce::ImageComponent& lockIcon;
    juce::PopupMenu& menu;
    juce::RangedAudioParameter* parameter = nullptr;   // not owned

    const bool* valueEditing = nullptr;
    std::function<void()> openValueEditing;

    JUCE_DECLARE_NON_COPYABLE (ParameterBinding)
};

} // namespace vantle
