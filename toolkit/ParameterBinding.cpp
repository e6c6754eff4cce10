/*
 * Carries a widget's edits to its parameter inside change gestures, and runs the widget's lock
 * icon and its lock and MIDI-learn menu. A table of traits per widget family decides item ids,
 * layout and which presses open the menu, so the methods share one code path. A menu press leads
 * through showMenu and buildMenu to an asynchronous result, which handleMenuResult turns into a
 * change of the shared state and an action message to the window. The binding keeps references to
 * the widget, icon, menu and state and owns none of them, so they must outlive it.
 */
#include "toolkit/ParameterBinding.h"

#include "toolkit/ToolkitArt.h"

namespace vantle
{

void setWithGesture (juce::RangedAudioParameter& parameter, float normalisedValue)
{
    // The host takes begin and end as one touch of the control, so the value has to be set between
    // them for automation recording to treat it as a single edit.
    parameter.beginChangeGesture();
    parameter.setValueNotifyingHost (normalisedValue);
    parameter.endChangeGesture();
}

void setChoiceWithGesture (juce::RangedAudioParameter& parameter, int index)
{
    const auto& range = parameter.getNormalisableRange();
    // Snapping first keeps an index beyond the range legal: in a range of 0 to 4 with step 1,
    // index 7 becomes 4 and is set as 1.0.
    setWithGesture (parameter, range.convertTo0to1 (range.snapToLegalValue ((float) index)));
}

int choiceIndexOf (const juce::RangedAudioParameter& parameter)
{
    const auto& range = parameter.getNormalisableRange();
    // Rounding absorbs the float error of the normalised value: in a linear range of 0 to 3, a
    // stored 0.34 converts to 1.02 and gives index 1.
    return juce::roundToInt (range.convertFrom0to1 (parameter.getValue()) - range.start);
}

//==============================================================================
/** What tells the families apart. */
struct ParameterBinding::Traits
{
    enum class Layout
    {
        learnThenLock,   // knob, Pulse Start line: "MIDI Learn" and "Parameter Lock" submenus
        lockThenLearn,   // button, box: the lock items alone, or "Parameter Lock" before "MIDI Learn"
        lockOnly         // stepped slider: a "Parameter" submenu of lock items without padlocks
    };

    // Added to the MenuItem's position to make the item's id. It must stay above 0, because
    // bindResult drops a result of 0 as a menu closed without a choice.
    int firstId;
    Layout layout;
    bool ctrlOpensMenu;
    bool learningAloneOffersMenu;          // a box that only learns shows no menu
    bool randomizerLockOffersMenu;
    int standardItemHeight;                // 0: the framework's
    bool notLockableMeansLocked;           // buttons: the randomizer and "Lock All" skip them
    bool lockIconToFront;                  // buttons' icons sit among their siblings, not on top
};

const ParameterBinding::Traits& ParameterBinding::traits() const noexcept
{
    using Layout = Traits::Layout;
    // The values follow the field order of Traits, so a field added or moved there must be matched
    // in all four rows.
    static const Traits knob    { 1, Layout::learnThenLock, false, true, true, 24, false, false };
    static const Traits button  { 1, Layout::lockThenLearn, true, true, false, 24, true, true };
    static const Traits box     { 5, Layout::lockThenLearn, true, false, false, 0, false, false };
    static const Traits slider  { 1, Layout::lockOnly, true, false, false, 24, false, false };

    switch (family)
    {
        case Family::knob:
        case Family::dragLine:      return knob;   // the Pulse Start line's menu is a knob's
        case Family::button:        return button;
        case Family::box:           return box;
        // The stepped slider leaves the switch and takes the return below, which also gives the
        // compiler a value on every path.
        case Family::steppedSlider: break;
    }
    return slider;
}

ParameterBinding::ParameterBinding (Family f, juce::Component& w, juce::ActionBroadcaster& m, ParameterWidgetState& s,
                                    juce::ImageComponent& icon, juce::PopupMenu& contextMenu)
    : family (f), widget (w), messages (m), state (s), lockIcon (icon), menu (contextMenu)
{
}

//==============================================================================
int ParameterBinding::getChoiceIndex() const
{
    return parameter != nullptr ? choiceIndexOf (*parameter) : 0;
}

void ParameterBinding::beginGesture()
{
    if (parameter != nullptr)
        parameter->beginChangeGesture();
}

void ParameterBinding::setValue (float normalisedValue)
{
    if (parameter != nullptr)
        parameter->setValueNotifyingHost (normalisedValue);
}

void ParameterBinding::endGesture()
{
    if (parameter != nullptr)
        parameter->endChangeGesture();
}

void ParameterBinding::setValueWithGesture (float normalisedValue)
{
    if (parameter != nullptr)
        setWithGesture (*parameter, normalisedValue);
}

void ParameterBinding::setChoiceWithGesture (int index)
{
    if (parameter != nullptr)
        vantle::setChoiceWithGesture (*parameter, index);
}

void ParameterBinding::refresh (bool force)
{
    if (parameter != nullptr && showParameter != nullptr)
        showParameter (*parameter, force);
}

//==============================================================================
void ParameterBinding::addLockIconToParent()
{
    if (auto* parent = widget.getParentComponent())
    {
        // Added without being made visible, since showLockIconWhenLocked decides that at the end.
        // As a sibling of the widget the icon needs bounds in the parent's coordinates.
        parent->addChildComponent (lockIcon);
        lockIcon.setBounds (widget.getX() + 2, widget.getY() + 2, 13, 13);
    }
    else
    {
        widget.addChildComponent (lockIcon);
        lockIcon.setBounds (2, 2, 13, 13);
    }
    showLockIconWhenLocked();
}

void ParameterBinding::placeLockIcon (int dx, int dy)
{
    // The icon's actual parent decides the coordinates. With the widget at (100, 40) and an offset
    // of (2, 2), an icon among the siblings goes to (102, 42); one still inside the widget goes to
    // (2, 2), even if the widget has gained a parent since.
    if (widget.getParentComponent() != nullptr && lockIcon.getParentComponent() == widget.getParentComponent())
        lockIcon.setBounds (widget.getX() + dx, widget.getY() + dy, 13, 13);
    else
        lockIcon.setBounds (dx, dy, 13, 13);

    if (traits().lockIconToFront)
        lockIcon.toFront (false);
}

void ParameterBinding::setLocked (bool shouldBeLocked)
{
    if (state.lockable)
    {
        state.locked = shouldBeLocked;
        state.randomizerLock = shouldBeLocked;
        if (traits().lockIconToFront)
            lockIcon.toFront (false);
    }
    else if (traits().notLockableMeansLocked)
    {
        // The argument is ignored here, so an unlock leaves such a button locked. Its icon stays
        // hidden all the same, because that also requires lockable.
        state.locked = true;
    }

    // Independent of the branches above: a button that is only randomizer-lockable, given false,
    // ends with locked true and randomizerLock false.
    if (state.randomizerLockable)
        state.randomizerLock = shouldBeLocked;

    showLockIconWhenLocked();
    widget.repaint();
}

void ParameterBinding::showLockIconWhenLocked()
{
    // An icon placed in the parent does not disappear with the widget, so the widget's own
    // visibility is part of the test. Call this again after showing or hiding the widget.
    lockIcon.setVisible (widget.isVisible() && state.lockable && state.locked);
}

//==============================================================================
int ParameterBinding::idOf (MenuItem item) const noexcept
{
    // For example, learn is the fifth item, so it gets id 5 on a knob (1 + 4) and id 9 on a box (5
    // + 4). Reordering MenuItem changes the ids.
    return traits().firstId + (int) item;
}

juce::ModifierKeys ParameterBinding::pressModifiers (const juce::MouseEvent& e, bool leftHanded)
{
    // The realtime state joins the event's, so presses synthesised by tests count as well.
    int flags = e.mods.getRawFlags() | juce::ModifierKeys::getCurrentModifiersRealtime().getRawFlags();
    if (leftHanded)
    {
        // Both buttons are read before either flag is cleared, so the exchange also holds with
        // both down. A left-handed user's left press comes out as a right press, and the keyboard
        // modifiers pass unchanged.
        const bool left = (flags & juce::ModifierKeys::leftButtonModifier) != 0;
        const bool right = (flags & juce::ModifierKeys::rightButtonModifier) != 0;
        flags &= ~(juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::rightButtonModifier);
        if (left) flags |= juce::ModifierKeys::rightButtonModifier;
        if (right) flags |= juce::ModifierKeys::leftButtonModifier;
    }
    return juce::ModifierKeys (flags);
}

bool ParameterBinding::isMenuPress (const juce::MouseEvent& e) const
{
    const auto mods = pressModifiers (e, state.leftHandedMouse);
    return mods.isRightButtonDown() || (traits().ctrlOpensMenu && mods.isCtrlDown());
}

bool ParameterBinding::offersMenu() const noexcept
{
    const auto& t = traits();
    // Lockable is enough for every family, while the other reasons depend on the traits: a widget
    // that can only learn offers a menu as a knob or button, but not as a box or stepped slider.
    return state.lockable
        || (t.learningAloneOffersMenu && state.midiLearnable)
        || (t.randomizerLockOffersMenu && state.randomizerLockable)
        || (valueEditing != nullptr && *valueEditing);
}

void ParameterBinding::offerValueEditing (const bool& editingIsOn, std::function<void()> open)
{
    // Keeps the address and not the value, so switching editing on or off later takes effect
    // without another call. The bool must therefore live as long as the binding, and a temporary
    // must not be passed.
    valueEditing = &editingIsOn;
    openValueEditing = std::move (open);
}

void ParameterBinding::addLockItems (juce::PopupMenu& target) const
{
    juce::PopupMenu::Item item (state.locked ? "Unlock" : "Lock");
    // Only the action that changes the present state is listed, so id and text must be chosen from
    // the same flag.
    item.itemID = idOf (state.locked ? MenuItem::unlock : MenuItem::lock);

    if (traits().layout != Traits::Layout::lockOnly)
    {
        // Both padlocks are parsed each time; the one showing the current state goes with the entry,
        // in the colour the widget itself finds for label text.
        const auto ink = widget.findColour (juce::Label::textColourId, false);
        auto closed = ToolkitArt::loadDrawable ("padlockClosed.svg", ink);
        auto open = ToolkitArt::loadDrawable ("padlockOpen.svg", ink);
        // The item takes over the chosen drawable; the other one is freed when this block ends.
        item.image = std::move (state.locked ? closed : open);
    }

    target.addItem (std::move (item));
    target.addSeparator();
    target.addItem (idOf (MenuItem::lockAll), "Lock All");
    target.addItem (idOf (MenuItem::unlockAll), "Unlock All");
}

void ParameterBinding::addLearnItems (juce::PopupMenu& target) const
{
    switch (state.midiLearnState)
    {
        case ParameterWidgetState::learning:
            // Disabled, so it only reports the state; the item below it is the way out of
            // learning.
            target.addItem (idOf (MenuItem::learn), "Learning...", false);
            target.addItem (idOf (MenuItem::stopLearning), "Stop Learning");
            break;
        case ParameterWidgetState::learned:
            target.addItem (idOf (MenuItem::removeLearned), "Remove CC(" + juce::String (state.learnedController) + ")");
            break;
        default:
            target.addItem (idOf (MenuItem::learn), "Learn...");
            break;
    }
}

void ParameterBinding::buildMenu()
{
    // The menu object is reused, so without this each build would append its items to the previous
    // ones.
    menu.clear();

    switch (traits().layout)
    {
        case Traits::Layout::learnThenLock:
        {
            if (valueEditing != nullptr && *valueEditing)
            {
                menu.addItem (idOf (MenuItem::editValue), "Edit Value");
                if (state.midiLearnable || state.lockable)
                    menu.addSeparator();
            }
            if (state.midiLearnable)
            {
                juce::PopupMenu learn;
                addLearnItems (learn);
                menu.addSubMenu ("MIDI Learn", learn);
                menu.addSeparator();
            }
            if (state.lockable)
            {
                juce::PopupMenu lock;
                addLockItems (lock);
                menu.addSubMenu ("Parameter Lock", lock);
            }
            break;
        }

        case Traits::Layout::lockThenLearn:
        {
            // With nothing to learn, the lock items go straight into the menu instead of one level
            // down; if the widget is not lockable either, the menu stays empty.
            if (! state.midiLearnable)
            {
                if (state.lockable)
                    addLockItems (menu);
                break;
            }
            if (state.lockable)
            {
                juce::PopupMenu lock;
                addLockItems (lock);
                menu.addSubMenu ("Parameter Lock", lock);
                menu.addSeparator();
            }
            juce::PopupMenu learn;
            addLearnItems (learn);
            menu.addSubMenu ("MIDI Learn", learn);
            menu.addSeparator();
            break;
        }

        case Traits::Layout::lockOnly:
        {
            // Added without a test of lockable; whether a press opens the menu at all is for
            // offersMenu to say.
            juce::PopupMenu lock;
            addLockItems (lock);
            menu.addSubMenu ("Parameter", lock);
            break;
        }
    }
}

void ParameterBinding::showMenu()
{
    // Built on each opening, so the items match the lock, learn and editing state of this moment.
    buildMenu();

    auto* target = &widget;
    // Without both a parent and a grandparent the anchor stays on the widget.
    if (state.menuAnchor == 1)
        if (auto* parent = widget.getParentComponent())
            if (auto* grandparent = parent->getParentComponent())
                target = grandparent;

    // The widget's look as it is now: one set up before it had a parent took the framework's
    // default then, which would open the menu dark and on the desktop.
    menu.setLookAndFeel (&widget.getLookAndFeel());

    // The order matters: withTargetComponent also sets the target area to the component's bounds,
    // and withMousePosition then replaces that area with the mouse position.
    auto options = juce::PopupMenu::Options().withTargetComponent (target).withMousePosition();
    if (const int height = traits().standardItemHeight; height > 0)
        options = options.withStandardItemHeight (height);

    // The call returns before the user chooses. The lambda holds a plain pointer to this binding
    // and bindResult checks only the widget, so the binding must not be destroyed before the
    // widget.
    menu.showMenuAsync (options, bindResult (widget, [this] (int result) { handleMenuResult (result); }));
}

void ParameterBinding::handleMenuResult (int result)
{
    using namespace WidgetActions;

    if (result == idOf (MenuItem::lock) || result == idOf (MenuItem::unlock))
    {
        // The state is changed before the message goes out, so a receiver that reads the widget's
        // fields finds the new lock.
        setLocked (result == idOf (MenuItem::lock));
        messages.sendActionMessage (lockParameterUpdate);
    }
    else if (result == idOf (MenuItem::lockAll))
    {
        // Unlike the single lock, this changes nothing in the widget itself; the receiver of the
        // message has to carry it out. "Unlock All" works the same way.
        messages.sendActionMessage (lockParameterAll);
    }
    else if (result == idOf (MenuItem::unlockAll))
    {
        messages.sendActionMessage (unlockParameterAll);
    }
    else if (traits().layout == Traits::Layout::lockOnly)
    {
        return;   // a stepped slider learns nothing
    }
    else if (result == idOf (MenuItem::learn))
    {
        state.midiLearnState = ParameterWidgetState::learning;
        messages.sendActionMessage (midiLearning);
    }
    else if (result == idOf (MenuItem::stopLearning))
    {
        state.midiLearnState = ParameterWidgetState::notLearning;
        messages.sendActionMessage (midiLearnCancel);
    }
    else if (result == idOf (MenuItem::removeLearned))
    {
        state.midiLearnState = ParameterWidgetState::notLearning;
        // The mark tells the window which widget gave up its controller. learnedController keeps
        // its number here until showLearnedController brings a different one.
        state.removeLearnedMark = true;
        messages.sendActionMessage (removeMidiLearned);
    }
    else if (result == idOf (MenuItem::editValue) && valueEditing != nullptr && openValueEditing != nullptr)
    {
        openValueEditing();
    }
}

void ParameterBinding::showLearnedController (int controller)
{
    // Only a different number touches the learn state, so repeated refreshes do not cancel
    // learning. While a widget learns with -1 stored, another -1 leaves it learning; 74 makes it
    // learned, and the menu then offers "Remove CC(74)".
    if (controller != state.learnedController)
    {
        state.learnedController = controller;
        state.midiLearnState = controller != -1 ? ParameterWidgetState::learned : ParameterWidgetState::notLearning;
    }
    buildMenu();
}

juce::ModalComponentManager::Callback* ParameterBinding::bindResult (juce::Component& owner, std::function<void (int)> onResult)
{
    using Callback = std::shared_ptr<std::function<void (int)>>;
    // forComponent takes a plain function pointer and one extra value, hence the captureless
    // lambda with its + and the handler passed beside it in a shared pointer. The returned
    // callback belongs to whoever receives it; showMenuAsync passes it to the modal manager, which
    // deletes it.
    return juce::ModalCallbackFunction::forComponent (
        +[] (int result, juce::Component* stillThere, Callback callback)
        {
            // forComponent hands over null once the component is deleted.
            if (result != 0 && stillThere != nullptr)
                (*callback) (result);
        },
        &owner, std::make_shared<std::function<void (int)>> (std::move (onResult)));
}

} // namespace vantle
