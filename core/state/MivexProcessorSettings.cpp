#include "core/MivexProcessor.h"

namespace mivex
{
void MivexProcessor::loadGlobalSettings()
{
    settings.loadSharedSettings();
    leftHandedMouse = settings.getSharedBool ("ZV-LHMouse", false);
    accelerateGui = settings.getSharedBool ("ZV-AccelerateGUI", false);

    settings.loadProductSettings();
    windowScale = juce::jlimit (0.5, 2.0, settings.getProductDouble ("WindowSize", 1.0));
    midiChannel.store (settings.getProductInt ("MIDIchannel"));
    brightness = (float) juce::jlimit (-0.5, 0.5, settings.getProductDouble ("Brightness", 0.0));
    contrast = (float) juce::jlimit (-0.5, 0.5, settings.getProductDouble ("Contrast", 0.0));

    if (brightness != 0.0f || contrast != 0.0f)
        if (sharedData != nullptr)
            sharedData->setBrightnessContrast (brightness, contrast);

    midiToRate.store (settings.getProductBool ("MIDItoRate", true));
    midiToStart.store (settings.getProductBool ("MIDItoStart", true));
    midiToPulsePitch.store (settings.getProductBool ("MIDItoPulsePitch", false));
    midiToNoiseClock.store (settings.getProductBool ("MIDItoNoiseClock", false));
    pulseFadeout.store (settings.getProductBool ("PulseFadeout", true));

    customBanksPath = settings.customSamplesPath();

    voice.setPulseFadeout (pulseFadeout.load());
    voice.prepare (sampleRate);
}

void MivexProcessor::saveGlobalSettings()
{
    settings.loadProductSettings();

    settings.setProductDouble ("WindowSize", juce::jlimit (0.5, 2.0, windowScale));
    settings.setProductInt ("MIDIchannel", midiChannel.load());
    settings.setProductDouble ("Brightness", (double) brightness);
    settings.setProductDouble ("Contrast", (double) contrast);
    settings.setProductInt ("MIDItoRate", midiToRate.load() ? 1 : 0);
    settings.setProductInt ("MIDItoStart", midiToStart.load() ? 1 : 0);
    settings.setProductInt ("MIDItoPulsePitch", midiToPulsePitch.load() ? 1 : 0);
    settings.setProductInt ("MIDItoNoiseClock", midiToNoiseClock.load() ? 1 : 0);
    settings.setProductInt ("PulseFadeout", pulseFadeout.load() ? 1 : 0);

    // The folder goes on the tree like the keys before it; setting it saves the whole tree.
    settings.setProductValue ("CustomSamplesPath", customBanksPath);
}

void MivexProcessor::resendAllParameters()
{
    for (auto* parameter : getParameters())
        parameter->setValue (parameter->getValue());

    parametersChanged.exchange (true);
}

} // namespace mivex
