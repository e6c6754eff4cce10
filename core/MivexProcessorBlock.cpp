#include "core/MivexProcessor.h"

#include <cmath>

namespace mivex
{
namespace
{
    bool isNoteOn (const juce::uint8* data, int size) noexcept
    {
        return size >= 3 && (data[0] & 0xf0) == 0x90 && data[2] > 0;
    }

    bool isNoteOff (const juce::uint8* data, int size) noexcept
    {
        return size >= 3 && ((data[0] & 0xf0) == 0x80 || ((data[0] & 0xf0) == 0x90 && data[2] == 0));
    }
}

void MivexProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    const int numSamples = buffer.getNumSamples();

    if (! buffer.hasBeenCleared())
        buffer.clear();

    if (unsupportedSampleRate.load (std::memory_order_relaxed))
    {
        midi.clear();
        return;
    }

    // The MIDI channel setting filters only in the standalone application.
    if (juce::JUCEApplicationBase::isStandaloneApp())
        filterMidiByChannel (midi, midiChannel.load());

    handleControllers (midi);

    if (midiToRate.load() || midiToStart.load() || midiToPulsePitch.load() || midiToNoiseClock.load())
        handleNotes (midi);

    // Samples that the loader finished come in before the take-over, which recomputes the start.
    const bool newSlots = adoptLoadedPulseSlots();

    if (parametersChanged.exchange (false) || newSlots)
        applyParameters();

    const auto [bpm, ppq, playing] = readHostPosition();

    if (! params.sequencerSync->get())
    {
        followingHostPlay = false;

        // FREE: the sequence starts again from step 0 each time the host's transport starts.
        if (! playing)
        {
            hostStartArmed = true;
        }
        else if (hostStartArmed)
        {
            hostStartArmed = false;
            voice.restart();
        }
    }
    else
    {
        const double stepLength = voice.sequencerRateToStepLength (params.sequencerRate->getValue());
        const double stepsPerSecond = 1.0 / (stepLength * 240.0 / bpm);

        // A tempo of 0 or less gives an enormous step instead of a division by zero.
        voice.samplesPerStep = stepsPerSecond > 0.0 ? voice.getSampleRate() / stepsPerSecond
                                                    : voice.getSampleRate() / 0.00001;

        // Trigger SYNC: the host's position at the start of play and whenever it moves (a jump, a
        // loop) by more than half a sample from where the count stands; in between the count runs
        // on, so a step that falls on a sample boundary lands there whatever the block size.
        const bool followHostPlay = params.sequencerTrigger->get() && playing;
        const double tolerance = 0.5 * bpm / 60.0 / sampleRate;

        if (followHostPlay && (! followingHostPlay || ! (std::abs (ppq - voice.hostPosition) <= tolerance)))
            voice.hostPosition = ppq;

        followingHostPlay = followHostPlay;
    }

    // Offline renders (the host's non-real-time mode) wait for every reverb tail result.
    spring.setNonRealtime (isNonRealtime());

    renderChunked (buffer, numSamples);
    applyBypassFade (buffer, numSamples);
    publishEditorReadout();

    midi.clear();
}

MivexProcessor::HostPosition MivexProcessor::readHostPosition() const
{
    HostPosition host;

    if (auto* head = getPlayHead())
    {
        if (const auto position = head->getPosition())
        {
            // Nonsense from the host must not reach the voice's position arithmetic.
            if (const auto bpm = position->getBpm(); bpm && std::isfinite (*bpm))
                host.bpm = *bpm;

            if (const auto ppq = position->getPpqPosition(); ppq && std::isfinite (*ppq))
                host.ppq = *ppq;

            host.playing = position->getIsPlaying();
        }
    }

    return host;
}

void MivexProcessor::renderChunked (juce::AudioBuffer<float>& buffer, int numSamples)
{
    const int numOutputs = getTotalNumOutputChannels();

    if (buffer.getNumChannels() < numOutputs)
        return;

    if (numOutputs == 2)
    {
        // The units are prepared for blockSize samples: a longer host block goes in chunks.
        const int chunkSize = juce::jmax (1, blockSize);

        for (int start = 0; start < numSamples; start += chunkSize)
        {
            const int chunk = juce::jmin (chunkSize, numSamples - start);
            juce::AudioBuffer<float> part (buffer.getArrayOfWritePointers(), 2, start, chunk);
            renderBlock (part, chunk);
        }

        buffer.setNotClear();
    }
    else if (numOutputs == 1)
    {
        // The render buffer holds the prepared block size, never more.
        const int chunkSize = renderBuffer.getNumChannels() >= 2 ? renderBuffer.getNumSamples() : 0;

        for (int start = 0; chunkSize > 0 && start < numSamples; start += chunkSize)
        {
            const int chunk = juce::jmin (chunkSize, numSamples - start);

            if (! renderBuffer.hasBeenCleared())
                renderBuffer.clear();

            renderBlock (renderBuffer, chunk);
            copyFirstChannel (buffer, renderBuffer, chunk, start);
        }
    }
    // Any other channel count stays silent.
}

//==============================================================================
void MivexProcessor::handleControllers (const juce::MidiBuffer& midi)
{
    const auto& parameters = getParameters();

    for (const auto metadata : midi)
    {
        const auto* data = metadata.data;

        if (metadata.numBytes < 3 || (data[0] & 0xf0) != 0xb0)
            continue;

        const int controller = data[1];
        const int value = data[2];

        // A parameter waiting for a controller takes this one; the file is saved on the message thread.
        midiLearn.learnController (controller);

        const int index = midiLearn.parameterForController (controller);

        if (juce::isPositiveAndBelow (index, parameters.size()))
            if (auto* parameter = parameters.getUnchecked (index))
                parameter->setValueNotifyingHost (juce::jlimit (0.0f, 1.0f, (float) value / 127.0f));
    }
}

void MivexProcessor::handleNotes (const juce::MidiBuffer& midi)
{
    for (const auto metadata : midi)
    {
        const auto* data = metadata.data;
        const int size = metadata.numBytes;

        if (isNoteOn (data, size))
        {
            if (data[1] > 127)
                continue;

            ++heldNotes;
            lastMidiNote = (double) data[1];
            applyMidiNote();

            if (midiToStart.load())
            {
                params.sequencerEnable->setValue (1.0f);
                voice.enabled = true;
            }
        }
        else if (isNoteOff (data, size))
        {
            // Any note-off releases one count, whichever note it names.
            heldNotes = juce::jmax (0, heldNotes - 1);

            if (midiToStart.load() && heldNotes == 0)
            {
                params.sequencerEnable->setValue (0.0f);
                voice.enabled = false;
            }
        }
    }
}

//==============================================================================
void MivexProcessor::filterMidiByChannel (juce::MidiBuffer& midi, int channel)
{
    juce::MidiBuffer kept;

    for (const auto metadata : midi)
    {
        const auto message = metadata.getMessage();

        if (channel != -1 && message.getChannel() != channel)
            continue;

        const auto* data = metadata.data;
        const int size = metadata.numBytes;

        if ((isNoteOn (data, size) || isNoteOff (data, size)) && data[1] > 127)
            continue;

        kept.addEvent (data, size, metadata.samplePosition);
    }

    midi.swapWith (kept);
}

void MivexProcessor::copyFirstChannel (juce::AudioBuffer<float>& destination, juce::AudioBuffer<float>& source,
                                       int numSamples, int destinationStart)
{
    destination.copyFrom (0, destinationStart, source, 0, 0, numSamples);
    destination.setNotClear();
    source.setNotClear();
}

} // namespace mivex
