// The CLAP adapter in-process, around a small recording processor, so that what it hands the
// processor (block pieces, MIDI, parameter values, play head) and the host (events) shows.

#include "formats/clap/ClapAdapter.h"
#include "hosting/clap/ClapEvents.h"
#include "hosting/clap/ClapHost.h"
#include "support/StubAudioProcessor.h"

#include <gtest/gtest.h>

#include <cmath>

namespace mivex::test
{
namespace
{
    using mivex::clap::ClapAdapter;
    using mivex::clap::ClapParameterTable;
    using namespace mivex::hosting;

    /** Records every processBlock call; optionally changes a parameter as the processor's own
        audio code would (a learned MIDI controller). */
    class RecordingProcessor : public StubAudioProcessor
    {
    public:
        // One entry per processBlock call, so a host block that the adapter cuts into three pieces
        // leaves three entries. The fields are copied on entry, before the processor fills the
        // buffer, changes a parameter or clears the MIDI, and so show what the adapter handed
        // over.
        struct Call
        {
            int start = 0;             // filled in by the test from the running total
            int numSamples = 0;
            int numChannels = 0;
            float gain = 0.0f;
            // Pairs of sample position and raw bytes. The position counts from the start of the
            // piece, not of the host's block.
            std::vector<std::pair<int, std::vector<uint8_t>>> midi;
            bool hasPosition = false;
            // These stay 0.0 when the play head gives no position at all, and become -1.0 when
            // there is a position but that one field is absent.
            double ppq = 0.0, bpm = 0.0, barStart = 0.0;
            bool playing = false;
        };

        RecordingProcessor()
            : StubAudioProcessor ("Recorder", BusesProperties().withOutput ("Output", juce::AudioChannelSet::stereo(), true))
        {
            // The order of these calls fixes the parameter indices: Gain 0, Mode 1, On 2. Tests
            // that ask paramInfo for index 1 expect Mode. AudioProcessor takes ownership, so the
            // raw pointers are valid for as long as the processor is.
            addParameter (gain = new juce::AudioParameterFloat ({ "Gain", 1 }, "Gain", 0.0f, 1.0f, 0.25f));
            addParameter (mode = new juce::AudioParameterChoice ({ "Mode", 1 }, "Mode", { "A", "B", "C" }, 1));
            addParameter (on = new juce::AudioParameterBool ({ "On", 1 }, "On", false));
            // Keeps the vector from reallocating on the audio path for the first 1000 calls.
            calls.reserve (1000);
        }

        // The factory function returns only the base type, so this static is how the fixture finds
        // the concrete object. It is overwritten by every create call and has to be read before
        // another fixture is built.
        static RecordingProcessor* latest;
        static juce::AudioProcessor* create() { return latest = new RecordingProcessor(); }

        // Stores the arguments only. The rate and block size that the base class reports are set
        // separately, which the activation test relies on.
        void prepareToPlay (double rate, int block) override { preparedRate = rate; preparedBlock = block; }
        void releaseResources() override { ++releases; }

        // Mono or stereo out with no input is accepted. Without the mono case the adapter could
        // not switch this processor to its one-channel configuration.
        bool isBusesLayoutSupported (const BusesLayout& layouts) const override
        {
            const int outs = layouts.getMainOutputChannels();
            return layouts.getMainInputChannels() == 0 && (outs == 1 || outs == 2);
        }

        using juce::AudioProcessor::processBlock;

        // The order inside matters: record the input first, then write the signal, then change the
        // parameter, then swap the MIDI. Any later recording would show the processor's own
        // effects instead of the adapter's input.
        void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midiBuffer) override
        {
            Call call;
            call.numSamples = buffer.getNumSamples();
            call.numChannels = buffer.getNumChannels();
            call.gain = gain->get();

            // The bytes are copied because m.data points into the MidiBuffer, which is cleared
            // further down.
            for (const auto m : midiBuffer)
                call.midi.emplace_back (m.samplePosition, std::vector<uint8_t> (m.data, m.data + m.numBytes));

            // Both steps can come up empty: there may be no play head, or a play head without a
            // position. Either way hasPosition stays false.
            if (auto* head = getPlayHead())
                if (const auto position = head->getPosition())
                {
                    call.hasPosition = true;
                    call.ppq = position->getPpqPosition().orFallback (-1.0);
                    call.bpm = position->getBpm().orFallback (-1.0);
                    call.barStart = position->getPpqPositionOfLastBarStart().orFallback (-1.0);
                    call.playing = position->getIsPlaying();
                }

            // Pushed before the fill, so calls.size() already counts this call: the first piece is
            // filled with 1.0, the second with 2.0.
            calls.push_back (std::move (call));

            // A recognisable signal: every sample is the call's index.
            for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
                juce::FloatVectorOperations::fill (buffer.getWritePointer (ch), (float) calls.size(), buffer.getNumSamples());

            if (changeOnNextBlock)
            {
                // Cleared at once so that a host block split into several pieces still makes just
                // one change, in its first piece.
                changeOnNextBlock = false;
                on->beginChangeGesture();
                // The argument is normalised, and 1.0 is "on" for a bool parameter. With the
                // gesture calls around it, one change should reach the host as three events.
                on->setValueNotifyingHost (1.0f);
                on->endChangeGesture();
            }

            // Whatever is left in the buffer counts as the processor's output, so the incoming
            // events have to go before the test's own are added.
            midiBuffer.clear();
            // The positions are relative to the piece and the list is kept, so the same messages
            // go out again with every piece.
            for (const auto& [position, bytes] : midiToSend)
                midiBuffer.addEvent (bytes.data(), (int) bytes.size(), position);
        }

        bool acceptsMidi() const override { return true; }
        bool producesMidi() const override { return true; }

        void getStateInformation (juce::MemoryBlock& destination) override
        {
            juce::XmlElement xml ("RECORDER");
            xml.setAttribute ("Gain", (double) gain->get());
            copyXmlToBinary (xml, destination);
        }

        // Data that is not JUCE's binary XML gives a null pointer and leaves the gain alone. The
        // gesture and the notification are made as an editor would make them, so a state load
        // produces exactly the traffic the adapter has to keep from the host.
        void setStateInformation (const void* data, int size) override
        {
            if (auto xml = getXmlFromBinary (data, size))
            {
                gain->beginChangeGesture();
                // The saved number is the plain gain while this call takes a normalised one. The
                // two agree because the range is 0 to 1 without a skew.
                gain->setValueNotifyingHost ((float) xml->getDoubleAttribute ("Gain"));
                gain->endChangeGesture();
            }
        }

        juce::AudioParameterFloat* gain = nullptr;
        juce::AudioParameterChoice* mode = nullptr;
        juce::AudioParameterBool* on = nullptr;

        // Grows over all runs of a fixture and is not cleared by run, so a test that wants to
        // count pieces starts from a fresh fixture.
        std::vector<Call> calls;
        double preparedRate = 0.0;
        int preparedBlock = 0;
        int releases = 0;
        bool changeOnNextBlock = false;
        std::vector<std::pair<int, std::vector<uint8_t>>> midiToSend;
    };

    RecordingProcessor* RecordingProcessor::latest = nullptr;

    /** An adapter around a fresh recording processor, activated at 48 kHz with 256-sample blocks. */
    struct Fixture
    {
        // Tests that flush parameters or change the bus layout while inactive pass false for
        // activateNow. With withTimers false the host offers no timer support, which leaves only
        // the main thread callback for message delivery.
        explicit Fixture (bool withTimers = true, bool activateNow = true)
            : host (ClapHost::Options { "MIVEX test host", withTimers }), adapter (host.get(), clap_plugin_t {}, RecordingProcessor::create)
        {
            EXPECT_TRUE (adapter.init());
            // Read after init, by which time the adapter has called create. All later checks go
            // through this pointer, which the fixture does not own.
            processor = RecordingProcessor::latest;
            if (activateNow)
            {
                // The smallest block is 1 frame and the largest 256, the same length as the output
                // buffer below.
                EXPECT_TRUE (adapter.activate (48000.0, 1, 256));
            }
        }

        // Looks the parameter up by its displayed name through the adapter's own paramInfo. An
        // unknown name gives CLAP_INVALID_ID.
        clap_id idOf (const char* name) const
        {
            clap_param_info_t info {};
            for (uint32_t i = 0; i < adapter.paramCount(); ++i)
                if (adapter.paramInfo (i, info) && std::string (info.name) == name)
                    return info.id;
            return CLAP_INVALID_ID;
        }

        // Sends one host block through the adapter with the events collected in the fixture. The
        // input list is not emptied here, so a second run would send the same events again. At
        // most 256 frames fit the output buffer.
        clap_process_status run (uint32_t frames, const clap_event_transport_t* transport = nullptr)
        {
            clap_process_t p {};
            // In CLAP, -1 says that the host has no steady time to offer.
            p.steady_time = -1;
            p.frames_count = frames;
            p.transport = transport;
            p.audio_outputs = output.get();
            p.audio_outputs_count = 1;
            p.in_events = in.input();
            p.out_events = out.output();
            const auto status = adapter.process (p);

            // A processBlock call sees only its own piece, so its place in the block is worked out
            // afterwards: pieces of 64, 128 and 64 get the starts 0, 64 and 192. The sum runs over
            // all recorded calls, so it is an offset into the block only for the first run.
            int start = 0;
            for (auto& call : processor->calls)
            {
                call.start = start;
                start += call.numSamples;
            }
            return status;
        }

        // Declared before the adapter because members are built in this order and destroyed in
        // reverse: the adapter takes host.get() in its constructor, and the host must outlive it.
        ClapHost host;
        ClapAdapter adapter;
        RecordingProcessor* processor = nullptr;
        ClapEventList in;
        ClapOutputEvents out;
        ClapOutputBuffer output { 2, 256 };
    };
}

//==============================================================================
TEST (ClapAdapter, ActivationPreparesTheProcessorAtTheHostsRateAndBlockSize)
{
    Fixture f;
    EXPECT_EQ (f.processor->preparedRate, 48000.0);
    EXPECT_EQ (f.processor->preparedBlock, 256);
    // These two come from the base class, which the prepareToPlay override does not touch. The
    // adapter therefore has to set the processor's rate and block size as well as call
    // prepareToPlay.
    EXPECT_EQ (f.processor->getSampleRate(), 48000.0);
    EXPECT_EQ (f.processor->getBlockSize(), 256);

    f.adapter.deactivate();
    EXPECT_EQ (f.processor->releases, 1);
}

TEST (ClapAdapter, BlocksSplitWhereEventsFallOnTheGrid)
{
    // Event times are rounded down to a multiple of 32, and a cut is made at each new multiple
    // above 0. Times 100 and 200 become 96 and 192, which gives pieces of 96, 96 and 64. Times
    // 100, 101 and 127 all become 96 and cut once. A time of 900 counts as 255, which becomes 224.
    struct Case { std::vector<uint32_t> eventTimes; std::vector<int> pieces; };
    const Case cases[] = {
        { {}, { 256 } },
        { { 0 }, { 256 } },
        { { 31 }, { 256 } },             // inside the first grid cell: applies at the start
        { { 32 }, { 32, 224 } },
        { { 100, 200 }, { 96, 96, 64 } },
        { { 100, 101, 127 }, { 96, 160 } }, // one cell, one piece
        { { 255 }, { 224, 32 } },
        { { 900 }, { 224, 32 } },          // past the block: taken at its last sample
    };

    for (const auto& c : cases)
    {
        // A new fixture for each case, so that neither recorded calls nor input events carry over.
        Fixture f;
        const clap_id gain = f.idOf ("Gain");
        for (auto t : c.eventTimes)
            f.in.paramValue (t, gain, 0.5);

        ASSERT_EQ (f.run (256), CLAP_PROCESS_CONTINUE);

        std::vector<int> pieces;
        for (const auto& call : f.processor->calls)
            pieces.push_back (call.numSamples);

        EXPECT_EQ (pieces, c.pieces) << "first event at " << (c.eventTimes.empty() ? -1 : (int) c.eventTimes[0]);
    }
}

TEST (ClapAdapter, ParameterEventsTakeEffectFromTheirPiece)
{
    Fixture f;
    const clap_id gain = f.idOf ("Gain");
    f.in.paramValue (100, gain, 0.5);
    f.in.paramValue (200, gain, 0.75);

    ASSERT_EQ (f.run (256), CLAP_PROCESS_CONTINUE);
    ASSERT_EQ (f.processor->calls.size(), 3u);

    // The events at 100 and 200 act from 96 and 192, so the first piece still runs with the
    // default of 0.25.
    EXPECT_FLOAT_EQ (f.processor->calls[0].gain, 0.25f);
    EXPECT_FLOAT_EQ (f.processor->calls[1].gain, 0.5f);
    EXPECT_FLOAT_EQ (f.processor->calls[2].gain, 0.75f);

    // Each piece of the host's buffer was written by its own call.
    EXPECT_EQ (f.output.samples[0][95], 1.0f);
    // Samples 95 and 96 lie on either side of the first cut and 255 is the last of the third
    // piece, so a piece written at a wrong offset would show here.
    EXPECT_EQ (f.output.samples[1][96], 2.0f);
    EXPECT_EQ (f.output.samples[0][255], 3.0f);
}

TEST (ClapAdapter, SteppedParametersTravelAsIndices)
{
    // Left inactive, so the values go in through paramsFlush rather than through process.
    Fixture f (true, false);
    const clap_id mode = f.idOf ("Mode");
    const clap_id on = f.idOf ("On");

    clap_param_info_t info {};
    ASSERT_TRUE (f.adapter.paramInfo (1, info));
    EXPECT_EQ (info.id, mode);
    EXPECT_NE (info.flags & CLAP_PARAM_IS_STEPPED, 0u);
    // Three choices make the indices 0 to 2, so the host's range ends at 2 and not at 1 as a
    // normalised value would.
    EXPECT_EQ (info.max_value, 2.0);
    EXPECT_EQ (info.default_value, 1.0);

    // Values go out and come back in host units. A fraction is cut, not rounded, so 1.9 gives 1,
    // and values outside the range land on its nearest end: 7 on 2 and -3 on 0.
    struct Case { clap_id id; double hostValue; double expected; };
    const Case cases[] = {
        { mode, 2.0, 2.0 }, { mode, 0.0, 0.0 }, { mode, 1.9, 1.0 }, // hosts cut fractions
        { mode, 7.0, 2.0 }, { mode, -3.0, 0.0 },
        { on, 1.0, 1.0 }, { on, 0.0, 0.0 },
    };

    for (const auto& c : cases)
    {
        ClapEventList events;
        events.paramValue (0, c.id, c.hostValue);
        f.adapter.paramsFlush (events.input(), f.out.output());

        // -1 is not an expected result of any row, so a value that was never written fails the
        // comparison.
        double value = -1.0;
        ASSERT_TRUE (f.adapter.paramValue (c.id, value));
        EXPECT_EQ (value, c.expected) << c.hostValue;
    }

    // The last row for Mode was -3, which lands on index 0, and the rows for On that follow must
    // not have moved it.
    EXPECT_EQ (f.processor->mode->getIndex(), 0);
}

TEST (ClapAdapter, ParameterIdsComeFromTheIdTextOnly)
{
    // FNV-1a of the UTF-8 text with the top bit cleared, worked out independently for two texts.
    EXPECT_EQ (mivex::clap::parameterIdFor ("Gain"), 0x9b80731eu & 0x7fffffffu);
    EXPECT_EQ (mivex::clap::parameterIdFor (""), 2166136261u & 0x7fffffffu);

    Fixture f (true, false);
    // In the recording processor the ID text and the displayed name are the same, which is why an
    // id found by name can be compared with the hash of that name.
    EXPECT_EQ (f.idOf ("Gain"), mivex::clap::parameterIdFor ("Gain"));
    EXPECT_EQ (f.idOf ("Mode"), mivex::clap::parameterIdFor ("Mode"));
}

TEST (ClapAdapter, AForeignCookieFallsBackToTheId)
{
    Fixture f;
    const clap_id gain = f.idOf ("Gain");
    int notOurs = 0;

    clap_param_info_t modeInfo {};
    ASSERT_TRUE (f.adapter.paramInfo (1, modeInfo));

    // The cookie points at a plain int on the test's stack. Treating it as a parameter without
    // checking it would read foreign memory.
    f.in.paramValue (0, gain, 0.5, &notOurs);
    // This cookie is genuine but belongs to Mode, while the id says Gain. The id has to win: Gain
    // ends at 0.75 and Mode keeps its default index 1.
    f.in.paramValue (0, gain, 0.75, modeInfo.cookie); // one of ours, for another id
    ASSERT_EQ (f.run (256), CLAP_PROCESS_CONTINUE);

    EXPECT_FLOAT_EQ (f.processor->gain->get(), 0.75f);
    EXPECT_EQ (f.processor->mode->getIndex(), 1);
}

//==============================================================================
TEST (ClapAdapter, NotesAndMidiBecomeMidiMessages)
{
    // Every event is sent at sample 5, and an empty expected list means that no message may
    // arrive. Velocities are scaled to 127 and rounded, so 0.5 gives 64. A note-on of velocity 0
    // is raised to 1 because MIDI reads velocity 0 as a note-off. A choke becomes a note-off with
    // velocity 0. A key or channel of -1 names no single note and is dropped, and a program change
    // keeps two of its three bytes.
    struct Case { const char* what; std::function<void (ClapEventList&)> add; std::vector<uint8_t> expected; };
    const Case cases[] = {
        { "note on", [] (auto& e) { e.noteOn (5, 60, 1.0, 2); }, { 0x92, 60, 127 } },
        { "quiet note on", [] (auto& e) { e.noteOn (5, 61, 0.0, 0); }, { 0x90, 61, 1 } },
        { "note off", [] (auto& e) { e.noteOff (5, 62, 0.5, 15); }, { 0x8f, 62, 64 } },
        { "choke", [] (auto& e) { e.note (CLAP_EVENT_NOTE_CHOKE, 5, 63, 0.7, 1); }, { 0x81, 63, 0 } },
        { "every key", [] (auto& e) { e.noteOff (5, -1, 0.0, 0); }, {} },
        { "every channel", [] (auto& e) { e.noteOff (5, 60, 0.0, -1); }, {} },
        { "controller", [] (auto& e) { e.midi (5, 0xb3, 7, 100); }, { 0xb3, 7, 100 } },
        { "program change", [] (auto& e) { e.midi (5, 0xc0, 5, 99); }, { 0xc0, 5 } },
        { "system exclusive start", [] (auto& e) { e.midi (5, 0xf0, 1, 2); }, {} },
        { "data byte", [] (auto& e) { e.midi (5, 0x40, 1, 2); }, {} },
    };

    for (const auto& c : cases)
    {
        Fixture f;
        c.add (f.in);
        ASSERT_EQ (f.run (256), CLAP_PROCESS_CONTINUE);
        // Sample 5 lies in the first grid cell, so the block is not cut and the message keeps 5 as
        // its position.
        ASSERT_EQ (f.processor->calls.size(), 1u) << c.what;

        const auto& midi = f.processor->calls[0].midi;
        if (c.expected.empty())
        {
            EXPECT_TRUE (midi.empty()) << c.what;
            continue;
        }

        ASSERT_EQ (midi.size(), 1u) << c.what;
        EXPECT_EQ (midi[0].first, 5) << c.what;
        EXPECT_EQ (midi[0].second, c.expected) << c.what;
    }
}

TEST (ClapAdapter, MidiKeepsItsOffsetWithinThePiece)
{
    Fixture f;
    // 70 and 75 share the cell that starts at 64 and 200 falls in the one at 192, so the pieces
    // start at 0, 64 and 192. The cut is rounded down but the notes are not moved: they arrive at
    // 6, 11 and 8 within their pieces.
    f.in.noteOn (70, 60, 1.0);
    f.in.noteOff (75, 60, 0.0);
    f.in.noteOn (200, 64, 1.0);
    ASSERT_EQ (f.run (256), CLAP_PROCESS_CONTINUE);
    ASSERT_EQ (f.processor->calls.size(), 3u);

    EXPECT_TRUE (f.processor->calls[0].midi.empty());
    ASSERT_EQ (f.processor->calls[1].midi.size(), 2u);
    EXPECT_EQ (f.processor->calls[1].start, 64);
    EXPECT_EQ (f.processor->calls[1].midi[0].first, 6);
    EXPECT_EQ (f.processor->calls[1].midi[1].first, 11);
    ASSERT_EQ (f.processor->calls[2].midi.size(), 1u);
    EXPECT_EQ (f.processor->calls[2].midi[0].first, 200 - 192);
}

TEST (ClapAdapter, ProcessorMidiOutputGoesToTheHost)
{
    Fixture f;
    // One three-byte message and one system exclusive message. Both are offered in every piece,
    // and only the short one may come out.
    f.processor->midiToSend = { { 3, { 0x90, 64, 100 } }, { 4, { 0xf0, 1, 2, 3, 0xf7 } } };
    f.processor->changeOnNextBlock = true;
    // Present only to cut the block at 96, so that the output positions of the second piece need
    // an offset added.
    f.in.noteOn (100, 60, 1.0);
    ASSERT_EQ (f.run (256), CLAP_PROCESS_CONTINUE);

    // Everything the host receives comes in time order, parameter changes included.
    for (size_t i = 1; i < f.out.size(); ++i)
        EXPECT_LE (f.out.at (i - 1).time, f.out.at (i).time) << i;
    // Two pieces ran, but the change flag is good for one, so a single value event is expected.
    EXPECT_EQ (f.out.countOfType (CLAP_EVENT_PARAM_VALUE), 1u);

    // Two pieces (0 and 96), each sending one short message; long messages have no event here.
    ASSERT_EQ (f.out.countOfType (CLAP_EVENT_MIDI), 2u);
    // Gesture and value events lie in the same list, so the places of the MIDI events are
    // collected first instead of being assumed.
    std::vector<size_t> midiEvents;
    for (size_t i = 0; i < f.out.size(); ++i)
        if (f.out.at (i).type == CLAP_EVENT_MIDI)
            midiEvents.push_back (i);

    const auto& first = f.out.as<clap_event_midi_t> (midiEvents[0]);
    const auto& second = f.out.as<clap_event_midi_t> (midiEvents[1]);
    EXPECT_EQ (first.header.time, 3u);
    // Position 3 within the piece that starts at 96.
    EXPECT_EQ (second.header.time, 99u);
    EXPECT_EQ (first.data[0], 0x90);
    EXPECT_EQ (first.data[1], 64);
}

//==============================================================================
TEST (ClapAdapter, PlayHeadFollowsTheTransportThroughTheBlock)
{
    Fixture f;
    const auto transport = makeTransport (120.0, 8.0, true);
    // The two gain events serve only to cut the block at 96 and 192, which gives three calls at
    // different positions.
    f.in.paramValue (96, f.idOf ("Gain"), 0.5);
    f.in.paramValue (192, f.idOf ("Gain"), 0.6);
    ASSERT_EQ (f.run (256, &transport), CLAP_PROCESS_CONTINUE);
    ASSERT_EQ (f.processor->calls.size(), 3u);

    // 120 bpm at 48 kHz: two beats per second, so a piece n samples in is n / 24000 beats on.
    for (const auto& call : f.processor->calls)
    {
        ASSERT_TRUE (call.hasPosition);
        EXPECT_TRUE (call.playing);
        EXPECT_DOUBLE_EQ (call.bpm, 120.0);
        // The pieces at 96 and 192 should report 8.004 and 8.008 beats. The whole block covers
        // about 0.011 beats, so no bar line is passed and the bar start stays at 8.
        EXPECT_NEAR (call.ppq, 8.0 + call.start / 24000.0, 1.0e-9) << call.start;
        EXPECT_DOUBLE_EQ (call.barStart, 8.0);
    }
}

TEST (ClapAdapter, StoppedTransportStandsStillAndNoTransportGivesNoPosition)
{
    {
        Fixture f;
        const auto transport = makeTransport (90.0, 3.5, false);
        // Cuts the block at 128, so that a position which wrongly moved on while stopped would
        // differ in the second call.
        f.in.paramValue (128, f.idOf ("Gain"), 0.5);
        ASSERT_EQ (f.run (256, &transport), CLAP_PROCESS_CONTINUE);
        ASSERT_EQ (f.processor->calls.size(), 2u);

        for (const auto& call : f.processor->calls)
        {
            EXPECT_FALSE (call.playing);
            EXPECT_DOUBLE_EQ (call.ppq, 3.5);
        }
    }
    {
        Fixture f;
        ASSERT_EQ (f.run (256, nullptr), CLAP_PROCESS_CONTINUE);
        ASSERT_EQ (f.processor->calls.size(), 1u);
        EXPECT_FALSE (f.processor->calls[0].hasPosition);
    }
}

TEST (ClapAdapter, TransportEventInsideTheBlockTakesOver)
{
    Fixture f;
    const auto blockTransport = makeTransport (120.0, 0.0, true);
    // The transport event cuts the block as a parameter event does, and 128 is already on the
    // grid.
    f.in.transport (128, makeTransport (60.0, 100.0, true)); // a loop jump
    ASSERT_EQ (f.run (256, &blockTransport), CLAP_PROCESS_CONTINUE);
    ASSERT_EQ (f.processor->calls.size(), 2u);

    EXPECT_NEAR (f.processor->calls[0].ppq, 0.0, 1.0e-12);
    EXPECT_DOUBLE_EQ (f.processor->calls[1].bpm, 60.0);
    // The new position counts from the sample of the event. Counted from the start of the block it
    // would be about 100.0027, since 128 samples at 60 bpm are 0.0027 beats.
    EXPECT_NEAR (f.processor->calls[1].ppq, 100.0, 1.0e-12);
}

TEST (ClapPlayHead, PositionAdvancesWithTempoRampAndBarLines)
{
    // renderStart is the distance in samples from the start of the block. In the second row 480
    // samples are 0.02 beats, so 3.99 becomes 4.01 and bar 1 has begun at 4. In the third, one
    // second adds 2 beats and lands exactly on 3.0, which already belongs to bar 2. In the last
    // the tempo climbs from 60 to 108, a mean of 84 bpm, which covers 1.4 beats.
    struct Case
    {
        double bpm, tempoInc, beats, barStart;
        uint16_t num, denom;
        uint32_t renderStart;
        double expectedPpq, expectedBpm, expectedBarStart;
        int64_t expectedBar;
    };

    // 48 kHz. A ramp of tempo_inc per sample covers beats at the mean tempo.
    const Case cases[] = {
        { 120.0, 0.0, 0.0, 0.0, 4, 4, 0, 0.0, 120.0, 0.0, 0 },
        { 120.0, 0.0, 3.99, 0.0, 4, 4, 480, 3.99 + 0.02, 120.0, 4.0, 1 },      // crosses into bar 1
        { 120.0, 0.0, 1.0, 0.0, 3, 8, 48000, 3.0, 120.0, 3.0, 2 },            // 3/8: 1.5 beats a bar
        { 60.0, 0.001, 0.0, 0.0, 4, 4, 48000, (60.0 + 108.0) / 2.0 / 60.0, 108.0, 0.0, 0 },
    };

    for (const auto& c : cases)
    {
        auto t = makeTransport (c.bpm, c.beats, true);
        t.tempo_inc = c.tempoInc;
        t.tsig_num = c.num;
        t.tsig_denom = c.denom;
        // CLAP keeps beat times as fixed-point integers, so the beats are scaled by the factor
        // before the cast.
        t.bar_start = (clap_beattime) (c.barStart * (double) CLAP_BEATTIME_FACTOR);
        // Starting from 0 makes the expected bar equal to the number of bar lines passed.
        t.bar_number = 0;

        mivex::clap::ClapPlayHead head;
        head.setSampleRate (48000.0);
        head.beginBlock (&t);
        // Set after beginBlock, as the adapter's pieces all refer to the transport that came with
        // their block.
        head.setRenderStart (c.renderStart);

        const auto position = head.getPosition();
        ASSERT_TRUE (position.hasValue());
        EXPECT_NEAR (*position->getPpqPosition(), c.expectedPpq, 1.0e-6) << c.renderStart;
        EXPECT_NEAR (*position->getBpm(), c.expectedBpm, 1.0e-9);
        EXPECT_NEAR (*position->getPpqPositionOfLastBarStart(), c.expectedBarStart, 1.0e-9);
        EXPECT_EQ (*position->getBarCount(), c.expectedBar);
        EXPECT_EQ (position->getTimeSignature()->numerator, (int) c.num);
    }
}

//==============================================================================
TEST (ClapAdapter, ChangesMadeByThePluginReachTheHostWithGestures)
{
    Fixture f (true, false);
    auto* on = f.processor->on;

    // An editor-style change on the main thread while inactive: the host is asked to flush.
    on->beginChangeGesture();
    on->setValueNotifyingHost (1.0f);
    on->endChangeGesture();
    // At least one request is enough. How many of the three calls above lead to one is left open.
    EXPECT_GE (f.host.flushRequests, 1);

    // A null input list is allowed here: the flush then only sends what is waiting.
    f.adapter.paramsFlush (nullptr, f.out.output());
    ASSERT_EQ (f.out.size(), 3u);
    EXPECT_EQ (f.out.at (0).type, CLAP_EVENT_PARAM_GESTURE_BEGIN);
    EXPECT_EQ (f.out.at (1).type, CLAP_EVENT_PARAM_VALUE);
    EXPECT_EQ (f.out.at (2).type, CLAP_EVENT_PARAM_GESTURE_END);

    const auto& value = f.out.as<clap_event_param_value_t> (1);
    EXPECT_EQ (value.param_id, f.idOf ("On"));
    EXPECT_EQ (value.value, 1.0);
    EXPECT_EQ (f.out.as<clap_event_param_gesture_t> (0).param_id, f.idOf ("On"));

    // Nothing is sent twice.
    f.out.clear();
    f.adapter.paramsFlush (nullptr, f.out.output());
    EXPECT_EQ (f.out.size(), 0u);
}

TEST (ClapAdapter, ChangesMadeInsideProcessGoOutWithThatBlock)
{
    Fixture f;
    f.processor->changeOnNextBlock = true;
    // Taken before the run, so that requests made while the fixture was set up do not count.
    const int flushesBefore = f.host.flushRequests;

    ASSERT_EQ (f.run (256), CLAP_PROCESS_CONTINUE);

    EXPECT_EQ (f.host.flushRequests, flushesBefore); // already inside process: no flush request
    EXPECT_EQ (f.out.countOfType (CLAP_EVENT_PARAM_VALUE), 1u);
    EXPECT_EQ (f.out.countOfType (CLAP_EVENT_PARAM_GESTURE_BEGIN), 1u);
    EXPECT_EQ (f.out.countOfType (CLAP_EVENT_PARAM_GESTURE_END), 1u);
}

TEST (ClapAdapter, ChangesFromTheHostAreNotEchoed)
{
    Fixture f;
    f.in.paramValue (0, f.idOf ("Gain"), 0.9);
    ASSERT_EQ (f.run (256), CLAP_PROCESS_CONTINUE);

    // Setting the processor's parameter is itself a change that could be reported. Sending it back
    // would have the host receive its own automation as if the plug-in had made it.
    EXPECT_FLOAT_EQ (f.processor->gain->get(), 0.9f);
    EXPECT_EQ (f.out.size(), 0u);
    EXPECT_EQ (f.host.flushRequests, 0);
}

TEST (ClapAdapter, RefusedEventsWaitForTheNextCall)
{
    Fixture f (true, false);
    auto* gain = f.processor->gain;
    gain->beginChangeGesture();
    gain->setValueNotifyingHost (0.5f);
    gain->endChangeGesture();

    // This list takes one event and refuses the rest. Of the three that wait, only the gesture
    // begin gets through.
    ClapOutputEvents tight (1);
    f.adapter.paramsFlush (nullptr, tight.output());
    ASSERT_EQ (tight.size(), 1u);
    EXPECT_EQ (tight.at (0).type, CLAP_EVENT_PARAM_GESTURE_BEGIN);

    // The list keeps its first event, so the two held back arrive at places 1 and 2. A total of
    // three also shows that the begin was not sent again.
    tight.capacity = 10;
    f.adapter.paramsFlush (nullptr, tight.output());
    ASSERT_EQ (tight.size(), 3u);
    EXPECT_EQ (tight.at (1).type, CLAP_EVENT_PARAM_VALUE);
    EXPECT_EQ (tight.at (2).type, CLAP_EVENT_PARAM_GESTURE_END);
}

TEST (ClapAdapter, StateLoadTellsTheHostNothing)
{
    Fixture f (true, false);

    juce::MemoryBlock blob;
    {
        // The same layout that the processor's getStateInformation writes, with a gain that
        // differs from the default of 0.25.
        juce::XmlElement xml ("RECORDER");
        xml.setAttribute ("Gain", 0.8);
        juce::AudioProcessor::copyXmlToBinary (xml, blob);
    }

    ClapMemoryInStream stream (std::vector<uint8_t> ((const uint8_t*) blob.getData(), (const uint8_t*) blob.getData() + blob.getSize()));
    ASSERT_TRUE (f.adapter.loadState (*stream.get()));

    // The host is restoring its own state and reads the values back itself.
    EXPECT_FLOAT_EQ (f.processor->gain->get(), 0.8f);
    EXPECT_EQ (f.host.rescans, 0);
    EXPECT_EQ (f.host.flushRequests, 0);

    // A change that had been queued rather than dropped would come out in this flush.
    f.adapter.paramsFlush (nullptr, f.out.output());
    EXPECT_EQ (f.out.size(), 0u);
}

//==============================================================================
TEST (ClapAdapter, SuspendedProcessorGivesSilence)
{
    Fixture f;
    f.processor->suspendProcessing (true);
    ASSERT_EQ (f.run (256), CLAP_PROCESS_CONTINUE);

    EXPECT_TRUE (f.processor->calls.empty());
    for (const auto& channel : f.output.samples)
        for (float s : channel)
            ASSERT_EQ (s, 0.0f);

    f.processor->suspendProcessing (false);
    ASSERT_EQ (f.run (256), CLAP_PROCESS_CONTINUE);
    // One call in total, which also confirms that the suspended run added none.
    EXPECT_EQ (f.processor->calls.size(), 1u);
}

TEST (ClapAdapter, ABusOfTheWrongWidthStaysSilent)
{
    Fixture f;
    // Three channels for a processor whose output is stereo. The block still succeeds, but the
    // processor is not called and the host's buffer is zeroed.
    ClapOutputBuffer three (3, 256);

    clap_process_t p {};
    p.frames_count = 256;
    p.audio_outputs = three.get();
    p.audio_outputs_count = 1;
    p.in_events = f.in.input();
    p.out_events = f.out.output();
    ASSERT_EQ (f.adapter.process (p), CLAP_PROCESS_CONTINUE);

    EXPECT_TRUE (f.processor->calls.empty());
    for (const auto& channel : three.samples)
        EXPECT_EQ (channel[17], 0.0f);

    // Two channels are announced but the channel pointers are null, so there is nowhere to write
    // even silence and process reports an error.
    clap_audio_buffer_t missing {};
    missing.channel_count = 2;
    p.audio_outputs = &missing;
    EXPECT_EQ (f.adapter.process (p), CLAP_PROCESS_ERROR);
}

TEST (ClapAdapter, MonoConfigurationChangesTheProcessorsLayout)
{
    Fixture f (true, false);
    // Configuration 1 is mono and 0 is stereo. The switch comes before activate, and the way back
    // comes after deactivate.
    ASSERT_TRUE (f.adapter.selectAudioPortsConfig (1));
    EXPECT_EQ (f.processor->getTotalNumOutputChannels(), 1);

    ASSERT_TRUE (f.adapter.activate (48000.0, 1, 256));
    ClapOutputBuffer mono (1, 256);
    f.output = std::move (mono);
    // The C struct refers to the array of channel pointers, so after the move it is pointed at the
    // array that now lives in f.output.
    f.output.buffer.data32 = f.output.pointers.data();
    ASSERT_EQ (f.run (256), CLAP_PROCESS_CONTINUE);
    ASSERT_EQ (f.processor->calls.size(), 1u);
    EXPECT_EQ (f.processor->calls[0].numChannels, 1);

    f.adapter.deactivate();
    ASSERT_TRUE (f.adapter.selectAudioPortsConfig (0));
    EXPECT_EQ (f.processor->getTotalNumOutputChannels(), 2);
}

TEST (ClapAdapter, HostTimerDeliversJuceMessages)
{
    Fixture f;
    ASSERT_EQ (f.host.timers.size(), 1u);

    bool delivered = false;
    // This only puts the lambda in JUCE's message queue. It runs when something dispatches the
    // queue, which in a plug-in without a message loop of its own is the adapter's timer callback.
    juce::MessageManager::callAsync ([&delivered] { delivered = true; });

    f.adapter.onTimer (12345); // someone else's timer: nothing happens
    EXPECT_FALSE (delivered);

    f.adapter.onTimer (f.host.timers[0].id); // the id the host handed out
    EXPECT_TRUE (delivered);
}

TEST (ClapAdapter, WithoutHostTimersTheMainThreadCallbackStillDelivers)
{
    Fixture f (false);
    EXPECT_TRUE (f.host.timers.empty());

    bool delivered = false;
    juce::MessageManager::callAsync ([&delivered] { delivered = true; });
    // Stands in for the host answering a callback request, the one route left when it has no
    // timers.
    f.adapter.onMainThread();
    EXPECT_TRUE (delivered);
}



TEST (ClapAdapter, OfflineRenderModeIsTheProcessorsNonRealtimeMode)
{
    Fixture f;
    EXPECT_FALSE (f.processor->isNonRealtime());

    struct Row { clap_plugin_render_mode mode; bool accepted; bool nonRealtime; };

    // The order of the rows matters because they share one adapter. A refused mode must leave the
    // previous one in place: 7 follows offline and stays non-realtime, -1 follows realtime and
    // stays realtime.
    for (const auto& row : { Row { CLAP_RENDER_OFFLINE, true, true }, Row { 7, false, true },
                             Row { CLAP_RENDER_REALTIME, true, false }, Row { -1, false, false } })
    {
        EXPECT_EQ (f.adapter.setRenderMode (row.mode), row.accepted) << row.mode;
        EXPECT_EQ (f.processor->isNonRealtime(), row.nonRealtime) << row.mode;
    }
}

} // namespace mivex::test
