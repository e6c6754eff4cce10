// The render host's own pieces: the transport clock, note timing, levels, the WAV writer,
// the command line and the state files.

#include "render/RenderSession.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <gtest/gtest.h>

#include <cmath>

namespace mivex::render
{
namespace
{
    /** A plug-in stand-in that writes a known signal and records what the session hands it. */
    struct ScriptedPlugin : PluginSession
    {
        // Announces two outputs, as process writes to exactly two channels.
        ScriptedPlugin() { pluginInfo.numOutputs = 2; }

        int parameterCount() const override { return 0; }
        std::string parameterName (int) const override { return {}; }
        float getParameter (int) const override { return -1.0f; }
        void setParameter (int, float) override {}
        bool prepare (double, int, std::string&) override { return true; }
        void release() override {}
        std::vector<uint8_t> saveState() override { return {}; }
        bool loadState (const std::vector<uint8_t>&, std::string&) override { return true; }

        // Reads the transport without a null check, so the session has to supply one with every
        // block.
        void process (const hosting::ProcessBlock& block) override
        {
            const auto& t = *block.transport;
            blockSizes.push_back (block.numFrames);
            blockBeats.push_back (t.beats);
            for (const auto& n : block.events)
                noteSamples.push_back (t.samples + n.sampleInBlock);

            // Every sample holds its own index within the render, scaled small.
            for (int ch = 0; ch < 2; ++ch)
                for (int i = 0; i < block.numFrames; ++i)
                    block.outputs[ch][i] = (float) (t.samples + i) * 1.0e-6f * (ch == 0 ? 1.0f : -1.0f);
        }

        std::vector<int> blockSizes;
        std::vector<double> blockBeats;
        std::vector<int64_t> noteSamples;
    };
}

TEST (RenderSession, TransportFollowsTheSampleClock)
{
    // Beats are seconds * bpm / 60, and bars count from 0. In the last row 441000 samples are 10
    // seconds, which at 90 bpm make 15 beats: bar 3, which began at beat 12.
    struct Case { int64_t sample; double rate, bpm, beats; int bar; double barStart; };
    const Case cases[] = {
        { 0, 48000.0, 120.0, 0.0, 0, 0.0 },
        { 12000, 48000.0, 120.0, 0.5, 0, 0.0 },     // a beat is 24000 samples at 120 bpm
        { 96000, 48000.0, 120.0, 4.0, 1, 4.0 },     // bar 1 starts after four beats
        { 44100, 44100.0, 90.0, 1.5, 0, 0.0 },
        { 441000, 44100.0, 90.0, 15.0, 3, 12.0 },
    };

    for (const auto& c : cases)
    {
        const auto t = transportAt (c.sample, c.rate, c.bpm);
        EXPECT_DOUBLE_EQ (t.beats, c.beats) << c.sample;
        EXPECT_EQ (t.barNumber, c.bar);
        EXPECT_DOUBLE_EQ (t.barStartBeats, c.barStart);
        EXPECT_DOUBLE_EQ (t.seconds, (double) c.sample / c.rate);
        EXPECT_DOUBLE_EQ (t.bpm, c.bpm);
        EXPECT_TRUE (t.playing);
        EXPECT_EQ (t.numerator, 4);
        EXPECT_EQ (t.denominator, 4);
    }
}

TEST (RenderSession, NotesLandOnTheirSamples)
{
    // 120 bpm at 48 kHz: 24000 samples a beat. 60@0.5:1 starts at 12000 and ends at 36000.
    const std::vector<NoteSpec> notes { { 60, 0.5, 1.0, 0.8f } };

    // The note starts 224 samples into this block.
    const auto start = notesInBlock (notes, 46 * 256, 256, 48000.0, 120.0);   // 11776 .. 12031
    ASSERT_EQ (start.size(), 1u);
    EXPECT_EQ (start[0].sampleInBlock, 12000 - 11776);
    EXPECT_TRUE (start[0].on);
    EXPECT_EQ (start[0].key, 60);
    EXPECT_FLOAT_EQ (start[0].velocity, 0.8f);

    // The end at 36000 falls 160 samples into the block and shows up as an event with on set to
    // false.
    const auto end = notesInBlock (notes, 140 * 256, 256, 48000.0, 120.0);    // 35840 .. 36095
    ASSERT_EQ (end.size(), 1u);
    EXPECT_EQ (end[0].sampleInBlock, 160);
    EXPECT_FALSE (end[0].on);

    // The next block, 12032 to 12287, lies inside the held note. Only starts and ends make events,
    // so it has none.
    EXPECT_TRUE (notesInBlock (notes, 47 * 256, 256, 48000.0, 120.0).empty());
}

TEST (RenderSession, ANoteEndingWhereTheNextBeginsIsReleasedFirst)
{
    // The later note is listed first, so the right order of the events can't come from the order
    // of the list.
    const std::vector<NoteSpec> notes { { 64, 1.0, 1.0, 1.0f }, { 64, 0.0, 1.0, 1.0f } };
    // The block runs from 23808 to 24063, which puts both events at offset 192.
    const auto events = notesInBlock (notes, 93 * 256, 256, 48000.0, 120.0); // holds sample 24000

    ASSERT_EQ (events.size(), 2u);
    EXPECT_EQ (events[0].sampleInBlock, 24000 - 93 * 256);
    EXPECT_EQ (events[1].sampleInBlock, 24000 - 93 * 256);
    // Both events are for key 64. With the start first, the release right after it would end the
    // new note at once.
    EXPECT_FALSE (events[0].on);
    EXPECT_TRUE (events[1].on);
}

TEST (RenderSession, RendersTheWholeLengthBlockByBlock)
{
    ScriptedPlugin plugin;
    const std::vector<NoteSpec> notes { { 60, 0.5, 1.0, 0.8f } };
    const auto audio = renderThrough (plugin, notes, 1000, 48000.0, 120.0, 256);

    // 1000 samples are three full blocks and a rest of 232; the last block is shortened instead of
    // padded.
    EXPECT_EQ (plugin.blockSizes, (std::vector<int> { 256, 256, 256, 232 }));
    ASSERT_EQ (plugin.blockBeats.size(), 4u);
    // Block 2 starts at sample 512, and a beat is 24000 samples long.
    EXPECT_DOUBLE_EQ (plugin.blockBeats[2], 512.0 / 24000.0);

    ASSERT_EQ (audio.getNumSamples(), 1000);
    ASSERT_EQ (audio.getNumChannels(), 2);
    // The first sample, the two on either side of the first block boundary, and the last. A block
    // written to the wrong place would show at one of these, since each sample holds its own
    // index.
    for (int i : { 0, 255, 256, 999 })
    {
        EXPECT_FLOAT_EQ (audio.getSample (0, i), (float) i * 1.0e-6f);
        EXPECT_FLOAT_EQ (audio.getSample (1, i), -(float) i * 1.0e-6f);
    }

    // The note of 0.5 beats starts at 12000: beyond this short render, so none was sent.
    EXPECT_TRUE (plugin.noteSamples.empty());
}

TEST (RenderSession, LevelsOfASineMatchTheClosedForm)
{
    // 1 kHz at 48 kHz, amplitude 0.5, a whole number of periods: peak 0.5, RMS 0.5 / sqrt 2.
    juce::AudioBuffer<float> audio (2, 48000);
    // One period is 48 samples, so sample 12 falls on the crest and the peak is really met, not
    // just approached.
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < 48000; ++i)
            audio.setSample (ch, i, 0.5f * (float) std::sin (2.0 * juce::MathConstants<double>::pi * 1000.0 * i / 48000.0));

    const auto levels = measureLevels (audio);
    EXPECT_NEAR (levels.peak, 0.5f, 1.0e-6f);
    EXPECT_NEAR (levels.rms, 0.5 / std::sqrt (2.0), 1.0e-6);
    // 20 * log10 (0.5) is -6.02, and for the RMS of 0.3536 it is -9.03; the text keeps one
    // decimal.
    EXPECT_EQ (toDecibelText (levels.peak), "-6.0");
    EXPECT_EQ (toDecibelText (levels.rms), "-9.0");

    audio.clear();
    const auto silence = measureLevels (audio);
    EXPECT_EQ (silence.peak, 0.0f);
    // Silence has no finite level in decibels, so it gets a text of its own.
    EXPECT_EQ (toDecibelText (silence.rms), "-inf");
    EXPECT_EQ (toDecibelText (1.0), "0.0");
}

TEST (RenderSession, WavIs24BitStereoAndHoldsTheSamples)
{
    const auto file = juce::File::createTempFile (".wav");
    juce::AudioBuffer<float> audio (2, 4800);
    for (int i = 0; i < 4800; ++i)
    {
        // The left channel is a ramp from -0.5 to just under 0.5 and the right a constant, so
        // swapped channels or shifted samples would be noticed.
        audio.setSample (0, i, (float) i / 4800.0f - 0.5f);
        audio.setSample (1, i, 0.25f);
    }

    juce::String error;
    ASSERT_TRUE (writeWav24 (audio, 48000.0, file, error)) << error;

    juce::WavAudioFormat wav;
    // The reader takes over the released stream; the last argument has the stream deleted if no
    // reader can be made.
    std::unique_ptr<juce::AudioFormatReader> reader (wav.createReaderFor (file.createInputStream().release(), true));
    ASSERT_NE (reader, nullptr);
    EXPECT_EQ (reader->numChannels, 2u);
    EXPECT_EQ (reader->bitsPerSample, 24u);
    EXPECT_EQ (reader->sampleRate, 48000.0);
    ASSERT_EQ (reader->lengthInSamples, 4800);

    juce::AudioBuffer<float> back (2, 4800);
    reader->read (&back, 0, 4800, 0, true, true);
    for (int i = 0; i < 4800; i += 97)
    {
        // One step of a 24 bit sample is 1 / 2^23 = 1 / 8388608, so the samples may be off by at
        // most one step.
        EXPECT_NEAR (back.getSample (0, i), audio.getSample (0, i), 1.0 / 8388608.0) << i;
        EXPECT_NEAR (back.getSample (1, i), 0.25f, 1.0 / 8388608.0);
    }

    // The reader keeps the file open, and Windows does not delete an open file, so it has to go
    // first.
    reader.reset();
    file.deleteFile();
}

//==============================================================================
TEST (RenderOptions, CommandLinesThatParse)
{
    juce::String error;
    // No arguments at all is a valid command line, and every option has a default.
    const auto defaults = parseRenderOptions ({}, error);
    ASSERT_TRUE (defaults.has_value());
    EXPECT_EQ (defaults->format, RenderOptions::Format::clap);
    EXPECT_EQ (defaults->bars, 4);
    EXPECT_EQ (defaults->bpm, 120.0);
    EXPECT_EQ (defaults->sampleRate, 48000.0);
    EXPECT_EQ (defaults->blockSize, 256);
    EXPECT_EQ (defaults->outputPath, "out/mivex-render.wav");

    // A note reads key@start:length with an optional :velocity, times in beats. --param and --note
    // may be repeated and add up in the order given, while the other options here appear once.
    const auto full = parseRenderOptions (juce::StringArray { "--format", "vst2", "--bars", "2", "--bpm", "93.5",
                                                              "--rate", "44100", "--block", "64", "--out", "x.wav",
                                                              "--param", "SequencerRate=0.6", "--param", "EchoMix=1",
                                                              "--note", "60@0.5:1.0", "--note", "72@4:0.25:0.5",
                                                              "--state", "s.bin", "--preset", "p.zvp" }, error);
    ASSERT_TRUE (full.has_value()) << error;
    EXPECT_EQ (full->format, RenderOptions::Format::vst2);
    EXPECT_EQ (full->bars, 2);
    EXPECT_EQ (full->bpm, 93.5);
    EXPECT_EQ (full->sampleRate, 44100.0);
    EXPECT_EQ (full->blockSize, 64);
    EXPECT_EQ (full->outputPath, "x.wav");
    EXPECT_EQ (full->statePath, "s.bin");
    EXPECT_EQ (full->presetPath, "p.zvp");
    ASSERT_EQ (full->parameters.size(), 2u);
    EXPECT_EQ (full->parameters[0].first, "SequencerRate");
    EXPECT_FLOAT_EQ (full->parameters[0].second, 0.6f);
    ASSERT_EQ (full->notes.size(), 2u);
    EXPECT_EQ (full->notes[1].key, 72);
    EXPECT_EQ (full->notes[1].startBeats, 4.0);
    EXPECT_EQ (full->notes[1].lengthBeats, 0.25);
    EXPECT_FLOAT_EQ (full->notes[1].velocity, 0.5f);
    // The first note names no velocity and gets 0.8.
    EXPECT_FLOAT_EQ (full->notes[0].velocity, 0.8f);
}

TEST (RenderOptions, CommandLinesThatDoNot)
{
    // Each row breaks one rule: an unknown format or option, a missing value, a number that is not
    // whole, not a number or out of range, or a malformed pair. Among the notes, 128 is above the
    // highest MIDI key, 60@0:0 has no length, 60@0:1:2 has a velocity above 1 and 60@-1:1 starts
    // before the render.
    const std::vector<juce::StringArray> bad {
        { "--format", "vst3" },
        { "--bars" },
        { "--bars", "0" },
        { "--bars", "1.5" },
        { "--bpm", "fast" },
        { "--block", "0" },
        { "--param", "SequencerRate" },
        { "--param", "SequencerRate=1.5" },
        { "--param", "=0.5" },
        { "--note", "60" },
        { "--note", "128@0:1" },
        { "--note", "60@0:0" },
        { "--note", "60@0:1:2" },
        { "--note", "60@-1:1" },
        { "--frobnicate" },
    };

    for (const auto& args : bad)
    {
        // Fresh for each row, so a message left over from the row before can't satisfy the check
        // below.
        juce::String error;
        EXPECT_FALSE (parseRenderOptions (args, error).has_value()) << args.joinIntoString (" ");
        EXPECT_TRUE (error.isNotEmpty()) << args.joinIntoString (" ");
    }
}

//==============================================================================
TEST (RenderStateFiles, StateFileTakesTheBlobAsItStandsOrWrapsXmlText)
{
    juce::XmlElement xml ("MIVEX_SETTINGS");
    xml.setAttribute ("EchoMix", 0.25);

    juce::MemoryBlock blob;
    // Puts the XML into the binary form that JUCE plug-ins commonly use for their state: a short
    // header, then the text. getXmlFromBinary reads it back and returns null for anything else.
    juce::AudioProcessor::copyXmlToBinary (xml, blob);

    const auto blobFile = juce::File::createTempFile (".bin");
    const auto textFile = juce::File::createTempFile (".xml");
    const auto junkFile = juce::File::createTempFile (".txt");
    blobFile.replaceWithData (blob.getData(), blob.getSize());
    textFile.replaceWithText (xml.toString());
    junkFile.replaceWithText ("neither");

    juce::String error;
    const auto fromBlob = readStateFile (blobFile, error);
    ASSERT_TRUE (fromBlob.has_value()) << error;
    // A file that already holds such a blob comes back byte for byte.
    EXPECT_EQ (*fromBlob, blob);

    // Plain XML text gets wrapped on the way in, so the caller receives the same kind of blob from
    // both files.
    const auto fromText = readStateFile (textFile, error);
    ASSERT_TRUE (fromText.has_value()) << error;
    const auto parsed = juce::AudioProcessor::getXmlFromBinary (fromText->getData(), (int) fromText->getSize());
    ASSERT_NE (parsed, nullptr);
    EXPECT_TRUE (parsed->hasTagName ("MIVEX_SETTINGS"));
    EXPECT_EQ (parsed->getDoubleAttribute ("EchoMix"), 0.25);

    // Text that is neither a blob nor XML is refused, and so is a file that can't be read; both
    // give an empty optional.
    EXPECT_FALSE (readStateFile (junkFile, error).has_value());
    EXPECT_FALSE (readStateFile (juce::File ("/nonexistent/state"), error).has_value());

    for (const auto& f : { blobFile, textFile, junkFile })
        f.deleteFile();
}

TEST (RenderStateFiles, PresetKeepsTheInstancesBypassAndNamesItself)
{
    const auto file = juce::File::createTempFile (".zvp");
    file.replaceWithText ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<MIVEX_SETTINGS EchoMix=\"0.25\" Bypass=\"0.0\" Version=\"1.0.0\"/>\r\n");

    juce::String error;
    const auto blob = readPresetFile (file, error);
    ASSERT_TRUE (blob.has_value()) << error;

    const auto xml = juce::AudioProcessor::getXmlFromBinary (blob->getData(), (int) blob->getSize());
    ASSERT_NE (xml, nullptr);
    // The file does contain Bypass, so it was taken out while reading. Loading the blob then
    // carries no bypass value that could replace the instance's own.
    EXPECT_FALSE (xml->hasAttribute ("Bypass"));
    EXPECT_EQ (xml->getDoubleAttribute ("EchoMix"), 0.25);
    // The preset's full path is added to the XML, so the state itself tells which file it came
    // from.
    EXPECT_EQ (xml->getStringAttribute ("Preset"), file.getFullPathName());

    // The same path now holds text that does not parse, so the result depends on the contents and
    // not on the file's extension.
    file.replaceWithText ("not xml");
    EXPECT_FALSE (readPresetFile (file, error).has_value());
    file.deleteFile();
}

} // namespace mivex::render
