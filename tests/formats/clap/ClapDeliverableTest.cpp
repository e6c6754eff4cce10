// The built MIVEX.clap, loaded the way a CLAP host loads it: dlopen, clap_entry, the factory,
// then the plug-in object and its extensions through their C function tables only.

#include "hosting/clap/ClapModule.h"
#include "hosting/clap/ClapSession.h"
#include "support/LoadedClapModule.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

namespace mivex::test
{
namespace
{
    using namespace mivex::hosting;

    /** The module, loaded once for the whole suite, with its entry and factory. */
    struct LoadedModule
    {
        // Both pointers are borrowed from the loaded module. They are set in SetUpTestSuite and
        // null before it and after TearDownTestSuite.
        const clap_plugin_entry_t* entry = nullptr;
        const clap_plugin_factory_t* factory = nullptr;
    };

    // A function-local static, so it is built on first use and shared by all tests in the suite.
    LoadedModule& module()
    {
        static LoadedModule m;
        return m;
    }

    // The id and the type have to belong together, because the C interface hands out an untyped
    // pointer and the cast cannot check it. An extension that is not offered comes back null.
    template <typename Extension>
    const Extension* extension (const clap_plugin_t* plugin, const char* id)
    {
        return static_cast<const Extension*> (plugin->get_extension (plugin, id));
    }

    /** One plug-in instance created through the factory with a host of its own, destroyed with
        the test. */
    struct Instance
    {
        // A constructor cannot use the fatal ASSERT macros, so failure is only noted in
        // initialised and each test asserts that itself. Without a session the plugin, params and
        // state pointers stay null.
        Instance()
        {
            std::string error;
            session = LoadedClapModule::instance().clap->createClapSession (error, { "MIVEX test host" }, "com.Zentavo.MIVEX");
            initialised = session != nullptr;
            if (initialised)
            {
                plugin = session->plugin();
                params = session->params();
                state = session->state();
            }
        }

        ClapHost& host() { return session->host(); }

        clap_id idOf (const std::string& name) const { return session->idOf (name); }

        // Values are in the host's units. All parameters here start at 0, so -1 can only mean that
        // nothing was written.
        double value (clap_id id) const
        {
            double v = -1.0;
            EXPECT_TRUE (params->get_value (plugin, id, &v));
            return v;
        }

        // Asks for the text of a given value without setting the parameter. The buffer is zeroed
        // first, so it reads as an empty string if the call writes nothing.
        std::string text (const std::string& name, double value) const
        {
            char buffer[CLAP_NAME_SIZE] {};
            EXPECT_TRUE (params->value_to_text (plugin, idOf (name), value, buffer, sizeof (buffer))) << name;
            return buffer;
        }

        // Returns the bytes as the plug-in wrote them, so two states can be compared byte for
        // byte.
        std::vector<uint8_t> save() const
        {
            ClapMemoryOutStream out;
            EXPECT_TRUE (state->save (plugin, out.get()));
            return out.data;
        }

        // Keeps the host and the plug-in alive. The raw pointers below come from this session and
        // are of no use once it is gone.
        std::unique_ptr<ClapSession> session;
        const clap_plugin_t* plugin = nullptr;
        bool initialised = false;
        const clap_plugin_params_t* params = nullptr;
        const clap_plugin_state_t* state = nullptr;
    };

    // The struct only points at the buffers, event lists and transport passed in, so they have to
    // outlive the process call it is used for.
    clap_process_t makeProcess (uint32_t frames, clap_audio_buffer_t* outputs, uint32_t outputCount,
                                const ClapEventList& in, const ClapOutputEvents& out, const clap_event_transport_t* transport)
    {
        clap_process_t p {};
        p.steady_time = -1;
        p.frames_count = frames;
        p.transport = transport;
        p.audio_outputs = outputs;
        p.audio_outputs_count = outputCount;
        p.in_events = in.input();
        p.out_events = out.output();
        return p;
    }

    // Catches a NaN or an infinity in any channel. It says nothing about loudness, so silence
    // passes as well.
    bool allFinite (const ClapOutputBuffer& buffer)
    {
        for (const auto& channel : buffer.samples)
            for (float s : channel)
                if (! std::isfinite (s))
                    return false;
        return true;
    }
}

class ClapDeliverable : public ::testing::Test
{
protected:
    // Runs once before the first test of the suite. If the module cannot be opened, the assertion
    // leaves this function early and both pointers stay null.
    static void SetUpTestSuite()
    {
        std::string error;
        auto& loaded = LoadedClapModule::instance();
        ASSERT_TRUE (loaded.open (MIVEX_CLAP_PATH, error)) << error;
        // These addresses lie in the loaded module and are good until close is called.
        module().entry = &loaded.clap->entry();
        module().factory = &loaded.clap->factory();
    }

    static void TearDownTestSuite()
    {
        LoadedClapModule::instance().close();
        // Cleared with the close because both pointed into the module that has just been released.
        module().entry = nullptr;
        module().factory = nullptr;
    }

    ClapHost host; // for calls on the factory itself
};

//==============================================================================
TEST_F (ClapDeliverable, EntryDeclaresACompatibleVersionAndOneFactory)
{
    const auto& entry = *module().entry;
    EXPECT_EQ (entry.clap_version.major, 1u);
    EXPECT_GE (entry.clap_version.minor, 1u);

    // An unknown factory id has to give null rather than the plug-in factory, since a host asks
    // for optional factories in this way.
    EXPECT_EQ (entry.get_factory ("clap.no-such-factory"), nullptr);
    EXPECT_EQ (module().factory->get_plugin_count (module().factory), 1u);
    // The only valid index is 0, so 1 is the first one past the end.
    EXPECT_EQ (module().factory->get_plugin_descriptor (module().factory, 1), nullptr);
}

TEST_F (ClapDeliverable, DescriptorCarriesTheProductIdentity)
{
    const auto* d = module().factory->get_plugin_descriptor (module().factory, 0);
    ASSERT_NE (d, nullptr);

    EXPECT_TRUE (clap_version_is_compatible (d->clap_version));
    EXPECT_STREQ (d->id, "com.Zentavo.MIVEX");
    EXPECT_STREQ (d->name, "MIVEX");
    EXPECT_STREQ (d->vendor, "Zentavo");
    EXPECT_STREQ (d->version, "1.0.0");

    // Plain C strings that a host may read without a check, so the test asks that none is null.
    // They may be empty.
    for (const char* field : { d->url, d->manual_url, d->support_url, d->description })
        EXPECT_NE (field, nullptr);

    ASSERT_NE (d->features, nullptr);
    ASSERT_NE (d->features[0], nullptr);
    EXPECT_STREQ (d->features[0], "instrument");
    // The feature list ends with a null pointer, so this also fixes its length at one entry.
    EXPECT_EQ (d->features[1], nullptr);
}

TEST_F (ClapDeliverable, FactoryRefusesOtherIdsAndIncompatibleHosts)
{
    EXPECT_EQ (module().factory->create_plugin (module().factory, host.get(), "com.Zentavo.Other"), nullptr);

    // A copy, so that the fixture's host keeps its real version. CLAP treats versions before 1.0
    // as incompatible, and the id is right this time, so the refusal can only come from the
    // version.
    clap_host_t old = *host.get();
    old.clap_version = { 0, 9, 0 };
    EXPECT_EQ (module().factory->create_plugin (module().factory, &old, "com.Zentavo.MIVEX"), nullptr);
}

TEST_F (ClapDeliverable, OffersTheInstrumentExtensions)
{
    Instance instance;
    ASSERT_TRUE (instance.initialised);
    const auto* plugin = instance.plugin;

    // The same pointer is expected, not merely equal contents.
    EXPECT_EQ (plugin->desc, module().factory->get_plugin_descriptor (module().factory, 0));

    for (const char* id : { CLAP_EXT_AUDIO_PORTS, CLAP_EXT_AUDIO_PORTS_CONFIG, CLAP_EXT_NOTE_PORTS,
                            CLAP_EXT_PARAMS, CLAP_EXT_STATE, CLAP_EXT_TIMER_SUPPORT, "clap.gui" })
        EXPECT_NE (plugin->get_extension (plugin, id), nullptr) << id;

    // JUCE's descriptors join the host's loop while the editor is open.
    EXPECT_NE (plugin->get_extension (plugin, "clap.posix-fd-support"), nullptr);

    // Offline renders: the host may say so, and the plug-in never insists on real time.
    const auto* render = extension<clap_plugin_render_t> (plugin, CLAP_EXT_RENDER);
    ASSERT_NE (render, nullptr);
    EXPECT_FALSE (render->has_hard_realtime_requirement (plugin));
    EXPECT_TRUE (render->set (plugin, CLAP_RENDER_OFFLINE));
    EXPECT_TRUE (render->set (plugin, CLAP_RENDER_REALTIME));
    // 2 is neither of the two render modes, so it has to be refused.
    EXPECT_FALSE (render->set (plugin, 2));

    EXPECT_EQ (plugin->get_extension (plugin, "clap.no-such-extension"), nullptr);

    // JUCE's messages are delivered from a host timer.
    ASSERT_EQ (instance.host().timers.size(), 1u);
    EXPECT_GT (instance.host().timers[0].periodMs, 0u);
}

TEST_F (ClapDeliverable, AudioPortsAreOneStereoOutputCalledOutput)
{
    Instance instance;
    ASSERT_TRUE (instance.initialised);
    const auto* ports = extension<clap_plugin_audio_ports_t> (instance.plugin, CLAP_EXT_AUDIO_PORTS);

    // The second argument selects the side: true for inputs, false for outputs. An instrument has
    // no audio input.
    EXPECT_EQ (ports->count (instance.plugin, true), 0u);
    ASSERT_EQ (ports->count (instance.plugin, false), 1u);

    clap_audio_port_info_t info {};
    ASSERT_TRUE (ports->get (instance.plugin, 0, false, &info));
    EXPECT_STREQ (info.name, "Output");
    EXPECT_EQ (info.channel_count, 2u);
    EXPECT_STREQ (info.port_type, CLAP_PORT_STEREO);
    EXPECT_NE (info.flags & CLAP_AUDIO_PORT_IS_MAIN, 0u);
    // No input exists whose buffer the output could share, so there is no partner for in-place
    // processing.
    EXPECT_EQ (info.in_place_pair, CLAP_INVALID_ID);

    // Index 1 is one past the single output, and on the input side even index 0 does not exist.
    EXPECT_FALSE (ports->get (instance.plugin, 1, false, &info));
    EXPECT_FALSE (ports->get (instance.plugin, 0, true, &info));
}

TEST_F (ClapDeliverable, NotePortsTakeClapAndMidiNotesAndDeclareAnOutput)
{
    Instance instance;
    ASSERT_TRUE (instance.initialised);
    const auto* notes = extension<clap_plugin_note_ports_t> (instance.plugin, CLAP_EXT_NOTE_PORTS);

    ASSERT_EQ (notes->count (instance.plugin, true), 1u);
    ASSERT_EQ (notes->count (instance.plugin, false), 1u);

    clap_note_port_info_t in {}, out {};
    ASSERT_TRUE (notes->get (instance.plugin, 0, true, &in));
    ASSERT_TRUE (notes->get (instance.plugin, 0, false, &out));

    EXPECT_NE (in.supported_dialects & CLAP_NOTE_DIALECT_CLAP, 0u);
    EXPECT_NE (in.supported_dialects & CLAP_NOTE_DIALECT_MIDI, 0u);
    // The preferred dialect has to be one of the supported ones, or a host could pick a form of
    // note that the port does not take.
    EXPECT_NE (in.supported_dialects & in.preferred_dialect, 0u);
    EXPECT_NE (out.supported_dialects & CLAP_NOTE_DIALECT_MIDI, 0u);
    EXPECT_GT (std::strlen (in.name), 0u);
    EXPECT_FALSE (notes->get (instance.plugin, 1, true, &in));
}

//==============================================================================
namespace
{
    // Everything except continuous counts as stepped and travels as an index. A bank differs from
    // a choice only in that its upper end is not known in advance.
    enum class Kind { continuous, onOff, choice, bank };

    struct ParameterRow
    {
        // Compared with the name the plug-in reports, and also what the other tests look the ids
        // up by.
        const char* name;
        clap_id id;          // FNV-1a of the ID text, top bit cleared: must never change
        Kind kind;
        double maxValue;     // bank: depends on the installed banks
        double defaultValue; // in the host's units
        bool automatable;
    };

    // The rows are in index order, as they are compared with get_info one by one. For choices the
    // maximum is the number of entries less one, so the 16 sequencer lengths end at 15. Pulse Bank
    // carries -1 because its maximum is not compared with the table.
    const ParameterRow parameterRows[] = {
        { "Sequencer Enable", 0x0383490du, Kind::onOff, 1.0, 0.0, true },
        { "Sequencer Sync", 0x547f130du, Kind::onOff, 1.0, 0.0, true },
        { "Sequencer Pendulum", 0x2fa01444u, Kind::onOff, 1.0, 0.0, true },
        { "Sequencer Rate", 0x411c09ecu, Kind::continuous, 1.0, 0.5, true },
        { "Sequencer Volume", 0x41798730u, Kind::continuous, 1.0, 0.5, true },
        { "Sequencer Length", 0x04ad7aaau, Kind::choice, 15.0, 15.0, true },
        { "Pattern", 0x749120c9u, Kind::choice, 7.0, 0.0, true },
        { "Sequencer Trigger", 0x3a4a8f56u, Kind::onOff, 1.0, 0.0, true },
        { "Pulse Volume", 0x3450e420u, Kind::continuous, 1.0, 0.5, true },
        { "Noise Volume", 0x1a5f8e3bu, Kind::continuous, 1.0, 0.5, true },
        { "Pulse XFade", 0x47eec0d4u, Kind::continuous, 1.0, 0.0, true },
        { "Pulse Bank", 0x7443a6c8u, Kind::bank, -1.0, 0.0, false },
        { "Pulse Pitch", 0x1c03c47cu, Kind::continuous, 1.0, 0.5, true },
        { "Pulse Random Step", 0x4de1bb93u, Kind::onOff, 1.0, 0.0, true },
        { "Pulse Start", 0x6f35bc2eu, Kind::continuous, 1.0, 0.0, true },
        { "Noise Clock", 0x3bbeca21u, Kind::continuous, 1.0, 1.0, true },
        { "Noise Attack", 0x35b49ca9u, Kind::continuous, 1.0, 0.0, true },
        { "Noise Decay", 0x143c58d1u, Kind::continuous, 1.0, 0.5, true },
        { "Noise Envelope Shape", 0x40f365aau, Kind::continuous, 1.0, 0.5, true },
        { "Noise Envelope Legato", 0x13c706f3u, Kind::onOff, 1.0, 1.0, true },
        { "Noise Random Step", 0x7df28cdcu, Kind::onOff, 1.0, 0.0, true },
        { "Pulse Random Cycle", 0x5293970du, Kind::onOff, 1.0, 0.0, true },
        { "Noise Random Cycle", 0x592008a0u, Kind::onOff, 1.0, 0.0, true },
        { "Noise Tone", 0x66f8c90du, Kind::continuous, 1.0, 0.5, true },
        { "Bypass", 0x34540dcdu, Kind::onOff, 1.0, 1.0, true },
        { "Octave Frequency", 0x3d0d5389u, Kind::choice, 9.0, 0.0, false },
        { "Octave Enable", 0x7fe0f6a6u, Kind::onOff, 1.0, 0.0, true },
        { "Octave Mix", 0x68ef6ed9u, Kind::continuous, 1.0, 1.0, true },
        { "Echo Rate", 0x750eb8f6u, Kind::continuous, 1.0, 0.5, true },
        { "Echo Feedback", 0x18762a8bu, Kind::continuous, 1.0, 0.5, true },
        { "Echo Mix", 0x6323aa5au, Kind::continuous, 1.0, 0.5, true },
        { "Echo Sync", 0x7f276447u, Kind::onOff, 1.0, 1.0, true },
        { "Echo Enable", 0x359315a3u, Kind::onOff, 1.0, 0.0, true },
        { "Spring PreDelay", 0x31daf548u, Kind::continuous, 1.0, 0.0, true },
        { "Spring Tone", 0x1292249cu, Kind::continuous, 1.0, 0.5, true },
        { "Spring Mix", 0x7561bb82u, Kind::continuous, 1.0, 0.5, true },
        { "Spring Enable", 0x1a18950bu, Kind::onOff, 1.0, 0.0, true },
        { "Phaser Rate", 0x615e4cbcu, Kind::continuous, 1.0, 0.5, true },
        { "Phaser Feedback", 0x6c7b9bc5u, Kind::continuous, 1.0, 0.5, true },
        { "Phaser Mix", 0x17419368u, Kind::continuous, 1.0, 0.5, true },
        { "Phaser Enable", 0x7285daddu, Kind::onOff, 1.0, 0.0, true },
    };
}

TEST_F (ClapDeliverable, FortyOneParametersWithStableIdsRangesAndDefaults)
{
    Instance instance;
    ASSERT_TRUE (instance.initialised);
    const auto* params = instance.params;
    // A new parameter needs a row here, or this count fails before any row is compared.
    ASSERT_EQ (params->count (instance.plugin), (uint32_t) std::size (parameterRows));

    for (uint32_t i = 0; i < std::size (parameterRows); ++i)
    {
        const auto& row = parameterRows[i];
        SCOPED_TRACE (row.name);

        clap_param_info_t info {};
        ASSERT_TRUE (params->get_info (instance.plugin, i, &info));

        EXPECT_STREQ (info.name, row.name);
        EXPECT_EQ (info.id, row.id);
        EXPECT_NE (info.cookie, nullptr);
        EXPECT_STREQ (info.module, "");
        // Compared in both directions: a continuous parameter must not carry the flag either, or
        // hosts would cut its values to whole numbers.
        EXPECT_EQ ((info.flags & CLAP_PARAM_IS_STEPPED) != 0, row.kind != Kind::continuous);
        EXPECT_EQ ((info.flags & CLAP_PARAM_IS_AUTOMATABLE) != 0, row.automatable);
        // "Bypass" on means processing: it is not the host's bypass switch.
        EXPECT_EQ (info.flags & CLAP_PARAM_IS_BYPASS, 0u);
        EXPECT_EQ (info.flags & (CLAP_PARAM_IS_HIDDEN | CLAP_PARAM_IS_READONLY), 0u);

        EXPECT_EQ (info.min_value, 0.0);
        if (row.kind == Kind::bank)
        {
            // Only a range with at least two banks is asked for.
            EXPECT_GE (info.max_value, 1.0);
        }
        else
        {
            EXPECT_EQ (info.max_value, row.maxValue);
        }

        EXPECT_NEAR (info.default_value, row.defaultValue, 1.0e-6);
        // A new instance has to start at its defaults, so the current value is held against the
        // same number as the reported default.
        EXPECT_NEAR (instance.value (info.id), row.defaultValue, 1.0e-6);
    }

    // The index is out of range and the target is null, so the index has to be refused before
    // anything is written.
    EXPECT_FALSE (params->get_info (instance.plugin, (uint32_t) std::size (parameterRows), nullptr));

    clap_param_info_t unused {};
    EXPECT_FALSE (params->get_info (instance.plugin, 41, &unused));

    double v = 0.0;
    EXPECT_FALSE (params->get_value (instance.plugin, CLAP_INVALID_ID, &v));
}

TEST_F (ClapDeliverable, ValueTextsComeFromTheParameters)
{
    Instance instance;
    ASSERT_TRUE (instance.initialised);

    // The value is in host units. 0.999 must show as 99%, so percentages are cut rather than
    // rounded, and a length index of 15 reads "16" because the text counts from one. The rate rows
    // depend on the sync switches, which is why a new instance with its defaults is used.
    struct Row { const char* name; double value; const char* text; };
    const Row rows[] = {
        { "Sequencer Rate", 0.5, "20.00 Hz" },  // Sequencer Sync starts FREE
        { "Sequencer Rate", 0.0, "1.00 Hz" },
        { "Sequencer Rate", 1.0, "5.0 kHz" },
        { "Pulse Pitch", 1.0, "36.0 st" },
        { "Pulse Pitch", 0.5, "0 st" },
        { "Noise Decay", 0.5, "250ms" },
        { "Spring PreDelay", 1.0, "500 ms" },
        { "Noise Clock", 1.0, "20.0kHz" },
        { "Phaser Feedback", 0.5, "off" },
        { "Sequencer Volume", 0.999, "99%" },
        { "Echo Rate", 0.5, "1/8" },            // Echo Sync starts on
        { "Sequencer Length", 15.0, "16" },
        { "Sequencer Length", 6.0, "7" },
        { "Octave Frequency", 0.0, "31.5" },
        { "Octave Frequency", 9.0, "16000" },
        { "Sequencer Sync", 1.0, "HOST" },
        { "Sequencer Sync", 0.0, "FREE" },
        { "Sequencer Enable", 1.0, "on" },
    };

    for (const auto& row : rows)
        EXPECT_EQ (instance.text (row.name, row.value), row.text) << row.name << " " << row.value;
}

TEST_F (ClapDeliverable, TextsParseBackToValues)
{
    Instance instance;
    ASSERT_TRUE (instance.initialised);

    // Pitch runs from -36 to 36 semitones, so "+12" is 48 steps into 72. Noise Decay ends at 500
    // ms, so "125" gives 0.25 and "900" stops at 1. "2k" is read as 2000 and placed on a
    // logarithmic scale up to 20000. Texts for choices give an index, so "7" is 6, and one that
    // fits no entry gives 0. Those rows have no tolerance because an index must be exact.
    struct Row { const char* name; const char* text; double value; double tolerance; };
    const Row rows[] = {
        { "Pulse Pitch", "+12", 48.0 / 72.0, 1.0e-5 },
        { "Noise Decay", "125", 0.25, 1.0e-6 },
        { "Noise Decay", "900", 1.0, 1.0e-6 },
        { "Sequencer Rate", "20", 0.5, 1.0e-5 },
        { "Noise Clock", "2k", std::log (2000.0) / std::log (20000.0), 1.0e-5 },
        { "Sequencer Length", "7", 6.0, 0.0 },
        { "Sequencer Length", "x", 0.0, 0.0 },
        { "Octave Frequency", "1000", 5.0, 0.0 },
        { "Sequencer Enable", "on", 1.0, 0.0 },
        { "Sequencer Enable", "off", 0.0, 0.0 },
    };

    for (const auto& row : rows)
    {
        double value = -1.0;
        ASSERT_TRUE (instance.params->text_to_value (instance.plugin, instance.idOf (row.name), row.text, &value)) << row.name;
        EXPECT_NEAR (value, row.value, row.tolerance) << row.name << " " << row.text;
    }

    double value = 0.0;
    EXPECT_FALSE (instance.params->text_to_value (instance.plugin, CLAP_INVALID_ID, "1", &value));
}

TEST_F (ClapDeliverable, ValueTextIsCutToTheHostsBuffer)
{
    Instance instance;
    ASSERT_TRUE (instance.initialised);

    // Filled with characters other than zero, so a missing terminator would be noticed. The full
    // text is "20.00 Hz", of which three characters and the terminator fit.
    char buffer[4] = { 'x', 'x', 'x', 'x' };
    ASSERT_TRUE (instance.params->value_to_text (instance.plugin, instance.idOf ("Sequencer Rate"), 0.5, buffer, sizeof (buffer)));
    EXPECT_STREQ (buffer, "20.");
}

//==============================================================================
TEST_F (ClapDeliverable, ProcessesBlocksWithNoteAndParameterEvents)
{
    Instance instance;
    ASSERT_TRUE (instance.initialised);
    const auto* plugin = instance.plugin;

    ASSERT_TRUE (plugin->activate (plugin, 48000.0, 1, 256));
    // The calls follow CLAP's order: activate, start_processing, process, and the reverse at the
    // end.
    ASSERT_TRUE (plugin->start_processing (plugin));

    const clap_id enable = instance.idOf ("Sequencer Enable");
    const clap_id echoMix = instance.idOf ("Echo Mix");
    const clap_id length = instance.idOf ("Sequencer Length");

    clap_param_info_t echoInfo {};
    // Index 30 is the place of Echo Mix in the table above, and the id check guards against a
    // change in that order. The cookie is needed for one event below.
    ASSERT_TRUE (instance.params->get_info (plugin, 30, &echoInfo));
    ASSERT_EQ (echoInfo.id, echoMix);

    ClapOutputBuffer out (2, 256);
    ClapEventList in;
    ClapOutputEvents outEvents;

    // CLAP wants the events of a block sorted by time, so they are added in ascending order.
    in.paramValue (0, enable, 1.0);
    in.noteOn (10, 60, 0.8);
    // The only event with a cookie. The others go by id alone, so both ways of finding a parameter
    // are used in one block.
    in.paramValue (100, echoMix, 0.25, echoInfo.cookie);
    in.midi (150, 0xb0, 7, 100);
    in.paramValue (180, length, 7.0);
    in.noteOff (200, 60, 0.0);

    double beats = 0.0;
    for (int block = 0; block < 32; ++block)
    {
        // Made anew for each block, so that the song position moves on as it would in a running
        // host.
        const auto transport = makeTransport (120.0, beats, true);
        auto process = makeProcess (256, out.get(), 1, in, outEvents, &transport);

        ASSERT_EQ (plugin->process (plugin, &process), CLAP_PROCESS_CONTINUE) << block;
        // No channel may be marked as constant, as a host could then read one sample and skip the
        // rest.
        EXPECT_EQ (out.buffer.constant_mask, 0u);
        EXPECT_TRUE (allFinite (out)) << block;

        // The events belong to the first block only. Sent again, they would switch the sequencer
        // on and off in every block.
        in.clear();
        // 256 samples at 48 kHz are 0.00533 seconds, and at 120 bpm two beats pass per second, so
        // each block adds about 0.0107 beats.
        beats += 256.0 / 48000.0 * 2.0;
    }

    // MIDI to start is on by default: the note-off of the only held note stops the sequencer.
    EXPECT_EQ (instance.value (enable), 0.0);
    EXPECT_NEAR (instance.value (echoMix), 0.25, 1.0e-6);
    EXPECT_EQ (instance.value (length), 7.0);

    // The host made those changes itself: none comes back, and the MIDI output stays empty.
    EXPECT_EQ (outEvents.size(), 0u);

    // A block without a transport, audio or frames is fine too.
    auto bare = makeProcess (0, nullptr, 0, in, outEvents, nullptr);
    EXPECT_EQ (plugin->process (plugin, &bare), CLAP_PROCESS_CONTINUE);

    // Processing is stopped before the plug-in is reset and deactivated.
    plugin->stop_processing (plugin);
    plugin->reset (plugin);
    plugin->deactivate (plugin);
}

TEST_F (ClapDeliverable, FlushSetsParametersWhileInactive)
{
    Instance instance;
    ASSERT_TRUE (instance.initialised);

    ClapEventList in;
    ClapOutputEvents out;
    in.paramValue (0, instance.idOf ("Phaser Mix"), 0.125);
    in.paramValue (0, instance.idOf ("Pattern"), 3.0);
    // The plug-in was never activated, so flush is the only way for these values to get in. Echoes
    // would show up in the output list.
    instance.params->flush (instance.plugin, in.input(), out.output());

    EXPECT_NEAR (instance.value (instance.idOf ("Phaser Mix")), 0.125, 1.0e-6);
    EXPECT_EQ (instance.value (instance.idOf ("Pattern")), 3.0);
    EXPECT_EQ (out.size(), 0u);
}

TEST_F (ClapDeliverable, MonoConfigurationRendersOneChannel)
{
    Instance instance;
    ASSERT_TRUE (instance.initialised);
    const auto* plugin = instance.plugin;

    const auto* configs = extension<clap_plugin_audio_ports_config_t> (plugin, CLAP_EXT_AUDIO_PORTS_CONFIG);
    const auto* ports = extension<clap_plugin_audio_ports_t> (plugin, CLAP_EXT_AUDIO_PORTS);
    // Index 0 is stereo and index 1 mono. The index is used only for reading the entry, and select
    // is then given the id found in it.
    ASSERT_EQ (configs->count (plugin), 2u);

    clap_audio_ports_config_t config {};
    ASSERT_TRUE (configs->get (plugin, 1, &config));
    EXPECT_EQ (config.output_port_count, 1u);
    EXPECT_EQ (config.input_port_count, 0u);
    EXPECT_FALSE (config.has_main_input);
    EXPECT_TRUE (config.has_main_output);
    EXPECT_EQ (config.main_output_channel_count, 1u);
    EXPECT_STREQ (config.main_output_port_type, CLAP_PORT_MONO);

    ASSERT_TRUE (configs->select (plugin, config.id));

    clap_audio_port_info_t info {};
    // The ports are asked again after the selection, since the description must follow the chosen
    // configuration at once.
    ASSERT_TRUE (ports->get (plugin, 0, false, &info));
    EXPECT_EQ (info.channel_count, 1u);
    EXPECT_STREQ (info.port_type, CLAP_PORT_MONO);

    ASSERT_TRUE (plugin->activate (plugin, 48000.0, 1, 256));
    EXPECT_FALSE (configs->select (plugin, 0)); // only while inactive

    ClapOutputBuffer out (1, 256);
    ClapEventList in;
    ClapOutputEvents outEvents;
    in.paramValue (0, instance.idOf ("Sequencer Enable"), 1.0);
    // One fixed transport serves all blocks. The song position is of no interest here, only that a
    // single channel renders finite samples.
    const auto transport = makeTransport (120.0, 0.0, true);

    for (int block = 0; block < 8; ++block)
    {
        auto process = makeProcess (256, out.get(), 1, in, outEvents, &transport);
        ASSERT_EQ (plugin->process (plugin, &process), CLAP_PROCESS_CONTINUE);
        EXPECT_TRUE (allFinite (out));
        in.clear();
    }

    plugin->deactivate (plugin);
    // Asked after deactivate, so the refusal comes from the unknown id and not from the active
    // state.
    EXPECT_FALSE (configs->select (plugin, 99));
}

//==============================================================================
TEST_F (ClapDeliverable, StateRoundTripsIntoASecondInstance)
{
    Instance first;
    ASSERT_TRUE (first.initialised);

    // Move a parameter of every kind away from its default, through the host's own path.
    ClapEventList in;
    ClapOutputEvents out;
    // These cover switches, continuous values and choices. The second instance starts at its
    // defaults, so values left at the default would come out equal even if loading did nothing.
    in.paramValue (0, first.idOf ("Sequencer Enable"), 1.0);
    in.paramValue (0, first.idOf ("Sequencer Rate"), 0.6);
    in.paramValue (0, first.idOf ("Sequencer Length"), 11.0);
    in.paramValue (0, first.idOf ("Echo Mix"), 0.25);
    in.paramValue (0, first.idOf ("Octave Frequency"), 4.0);
    in.paramValue (0, first.idOf ("Bypass"), 0.0);
    in.paramValue (0, first.idOf ("Phaser Feedback"), 0.8);
    first.params->flush (first.plugin, in.input(), out.output());

    const auto blob = first.save();

    // JUCE's binary XML container: "VC2!", a length, then the state XML.
    ASSERT_GT (blob.size(), 8u);
    EXPECT_EQ (std::string (blob.begin(), blob.begin() + 4), "VC2!");
    // Skips the four marker bytes and the four bytes of the length.
    const std::string text (blob.begin() + 8, blob.end());
    EXPECT_NE (text.find ("<MIVEX_SETTINGS"), std::string::npos);
    // The attribute is written without the space that the displayed name has, so state files
    // depend on this spelling and not on the name shown to the user.
    EXPECT_NE (text.find ("EchoMix=\"0.25\""), std::string::npos);
    EXPECT_NE (text.find ("Version=\"1.0.0\""), std::string::npos);

    Instance second;
    auto& secondHost = second.host();
    ASSERT_TRUE (second.initialised);
    // Shows that the two instances really differ before the load, so that their agreement
    // afterwards means something.
    EXPECT_NE (second.value (second.idOf ("Echo Mix")), first.value (first.idOf ("Echo Mix")));

    // Reads come back with 7 bytes at most, so the load has to go on reading until the stream
    // ends.
    ClapMemoryInStream stream (blob, 7); // a stream that hands over a few bytes at a time
    ASSERT_TRUE (second.state->load (second.plugin, stream.get()));

    // The host restored the state itself and reads the values back: no rescan, no flush request.
    EXPECT_EQ (secondHost.rescans, 0);
    EXPECT_EQ (secondHost.flushRequests, 0);

    clap_param_info_t info {};
    // The ids come from the first instance and are used on the second as well, which works because
    // an id does not depend on the instance.
    for (uint32_t i = 0; i < first.params->count (first.plugin); ++i)
    {
        ASSERT_TRUE (first.params->get_info (first.plugin, i, &info));
        // The state keeps normalised values as text; a value that passes through a non-linear
        // range may come back one float step away.
        EXPECT_NEAR (second.value (info.id), first.value (info.id), 1.0e-6) << info.name;
    }
}

TEST_F (ClapDeliverable, StateSaveCopesWithAStreamThatTakesLittleAtATime)
{
    Instance instance;
    ASSERT_TRUE (instance.initialised);

    // The first stream takes everything it is given, the second at most 100 bytes per write.
    ClapMemoryOutStream whole, pieces (100);
    ASSERT_TRUE (instance.state->save (instance.plugin, whole.get()));
    ASSERT_TRUE (instance.state->save (instance.plugin, pieces.get()));

    EXPECT_EQ (pieces.data, whole.data);
    // Confirms that the state was longer than one write, without which the comparison above would
    // test nothing.
    EXPECT_GT (pieces.calls, 1);
}

TEST_F (ClapDeliverable, LoadingSomethingElseFailsAndChangesNothing)
{
    Instance instance;
    ASSERT_TRUE (instance.initialised);
    const auto before = instance.save();

    // Three kinds of failure: no bytes at all, bytes without the container's marker, and a
    // complete state whose stream reports an error at its end.
    ClapMemoryInStream empty ({});
    EXPECT_FALSE (instance.state->load (instance.plugin, empty.get()));

    ClapMemoryInStream garbage ({ 'n', 'o', 't', ' ', 's', 't', 'a', 't', 'e' });
    EXPECT_FALSE (instance.state->load (instance.plugin, garbage.get()));

    ClapMemoryInStream broken (before);
    // All the bytes are good, but a read error means they cannot be taken as complete, so the load
    // must be refused before anything is applied.
    broken.failAtEnd = true;
    EXPECT_FALSE (instance.state->load (instance.plugin, broken.get()));

    // Comparing whole saved states covers every stored value at once, so a partly applied load
    // would show as well.
    EXPECT_EQ (instance.save(), before);
    EXPECT_EQ (instance.host().rescans, 0);
}

} // namespace mivex::test
