/*
 * Copies the stored settings into the processor's members and back. Loading reads the shared
 * settings, then the product settings, and finishes by setting up the voice; saving writes the
 * product settings only. Values shared between threads are atomics and go through load and store.
 */
#include "core/MivexProcessor.h"

namespace mivex
{
namespace keys = vantle::settingsKeys;

void MivexProcessor::loadGlobalSettings()
{
    // Each group of settings is loaded before its first value is read.
    settings.loadSharedSettings();
    leftHandedMouse = settings.getShared (keys::leftHandedMouse);
    accelerateGui = settings.getShared (keys::accelerateGui);

    settings.loadProductSettings();
    // Stored values may lie outside the usable range: a window size of 3.0 becomes 2.0 and 0.1
    // becomes 0.5.
    windowScale = juce::jlimit (0.5, 2.0, settings.getProduct (keys::windowSize));
    midiChannel.store (settings.getProduct (keys::midiChannel));
    brightness = (float) juce::jlimit (-0.5, 0.5, settings.getProduct (keys::brightness));
    contrast = (float) juce::jlimit (-0.5, 0.5, settings.getProduct (keys::contrast));

    // At zero brightness and contrast the shared data is left as it is.
    if (brightness != 0.0f || contrast != 0.0f)
        if (sharedData != nullptr)
            sharedData->setBrightnessContrast (brightness, contrast);

    midiToRate.store (settings.getProduct (keys::midiToRate));
    midiToStart.store (settings.getProduct (keys::midiToStart));
    midiToPulsePitch.store (settings.getProduct (keys::midiToPulsePitch));
    midiToNoiseClock.store (settings.getProduct (keys::midiToNoiseClock));
    pulseFadeout.store (settings.getProduct (keys::pulseFadeout));

    customBanksPath = settings.customSamplesPath();

    voice.setPulseFadeout (pulseFadeout.load());
    voice.prepare (sampleRate);
}

void MivexProcessor::saveGlobalSettings()
{
    // Loading the tree again before changing it lets keys that are not set below keep their stored
    // values when the whole tree is written.
    settings.loadProductSettings();

    settings.setProduct (keys::windowSize, juce::jlimit (0.5, 2.0, windowScale));
    settings.setProduct (keys::midiChannel, midiChannel.load());
    settings.setProduct (keys::brightness, (double) brightness);
    settings.setProduct (keys::contrast, (double) contrast);
    settings.setProduct (keys::midiToRate, midiToRate.load());
    settings.setProduct (keys::midiToStart, midiToStart.load());
    settings.setProduct (keys::midiToPulsePitch, midiToPulsePitch.load());
    settings.setProduct (keys::midiToNoiseClock, midiToNoiseClock.load());
    settings.setProduct (keys::pulseFadeout, pulseFadeout.load());

    // The folder goes on the tree like the keys before it; setting it saves the whole tree.
    settings.setProduct (keys::customSamplesPath, customBanksPath);
}

void MivexProcessor::resendAllParameters()
{
    // Setting each parameter to the value it already has changes nothing audible, but runs its
    // setter again.
    for (auto* parameter : getParameters())
        parameter->setValue (parameter->getValue());

    // Raised here as well, so the resend does not depend on a parameter reporting a value that did
    // not change.
    parametersChanged.exchange (true);
}

} // namespace mivex
