// The VST2 session against a small plug-in of the test's own, so that what the host hands over
// shows: the transport through audioMasterGetTime, notes and messages as MIDI events before the
// block, the preparation calls and the state chunk.

#include "hosting/vst2/Vst2Session.h"

#include "pluginterfaces/vst2.x/aeffect.h"
#include "pluginterfaces/vst2.x/aeffectx.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace mivex::hosting
{
namespace
{
    /** Records what the host does; one instance at a time. */
    struct RecordingPlugin
    {
        // The session works with a pointer to this member, so the recorder must outlive the
        // session.
        AEffect effect {};
        audioMasterCallback host = nullptr;
        std::vector<VstInt32> opcodes;
        std::vector<std::vector<uint8_t>> midi;   // delta frames, then the three bytes
        std::vector<VstTimeInfo> times;
        // Holds the answer for the latest block only, unlike times, which grows with each answered
        // one.
        bool timeAnswered = false;
        float parameter = 0.25f;
        std::vector<uint8_t> chunk { 'c', 'h', 'u', 'n', 'k' };
        std::vector<uint8_t> restored;

        // The callbacks are free functions, so they reach the recorder through this pointer. It
        // must be set before a session is made from entry.
        static RecordingPlugin* current;
    };

    RecordingPlugin* RecordingPlugin::current = nullptr;

    VstIntPtr VSTCALLBACK dispatcher (AEffect*, VstInt32 opcode, VstInt32, VstIntPtr value, void* ptr, float)
    {
        auto& p = *RecordingPlugin::current;
        // Recorded before the switch, so opcodes that it doesn't handle are listed too.
        p.opcodes.push_back (opcode);

        switch (opcode)
        {
            case effGetProductString: std::strcpy (static_cast<char*> (ptr), "Recorder"); return 1;
            case effGetVendorString:  std::strcpy (static_cast<char*> (ptr), "Tests"); return 1;
            // One byte for each part of the version, which the session reads as "1.2.3".
            case effGetVendorVersion: return 0x010203;
            case effGetPlugCategory:  return kPlugCategSynth;
            // The name has 21 characters and a terminator, so the host has to provide a buffer of
            // at least 22 bytes.
            case effGetParamName:     std::strcpy (static_cast<char*> (ptr), "Noise Envelope Legato"); return 0;
            // Yes to receiving MIDI and a plain no to any other question. This is what makes
            // acceptsMidi true and producesMidi false in the identity test.
            case effCanDo:            return std::strcmp (static_cast<const char*> (ptr), "receiveVstMidiEvent") == 0 ? 1 : -1;

            case effProcessEvents:
            {
                const auto& events = *static_cast<const VstEvents*> (ptr);
                for (int i = 0; i < events.numEvents; ++i)
                {
                    // The list points to generic events; they are read as MIDI events without a
                    // look at their type, so the session may send nothing else here.
                    const auto& e = *reinterpret_cast<const VstMidiEvent*> (events.events[i]);
                    // One byte is enough for the delta frames because the tests render blocks of
                    // 64 frames.
                    p.midi.push_back ({ (uint8_t) e.deltaFrames, (uint8_t) e.midiData[0], (uint8_t) e.midiData[1], (uint8_t) e.midiData[2] });
                }
                return 1;
            }

            case effGetChunk:
                *static_cast<void**> (ptr) = p.chunk.data();
                // The host gets a pointer into the plug-in's own memory and the size as the return
                // value. It must copy the bytes and not free them.
                return (VstIntPtr) p.chunk.size();

            case effSetChunk:
            {
                const auto* bytes = static_cast<const uint8_t*> (ptr);
                // For this opcode the value argument carries the number of bytes.
                p.restored.assign (bytes, bytes + value);
                return 1;
            }

            default: return 0;
        }
    }

    void VSTCALLBACK processReplacing (AEffect* effect, float**, float** outputs, VstInt32 frames)
    {
        auto& p = *RecordingPlugin::current;
        // Asked from inside the block, when the host has that block's transport at hand. The
        // request names only position and tempo, but the session fills in bars, time signature and
        // playing state as well.
        const auto answer = p.host (effect, audioMasterGetTime, 0, kVstPpqPosValid | kVstTempoValid, nullptr, 0.0f);
        p.timeAnswered = answer != 0;
        // Copied, because the structure belongs to the host and may change with the next block.
        if (answer != 0)
            p.times.push_back (*reinterpret_cast<const VstTimeInfo*> (answer));

        // A constant that render looks for, to see that the plug-in's output arrived.
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < frames; ++i)
                outputs[ch][i] = 0.5f;
    }

    void VSTCALLBACK setParameter (AEffect*, VstInt32, float value) { RecordingPlugin::current->parameter = value; }
    float VSTCALLBACK getParameter (AEffect*, VstInt32) { return RecordingPlugin::current->parameter; }

    void* entry (void* hostCallback)
    {
        auto& p = *RecordingPlugin::current;
        p.host = reinterpret_cast<audioMasterCallback> (hostCallback);
        // This call comes before the host has seen an effect, hence the null pointer. Returning
        // null for a wrong answer means that no plug-in is created.
        if (p.host (nullptr, audioMasterVersion, 0, 0, nullptr, 0.0f) != kVstVersion)
            return nullptr;

        p.effect.magic = kEffectMagic;
        p.effect.dispatcher = dispatcher;
        p.effect.setParameter = setParameter;
        p.effect.getParameter = getParameter;
        p.effect.processReplacing = processReplacing;
        p.effect.numParams = 1;
        p.effect.numOutputs = 2;
        // The synth flag goes with isInstrument in the session's info, and the chunk flag
        // announces that the state moves as one block of bytes.
        p.effect.flags = effFlagsCanReplacing | effFlagsIsSynth | effFlagsProgramChunks;
        p.effect.uniqueID = 0x52656331; // 'Rec1'
        return &p.effect;
    }

    class Vst2SessionTest : public ::testing::Test
    {
    protected:
        // The fixture sets the pointer before the test body runs and clears it after the body's
        // session is gone, so calls made while the session closes still find the recorder.
        Vst2SessionTest() { RecordingPlugin::current = &plugin; }
        ~Vst2SessionTest() override { RecordingPlugin::current = nullptr; }

        // Renders one block of 64 frames without inputs. The buffers start at zero, so 0.5 in the
        // last frame shows that the whole block was processed.
        void render (Vst2Session& session, std::vector<HostEvent> events, const Transport* transport)
        {
            std::vector<float> left (64), right (64);
            float* outputs[] { left.data(), right.data() };
            ProcessBlock block;
            block.outputs = outputs;
            block.numOutputs = 2;
            block.numFrames = 64;
            block.events = std::move (events);
            block.transport = transport;
            session.process (block);
            EXPECT_EQ (left[63], 0.5f);
        }

        RecordingPlugin plugin;
    };
}

TEST_F (Vst2SessionTest, LearnsTheIdentityAndPreparesAsAHostDoes)
{
    Vst2Session session (&entry);
    ASSERT_TRUE (session.isValid());

    const auto& info = session.info();
    EXPECT_EQ (info.format, "VST2");
    EXPECT_EQ (info.name, "Recorder");
    EXPECT_EQ (info.vendor, "Tests");
    EXPECT_EQ (info.version, "1.2.3");
    EXPECT_EQ (info.id, "Rec1");
    EXPECT_EQ (info.category, "Synth");
    EXPECT_TRUE (info.isInstrument);
    EXPECT_TRUE (info.acceptsMidi);
    EXPECT_FALSE (info.producesMidi);
    EXPECT_EQ (session.parameterIds(), (std::vector<std::string> { "NoiseEnvelopeLegato" }));
    // Read from the plug-in's initial value, before anything has set the parameter.
    EXPECT_EQ (session.parameterDefault (0), 0.25f);

    std::string error;
    // Drops what the constructor sent, so the list below holds the calls of prepare alone.
    plugin.opcodes.clear();
    ASSERT_TRUE (session.prepare (44100.0, 128, error)) << error;
    // Sample rate and block size have to be in place before effMainsChanged switches the plug-in
    // on.
    EXPECT_EQ (plugin.opcodes, (std::vector<VstInt32> { effSetSampleRate, effSetBlockSize, effMainsChanged }));

    session.setParameter (0, 1.5f);   // clamped to the interface's range
    EXPECT_EQ (session.getParameter (0), 1.0f);
}

TEST_F (Vst2SessionTest, HandsTheBlocksTransportAndEventsToThePlugin)
{
    Vst2Session session (&entry);
    std::string error;
    ASSERT_TRUE (session.prepare (48000.0, 64, error));

    Transport transport;
    transport.bpm = 90.0;
    transport.beats = 5.5;
    // This matches the beats: 5.5 beats at 90 bpm last 3.667 seconds, which is 176000 samples at
    // 48 kHz.
    transport.samples = 176000;
    // Bars of 3/8 are 1.5 beats long and none starts at 4.0, so the value can only arrive if it is
    // passed on and not worked out again.
    transport.barStartBeats = 4.0;
    transport.numerator = 3;
    transport.denominator = 8;
    transport.playing = true;

    render (session, { HostEvent::note (3, 60, 0.8f, true), HostEvent::midiMessage (40, 0xb0, 1, 64) }, &transport);

    ASSERT_EQ (plugin.times.size(), 1u);
    const auto& t = plugin.times[0];
    EXPECT_EQ (t.tempo, 90.0);
    EXPECT_EQ (t.ppqPos, 5.5);
    EXPECT_EQ (t.samplePos, 176000.0);
    EXPECT_EQ (t.sampleRate, 48000.0);
    EXPECT_EQ (t.barStartPos, 4.0);
    EXPECT_EQ (t.timeSigNumerator, 3);
    EXPECT_EQ (t.timeSigDenominator, 8);
    const VstInt32 valid = kVstPpqPosValid | kVstTempoValid | kVstBarsValid | kVstTimeSigValid | kVstTransportPlaying;
    // Masked, so the session may set further flags without failing here.
    EXPECT_EQ (t.flags & valid, valid);
    // The first block with a playing transport counts as a change, because nothing was playing
    // before.
    EXPECT_NE (t.flags & kVstTransportChanged, 0) << "it started playing";

    // The offsets of 3 and 40 frames survive, and the note's velocity becomes 0.8 * 127 = 101.6,
    // rounded to 102.
    EXPECT_EQ (plugin.midi, (std::vector<std::vector<uint8_t>> { { 3, 0x90, 60, 102 }, { 40, 0xb0, 1, 64 } }));

    // Playing on: no change to report. Without a transport the plug-in gets no time at all.
    render (session, {}, &transport);
    ASSERT_EQ (plugin.times.size(), 2u);
    EXPECT_EQ (plugin.times[1].flags & kVstTransportChanged, 0);

    // The plug-in's time request is answered with 0, so nothing is added to times.
    render (session, {}, nullptr);
    EXPECT_FALSE (plugin.timeAnswered);
}

TEST_F (Vst2SessionTest, MovesTheBankChunk)
{
    Vst2Session session (&entry);
    // Equal contents, although the session received only a pointer and a size.
    EXPECT_EQ (session.saveState(), plugin.chunk);

    std::string error;
    ASSERT_TRUE (session.loadState ({ 1, 2, 3 }, error)) << error;
    EXPECT_EQ (plugin.restored, (std::vector<uint8_t> { 1, 2, 3 }));
    // An empty state is refused instead of being passed on to the plug-in.
    EXPECT_FALSE (session.loadState ({}, error));
}

} // namespace mivex::hosting
