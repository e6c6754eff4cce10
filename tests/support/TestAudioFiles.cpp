/*
 * Writes small audio files in four formats and makes the sample vectors that tests put in them.
 * The samples pass through a JUCE buffer to the writer of the chosen format, which closes the file
 * when it goes out of scope.
 */
#include "support/TestAudioFiles.h"

namespace mivex::test
{

bool writeAudioFile (const juce::File& file, AudioFileKind kind, const std::vector<std::vector<float>>& channels,
                     double sampleRate)
{
    std::unique_ptr<juce::AudioFormat> format;
    int bits = 24;

    switch (kind)
    {
        case AudioFileKind::wav:  format = std::make_unique<juce::WavAudioFormat>(); bits = 32; break;
        case AudioFileKind::aiff: format = std::make_unique<juce::AiffAudioFormat>(); break;
        case AudioFileKind::flac: format = std::make_unique<juce::FlacAudioFormat>(); break;
        case AudioFileKind::ogg:  format = std::make_unique<juce::OggVorbisAudioFormat>(); bits = 16; break;
    }

    file.getParentDirectory().createDirectory();
    // JUCE opens an existing file for appending, so an old one has to go first.
    file.deleteFile();

    auto stream = file.createOutputStream();
    if (stream == nullptr || channels.empty())
        return false;

    const int numChannels = (int) channels.size();
    // The first channel sets the length; the others must be at least as long.
    const int numSamples = (int) channels[0].size();

    std::unique_ptr<juce::AudioFormatWriter> writer (
        format->createWriterFor (stream.get(), sampleRate, (unsigned int) numChannels, bits, {}, kind == AudioFileKind::ogg ? 5 : 0));

    if (writer == nullptr)
        return false;

    // Only a successful writer takes the stream over; until here the unique_ptr frees it on a
    // failed return.
    stream.release();   // the writer owns it now

    juce::AudioBuffer<float> buffer (numChannels, numSamples);
    for (int c = 0; c < numChannels; ++c)
        for (int i = 0; i < numSamples; ++i)
            buffer.setSample (c, i, channels[(size_t) c][(size_t) i]);

    return writer->writeFromAudioSampleBuffer (buffer, 0, numSamples);
}

std::vector<float> ramp (int n, float first, float step)
{
    std::vector<float> v ((size_t) n);
    // Multiplying rather than adding up keeps rounding errors from building up: first 1, step 2
    // gives 1, 3, 5.
    for (int i = 0; i < n; ++i)
        v[(size_t) i] = first + step * (float) i;
    return v;
}

std::vector<float> constant (int n, float level)
{
    return std::vector<float> ((size_t) n, level);
}

} // namespace mivex::test
