/*
 * Renders a plug-in session offline into one stereo buffer, then measures and writes that buffer.
 * renderThrough walks the length block by block, asking transportAt for the position and
 * notesInBlock for the events before each process call. Both work from the absolute sample number
 * and keep no state, so blocks can't drift apart. The two file readers turn state and preset files
 * into the JUCE state blob that the session loads before rendering.
 */
#include "render/RenderSession.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <algorithm>
#include <cmath>

namespace mivex::render
{

// Sample 96000 at 48000 Hz and 120 bpm is 2 seconds, beat 4.0, so bar 1 (counted from 0) with its
// start at beat 4.0. Bars are fixed at four beats.
Transport transportAt (int64_t sample, double sampleRate, double bpm)
{
    Transport t;
    t.bpm = bpm;
    t.samples = sample;
    t.seconds = (double) sample / sampleRate;
    t.beats = t.seconds * bpm / 60.0;
    t.barNumber = (int) std::floor (t.beats / 4.0);
    t.barStartBeats = t.barNumber * 4.0;
    t.playing = true;
    return t;
}

std::vector<HostEvent> notesInBlock (const std::vector<NoteSpec>& notes, int64_t blockStart, int numFrames,
                                     double sampleRate, double bpm)
{
    const double samplesPerBeat = sampleRate * 60.0 / bpm;
    std::vector<HostEvent> events;

    auto addIfInside = [&] (double beats, const NoteSpec& note, bool on)
    {
        // Rounded on the whole timeline before the block start is taken off, so timing does not
        // depend on the block size. At 48000 Hz and 120 bpm beat 0.5 is sample 12000, which is
        // offset 224 in the 256-sample block starting at 11776.
        const auto sample = (int64_t) std::llround (beats * samplesPerBeat);
        // The end is exclusive: an event on a boundary belongs to the next block alone and is not
        // sent twice.
        if (sample >= blockStart && sample < blockStart + numFrames)
            events.push_back (HostEvent::note ((int) (sample - blockStart), note.key, on ? note.velocity : 0.0f, on));
    };

    for (const auto& note : notes)
    {
        addIfInside (note.startBeats, note, true);
        addIfInside (note.startBeats + note.lengthBeats, note, false);
    }

    // Events were gathered note by note, so they need sorting by time. On the same sample
    // note-offs go first: when a key is repeated back to back, the old note's off must not end the
    // new one.
    std::stable_sort (events.begin(), events.end(), [] (const HostEvent& a, const HostEvent& b)
    {
        if (a.sampleInBlock != b.sampleInBlock)
            return a.sampleInBlock < b.sampleInBlock;
        return ! a.on && b.on;
    });

    return events;
}

juce::AudioBuffer<float> renderThrough (PluginSession& plugin, const std::vector<NoteSpec>& notes, int64_t totalSamples,
                                        double sampleRate, double bpm, int blockSize)
{
    juce::AudioBuffer<float> audio (2, (int) totalSamples);
    audio.clear();

    juce::AudioBuffer<float> block (2, blockSize);

    // A mono plug-in plays on both sides.
    const int pluginChannels = plugin.info().numOutputs == 1 ? 1 : 2;

    for (int64_t start = 0; start < totalSamples; start += blockSize)
    {
        // The last block may be short: 96000 samples in blocks of 512 make 187 full blocks and one
        // of 256.
        const int n = (int) std::min<int64_t> (blockSize, totalSamples - start);
        // The buffer is reused, so without this, samples the plug-in leaves unwritten would repeat
        // the previous block.
        block.clear();

        const auto transport = transportAt (start, sampleRate, bpm);
        hosting::ProcessBlock request;
        request.outputs = block.getArrayOfWritePointers();
        request.numOutputs = pluginChannels;
        request.numFrames = n;
        request.events = notesInBlock (notes, start, n, sampleRate, bpm);
        request.transport = &transport;

        plugin.process (request);
        plugin.idle();

        // With one plug-in channel, both sides copy channel 0.
        for (int ch = 0; ch < 2; ++ch)
            audio.copyFrom (ch, (int) start, block, ch < pluginChannels ? ch : 0, 0, n);
    }

    return audio;
}

// Takes both channels as one set of samples. Left at a constant 0.5 with right silent gives a peak
// of 0.5 and an RMS of about 0.354.
Levels measureLevels (const juce::AudioBuffer<float>& audio)
{
    Levels levels;
    double sumOfSquares = 0.0;
    int64_t count = 0;

    for (int ch = 0; ch < audio.getNumChannels(); ++ch)
    {
        const float* samples = audio.getReadPointer (ch);
        for (int i = 0; i < audio.getNumSamples(); ++i)
        {
            levels.peak = std::max (levels.peak, std::abs (samples[i]));
            sumOfSquares += (double) samples[i] * (double) samples[i];
            ++count;
        }
    }

    // An empty buffer gives 0 instead of a division by zero.
    levels.rms = count > 0 ? std::sqrt (sumOfSquares / (double) count) : 0.0;
    return levels;
}

juce::String toDecibelText (double level)
{
    // Zero has no logarithm. The negated test also catches NaN, which "level <= 0.0" would let
    // through. Above zero, 0.5 becomes "-6.0".
    if (! (level > 0.0))
        return "-inf";
    return juce::String (20.0 * std::log10 (level), 1);
}

bool writeWav24 (const juce::AudioBuffer<float>& audio, double sampleRate, const juce::File& file, juce::String& error)
{
    if (! file.getParentDirectory().createDirectory())
    {
        error = "could not create " + file.getParentDirectory().getFullPathName();
        return false;
    }

    // A JUCE file output stream opens an existing file at its end, so an old render has to go
    // first or the new one would be appended.
    file.deleteFile();
    auto stream = file.createOutputStream();
    if (stream == nullptr)
    {
        error = "could not write " + file.getFullPathName();
        return false;
    }

    juce::WavAudioFormat wav;
    std::unique_ptr<juce::AudioFormatWriter> writer (wav.createWriterFor (stream.get(), sampleRate, (unsigned int) audio.getNumChannels(), 24, {}, 0));
    if (writer == nullptr)
    {
        error = "could not make a WAV writer";
        return false;
    }

    // Must come after the null check: a failed createWriterFor leaves the stream with us.
    // Destroying the writer on return completes the WAV header and closes the file.
    stream.release(); // the writer owns the stream now

    if (! writer->writeFromAudioSampleBuffer (audio, 0, audio.getNumSamples()))
    {
        error = "could not write the samples to " + file.getFullPathName();
        return false;
    }

    return true;
}

std::optional<juce::MemoryBlock> readStateFile (const juce::File& file, juce::String& error)
{
    juce::MemoryBlock data;
    if (! file.loadFileAsData (data))
    {
        error = "could not read " + file.getFullPathName();
        return std::nullopt;
    }

    // The binary form is tried first and returned byte for byte. Only then is the file read as XML
    // text and wrapped into the same blob format, so callers get one kind of data.
    if (juce::AudioProcessor::getXmlFromBinary (data.getData(), (int) data.getSize()) != nullptr)
        return data;

    if (auto xml = juce::parseXML (data.toString()))
    {
        juce::MemoryBlock blob;
        juce::AudioProcessor::copyXmlToBinary (*xml, blob);
        return blob;
    }

    error = file.getFullPathName() + " holds neither a state blob nor state XML";
    return std::nullopt;
}

std::optional<juce::MemoryBlock> readPresetFile (const juce::File& file, juce::String& error)
{
    auto xml = juce::parseXML (file);
    if (xml == nullptr)
    {
        error = file.getFullPathName() + " is not an XML preset file";
        return std::nullopt;
    }

    // The blob then carries no Bypass value from the preset file.
    xml->removeAttribute ("Bypass");
    // Replaces any Preset attribute in the file with the full path it was read from.
    xml->setAttribute ("Preset", file.getFullPathName());

    juce::MemoryBlock blob;
    juce::AudioProcessor::copyXmlToBinary (*xml, blob);
    return blob;
}

} // namespace mivex::render
