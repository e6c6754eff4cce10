// The same scripted session through each deliverable's own entry point: create, prepare at
// 48 kHz with 256-sample blocks, set parameters through the format's own parameter calls, play
// a few blocks with MIDI, save the state and restore it into a second instance. The three
// formats must agree with each other as well as with themselves.

#include "DeliverableSession.h"
#include "support/TemporaryHome.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>

namespace mivex::test
{
namespace
{
    constexpr double sampleRate = 48000.0;
    constexpr int blockSize = 256;
    constexpr int numBlocks = 24;

    /** A fresh HOME for the program, set before any library is loaded. */
    class TemporaryHomeEnvironment : public ::testing::Environment
    {
    public:
        void SetUp() override { home = std::make_unique<TemporaryHome>(); ASSERT_TRUE (home->isValid()); }
        void TearDown() override { home.reset(); }

    private:
        std::unique_ptr<TemporaryHome> home;
    };

    const auto* const temporaryHome = ::testing::AddGlobalTestEnvironment (new TemporaryHomeEnvironment());

    Deliverable& deliverable (const std::string& format)
    {
        static std::map<std::string, std::unique_ptr<Deliverable>> opened;
        auto& d = opened[format];
        if (d == nullptr)
            d = format == "VST2" ? openVst2 (MIVEX_VST2_PATH)
              : format == "CLAP" ? openClap (MIVEX_CLAP_PATH)
                                 : openAax (MIVEX_AAX_PATH);
        return *d;
    }

    // Parameters by their place in the host's list: index, normalised value.
    const std::pair<int, float> scriptedSettings[] = {
        { 0, 1.0f },            // Sequencer Enable
        { 3, 0.62f },           // Sequencer Rate
        { 4, 0.7f },            // Sequencer Volume
        { 5, 7.0f / 15.0f },    // Sequencer Length 8
        { 6, 3.0f / 7.0f },     // Pattern 4
        { 12, 0.6f },           // Pulse Pitch
        { 15, 0.4f },           // Noise Clock
        { 17, 0.3f },           // Noise Decay
        { 28, 0.3f },           // Echo Rate
        { 32, 1.0f },           // Echo Enable
        { 38, 0.8f },           // Phaser Feedback
        { 40, 1.0f },           // Phaser Enable
    };

    std::vector<MidiEvent> midiForBlock (int block)
    {
        switch (block)
        {
            case 2:  return { { 10, { 0x90, 60, 100 } }, { 40, { 0xb0, 1, 64 } } };
            case 6:  return { { 0, { 0x80, 60, 0 } } };
            case 9:  return { { 128, { 0x91, 72, 90 } } };
            case 12: return { { 255, { 0x91, 72, 0 } } };
            default: return {};
        }
    }

    struct SessionResult
    {
        std::vector<float> parameters;
        std::vector<float> restored;
        std::vector<uint8_t> state;
        std::vector<uint8_t> restoredState;
        float peak = 0.0f;
        bool finite = true;
    };

    std::vector<float> parametersOf (DeliverableSession& session)
    {
        std::vector<float> values;
        for (int i = 0; i < session.parameterCount(); ++i)
            values.push_back (session.getParameter (i));
        return values;
    }

    SessionResult runScript (const std::string& format)
    {
        SessionResult result;

        auto first = deliverable (format).createSession();
        if (first == nullptr || ! first->prepare (sampleRate, blockSize))
        {
            ADD_FAILURE() << format << ": no instance";
            return result;
        }

        for (auto& [index, value] : scriptedSettings)
            first->setParameter (index, value);

        std::vector<float> left (blockSize), right (blockSize);
        for (int block = 0; block < numBlocks; ++block)
        {
            first->process (midiForBlock (block), left.data(), right.data(), blockSize);

            for (int i = 0; i < blockSize; ++i)
            {
                result.finite = result.finite && std::isfinite (left[(size_t) i]) && std::isfinite (right[(size_t) i]);
                result.peak = std::max ({ result.peak, std::abs (left[(size_t) i]), std::abs (right[(size_t) i]) });
            }
        }

        result.parameters = parametersOf (*first);
        result.state = first->saveState();

        auto second = deliverable (format).createSession();
        if (second == nullptr || ! second->prepare (sampleRate, blockSize) || ! second->loadState (result.state))
        {
            ADD_FAILURE() << format << ": state not restored";
            return result;
        }

        second->process ({}, left.data(), right.data(), blockSize);
        result.restored = parametersOf (*second);
        result.restoredState = second->saveState();
        return result;
    }

    const SessionResult& resultOf (const std::string& format)
    {
        static std::map<std::string, SessionResult> results;
        auto found = results.find (format);
        if (found == results.end())
            found = results.emplace (format, runScript (format)).first;
        return found->second;
    }

    class ScriptedSession : public ::testing::TestWithParam<const char*> {};
}

TEST_P (ScriptedSession, RestoresEveryParameterBitForBit)
{
    const auto& r = resultOf (GetParam());
    ASSERT_EQ (r.parameters.size(), 41u);
    ASSERT_EQ (r.restored.size(), 41u);

    for (size_t i = 0; i < r.parameters.size(); ++i)
        EXPECT_EQ (r.restored[i], r.parameters[i]) << "parameter " << i;

    // The scripted values arrived through the format's own parameter calls (the notes of the
    // script then stop the sequencer and set its rate, as MIDI-to-start and MIDI-to-rate do).
    for (auto& [index, value] : scriptedSettings)
        if (index != 0 && index != 3)
            EXPECT_NEAR (r.parameters[(size_t) index], value, 1.0e-6f) << "parameter " << index;

    EXPECT_EQ (r.parameters[0], 0.0f);
    EXPECT_NE (r.parameters[3], 0.62f);

    // Saving the restored instance gives the same state again.
    EXPECT_EQ (r.restoredState, r.state);
}

TEST_P (ScriptedSession, PlaysFiniteAudioBelowFullScale)
{
    const auto& r = resultOf (GetParam());
    EXPECT_TRUE (r.finite);
    EXPECT_LT (r.peak, 1.01f);
}

TEST_P (ScriptedSession, AgreesWithTheOtherFormats)
{
    const auto& mine = resultOf (GetParam());

    for (const char* other : { "VST2", "CLAP", "AAX" })
    {
        const auto& theirs = resultOf (other);
        EXPECT_EQ (mine.parameters, theirs.parameters) << GetParam() << " against " << other;
        EXPECT_EQ (mine.state, theirs.state) << GetParam() << " against " << other;
    }
}

INSTANTIATE_TEST_SUITE_P (Formats, ScriptedSession, ::testing::Values ("VST2", "CLAP", "AAX"),
                          [] (const auto& info) { return std::string (info.param); });

} // namespace mivex::test
