// Our VST2 entry (formats/vst2) in front of a stand-in for JUCE's wrapper: the stand-in keeps the
// MIDI the guard passes on as JUCE's wrapper does (one buffer, emptied by each process call and
// by a resume) and counts the work JUCE's buffer does for it: juce::MidiBuffer::addEvent walks
// past every event already held at or before the new event's time.

#include "pluginterfaces/vst2.x/aeffect.h"
#include "pluginterfaces/vst2.x/aeffectx.h"
#include "support/Vst2NoteList.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <vector>

extern "C" AEffect* VSTPluginMain (audioMasterCallback audioMaster);

namespace
{
constexpr int blockSize = 256;

/** The wrapper's side of the events: what its MIDI buffer holds, block by block. */
struct StandInWrapper
{
    struct Held
    {
        int time;
        int id;                       // which event the test sent (from its MIDI bytes)
        std::vector<unsigned char> bytes;
    };

    AEffect effect {};
    std::vector<Held> buffer;                 // in the order the events came
    std::array<long, blockSize> heldAt {};    // events held at each time
    std::vector<std::vector<Held>> blocks;    // what each process call got, in time order
    long walkSteps = 0;

    static StandInWrapper& of (AEffect* e) { return *static_cast<StandInWrapper*> (e->object); }

    void insert (int time, int id, const unsigned char* data, int size)
    {
        const int slot = std::clamp (time, 0, blockSize - 1);
        for (int t = 0; t <= slot; ++t)
            walkSteps += heldAt[(size_t) t];
        ++heldAt[(size_t) slot];
        buffer.push_back ({ time, id, std::vector<unsigned char> (data, data + size) });
    }

    void empty()
    {
        buffer.clear();
        heldAt.fill (0);
    }

    static VstIntPtr VSTCALLBACK dispatch (AEffect* e, VstInt32 opcode, VstInt32, VstIntPtr value, void* ptr, float)
    {
        auto& self = of (e);
        if (opcode == effMainsChanged && value != 0)
            self.empty();

        if (opcode != effProcessEvents || ptr == nullptr)
            return 0;

        const auto* list = static_cast<const VstEvents*> (ptr);
        for (int i = 0; i < list->numEvents; ++i)
        {
            const auto* event = list->events[i];
            if (event->type == kVstMidiType)
            {
                const auto* midi = reinterpret_cast<const VstMidiEvent*> (event);
                const auto* data = reinterpret_cast<const unsigned char*> (midi->midiData);
                self.insert (event->deltaFrames, (data[0] & 0x0f) + 16 * data[1] + 2048 * (data[2] - 1), data, 3);
            }
            else if (event->type == kVstSysExType)
            {
                const auto* sysex = reinterpret_cast<const VstMidiSysexEvent*> (event);
                self.insert (event->deltaFrames, -1, reinterpret_cast<const unsigned char*> (sysex->sysexDump), sysex->dumpBytes);
            }
        }
        return 1;
    }

    static void VSTCALLBACK processReplacing (AEffect* e, float**, float**, VstInt32)
    {
        auto& self = of (e);
        auto block = self.buffer;
        std::stable_sort (block.begin(), block.end(), [] (const Held& a, const Held& b) { return a.time < b.time; });
        self.blocks.push_back (std::move (block));
        self.empty();
    }
};

std::vector<std::unique_ptr<StandInWrapper>>& standIns()
{
    static std::vector<std::unique_ptr<StandInWrapper>> made;
    return made;
}

VstIntPtr VSTCALLBACK hostCallback (AEffect*, VstInt32, VstInt32, VstIntPtr, void*, float) { return 0; }

/** A host's list of note-ons spread over a block in time order; every note carries its own id
    in its channel, key and velocity. */
struct NoteList : mivex::test::Vst2NoteList
{
    explicit NoteList (int count) : Vst2NoteList (count, blockSize) {}

    VstEvents* fill (int firstId)
    {
        for (size_t i = 0; i < notes.size(); ++i)
        {
            const int id = firstId + (int) i;
            auto* bytes = notes[i].midiData;
            bytes[0] = (char) (0x90 | (id & 0x0f));
            bytes[1] = (char) ((id / 16) & 0x7f);
            bytes[2] = (char) (1 + id / 2048);
        }
        return events();
    }
};

void process (AEffect* effect)
{
    float left[blockSize] {}, right[blockSize] {};
    float* outputs[] { left, right };
    effect->processReplacing (effect, nullptr, outputs, blockSize);
}

} // namespace

// What our entry wraps, in this test: the stand-in instead of JUCE's wrapper.
extern "C" AEffect* mivexJuceVSTPluginMain (audioMasterCallback)
{
    auto standIn = std::make_unique<StandInWrapper>();
    auto& e = standIn->effect;
    e.magic = kEffectMagic;
    e.dispatcher = &StandInWrapper::dispatch;
    e.processReplacing = &StandInWrapper::processReplacing;
    e.object = standIn.get();
    standIns().push_back (std::move (standIn));
    return &e;
}

namespace
{

// effProcessEvents called again and again without a process call between: every list was added
// to the wrapper's buffer at once, each event walking all those held before it, so the 128th
// list of 1000 notes took 121 ms. A list now costs no more than the first, however many came
// before, and the block's hand-over walks past nothing but events of the same time.
TEST (Vst2EntryGuard, PiledEventListsCostNoMoreThanTheFirst)
{
    auto* effect = VSTPluginMain (hostCallback);
    ASSERT_NE (effect, nullptr);
    auto& wrapper = StandInWrapper::of (effect);

    NoteList notes (1000);
    std::vector<long> costs;
    for (int call = 0; call < 32; ++call)
    {
        const long before = wrapper.walkSteps;
        effect->dispatcher (effect, effProcessEvents, 0, 0, notes.fill (call * 1000), 0.0f);
        costs.push_back (wrapper.walkSteps - before);
    }

    for (size_t call = 1; call < costs.size(); ++call)
        EXPECT_LE (costs[call], costs[0]) << "list " << call;

    const long before = wrapper.walkSteps;
    process (effect);
    const long handOver = wrapper.walkSteps - before;

    ASSERT_EQ (wrapper.blocks.size(), 1u);
    const auto& block = wrapper.blocks[0];
    long sameTime = 0;
    for (size_t i = 1; i < block.size(); ++i)
        for (size_t j = i; j-- > 0 && block[j].time == block[i].time;)
            ++sameTime;
    EXPECT_LE (handOver, sameTime);
}

// One block gets a bounded number of the events sent since the last one, the first that came,
// in time order (events of one time in the order they came); the rest are dropped, not kept
// for later blocks.
TEST (Vst2EntryGuard, OneBlockTakesABoundedNumberOfEventsInTimeOrder)
{
    auto* effect = VSTPluginMain (hostCallback);
    ASSERT_NE (effect, nullptr);
    auto& wrapper = StandInWrapper::of (effect);

    NoteList notes (1000);
    constexpr int lists = 16;
    for (int call = 0; call < lists; ++call)
        effect->dispatcher (effect, effProcessEvents, 0, 0, notes.fill (call * 1000), 0.0f);

    process (effect);
    process (effect);

    ASSERT_EQ (wrapper.blocks.size(), 2u);
    const auto& block = wrapper.blocks[0];

    // No more than a single list was ever passed on at once (2048 events).
    EXPECT_GT (block.size(), 0u);
    EXPECT_LE (block.size(), 2048u);

    std::vector<int> ids;
    for (const auto& held : block)
        ids.push_back (held.id);
    std::sort (ids.begin(), ids.end());
    for (size_t i = 0; i < ids.size(); ++i)
        ASSERT_EQ (ids[i], (int) i) << "the first events that came";

    for (size_t i = 1; i < block.size(); ++i)
    {
        ASSERT_LE (block[i - 1].time, block[i].time);
        if (block[i - 1].time == block[i].time)
        {
            ASSERT_LT (block[i - 1].id, block[i].id) << "events of one time keep their order";
        }
    }

    EXPECT_TRUE (wrapper.blocks[1].empty()) << "what was dropped stays dropped";
}

// The events are held until the block: a host's system-exclusive dump is its own memory only
// during its call, so the bytes the block gets are the bytes that were sent.
TEST (Vst2EntryGuard, ASysexDumpIsTheOneSentAfterTheHostReusedItsMemory)
{
    auto* effect = VSTPluginMain (hostCallback);
    ASSERT_NE (effect, nullptr);
    auto& wrapper = StandInWrapper::of (effect);

    std::vector<char> dump { (char) 0xf0, 0x7d, 0x01, 0x02, 0x03, (char) 0xf7 };
    VstMidiSysexEvent sysex {};
    sysex.type = kVstSysExType;
    sysex.byteSize = sizeof (VstMidiSysexEvent);
    sysex.deltaFrames = 7;
    sysex.dumpBytes = (VstInt32) dump.size();
    sysex.sysexDump = dump.data();
    VstEvents list {};
    list.numEvents = 1;
    list.events[0] = reinterpret_cast<VstEvent*> (&sysex);

    effect->dispatcher (effect, effProcessEvents, 0, 0, &list, 0.0f);
    std::fill (dump.begin(), dump.end(), (char) 0x55);
    process (effect);

    ASSERT_EQ (wrapper.blocks.size(), 1u);
    ASSERT_EQ (wrapper.blocks[0].size(), 1u);
    EXPECT_EQ (wrapper.blocks[0][0].time, 7);
    EXPECT_EQ (wrapper.blocks[0][0].bytes, (std::vector<unsigned char> { 0xf0, 0x7d, 0x01, 0x02, 0x03, 0xf7 }));
}

// Each instance keeps its own events; a resume empties them (as the wrapper empties its buffer),
// and a closed instance's queue serves the next one.
TEST (Vst2EntryGuard, EachInstanceKeepsItsOwnEventsUntilItsBlock)
{
    auto* first = VSTPluginMain (hostCallback);
    auto* second = VSTPluginMain (hostCallback);
    ASSERT_NE (first, nullptr);
    ASSERT_NE (second, nullptr);

    NoteList notes (10);
    first->dispatcher (first, effProcessEvents, 0, 0, notes.fill (0), 0.0f);
    process (second);
    process (first);
    EXPECT_TRUE (StandInWrapper::of (second).blocks.at (0).empty());
    EXPECT_EQ (StandInWrapper::of (first).blocks.at (0).size(), 10u);

    second->dispatcher (second, effProcessEvents, 0, 0, notes.fill (0), 0.0f);
    second->dispatcher (second, effMainsChanged, 0, 0, nullptr, 0.0f);
    second->dispatcher (second, effMainsChanged, 0, 1, nullptr, 0.0f);
    process (second);
    EXPECT_TRUE (StandInWrapper::of (second).blocks.at (1).empty()) << "events sent before a resume belong to no block";

    first->dispatcher (first, effProcessEvents, 0, 0, notes.fill (0), 0.0f);
    first->dispatcher (first, effClose, 0, 0, nullptr, 0.0f);
    auto* third = VSTPluginMain (hostCallback);
    process (third);
    EXPECT_TRUE (StandInWrapper::of (third).blocks.at (0).empty()) << "a new instance starts without events";
}

} // namespace
