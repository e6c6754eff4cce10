// The effects: the library picture, the FX master switch, the four modules on the routing strip
// with their knobs, buttons and the octave filter's band labels, and the dark panel behind them;
// their captions and their refresh.
#include "editor/MivexPluginWindow.h"

#include "core/MivexProcessor.h"
#include "editor/SequencerEditing.h"

namespace mivex
{
namespace
{
    // The two colours updateOctaveBandLabels hands out: one label, the band at the parameter's
    // current index, takes the first and the other nine take the second.
    const juce::Colour selectedBand (0xffd6e8b3), otherBand (0xff2c2b2e);

    juce::Font bandFont()
    {
        return juce::Font (10.0f).withHorizontalScale (1.1f);
    }
}

void MivexPluginWindow::setUpLibraryAndFxSwitch (const vantle::SkinImages& skin)
{
    // Three presses inside the picture choose the library bank (countLibraryPress).
    libraryPicture.setImage (skin.libraryTagImage, juce::RectanglePlacement::stretchToFit);
    // These bounds double as the hit area of countLibraryPress, so moving the picture moves the
    // spot that counts presses.
    libraryPicture.setBounds (982, 452, 41, 145);
    // The picture lets presses fall through to the window beneath it. They are then compared with
    // the picture's bounds, which are in the window's coordinates because the picture is its
    // direct child.
    libraryPicture.setInterceptsMouseClicks (false, false);
    addAndMakeVisible (libraryPicture);

    addChildComponent (fxButton);
    fxButton.setUpUnbound (skin.rockerUpperImage, skin.rockerLowerImage, 13, 494, nullptr);
    fxButton.setClickingTogglesState (true);
    fxButton.setImageScale (2);
    // Set without notification, so showing the current state does not run onClick and switch the
    // effects.
    fxButton.setToggleState (anyEffectOn(), juce::dontSendNotification);
    // A click flips the toggle state before onClick runs, so the state read here is the new one
    // the user asked for.
    fxButton.onClick = [this] { sequencerEditing::switchEffects (processor, fxButton.getToggleState()); };

    routingWindow.moduleFor (EffectSlot::octaveFilter).setPicture (skin.octaveModuleImage);
    routingWindow.moduleFor (EffectSlot::echo).setPicture (skin.echoModuleImage);
    routingWindow.moduleFor (EffectSlot::spring).setPicture (skin.springModuleImage);
    routingWindow.moduleFor (EffectSlot::phaser).setPicture (skin.phaserModuleImage);
}

void MivexPluginWindow::setUpOctaveModule (const vantle::SkinImages& skin)
{
    auto& params = processor.params;
    // The module is the parent of the controls below, so their coordinates count from the module's
    // own corner and they move along with it.
    auto& module = routingWindow.moduleFor (EffectSlot::octaveFilter);

    setUpListedButton (octaveEnableButton, params.octaveEnable, skin.ledButtonOffImage, skin.ledButtonOnImage, 32, 24, module);
    // The selector strip has 10 frames, one for each band, where the continuous knobs of the
    // modules use strips of 129.
    setUpListedKnob (octaveFrequencyKnob, params.octaveFrequency, skin.selectorKnobStrip, 10, 79, 38, module);
    octaveFrequencyKnob.setFrameFromParameterIndex (true, params.octaveFrequency);

    // The ten bands in an arc around the selector; a click selects the band.
    struct Band { const char* text; int dx, dy, width; };
    // The row number is the band's choice index, both when a click sets the parameter and when the
    // current band is highlighted, so the rows must stay in the order of the parameter's choices.
    // dx and dy are offsets from the selector knob's corner: with the knob at 79, 38, "1K" lands
    // at 120, 32.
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
        label.setFont (bandFont());
        label.setColour (juce::Label::textColourId, juce::Colour (0xff373636));
        // Copies i, because the loop variable is gone by the time of a click. The choice goes
        // through the knob's binding, so label and knob drive the same parameter.
        label.onClick = [this, i] { octaveFrequencyKnob.getBinding().setChoiceWithGesture (i); };
        module.addAndMakeVisible (label);
    }
    updateOctaveBandLabels();

    setUpListedKnob (octaveMixKnob, params.octaveMix, skin.smallKnobStrip, 129, 188, 38, module);
}

void MivexPluginWindow::setUpEchoSpringAndPhaserModules (const vantle::SkinImages& skin)
{
    auto& params = processor.params;

    auto& echo = routingWindow.moduleFor (EffectSlot::echo);
    setUpListedButton (echoEnableButton, params.echoEnable, skin.ledButtonOffImage, skin.ledButtonOnImage, 32, 24, echo);
    setUpListedKnob (echoRateKnob, params.echoRate, skin.silverKnobStrip, 129, 28, 47, echo);
    applyEchoRateInterval();
    // Each knob is placed from the one before it, so the set-up order matters: with the rate knob
    // at 28, feedback comes to 91 and mix to 154, the same columns the phaser knobs use.
    setUpListedKnob (echoFeedbackKnob, params.echoFeedback, skin.silverKnobStrip, 129, echoRateKnob.getX() + 63, 47, echo);
    setUpListedKnob (echoMixKnob, params.echoMix, skin.silverKnobStrip, 129, echoFeedbackKnob.getX() + 63, 47, echo);
    setUpListedButton (echoSyncButton, params.echoSync, skin.noteIconOffImage, skin.noteIconOnImage,
                       echoRateKnob.getX() - 9, echoRateKnob.getY() + 1, echo);

    auto& spring = routingWindow.moduleFor (EffectSlot::spring);
    setUpListedButton (springEnableButton, params.springEnable, skin.ledButtonOffImage, skin.ledButtonOnImage, 32, 24, spring);
    setUpListedKnob (springPreDelayKnob, params.springPreDelay, skin.ringKnobStrip, 129, 38, 52, spring);
    // The spring knobs sit closer together, 60 apart: 38, 98 and 158.
    setUpListedKnob (springToneKnob, params.springTone, skin.ringKnobStrip, 129, springPreDelayKnob.getX() + 60, 52, spring);
    setUpListedKnob (springMixKnob, params.springMix, skin.ringKnobStrip, 129, springToneKnob.getX() + 60, 52, spring);

    auto& phaser = routingWindow.moduleFor (EffectSlot::phaser);
    setUpListedButton (phaserEnableButton, params.phaserEnable, skin.ledButtonOffImage, skin.ledButtonOnImage, 32, 24, phaser);
    setUpListedKnob (phaserRateKnob, params.phaserRate, skin.blueScaleKnobStrip, 129, 28, 47, phaser);
    setUpListedKnob (phaserFeedbackKnob, params.phaserFeedback, skin.blueScaleKnobStrip, 129, 91, 47, phaser);
    setUpListedKnob (phaserMixKnob, params.phaserMix, skin.blueScaleKnobStrip, 129, 154, 47, phaser);
}

void MivexPluginWindow::setUpRoutingStrip (const vantle::SkinImages& skin)
{
    // Both added hidden; the end of the set-up shows them.
    effectsBackground.setImage (skin.darkPanelImage, juce::RectanglePlacement::stretchToFit);
    effectsBackground.setBounds (48, 436, 932, 178);
    effectsBackground.setInterceptsMouseClicks (false, false);
    addChildComponent (effectsBackground);

    // Placed from the dark panel's corner, at 54, 444, so the panel's bounds have to be set first.
    routingWindow.setBounds (effectsBackground.getX() + 6, effectsBackground.getY() + 8, 919, 175);
    // The set-up runs again after each skin re-render. Removing this window before adding it keeps
    // a single registration for each kind of message.
    routingWindow.removeChangeListener (this);
    routingWindow.addChangeListener (this);
    routingWindow.removeActionListener (this);
    routingWindow.addActionListener (this);
    addChildComponent (routingWindow);
    routingWindow.layoutFromOrder();
}

// Places captions from the bounds of the controls, so it has to run after the controls are
// positioned.
void MivexPluginWindow::createEffectsCaptions()
{
    using G = LabelGroup;

    // The pointer is kept because updateEffectsLabelColours recolours this label with the switch;
    // the list in labelGroups owns it. Starting 10 further left and being 20 wider than the button
    // keeps the text centred on it.
    fxOnLabel = addLabel (G::fxSwitch, "ON", { fxButton.getX() - 10, fxButton.getY() - 18, fxButton.getWidth() + 20, 20 });
    addLabel (G::fxSwitch, "FX", { fxButton.getX() - 30, fxButton.getBottom() - 10, fxButton.getWidth() + 60, 40 });

    // The echo, phaser and spring pictures carry their names.
    addLabel (G::octave, "OCTAVE FILTER", { 6, 19, Module::width, 20 });
    addLabel (G::octave, "FREQUENCY", captionBelow (octaveFrequencyKnob, 10, -7, 20, 20));
    addLabel (G::octave, "MIX", captionBelow (octaveMixKnob, 10, -3, 20, 20));

    // dy is measured from the knob's bottom edge: -3 tucks a caption slightly under the echo and
    // phaser knobs, while 7 leaves a gap below the spring knobs.
    struct Caption { G group; vantle::VantleKnob& knob; const char* text; int dy; };
    const Caption captions[] = {
        { G::echo, echoRateKnob, "RATE", -3 }, { G::echo, echoFeedbackKnob, "FEEDBACK", -3 }, { G::echo, echoMixKnob, "MIX", -3 },
        { G::spring, springPreDelayKnob, "PREDELAY", 7 }, { G::spring, springToneKnob, "TONE", 7 }, { G::spring, springMixKnob, "MIX", 7 },
        { G::phaser, phaserRateKnob, "RATE", -3 }, { G::phaser, phaserFeedbackKnob, "FEEDBACK", -3 }, { G::phaser, phaserMixKnob, "MIX", -3 },
    };
    for (const auto& caption : captions)
        addLabel (caption.group, caption.text, captionBelow (caption.knob, 10, caption.dy, 20, 20));
}

//==============================================================================
void MivexPluginWindow::refreshEffects()
{
    updateOctaveBandLabels();

    // Follows changes made elsewhere, such as a module's own enable button: with only the echo on,
    // the switch shows on, and it drops to off once the echo is off too.
    fxButton.setToggleState (anyEffectOn(), juce::dontSendNotification);

    applyEchoRateInterval();

    // A module greys out while its effect is off.
    routingWindow.syncEnabledStates();
    for (auto which : { EffectSlot::octaveFilter, EffectSlot::echo, EffectSlot::phaser, EffectSlot::spring })
    {
        auto& module = routingWindow.moduleFor (which);
        module.disabledLayer.setVisible (! isOn (module.enableParameter));
    }
}

bool MivexPluginWindow::anyEffectOn() const
{
    // The FX switch shows on while any of the four effects is.
    const auto& params = processor.params;
    return isOn (params.octaveEnable) || isOn (params.phaserEnable) || isOn (params.echoEnable) || isOn (params.springEnable);
}

// 21 values across a range of 0 to 1 leave 20 gaps, hence the interval of 1 / 20 = 0.05.
// lastEchoSync starts at -1, which matches neither switch state, so the first call sets the
// interval.
void MivexPluginWindow::applyEchoRateInterval()
{
    // Synced, the echo rate knob steps through the 21 beat values.
    applyRateInterval (echoRateKnob, processor.params.echoSync, lastEchoSync, 0.05);
}

// Reads the button, not the parameters, so it shows the state that refreshEffects last gave the
// button or a click has set since.
void MivexPluginWindow::updateEffectsLabelColours (bool force)
{
    recolour (fxLine, fxButton.getToggleState(), { fxOnLabel }, fxOffColour, fxOnColour, force);
}

void MivexPluginWindow::updateOctaveBandLabels()
{
    // Without the parameter there is no band to show, and the labels keep their colours.
    if (processor.params.octaveFrequency == nullptr)
        return;

    const int band = processor.params.octaveFrequency->getIndex();
    if (band == lastOctaveBand)
        return;

    // The initial -1 is no valid index, so the first call gets past the comparison above and
    // colours the labels. Index 5, for example, highlights "1K".
    lastOctaveBand = band;
    for (int i = 0; i < numOctaveBands; ++i)
        octaveBandLabels[i].setColour (juce::Label::textColourId, i == band ? selectedBand : otherBand);
}

void MivexPluginWindow::countLibraryPress (juce::Point<int> position)
{
    // Three presses strictly inside the library picture choose the library bank.
    const auto library = libraryPicture.getBounds();
    // The edges themselves do not count: for a picture at 982, 452 of size 41 x 145, x must be 983
    // to 1022 and y 453 to 596.
    if (position.x > library.getX() && position.y > library.getY() && position.x < library.getRight() && position.y < library.getBottom())
    {
        // The count reaches 3 on the third press. There is no time limit, and a press outside the
        // picture leaves the count as it is.
        if (++libraryClicks > 2)
        {
            sequencerEditing::selectLibraryBank (processor);
            // Starts over, so choosing the bank again takes another three presses.
            libraryClicks = 0;
        }
    }
}

} // namespace mivex
