#pragma once

#include <juce_core/juce_core.h>

#include <optional>
#include <vector>

namespace mivex::render
{

/** A note to play: key, start and length in beats (quarter notes) from the render's start. */
struct NoteSpec
{
    int key = 60;
    double startBeats = 0.0;
    double lengthBeats = 1.0;
    float velocity = 0.8f;
};

struct RenderOptions
{
    enum class Format { clap, vst2 };

    Format format = Format::clap;
    juce::String pluginPath;                 // empty: the deliverable built with this tool
    juce::String outputPath = "out/mivex-render.wav";
    double bpm = 120.0;
    double sampleRate = 48000.0;
    int blockSize = 256;
    int bars = 4;                            // of 4/4
    juce::String statePath;                  // host state: JUCE's state blob or the state XML as text
    juce::String presetPath;                 // a preset file: the state XML as text
    std::vector<std::pair<juce::String, float>> parameters; // ID text, normalised value, in order
    std::vector<NoteSpec> notes;
    bool listParameters = false;
};

/** Reads the command line (without the program name); on failure error says why. */
std::optional<RenderOptions> parseRenderOptions (const juce::StringArray& args, juce::String& error);

/** "KEY@START:LENGTH[:VELOCITY]", times in beats, velocity 0..1. */
std::optional<NoteSpec> parseNote (const juce::String& text);

const char* renderUsage();

} // namespace mivex::render
