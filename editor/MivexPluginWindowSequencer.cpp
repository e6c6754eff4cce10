// The sequencer: the length slider with the step lights, the two step rows with their row
// actions, the pattern slider with its lights and COPY / PASTE, and the MAIN panel; their
// captions, their refresh, and step painting with the mouse.
#include "editor/MivexPluginWindow.h"

#include "core/MivexProcessor.h"
#include "editor/SequencerEditing.h"

namespace mivex
{
namespace
{
    // The top of the two step rows, shared by the switches and the row backgrounds. The row pads
    // are placed 3 points higher.
    constexpr int pulseRowY = 135, noiseRowY = 179;

    /** An unlisted step light: a lamp that takes no clicks and no part in locks. */
    void setUpLight (juce::Component& parent, vantle::VantleButton& light, const juce::Image& off, const juce::Image& on, int x, int y)
    {
        parent.addAndMakeVisible (light);
        light.setUpUnbound (off, on, x, y, nullptr);
        light.setToggleState (false, juce::dontSendNotification);
        light.setLockable (false);
        // The mouse passes through the lamp to whatever lies behind it.
        light.setInterceptsMouseClicks (false, false);
    }
}

// Places the length slider, the lights and both step rows. It has to run before setUpRowActions,
// which takes its x position from the last step.
void MivexPluginWindow::setUpStepRows (const vantle::SkinImages& skin)
{
    auto& params = processor.params;

    // The length slider has the lock menu; its position is the length's index.
    setUpSteppedSlider (lengthSlider, lengthBar, skin.wideBarImage, { 37, 72, 671, 24 }, { 26, 74, 693, 23 }, numSteps,
                        skin.handleImage, params.sequencerLength);
    lengthSlider.enableMenu();
    // Removing the listener first keeps the window registered once, even if the set-up runs again.
    lengthSlider.removeActionListener (this);
    lengthSlider.addActionListener (this);
    lengthSlider.updateFromParameter();

    for (int i = 0; i < numSteps; ++i)
    {
        // The lights sit 42 points apart, the same pitch as the steps below: light 2 is at x 135
        // and step 2 at 132.
        setUpLight (*this, stepLights[i], skin.orangeLedOffImage, skin.orangeLedOnImage, 51 + 42 * i, 116);
        // Being in this list, the lights are visited by the loops over the buttons. They have no
        // parameter, and the loops for learned controllers and locks test for that.
        buttons.add (&stepLights[i]);
    }

    // The steps start out showing the selected pattern; later changes of pattern reach them
    // through the refresh.
    const int pattern = processor.selectedPattern();
    for (int lane = 0; lane < 2; ++lane)
    {
        auto* row = lane == 0 ? pulseSteps : noiseSteps;

        for (int i = 0; i < numSteps; ++i)
        {
            auto& step = row[i];
            addAndMakeVisible (step);
            step.setUpUnbound (skin.verticalSwitchDownImage, skin.verticalSwitchUpImage, 48 + 42 * i, lane == 0 ? pulseRowY : noiseRowY, nullptr);
            step.setClickingTogglesState (true);
            step.setLockable (false);
            step.setInterceptsMouseClicks (false, false);   // the window paints steps
            step.setToggleState (processor.patternTable.get (pattern, lane, i), juce::dontSendNotification);
            step.onStateChange = nullptr;
            // This runs when a step is changed with a notification, as the two painting methods
            // do, and it is what stores the step in the pattern table. The lane and index are
            // captured by value because the loops move on; the reference to the step stays valid
            // because it is an element of the window's own array.
            step.onClick = [this, lane, i, &step]
            {
                sequencerEditing::setStep (processor, lane, i, step.getToggleState());
            };
            buttons.add (&step);
        }
    }
}

// Both rows take their x from the last pulse step, so the steps must already have their bounds.
void MivexPluginWindow::setUpRowActions (const vantle::SkinImages& skin)
{
    auto& params = processor.params;
    const int rowActionsX = pulseSteps[numSteps - 1].getX() + 52;

    for (int lane = 0; lane < 2; ++lane)
    {
        const int rowY = lane == 0 ? pulseRowY : noiseRowY;
        auto& background = rowBackgrounds[lane];
        background.setBounds (pulseSteps[numSteps - 1].getX() + 54, rowY, 247, 39);
        addAndMakeVisible (background);

        // The cycle button fills the first place in the row and is bound to a parameter, unlike
        // the three after it, which run an action when clicked.
        setUpListedButton (lane == 0 ? pulseRandomCycleButton : noiseRandomCycleButton,
                           lane == 0 ? params.pulseRandomCycle : params.noiseRandomCycle, skin.largePadRaisedImage, skin.largePadImage,
                           rowActionsX, rowY - 3, *this);

        // RND, INVERT, CLEAR, 62 points apart.
        auto* actions = lane == 0 ? pulseRowButtons : noiseRowButtons;
        // The order here is fixed by index: the captions and the label colours also use 0 for RND,
        // 1 for INVERT and 2 for CLEAR. The lambdas copy the lane, since the loop variable is gone
        // by the time they run.
        const std::function<void()> clicks[3] = {
            [this, lane] { lane == 0 ? processor.randomizeFirstLane() : processor.randomizeSecondLane(); },
            [this, lane] { sequencerEditing::invertLane (processor, lane); },
            [this, lane] { sequencerEditing::clearLane (processor, lane); },
        };

        // The "a + 1" skips the place of the cycle button, so the pads start 62, 124 and 186
        // points from it.
        for (int a = 0; a < 3; ++a)
            setUpActionButton (actions[a], skin.largePadRaisedImage, skin.largePadImage, rowActionsX + 62 * (a + 1), rowY - 3, clicks[a]);
    }
}

void MivexPluginWindow::setUpPatternRow (const vantle::SkinImages& skin)
{
    setUpSteppedSlider (patternSlider, patternBar, skin.narrowBarImage, { 719, 72, 276, 24 }, { 710, 74, 292, 23 }, numPatternLights,
                        skin.handleImage, processor.params.pattern);
    patternSlider.updateFromParameter();

    for (int j = 0; j < numPatternLights; ++j)
    {
        // The pattern lights are 34 points apart, so the fourth one is at x 833.
        setUpLight (*this, patternLights[j], skin.greenLedOffImage, skin.greenLedOnImage, 731 + 34 * j, 116);
        buttons.add (&patternLights[j]);
    }

    setUpActionButton (copyButton, skin.darkButtonAltImage, skin.darkButtonImage, 772, 50, [this] { sequencerEditing::copyPattern (processor); });
    setUpActionButton (pasteButton, skin.darkButtonAltImage, skin.darkButtonImage, 891, 50, [this] { sequencerEditing::pastePattern (processor); });
}

void MivexPluginWindow::setUpMainPanel (const vantle::SkinImages& skin)
{
    auto& params = processor.params;

    // The frame comes first because the knobs below are placed from it, and so is the PULSE panel:
    // its right edge is 42 + 215 = 257, and the next frame starts 28 further on, at 285.
    mainFrame.setBounds (42, 237, 215, 196);
    addAndMakeVisible (mainFrame);

    // The background is added before its pad so that the pad is drawn over it. It sits 4 points
    // right of the pad's position and 1 below.
    enableBackground.setBounds (58, 277, 39, 39);
    addAndMakeVisible (enableBackground);
    setUpListedButton (sequencerEnableButton, params.sequencerEnable, skin.smallPadRaisedImage, skin.smallPadImage, 54, 276, *this);
    setUpListedButton (sequencerTriggerButton, params.sequencerTrigger, skin.slideSwitchLeftImage, skin.slideSwitchRightImage, 129, 286, *this);

    // With the trigger at x 129 this gives 203, again 4 points right of the pad at 199.
    pendulumBackground.setBounds (sequencerTriggerButton.getX() + 74, 277, 39, 39);
    addAndMakeVisible (pendulumBackground);
    setUpListedButton (sequencerPendulumButton, params.sequencerPendulum, skin.smallPadRaisedImage, skin.smallPadImage, 199, 276, *this);

    // The knobs at the frame's x + 35 and x + 120, y + 110; the sync note at the rate knob's corner.
    setUpListedKnob (sequencerRateKnob, params.sequencerRate, skin.blackKnobStrip, 129, mainFrame.getX() + 35, mainFrame.getY() + 110, *this);
    // Placed from the rate knob, so it must follow it. Adding it later also puts it above the knob
    // where the two overlap.
    setUpListedButton (sequencerSyncButton, params.sequencerSync, skin.noteIconOffImage, skin.noteIconOnImage,
                       sequencerRateKnob.getX() - 7, sequencerRateKnob.getY() - 7, *this);
    setUpListedKnob (sequencerVolumeKnob, params.sequencerVolume, skin.blackKnobStrip, 129, mainFrame.getX() + 120, mainFrame.getY() + 110, *this);
}

//==============================================================================
void MivexPluginWindow::createSequencerCaptions()
{
    using G = LabelGroup;

    // Captions count from 1 while the indices count from 0. Their positions are read from the
    // widgets, so the panels must be set up before this method runs.
    for (int i = 0; i < numSteps; ++i)
        addLabel (G::captions, juce::String (i + 1), { stepLights[i].getX() - 5, stepLights[i].getY() - 22, 22, 22 });
    for (int j = 0; j < numPatternLights; ++j)
        addLabel (G::captions, juce::String (j + 1), { patternLights[j].getX() - 5, patternLights[j].getY() - 22, 22, 22 });

    addLabel (G::captions, "VOLUME", captionBelow (sequencerVolumeKnob, 20, -5, 40, 22));
    addLabel (G::captions, "RATE", captionBelow (sequencerRateKnob, 10, -5, 20, 22));
    addLabel (G::captions, "TRIGGER", captionBelow (sequencerTriggerButton, 20, -2, 40, 22));

    addLabel (G::titles, "WORD LENGTH", captionOver (lengthSlider, -25));
    addLabel (G::titles, "PATTERN", captionOver (patternSlider, -25));
    addPanelTitle ("MAIN", mainFrame);

    // The two icons sit over their pads, after the captions and before the action labels.
    pendulumIcon.setBounds (sequencerPendulumButton.getX() + 11, sequencerPendulumButton.getY() + 9,
                            sequencerPendulumButton.getWidth() - 22, sequencerPendulumButton.getHeight() - 22);
    playIcon.setBounds (sequencerEnableButton.getX() + 12, sequencerEnableButton.getY() + 9,
                        sequencerEnableButton.getWidth() - 24, sequencerEnableButton.getHeight() - 22);
    // The casts give both entries the same pointer type, which the braced list needs for the loop
    // to compile.
    for (juce::Component* icon : { (juce::Component*) &pendulumIcon, (juce::Component*) &playIcon })
    {
        // Clicks pass through the icon to the pad beneath it, which would otherwise be partly
        // covered.
        icon->setInterceptsMouseClicks (false, false);
        addAndMakeVisible (icon);
        icon->toFront (false);
    }

    // The pointers to the action labels are kept because updateSequencerLabelColours recolours
    // them later; the plain captions above are not kept.
    copyLabel = addLabel (G::actions, "COPY", captionOver (copyButton, -1));
    pasteLabel = addLabel (G::actions, "PASTE", captionOver (pasteButton, -1));

    for (int lane = 0; lane < 2; ++lane)
    {
        auto& cycle = lane == 0 ? pulseRandomCycleButton : noiseRandomCycleButton;
        auto* cycleLabels = lane == 0 ? pulseCycleLabels : noiseCycleLabels;
        // The cycle button's caption is two labels, at offsets 6 and 17, that change colour
        // together.
        cycleLabels[0] = addLabel (G::actions, "RND", captionOver (cycle, 6));
        cycleLabels[1] = addLabel (G::actions, "CYCLE", captionOver (cycle, 17));

        auto* actions = lane == 0 ? pulseRowButtons : noiseRowButtons;
        auto* actionLabels = lane == 0 ? pulseRowLabels : noiseRowLabels;
        const char* const texts[3] = { "RND", "INVERT", "CLEAR" };
        for (int a = 0; a < 3; ++a)
            actionLabels[a] = addLabel (G::actions, texts[a], captionOver (actions[a], 12));
    }

    // The trigger's two sides take clicks.
    hostLabel = addLabel (G::trigger, "HOST", { sequencerTriggerButton.getX() + 21, sequencerTriggerButton.getY() - 18, 45, 20 });
    freeLabel = addLabel (G::trigger, "FREE", { sequencerTriggerButton.getX() - 12, sequencerTriggerButton.getY() - 18, 45, 20 });
    // Each side sets a fixed value instead of toggling: 1 for HOST and 0 for FREE, as the label
    // colouring reads it. Clicking the side already selected therefore does not switch to the
    // other.
    hostLabel->onClick = [this] { sequencerTriggerButton.getBinding().setValueWithGesture (1.0f); };
    freeLabel->onClick = [this] { sequencerTriggerButton.getBinding().setValueWithGesture (0.0f); };
}

//==============================================================================
void MivexPluginWindow::refreshSequencer()
{
    auto& params = processor.params;

    // Both sliders are read from their parameters at each refresh, so changes made by the host
    // show up too.
    lengthSlider.updateFromParameter();
    patternSlider.updateFromParameter();

    const int currentStep = processor.voice.getStep();
    for (int i = 0; i < numSteps; ++i)
        stepLights[i].setToggleState (currentStep == i, juce::dontSendNotification);

    const int patternIndex = processor.selectedPattern();
    for (int j = 0; j < numPatternLights; ++j)
        patternLights[j].setToggleState (patternIndex == j, juce::dontSendNotification);

    // Steps past the sequence length are disabled (and drawn dimmed).
    if (params.sequencerLength != nullptr)
    {
        const int length = params.sequencerLength->getIndex();
        // The states are applied again only for a new length. For index 7, steps 0 to 7 and their
        // lights are enabled and later ones are not.
        if (length != lastLengthIndex)
        {
            lastLengthIndex = length;
            for (int i = 0; i < numSteps; ++i)
                for (auto* step : { &stepLights[i], &pulseSteps[i], &noiseSteps[i] })
                    step->setEnabled (i <= length);
        }
    }

    applySequencerRateInterval();

    for (int i = 0; i < numSteps; ++i)
    {
        // Set without a notification: a step's onClick stores into the table that is being read
        // here.
        pulseSteps[i].setToggleState (processor.patternTable.get (patternIndex, SequencerPatternTable::pulseLane, i), juce::dontSendNotification);
        noiseSteps[i].setToggleState (processor.patternTable.get (patternIndex, SequencerPatternTable::noiseLane, i), juce::dontSendNotification);
    }
}

// Passes the remembered sync state along with the synced interval. The range 0 to 1 in intervals
// of 0.04 has 25 gaps, hence 26 positions counting both ends.
void MivexPluginWindow::applySequencerRateInterval()
{
    // Synced, the rate knob steps through the 26 note lengths.
    applyRateInterval (sequencerRateKnob, processor.params.sequencerSync, lastSequencerSync, 0.04);
}

// Each caption or icon has its own line id, under which its last state is kept, so an id must not
// be used for two of them.
void MivexPluginWindow::updateSequencerLabelColours (bool force)
{
    auto& params = processor.params;

    recolour (copyLine, copyButton.getToggleState(), { copyLabel }, actionOffColour, actionOnColour, force);
    recolour (pasteLine, pasteButton.getToggleState(), { pasteLabel }, actionOffColour, actionOnColour, force);

    // The selected side of the trigger is lit, the other greyed.
    const bool hostTrigger = isOn (params.sequencerTrigger);
    if (lineActs (triggerLine, hostTrigger, force))
    {
        // The two labels always receive opposite colours, so one check of the line covers both.
        colourLabels ({ freeLabel }, hostTrigger ? unselectedColour : selectedColour);
        colourLabels ({ hostLabel }, hostTrigger ? selectedColour : unselectedColour);
    }

    // The state is held in the if statement itself, so the same value is both tested and shown.
    if (const bool pendulum = isOn (params.sequencerPendulum); lineActs (pendulumLine, pendulum, force))
        pendulumIcon.setOn (pendulum);

    if (const bool playing = isOn (params.sequencerEnable); lineActs (playLine, playing, force))
        playIcon.setOn (playing);

    recolour (pulseCycleLine, isOn (params.pulseRandomCycle), { pulseCycleLabels[0], pulseCycleLabels[1] }, actionOffColour, actionOnColour, force);
    recolour (noiseCycleLine, isOn (params.noiseRandomCycle), { noiseCycleLabels[0], noiseCycleLabels[1] }, actionOffColour, actionOnColour, force);

    // The columns follow the order of the row buttons and labels, RND, INVERT, CLEAR, and the rows
    // follow the lanes. All three tables must be changed together.
    const LabelLine rowLines[2][3] = { { pulseRndLine, pulseInvertLine, pulseClearLine }, { noiseRndLine, noiseInvertLine, noiseClearLine } };
    for (int lane = 0; lane < 2; ++lane)
        for (int a = 0; a < 3; ++a)
        {
            auto& button = (lane == 0 ? pulseRowButtons : noiseRowButtons)[a];
            auto* label = (lane == 0 ? pulseRowLabels : noiseRowLabels)[a];
            recolour (rowLines[lane][a], button.getToggleState(), { label }, actionOffColour, actionOnColour, force);
        }
}

//==============================================================================
vantle::VantleButton* MivexPluginWindow::stepButtonAt (juce::Point<int> point)
{
    // The steps are direct children of the window, so their bounds and the point are in the same
    // coordinates. A point in a gap between steps finds nothing.
    for (auto* row : { pulseSteps, noiseSteps })
        for (int i = 0; i < numSteps; ++i)
            if (row[i].getBounds().contains (point))
                return &row[i];

    return nullptr;
}

void MivexPluginWindow::paintStepOnPress (juce::Point<int> position)
{
    // A press flips the step under it.
    lastPaintedStep = stepButtonAt (position);
    // The synchronous notification runs the step's onClick at once, which stores the new state in
    // the pattern. Without it, the next refresh would turn the step back.
    if (lastPaintedStep != nullptr)
        lastPaintedStep->setToggleState (! lastPaintedStep->getToggleState(), juce::sendNotificationSync);
}

void MivexPluginWindow::paintStepOnDrag (juce::Point<int> position)
{
    // A drag into another step sets it on in its upper half, off in its lower half.
    auto* step = stepButtonAt (position);

    // The step painted last is left alone while the mouse stays in it, so a small movement after a
    // press does not undo the flip.
    if (step != nullptr && step != lastPaintedStep)
    {
        // The position is in the window's coordinates and is converted to the step's. In a step 39
        // points high the middle is 39 / 2 = 19, so y 18 sets it on and y 19 sets it off.
        const auto local = step->getLocalPoint (this, position);
        step->setToggleState (local.y < step->getHeight() / 2, juce::sendNotificationSync);
    }

    // Stored even when null. Leaving a step for a gap forgets it, so coming back into the same
    // step paints it again.
    lastPaintedStep = step;
}

} // namespace mivex
