// The same scripted session through each deliverable's own entry point: create, prepare at
// 48 kHz with 256-sample blocks, set parameters through the format's own parameter calls, play
// a few blocks with MIDI, save the state and restore it into a second instance. The three
// formats must agree with each other as well as with themselves.

#include "hosting/PluginModule.h"
#include "hosting/vst2/Vst2Session.h"
#include "pluginterfaces/vst2.x/aeffectx.h"
#include "support/TemporaryHome.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>

namespace mivex::test
{
namespace
{
    using hosting::HostEvent;
    using hosting::PluginFormat;
    using hosting::PluginModule;
    using hosting::PluginSession;

    constexpr double sampleRate = 48000.0;
    constexpr int blockSize = 256;
    constexpr int numBlocks = 24;

    const auto* const temporaryHome = ::testing::AddGlobalTestEnvironment (new TemporaryHomeEnvironment());

    /** Each deliverable's library, opened once per process. */
    PluginModule* deliverable (const std::string& format)
    {
        static std::map<std::string, std::unique_ptr<PluginModule>> opened;
        auto& module = opened[format];
        if (module == nullptr)
        {
            std::string error;
            module = format == "VST2" ? hosting::openPluginModule (PluginFormat::vst2, MIVEX_VST2_PATH, error)
                   : format == "CLAP" ? hosting::openPluginModule (PluginFormat::clap, MIVEX_CLAP_PATH, error)
                                      : hosting::openPluginModule (PluginFormat::aax, MIVEX_AAX_PATH, error);
            if (module == nullptr)
                ADD_FAILURE() << format << ": " << error;
        }
        return module.get();
    }

    std::unique_ptr<PluginSession> createPrepared (const std::string& format)
    {
        std::string error;
        auto* module = deliverable (format);
        auto session = module != nullptr ? module->createSession (error) : nullptr;
        if (session == nullptr || ! session->prepare (sampleRate, blockSize, error))
        {
            ADD_FAILURE() << format << ": " << error;
            return nullptr;
        }
        return session;
    }

    void process (PluginSession& session, std::vector<HostEvent> midi, float* left, float* right)
    {
        float* outputs[] = { left, right };
        hosting::ProcessBlock block;
        block.outputs = outputs;
        block.numOutputs = 2;
        block.numFrames = blockSize;
        block.events = std::move (midi);
        session.process (block);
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

    std::vector<HostEvent> midiForBlock (int block)
    {
        switch (block)
        {
            case 2:  return { HostEvent::midiMessage (10, 0x90, 60, 100), HostEvent::midiMessage (40, 0xb0, 1, 64) };
            case 6:  return { HostEvent::midiMessage (0, 0x80, 60, 0) };
            case 9:  return { HostEvent::midiMessage (128, 0x91, 72, 90) };
            case 12: return { HostEvent::midiMessage (255, 0x91, 72, 0) };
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

    std::vector<float> parametersOf (PluginSession& session)
    {
        std::vector<float> values;
        for (int i = 0; i < session.parameterCount(); ++i)
            values.push_back (session.getParameter (i));
        return values;
    }

    SessionResult runScript (const std::string& format)
    {
        SessionResult result;

        auto first = createPrepared (format);
        if (first == nullptr)
            return result;

        for (auto& [index, value] : scriptedSettings)
            first->setParameter (index, value);

        std::vector<float> left (blockSize), right (blockSize);
        for (int block = 0; block < numBlocks; ++block)
        {
            process (*first, midiForBlock (block), left.data(), right.data());

            for (int i = 0; i < blockSize; ++i)
            {
                result.finite = result.finite && std::isfinite (left[(size_t) i]) && std::isfinite (right[(size_t) i]);
                result.peak = std::max ({ result.peak, std::abs (left[(size_t) i]), std::abs (right[(size_t) i]) });
            }
        }

        result.parameters = parametersOf (*first);
        result.state = first->saveState();

        std::string error;
        auto second = createPrepared (format);
        if (second == nullptr || ! second->loadState (result.state, error))
        {
            ADD_FAILURE() << format << ": state not restored " << error;
            return result;
        }

        process (*second, {}, left.data(), right.data());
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
        {
            EXPECT_NEAR (r.parameters[(size_t) index], value, 1.0e-6f) << "parameter " << index;
        }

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

//==============================================================================
namespace
{
    /** A host's main-thread turn: the session's own, and for VST2 effEditIdle, with which the
        wrapper runs its queued messages (anything it would tell the host later). */
    void idle (PluginSession& session)
    {
        session.idle();
        if (auto* vst2 = dynamic_cast<hosting::Vst2Session*> (&session))
            vst2->dispatch (effEditIdle);
    }

    /** What a host takes for a change made in the plug-in, which marks its session as changed:
        a parameter edit or gesture, a dirty mark, values said to have changed (CLAP's rescan,
        for the plug-in's own preset loads). */
    bool isEdit (const std::string& notice)
    {
        for (const char* edit : { "audioMasterAutomate", "audioMasterBeginEdit", "audioMasterEndEdit",
                                  "param_value", "param_gesture_begin", "param_gesture_end", "mark_dirty", "rescan values" })
            if (notice.rfind (edit, 0) == 0)
                return true;
        return false;
    }

    class ReopenedSession : public ::testing::TestWithParam<const char*> {};
}

TEST_P (ReopenedSession, LoadingTheSavedStateReportsNoEditToTheHost)
{
    // A project reopened: a new instance gets the state the host saved, with its parameters at
    // their defaults and away from them. Loading it is no edit of the user's, and everything the
    // plug-in still says (the lines printed on failure) is no more than a host needs.
    for (const bool changed : { false, true })
    {
        SCOPED_TRACE (changed ? "a changed state" : "the default state");
        std::vector<float> left (blockSize), right (blockSize);

        auto saved = createPrepared (GetParam());
        ASSERT_NE (saved, nullptr);
        if (changed)
            for (auto& [index, value] : scriptedSettings)
                saved->setParameter (index, value);
        process (*saved, {}, left.data(), right.data());
        const auto state = saved->saveState();
        const auto values = parametersOf (*saved);

        auto reopened = createPrepared (GetParam());
        ASSERT_NE (reopened, nullptr);
        process (*reopened, {}, left.data(), right.data());
        idle (*reopened);
        reopened->takeNotices(); // what it said when it was made

        std::string error;
        ASSERT_TRUE (reopened->loadState (state, error)) << error;
        for (int block = 0; block < 4; ++block)
        {
            process (*reopened, {}, left.data(), right.data());
            idle (*reopened);
        }

        const auto notices = reopened->takeNotices();
        std::string all;
        for (const auto& n : notices)
            all += n + "\n";
        for (const auto& n : notices)
            EXPECT_FALSE (isEdit (n)) << n << " in\n" << all;

        // The state did arrive.
        EXPECT_EQ (parametersOf (*reopened), values);
    }
}

INSTANTIATE_TEST_SUITE_P (Formats, ReopenedSession, ::testing::Values ("VST2", "CLAP"),
                          [] (const auto& info) { return std::string (info.param); });

} // namespace mivex::test
