/*
 * Builds, opens and answers a lock and MIDI-learn menu for a widget that brings its own state,
 * item ids and lock function. addLockAndLearnMenu fills the menu, show opens it and returns at
 * once, and bindResult later passes on a choice if the owner still exists. The caller's handler
 * can give that result to handleLockAndLearnResult, which updates the state and sends the action
 * message. Filling and answering must use the same ids, and none may be 0, which counts as no
 * choice.
 */
#include "toolkit/ParameterMenus.h"

#include "toolkit/ToolkitArt.h"

namespace vantle
{

void ParameterMenus::addLockItems (juce::PopupMenu& menu, const ParameterWidgetState& state, const juce::Component& widget,
                                   const Ids& ids)
{
    // Both padlocks are parsed each time; the one showing the current state goes with the entry.
    const auto ink = widget.findColour (juce::Label::textColourId, false);
    auto closed = ToolkitArt::loadDrawable ("padlockClosed.svg", ink);
    auto open = ToolkitArt::loadDrawable ("padlockOpen.svg", ink);

    juce::PopupMenu::Item item;
    if (state.locked)
    {
        item.itemID = ids.unlock;
        item.text = "Unlock";
        // The closed padlock stands beside "Unlock": the picture shows the present state, the text
        // the action.
        item.image = std::move (closed);
    }
    else
    {
        item.itemID = ids.lock;
        item.text = "Lock";
        item.image = std::move (open);
    }
    menu.addItem (std::move (item));
    menu.addSeparator();
    menu.addItem (ids.lockAll, "Lock All");
    menu.addItem (ids.unlockAll, "Unlock All");
}

void ParameterMenus::addLearnItems (juce::PopupMenu& menu, const ParameterWidgetState& state, const Ids& ids)
{
    switch (state.midiLearnState)
    {
        // 1 is learning and 2 learned, as in ParameterWidgetState::LearnState; any other value is
        // offered "Learn...".
        case 1:
            menu.addItem (ids.learn, "Learning...", false);
            menu.addItem (ids.stopLearning, "Stop Learning");
            break;
        case 2:
            menu.addItem (ids.removeLearned, "Remove CC(" + juce::String (state.learnedController) + ")");
            break;
        default:
            menu.addItem (ids.learn, "Learn...");
            break;
    }
}

juce::ModifierKeys ParameterMenus::pressModifiers (const juce::MouseEvent& e, bool leftHanded)
{
    // The realtime state joins the event's, so presses synthesised by tests count as well.
    int flags = e.mods.getRawFlags() | juce::ModifierKeys::getCurrentModifiersRealtime().getRawFlags();
    if (leftHanded)
    {
        // Both flags are read before they are cleared; otherwise the exchange would lose the
        // button that was pressed.
        const bool left = (flags & juce::ModifierKeys::leftButtonModifier) != 0;
        const bool right = (flags & juce::ModifierKeys::rightButtonModifier) != 0;
        flags &= ~(juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::rightButtonModifier);
        if (left) flags |= juce::ModifierKeys::rightButtonModifier;
        if (right) flags |= juce::ModifierKeys::leftButtonModifier;
    }
    return juce::ModifierKeys (flags);
}

void ParameterMenus::show (juce::PopupMenu& menu, juce::Component& owner, juce::Component& target,
                           int standardItemHeight, std::function<void (int)> onResult)
{
    // The widget's look as it is now: one set up before it had a parent took the framework's
    // default then, which would open the menu dark and on the desktop.
    menu.setLookAndFeel (&owner.getLookAndFeel());

    // The mouse position comes last because it replaces the target area that withTargetComponent
    // sets.
    auto options = juce::PopupMenu::Options().withTargetComponent (&target).withMousePosition();
    // 0 or less keeps the framework's own item height.
    if (standardItemHeight > 0)
        options = options.withStandardItemHeight (standardItemHeight);

    menu.showMenuAsync (options, bindResult (owner, std::move (onResult)));
}

juce::ModalComponentManager::Callback* ParameterMenus::bindResult (juce::Component& owner, std::function<void (int)> onResult)
{
    using Callback = std::shared_ptr<std::function<void (int)>>;
    // The shared pointer lets forComponent copy its extra value cheaply, and it keeps the handler
    // alive until the menu closes, long after this function has returned.
    return juce::ModalCallbackFunction::forComponent (
        +[] (int result, juce::Component* stillThere, Callback callback)
        {
            // forComponent hands over null once the component is deleted.
            if (result != 0 && stillThere != nullptr)
                (*callback) (result);
        },
        &owner, std::make_shared<std::function<void (int)>> (std::move (onResult)));
}

void ParameterMenus::addLockAndLearnMenu (juce::PopupMenu& menu, const ParameterWidgetState& state,
                                          const juce::Component& widget, const Ids& ids)
{
    // Items are appended and the menu is not cleared, so a caller that reuses a menu must empty it
    // first. A widget that is neither learnable nor lockable adds nothing.
    if (! state.midiLearnable)
    {
        if (state.lockable)
            addLockItems (menu, state, widget, ids);
        return;
    }
    if (state.lockable)
    {
        juce::PopupMenu lock;
        addLockItems (lock, state, widget, ids);
        menu.addSubMenu ("Parameter Lock", lock);
        menu.addSeparator();
    }
    juce::PopupMenu learn;
    addLearnItems (learn, state, ids);
    menu.addSubMenu ("MIDI Learn", learn);
    menu.addSeparator();
}

bool ParameterMenus::handleLockAndLearnResult (int result, ParameterWidgetState& state, const Ids& ids,
                                               const std::function<void (bool)>& setLocked, juce::ActionBroadcaster& widget)
{
    if (result == ids.lock || result == ids.unlock)
    {
        // One call serves both items, true for lock and false for unlock. setLocked must hold a
        // function, since calling an empty one throws. It runs before the message, so receivers
        // see the new state.
        setLocked (result == ids.lock);
        widget.sendActionMessage (WidgetActions::lockParameterUpdate);
    }
    else if (result == ids.lockAll)       widget.sendActionMessage (WidgetActions::lockParameterAll);
    else if (result == ids.unlockAll)     widget.sendActionMessage (WidgetActions::unlockParameterAll);
    else if (result == ids.learn)         { state.midiLearnState = 1; widget.sendActionMessage (WidgetActions::midiLearning); }
    else if (result == ids.stopLearning)  { state.midiLearnState = 0; widget.sendActionMessage (WidgetActions::midiLearnCancel); }
    else if (result == ids.removeLearned)
    {
        state.midiLearnState = 0;
        // Set together with the learn state and ahead of the message, so the receiver can find the
        // widget whose controller is to be removed.
        state.removeLearnedMark = true;
        widget.sendActionMessage (WidgetActions::removeMidiLearned);
    }
    else
    {
        // Not one of these ids: nothing was changed or sent, and the caller can try the result on
        // items of its own.
        return false;
    }
    return true;
}

} // namespace vantle
