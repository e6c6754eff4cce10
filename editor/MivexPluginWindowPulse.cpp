// The PULSE panel: the bank box with its rescan button, the pulse knobs and Random Step, the
// waveform view with the Pulse Start line; their captions, their refresh and the bank box's callback.
#include "editor/MivexPluginWindow.h"

#include "core/MivexProcessor.h"

namespace mivex
{
namespace
{
    // The bank box's last item, under a separator: opens the banks folder.
    const char* const openBanksFolderText = "Open banks folder...";

    // The library bank has no item of its own: the box names it in place of a selected item.
    const char* const libraryBankText = "Tavolin!";

}

void MivexPluginWindow::setUpPulsePanel (const vantle::SkinImages& skin)
{
    auto& params = processor.params;

    pulseFrame.setBounds (mainFrame.getRight() + 28, mainFrame.getY(), 310, mainFrame.getHeight());
    addAndMakeVisible (pulseFrame);

    bankBoxBackground.setColours (juce::Colour (0xff000000), juce::Colour (0xffa4a2a0).withAlpha (0.7f), juce::Colour (0xff232323));
    bankBoxBackground.setCornerSize (5);
    bankBoxBackground.setBounds (pulseFrame.getX() + 17, pulseFrame.getY() + 45, 140, 24);
    addAndMakeVisible (bankBoxBackground);

    // Named "NoiseType": the look-and-feel's 16-point font and two-column list.
    addAndMakeVisible (bankBox);
    boxes.add (&bankBox);
    fillBankBox();
    bankBox.addListeners (this, this);
    bankBox.createArrowButtons (true, true);
    bankBox.setScaleFactor (18.0f);
    bankBox.setName ("NoiseType");

    addAndMakeVisible (rescanButton);
    rescanButton.setUpUnbound (rescanImages[1], rescanImages[0], bankBox.getX() + 146, bankBox.getY() + 3, nullptr);
    rescanButton.setClickingTogglesState (false);
    rescanButton.setImageScale (2);
    rescanButton.onClick = [this]
    {
        lastPulseBank = -1;   // the waveform is drawn again from the rescanned bank
        startBankRescan();
    };

    const int knobsX = pulseFrame.getX() + 15, knobsY = pulseFrame.getY() + 110;
    setUpListedKnob (pulseVolumeKnob, params.pulseVolume, skin.blackKnobStrip, 129, knobsX, knobsY, *this);
    setUpListedKnob (pulsePitchKnob, params.pulsePitch, skin.blackKnobStrip, 129, knobsX + 85, knobsY, *this);
    setUpListedKnob (pulseXFadeKnob, params.pulseXFade, skin.blackKnobStrip, 129, knobsX + 170, knobsY, *this);

    pulseRandomStepBackground.setBounds (pulseXFadeKnob.getX() + 69, pulseXFadeKnob.getY() + 12, 39, 39);
    addAndMakeVisible (pulseRandomStepBackground);
    setUpListedButton (pulseRandomStepButton, params.pulseRandomStep, skin.smallPadRaisedImage, skin.smallPadImage,
                       pulseXFadeKnob.getX() + 65, pulseXFadeKnob.getY() + 11, *this);

    pulseLink.setBounds (pulseXFadeKnob.getX() + 52, pulseXFadeKnob.getY() + 52, 37, 17);
    addAndMakeVisible (pulseLink);

    setUpPulseWaveform (skin);
}

void MivexPluginWindow::setUpPulseWaveform (const vantle::SkinImages& skin)
{
    pulseWaveformFrame.setImage (skin.screenImage, juce::RectanglePlacement::stretchToFit);
    pulseWaveformFrame.setBounds (pulsePitchKnob.getX() + 84, pulsePitchKnob.getY() - 80, 114, 72);
    pulseWaveformFrame.setInterceptsMouseClicks (false, false);
    addAndMakeVisible (pulseWaveformFrame);

    pulseWaveform.setBounds (pulseWaveformFrame.getX() + 7, pulseWaveformFrame.getY() + 8, 100, 56);
    pulseWaveform.setInterceptsMouseClicks (false, false);
    addAndMakeVisible (pulseWaveform);

    // The Pulse Start line spans the view and reaches 2 points above and below it.
    pulseStartLine.setBounds (pulseWaveform.getX(), pulseWaveform.getY() - 2, pulseWaveform.getWidth(), pulseWaveform.getHeight() + 4);
    pulseStartLine.removeActionListener (this);
    pulseStartLine.addActionListener (this);
    pulseStartLine.state.lockable = true;
    pulseStartLine.state.midiLearnable = true;
    pulseStartLine.setLookAndFeel (processor.lookAndFeel.get());
    pulseStartLine.setParameter (processor.params.pulseStart);
    addAndMakeVisible (pulseStartLine);
}

void MivexPluginWindow::fillBankBox()
{
    bankBox.clearItems();

    for (int i = 0; i < processor.realBankCount; ++i)
    {
        const auto bank = i < processor.sampleBanks.size() ? processor.sampleBanks.getReference (i) : SampleBank();
        if (bank.name != "Tavolin")
            bankBox.addItem (bank.name, bank.id);
    }

    bankBox.addSeparator();
    bankBox.addExtraItem (openBanksFolderText, juce::Image());
    bankBox.attachToParameter (processor.params.pulseBank, bankBoxBackground.getX(), bankBoxBackground.getY() - 1, 140);
}

void MivexPluginWindow::createPulseCaptions()
{
    using G = LabelGroup;

    addPanelTitle ("PULSE", pulseFrame);
    addLabel (G::captions, "VOLUME", captionBelow (pulseVolumeKnob, 10, -5, 20, 22));
    addLabel (G::captions, "XFADE", captionBelow (pulseXFadeKnob, 10, -5, 20, 22));
    addLabel (G::captions, "PITCH", captionBelow (pulsePitchKnob, 10, -5, 20, 22));
    addLabel (G::captions, "BANK", captionBelow (bankBox, 0, -1, 0, 22));
    pulseRandomStepLabel = addLabel (G::actions, "RND", captionOver (pulseRandomStepButton, 9));
}

//==============================================================================
void MivexPluginWindow::refreshPulse()
{
    auto& params = processor.params;

    pulseStartLine.updateFromParameter();

    // Named while it is the selected bank, loaded or not: the host may not have activated the plug-in yet.
    if (params.pulseBank != nullptr && params.pulseBank->getIndex() == processor.libraryBankIndex && processor.libraryBankIndex >= 0)
    {
        bankBox.setSelectedId (0, juce::dontSendNotification);
        bankBox.setText (libraryBankText, juce::dontSendNotification);
    }

    // With Random Step on, the crossfade knob follows the positions the render draws.
    followRandomStep (pulseXFadeKnob, isOn (params.pulseRandomStep), processor.shownPulseCrossfade());

    updatePulseWaveform (false);

    // The box is refilled once the processor has swapped in the rescan's list, which happens on
    // the message thread after the rescan thread has ended.
    if (bankListPending && ! processor.isRescanPending())
    {
        bankListPending = false;
        fillBankBox();
        bankBox.updateFromParameter (true);
    }
}

void MivexPluginWindow::updatePulseLabelColours (bool force)
{
    recolour (pulseRandomStepLine, pulseRandomStepButton.getToggleState(), { pulseRandomStepLabel }, actionOffColour, actionOnColour, force);
}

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

    // Every second sample of the audible part: up to the 16th exact zero after the attack.
    std::vector<float> points;
    points.reserve (24000);

    {
        // The loader keeps the set the voice plays alive while it is read here.
        PulseBankLoader::ReadScope reading (processor.bankLoader);
        int zeros = 0;

        for (int i = 0; i < PulseSampleSlots::slotLength; i += 2)
        {
            const float value = processor.voice.readPulseSample (crossfade, i);

            if (i >= 52 && value == 0.0f && ++zeros >= 16)
                break;

            points.push_back (value);
        }
    }

    pulseWaveform.setSamples (points);
}

//==============================================================================
void MivexPluginWindow::comboBoxChanged (juce::ComboBox* box)
{
    if (box != &bankBox || processor.params.pulseBank == nullptr)
        return;

    if (bankBox.getSelectedId() != vantle::VantleBox::extraItemId)
    {
        bankBox.getBinding().setValueWithGesture (bankBox.getParameterValueForSelection());
        return;
    }

    // The extra item opens the banks folder and leaves the bank in use shown.
    openBanksFolder();
    bankBox.setSelectedId (processor.params.pulseBank->getIndex() + 1, juce::dontSendNotification);
}

} // namespace mivex
