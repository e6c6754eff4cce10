// The window's timers: the refresh that copies the processor's state into the widgets 18 times a
// second without writing anything back, and the one-shot that shows the locked parameters.
#include "editor/MivexPluginWindow.h"

#include "core/MivexProcessor.h"

#include <cmath>

namespace mivex
{
namespace
{
    // updateButtonLabelColours picks from this table by plain index numbers, so reordering the
    // entries or inserting one in the middle would recolour unrelated labels.
    const juce::Colour labelColours[7] = {
        juce::Colour (0xffffac5c),   // 0 "ON" while FX is on
        juce::Colour (0xffc1c1c1),   // 1 "ON" while FX is off
        juce::Colour (0xff474646),   // 2 HOST or FREE, not selected
        juce::Colour (0xffd2d2d2),   // 3 action label, button off
        juce::Colour (0xffffac1c),   // 4 action label, button on
        juce::Colour (0xffcc5500),   // 5 HOST or FREE, selected
        juce::Colour (0xffffb94b),   // 6 unused
    };

    const juce::Colour selectedBand (0xffd6e8b3), otherBand (0xff2c2b2e);

    // A missing parameter reads as off. The test is on the normalised value, so exactly 0.5
    // already counts as on.
    bool isOn (const juce::AudioProcessorParameter* parameter)
    {
        return parameter != nullptr && parameter->getValue() >= 0.5f;
    }

    // Places a frequency on a logarithmic scale where 20 Hz is 0 and 20000 Hz is 1. For 200 Hz the
    // result is log(10) / log(1000), about 0.33. Nothing is clamped, so a positive frequency below
    // 20 Hz gives a negative position.
    float logClockPosition (float frequency)
    {
        // Zero and negative input has no logarithm, so it goes to the low end of the scale.
        if (frequency <= 0.0f)
            return 0.0f;
        return (float) ((std::log ((double) frequency) - std::log (20.0)) / (std::log (20000.0) - std::log (20.0)));
    }
}

// One callback serves both timers and tells them apart by id. The refresh timer keeps running,
// while the lock timer is stopped by the method it calls here.
void MivexPluginWindow::timerCallback (int timerId)
{
    if (timerId == refreshTimer)
        refreshFromProcessor();
    else if (timerId == lockTimer)
        applyLockedParameters();
}

// The order matters: the first loops load the widgets from their parameters, and the later blocks
// replace what some of them show, such as the bank box's text and the knobs under Random Step.
// Moved ahead of the loops, those replacements would be overwritten.
void MivexPluginWindow::refreshFromProcessor()
{
    auto& params = processor.params;

    for (auto* knob : knobs)
        knob->updateFromParameter();
    for (auto* button : buttons)
        button->updateFromParameter();
    for (auto* box : boxes)
        box->updateFromParameter (false);

    // The slider's position is the zero-based index of the length, with no scaling between them.
    if (params.sequencerLength != nullptr)
        lengthSlider.setPosition (params.sequencerLength->getIndex());
    if (params.pattern != nullptr)
        patternSlider.setPosition (params.pattern->getIndex());

    if (params.pulseStart != nullptr)
    {
        const float v = params.pulseStart->getValue();
        // The line's position is held between 0 and 0.99, so a parameter at 1.0 is shown at 0.99.
        // The comparison below uses this limited value; with the raw 1.0 it would find a
        // difference at each tick and repaint without need.
        const float p = v < 0.0f ? 0.0f : juce::jmin (v, 0.99f);
        if (! juce::approximatelyEqual (p, pulseStartLine.getValue()))
        {
            pulseStartLine.setValue (p);
            pulseStartLine.repaint();
        }
    }

    // The library bank has no item: the box names it while it is the selected bank, loaded or not.
    if (params.pulseBank != nullptr && params.pulseBank->getIndex() == processor.libraryBankIndex && processor.libraryBankIndex >= 0)
    {
        // Id 0 means no selection in a JUCE combo box, and selecting it clears the shown text. The
        // name must therefore be set after it, and both calls must follow the loop over the boxes.
        bankBox.setSelectedId (0, juce::dontSendNotification);
        bankBox.setText ("Tavolin!", juce::dontSendNotification);
    }

    // A light is on when its index equals the playing step, so at most one is lit, and a step
    // outside the row leaves them dark.
    const int currentStep = processor.voice.getStep();
    for (int i = 0; i < numSteps; ++i)
        stepLights[i].setToggleState (currentStep == i, juce::dontSendNotification);

    const int patternIndex = processor.selectedPattern();
    for (int j = 0; j < numPatternLights; ++j)
        patternLights[j].setToggleState (patternIndex == j, juce::dontSendNotification);

    if (params.sequencerLength != nullptr)
    {
        const int length = params.sequencerLength->getIndex();
        // The enabled states are touched when the length differs from the last one applied, not at
        // each tick.
        if (length != lastLengthIndex)
        {
            lastLengthIndex = length;
            for (int i = 0; i < numSteps; ++i)
            {
                // The index is zero-based, hence the "<=": index 3 leaves steps 0 to 3 enabled,
                // four in all, and index 0 still leaves the first one.
                stepLights[i].setEnabled (i <= length);
                pulseSteps[i].setEnabled (i <= length);
                noiseSteps[i].setEnabled (i <= length);
            }
        }
    }

    applyRateIntervals();

    // While a Random Step switch is on, its knob is dimmed to 0.8 and shows the value in use
    // instead of the parameter's.
    const bool pulseRandom = isOn (params.pulseRandomStep), noiseRandom = isOn (params.noiseRandomStep);
    pulseXFadeKnob.setAlpha (pulseRandom ? 0.8f : 1.0f);
    noiseClockKnob.setAlpha (noiseRandom ? 0.8f : 1.0f);

    if (pulseRandom)
    {
        // This must come after the loop that updates the knobs, which would put the parameter's
        // own value back. Sending no notification keeps the displayed value from reaching the
        // knob's listeners as if the user had turned it.
        pulseXFadeKnob.setValue (processor.shownPulseCrossfade(), juce::dontSendNotification);
        pulseXFadeKnob.updateValueLabel();
    }
    if (noiseRandom)
    {
        // The readout is a frequency, so it is turned into a 0 to 1 knob position first. A relaxed
        // load is enough for a single number that is read for display and orders no other data.
        noiseClockKnob.setValue (logClockPosition (processor.editorReadout.noiseClock.load (std::memory_order_relaxed)), juce::dontSendNotification);
        noiseClockKnob.updateValueLabel();
    }

    // These updaters compare with what they last showed and return early when nothing has changed,
    // which keeps the cost of a tick low.
    updatePulseWaveform (false);
    updateNoiseEnvelopeView (false);
    updateButtonLabelColours (false);
    updateOctaveBandLabels();

    // The box is refilled once the processor has swapped in the rescan's list, which happens on
    // the message thread after the rescan thread has ended.
    if (bankListPending && ! processor.isRescanPending())
    {
        // The flag is cleared first so that the refill runs once per rescan. fillBankBox empties
        // the list, and the selection goes with it, so the box is updated from its parameter
        // afterwards.
        bankListPending = false;
        fillBankBox();
        bankBox.updateFromParameter (true);
    }

    // The FX button's state is derived here: it is on as soon as one of the four effects is
    // enabled, and goes off when the last of them is disabled.
    fxButton.setToggleState (isOn (params.octaveEnable) || isOn (params.phaserEnable) || isOn (params.echoEnable)
                                 || isOn (params.springEnable), juce::dontSendNotification);

    const int pattern = processor.selectedPattern();
    for (int i = 0; i < numSteps; ++i)
    {
        // The steps are set silently because their onClick writes into the pattern table. With a
        // notification, reading the table here would write it back at each tick.
        pulseSteps[i].setToggleState (processor.patternTable.get (pattern, SequencerPatternTable::pulseLane, i), juce::dontSendNotification);
        noiseSteps[i].setToggleState (processor.patternTable.get (pattern, SequencerPatternTable::noiseLane, i), juce::dontSendNotification);
    }

    routingWindow.syncEnabledStates();
    for (int effect : { 1, 0, 2, 3 })
    {
        auto& module = routingWindow.moduleFor (effect);
        // The layer is the inverse of the effect's switch: shown while the effect is off, or while
        // its enable parameter is missing.
        module.disabledLayer.setVisible (! isOn (module.enableParameter));
    }

    refreshLearnedControllers();

    notificationsButton.setToggleState (notificationWindow.isVisible(), juce::dontSendNotification);
}

// Gives the two rate knobs a coarse interval when synced and the parameter's own resolution when
// free. The last sync state is remembered, so the range is set again only after a change.
void MivexPluginWindow::applyRateIntervals()
{
    auto& params = processor.params;

    const int sequencerSync = isOn (params.sequencerSync) ? 1 : 0;
    // If the rate parameter is missing, the remembered state stays as it was, and the change is
    // tried again at the next tick.
    if (sequencerSync != lastSequencerSync && params.sequencerRate != nullptr)
    {
        lastSequencerSync = sequencerSync;
        // Synced, 0.04 divides the range into 25 intervals, which makes 26 positions. Free, jmax
        // keeps the divisor at 1 or more.
        sequencerRateKnob.setKnobRange (0.0, 1.0, sequencerSync == 1 ? 0.04 : 1.0 / juce::jmax (1, params.sequencerRate->getNumSteps()));
    }

    const int echoSync = isOn (params.echoSync) ? 1 : 0;
    if (echoSync != lastEchoSync && params.echoRate != nullptr)
    {
        lastEchoSync = echoSync;
        // The echo's synced interval of 0.05 makes 20 intervals, so 21 positions.
        echoRateKnob.setKnobRange (0.0, 1.0, echoSync == 1 ? 0.05 : 1.0 / juce::jmax (1, params.echoRate->getNumSteps()));
    }
}

void MivexPluginWindow::refreshLearnedControllers()
{
    // Taken with an exchange: a controller learned on the audio thread while this runs raises the
    // flag again and is shown at the next tick, rather than being cleared unseen.
    if (! processor.midiLearn.changed.exchange (false))
        return;

    // Learned controllers are stored by the parameter's index in the processor's list, so the
    // index is looked up first. A missing parameter and one with no controller both end as -1.
    auto update = [this] (vantle::ParameterWidgetState& state, const juce::AudioProcessorParameter* parameter)
    {
        const int index = parameter != nullptr ? processor.getParameters().indexOf (const_cast<juce::AudioProcessorParameter*> (parameter)) : -1;
        const int controller = index >= 0 ? processor.midiLearn.controllerForParameter (index) : -1;

        // The learn state is rewritten only when the controller differs, so a widget whose
        // controller stayed the same keeps the state it has.
        if (controller != state.learnedController)
        {
            state.learnedController = controller;
            state.midiLearnState = controller != -1 ? 2 : 0;
        }
    };

    for (auto* knob : knobs)
        if (knob->getParameter() != nullptr)
        {
            // The state is updated before the menu is rebuilt, so that the menu is built from the
            // new controller.
            update (knob->state, knob->getParameter());
            knob->buildContextMenu();
        }

    for (auto* button : buttons)
        if (button->getParameter() != nullptr)
        {
            update (button->state, button->getParameter());
            button->buildContextMenu();
        }

    for (auto* box : boxes)
    {
        // Whatever box is in the list is treated as bound to the pulse bank. A box for another
        // parameter would need its own case here and in applyLockedParameters.
        update (box->state, processor.params.pulseBank);
        box->buildContextMenu();
    }
}

// Matches parameters by name and only ever sets locks; a name that is absent from the list does
// not unlock its widget.
void MivexPluginWindow::applyLockedParameters()
{
    const auto& locked = processor.lockedParameterNames;
    auto isLocked = [&locked] (const juce::AudioProcessorParameter* parameter)
    {
        // Names are requested with a limit of 50 characters, so a listed name has to equal the
        // name as returned under that limit.
        return parameter != nullptr && locked.contains (parameter->getName (50));
    };

    for (auto* knob : knobs)
        if (isLocked (knob->getParameter()))
            knob->setLocked (true);

    for (auto* button : buttons)
        if (isLocked (button->getParameter()))
        {
            button->setLocked (true);
            // The icon is raised above its siblings; the false argument leaves the keyboard focus
            // where it is.
            if (button->state.lockable)
                button->getLockIcon().toFront (false);
            button->repaint();
        }

    for (auto* box : boxes)
        if (box->state.lockable && isLocked (processor.params.pulseBank))
            box->setLocked (true);

    // The Pulse Start line is in none of the three lists, so it is matched by its literal name.
    // Renaming the parameter means changing this text as well.
    if (locked.contains ("Pulse Start"))
        pulseStartLine.setLocked (true);

    // A JUCE timer repeats until it is stopped; this call is what makes the lock pass run once.
    stopTimer (lockTimer);
}

//==============================================================================
void MivexPluginWindow::updateButtonLabelColours (bool force)
{
    auto& params = processor.params;

    // Recolours a group of labels when its state differs from the remembered one, or when forced.
    // For an action label the pair is 3 and 4, so switching on selects labelColours[4]. The result
    // tells whether anything was applied.
    auto apply = [force] (int& remembered, bool state, std::initializer_list<juce::Label*> labels, int offColour, int onColour)
    {
        const int s = state ? 1 : 0;
        if (! force && s == remembered)
            return false;

        // The state is stored even if the labels below are still null. Labels created after that
        // stay uncoloured until the state changes or a forced call is made, so captions should
        // exist first.
        remembered = s;
        for (auto* label : labels)
            if (label != nullptr)
                label->setColour (juce::Label::textColourId, labelColours[s == 1 ? onColour : offColour]);
        return true;
    };

    // Each slot of labelStates belongs to one line. Two lines sharing a slot would overwrite each
    // other's memory and recolour at the wrong times.
    apply (labelStates[0], copyButton.getToggleState(), { copyLabel }, 3, 4);
    apply (labelStates[1], pasteButton.getToggleState(), { pasteLabel }, 3, 4);

    const bool hostTrigger = isOn (params.sequencerTrigger);
    // HOST and FREE swap colours in opposite directions, which one off/on pair cannot express, so
    // the comparison is written out here.
    if (force || (hostTrigger ? 1 : 0) != labelStates[2])
    {
        labelStates[2] = hostTrigger ? 1 : 0;
        if (freeLabel != nullptr) freeLabel->setColour (juce::Label::textColourId, labelColours[hostTrigger ? 2 : 5]);
        if (hostLabel != nullptr) hostLabel->setColour (juce::Label::textColourId, labelColours[hostTrigger ? 5 : 2]);
    }

    const bool pendulum = isOn (params.sequencerPendulum);
    if (force || (pendulum ? 1 : 0) != labelStates[3])
    {
        labelStates[3] = pendulum ? 1 : 0;
        pendulumIcon.setOn (pendulum);
    }

    const bool playing = isOn (params.sequencerEnable);
    if (force || (playing ? 1 : 0) != labelStates[4])
    {
        labelStates[4] = playing ? 1 : 0;
        playIcon.setOn (playing);
    }

    apply (labelStates[5], isOn (params.noiseEnvelopeLegato), { legatoLabel }, 3, 4);
    apply (labelStates[6], isOn (params.pulseRandomCycle), { pulseCycleLabels[0], pulseCycleLabels[1] }, 3, 4);
    apply (labelStates[7], isOn (params.noiseRandomCycle), { noiseCycleLabels[0], noiseCycleLabels[1] }, 3, 4);
    apply (labelStates[8], pulseRowButtons[0].getToggleState(), { pulseRowLabels[0] }, 3, 4);
    apply (labelStates[9], noiseRowButtons[0].getToggleState(), { noiseRowLabels[0] }, 3, 4);
    apply (labelStates[10], pulseRowButtons[2].getToggleState(), { pulseRowLabels[2] }, 3, 4);
    apply (labelStates[11], noiseRowButtons[2].getToggleState(), { noiseRowLabels[2] }, 3, 4);
    apply (labelStates[12], pulseRowButtons[1].getToggleState(), { pulseRowLabels[1] }, 3, 4);
    apply (labelStates[13], noiseRowButtons[1].getToggleState(), { noiseRowLabels[1] }, 3, 4);
    apply (labelStates[14], pulseRandomStepButton.getToggleState(), { pulseRandomStepLabel }, 3, 4);
    apply (labelStates[15], noiseRandomStepButton.getToggleState(), { noiseRandomStepLabel }, 3, 4);
    apply (labelStates[16], fxButton.getToggleState(), { fxOnLabel }, 1, 0);
}

// An unforced call redraws when the crossfade, the bank or the samples have changed. A forced call
// skips the comparison and leaves both the remembered values and the flag alone, so a pending
// change is still seen by the next unforced call.
void MivexPluginWindow::updatePulseWaveform (bool force)
{
    const float crossfade = processor.shownPulseCrossfade();
    const int bank = processor.params.pulseBank != nullptr ? processor.params.pulseBank->getIndex() : 0;

    if (! force)
    {
        // Taken in one step: a bank that arrives while this view is drawn raises the flag again.
        const bool newSamples = processor.pulseWaveformChanged.exchange (false);

        if (lastPulseCrossfade == crossfade && lastPulseBank == bank && ! newSamples)
            return;

        lastPulseCrossfade = crossfade;
        lastPulseBank = bank;
    }

    std::vector<float> points;
    // A starting capacity that avoids repeated growth, not a limit on the number of points.
    points.reserve (24000);

    {
        // The loader keeps the set the voice plays alive while it is read here.
        PulseBankLoader::ReadScope reading (processor.bankLoader);
        int zeros = 0;

        for (int i = 0; i < PulseSampleSlots::slotLength; i += 2)
        {
            const float value = processor.voice.readPulseSample (crossfade, i);

            // The order of the tests matters: the counter rises only for exact zeros from index 52
            // on. It is not reset by other values, so the zeros need not be adjacent. The 16th
            // ends the loop before it is stored, leaving 15 counted zeros in the view.
            if (i >= 52 && value == 0.0f && ++zeros >= 16)
                break;

            points.push_back (value);
        }
    }

    // The points are a copy, so the view is handed them after the read scope has closed, and the
    // bank is held no longer than the reading takes.
    pulseWaveform.setSamples (points);
}

// Draws the envelope again only when attack, decay or shape has moved since the last unforced
// call. A forced call draws without updating the remembered values.
void MivexPluginWindow::updateNoiseEnvelopeView (bool force)
{
    auto& params = processor.params;

    if (! force)
    {
        // A missing parameter counts as 0, so the comparison still works.
        const float attack = params.noiseAttack != nullptr ? params.noiseAttack->getValue() : 0.0f;
        const float decay = params.noiseDecay != nullptr ? params.noiseDecay->getValue() : 0.0f;
        const float shape = params.noiseEnvelopeShape != nullptr ? params.noiseEnvelopeShape->getValue() : 0.0f;

        if (attack == lastAttack && decay == lastDecay && shape == lastShape)
            return;

        lastAttack = attack;
        lastDecay = decay;
        lastShape = shape;
    }

    // The editor's own envelope, at the display rate, set from the parameters as the voice's is.
    NoiseEnvelope preview;
    processor.setEnvelopeFromParameters (preview);

    std::vector<float> points;
    renderEnvelopePreview (preview, points);
    envelopeView.setSamples (points);
}

void MivexPluginWindow::updateOctaveBandLabels()
{
    if (processor.params.octaveFrequency == nullptr)
        return;

    const int band = processor.params.octaveFrequency->getIndex();
    // The labels are recoloured on a change of band only: the chosen one gets the light colour and
    // the others the dark one.
    if (band == lastOctaveBand)
        return;

    lastOctaveBand = band;
    for (int i = 0; i < numOctaveBands; ++i)
        octaveBandLabels[i].setColour (juce::Label::textColourId, i == band ? selectedBand : otherBand);
}

} // namespace mivex
