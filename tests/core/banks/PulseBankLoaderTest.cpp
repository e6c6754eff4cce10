/*
 * Writes small audio files and banks into a temporary folder and checks what reaches the pulse
 * sample slots. The first fixture calls readBank directly and compares slots with the signals that
 * were written. The second drives a whole processor: one block notices a changed bank parameter
 * and asks the loader, and a later block takes over the finished slots. Tests that change a
 * parameter therefore run a block, wait for the loader and run another block before they look at
 * currentPulseSlots.
 */
#include "core/banks/PulseBankLoader.h"
#include "support/BankFolders.h"
#include "support/ProcessorHarness.h"

#include <gtest/gtest.h>

namespace
{
using mivex::PulseBankLoader;
using mivex::PulseSampleSlots;
using mivex::SampleBank;
using namespace mivex::test;

class PulseBankLoaderTest : public ::testing::Test
{
protected:
    TemporaryDataRoot root;
    juce::AudioFormatManager formats;
    std::unique_ptr<PulseSampleSlots> slots = std::make_unique<PulseSampleSlots>();

    PulseBankLoaderTest()
    {
        // Without registered formats the manager has no reader for any file, and every slot would
        // come back silent.
        formats.registerBasicFormats();

        // Leftovers must be overwritten, not kept.
        for (auto& slot : slots->samples)
            std::fill (slot.begin(), slot.end(), 9.0f);
    }

    juce::File file (const juce::String& name) const { return root.documents().getChildFile (name); }

    // The order matters: the k-th file belongs to slot k, and slots beyond the list have no path
    // at all.
    SampleBank bankOf (std::initializer_list<juce::File> files)
    {
        SampleBank bank;
        for (const auto& f : files)
            bank.samplePaths.add (f.getFullPathName());
        return bank;
    }

    // Searches up to slotLength rather than the slot's size(), so it also covers the silence a
    // short slot does not store. Gives -1 when everything from start on is zero.
    static int firstNonZeroFrom (const mivex::PulseSlot& slot, int start)
    {
        for (int i = start; i < PulseSampleSlots::slotLength; ++i)
            if (slot[i] != 0.0f)
                return i;
        return -1;
    }
};

TEST_F (PulseBankLoaderTest, SlotsHoldTheFirstChannelThenSilence)
{
    // The ramp gives neighbouring samples different values, so a shifted read fails; the constant
    // second channel would show up if it were mixed in or chosen instead.
    const auto left = ramp (1000, 0.001f, 0.0001f);
    ASSERT_TRUE (writeAudioFile (file ("a.wav"), AudioFileKind::wav, { left, constant (1000, -0.5f) }));

    PulseBankLoader::readBank (bankOf ({ file ("a.wav") }), *slots, formats);

    for (int i = 0; i < 1000; ++i)
        ASSERT_EQ (slots->samples[0][i], left[(size_t) i]) << i;

    EXPECT_EQ (firstNonZeroFrom (slots->samples[0], 1000), -1);

    for (int k = 1; k < 8; ++k)   // no file: silence
        EXPECT_EQ (firstNonZeroFrom (slots->samples[k], 0), -1) << k;

    // A short file costs its own length: the silence after it and an empty slot store nothing.
    EXPECT_EQ (slots->samples[0].size(), 1000);
    EXPECT_EQ (slots->samples[1].size(), 0);
}

TEST_F (PulseBankLoaderTest, LongFilesStopAtOneSlotAtTheSlotsRate)
{
    // A 96 kHz file: the slot holds its first half second, every second sample of it. A ramp passes
    // the band-limiting unchanged, so inside the slot the values are the ramp's own.
    const auto longRamp = ramp (200000, -0.9f, 0.000009f);
    ASSERT_TRUE (writeAudioFile (file ("long.wav"), AudioFileKind::wav, { longRamp }, 96000.0));

    PulseBankLoader::readBank (bankOf ({ file ("long.wav") }), *slots, formats);

    // Starts away from the file's beginning, where the jump to -0.9 is no ramp to the
    // band-limiting. Slot sample 200 is file sample 400: -0.9 + 400 * 0.000009 = -0.8964.
    for (int n = 200; n < PulseSampleSlots::slotLength; n += 97)
        ASSERT_NEAR (slots->samples[0][n], longRamp[(size_t) (2 * n)], 2.0e-4f) << n;

    EXPECT_EQ (slots->samples[0].size(), PulseSampleSlots::slotLength);
    // Reading one past the last sample must give silence.
    EXPECT_EQ (slots->samples[0][PulseSampleSlots::slotLength], 0.0f);
}

TEST_F (PulseBankLoaderTest, EveryFormatIsReadWhateverTheCaseOfItsExtension)
{
    const auto level = ramp (2000, -0.25f, 0.00025f);

    // 1 / 8388608 is 2^-23, one step of a 24-bit sample; wav has to come back exactly.
    struct Row { const char* name; AudioFileKind kind; float tolerance; };
    const Row rows[] = {
        { "a.WAV", AudioFileKind::wav, 0.0f },
        { "b.aiff", AudioFileKind::aiff, 1.0f / 8388608.0f },
        { "c.Aif", AudioFileKind::aiff, 1.0f / 8388608.0f },
        { "d.FLAC", AudioFileKind::flac, 1.0f / 8388608.0f },
    };

    // The slots are reused between rows. An unreadable file leaves silence, not the previous row's
    // ramp, so it fails at once at sample 0, where -0.25 is expected.
    for (const auto& row : rows)
    {
        ASSERT_TRUE (writeAudioFile (file (row.name), row.kind, { level })) << row.name;
        PulseBankLoader::readBank (bankOf ({ file (row.name) }), *slots, formats);

        for (int i = 0; i < 2000; i += 97)
            EXPECT_NEAR (slots->samples[0][i], level[(size_t) i], row.tolerance) << row.name << " " << i;

        EXPECT_EQ (firstNonZeroFrom (slots->samples[0], 2000), -1) << row.name;
    }
}

TEST_F (PulseBankLoaderTest, OggVorbisIsReadToo)
{
    // A lossy codec: the sine comes back close, with its length.
    std::vector<float> sine (4800);
    for (size_t i = 0; i < sine.size(); ++i)
        sine[i] = 0.5f * std::sin (2.0f * juce::MathConstants<float>::pi * 440.0f * (float) i / 48000.0f);

    ASSERT_TRUE (writeAudioFile (file ("e.Ogg"), AudioFileKind::ogg, { sine }));
    PulseBankLoader::readBank (bankOf ({ file ("e.Ogg") }), *slots, formats);

    double error = 0.0, energy = 0.0;
    for (int i = 500; i < 4000; ++i)
    {
        error += std::pow (slots->samples[0][i] - sine[(size_t) i], 2.0);
        energy += std::pow (sine[(size_t) i], 2.0);
    }

    // The error may hold at most 1 percent of the sine's energy, which is 20 dB below it.
    EXPECT_LT (error / energy, 0.01);
    // 4800 samples were written; the search starts 200 later, so the decoded length may differ
    // slightly.
    EXPECT_LT (firstNonZeroFrom (slots->samples[0], 5000), 0);
}

TEST_F (PulseBankLoaderTest, MissingUnreadableAndZvwFilesGiveSilentSlots)
{
    file ("x.zvw").replaceWithText ("whatever the format holds");
    file ("broken.wav").replaceWithText ("RIFF but not really");
    ASSERT_TRUE (writeAudioFile (file ("ok.wav"), AudioFileKind::wav, { constant (10, 0.5f) }));

    // The readable file sits in the middle on purpose: a bad entry must silence its own slot
    // without moving ok.wav out of slot 3 or ending the load.
    SampleBank bank = bankOf ({ file ("x.zvw"), file ("broken.wav"), file ("none.wav"), file ("ok.wav") });
    bank.samplePaths.add ("relative/path.wav");
    bank.samplePaths.add ({});

    PulseBankLoader::readBank (bank, *slots, formats);

    for (int k : { 0, 1, 2, 4, 5, 6, 7 })
        EXPECT_EQ (firstNonZeroFrom (slots->samples[k], 0), -1) << k;

    EXPECT_EQ (slots->samples[3][9], 0.5f);
}

//==============================================================================
class ProcessorBankLoadingTest : public ::testing::Test
{
protected:
    ProcessorBankLoadingTest()
    {
        // The banks must be on disk before the processor is built and prepared. Their files hold a
        // constant level by bank: 0.01 for A, 0.02 for B, 0.03 for C.
        makeBanks (samplesFolderIn (root.dataRoot()), { "A", "B", "C" }, 8);
        processor = std::make_unique<mivex::MivexProcessor>();
        processor->setPlayHead (&playHead);
        processor->prepareToPlay (48000.0, 128);
    }

    void block()
    {
        juce::AudioBuffer<float> buffer (2, 128);
        juce::MidiBuffer midi;
        processor->processBlock (buffer, midi);
    }

    // Members are destroyed in reverse order, so the processor goes first, while the play head it
    // points to still exists.
    TemporaryDataRoot root;
    FakePlayHead playHead;
    std::unique_ptr<mivex::MivexProcessor> processor;
};

TEST_F (ProcessorBankLoadingTest, PrepareLeavesTheSelectedBankInPlace)
{
    // No block has run and nothing was waited for: the bank is in place when prepareToPlay
    // returns.
    ASSERT_NE (processor->currentPulseSlots, nullptr);
    for (int k = 0; k < 8; ++k)
        EXPECT_FLOAT_EQ (processor->currentPulseSlots->samples[k][63], 0.01f) << k;

    EXPECT_EQ (processor->loadedBankIndex.load(), 0);
    EXPECT_TRUE (processor->pulseWaveformChanged.load());
}

TEST_F (ProcessorBankLoadingTest, ABankChangeArrivesFromTheLoaderAtALaterBlock)
{
    // Preparation leaves this flag true, so it is cleared to show that the bank change sets it
    // again.
    processor->pulseWaveformChanged = false;
    // The parameter takes 0 to 1 over the indices 0 to 199, so 2 / 199 selects index 2, bank C.
    processor->params.pulseBank->setValueNotifyingHost (2.0f / 199.0f);

    block();                                      // asks the loader
    // The index moves when the bank is asked for, so it can be ahead of the slots still in use.
    EXPECT_EQ (processor->loadedBankIndex.load(), 2);
    ASSERT_TRUE (processor->bankLoader.waitUntilLoaded (5000));
    block();                                      // takes the finished slots

    ASSERT_NE (processor->currentPulseSlots, nullptr);
    EXPECT_FLOAT_EQ (processor->currentPulseSlots->samples[7][0], 0.03f);
    EXPECT_TRUE (processor->pulseWaveformChanged.load());
    EXPECT_TRUE (processor->voice.pulse.getSlots().samples[7][0] == processor->currentPulseSlots->samples[7][0]);
}

TEST_F (ProcessorBankLoadingTest, AFillerOrMissingBankIndexGivesSilence)
{
    // These are indices 150 and 199, both beyond the three banks written.
    for (float value : { 150.0f / 199.0f, 1.0f })
    {
        processor->params.pulseBank->setValueNotifyingHost (value);
        block();
        ASSERT_TRUE (processor->bankLoader.waitUntilLoaded (5000));
        block();

        // Silence arrives as real slots full of zeros, not as a null pointer.
        ASSERT_NE (processor->currentPulseSlots, nullptr);
        for (int k = 0; k < 8; ++k)
            EXPECT_EQ (processor->currentPulseSlots->samples[k][0], 0.0f);
    }
}

TEST_F (ProcessorBankLoadingTest, AnUnchangedBankIsNotLoadedAgain)
{
    // Compares the pointer because a second load of the same bank would hold equal samples and go
    // unnoticed.
    const auto* before = processor->currentPulseSlots;
    processor->params.echoMix->setValueNotifyingHost (0.1f);
    block();
    ASSERT_TRUE (processor->bankLoader.waitUntilLoaded (5000));
    block();
    EXPECT_EQ (processor->currentPulseSlots, before);
}

TEST_F (ProcessorBankLoadingTest, ManyQuickChangesEndOnTheLastBank)
{
    // Nothing waits between the changes, so requests can arrive while the loader is still busy;
    // only the last one has to win.
    for (int i = 0; i < 50; ++i)
    {
        processor->params.pulseBank->setValueNotifyingHost ((float) (i % 3) / 199.0f);
        block();
    }

    ASSERT_TRUE (processor->bankLoader.waitUntilLoaded (5000));
    block();
    // The last i is 49, and 49 % 3 = 1 selects bank B, whose level is (1 + 1) / 100 = 0.02.
    EXPECT_FLOAT_EQ (processor->currentPulseSlots->samples[0][0], (float) (49 % 3 + 1) / 100.0f);
}

} // namespace
