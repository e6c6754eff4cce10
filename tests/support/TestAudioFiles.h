#pragma once

#include <juce_audio_formats/juce_audio_formats.h>

#include <vector>

namespace mivex::test
{

enum class AudioFileKind { wav, aiff, flac, ogg };

/** Writes a small audio file whose channel c holds samples[c]; returns false when it could not. */
bool writeAudioFile (const juce::File& file, AudioFileKind kind, const std::vector<std::vector<float>>& channels,
                     double sampleRate = 48000.0);

/** A mono ramp k, k + step, ... of n samples: every value distinct, none exactly zero. */
std::vector<float> ramp (int n, float first, float step);

/** A constant level of n samples. */
std::vector<float> constant (int n, float level);

} // namespace mivex::test
