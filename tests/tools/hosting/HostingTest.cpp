// The host library's own pieces: how host events become each format's events, the names a
// command line finds parameters by, and the CLAP host's timers, which follow the rendered time.

#include "hosting/PluginSession.h"
#include "hosting/clap/ClapHost.h"

#include <gtest/gtest.h>

#include <vector>

namespace mivex::hosting
{
namespace
{
    /** A session with named parameters and nothing else. */
    struct NamedParameters : PluginSession
    {
        explicit NamedParameters (std::vector<std::string> parameterNames) : names (std::move (parameterNames)) {}

        int parameterCount() const override { return (int) names.size(); }
        // The index is not checked; callers must stay below parameterCount.
        std::string parameterName (int index) const override { return names[(size_t) index]; }
        float getParameter (int) const override { return 0.0f; }
        void setParameter (int, float) override {}
        bool prepare (double, int, std::string&) override { return true; }
        void process (const ProcessBlock&) override {}
        void release() override {}
        std::vector<uint8_t> saveState() override { return {}; }
        bool loadState (const std::vector<uint8_t>&, std::string&) override { return true; }

        std::vector<std::string> names;
    };
}

TEST (HostEvent, NotesBecomeMidiWithTheVelocityRoundedToSevenBits)
{
    // Nearest step, halves to even (63.5 is 64, 0.5 is 0), clamped to 0..127.
    struct Row { float velocity; bool on; int channel; uint8_t status, velocityByte; };
    const Row rows[] {
        { 1.0f, true, 0, 0x90, 127 },
        { 0.8f, true, 0, 0x90, 102 },            // 101.6
        { 0.5f, true, 3, 0x93, 64 },             // 63.5
        { 0.004f, true, 0, 0x90, 1 },            // 0.508
        { 0.0f, false, 0, 0x80, 0 },
        { 1.5f, false, 15, 0x8f, 127 },
    };

    for (const auto& row : rows)
    {
        // The event's sample position, 17, has no place in these three bytes. The status byte is
        // 0x90 for on or 0x80 for off plus the channel counted from 0, so channel 3 gives 0x93.
        uint8_t bytes[3] {};
        HostEvent::note (17, 61, row.velocity, row.on, row.channel).toMidiBytes (bytes);
        EXPECT_EQ (bytes[0], row.status) << row.velocity;
        EXPECT_EQ (bytes[1], 61);
        EXPECT_EQ (bytes[2], row.velocityByte) << row.velocity;
    }

    uint8_t bytes[3] {};
    // A raw message passes through unchanged, its channel already being part of the status byte;
    // only the position in the block is kept beside it.
    const auto controller = HostEvent::midiMessage (5, 0xb1, 7, 99);
    controller.toMidiBytes (bytes);
    EXPECT_EQ (controller.sampleInBlock, 5);
    EXPECT_EQ (std::vector<uint8_t> (bytes, bytes + 3), (std::vector<uint8_t> { 0xb1, 7, 99 }));
}

TEST (PluginSession, ParametersAreFoundByTheirNameWithoutSpacesInAnyCase)
{
    const NamedParameters session ({ "Sequencer Enable", "Echo Mix", "Noise Envelope Legato" });

    // The ids keep the case of the names and lose only the spaces.
    EXPECT_EQ (session.parameterIds(), (std::vector<std::string> { "SequencerEnable", "EchoMix", "NoiseEnvelopeLegato" }));

    struct Row { const char* id; int index; };
    // The spaces are removed from the parameter's name, not from the text that is looked up, so
    // "Echo Mix" finds nothing. A part of a name or an empty text gives -1 as well.
    const Row rows[] { { "EchoMix", 1 }, { "echomix", 1 }, { "NOISEENVELOPELEGATO", 2 }, { "Echo Mix", -1 }, { "Echo", -1 }, { "", -1 } };
    for (const auto& row : rows)
        EXPECT_EQ (session.findParameter (row.id), row.index) << row.id;
}

TEST (PluginInfo, CodesAndDescriptionsReadAsAHostShowsThem)
{
    EXPECT_EQ (fourCharacterCode (0x5a6e7476), "Zntv");
    EXPECT_EQ (fourCharacterCode (0x4d375632), "M7V2");
    // The highest byte comes first, and bytes that can't be printed become question marks: 0x41 is
    // A, 0x00 and 0x01 are the marks, 0x42 is B.
    EXPECT_EQ (fourCharacterCode (0x41000142), "A??B");

    PluginInfo info;
    info.format = "VST2";
    info.name = "MIVEX";
    info.vendor = "Zentavo";
    info.version = "1.0.0";
    info.id = "M7V2";
    EXPECT_EQ (info.describe(), "MIVEX by Zentavo, version 1.0.0 (VST2), id M7V2");
}

TEST (ClapHost, TimersFireByTheRenderedTimeAndMayUnregisterThemselves)
{
    ClapHost host;
    // Fetched through the host's extension query, the way a plug-in gets it.
    const auto* timers = static_cast<const clap_host_timer_support_t*> (host.get()->get_extension (host.get(), CLAP_EXT_TIMER_SUPPORT));
    ASSERT_NE (timers, nullptr);

    // Both start as invalid, so comparing them afterwards shows that registering wrote a different
    // id into each.
    clap_id fast = CLAP_INVALID_ID, slow = CLAP_INVALID_ID;
    ASSERT_TRUE (timers->register_timer (host.get(), 10, &fast));
    ASSERT_TRUE (timers->register_timer (host.get(), 25, &slow));
    EXPECT_NE (fast, slow);

    // The callbacks below are plain C function pointers and can't capture anything, so all they
    // need travels in this struct through plugin_data.
    struct Recorder
    {
        std::vector<clap_id> fired;
        const clap_host_t* host = nullptr;
        const clap_host_timer_support_t* timers = nullptr;
        clap_id unregisterOnFire = CLAP_INVALID_ID;
    } recorder { {}, host.get(), timers, slow };

    clap_plugin_t plugin {};
    plugin.plugin_data = &recorder;
    plugin.on_main_thread = [] (const clap_plugin_t*) {};

    clap_plugin_timer_support_t support {};
    support.on_timer = [] (const clap_plugin_t* p, clap_id id)
    {
        auto& r = *static_cast<Recorder*> (p->plugin_data);
        r.fired.push_back (id);
        // The timer list changes while the host is in the middle of servicing it, which
        // serviceMainThread has to withstand.
        if (id == r.unregisterOnFire)
            r.timers->unregister_timer (r.host, id);
    };

    // Rendered seconds, not the clock: nothing is due before 10 ms of audio.
    host.serviceMainThread (plugin, &support, 0.005);
    EXPECT_TRUE (recorder.fired.empty());

    // At 11 ms only the 10 ms timer is due.
    host.serviceMainThread (plugin, &support, 0.011);
    EXPECT_EQ (recorder.fired, (std::vector<clap_id> { fast }));

    host.serviceMainThread (plugin, &support, 0.026);   // the slow one fires and unregisters itself
    host.serviceMainThread (plugin, &support, 0.060);
    // At 26 ms both are due, the fast one first. At 60 ms the fast one fires once although several
    // of its periods have passed: missed periods are not made up. The slow one is gone by then.
    EXPECT_EQ (recorder.fired, (std::vector<clap_id> { fast, fast, slow, fast }));
    ASSERT_EQ (host.timers.size(), 1u);
    EXPECT_EQ (host.timers[0].id, fast);
}

TEST (ClapHost, ACallbackRequestRunsOnceOnTheNextService)
{
    ClapHost host;
    int calls = 0;

    clap_plugin_t plugin {};
    plugin.plugin_data = &calls;
    plugin.on_main_thread = [] (const clap_plugin_t* p) { ++*static_cast<int*> (p->plugin_data); };

    // Two requests before the next service are counted as two but lead to a single call, and the
    // second service finds nothing left to do.
    host.get()->request_callback (host.get());
    host.get()->request_callback (host.get());
    EXPECT_EQ (host.callbackRequests, 2);

    // A plug-in without timer support is serviced with a null pointer.
    host.serviceMainThread (plugin, nullptr, 0.0);
    host.serviceMainThread (plugin, nullptr, 0.1);
    EXPECT_EQ (calls, 1);
}

} // namespace mivex::hosting
