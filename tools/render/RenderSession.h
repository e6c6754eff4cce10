#pragma once

#include "hosting/PluginSession.h"
#include "render/RenderOptions.h"

#include <juce_audio_formats/juce_audio_formats.h>

namespace mivex::render
{

using hosting::HostEvent;
using hosting::PluginSession;
using hosting::Transport;

/** The host transport at a sample: tempo, position in beats, 4/4 bars, playing. */
Transport transportAt (int64_t sample, double sampleRate, double bpm);

/** The note-ons and note-offs that fall in [blockStart, blockStart + numFrames), in time
    order (at one sample, offs before ons). */
std::vector<HostEvent> notesInBlock (const std::vector<NoteSpec>& notes, int64_t blockStart, int numFrames,
                                     double sampleRate, double bpm);

/** Plays totalSamples of the transport through a prepared plug-in, block by block, with the
    plug-in's main-thread work between blocks. */
juce::AudioBuffer<float> renderThrough (PluginSession& plugin, const std::vector<NoteSpec>& notes, int64_t totalSamples,
                                        double sampleRate, double bpm, int blockSize);

struct Levels
{
    float peak = 0.0f; // largest magnitude over both channels
    double rms = 0.0;  // over every sample of both channels
};

Levels measureLevels (const juce::AudioBuffer<float>& audio);

/** 20 log10 of a level, "-inf" for silence, with one decimal. */
juce::String toDecibelText (double level);

/** Writes the audio as a 24-bit WAV file, creating the folder when needed. */
bool writeWav24 (const juce::AudioBuffer<float>& audio, double sampleRate, const juce::File& file, juce::String& error);

/** The host state blob for a --state file: JUCE's state blob as it stands, or the state XML
    as text wrapped in it. */
std::optional<juce::MemoryBlock> readStateFile (const juce::File& file, juce::String& error);

/** The host state blob for a preset file (the state XML as text). A preset keeps the
    instance's "Bypass", so that attribute is left out; "Preset" names the file. */
std::optional<juce::MemoryBlock> readPresetFile (const juce::File& file, juce::String& error);

} // namespace mivex::render
