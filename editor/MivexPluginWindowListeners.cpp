// What the window does when the user acts on a control: parameter gestures, the bank box, the
// preset browser, lock and MIDI-learn messages, the mouse on the background and the randomizer.
#include "editor/MivexPluginWindow.h"

#include "core/MivexProcessor.h"
#include "editor/RandomizerDraws.h"
#include "editor/SequencerEditing.h"

namespace mivex
{
namespace
{
    // Longest parameter name, in characters, that goes into the lock list; getName cuts a longer
    // one off there.
    constexpr int parameterNameLength = 50;

    juce::String lockName (const juce::RangedAudioParameter& parameter)
    {
        return parameter.getName (parameterNameLength);
    }

    /** The parameter's position in the processor's list, or -1. */
    int indexOf (juce::AudioProcessor& processor, const juce::AudioProcessorParameter* parameter)
    {
        // The processor's list holds non-const pointers, so const is cast away only to make the
        // search type match; nothing is modified. A null parameter is answered before the search.
        return parameter != nullptr ? processor.getParameters().indexOf (const_cast<juce::AudioProcessorParameter*> (parameter)) : -1;
    }
}

//==============================================================================
void MivexPluginWindow::sliderDragStarted (juce::Slider* slider)
{
    // Opens the host's change gesture that sliderDragEnded closes. Both use the same two tests, so
    // a knob without a parameter neither opens nor closes one.
    if (auto* knob = dynamic_cast<vantle::VantleKnob*> (slider))
        if (auto* parameter = knob->getParameter())
            parameter->beginChangeGesture();
}

void MivexPluginWindow::sliderDragEnded (juce::Slider* slider)
{
    if (auto* knob = dynamic_cast<vantle::VantleKnob*> (slider))
        if (auto* parameter = knob->getParameter())
            parameter->endChangeGesture();
}

// Runs for drags and also for values set in code with a notification, which is how
// randomizeParameters gets its draws to the host.
void MivexPluginWindow::sliderValueChanged (juce::Slider* slider)
{
    auto* knob = dynamic_cast<vantle::VantleKnob*> (slider);
    if (knob == nullptr || knob->getParameter() == nullptr)
        return;

    // setValueNotifyingHost expects a normalized 0 to 1 value, so the knob itself has to run on
    // that scale; nothing is converted here.
    knob->getParameter()->setValueNotifyingHost ((float) knob->getValue());

    // The band captions depend on this knob, so they are rebuilt after the parameter already holds
    // the new value.
    if (knob == &octaveFrequencyKnob)
        updateOctaveBandLabels();
}

void MivexPluginWindow::buttonClicked (juce::Button* button)
{
    auto* vantleButton = dynamic_cast<vantle::VantleButton*> (button);
    if (vantleButton == nullptr)
        return;

    // The button has toggled by the time this runs, so its state is the wanted value: on is sent
    // as 1, off as 0. A change made with setToggleState and a synchronous notification counts as a
    // click too, so painted and randomized buttons take the same route as pressed ones.
    if (auto* parameter = vantleButton->getParameter())
        sequencerEditing::setWithGesture (*parameter, vantleButton->getToggleState() ? 1.0f : 0.0f);
}

void MivexPluginWindow::comboBoxChanged (juce::ComboBox* box)
{
    if (box != &bankBox || processor.params.pulseBank == nullptr)
        return;

    // Each entry but the extra one is a bank and is written to the parameter; the extra one is a
    // command that opens the banks folder.
    if (bankBox.getSelectedId() != vantle::VantleBox::extraItemId)
    {
        sequencerEditing::setWithGesture (*processor.params.pulseBank, bankBox.getParameterValueForSelection());
        return;
    }

    openBanksFolder();
    // Puts the box back on the bank that is still in use, since the command changed no parameter.
    // Item ids are the choice index plus one, so index 4 selects id 5. Without
    // dontSendNotification this would call comboBoxChanged again.
    bankBox.setSelectedId (processor.params.pulseBank->getIndex() + 1, juce::dontSendNotification);
}

void MivexPluginWindow::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    if (source != &presetBrowser)
        return;

    // The file has to be loaded first: the updates below read each widget's new value from its
    // parameter.
    processor.loadPresetFile (presetBrowser.getCurrentPresetPath());

    for (auto* knob : knobs)
        knob->updateFromParameter();
    for (auto* button : buttons)
        button->updateFromParameter();

    routingWindow.syncOrderFromProcessor (RoutingWindow::presetLoadMs);

    for (auto* box : boxes)
        box->updateFromParameter (false);
}

//==============================================================================
void MivexPluginWindow::actionListenerCallback (const juce::String& message)
{
    using namespace vantle::WidgetActions;

    // A single widget changed its lock, so the processor's list is rebuilt from the widgets'
    // states.
    if (message == lockParameterUpdate)
    {
        updateParameterLockList();
    }
    else if (message == lockParameterAll || message == unlockParameterAll)
    {
        // Both messages share this branch; the flag is true for locking and false for unlocking.
        const bool lock = message == lockParameterAll;

        for (auto* knob : knobs)
            knob->setLocked (lock);
        for (auto* button : buttons)
        {
            button->setLocked (lock);
            // Only a button that can be locked has its icon raised above the other components;
            // false keeps it from taking the keyboard focus.
            if (button->state.lockable && lock)
                button->getLockIcon().toFront (false);
            button->repaint();
        }
        for (auto* box : boxes)
            box->setLocked (lock);
        pulseStartLine.setLocked (lock);

        updateParameterLockList();
    }
    else if (message == midiLearning)
    {
        // Starts at -1, meaning that no parameter is learning, and keeps that value if no widget
        // is in the learning state. If several were, the one visited last would win.
        int learning = -1;
        auto consider = [&] (const vantle::ParameterWidgetState& state, const juce::AudioProcessorParameter* parameter)
        {
            if (state.midiLearnState == 1)
                learning = indexOf (processor, parameter);
        };

        for (auto* knob : knobs)
            consider (knob->state, knob->getParameter());
        for (auto* button : buttons)
            consider (button->state, button->getParameter());
        // Boxes are not asked for a parameter of their own: they stand for the pulse bank here, as
        // in the removal and in the lock list.
        for (auto* box : boxes)
            consider (box->state, processor.params.pulseBank);
        consider (pulseStartLine.state, processor.params.pulseStart);

        processor.midiLearn.learningIndex.store (learning);
    }
    else if (message == midiLearnCancel)
    {
        processor.midiLearn.learningIndex.store (-1);
    }
    else if (message == removeMidiLearned)
    {
        // Visits every widget but acts only on those marked for removal, so the message itself
        // need not say which one was meant.
        auto removeMarked = [this] (vantle::ParameterWidgetState& state, juce::RangedAudioParameter* parameter)
        {
            if (! state.removeLearnedMark)
                return;

            if (parameter != nullptr)
                processor.midiLearn.remove (*parameter);

            // The mark is cleared so that the next removal message does not act on this widget
            // again; -1 shows that no controller is assigned.
            state.removeLearnedMark = false;
            state.learnedController = -1;
        };

        for (auto* knob : knobs)
            removeMarked (knob->state, knob->getParameter());
        for (auto* button : buttons)
            removeMarked (button->state, button->getParameter());
        for (auto* box : boxes)
            removeMarked (box->state, processor.params.pulseBank);
        removeMarked (pulseStartLine.state, processor.params.pulseStart);
    }
}

// Rebuilds the whole list from the widgets' current lock states instead of adding or removing one
// name, so it can be called after any lock change without leaving stale or doubled entries.
void MivexPluginWindow::updateParameterLockList()
{
    // A reference, so clearing and adding below edit the processor's own list.
    auto& names = processor.lockedParameterNames;
    names.clear();

    for (auto* knob : knobs)
        if (knob->state.locked && knob->getParameter() != nullptr)
            names.add (lockName (*knob->getParameter()));

    for (auto* button : buttons)
        if (button->state.locked && button->getParameter() != nullptr)
            names.add (lockName (*button->getParameter()));

    for (auto* box : boxes)
        if (box->state.lockable && box->state.locked && processor.params.pulseBank != nullptr)
            names.add (lockName (*processor.params.pulseBank));

    if (pulseStartLine.state.locked)
        names.add ("Pulse Start");

    // The same names as one string: a locked knob whose parameter is called A plus the locked
    // start line give "A|Pulse Start".
    processor.lockedParameterText = names.joinIntoString ("|");
}

//==============================================================================
vantle::VantleButton* MivexPluginWindow::stepButtonAt (juce::Point<int> point)
{
    // Searches the pulse row, then the noise row. The buttons' bounds are relative to their
    // parent, so the point has to be in that same space; the mouse handlers pass window
    // coordinates.
    for (auto* row : { pulseSteps, noiseSteps })
        for (int i = 0; i < numSteps; ++i)
            if (row[i].getBounds().contains (point))
                return &row[i];

    return nullptr;
}

void MivexPluginWindow::mouseDown (const juce::MouseEvent& event)
{
    // Presses reported for another component carry that component's coordinates, which would hit
    // the wrong step below.
    if (event.eventComponent != this)
        return;

    const auto position = event.getPosition();

    // Step painting: a press flips the step under it.
    lastPaintedStep = stepButtonAt (position);
    if (lastPaintedStep != nullptr)
        lastPaintedStep->setToggleState (! lastPaintedStep->getToggleState(), juce::sendNotificationSync);

    // Three presses on the library picture choose the library bank.
    const auto library = libraryPicture.getBounds();
    // The comparison is strict on all four sides, so a press exactly on the picture's left or top
    // edge does not count.
    if (position.x > library.getX() && position.y > library.getY() && position.x < library.getRight() && position.y < library.getBottom())
    {
        // Presses one and two only raise the count; the third makes it 3, selects the bank and
        // starts over. A press elsewhere does not reset the count here.
        if (++libraryClicks > 2)
        {
            sequencerEditing::selectLibraryBank (processor);
            libraryClicks = 0;
        }
    }

    // A press on the background closes any value-editing bubble shortly after.
    for (auto* knob : knobs)
        if (auto* bubble = knob->getEditingBubble(); bubble != nullptr && bubble->isVisible())
            juce::Timer::callAfterDelay (100, [safe = juce::Component::SafePointer<juce::Component> (bubble)]
            {
                // The bubble may be deleted during the 100 ms wait; the safe pointer then yields
                // null and nothing happens.
                if (auto* b = safe.getComponent())
                    b->setVisible (false);
            });
}

void MivexPluginWindow::mouseDrag (const juce::MouseEvent& event)
{
    if (event.eventComponent != this)
        return;

    auto* step = stepButtonAt (event.getPosition());

    // Acts only on entering a step. While the pointer stays inside one, its state is left alone,
    // so the step flipped by mouseDown is not set again by small movements.
    if (step != nullptr && step != lastPaintedStep)
    {
        const auto local = step->getLocalPoint (this, event.getPosition());
        // The half through which the step is met decides: with a height of 20, y = 9 switches it
        // on and y = 10 switches it off. A step already in that state sends no notification.
        step->setToggleState (local.y < step->getHeight() / 2, juce::sendNotificationSync);
    }

    // Stored even when null, so leaving a step and coming back to it paints it again.
    lastPaintedStep = step;
}

void MivexPluginWindow::mouseUp (const juce::MouseEvent&)
{
    lastPaintedStep = nullptr;
}

//==============================================================================
void MivexPluginWindow::randomizeParameters()
{
    auto& params = processor.params;

    for (auto* knob : knobs)
    {
        // First pass: every knob that is free for the randomizer and has a parameter gets a
        // general draw.
        if (knob->state.randomizerLock || knob->getParameter() == nullptr)
            continue;

        knob->setValue (randomizerDraws::anyKnob (random), juce::sendNotificationSync);
        knob->updateValueLabel();
    }

    for (auto* knob : knobs)
    {
        if (knob->state.randomizerLock)
            continue;

        // Second pass: parameters with a range of their own are drawn again and overwrite the
        // first value. It has to come after the general pass, which would otherwise replace these
        // narrower draws. An empty result keeps the first draw.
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

        // Counts the banks without the extra entry, because choosing that one would open the banks
        // folder through comboBoxChanged.
        int bankItems = 0;
        for (int i = 0; i < box->getNumItems(); ++i)
            if (box->getItemId (i) != vantle::VantleBox::extraItemId)
                ++bankItems;

        const int index = randomizerDraws::bankItemIndex (bankItems, random);
        // A negative index means there is nothing to choose, and the box keeps its selection.
        if (index >= 0)
            box->setSelectedItemIndex (index, juce::sendNotificationSync);
    }

    // The forced updates redraw at once instead of waiting for a refresh to notice the changed
    // values.
    updateButtonLabelColours (true);
    updatePulseWaveform (true);
    updateNoiseEnvelopeView (true);
}

} // namespace mivex
