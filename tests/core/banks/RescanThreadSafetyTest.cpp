// Runs in the ThreadSanitizer build too (the suites named ...ThreadSafety): every thread here does
// what the host, the editor and the rescan do at once in a session.
#include "support/BankFolders.h"
#include "support/ProcessorHarness.h"
#include "support/WaitUntil.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace
{
using namespace mivex::test;

/** Calls processBlock on its own thread, as a host's audio thread does, until stopped. */
class AudioThread
{
public:
    explicit AudioThread (mivex::MivexProcessor& p) : processor (p), thread ([this] { run(); }) {}
    // An ASSERT that returns early from a test ends up here too: a std::thread destroyed while
    // still joinable would terminate the whole program.
    ~AudioThread() { stop(); }

    // May be called more than once: after the first join the thread is no longer joinable, so the
    // destructor's call does nothing.
    void stop()
    {
        running = false;
        if (thread.joinable())
            thread.join();
    }

    // Goes up only after processBlock has returned, so a higher count means finished blocks.
    std::atomic<int> blocks { 0 };

private:
    void run()
    {
        juce::AudioBuffer<float> buffer (2, 64);
        int note = 0;

        while (running)
        {
            juce::MidiBuffer midi;
            // One controller change, one note-on and one note-off at samples 0, 1 and 2.
            // Controller 20 runs through 0 to 127 and the notes through 40 to 79, so every block
            // carries changing input.
            midi.addEvent (juce::MidiMessage::controllerEvent (1, 20, note % 128), 0);
            midi.addEvent (juce::MidiMessage::noteOn (1, 40 + note % 40, (juce::uint8) 90), 1);
            midi.addEvent (juce::MidiMessage::noteOff (1, 40 + note % 40), 2);
            ++note;

            processor.processBlock (buffer, midi);
            ++blocks;
        }
    }

    mivex::MivexProcessor& processor;
    std::atomic<bool> running { true };
    // Declared last, so that blocks, processor and running are initialised before run() starts
    // using them.
    std::thread thread;
};

/** Waits for the audio thread to render this many more blocks, for a generous time at most. */
::testing::AssertionResult waitForBlocks (const AudioThread& audio, int count)
{
    // Relative to the count at the call, so a count of 0 succeeds at once. The first block counted
    // may already have begun before the call.
    const int target = audio.blocks.load() + count;
    if (waitUntil ([&] { return audio.blocks.load() >= target; }, std::chrono::seconds (30)))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "the audio thread did not render " << count << " more blocks in 30 s";
}

TEST (RescanThreadSafety, RescansWhileRenderingSwapInWholeLists)
{
    TemporaryDataRoot root;
    const auto samples = samplesFolderIn (root.dataRoot());
    makeBanks (samples, { "First", "Second" }, 8, 2000);

    mivex::MivexProcessor processor;
    processor.prepareToPlay (48000.0, 64);
    // Declared after the processor and so destroyed first: no block can run on a processor that is
    // being torn down.
    AudioThread audio (processor);

    for (int round = 0; round < 3; ++round)
    {
        makeBanks (samples, { "Added " + juce::String (round) }, 8, 2000);
        processor.rescanThread.startThread (juce::Thread::Priority::low);

        // The editor meanwhile: reads the lists, picks banks, learns and saves settings.
        int reads = 0;
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds (60);
        // Goes on for at least 20 reads even when the rescan ends early; giveUp bounds both
        // conditions.
        while (processor.rescanThread.isThreadRunning() || reads < 20)
        {
            ASSERT_LT (std::chrono::steady_clock::now(), giveUp) << "the rescan did not end";
            reads += processor.bankNames.size() > 0 ? 1 : 0;
            // 200 choices span 199 steps, so reads = 7 gives 3 / 199, which is choice 3.
            processor.params.pulseBank->setValueNotifyingHost ((float) (reads % 4) / 199.0f);
            juce::ignoreUnused (processor.params.pulseBank->getCurrentValueAsText());
            juce::ignoreUnused (processor.rescanProgress.load());
            processor.midiLearn.learningIndex = reads % 41;
            processor.saveGlobalSettings();
            processor.midiLearn.savePendingChanges();
            // Ties each pass to a rendered block; otherwise this loop could finish before the
            // audio thread had run beside it.
            ASSERT_TRUE (waitForBlocks (audio, 1));
        }

        ASSERT_TRUE (processor.adoptRescannedBanks());
        // Two banks at the start and one more per round: 3, 4, then 5. "Added 0" sorts before
        // "First", so it stays choice 0 in every round.
        EXPECT_EQ (processor.realBankCount, 3 + round);
        EXPECT_EQ (processor.params.pulseBank->getChoiceText (0), "Added 0");

        // Blocks first, so that the audio thread can ask for its bank from the new list; then the
        // load; then blocks that can pick up the finished set.
        ASSERT_TRUE (waitForBlocks (audio, 5));
        ASSERT_TRUE (processor.bankLoader.waitUntilLoaded (5000));
        ASSERT_TRUE (waitForBlocks (audio, 5));
    }

    // Joining first keeps the read of currentPulseSlots from overlapping a block.
    audio.stop();
    EXPECT_NE (processor.currentPulseSlots, nullptr);
}

TEST (RescanThreadSafety, DestroyingTheProcessorDuringARescanEndsIt)
{
    TemporaryDataRoot root;
    const auto samples = samplesFolderIn (root.dataRoot());

    for (int k = 0; k < 400; ++k)
        samples.getChildFile ("Bank " + juce::String (k)).getChildFile ("a.zvw").create();

    // Waiting for 0, 3 and 6 blocks lets the destructor meet the rescan at different stages.
    for (int round = 0; round < 3; ++round)
    {
        auto processor = std::make_unique<mivex::MivexProcessor>();
        processor->prepareToPlay (48000.0, 64);

        {
            // This scope joins the audio thread before the reset, while the rescan may still be
            // running.
            AudioThread audio (*processor);
            samples.getChildFile ("More " + juce::String (round)).getChildFile ("a.zvw").create();
            processor->rescanThread.startThread (juce::Thread::Priority::low);
            ASSERT_TRUE (waitForBlocks (audio, round * 3));
        }

        processor.reset();   // asks the rescan to stop and waits for it
    }

    // A rescan that ran to its end left a database that the next instance trusts.
    mivex::MivexProcessor processor;
    EXPECT_GE (processor.realBankCount, 400);
}

TEST (BankLoaderThreadSafety, RequestsFromTheAudioThreadWhileTheListChanges)
{
    TemporaryDataRoot root;
    const auto samples = samplesFolderIn (root.dataRoot());
    makeBanks (samples, { "A", "B", "C" }, 8, 500);

    auto list = mivex::SampleDatabase::scan (samples);
    ASSERT_TRUE (list.has_value());
    mivex::SampleDatabase::pad (*list);
    const auto shared = std::make_shared<const mivex::SampleBankList> (*list);

    mivex::PulseBankLoader loader;
    loader.setBankList (shared);

    std::atomic<bool> running { true };
    std::thread audio ([&]
    {
        int i = 0;
        while (running)
        {
            // The padded list has 200 entries, so 200 to 249 lie past its end, and any request can
            // also meet a null list.
            loader.requestBank (i++ % 250);
            // Touching a sample lets ThreadSanitizer notice a loader still writing to a set it has
            // handed over.
            if (const auto* slots = loader.takeLoadedSlots())
                juce::ignoreUnused (slots->samples[0][0]);
            std::this_thread::yield();
        }
    });

    // The last pass (i = 199) sets null, so the final wait must also succeed without a list.
    for (int i = 0; i < 200; ++i)
        loader.setBankList (i % 2 == 0 ? shared : nullptr);

    juce::Thread::sleep (50);
    running = false;
    audio.join();

    EXPECT_TRUE (loader.waitUntilLoaded (5000));
}

TEST (MidiLearnThreadSafety, LearningOnTheAudioThreadWhileTheEditorRemoves)
{
    TemporaryDataRoot root;
    mivex::MivexProcessor processor;
    processor.prepareToPlay (48000.0, 64);
    AudioThread audio (processor);

    for (int i = 0; i < 300; ++i)
    {
        processor.midiLearn.learningIndex.exchange (i % 41);
        // 7 and 41 share no factor, so 41 passes in a row remove each of the 41 parameters once,
        // mostly a different one from the one being learned.
        processor.midiLearn.remove (*processor.getParameters()[(i * 7) % 41]);
        juce::ignoreUnused (processor.midiLearn.controllerForParameter (i % 41));
        processor.midiLearn.savePendingChanges();
        ASSERT_TRUE (waitForBlocks (audio, 1));
    }

    audio.stop();

    // The two directions of the map must still agree: a controller that leads to a parameter must
    // be the one that parameter names. Negative results are controllers without a parameter.
    const auto& map = processor.midiLearn;
    for (int c = 0; c < 128; ++c)
        if (const int p = map.parameterForController (c); p >= 0)
        {
            EXPECT_EQ (map.controllerForParameter (p), c);
        }
}

} // namespace
