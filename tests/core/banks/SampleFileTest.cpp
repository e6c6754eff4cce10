// Sample files from a bank folder are outside input: files that made JUCE's readers spin, a FIFO
// named like a sample, or headers that claim impossible layouts must leave their slot silent and
// let the loader stop. The test finishing is the time bound.
#include "core/banks/PulseBankLoader.h"
#include "core/banks/SampleFile.h"
#include "core/vantle/platform/RegularFile.h"
#include "support/HostileInputs.h"
#include "support/TemporaryDataRoot.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace
{
using mivex::PulseBankLoader;
using mivex::PulseSampleSlots;
using mivex::SampleBank;

juce::File sampleData (const char* name)
{
    return mivex::test::testDataFolder().getChildFile ("samples").getChildFile (name);
}

bool slotIsSilent (const PulseSampleSlots& slots, int k)
{
    for (int i = 0; i < PulseSampleSlots::slotLength; ++i)
        if (slots.samples[k][i] != 0.0f)
            return false;

    return true;
}

class SampleFileTest : public ::testing::Test
{
protected:
    mivex::test::TemporaryDataRoot root;
    juce::AudioFormatManager formats;

    SampleFileTest() { formats.registerBasicFormats(); }

    juce::File fifo (const juce::String& name) const
    {
        const auto file = root.documents().getChildFile (name);
        EXPECT_EQ (::mkfifo (file.getFullPathName().toRawUTF8(), 0600), 0);
        return file;
    }
};

TEST_F (SampleFileTest, HostileFilesLeaveTheirSlotSilent)
{
    struct Row { juce::File file; bool loads; };
    const Row rows[] = {
        { sampleData ("wav-2000-channels-24-bit.wav"), false },   // JUCE's reader never advanced
        { sampleData ("aiff-2000-channels-24-bit.aif"), false },
        { sampleData ("wav-rate-4-GHz.wav"), false },
        { sampleData ("wav-claims-4-GB-of-data.wav"), true },     // read as far as it goes
        { sampleData ("wav-zero-channels.wav"), false },
        { sampleData ("wav-frame-beyond-reader-buffer.wav"), false },
        { sampleData ("wav-cue-chunk-claims-2-GB.wav"), false },          // found by the fuzzer
        { sampleData ("aiff-category-chunk-read-past-its-end.aif"), false }, // found by the fuzzer (ASan)   // a frame beyond the readers' buffer
        { fifo ("pipe.wav"), false },                             // opening it waited for a writer
        { root.documents().getChildFile ("folder.wav"), false },
        { sampleData ("wav-one-channel-ok.wav"), true },
    };
    root.documents().getChildFile ("folder.wav").createDirectory();

    for (const auto& row : rows)
    {
        EXPECT_EQ (mivex::SampleFile::open (row.file, formats) != nullptr, row.loads) << row.file.getFileName();

        SampleBank bank;
        bank.samplePaths.add (row.file.getFullPathName());
        auto slots = std::make_unique<PulseSampleSlots>();
        PulseBankLoader::readBank (bank, *slots, formats);
        EXPECT_EQ (! slotIsSilent (*slots, 0), row.loads) << row.file.getFileName();
    }
}

TEST_F (SampleFileTest, OnlyRegularFilesAreOpened)
{
    EXPECT_TRUE (vantle::platform::isRegularFile (sampleData ("wav-one-channel-ok.wav")));
    EXPECT_FALSE (vantle::platform::isRegularFile (fifo ("named.wav")));
    EXPECT_FALSE (vantle::platform::isRegularFile (root.documents()));
    EXPECT_FALSE (vantle::platform::isRegularFile (root.documents().getChildFile ("missing.wav")));

    // A link to a regular file is followed.
    const auto link = root.documents().getChildFile ("link.wav");
    ASSERT_TRUE (sampleData ("wav-one-channel-ok.wav").createSymbolicLink (link, true));
    EXPECT_NE (mivex::SampleFile::open (link, formats), nullptr);
}

TEST_F (SampleFileTest, ReadsAreBoundedWhateverTheFileSize)
{
    // A file longer than the bound is read only up to it.
    const auto big = root.documents().getChildFile ("big.bin");
    {
        juce::FileOutputStream out (big);
        ASSERT_TRUE (out.openedOk());
        juce::MemoryBlock megabyte (1 << 20, true);
        for (int i = 0; i < 3; ++i)
            out.write (megabyte.getData(), megabyte.getSize());
    }

    juce::MemoryBlock content;
    ASSERT_TRUE (vantle::platform::readRegularFile (big, 1000, vantle::platform::BoundedRead::prefix, content));
    EXPECT_EQ (content.getSize(), 1000u);
    EXPECT_FALSE (vantle::platform::readRegularFile (big, 1000, vantle::platform::BoundedRead::whole, content));

    int asked = 0;
    EXPECT_FALSE (vantle::platform::readRegularFile (big, 3 << 20, vantle::platform::BoundedRead::whole, content,
                                                      [&] { return ++asked > 1; }));
    EXPECT_EQ (asked, 2);   // asked between chunks, and the read stops at once
}

// The loader thread is stopped by the processor's destructor: with a bank of files that used to
// hang its reads, it stops all the same.
TEST_F (SampleFileTest, TheLoaderStopsWithHostileFilesInItsBank)
{
    auto list = std::make_shared<mivex::SampleBankList>();
    SampleBank bank;
    bank.name = "Hostile";
    bank.samplePaths.add (fifo ("first.wav").getFullPathName());
    bank.samplePaths.add (sampleData ("wav-2000-channels-24-bit.wav").getFullPathName());
    bank.samplePaths.add (sampleData ("aiff-2000-channels-24-bit.aif").getFullPathName());
    bank.samplePaths.add (sampleData ("wav-one-channel-ok.wav").getFullPathName());
    list->banks.add (bank);

    auto loader = std::make_unique<PulseBankLoader>();
    loader->setBankList (list);
    loader->requestBank (0);
    ASSERT_TRUE (loader->waitUntilLoaded (60000));

    const auto* slots = loader->takeLoadedSlots();
    ASSERT_NE (slots, nullptr);
    EXPECT_TRUE (slotIsSilent (*slots, 0));
    EXPECT_TRUE (slotIsSilent (*slots, 1));
    EXPECT_TRUE (slotIsSilent (*slots, 2));
    EXPECT_FALSE (slotIsSilent (*slots, 3));

    loader->requestBank (0);
    loader.reset();   // stops mid-load or idle; either way it returns
}

} // namespace
