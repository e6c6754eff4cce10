#pragma once

#include <juce_core/juce_core.h>

#include <vector>

namespace mivex::demo
{

/** One synthesised sample: mono, 48 kHz, at most 48000 samples, ending in exact silence. */
struct DemoSample
{
    juce::String fileName;       // "01 Kick.wav"
    std::vector<float> samples;
};

struct DemoBank
{
    juce::String name;           // the bank folder's name
    std::vector<DemoSample> samples;
};

constexpr double sampleRate = 48000.0;
constexpr int maximumLength = 48000;
constexpr juce::uint64 seed = 0x4d49564558ULL;  // fixed: every run makes the same files

/** The demo banks: "Tavolin" (the library bank: wooden mallet tones), "Circuit" (electronic
    drum hits) and "Dust" (short textures), eight samples each. */
std::vector<DemoBank> makeDemoBanks();

/** Writes every bank as a sub-folder of folder (24-bit WAV files); false when a file fails. */
bool writeBanks (const std::vector<DemoBank>& banks, const juce::File& folder, juce::String& error);

} // namespace mivex::demo
