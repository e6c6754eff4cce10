// Runs in the ThreadSanitizer build too (the suites named ...ThreadSafety): the editor's waveform
// view reads the slots the voice plays while the audio thread swaps in new banks.
#include "core/banks/PulseBankLoader.h"
#include "engine/sequencer/PulsePlayer.h"
#include "support/TemporaryDataRoot.h"
#include "support/TestAudioFiles.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace
{
using namespace mivex;
using namespace mivex::test;

/** Banks of one file each, bank k at the level (k + 1) / 100. */
std::shared_ptr<const SampleBankList> makeBankList (const juce::File& folder, int count)
{
    auto list = std::make_shared<SampleBankList>();

    for (int k = 0; k < count; ++k)
    {
        const auto file = folder.getChildFile ("bank" + juce::String (k) + ".wav");
        writeAudioFile (file, AudioFileKind::wav, { constant (256, (float) (k + 1) / 100.0f) });

        SampleBank bank;
        bank.name = "Bank " + juce::String (k);
        bank.samplePaths.add (file.getFullPathName());
        list->banks.add (bank);
        list->names.add (bank.name);
    }

    list->realBankCount = count;
    return list;
}

/** What the audio thread does with a finished set: play it, then let the old one go. */
bool adopt (PulseBankLoader& loader, PulsePlayer& player)
{
    const auto* slots = loader.takeLoadedSlots();
    if (slots == nullptr)
        return false;

    player.setSlots (slots);
    loader.retireReplacedSlots();
    return true;
}

void loadAndAdopt (PulseBankLoader& loader, PulsePlayer& player, int bank)
{
    loader.requestBank (bank);
    ASSERT_TRUE (loader.waitUntilLoaded (5000));
    ASSERT_TRUE (adopt (loader, player));
}

TEST (PulseSlotsReaderThreadSafety, ASetStaysReadableWhileTheEditorReadsIt)
{
    TemporaryDataRoot root;
    PulseBankLoader loader;
    loader.setBankList (makeBankList (root.documents(), 4));
    PulsePlayer player;

    loadAndAdopt (loader, player, 0);

    {
        PulseBankLoader::ReadScope reading (loader);
        const auto& shown = player.getSlots();
        ASSERT_FLOAT_EQ (shown.samples[0][10], 0.01f);

        // Two more banks arrive while the view reads: the first set is retired, and the loader
        // passes its free step twice (each load starts with it).
        loadAndAdopt (loader, player, 1);
        loadAndAdopt (loader, player, 2);
        loadAndAdopt (loader, player, 3);

        for (int i = 0; i < 256; ++i)
            ASSERT_FLOAT_EQ (shown.samples[0][i], 0.01f) << i;
    }

    // With the reader gone the retired sets are freed at the loader's next pass; the voice's own
    // set is untouched.
    loader.requestBank (0);
    ASSERT_TRUE (loader.waitUntilLoaded (5000));
    EXPECT_FLOAT_EQ (player.getSlots().samples[0][10], 0.04f);
}

TEST (PulseSlotsReaderThreadSafety, TheViewReadsWhileTheAudioThreadSwapsBanks)
{
    TemporaryDataRoot root;
    PulseBankLoader loader;
    loader.setBankList (makeBankList (root.documents(), 3));
    PulsePlayer player;

    std::atomic<bool> running { true };
    std::thread audio ([&]
    {
        int i = 0;
        while (running)
        {
            loader.requestBank (i++ % 3);
            adopt (loader, player);
            std::this_thread::yield();
        }
    });

    // Every read under a scope sees one whole bank: a level of 0.01, 0.02, 0.03 (or silence first).
    for (int pass = 0; pass < 300; ++pass)
    {
        PulseBankLoader::ReadScope reading (loader);
        const auto value = player.readBlended (0.0f, 100);
        ASSERT_TRUE (value == 0.0f || juce::approximatelyEqual (value, 0.01f) || juce::approximatelyEqual (value, 0.02f)
                     || juce::approximatelyEqual (value, 0.03f)) << value;
        std::this_thread::yield();
    }

    running = false;
    audio.join();
}

} // namespace
