// The built MIVEX.clap driven as a hostile host and a careless user would: refused states,
// refused sample rates, CLAP's wildcard notes, texts that must never be null, and every shown
// parameter text read back through the params extension.

#include "hosting/clap/ClapModule.h"
#include "hosting/clap/ClapSession.h"
#include "support/LoadedClapModule.h"
#include "support/HostileInputs.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace
{
using namespace mivex::hosting;

class ClapHostileHost : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        std::string error;
        ASSERT_TRUE (mivex::test::LoadedClapModule::instance().open (MIVEX_CLAP_PATH, error)) << error;
    }

    void SetUp() override
    {
        std::string error;
        session = mivex::test::LoadedClapModule::instance().clap->createClapSession (error, { "MIVEX hostile host" }, "com.Zentavo.MIVEX");
        ASSERT_NE (session, nullptr) << error;
        plugin = session->plugin();
        params = session->params();
    }

    double value (const char* name) const
    {
        double v = -1.0;
        EXPECT_TRUE (params->get_value (plugin, session->idOf (name), &v));
        return v;
    }

    bool loadState (const juce::MemoryBlock& bytes)
    {
        ClapMemoryInStream in (std::vector<uint8_t> ((const uint8_t*) bytes.getData(), (const uint8_t*) bytes.getData() + bytes.getSize()));
        return session->state()->load (plugin, in.get());
    }

    void processWith (ClapEventList& events)
    {
        ClapOutputBuffer out (2, 256);
        ClapOutputEvents outEvents;
        clap_process_t p {};
        p.steady_time = -1;
        p.frames_count = 256;
        p.audio_outputs = out.get();
        p.audio_outputs_count = 1;
        p.in_events = events.input();
        p.out_events = outEvents.output();
        ASSERT_EQ (plugin->process (plugin, &p), CLAP_PROCESS_CONTINUE);
    }

    std::unique_ptr<ClapSession> session;
    const clap_plugin_t* plugin = nullptr;
    const clap_plugin_params_t* params = nullptr;
};

// The hostile XML of the readers' tests, and cut-off states, are refused (the load returns
// false; truncated states were reported as loaded) and change nothing.
TEST_F (ClapHostileHost, StateLoadRefusesHostileAndCutOffStates)
{
    ClapMemoryOutStream saved;
    ASSERT_TRUE (session->state()->save (plugin, saved.get()));
    const juce::MemoryBlock good (saved.data.data(), saved.data.size());
    const auto echoMix = value ("Echo Mix");

    for (const auto& input : mivex::test::hostileXmlInputs())
    {
        EXPECT_FALSE (loadState (mivex::test::asStateContainer (input.bytes))) << input.name;
        EXPECT_FALSE (loadState (input.bytes)) << input.name;
    }

    for (size_t size : { (size_t) 0, (size_t) 4, (size_t) 9, good.getSize() / 2, good.getSize() - 2 })
        EXPECT_FALSE (loadState (juce::MemoryBlock (good.getData(), size))) << size;

    EXPECT_EQ (value ("Echo Mix"), echoMix);
    EXPECT_TRUE (loadState (good));
}

TEST_F (ClapHostileHost, ActivationAtAnUnsupportedRateIsRefused)
{
    for (const double rate : { 0.0, 0.5, 1.0, 4000.0, 1.0e7, std::nan ("") })
        EXPECT_FALSE (plugin->activate (plugin, rate, 1, 256)) << rate;

    ASSERT_TRUE (plugin->activate (plugin, 48000.0, 1, 256));
    plugin->deactivate (plugin);
}

// clap-info aborted on the audio-ports-config extension: main_input_port_type was null.
TEST_F (ClapHostileHost, TextsHandedToTheHostAreNeverNull)
{
    const auto* configs = session->extension<clap_plugin_audio_ports_config_t> (CLAP_EXT_AUDIO_PORTS_CONFIG);
    ASSERT_NE (configs, nullptr);

    for (uint32_t i = 0; i < configs->count (plugin); ++i)
    {
        clap_audio_ports_config_t config {};
        ASSERT_TRUE (configs->get (plugin, i, &config));
        EXPECT_NE (config.main_input_port_type, nullptr) << i;
        EXPECT_NE (config.main_output_port_type, nullptr) << i;
    }

    const auto* ports = session->extension<clap_plugin_audio_ports_t> (CLAP_EXT_AUDIO_PORTS);
    ASSERT_NE (ports, nullptr);
    clap_audio_port_info_t info {};
    ASSERT_TRUE (ports->get (plugin, 0, false, &info));
    EXPECT_NE (info.port_type, nullptr);

    const auto* descriptor = mivex::test::LoadedClapModule::instance().clap->descriptor();
    ASSERT_NE (descriptor, nullptr);
    for (const char* text : { descriptor->id, descriptor->name, descriptor->vendor, descriptor->url, descriptor->manual_url,
                              descriptor->support_url, descriptor->version, descriptor->description })
        EXPECT_NE (text, nullptr);
}

// With MIDI to start on (the default), the last note-off stops the sequencer: a note-off or a
// choke for every key or channel (-1) ends the held notes as CLAP defines; they were dropped.
TEST_F (ClapHostileHost, WildcardNoteOffAndChokeEndHeldNotes)
{
    ASSERT_TRUE (plugin->activate (plugin, 48000.0, 1, 256));
    ASSERT_TRUE (plugin->start_processing (plugin));

    struct Row { uint16_t type; int16_t key, channel; };
    const Row rows[] = {
        { CLAP_EVENT_NOTE_OFF, -1, -1 }, { CLAP_EVENT_NOTE_OFF, -1, 2 }, { CLAP_EVENT_NOTE_OFF, 64, -1 },
        { CLAP_EVENT_NOTE_CHOKE, -1, -1 }, { CLAP_EVENT_NOTE_CHOKE, 64, -1 },
    };

    for (const auto& row : rows)
    {
        ClapEventList on;
        on.noteOn (0, 64, 0.8, 2);
        on.noteOn (0, 67, 0.8, 2);
        processWith (on);
        ASSERT_EQ (value ("Sequencer Enable"), 1.0);

        ClapEventList off;
        off.note (row.type, 0, row.key, 0.0, row.channel);
        if (row.key != -1)
            off.note (row.type, 0, 67, 0.0, row.channel);   // one named key per held note
        processWith (off);
        EXPECT_EQ (value ("Sequencer Enable"), 0.0) << row.type << " key " << row.key << " channel " << row.channel;
    }

    // A wildcard note-off with nothing held changes nothing; one for another channel neither.
    ClapEventList on;
    on.noteOn (0, 64, 0.8, 2);
    processWith (on);
    ClapEventList otherChannel;
    otherChannel.note (CLAP_EVENT_NOTE_OFF, 0, -1, 0.0, 5);
    processWith (otherChannel);
    EXPECT_EQ (value ("Sequencer Enable"), 1.0);

    plugin->stop_processing (plugin);
    plugin->deactivate (plugin);
}

// Every parameter's text at every step reads back, through the params extension: switch labels
// ("HOST", "SYNC") gave off, and rounded numbers landed a step away.
TEST_F (ClapHostileHost, EveryShownTextReadsBackThroughTheParamsExtension)
{
    for (uint32_t i = 0; i < params->count (plugin); ++i)
    {
        clap_param_info_t info {};
        ASSERT_TRUE (params->get_info (plugin, i, &info));

        const bool stepped = (info.flags & CLAP_PARAM_IS_STEPPED) != 0;
        const int steps = stepped ? (int) info.max_value + 1 : 401;
        int failures = 0;

        for (int k = 0; k < steps; ++k)
        {
            const double v = stepped ? (double) k : info.min_value + (info.max_value - info.min_value) * k / (steps - 1);

            char text[CLAP_NAME_SIZE] {}, back[CLAP_NAME_SIZE] {};
            ASSERT_TRUE (params->value_to_text (plugin, info.id, v, text, sizeof (text)));

            double parsed = -1.0;
            ASSERT_TRUE (params->text_to_value (plugin, info.id, text, &parsed)) << info.name << " " << text;
            ASSERT_TRUE (params->value_to_text (plugin, info.id, parsed, back, sizeof (back)));

            if (std::strcmp (text, back) != 0 && ++failures <= 3)
                ADD_FAILURE() << info.name << " at " << v << ": \"" << text << "\" reads back as \"" << back << "\"";
        }

        EXPECT_EQ (failures, 0) << info.name;
    }
}

} // namespace
