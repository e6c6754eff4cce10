// Drives the built MIVEX.aaxdll as a host would: loads the library, finds the stand-in's entry
// point by name (through the host library) and works only through the call table it returns.
// The test knows nothing of JUCE or of the processor; the plug-in's documents folder is a
// temporary HOME.

#include "hosting/aax/AaxModule.h"
#include "hosting/aax/AaxSession.h"
#include "support/TemporaryHome.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 256;

// Packs four characters with the first in the highest byte, so "jcab" becomes 0x6A636162. The
// array reference accepts only five chars, that is four and the terminator. Each char goes through
// uint8_t first, so that a negative one does not spread its sign over the other bytes, and the
// shifts are done unsigned.
constexpr int32_t fourCC (const char (&code)[5])
{
    return (int32_t) (((uint32_t) (uint8_t) code[0] << 24) | ((uint32_t) (uint8_t) code[1] << 16)
                      | ((uint32_t) (uint8_t) code[2] << 8) | (uint32_t) (uint8_t) code[3]);
}

// GoogleTest owns the environment and deletes it, so nothing here may. It is registered during
// static initialisation and set up before the first test, while the library is loaded only when a
// test first asks for it; that order lets the plug-in see the temporary HOME.
const auto* const temporaryHome = ::testing::AddGlobalTestEnvironment (new mivex::test::TemporaryHomeEnvironment());

/** The library, loaded once and kept until the program ends, as a host keeps a plug-in. */
const mivex::hosting::AaxModule* module()
{
    // The lambda runs once, on the first call. A failed load is kept too: it is reported in the
    // test that triggered it, and later calls return null without another try.
    static const auto opened = []
    {
        std::string error;
        auto m = mivex::hosting::AaxModule::open (MIVEX_AAXDLL_PATH, error);
        if (m == nullptr)
            ADD_FAILURE() << error;
        return m;
    }();
    return opened.get();
}

// Null means either that the library did not load or that it refused the version, so a test that
// expects a refusal must first get a table for the right version.
const AAXStandInPlugin* loadPlugin (uint32_t version = AAX_STAND_IN_INTERFACE_VERSION)
{
    return module() != nullptr ? module()->callTable (version) : nullptr;
}

/** One instance through the call table, destroyed with its owner. */
class Instance : public mivex::hosting::AaxSession
{
public:
    using AaxSession::AaxSession;

    // Values come in index order, so the lists of two instances can be compared entry by entry.
    std::vector<float> parameters() const
    {
        std::vector<float> values;
        for (int i = 0; i < parameterCount(); ++i)
            values.push_back (getParameter (i));
        return values;
    }

    // An empty state is recorded as a failure but still returned, so the caller has to stop by
    // itself before using it.
    std::vector<uint8_t> saveState()
    {
        auto state = AaxSession::saveState();
        if (state.empty())
            ADD_FAILURE() << "no state";
        return state;
    }
};

// Gathers over all blocks of a render: finite stays false after one bad sample, peak is the
// largest magnitude and midiOut the sum of the counts.
struct BlockResult
{
    bool finite = true;
    float peak = 0.0f;
    uint32_t midiOut = 0;
};

/** Renders blocks with a note every 100 ms (held for 50 ms) into `channels` outputs. */
BlockResult renderBlocks (const AAXStandInPlugin& plugin, const Instance& instance, uint32_t channels,
                          int blocks, bool bypassed = false)
{
    // The raw pointers in outputs point into these vectors, which must therefore not be resized
    // during the render.
    std::vector<std::vector<float>> storage (channels, std::vector<float> (blockSize, 0.0f));
    std::vector<float*> outputs;
    for (auto& channel : storage)
        outputs.push_back (channel.data());

    BlockResult result;
    const int notePeriod = (int) (sampleRate / 10);
    const int noteLength = notePeriod / 2;

    for (int block = 0; block < blocks; ++block)
    {
        std::vector<AAXStandInMidiPacket> midiIn;
        for (int i = 0; i < blockSize; ++i)
        {
            // Time counts from the start of this call, so each render begins again with note 48. A
            // note-off falls in the same 4800-sample period as its note-on and gets the same
            // number: t = 7200 is the end of note 49, at offset 32 of block 28.
            const int t = block * blockSize + i;
            const auto note = (uint8_t) (48 + (t / notePeriod) % 12);

            if (t % notePeriod == 0)
                midiIn.push_back ({ (uint32_t) i, 3, { 0x90, note, 100, 0 } });
            else if (t % notePeriod == noteLength)
                midiIn.push_back ({ (uint32_t) i, 3, { 0x80, note, 0, 0 } });
        }

        // Clearing first keeps samples of the previous block from being taken for new output.
        for (auto& channel : storage)
            std::fill (channel.begin(), channel.end(), 0.0f);

        std::array<AAXStandInMidiPacket, 64> midiOut {};
        // The odd start value shows whether process writes the count: if it did not, the sum in
        // midiOut could not be 0.
        uint32_t numMidiOut = 12345;
        // No channel count is passed, so outputs needs as many pointers as the channels given to
        // prepare. Most blocks carry no MIDI, and their packet count is 0.
        plugin.process (instance.get(), outputs.data(), blockSize, midiIn.data(), (uint32_t) midiIn.size(),
                        midiOut.data(), (uint32_t) midiOut.size(), &numMidiOut, bypassed ? 1 : 0);

        result.midiOut += numMidiOut;
        for (const auto& channel : storage)
            for (float sample : channel)
            {
                // Tracked apart from the peak, because std::max keeps the old peak when it is
                // compared with a NaN.
                result.finite = result.finite && std::isfinite (sample);
                result.peak = std::max (result.peak, std::abs (sample));
            }
    }

    return result;
}
} // namespace

TEST (AAXStandInEntry, AnswersOnlyItsOwnInterfaceVersion)
{
    const auto* plugin = loadPlugin();
    ASSERT_NE (plugin, nullptr);
    EXPECT_EQ (plugin->interfaceVersion, AAX_STAND_IN_INTERFACE_VERSION);

    EXPECT_EQ (loadPlugin (0), nullptr);
    EXPECT_EQ (loadPlugin (AAX_STAND_IN_INTERFACE_VERSION + 1), nullptr);
}

TEST (AAXStandInDescription, CarriesThePlugInIdentity)
{
    const auto* plugin = loadPlugin();
    ASSERT_NE (plugin, nullptr);
    const auto& d = *plugin->description;

    EXPECT_STREQ (d.name, "MIVEX");
    EXPECT_STREQ (d.manufacturerName, "Zentavo");
    EXPECT_EQ (d.manufacturerId, fourCC ("Zntv"));
    EXPECT_EQ (d.productId, fourCC ("M7V2"));
    EXPECT_EQ (d.versionCode, 0x010000u);
    EXPECT_STREQ (d.outputStemName, "MIVEX Out");
    EXPECT_EQ (d.acceptsMidi, 1u);
    EXPECT_EQ (d.producesMidi, 1u);

    // Mono and stereo, filed under the type IDs that JUCE's AAX wrapper gives an instrument.
    struct StemRow { uint32_t channels; int32_t native; int32_t audioSuite; };
    const StemRow expected[] { { 1, fourCC ("jcab"), fourCC ("jyab") },
                               { 2, fourCC ("jcac"), fourCC ("jyac") } };

    // Stops the test on a mismatch, since the loop below would otherwise index stems that the
    // description does not have.
    ASSERT_EQ (d.numStems, std::size (expected));
    for (size_t i = 0; i < std::size (expected); ++i)
    {
        EXPECT_EQ (d.stems[i].channels, expected[i].channels) << "stem " << i;
        EXPECT_EQ (d.stems[i].nativePlugInId, expected[i].native) << "stem " << i;
        EXPECT_EQ (d.stems[i].audioSuitePlugInId, expected[i].audioSuite) << "stem " << i;
    }
}

TEST (AAXStandInInstance, RecordsTheAAXWrapperType)
{
    const auto* plugin = loadPlugin();
    ASSERT_NE (plugin, nullptr);

    Instance instance (*plugin);
    ASSERT_NE (instance.get(), nullptr);
    EXPECT_STREQ (plugin->wrapperType (instance.get()), "AAX");
}

TEST (AAXStandInInstance, RefusesStemsAndValuesItCannotRun)
{
    const auto* plugin = loadPlugin();
    ASSERT_NE (plugin, nullptr);
    Instance instance (*plugin);

    struct Row { double rate; int32_t block; uint32_t channels; int32_t expected; };
    // All rows run on one instance, with the accepted ones last, so a refused call must leave it
    // able to prepare, and it must also go from mono to stereo.
    const Row rows[] {
        { sampleRate, blockSize, 0, 0 },
        { sampleRate, blockSize, 3, 0 },
        { sampleRate, blockSize, 6, 0 },
        { 0.0, blockSize, 2, 0 },
        { sampleRate, 0, 2, 0 },
        { sampleRate, blockSize, 1, 1 },
        { sampleRate, blockSize, 2, 1 },
    };

    for (const auto& row : rows)
        EXPECT_EQ (plugin->prepare (instance.get(), row.rate, row.block, row.channels), row.expected)
            << row.rate << " Hz, " << row.block << " samples, " << row.channels << " channels";
}

TEST (AAXStandInInstance, ProcessBeforePrepareLeavesTheBufferAlone)
{
    const auto* plugin = loadPlugin();
    ASSERT_NE (plugin, nullptr);
    Instance instance (*plugin);

    std::vector<float> channel (blockSize, 0.5f);
    float* outputs[] { channel.data() };
    // Starts at a nonzero value, so the 0 expected below has to be written by process even when it
    // does nothing else.
    uint32_t numMidiOut = 7;
    plugin->process (instance.get(), outputs, blockSize, nullptr, 0, nullptr, 0, &numMidiOut, 0);

    EXPECT_EQ (numMidiOut, 0u);
    EXPECT_EQ (channel.front(), 0.5f);
}

TEST (AAXStandInInstance, StateCallsRefuseMissingDataAndShortBuffers)
{
    const auto* plugin = loadPlugin();
    ASSERT_NE (plugin, nullptr);
    Instance instance (*plugin);

    // This request comes before getStateSize on purpose: asking for the size is what takes the
    // state that getState then copies.
    std::vector<uint8_t> none (4);
    EXPECT_EQ (plugin->getState (instance.get(), none.data(), (uint32_t) none.size()), 0) << "no state taken yet";

    const auto size = plugin->getStateSize (instance.get());
    // Also protects the next line: a size of 0 would wrap around in the subtraction, and a size of
    // 1 would leave an empty buffer.
    ASSERT_GT (size, 1u);
    std::vector<uint8_t> shortBuffer (size - 1);
    // One byte too few must be refused outright, not answered with a cut-off state.
    EXPECT_EQ (plugin->getState (instance.get(), shortBuffer.data(), size - 1), 0);
    EXPECT_EQ (plugin->setState (instance.get(), nullptr, 0), 0);
}

// The session every deliverable runs: create, prepare 48 kHz/256, blocks with MIDI, save the
// state, restore it into a second instance and compare every parameter; once per stem.
class AAXStandInSession : public ::testing::TestWithParam<uint32_t> {};

TEST_P (AAXStandInSession, StateCarriesEveryParameterIntoASecondInstance)
{
    const auto* plugin = loadPlugin();
    ASSERT_NE (plugin, nullptr);
    const uint32_t channels = GetParam();

    Instance first (*plugin);
    ASSERT_NE (first.get(), nullptr);
    ASSERT_EQ (plugin->prepare (first.get(), sampleRate, blockSize, channels), 1);

    const auto count = plugin->parameterCount (first.get());
    // Pinned, so adding or removing a parameter means changing this number. The values set below
    // run 11/99, 48/99, 85/99, 22/99 and so on; 37 shares no factor with 100, so all 41 differ.
    ASSERT_EQ (count, 41);

    // Spread the parameters over their ranges so that the restore has to move them.
    for (int32_t i = 0; i < count; ++i)
        plugin->setParameter (first.get(), i, (float) ((i * 37 + 11) % 100) / 99.0f);

    // 40 blocks are 10240 samples, about 0.21 s, which takes in three note-ons and two note-offs.
    const auto played = renderBlocks (*plugin, first, channels, 40);
    EXPECT_TRUE (played.finite);
    EXPECT_EQ (played.midiOut, 0u) << "the declared MIDI output stays empty";

    const auto bypassedBlock = renderBlocks (*plugin, first, channels, 2, true);
    EXPECT_TRUE (bypassedBlock.finite);

    // Read after the last render and right before the state is taken, so both describe the same
    // settings.
    const auto saved = first.parameters();
    const auto state = first.saveState();
    ASSERT_FALSE (state.empty());

    Instance second (*plugin);
    ASSERT_NE (second.get(), nullptr);
    ASSERT_EQ (plugin->prepare (second.get(), sampleRate, blockSize, channels), 1);

    const auto before = second.parameters();
    ASSERT_EQ (before.size(), saved.size());
    // Without this count a setState that changed nothing could pass. With 41 parameters, at least
    // 21 must differ beforehand.
    int differingBefore = 0;
    for (size_t i = 0; i < saved.size(); ++i)
        differingBefore += std::abs (before[i] - saved[i]) > 1.0e-6f ? 1 : 0;
    EXPECT_GT (differingBefore, count / 2) << "the saved values must differ from a fresh instance's";

    ASSERT_EQ (plugin->setState (second.get(), state.data(), (uint32_t) state.size()), 1);

    const auto restored = second.parameters();
    ASSERT_EQ (restored.size(), saved.size());
    for (int32_t i = 0; i < count; ++i)
    {
        // The values are compared by index, which means something only if both instances have the
        // same parameter at each index.
        EXPECT_EQ (second.parameterId (i), first.parameterId (i));

        // Pulse Bank is saved by its bank name; in a fresh data root every choice past the first
        // two is the filler "empty", which comes back as the first of them.
        if (first.parameterId (i) == "PulseBank")
            continue;

        EXPECT_NEAR (restored[(size_t) i], saved[(size_t) i], 1.0e-6f) << first.parameterId (i);
    }

    // The restored instance must still render, not just report the right values.
    EXPECT_TRUE (renderBlocks (*plugin, second, channels, 8).finite);
}

// Runs the session with 1 and 2 channels. The generator's names end up in the test names and must
// differ from each other.
INSTANTIATE_TEST_SUITE_P (MonoAndStereo, AAXStandInSession, ::testing::Values (1u, 2u),
                          [] (const auto& info) { return info.param == 1 ? "Mono" : "Stereo"; });

TEST (AAXStandInInstance, ParameterIdsAreUniqueAndNamed)
{
    const auto* plugin = loadPlugin();
    ASSERT_NE (plugin, nullptr);
    Instance instance (*plugin);

    std::vector<std::string> ids;
    for (int32_t i = 0; i < plugin->parameterCount (instance.get()); ++i)
    {
        const auto id = instance.parameterId (i);
        EXPECT_FALSE (id.empty()) << "parameter " << i;
        EXPECT_EQ (id.find (' '), std::string::npos) << id;
        // ids holds only the earlier parameters at this point; adding the new one first would make
        // it count itself.
        EXPECT_EQ (std::count (ids.begin(), ids.end(), id), 0) << id;
        ids.push_back (id);
    }
}
