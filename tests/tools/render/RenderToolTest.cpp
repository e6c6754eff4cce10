// mivex-render run as a user runs it, on the deliverables built in this tree. Each run gets a
// fresh temporary HOME, so the plug-in's documents folder is never the user's.

#include <juce_audio_formats/juce_audio_formats.h>

#include <gtest/gtest.h>

#include <cstdlib>

namespace
{
    // What one run left behind. The exit code stays -1 when the tool could not be started, a value
    // that matches none of the codes the tests expect, so such a run cannot pass for a success or
    // for a refusal.
    struct ToolRun
    {
        int exitCode = -1;
        juce::String output;
    };

    // One folder serves a whole test: it holds HOME and the files the test writes, and several
    // run() calls in the same test share both.
    class RenderTool : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            // createTempFile only picks an unused name, so the directory has to be made here. A
            // fatal failure in SetUp makes gtest skip the test body.
            folder = juce::File::createTempFile ("mivex-render-test");
            ASSERT_TRUE (folder.createDirectory());

            // The old value is copied before setenv, which may invalidate the pointer that getenv
            // returned. The tool inherits this process's environment, so HOME must be changed
            // before the first run().
            if (const char* home = std::getenv ("HOME"))
                previousHome = home;
            ::setenv ("HOME", folder.getChildFile ("home").getFullPathName().toRawUTF8(), 1);
            folder.getChildFile ("home").createDirectory();
        }

        void TearDown() override
        {
            if (previousHome.isEmpty())
                ::unsetenv ("HOME");
            else
                ::setenv ("HOME", previousHome.toRawUTF8(), 1);

            folder.deleteRecursively();
        }

        // Starts the tool with the given arguments and blocks until it has ended. The arguments go
        // as a list, not as one command line, so a path with spaces stays whole.
        ToolRun run (juce::StringArray args)
        {
            args.insert (0, MIVEX_RENDER_TOOL);

            juce::ChildProcess process;
            ToolRun result;
            // Both streams are captured into one text, so a test finds error messages and normal
            // output in the same place.
            if (! process.start (args, juce::ChildProcess::wantStdOut | juce::ChildProcess::wantStdErr))
                return result;

            // Reading comes before waiting: it empties the pipe while the tool writes, where a
            // tool with much to print would otherwise block on a full pipe and never end. The exit
            // code exists only once the process has finished.
            result.output = process.readAllProcessOutput();
            process.waitForProcessToFinish (60000);
            result.exitCode = (int) process.getExitCode();
            return result;
        }

        /** The value that --list-params prints for a parameter ID. */
        static float listedValue (const juce::String& output, const juce::String& id)
        {
            // Only a line of exactly two words separated by one space counts, and the first match
            // wins. "EchoMix 0.25" gives 0.25, while "SequencerEnable = 1" splits into three words
            // and is passed over. An ID that is not listed gives -1, which none of the tests
            // expects.
            juce::StringArray lines;
            lines.addLines (output);
            for (const auto& line : lines)
            {
                juce::StringArray words;
                words.addTokens (line.trim(), " ", {});
                if (words.size() == 2 && words[0] == id)
                    return words[1].getFloatValue();
            }
            return -1.0f;
        }

        juce::File folder;
        juce::String previousHome;
    };
}

TEST_F (RenderTool, RendersTheBuiltClapPluginToA24BitStereoWav)
{
    // The folder "out" does not exist yet, so the tool has to create it for the reader below to
    // open.
    const auto wavFile = folder.getChildFile ("out/render.wav");
    const auto result = run ({ "--bars", "1", "--out", wavFile.getFullPathName(), "--note", "60@0.5:1" });

    ASSERT_EQ (result.exitCode, 0) << result.output;
    EXPECT_TRUE (result.output.contains ("MIVEX by Zentavo")) << result.output;
    EXPECT_TRUE (result.output.contains ("SequencerEnable = 1")) << result.output;
    EXPECT_TRUE (result.output.contains ("peak ")) << result.output;
    EXPECT_TRUE (result.output.contains (" dBFS")) << result.output;

    juce::WavAudioFormat wav;
    // The reader takes over the released stream, and the true argument has the stream deleted if
    // it cannot be opened as a WAV.
    std::unique_ptr<juce::AudioFormatReader> reader (wav.createReaderFor (wavFile.createInputStream().release(), true));
    ASSERT_NE (reader, nullptr);
    EXPECT_EQ (reader->numChannels, 2u);
    EXPECT_EQ (reader->bitsPerSample, 24u);
    EXPECT_EQ (reader->sampleRate, 48000.0);
    // 4 beats of 0.5 s make 2 s, and 2 x 48000 = 96000 samples.
    EXPECT_EQ (reader->lengthInSamples, 96000); // one bar of 4/4 at 120 bpm
}

TEST_F (RenderTool, ParametersAreSetByIdThroughTheDeliverable)
{
    const auto result = run ({ "--param", "SequencerRate=0.6", "--param", "EchoMix=0.25", "--list-params" });
    ASSERT_EQ (result.exitCode, 0) << result.output;

    // Values travel as decimal text, hence the tolerance; 0 and 1 survive that exactly and are
    // compared with EXPECT_EQ.
    EXPECT_NEAR (listedValue (result.output, "SequencerRate"), 0.6f, 1.0e-5f) << result.output;
    EXPECT_NEAR (listedValue (result.output, "EchoMix"), 0.25f, 1.0e-5f);
    EXPECT_EQ (listedValue (result.output, "SequencerEnable"), 1.0f);      // switched on by default
    EXPECT_NEAR (listedValue (result.output, "PulseVolume"), 0.5f, 1.0e-5f); // untouched default

    const auto off = run ({ "--param", "SequencerEnable=0", "--list-params" });
    ASSERT_EQ (off.exitCode, 0) << off.output;
    EXPECT_EQ (listedValue (off.output, "SequencerEnable"), 0.0f);

    // A stepped parameter: Sequencer Length has 16 values, so 0.4 of the way is index 6 of 15.
    const auto stepped = run ({ "--param", "SequencerLength=0.4", "--list-params" });
    ASSERT_EQ (stepped.exitCode, 0) << stepped.output;
    // 0.4 x 15 = 6, so the requested value falls on a step and comes back unchanged.
    EXPECT_NEAR (listedValue (stepped.output, "SequencerLength"), 6.0f / 15.0f, 1.0e-5f);
}

TEST_F (RenderTool, StateAndPresetFilesReachThePlugin)
{
    const auto stateFile = folder.getChildFile ("state.xml");
    stateFile.replaceWithText ("<MIVEX_SETTINGS EchoMix=\"0.25\" Bypass=\"0.0\" PulseVolume=\"0.75\"/>");

    const auto state = run ({ "--state", stateFile.getFullPathName(), "--list-params" });
    ASSERT_EQ (state.exitCode, 0) << state.output;
    EXPECT_NEAR (listedValue (state.output, "EchoMix"), 0.25f, 1.0e-5f) << state.output;
    EXPECT_NEAR (listedValue (state.output, "PulseVolume"), 0.75f, 1.0e-5f);
    EXPECT_EQ (listedValue (state.output, "Bypass"), 0.0f); // host state sets Bypass too

    const auto presetFile = folder.getChildFile ("preset.zvp");
    // The preset has the same text as the state file, so the different Bypass below comes from the
    // option used, not from the contents.
    presetFile.replaceWithText (stateFile.loadFileAsString());

    const auto preset = run ({ "--preset", presetFile.getFullPathName(), "--param", "EchoMix=0.5", "--list-params" });
    ASSERT_EQ (preset.exitCode, 0) << preset.output;
    EXPECT_NEAR (listedValue (preset.output, "PulseVolume"), 0.75f, 1.0e-5f);
    EXPECT_NEAR (listedValue (preset.output, "EchoMix"), 0.5f, 1.0e-5f); // --param comes after
    EXPECT_EQ (listedValue (preset.output, "Bypass"), 1.0f);             // a preset keeps Bypass
}

TEST_F (RenderTool, RefusesWhatItCannotDo)
{
    // Exit code 1 stands for a request that could not be carried out, 2 for an option value that
    // could not be read.
    const auto unknown = run ({ "--param", "NoSuchThing=0.5", "--list-params" });
    EXPECT_EQ (unknown.exitCode, 1);
    EXPECT_TRUE (unknown.output.contains ("no parameter NoSuchThing")) << unknown.output;
    EXPECT_TRUE (unknown.output.contains ("SequencerRate")) << unknown.output; // the IDs are listed

    const auto badOption = run ({ "--bars", "zero" });
    EXPECT_EQ (badOption.exitCode, 2);

    const auto missing = run ({ "--plugin", folder.getChildFile ("none.clap").getFullPathName() });
    EXPECT_EQ (missing.exitCode, 1);

    const auto badState = run ({ "--state", folder.getChildFile ("none.bin").getFullPathName() });
    EXPECT_EQ (badState.exitCode, 1);
}

TEST_F (RenderTool, RendersTheBuiltVst2PluginByChoice)
{
    const auto wavFile = folder.getChildFile ("vst2.wav");
    const auto result = run ({ "--format", "vst2", "--bars", "1", "--out", wavFile.getFullPathName(),
                               "--param", "EchoMix=0.25" });

    ASSERT_EQ (result.exitCode, 0) << result.output;
    // The format is checked in the output, because a successful render alone would not show which
    // plug-in was loaded.
    EXPECT_TRUE (result.output.contains ("(VST2)")) << result.output;
    EXPECT_TRUE (result.output.contains ("peak ")) << result.output;

    juce::WavAudioFormat wav;
    std::unique_ptr<juce::AudioFormatReader> reader (wav.createReaderFor (wavFile.createInputStream().release(), true));
    ASSERT_NE (reader, nullptr);
    EXPECT_EQ (reader->lengthInSamples, 96000);
}
