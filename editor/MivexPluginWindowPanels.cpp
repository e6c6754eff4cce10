// The panels below the top bar: sequencer rows and MAIN, PULSE and NOISE, the effects strip;
// where every widget sits, what it shows and what it is bound to, and the labels around them.
#include "editor/MivexPluginWindow.h"

#include "core/MivexProcessor.h"
#include "editor/SequencerEditing.h"
#include "toolkit/SharedData.h"

namespace mivex
{
namespace
{
    // Text colour of label groups A to D in createLabels(). darker (0.1f) divides each channel by
    // 1.1, so the red value 79 drops to about 71.
    const juce::Colour darkGrey = juce::Colour (0xff4f4e4d).darker (0.1f);

    // The bank box's last item, under a separator: opens the banks folder.
    const char* const openBanksFolderText = "Open banks folder...";

    // The horizontal scale changes the glyph width and leaves the height alone: 0.95 narrows the
    // text so that longer captions fit their fixed bounds.
    juce::Font boldFont (float height, float horizontalScale)
    {
        return juce::Font (height, juce::Font::bold).withHorizontalScale (horizontalScale);
    }

    juce::Font regularFont (float height, float horizontalScale)
    {
        return juce::Font (height).withHorizontalScale (horizontalScale);
    }
}

// Builds the window from top to bottom, and the order matters: many positions are read back from
// widgets placed earlier, and later children are drawn above earlier ones. Each widget is placed,
// given its value and its handler; the loops near the end then apply the shared settings, and
// createLabels() runs once all bounds are known. Listeners are removed before they are added, so a
// repeated build does not register them twice.
void MivexPluginWindow::setUpComponents()
{
    // These remembered values go back to -1, which is neither an on/off state nor a band index,
    // before applyRateIntervals() and updateOctaveBandLabels() are called further down.
    lastSequencerSync = -1;
    lastEchoSync = -1;
    lastOctaveBand = -1;

    // Without shared data or without an image set, skin refers to the static default-built set, so
    // the image reads below need no null test. skin is a reference and not a copy, so skinSet has
    // to stay in scope for as long as skin is used.
    const auto skinSet = processor.sharedData != nullptr ? processor.sharedData->getImages() : nullptr;
    static const vantle::SkinImages noImages;
    const auto& skin = skinSet != nullptr ? *skinSet : noImages;
    auto& params = processor.params;

    // Coordinates are relative to parent, which is this window for the panels and an effect module
    // for the strip.
    auto listKnob = [this] (vantle::VantleKnob& knob, juce::RangedAudioParameter* parameter, const juce::Image& strip,
                            int frames, int x, int y, juce::Component& parent)
    {
        knob.setUp (parameter, strip, frames, x, y);
        parent.addAndMakeVisible (knob);
        // Membership in knobs is what brings a knob its listeners, bubble, lock icon, image scale
        // and MIDI learn in the shared loop below. A knob set up without this helper would miss
        // them all.
        knobs.add (&knob);
    };

    // Ties a button to one parameter and enters it in buttons, so that the shared loop near the
    // end finishes its setup.
    auto bindButton = [this] (vantle::VantleButton& button, juce::RangedAudioParameter* parameter, const juce::Image& normal,
                              const juce::Image& pressed, int x, int y, juce::Component& parent)
    {
        parent.addAndMakeVisible (button);
        button.setUp (parameter, normal, pressed, x, y);
        buttons.add (&button);
    };

    // Momentary buttons that run a function and hold no parameter. They are not entered in
    // buttons, so the shared loop never reaches them: the image scale has to be set here, and they
    // get no lock icon or MIDI learn from that loop.
    auto actionButton = [this] (vantle::VantleButton& button, const juce::Image& normal, const juce::Image& pressed, int x, int y,
                                std::function<void()> onClick)
    {
        addAndMakeVisible (button);
        button.setUpUnbound (normal, pressed, x, y, nullptr);
        button.setClickingTogglesState (false);
        button.setImageScale (2);
        button.onClick = std::move (onClick);
    };

    //==============================================================================
    // Sequencer rows.
    lengthBar.setImage (skin.wideBarImage, juce::RectanglePlacement::stretchToFit);
    lengthBar.setBounds (37, 72, 671, 24);
    // The bar is a picture behind the slider. It is added first, so it lies underneath, and it
    // lets the mouse through.
    lengthBar.setInterceptsMouseClicks (false, false);
    addAndMakeVisible (lengthBar);

    addAndMakeVisible (lengthSlider);
    lengthSlider.setBounds (26, 74, 693, 23);
    lengthSlider.setThumbImage (skin.handleImage);
    // Positions run from 0 to 15 and are used directly as the index of the length parameter's
    // choice, both when loading and when writing back.
    lengthSlider.setNumPositions (16);
    lengthSlider.enableMenu();
    lengthSlider.removeActionListener (this);
    lengthSlider.addActionListener (this);
    // Loaded before onChange is assigned below, so on a first build this call cannot write the
    // value back to the parameter.
    if (params.sequencerLength != nullptr)
        lengthSlider.setPosition (params.sequencerLength->getIndex());
    lengthSlider.onChange = [this] (int position)
    {
        // The handler outlives this function, so it captures the window and looks the parameter up
        // again through the processor instead of using the local params.
        if (processor.params.sequencerLength != nullptr)
            sequencerEditing::setChoiceWithGesture (*processor.params.sequencerLength, position);
    };

    for (int i = 0; i < numSteps; ++i)
    {
        auto& light = stepLights[i];
        addAndMakeVisible (light);
        // Lights are 42 pixels apart, the same spacing as the steps below them: light 0 is at x 51
        // and light 3 at 51 + 126 = 177. createLabels() places the step numbers from these
        // positions.
        light.setUpUnbound (skin.orangeLedOffImage, skin.orangeLedOnImage, 51 + 42 * i, 116, nullptr);
        light.setToggleState (false, juce::dontSendNotification);
        light.setLockable (false);
        // A display light: it takes no clicks and is bound to no parameter, yet it is listed in
        // buttons to receive the shared image scale and mouse settings.
        light.setInterceptsMouseClicks (false, false);
        buttons.add (&light);
    }

    // Read once, so both lanes are filled from the same pattern.
    const int pattern = processor.selectedPattern();
    for (int lane = 0; lane < 2; ++lane)
    {
        // Lane 0 is PULSE and lane 1 is NOISE. The same numbering is used for the pattern table,
        // the row backgrounds and the lane edits below.
        auto* row = lane == 0 ? pulseSteps : noiseSteps;

        for (int i = 0; i < numSteps; ++i)
        {
            auto& step = row[i];
            addAndMakeVisible (step);
            // Step 4 of lane 1, for example, lands at x 48 + 168 = 216 and y 179.
            step.setUpUnbound (skin.verticalSwitchDownImage, skin.verticalSwitchUpImage, 48 + 42 * i, lane == 0 ? 135 : 179, nullptr);
            step.setClickingTogglesState (true);
            step.setLockable (false);
            step.setInterceptsMouseClicks (false, false);   // the window paints steps
            // Shows the stored pattern without a notification, so filling the row does not run
            // onClick and write the same steps back.
            step.setToggleState (processor.patternTable.get (pattern, lane, i), juce::dontSendNotification);
            step.onStateChange = nullptr;
            // lane and i are captured by value because the loop variables are gone when the
            // handler runs. step may be captured by reference because it names an element of a
            // member array, which lives as long as the window.
            step.onClick = [this, lane, i, &step]
            {
                sequencerEditing::setStep (processor, lane, i, step.getToggleState());
            };
            buttons.add (&step);
        }
    }

    // Both lanes take their column from the pulse row, since the two rows share the same x
    // positions. The steps must be placed before this line. From the last step's x, the four pads
    // start at +52, +114, +176 and +238.
    const int rowActionsX = pulseSteps[numSteps - 1].getX() + 52;
    for (int lane = 0; lane < 2; ++lane)
    {
        const int rowY = lane == 0 ? 135 : 179;
        auto& background = rowBackgrounds[lane];
        // Added before the pads, so it is drawn behind them. It starts 2 pixels right of the first
        // pad and 3 pixels below the pads' top edge.
        background.setBounds (pulseSteps[numSteps - 1].getX() + 54, rowY, 247, 39);
        addAndMakeVisible (background);

        auto& cycle = lane == 0 ? pulseRandomCycleButton : noiseRandomCycleButton;
        // Unlike the three pads after it, this one is a lasting option: it is bound to a parameter
        // and keeps its state.
        bindButton (cycle, lane == 0 ? params.pulseRandomCycle : params.noiseRandomCycle, skin.largePadRaisedImage,
                    skin.largePadImage, rowActionsX, rowY - 3, *this);

        auto* actions = lane == 0 ? pulseRowButtons : noiseRowButtons;
        // Listed in the order of the captions RND, INVERT and CLEAR in createLabels(); changing
        // one order means changing the other. lane is captured by value, as it changes with the
        // loop.
        const std::function<void()> clicks[3] = {
            [this, lane] { lane == 0 ? processor.randomizeFirstLane() : processor.randomizeSecondLane(); },
            [this, lane] { sequencerEditing::invertLane (processor, lane); },
            [this, lane] { sequencerEditing::clearLane (processor, lane); },
        };

        // The pads follow the cycle pad at 62, 124 and 186 pixels. Each handler is copied into its
        // button, so the local clicks array may end with this pass of the loop.
        for (int a = 0; a < 3; ++a)
            actionButton (actions[a], skin.largePadRaisedImage, skin.largePadImage, rowActionsX + 62 * (a + 1), rowY - 3, clicks[a]);
    }

    patternBar.setImage (skin.narrowBarImage, juce::RectanglePlacement::stretchToFit);
    patternBar.setBounds (719, 72, 276, 24);
    patternBar.setInterceptsMouseClicks (false, false);
    addAndMakeVisible (patternBar);

    addAndMakeVisible (patternSlider);
    patternSlider.setBounds (710, 74, 292, 23);
    patternSlider.setThumbImage (skin.handleImage);
    patternSlider.setNumPositions (8);
    // As with the length slider, the position is loaded before onChange is assigned. Positions 0
    // to 7 are used directly as pattern indexes.
    patternSlider.setPosition (processor.selectedPattern());
    patternSlider.onChange = [this] (int position)
    {
        if (processor.params.pattern != nullptr)
            sequencerEditing::setChoiceWithGesture (*processor.params.pattern, position);
    };

    for (int j = 0; j < numPatternLights; ++j)
    {
        auto& light = patternLights[j];
        addAndMakeVisible (light);
        // Pattern lights are 34 pixels apart: light 0 is at x 731 and light 7 would be at 731 +
        // 238 = 969.
        light.setUpUnbound (skin.greenLedOffImage, skin.greenLedOnImage, 731 + 34 * j, 116, nullptr);
        light.setToggleState (false, juce::dontSendNotification);
        light.setLockable (false);
        light.setInterceptsMouseClicks (false, false);
        buttons.add (&light);
    }

    actionButton (copyButton, skin.darkButtonAltImage, skin.darkButtonImage, 772, 50, [this] { sequencerEditing::copyPattern (processor); });
    actionButton (pasteButton, skin.darkButtonAltImage, skin.darkButtonImage, 891, 50, [this] { sequencerEditing::pastePattern (processor); });

    //==============================================================================
    // MAIN panel.
    mainFrame.setBounds (42, 237, 215, 196);
    // The frame is the anchor of this row of panels. PULSE and NOISE take their y and height from
    // it, and their x from the frame to their left, so moving or widening it shifts them as well.
    addAndMakeVisible (mainFrame);

    enableBackground.setBounds (58, 277, 39, 39);
    addAndMakeVisible (enableBackground);
    bindButton (sequencerEnableButton, params.sequencerEnable, skin.smallPadRaisedImage, skin.smallPadImage, 54, 276, *this);
    bindButton (sequencerTriggerButton, params.sequencerTrigger, skin.slideSwitchLeftImage, skin.slideSwitchRightImage, 129, 286, *this);

    // Read from the trigger button's position, so it has to follow that button's setup. With the
    // trigger at x 129 it lands at 203, 4 pixels right of the pad at 199, the same offset as
    // between the enable pad and its background.
    pendulumBackground.setBounds (sequencerTriggerButton.getX() + 74, 277, 39, 39);
    addAndMakeVisible (pendulumBackground);
    bindButton (sequencerPendulumButton, params.sequencerPendulum, skin.smallPadRaisedImage, skin.smallPadImage, 199, 276, *this);

    listKnob (sequencerRateKnob, params.sequencerRate, skin.blackKnobStrip, 129, mainFrame.getX() + 35, mainFrame.getY() + 110, *this);
    // Added after the knob it overlaps, so the note icon lies on top and can be clicked.
    bindButton (sequencerSyncButton, params.sequencerSync, skin.noteIconOffImage, skin.noteIconOnImage,
                sequencerRateKnob.getX() - 7, sequencerRateKnob.getY() - 7, *this);
    listKnob (sequencerVolumeKnob, params.sequencerVolume, skin.blackKnobStrip, 129, mainFrame.getX() + 120, mainFrame.getY() + 110, *this);

    //==============================================================================
    // PULSE panel.
    pulseFrame.setBounds (mainFrame.getRight() + 28, mainFrame.getY(), 310, mainFrame.getHeight());
    addAndMakeVisible (pulseFrame);

    bankBoxBackground.setColours (juce::Colour (0xff000000), juce::Colour (0xffa4a2a0).withAlpha (0.7f), juce::Colour (0xff232323));
    bankBoxBackground.setCornerSize (5);
    bankBoxBackground.setBounds (pulseFrame.getX() + 17, pulseFrame.getY() + 45, 140, 24);
    addAndMakeVisible (bankBoxBackground);

    addAndMakeVisible (bankBox);
    // Puts the box in the list that the last shared loop walks for the mouse and MIDI learn
    // settings.
    boxes.add (&bankBox);
    // This call also gives the box its position and width, through attachToParameter(). The rescan
    // button just below and the BANK caption read that position, so they depend on this call
    // having been made.
    fillBankBox();
    bankBox.addListeners (this, this);
    bankBox.createArrowButtons (true, true);
    bankBox.setScaleFactor (18.0f);
    bankBox.setName ("NoiseType");

    addAndMakeVisible (rescanButton);
    // Following the normal-then-pressed order of the arguments, entry 1 is the picture at rest and
    // entry 0 the pressed one.
    rescanButton.setUpUnbound (rescanImages[1], rescanImages[0], bankBox.getX() + 146, bankBox.getY() + 3, nullptr);
    rescanButton.setClickingTogglesState (false);
    // Not listed in buttons, so the scale that the shared loop gives the other buttons is set
    // here.
    rescanButton.setImageScale (2);
    rescanButton.onClick = [this]
    {
        // Forgets the remembered bank before the rescan starts; -1 is no bank index.
        lastPulseBank = -1;
        startBankRescan();
    };

    // The frame is at x 285 and y 237, so the three knobs, 85 pixels apart, start at x 300, 385
    // and 470, all at y 347.
    const int pulseKnobsX = pulseFrame.getX() + 15, pulseKnobsY = pulseFrame.getY() + 110;
    listKnob (pulseVolumeKnob, params.pulseVolume, skin.blackKnobStrip, 129, pulseKnobsX, pulseKnobsY, *this);
    listKnob (pulsePitchKnob, params.pulsePitch, skin.blackKnobStrip, 129, pulseKnobsX + 85, pulseKnobsY, *this);
    listKnob (pulseXFadeKnob, params.pulseXFade, skin.blackKnobStrip, 129, pulseKnobsX + 170, pulseKnobsY, *this);

    // The backing plate sits 4 pixels right and 1 pixel down from the pad added over it.
    pulseRandomStepBackground.setBounds (pulseXFadeKnob.getX() + 69, pulseXFadeKnob.getY() + 12, 39, 39);
    addAndMakeVisible (pulseRandomStepBackground);
    bindButton (pulseRandomStepButton, params.pulseRandomStep, skin.smallPadRaisedImage, skin.smallPadImage,
                pulseXFadeKnob.getX() + 65, pulseXFadeKnob.getY() + 11, *this);

    pulseLink.setBounds (pulseXFadeKnob.getX() + 52, pulseXFadeKnob.getY() + 52, 37, 17);
    addAndMakeVisible (pulseLink);

    pulseWaveformFrame.setImage (skin.screenImage, juce::RectanglePlacement::stretchToFit);
    pulseWaveformFrame.setBounds (pulsePitchKnob.getX() + 84, pulsePitchKnob.getY() - 80, 114, 72);
    pulseWaveformFrame.setInterceptsMouseClicks (false, false);
    addAndMakeVisible (pulseWaveformFrame);

    // Centred inside the screen picture: a 114 by 72 frame less 7 pixels left and right and 8
    // above and below leaves 100 by 56.
    pulseWaveform.setBounds (pulseWaveformFrame.getX() + 7, pulseWaveformFrame.getY() + 8, 100, 56);
    pulseWaveform.setInterceptsMouseClicks (false, false);
    addAndMakeVisible (pulseWaveform);

    // Same x and width as the waveform, so a horizontal place on the line matches the same place
    // in the drawing. It is 2 pixels taller at both ends. The frame and the waveform let clicks
    // through, which leaves the mouse to this line on top of them.
    pulseStartLine.setBounds (pulseWaveform.getX(), pulseWaveform.getY() - 2, pulseWaveform.getWidth(), pulseWaveform.getHeight() + 4);
    pulseStartLine.removeActionListener (this);
    pulseStartLine.addActionListener (this);
    // The line is in none of the shared lists, so locking and MIDI learn are turned on directly.
    pulseStartLine.state.lockable = true;
    pulseStartLine.state.midiLearnable = true;
    // setLookAndFeel() does not take ownership: the processor's object has to stay alive for as
    // long as the line uses it.
    pulseStartLine.setLookAndFeel (processor.lookAndFeel.get());
    pulseStartLine.onValueChange = [this]
    {
        if (processor.params.pulseStart != nullptr)
            sequencerEditing::setWithGesture (*processor.params.pulseStart, pulseStartLine.getValue());
    };
    addAndMakeVisible (pulseStartLine);

    //==============================================================================
    // NOISE panel.
    noiseFrame.setBounds (pulseFrame.getRight() + 28, mainFrame.getY(), 364, mainFrame.getHeight());
    addAndMakeVisible (noiseFrame);

    // Two knob rows: the upper one at y 265, the lower one at y 347, level with the knobs of MAIN
    // and PULSE.
    const int noiseX = noiseFrame.getX() + 15, noiseTopY = noiseFrame.getY() + 28, noiseLowY = noiseFrame.getY() + 110;
    listKnob (noiseVolumeKnob, params.noiseVolume, skin.blackKnobStrip, 129, noiseX, noiseTopY, *this);
    listKnob (noiseClockKnob, params.noiseClock, skin.blackKnobStrip, 129, noiseX + 80, noiseTopY, *this);

    // One plate behind two pads. With CLOCK at x 718 it starts at 795, and the RND and LEGATO pads
    // follow at 791 and 833.
    noiseButtonsBackground.setBounds (noiseClockKnob.getX() + 77, noiseClockKnob.getY() + 12, 101, 39);
    addAndMakeVisible (noiseButtonsBackground);
    bindButton (noiseRandomStepButton, params.noiseRandomStep, skin.smallPadRaisedImage, skin.smallPadImage,
                noiseButtonsBackground.getX() - 4, noiseClockKnob.getY() + 11, *this);
    bindButton (noiseLegatoButton, params.noiseEnvelopeLegato, skin.largePadRaisedImage, skin.largePadImage,
                noiseRandomStepButton.getX() + 42, noiseClockKnob.getY() + 9, *this);

    noiseLink.setBounds (noiseClockKnob.getX() + 52, noiseRandomStepButton.getY() + 41, 45, 17);
    addAndMakeVisible (noiseLink);

    listKnob (noiseToneKnob, params.noiseTone, skin.blackKnobStrip, 129, noiseClockKnob.getX() + 194, noiseTopY, *this);
    // The lower row takes its x positions from the upper row, so ATTACK stands under VOLUME, DECAY
    // under CLOCK and ENV SHAPE under TONE.
    listKnob (noiseAttackKnob, params.noiseAttack, skin.blackKnobStrip, 129, noiseX, noiseLowY, *this);
    listKnob (noiseDecayKnob, params.noiseDecay, skin.blackKnobStrip, 129, noiseClockKnob.getX(), noiseLowY, *this);

    envelopeFrame.setImage (skin.screenImage, juce::RectanglePlacement::stretchToFit);
    envelopeFrame.setBounds (noiseDecayKnob.getX() + 70, noiseDecayKnob.getY() - 4, 114, 72);
    envelopeFrame.setInterceptsMouseClicks (false, false);
    addAndMakeVisible (envelopeFrame);

    // The same insets as for the pulse waveform, since both use the same screen picture at the
    // same size.
    envelopeView.setBounds (envelopeFrame.getX() + 7, envelopeFrame.getY() + 8, 100, 56);
    envelopeView.setRange (0.0f, 1.0f);
    envelopeView.setInterceptsMouseClicks (false, false);
    addAndMakeVisible (envelopeView);

    listKnob (noiseShapeKnob, params.noiseEnvelopeShape, skin.blackKnobStrip, 129, noiseToneKnob.getX(), noiseLowY, *this);

    //==============================================================================
    // Library picture, FX switch, effect modules.
    libraryPicture.setImage (skin.libraryTagImage, juce::RectanglePlacement::stretchToFit);
    libraryPicture.setBounds (982, 452, 41, 145);
    libraryPicture.setInterceptsMouseClicks (false, false);
    addAndMakeVisible (libraryPicture);

    // Added hidden, like the effects background and the routing window below; all three are shown
    // together at the end, when the strip is complete.
    addChildComponent (fxButton);
    // Unbound because the switch stands for four parameters at once.
    fxButton.setUpUnbound (skin.rockerUpperImage, skin.rockerLowerImage, 13, 494, nullptr);
    fxButton.setClickingTogglesState (true);
    fxButton.setImageScale (2);
    // The switch shows on when at least one effect is on. With the phaser alone enabled the
    // normalised values are 0, 1, 0, 0 and the result is on. All four parameters must exist at
    // this point, as they are read directly.
    fxButton.setToggleState (params.octaveEnable->getValue() >= 0.5f || params.phaserEnable->getValue() >= 0.5f
                                 || params.echoEnable->getValue() >= 0.5f || params.springEnable->getValue() >= 0.5f,
                             juce::dontSendNotification);
    // The toggle has already flipped when onClick runs, so getToggleState() is the newly chosen
    // state.
    fxButton.onClick = [this] { sequencerEditing::switchEffects (processor, fxButton.getToggleState()); };

    // Module numbers are fixed: 0 echo, 1 octave, 2 phaser, 3 spring. createLabels() uses the same
    // numbers to pick the parent of each caption group, so the two must agree.
    auto& octaveModule = routingWindow.moduleFor (1);
    auto& echoModule = routingWindow.moduleFor (0);
    auto& springModule = routingWindow.moduleFor (3);
    auto& phaserModule = routingWindow.moduleFor (2);

    octaveModule.setPicture (skin.octaveModuleImage);
    echoModule.setPicture (skin.echoModuleImage);
    springModule.setPicture (skin.springModuleImage);
    phaserModule.setPicture (skin.phaserModuleImage);

    // From here on the coordinates are relative to the module, which is the parent. The controls
    // therefore travel with their module wherever the routing window puts it, and each module can
    // have its enable button at 32, 24.
    bindButton (octaveEnableButton, params.octaveEnable, skin.ledButtonOffImage, skin.ledButtonOnImage, 32, 24, octaveModule);
    listKnob (octaveFrequencyKnob, params.octaveFrequency, skin.selectorKnobStrip, 10, 79, 38, octaveModule);
    // The strip has 10 frames, one for each band in the table below, so the frame is picked by the
    // parameter's choice index.
    octaveFrequencyKnob.setFrameFromParameterIndex (true, params.octaveFrequency);

    struct Band { const char* text; int dx, dy, width; };
    // Offsets are from the knob's top left corner and run clockwise around it. With the knob at
    // 79, 38, "500" is placed at 89, 32. The row number is sent as the choice index when a label
    // is clicked, so the rows must keep the order of the parameter's choices.
    const Band bands[numOctaveBands] = {
        { "31.5", -9, 68, 30 }, { "63", -18, 47, 32 }, { "125", -20, 27, 30 }, { "250", -9, 6, 30 }, { "500", 10, -6, 30 },
        { "1K", 41, -6, 30 }, { "2K", 66, 6, 30 }, { "4K", 76, 27, 32 }, { "8K", 76, 47, 32 }, { "16K", 66, 68, 34 },
    };

    for (int i = 0; i < numOctaveBands; ++i)
    {
        auto& label = octaveBandLabels[i];
        label.setText (bands[i].text, juce::dontSendNotification);
        label.setBounds (octaveFrequencyKnob.getX() + bands[i].dx, octaveFrequencyKnob.getY() + bands[i].dy, bands[i].width, 20);
        label.setJustificationType (juce::Justification::centred);
        label.setFont (regularFont (10.0f, 1.1f));
        label.setColour (juce::Label::textColourId, juce::Colour (0xff373636));
        // Clicking a frequency selects it directly. i is captured by value so that each label
        // keeps its own band.
        label.onClick = [this, i]
        {
            if (processor.params.octaveFrequency != nullptr)
                sequencerEditing::setChoiceWithGesture (*processor.params.octaveFrequency, i);
        };
        octaveModule.addAndMakeVisible (label);
    }
    // Needs the labels made by the loop above and follows the reset of lastOctaveBand at the start
    // of the build.
    updateOctaveBandLabels();

    listKnob (octaveMixKnob, params.octaveMix, skin.smallKnobStrip, 129, 188, 38, octaveModule);

    bindButton (echoEnableButton, params.echoEnable, skin.ledButtonOffImage, skin.ledButtonOnImage, 32, 24, echoModule);
    listKnob (echoRateKnob, params.echoRate, skin.silverKnobStrip, 129, 28, 47, echoModule);
    // Placed here because the sequencer's and the echo's rate knobs have both been set up by now.
    applyRateIntervals();
    // Each knob is placed from the one before it, 63 pixels on: 28, 91, 154. The phaser uses the
    // same three positions as plain numbers.
    listKnob (echoFeedbackKnob, params.echoFeedback, skin.silverKnobStrip, 129, echoRateKnob.getX() + 63, 47, echoModule);
    listKnob (echoMixKnob, params.echoMix, skin.silverKnobStrip, 129, echoFeedbackKnob.getX() + 63, 47, echoModule);
    bindButton (echoSyncButton, params.echoSync, skin.noteIconOffImage, skin.noteIconOnImage,
                echoRateKnob.getX() - 9, echoRateKnob.getY() + 1, echoModule);

    bindButton (springEnableButton, params.springEnable, skin.ledButtonOffImage, skin.ledButtonOnImage, 32, 24, springModule);
    listKnob (springPreDelayKnob, params.springPreDelay, skin.ringKnobStrip, 129, 38, 52, springModule);
    listKnob (springToneKnob, params.springTone, skin.ringKnobStrip, 129, springPreDelayKnob.getX() + 60, 52, springModule);
    listKnob (springMixKnob, params.springMix, skin.ringKnobStrip, 129, springToneKnob.getX() + 60, 52, springModule);

    bindButton (phaserEnableButton, params.phaserEnable, skin.ledButtonOffImage, skin.ledButtonOnImage, 32, 24, phaserModule);
    listKnob (phaserRateKnob, params.phaserRate, skin.blueScaleKnobStrip, 129, 28, 47, phaserModule);
    listKnob (phaserFeedbackKnob, params.phaserFeedback, skin.blueScaleKnobStrip, 129, 91, 47, phaserModule);
    listKnob (phaserMixKnob, params.phaserMix, skin.blueScaleKnobStrip, 129, 154, 47, phaserModule);

    effectsBackground.setImage (skin.darkPanelImage, juce::RectanglePlacement::stretchToFit);
    effectsBackground.setBounds (48, 436, 932, 178);
    effectsBackground.setInterceptsMouseClicks (false, false);
    // Added before the routing window, so the panel is drawn behind the modules.
    addChildComponent (effectsBackground);

    routingWindow.setBounds (effectsBackground.getX() + 6, effectsBackground.getY() + 8, 919, 175);
    // Removing first keeps one registration per listener kind when the window is built again.
    routingWindow.removeChangeListener (this);
    routingWindow.addChangeListener (this);
    routingWindow.removeActionListener (this);
    routingWindow.addActionListener (this);
    addChildComponent (routingWindow);
    // Comes after the window has its bounds and the modules have their pictures and controls.
    routingWindow.layoutFromOrder();

    //==============================================================================
    // Knobs, buttons and boxes: the settings every one of them shares.
    for (auto* knob : knobs)
    {
        // Three cases come out of these two flags. The octave frequency knob gets style 4 and its
        // module as target; other module knobs get style 2 and their module; panel knobs get style
        // 2 and this window. The octave mix knob is excluded by name, so it is treated like a
        // panel knob although it sits on a module.
        const bool onOctave = knob == &octaveFrequencyKnob;
        const bool onModule = knob->getParentComponent() != this && knob != &octaveMixKnob;

        knob->setKnobStyle (onOctave ? 4 : 2, onOctave || onModule ? knob->getParentComponent() : this);
        if (onOctave || onModule)
            knob->setMenuTargetIsGrandparent();

        // The window receives both kinds of callback from every knob in the list.
        knob->addListeners (this, this);
        knob->setBubblePlacement (2);
        knob->setBubbleOpacity (0.95f);
        knob->setBubbleOffset (0.0f, -5.0f);
        knob->setEditBubbleWidth (70);
        knob->placeLockIcon (0, 6);
        knob->setImageScale (2);
        knob->setLeftHandedMouse (processor.leftHandedMouse);
        knob->setMidiLearnable (true);
    }

    for (auto* button : buttons)
    {
        // This list holds the bound buttons as well as the steps and the lights, so a setting
        // changed here reaches all of them. The action buttons, the rescan button and the FX
        // switch are not in it.
        button->addListeners (this, this);
        button->setImageScale (2);
        button->placeLockIcon (0, 9);
        button->setImageScale (2);
        button->setLeftHandedMouse (processor.leftHandedMouse);
        button->setMidiLearnable (true);
    }

    // Gives the four enable buttons the same menu target as the module knobs. The echo sync button
    // also sits on a module but is not part of this list.
    for (auto* enable : { &octaveEnableButton, &echoEnableButton, &springEnableButton, &phaserEnableButton })
        enable->setMenuTargetIsGrandparent();

    for (auto* box : boxes)
    {
        box->setLeftHandedMouse (processor.leftHandedMouse);
        box->setMidiLearnable (true);
    }

    startTimer (lockTimer, lockDelayMs);

    // Captions are placed from the bounds of the finished widgets, so this has to follow all
    // placement above.
    createLabels();

    // Must follow createLabels(), which replaces the labels and resets the states remembered for
    // them.
    updateButtonLabelColours (true);
    updatePulseWaveform (true);
    updateNoiseEnvelopeView (true);

    routingWindow.setVisible (true);
    effectsBackground.setVisible (true);
    fxButton.setVisible (true);
    // Group 4 is E in createLabels(): the ON and FX captions of the switch shown just above.
    for (auto* label : labelGroups[4])
        label->setVisible (true);

    // Counted last, so the number covers builds that ran to the end.
    ++buildCount;
}

// Rebuilds the list from the processor's banks, then ties the box to the bank parameter. It clears
// the box first, so it can be called again when the banks change.
void MivexPluginWindow::fillBankBox()
{
    bankBox.clearItems();

    for (int i = 0; i < processor.realBankCount; ++i)
    {
        // getReference() does not check its index in release builds, so an index past the array
        // gets a default-built bank instead.
        const auto bank = i < processor.sampleBanks.size() ? processor.sampleBanks.getReference (i) : SampleBank();
        // One bank is kept out of the list by name. Items carry the bank's own id and not their
        // row, so leaving one out does not shift the ids of those after it.
        if (bank.name != "Tavolin")
            bankBox.addItem (bank.name, bank.id);
    }

    bankBox.addSeparator();
    bankBox.addExtraItem (openBanksFolderText, juce::Image());
    // Attached after all items are in place. The same call places the box: with the background at
    // 302, 282 it goes to 302, 281 and has the same width of 140.
    bankBox.attachToParameter (processor.params.pulseBank, bankBoxBackground.getX(), bankBoxBackground.getY() - 1, 140);
}

//==============================================================================
void MivexPluginWindow::createLabels()
{
    // clear (true) deletes the labels of an earlier build, which also takes them out of their
    // parents.
    for (auto& group : labelGroups)
        group.clear (true);

    // These pointers do not own their labels and would point to deleted ones until they are
    // assigned again below.
    copyLabel = pasteLabel = hostLabel = freeLabel = legatoLabel = fxOnLabel = nullptr;
    pulseRandomStepLabel = noiseRandomStepLabel = nullptr;
    // -1 stands for no known state, so no label keeps a state remembered for its predecessor.
    std::fill (std::begin (labelStates), std::end (labelStates), -1);

    // The values 0 to 8 index both labelGroups and the styles table below, so letters and table
    // rows must stay in the same order.
    enum { A, B, C, D, E, F, G, H, I };

    // Creates and places a label, which the group owns; the returned pointer is for reference. The
    // label has no parent yet and stays unseen until the style loop at the end adds it.
    auto add = [this] (int group, const juce::String& text, juce::Rectangle<int> bounds) -> VantleLabel*
    {
        auto* label = labelGroups[group].add (new VantleLabel ({}, text));
        label->setBounds (bounds);
        return label;
    };

    // Makes a caption area under a widget. dx moves it left and extra widens it, so extra must be
    // twice dx to stay centred: 10 and 20 add 10 pixels on each side. A negative dy lets the
    // caption overlap the widget's lower edge.
    auto below = [] (const juce::Component& c, int dx, int dy, int extra, int h)
    {
        return juce::Rectangle<int> (c.getX() - dx, c.getBottom() + dy, c.getWidth() + extra, h);
    };

    // Group A: step and pattern numbers, knob captions, "BANK", "TRIGGER".
    for (int i = 0; i < numSteps; ++i)
        add (A, juce::String (i + 1), { stepLights[i].getX() - 5, stepLights[i].getY() - 22, 22, 22 });
    for (int j = 0; j < numPatternLights; ++j)
        add (A, juce::String (j + 1), { patternLights[j].getX() - 5, patternLights[j].getY() - 22, 22, 22 });

    add (A, "VOLUME", below (sequencerVolumeKnob, 20, -5, 40, 22));
    add (A, "RATE", below (sequencerRateKnob, 10, -5, 20, 22));
    add (A, "TRIGGER", { sequencerTriggerButton.getX() - 20, sequencerTriggerButton.getBottom() - 2, sequencerTriggerButton.getWidth() + 40, 22 });

    struct Caption { vantle::VantleKnob& knob; const char* text; };
    const Caption captions[] = { { pulseVolumeKnob, "VOLUME" }, { noiseVolumeKnob, "VOLUME" }, { pulseXFadeKnob, "XFADE" },
                                 { pulsePitchKnob, "PITCH" }, { noiseClockKnob, "CLOCK" }, { noiseAttackKnob, "ATTACK" },
                                 { noiseDecayKnob, "DECAY" }, { noiseShapeKnob, "ENV SHAPE" }, { noiseToneKnob, "TONE" } };
    for (const auto& caption : captions)
        add (A, caption.text, below (caption.knob, 10, -5, 20, 22));

    add (A, "BANK", { bankBox.getX(), bankBox.getBottom() - 1, bankBox.getWidth(), 22 });

    // Group D: panel titles.
    add (D, "WORD LENGTH", { lengthSlider.getX(), lengthSlider.getY() - 25, lengthSlider.getWidth(), 22 });
    add (D, "PATTERN", { patternSlider.getX(), patternSlider.getY() - 25, patternSlider.getWidth(), 22 });
    // Titles are 74 wide, so half of that, 37, is taken from the frame's middle. For MAIN this
    // gives 42 + 107 - 37 = 112.
    for (auto [frame, title] : { std::pair<juce::Component*, const char*> { &mainFrame, "MAIN" }, { &pulseFrame, "PULSE" }, { &noiseFrame, "NOISE" } })
        add (D, title, { frame->getX() + frame->getWidth() / 2 - 37, frame->getY() - 3, 74, 24 });

    // The two icons sit over their pads, after the captions and before the action labels.
    pendulumIcon.setBounds (sequencerPendulumButton.getX() + 11, sequencerPendulumButton.getY() + 9,
                            sequencerPendulumButton.getWidth() - 22, sequencerPendulumButton.getHeight() - 22);
    // The icon is inset 12 pixels left and right, 9 above and 13 below, which puts it slightly
    // above the pad's middle.
    playIcon.setBounds (sequencerEnableButton.getX() + 12, sequencerEnableButton.getY() + 9,
                        sequencerEnableButton.getWidth() - 24, sequencerEnableButton.getHeight() - 22);
    for (juce::Component* icon : { (juce::Component*) &pendulumIcon, (juce::Component*) &playIcon })
    {
        icon->setInterceptsMouseClicks (false, false);
        addAndMakeVisible (icon);
        // Raises the icon above its pad without taking keyboard focus. An icon that is already a
        // child from an earlier build is not moved up by being added again, so this call is needed
        // then. The labels get their parents later, in the style loop.
        icon->toFront (false);
    }

    // Group B: action and option labels.
    copyLabel = add (B, "COPY", { copyButton.getX(), copyButton.getY() - 1, copyButton.getWidth(), 22 });
    pasteLabel = add (B, "PASTE", { pasteButton.getX(), pasteButton.getY() - 1, pasteButton.getWidth(), 22 });

    for (int lane = 0; lane < 2; ++lane)
    {
        auto& cycle = lane == 0 ? pulseRandomCycleButton : noiseRandomCycleButton;
        auto* cycleLabels = lane == 0 ? pulseCycleLabels : noiseCycleLabels;
        // Two captions share one pad, 11 pixels apart, to form two lines of text. The single-line
        // pads of the row use an offset of 12 instead.
        cycleLabels[0] = add (B, "RND", { cycle.getX(), cycle.getY() + 6, cycle.getWidth(), 22 });
        cycleLabels[1] = add (B, "CYCLE", { cycle.getX(), cycle.getY() + 17, cycle.getWidth(), 22 });

        auto* actions = lane == 0 ? pulseRowButtons : noiseRowButtons;
        auto* actionLabels = lane == 0 ? pulseRowLabels : noiseRowLabels;
        const char* const texts[3] = { "RND", "INVERT", "CLEAR" };
        for (int a = 0; a < 3; ++a)
            actionLabels[a] = add (B, texts[a], { actions[a].getX(), actions[a].getY() + 12, actions[a].getWidth(), 22 });
    }

    legatoLabel = add (B, "LEGATO", { noiseLegatoButton.getX(), noiseLegatoButton.getY() + 12, noiseLegatoButton.getWidth(), 22 });
    pulseRandomStepLabel = add (B, "RND", { pulseRandomStepButton.getX(), pulseRandomStepButton.getY() + 9, pulseRandomStepButton.getWidth(), 22 });
    noiseRandomStepLabel = add (B, "RND", { noiseRandomStepButton.getX(), noiseRandomStepButton.getY() + 9, noiseRandomStepButton.getWidth(), 22 });

    // Group C: the trigger's two sides, which take clicks.
    hostLabel = add (C, "HOST", { sequencerTriggerButton.getX() + 21, sequencerTriggerButton.getY() - 18, 45, 20 });
    freeLabel = add (C, "FREE", { sequencerTriggerButton.getX() - 12, sequencerTriggerButton.getY() - 18, 45, 20 });
    // The captions set a fixed side instead of toggling: HOST writes 1 and FREE writes 0, so a
    // repeated click on the same caption leaves the trigger where it is.
    hostLabel->onClick = [this] { if (processor.params.sequencerTrigger != nullptr) sequencerEditing::setWithGesture (*processor.params.sequencerTrigger, 1.0f); };
    freeLabel->onClick = [this] { if (processor.params.sequencerTrigger != nullptr) sequencerEditing::setWithGesture (*processor.params.sequencerTrigger, 0.0f); };

    // Group E: the FX switch's captions.
    fxOnLabel = add (E, "ON", { fxButton.getX() - 10, fxButton.getY() - 18, fxButton.getWidth() + 20, 20 });
    add (E, "FX", { fxButton.getX() - 30, fxButton.getBottom() - 10, fxButton.getWidth() + 60, 40 });

    // Groups F to I: the modules' captions.
    auto& octaveModule = routingWindow.moduleFor (1);
    add (F, "OCTAVE FILTER", { 6, 19, Module::width, 20 });
    // below() reads the knob's position inside its module, so the caption must get that same
    // module as its parent; the style table sees to that.
    add (F, "FREQUENCY", below (octaveFrequencyKnob, 10, -7, 20, 20));
    add (F, "MIX", below (octaveMixKnob, 10, -3, 20, 20));

    for (auto* knob : { &echoRateKnob, &echoFeedbackKnob, &echoMixKnob })
        add (G, knob == &echoRateKnob ? "RATE" : knob == &echoFeedbackKnob ? "FEEDBACK" : "MIX", below (*knob, 10, -3, 20, 20));
    for (auto* knob : { &springPreDelayKnob, &springToneKnob, &springMixKnob })
        add (H, knob == &springPreDelayKnob ? "PREDELAY" : knob == &springToneKnob ? "TONE" : "MIX", below (*knob, 10, 7, 20, 20));
    for (auto* knob : { &phaserRateKnob, &phaserFeedbackKnob, &phaserMixKnob })
        add (I, knob == &phaserRateKnob ? "RATE" : knob == &phaserFeedbackKnob ? "FEEDBACK" : "MIX", below (*knob, 10, -3, 20, 20));

    // Styles, group by group.
    struct Style { juce::Component* parent; juce::Colour colour; bool takesClicks; };
    // One row for each group, A to I. The last four rows name modules 1, 0, 3 and 2, because the
    // caption groups run octave, echo, spring, phaser. Group C alone takes clicks.
    const Style styles[9] = {
        { this, darkGrey, false }, { this, darkGrey, false }, { this, darkGrey, true }, { this, darkGrey, false },
        { this, juce::Colour (0xffa9afb2), false },
        { &octaveModule, juce::Colour (0xff2c2b2e), false }, { &routingWindow.moduleFor (0), juce::Colour (0xff9c9ea4), false },
        { &routingWindow.moduleFor (3), juce::Colour (0xff373636), false }, { &routingWindow.moduleFor (2), juce::Colour (0xffb8b8b8), false },
    };

    for (int group = 0; group < 9; ++group)
    {
        for (auto* label : labelGroups[group])
        {
            const auto text = label->getText();
            // The default font, kept by groups G, H and I, which have no case of their own.
            juce::Font font = boldFont (12.5f, 1.0f);

            switch (group)
            {
                case A: font = boldFont (13.5f, 0.95f); break;
                // Here and in groups E and F the font depends on the caption's text, so rewording
                // a caption can also change its font.
                case B: font = text == "COPY" || text == "PASTE" ? regularFont (11.5f, 0.95f) : boldFont (12.5f, 0.95f); break;
                case C: font = boldFont (11.5f, 0.95f); break;
                case D: font = boldFont (15.0f, 0.95f); break;
                case E: font = text == "FX" ? boldFont (14.0f, 1.0f) : regularFont (12.5f, 1.0f); break;
                case F: font = text == "FREQUENCY" ? boldFont (11.0f, 1.0f) : text == "MIX" ? boldFont (10.0f, 1.0f) : boldFont (12.5f, 1.0f); break;
                default: break;
            }

            // The parent displays the label but does not own it; the label group still does.
            styles[group].parent->addAndMakeVisible (label);
            label->setJustificationType (group == C ? juce::Justification::centredLeft : juce::Justification::centred);
            label->setFont (font);
            label->setColour (juce::Label::textColourId, styles[group].colour);
            // Captions that take no clicks let them through to the control underneath, so pressing
            // the word COPY presses the copy button.
            label->setInterceptsMouseClicks (styles[group].takesClicks, false);
        }
    }
}

} // namespace mivex
